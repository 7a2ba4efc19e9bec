/*
 * Builds a dialog that searches one field of the grid's source for a text and moves the grid's
 * current row to the hit. The last text is read from Home's server values when the dialog opens
 * and written back in done, whichever way it closes. find starts at the first row or after the
 * current one, as the direction box says, and closes on a hit. findNext always starts after the
 * current row and stays open, so repeated presses step from hit to hit. search does the lookup
 * and, on a miss, keeps the row and shows notFoundText.
 */
#include "GridFindDialog.h"

#include "DataGrid.h"
#include "core/common/Home.h"
#include "core/common/Prompter.h"
#include "core/gridtools/GridSource.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {
const QString findSection = u"FindPublic"_s;
const QString findKey = u"EditName"_s;
} // namespace

QString GridFindDialog::notFoundText()
{
    return u"数据没找到，请删除《查找内容：》，后重新输入条件！"_s;
}

GridFindDialog::GridFindDialog(DataGrid *grid, QWidget *parent) : QDialog(parent), m_grid(grid)
{
    setWindowTitle(u"数据查找..."_s);

    m_text = new QLineEdit(this);
    // Restores the text of the last search.
    m_text->setText(Home::current().serverValue(findSection, findKey));
    m_field = new QComboBox(this);
    // The titles of the visible columns; the goods size column (gg) preselected when there is one.
    for (const QString &field : grid->shownFields()) {
        // columnInfo can give null. Then an empty layout title leaves the item's label empty,
        // while its data still holds the field.
        const gridtools::GridColumn *column = grid->columnInfo(field);
        const int i = grid->currentLayout().indexOf(field);
        const QString title = i >= 0 ? grid->currentLayout().columns.at(i).title : QString();
        m_field->addItem(title.isEmpty() && column ? column->title : title, field);
    }
    // MatchFixedString matches without regard to case, so "GG" also counts.
    const int ggIndex = m_field->findData(u"gg"_s, Qt::UserRole, Qt::MatchFixedString);
    m_field->setCurrentIndex(ggIndex >= 0 ? ggIndex : 0);
    m_direction = new QComboBox(this);
    m_direction->addItems({u"全部数据"_s, u"当前行向下"_s});
    m_whole = new QCheckBox(u"全字匹配"_s, this);
    m_case = new QCheckBox(u"区分大小写"_s, this);

    auto *form = new QFormLayout;
    form->addRow(u"查找内容："_s, m_text);
    form->addRow(u"查找字段："_s, m_field);
    form->addRow(u"查找方向："_s, m_direction);
    auto *checks = new QHBoxLayout;
    checks->addWidget(m_whole);
    checks->addWidget(m_case);
    checks->addStretch();
    form->addRow(checks);

    auto *findButton = new QPushButton(u"查  找 (&F)"_s, this);
    auto *nextButton = new QPushButton(u"下一个 (&N)"_s, this);
    findButton->setObjectName(u"find"_s);
    nextButton->setObjectName(u"next"_s);
    // Pressing Enter in the dialog runs find.
    findButton->setDefault(true);
    connect(findButton, &QPushButton::clicked, this, &GridFindDialog::find);
    connect(nextButton, &QPushButton::clicked, this, &GridFindDialog::findNext);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(findButton);
    buttons->addWidget(nextButton);

    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addLayout(buttons);

    // Emptying the search text goes back to the first row.
    connect(m_text, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited comes only from the user's typing, so the setText above does not move the
        // grid.
        if (text.isEmpty())
            m_grid->setCurrentRow(0);
    });
}

bool GridFindDialog::search(int fromRow)
{
    gridtools::GridSource *source = m_grid->source();
    if (!source)
        return false;
    const int column = gridtools::columnIndex(source->columns(), m_field->currentData().toString());
    // After a miss, the current row is put back where it was before the search.
    const int before = m_grid->currentRow();
    int hit = -1;
    // A start past the last row skips the lookup and reports not found. Example: with 10 rows and
    // row 9 current, findNext starts at 10.
    if (fromRow < source->totalRows())
        hit = source->find(column, {m_text->text(), m_whole->isChecked(), m_case->isChecked()}, fromRow);
    if (hit >= 0) {
        m_grid->setCurrentRow(hit);
        return true;
    }
    if (m_grid->currentRow() != before)
        m_grid->setCurrentRow(before);
    Prompter::instance().message(u"提示"_s, notFoundText(), PromptIcon::Information);
    return false;
}

void GridFindDialog::find()
{
    if (m_text->text().isEmpty())
        return;
    // Example: with "当前行向下" and row 4 current the search starts at 5, and with "全部数据" it starts at
    // 0.
    const int from = m_direction->currentIndex() == AllRows ? 0 : m_grid->currentRow() + 1;
    if (search(from))
        accept();
}

void GridFindDialog::findNext()
{
    if (m_text->text().isEmpty())
        return;
    search(m_grid->currentRow() + 1);
}

void GridFindDialog::done(int result)
{
    // done runs on accept, reject and close alike, so the text is kept whichever way the dialog
    // ends, even when it is empty.
    Home::current().setServerValue(findSection, findKey, m_text->text());
    QDialog::done(result);
}

} // namespace zivo::ui
