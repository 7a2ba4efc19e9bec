/*
 * Builds a dialog where the user composes a list of filter conditions on the grid source's
 * columns, then stores the list under a key in FilterStore and hands it to the source. The
 * constructor offers only the columns not hidden by the window's rights, labelled with the current
 * layout's titles, and reloads the stored conditions that name an offered field. The editors feed
 * editedCondition, which numberChecked then vets. The add, delete, replace and clear buttons
 * change m_conditions, and showConditions rebuilds the list widget from it, so list rows and
 * condition indices always match.
 */
#include "GridFilterDialog.h"

#include "DataGrid.h"
#include "core/common/Prompter.h"
#include "core/gridtools/FilterStore.h"
#include "core/gridtools/GridSource.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zivo::gridtools;

namespace zivo::ui {

QString GridFilterDialog::noDatasetText()
{
    return u"未设置数据集!"_s;
}

QString GridFilterDialog::addQuestion()
{
    return u"是否将定义的条件添加至列表？"_s;
}

QString GridFilterDialog::notNumberText(const QString &fieldLabel, const QString &value)
{
    return u"《"_s + fieldLabel + u"》只能与数字比较，“"_s + value + u"”不是数字，请重新输入条件！"_s;
}

GridFilterDialog::GridFilterDialog(DataGrid *grid, QWidget *parent) : QDialog(parent), m_grid(grid)
{
    setWindowTitle(u"自定义筛选"_s);
    // The key is built from the window and dataset names, so reopening the dialog on the same
    // window and dataset finds the same stored list.
    m_key = FilterStore::key(grid->windowName(), grid->datasetName());

    m_field = new QComboBox(this);
    if (GridSource *source = grid->source()) {
        // A column the window's rights hide is not offered: narrowing the rows by it would reveal it.
        const WindowRights rights = grid->rights();
        for (const GridColumn &c : source->columns()) {
            if (hiddenByRights(c, rights))
                continue;
            // The layout's title wins when it is set. Otherwise the source column's title is used,
            // and failing that the field name. Example: field "qty" with an empty layout title and
            // a column title "数量" is shown as "数量", while its item data stays "qty", so conditions
            // hold field names, never labels.
            const int i = grid->currentLayout().indexOf(c.field);
            const QString label = i >= 0 && !grid->currentLayout().columns.at(i).title.isEmpty()
                                      ? grid->currentLayout().columns.at(i).title
                                      : c.title;
            m_field->addItem(label.isEmpty() ? c.field : label, c.field);
        }
    }
    // Conditions kept from before on a field no longer offered are dropped with it.
    for (const FilterCondition &c : FilterStore::conditions(m_key)) {
        // This runs after the field box is filled, because findData needs the offered fields to be
        // in place.
        if (m_field->findData(c.field) >= 0)
            m_conditions << c;
    }
    m_operator = new QComboBox(this);
    m_operator->addItems(FilterCondition::operatorNames());
    m_value = new QLineEdit(this);
    const QStringList links = FilterCondition::linkWords();
    // The link words are indexed by the And and Or values, so each button's caption matches the
    // link it sets.
    m_and = new QRadioButton(links.at(FilterCondition::And), this);
    m_or = new QRadioButton(links.at(FilterCondition::Or), this);
    m_and->setChecked(true);

    auto *fieldLabel = new QLabel(u"查询字段(&I):"_s, this);
    fieldLabel->setBuddy(m_field);
    auto *opLabel = new QLabel(u"条件(&C):"_s, this);
    opLabel->setBuddy(m_operator);
    auto *valueLabel = new QLabel(u"值(&V):"_s, this);
    valueLabel->setBuddy(m_value);
    auto *editors = new QGridLayout;
    editors->addWidget(fieldLabel, 0, 0);
    editors->addWidget(m_field, 0, 1);
    editors->addWidget(opLabel, 1, 0);
    editors->addWidget(m_operator, 1, 1);
    editors->addWidget(valueLabel, 2, 0);
    editors->addWidget(m_value, 2, 1);
    auto *linkRow = new QHBoxLayout;
    linkRow->addWidget(m_and);
    linkRow->addWidget(m_or);
    linkRow->addStretch();
    editors->addLayout(linkRow, 3, 1);

    // Each button gets an object name, so it can be found by name.
    const auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        return b;
    };
    auto *add = button(u"添加条件"_s, u"add"_s);
    auto *remove = button(u"删除条件"_s, u"delete"_s);
    auto *replace = button(u"替换条件"_s, u"replace"_s);
    auto *clear = button(u"清除条件"_s, u"clear"_s);
    connect(add, &QPushButton::clicked, this, &GridFilterDialog::addCondition);
    connect(remove, &QPushButton::clicked, this, &GridFilterDialog::deleteCondition);
    connect(replace, &QPushButton::clicked, this, &GridFilterDialog::replaceCondition);
    connect(clear, &QPushButton::clicked, this, &GridFilterDialog::clearConditions);
    auto *edits = new QHBoxLayout;
    edits->addWidget(add);
    edits->addWidget(remove);
    edits->addWidget(replace);
    edits->addWidget(clear);

    m_list = new QListWidget(this);
    auto *listLabel = new QLabel(u"筛选条件(&T)"_s, this);
    listLabel->setBuddy(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { loadCondition(m_list->row(item)); });

    auto *apply = button(u"筛    选"_s, u"apply"_s);
    auto *quit = button(u"退    出"_s, u"quit"_s);
    connect(apply, &QPushButton::clicked, this, &GridFilterDialog::applyFilter);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto *closing = new QHBoxLayout;
    closing->addStretch();
    closing->addWidget(apply);
    closing->addWidget(quit);

    auto *top = new QVBoxLayout(this);
    top->addLayout(editors);
    top->addLayout(edits);
    top->addWidget(listLabel);
    top->addWidget(m_list, 1);
    top->addLayout(closing);

    // Shows the conditions reloaded above and selects the first of them.
    showConditions();
}

bool GridFilterDialog::editedCondition(FilterCondition *condition) const
{
    // The field box is empty when there is no source or every column is hidden; then no condition
    // can be built.
    if (m_field->currentIndex() < 0)
        return false;
    condition->link = m_or->isChecked() ? FilterCondition::Or : FilterCondition::And;
    condition->field = m_field->currentData().toString();
    // The operator's position in the box is its enum value, because the box was filled from
    // operatorNames in that order. An empty box's -1 is raised to 0.
    condition->op = FilterCondition::Operator(std::max(0, m_operator->currentIndex()));
    condition->value = m_value->text();
    return true;
}

bool GridFilterDialog::numberChecked(const FilterCondition &condition) const
{
    GridSource *source = m_grid->source();
    if (!source)
        return true;
    // A field missing from the source, or a comparison lacksNumber accepts, passes. Only a refused
    // condition shows the message, naming the field by its label in the box, or by the field name
    // when the box lacks it.
    const int column = columnIndex(source->columns(), condition.field);
    if (column < 0 || !condition.lacksNumber(source->columns().at(column)))
        return true;
    const int at = m_field->findData(source->columns().at(column).field);
    Prompter::instance().message(
        u"提示"_s, notNumberText(at >= 0 ? m_field->itemText(at) : condition.field, condition.value),
        PromptIcon::Information);
    return false;
}

void GridFilterDialog::showConditions()
{
    // Keeps the selection's position across the rebuild. Example: with 3 lines and row 2 selected,
    // deleting row 2 leaves 2 lines, and clamp(2, 0, 1) selects row 1. No selection (-1) clamps to
    // row 0.
    const int current = m_list->currentRow();
    m_list->clear();
    for (int i = 0; i < m_conditions.size(); ++i) {
        const FilterCondition &c = m_conditions.at(i);
        const int at = m_field->findData(c.field);
        // Passes true for i == 0, which marks the list's first condition.
        m_list->addItem(c.displayLine(i == 0, at >= 0 ? m_field->itemText(at) : c.field));
    }
    if (m_list->count() > 0)
        m_list->setCurrentRow(std::clamp(current, 0, m_list->count() - 1));
}

void GridFilterDialog::addCondition()
{
    FilterCondition c;
    if (!editedCondition(&c) || !numberChecked(c))
        return;
    m_conditions << c;
    showConditions();
    // Overrides the clamped row so that the appended condition is selected.
    m_list->setCurrentRow(m_list->count() - 1);
}

void GridFilterDialog::deleteCondition()
{
    const int row = m_list->currentRow();
    // The current row is -1 when nothing is selected, so nothing is removed.
    if (row < 0 || row >= m_conditions.size())
        return;
    m_conditions.removeAt(row);
    showConditions();
}

void GridFilterDialog::replaceCondition()
{
    const int row = m_list->currentRow();
    FilterCondition c;
    if (row < 0 || row >= m_conditions.size() || !editedCondition(&c) || !numberChecked(c))
        return;
    m_conditions[row] = c;
    showConditions();
}

void GridFilterDialog::clearConditions()
{
    m_conditions.clear();
    showConditions();
}

void GridFilterDialog::loadCondition(int row)
{
    if (row < 0 || row >= m_conditions.size())
        return;
    const FilterCondition &c = m_conditions.at(row);
    // The result of findData is raised to 0 in case the field is no longer in the box, so the box
    // never ends up with no current item.
    m_field->setCurrentIndex(std::max(0, m_field->findData(c.field)));
    m_operator->setCurrentIndex(int(c.op));
    m_value->setText(c.value);
    (c.link == FilterCondition::Or ? m_or : m_and)->setChecked(true);
}

void GridFilterDialog::applyFilter()
{
    GridSource *source = m_grid->source();
    if (!source) {
        Prompter::instance().message(u"提示"_s, noDatasetText(), PromptIcon::Warning);
        return;
    }
    // With an empty list and a Yes answer, the editors' condition is checked first, so a number
    // column compared with no number returns without closing. addCondition then builds and appends
    // that condition. If the answer is No, or the editors give no condition, the empty list is
    // stored and applied.
    if (m_conditions.isEmpty() && Prompter::instance().message(u"提示"_s, addQuestion(), PromptIcon::Question,
                                                               PromptButtons::YesNo) == PromptAnswer::Yes) {
        FilterCondition c;
        if (editedCondition(&c) && !numberChecked(c))
            return;
        addCondition();
    }
    // The kept list was checked against the columns the grid showed then.
    for (const FilterCondition &c : std::as_const(m_conditions))
        if (!numberChecked(c))
            return;
    // The list is stored before it is applied and the dialog closes, so the next dialog for this
    // key starts from it.
    FilterStore::setConditions(m_key, m_conditions);
    source->setFilter(m_conditions);
    accept();
}

} // namespace zivo::ui
