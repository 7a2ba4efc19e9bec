/*
 * Shows the goods categories in a grid, with a name field and a warehouse list below it, and edits
 * them in place through CategoryStore. The window has a browse state, where the fields follow the
 * grid's current row, and an editing state. In the editing state the grid and the browse buttons
 * are disabled and only save and cancel work. m_adding, set by add or edit, tells save whether to
 * insert or update. Every successful save and every delete ends in reload, which fetches the whole
 * list again and rebuilds the model.
 */
#include "GoodsCategoriesWindow.h"

#include "core/app/FunctionCaption.h"
#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/gridtools/ModelSource.h"
#include "core/masterdata/GoodsStore.h"
#include "database/Database.h"
#include "ui/gridtools/DataGrid.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using zivo::masterdata::Category;
using zivo::masterdata::CategoryCheck;
using zivo::masterdata::CategoryStore;

namespace zivo::ui {

namespace {

const QString systemTitle = u"系统提示"_s;
// Used as the window title and as the window name in every log entry.
const QString windowName = u"中分类"_s;

// Shows a refusal, whether for a missing right or from the store, as an error under the system
// title.
void refuse(const QString &text)
{
    Prompter::instance().message(systemTitle, text, PromptIcon::Error);
}

} // namespace

GoodsCategoriesWindow::GoodsCategoriesWindow(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_db(context.database)
{
    setObjectName(u"Twaddzizu1"_s);
    setWindowTitle(functionCaption(windowName, functionCode));
    resize(560, 460);
    m_shownAt = Clock::nowText();
    m_rights = Rights::operations(m_db, QString::number(functionCode));

    auto *box = new QVBoxLayout(this);
    m_model = new QStandardItemModel(this);
    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    // Rows cannot be removed through the grid itself; deletion goes only through remove and its
    // confirmation.
    m_grid->setRowRemovalAllowed(false);
    box->addWidget(m_grid, 1);

    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(u"leibie"_s);
    m_warehouse = new QComboBox(this);
    m_warehouse->setObjectName(u"ck"_s);
    form->addRow(u"中分类名称"_s, m_name);
    form->addRow(u"所属仓库"_s, m_warehouse);
    box->addLayout(form);

    auto *bar = new QHBoxLayout;
    // whileEditing puts save and cancel in the editing group, and every other button in the browse
    // group; setEditing always enables one group and disables the other.
    const struct {
        const char16_t *caption;
        const char16_t *name;
        void (GoodsCategoriesWindow::*slot)();
        bool whileEditing;
    } buttons[] = {
        {u"增 加 &A", u"btnAdd", &GoodsCategoriesWindow::add, false},
        {u"编 辑 &E", u"btnEdit", &GoodsCategoriesWindow::edit, false},
        {u"删 除 &D", u"btnDelete", &GoodsCategoriesWindow::remove, false},
        {u"保 存 &S", u"btnSave", &GoodsCategoriesWindow::save, true},
        {u"取 消 &C", u"btnCancel", &GoodsCategoriesWindow::cancel, true},
    };
    for (const auto &b : buttons) {
        auto *button = new QPushButton(QString::fromUtf16(b.caption), this);
        button->setObjectName(QString::fromUtf16(b.name));
        // With autoDefault off, Enter in the name field does not press one of these buttons.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.slot);
        (b.whileEditing ? m_editButtons : m_browseButtons) << button;
        bar->addWidget(button);
    }
    auto *quit = new QPushButton(u"退 出 &Q"_s, this);
    quit->setObjectName(u"btnQuit"_s);
    quit->setAutoDefault(false);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    // Quit is in the browse group, so the dialog cannot be left through its button while editing.
    m_browseButtons << quit;
    bar->addWidget(quit);
    box->addLayout(bar);

    try {
        // A failed warehouse query is only logged, and the warehouse list stays empty.
        m_warehouse->addItems(CategoryStore(m_db).warehouses());
    } catch (const db::DbError &e) {
        qWarning("warehouses: %s", qUtf8Printable(e.message()));
    }
    // While editing, a row change does not overwrite the fields being typed into.
    connect(m_grid, &DataGrid::currentRowChanged, this, [this] {
        if (!m_editing)
            showCurrent();
    });
    // reload fills the grid first, then setEditing puts the buttons into the browse state.
    reload();
    setEditing(false);
}

void GoodsCategoriesWindow::reload(int selectId)
{
    try {
        // On a database error the list is emptied, so the grid shows no rows.
        m_categories = CategoryStore(m_db).list();
    } catch (const db::DbError &e) {
        qWarning("categories: %s", qUtf8Printable(e.message()));
        m_categories.clear();
    }
    m_model->clear();
    m_model->setColumnCount(3);
    // Row to select: the row whose id equals selectId, otherwise 0. Example: ids 3, 7 and 9 with
    // selectId 7 give row 1, and selectId -1 gives row 0.
    int selectRow = 0;
    for (const Category &category : std::as_const(m_categories)) {
        if (category.id == selectId)
            selectRow = m_model->rowCount();
        auto *id = new QStandardItem;
        // The id is stored as an integer display value, matching the Integer column kind.
        id->setData(category.id, Qt::DisplayRole);
        m_model->appendRow({id, new QStandardItem(category.name), new QStandardItem(category.warehouse)});
    }
    m_grid->showModel(m_model, {{u"leibid"_s, u"ID号"_s, gridtools::ColumnKind::Integer},
                                {u"leibie"_s, u"中分类"_s},
                                {u"CK"_s, u"所属仓库"_s}});
    if (!m_categories.isEmpty())
        m_grid->setCurrentRow(selectRow);
    showCurrent();
}

const Category *GoodsCategoriesWindow::current() const
{
    // The grid's current row is mapped back through ModelSource to the model row, which is also
    // the index in m_categories because reload appends rows in list order. Without a ModelSource,
    // or out of range, there is no current category.
    auto *source = dynamic_cast<gridtools::ModelSource *>(m_grid->source());
    const int row = source ? source->sourceRow(m_grid->currentRow()) : -1;
    return row >= 0 && row < m_categories.size() ? &m_categories.at(row) : nullptr;
}

void GoodsCategoriesWindow::showCurrent()
{
    const Category *category = current();
    m_name->setText(category ? category->name : QString());
    // findText gives -1 for a warehouse that is not in the list, which blanks the box.
    m_warehouse->setCurrentIndex(category ? m_warehouse->findText(category->warehouse) : -1);
}

void GoodsCategoriesWindow::setEditing(bool editing)
{
    m_editing = editing;
    for (QPushButton *b : std::as_const(m_browseButtons))
        b->setEnabled(!editing);
    for (QPushButton *b : std::as_const(m_editButtons))
        b->setEnabled(editing);
    m_name->setReadOnly(!editing);
    m_warehouse->setEnabled(editing);
    // Disabling the grid keeps the current row fixed while editing, and save uses that row for an
    // update.
    m_grid->setEnabled(!editing);
}

void GoodsCategoriesWindow::add()
{
    // Blocks only a right that is refused, judged from the rights read at construction.
    if (!Rights::notRefused(m_rights.add)) {
        refuse(QString::fromUtf16(Rights::codeTableRefusal));
        return;
    }
    // The fields are cleared for a new row, and m_adding makes save insert it.
    m_adding = true;
    m_name->clear();
    m_warehouse->setCurrentIndex(-1);
    setEditing(true);
    m_name->setFocus();
}

void GoodsCategoriesWindow::edit()
{
    if (!Rights::notRefused(m_rights.edit)) {
        refuse(QString::fromUtf16(Rights::codeTableRefusal));
        return;
    }
    if (!current()) {
        Prompter::instance().message(systemTitle, u"没有您要编辑的记录。"_s, PromptIcon::Information);
        return;
    }
    m_adding = false;
    setEditing(true);
    m_name->setFocus();
}

void GoodsCategoriesWindow::save()
{
    const QString name = m_name->text();
    // With no selection the warehouse is empty, even if the box shows text.
    const QString warehouse = m_warehouse->currentIndex() < 0 ? QString() : m_warehouse->currentText();
    const masterdata::GoodsLog log{windowName, m_shownAt, u"保 存 &S"_s};
    CategoryStore store(m_db);
    CategoryCheck check;
    int id = -1;
    try {
        if (m_adding) {
            // add writes the new row's id into id, and reload uses it to select the row.
            check = store.add(name, warehouse, log, &id);
        } else {
            const Category *category = current();
            id = category ? category->id : -1;
            // If no row is current, Missing is passed on without a database call.
            check = category ? store.update(id, name, warehouse, log) : CategoryCheck::Missing;
        }
    } catch (const db::DbError &e) {
        Prompter::instance().message(QGuiApplication::applicationDisplayName(), e.message(),
                                     PromptIcon::Error);
        return;
    }
    // Empty and NameTaken keep the editing state, so the user can correct the fields.
    if (check == CategoryCheck::Empty || check == CategoryCheck::NameTaken) {
        Prompter::instance().message(systemTitle, CategoryStore::message(check), PromptIcon::Information);
        return;
    }
    if (check == CategoryCheck::Refused) {
        refuse(CategoryStore::message(check));
        return;
    }
    // Any other result leaves editing and reloads, selecting the row with id, or the first row if
    // no row has it.
    setEditing(false);
    reload(id);
}

void GoodsCategoriesWindow::cancel()
{
    // Restores the fields from the current row, dropping what was typed.
    setEditing(false);
    showCurrent();
}

void GoodsCategoriesWindow::remove()
{
    if (!Rights::notRefused(m_rights.remove)) {
        refuse(QString::fromUtf16(Rights::codeTableRefusal));
        return;
    }
    const Category *category = current();
    if (!category) {
        Prompter::instance().message(systemTitle, u"没有记录可删除"_s, PromptIcon::Information);
        return;
    }
    if (Prompter::instance().message(systemTitle, u"请确认是否要删除？"_s, PromptIcon::Question,
                                     PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    try {
        // Only Refused is reported. The list is reloaded in every case, database error included,
        // and the first row becomes current.
        if (CategoryStore(m_db).remove(category->id, {windowName, m_shownAt, u"删 除 &D"_s}) ==
            CategoryCheck::Refused)
            refuse(CategoryStore::message(CategoryCheck::Refused));
    } catch (const db::DbError &e) {
        Prompter::instance().message(QGuiApplication::applicationDisplayName(), e.message(),
                                     PromptIcon::Error);
    }
    reload();
}

} // namespace zivo::ui
