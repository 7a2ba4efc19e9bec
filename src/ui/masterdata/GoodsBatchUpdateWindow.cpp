/*
 * Offers two ways, each on its own tab, to change every goods row whose code was passed in. One
 * sets the warehouse, category and ABC class together; the other sets one column, chosen from a
 * list, to a typed value. Both build a GoodsBatchUpdate over the database and the codes and write
 * the outcome into the note label: the result's note, or the database error's message. The
 * warehouse and category lists come from the application server, and choosing a warehouse refills
 * the categories.
 */
#include "GoodsBatchUpdateWindow.h"

#include "core/masterdata/GoodsBatchUpdate.h"
#include "core/masterdata/GoodsStore.h"
#include "core/outside/AppServer.h"
#include "database/Database.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using zivo::masterdata::BatchResult;
using zivo::masterdata::GoodsBatchUpdate;

namespace zivo::ui {

namespace {

// The server's name lists end with one empty slot.
QStringList withoutLastSlot(QStringList names)
{
    // Only one trailing empty entry is dropped: {"A", "B", ""} becomes {"A", "B"}, while an empty
    // list or one ending in a name is returned unchanged.
    if (!names.isEmpty() && names.last().isEmpty())
        names.removeLast();
    return names;
}

} // namespace

GoodsBatchUpdateWindow::GoodsBatchUpdateWindow(db::Database &db, const QStringList &codes, QWidget *parent)
    : QDialog(parent), m_db(db), m_codes(codes)
{
    setObjectName(u"Twlmainupdate"_s);
    setWindowTitle(u"数据批量更新"_s);

    auto *box = new QVBoxLayout(this);
    // The count is fixed at construction; the codes list is kept as given and never changes
    // afterwards.
    box->addWidget(new QLabel(u"共选择了 %1 条记录"_s.arg(codes.size()), this));
    auto *tabs = new QTabWidget(this);
    box->addWidget(tabs);

    auto *place = new QWidget(tabs);
    auto *p = new QFormLayout(place);
    m_warehouse = new QComboBox(place);
    m_warehouse->setObjectName(u"ck"_s);
    m_category = new QComboBox(place);
    m_category->setObjectName(u"leibie"_s);
    m_class = new QComboBox(place);
    m_class->setObjectName(u"lb"_s);
    m_class->addItems(masterdata::GoodsStore::classes());
    // Index -1 leaves the ABC box blank, so no class is chosen until the user picks one.
    m_class->setCurrentIndex(-1);
    auto *runPlace = new QPushButton(u"开始更新 &O"_s, place);
    runPlace->setObjectName(u"btnUpdatePlace"_s);
    // Not an auto-default, so focusing the button does not make it the dialog's default, and Enter
    // does not start an update by itself.
    runPlace->setAutoDefault(false);
    p->addRow(u"仓库名称"_s, m_warehouse);
    p->addRow(u"中分类"_s, m_category);
    p->addRow(u"ABC类"_s, m_class);
    p->addRow(runPlace);
    tabs->addTab(place, u"仓库/中分类/ABC类"_s);

    auto *any = new QWidget(tabs);
    auto *a = new QFormLayout(any);
    m_column = new QComboBox(any);
    m_column->setObjectName(u"column"_s);
    for (const auto &column : GoodsBatchUpdate::updatableColumns())
        m_column->addItem(column.title, column.field);
    m_value = new QLineEdit(any);
    m_value->setObjectName(u"value"_s);
    auto *runColumn = new QPushButton(u"开始更新 &O"_s, any);
    runColumn->setObjectName(u"btnUpdateColumn"_s);
    runColumn->setAutoDefault(false);
    a->addRow(u"选择字段"_s, m_column);
    a->addRow(u"更新内容"_s, m_value);
    a->addRow(runColumn);
    tabs->addTab(any, u"任意字段"_s);

    m_note = new QLabel(this);
    m_note->setObjectName(u"note"_s);
    box->addWidget(m_note);

    // The lists come from the application server, as the other windows of the server read them.
    outside::AppServer server(db);
    QStringList warehouses;
    // The server fills the list through its argument; withoutLastSlot then drops the empty slot at
    // the end.
    server.GetCKName(warehouses);
    m_warehouse->addItems(withoutLastSlot(warehouses));
    // Adding items to an empty box selects the first one; resetting to -1 leaves no warehouse
    // chosen at first.
    m_warehouse->setCurrentIndex(-1);

    // Connected only after the list is filled and reset, so those index changes do not fetch
    // categories; the category list stays empty until the user chooses a warehouse.
    connect(m_warehouse, &QComboBox::currentIndexChanged, this, &GoodsBatchUpdateWindow::fillCategories);
    connect(runPlace, &QPushButton::clicked, this, &GoodsBatchUpdateWindow::updatePlace);
    connect(runColumn, &QPushButton::clicked, this, &GoodsBatchUpdateWindow::updateColumn);
}

QString GoodsBatchUpdateWindow::note() const
{
    return m_note->text();
}

void GoodsBatchUpdateWindow::fillCategories()
{
    m_category->clear();
    // With no warehouse chosen, the category list is left empty.
    if (m_warehouse->currentIndex() < 0)
        return;
    outside::AppServer server(m_db);
    QStringList categories;
    // Categories are asked for by the warehouse's displayed name, not by a code.
    server.GetLeiBieName(m_warehouse->currentText(), categories);
    m_category->addItems(withoutLastSlot(categories));
    m_category->setCurrentIndex(-1);
}

void GoodsBatchUpdateWindow::updatePlace()
{
    // A box with no selection gives an empty string, so a field the user left unchosen is passed
    // as empty to setPlace.
    const auto text = [](const QComboBox *box) {
        return box->currentIndex() < 0 ? QString() : box->currentText();
    };
    GoodsBatchUpdate update(m_db, m_codes);
    try {
        m_note->setText(
            GoodsBatchUpdate::note(update.setPlace(text(m_warehouse), text(m_category), text(m_class))));
    } catch (const db::DbError &e) {
        // A database error replaces the note with its message; no result note is shown.
        m_note->setText(e.message());
    }
}

void GoodsBatchUpdateWindow::updateColumn()
{
    GoodsBatchUpdate update(m_db, m_codes);
    try {
        // currentData is the field name stored with each item, not the title the user sees.
        const BatchResult result = update.setColumn(m_column->currentData().toString(), m_value->text());
        // A refused number says which column and why; the value stays in its box.
        m_note->setText(result == BatchResult::NotANumber ? u"温馨提示："_s + update.refusal()
                                                          : GoodsBatchUpdate::note(result));
    } catch (const db::DbError &e) {
        m_note->setText(e.message());
    }
}

} // namespace zivo::ui
