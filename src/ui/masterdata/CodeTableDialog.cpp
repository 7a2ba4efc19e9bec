/*
 * Shows the rows of one code table, described by a masterdata::CodeTable, in a read-only grid, and
 * edits them in a separate area with one line edit per field except the identity column. A
 * CodeTableStore reads, adds, updates and removes the rows, and after a change reload() reads all
 * rows again and selects the affected one. setEditing() switches between browsing and editing, and
 * m_adding and m_editedIdentity tell save() which store call to make. m_rows keeps the rows as
 * read, indexed like the model, while the grid may show them sorted, so positions are mapped
 * through m_source. When the window is opened for choosing, the current row's handed-over columns
 * go to choose().
 */
#include "CodeTableDialog.h"

#include "core/app/FunctionCaption.h"
#include "core/common/Clock.h"
#include "core/common/LookupNames.h"
#include "core/common/Prompter.h"
#include "core/gridtools/ModelSource.h"
#include "database/DbError.h"
#include "ui/gridtools/DataGrid.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

using masterdata::CodeField;
using masterdata::CodeRow;
using masterdata::CodeTableResult;
using masterdata::CodeTableStore;
using masterdata::FieldInput;

namespace {

// The texts of this window.
const QString hintTitle = u"提示"_s;
const QString saveFailed = u"保存失败，数据未作任何改动。"_s;
const QString deleteFailed = u"删除失败，数据未作任何改动。"_s;
// The database error's own message is appended to this prefix.
const QString readFailed = u"读取数据失败："_s;

// Edit-area boxes side by side in one line of the edit area.
constexpr int editorsPerLine = 4;

// Picks the grid column kind. The identity column is an integer, the column stamped on add is a
// date, other numeric fields are numbers and the rest is text. Column names are compared
// case-insensitively.
gridtools::ColumnKind kindOf(const masterdata::CodeTable &table, const CodeField &field)
{
    if (field.column.compare(table.identityColumn, Qt::CaseInsensitive) == 0)
        return gridtools::ColumnKind::Integer;
    if (field.column.compare(table.stampOnAdd, Qt::CaseInsensitive) == 0)
        return gridtools::ColumnKind::Date;
    return field.isNumber() ? gridtools::ColumnKind::Number : gridtools::ColumnKind::Text;
}

// The value a grid cell holds: numbers as numbers, so that a title click sorts them as such.
QVariant cellValue(gridtools::ColumnKind kind, const QString &text)
{
    // Empty text gives an empty QVariant, so the cell stays blank rather than showing 0. Text that
    // does not parse, for example "12a" in a Number column, is kept as text.
    if (text.isEmpty())
        return {};
    bool ok = false;
    if (kind == gridtools::ColumnKind::Integer) {
        const qlonglong n = text.toLongLong(&ok);
        if (ok)
            return n;
    } else if (kind == gridtools::ColumnKind::Number) {
        const double d = text.toDouble(&ok);
        if (ok)
            return d;
    }
    return text;
}

} // namespace

// Sets up the store, rights, grid, edit area and buttons, then loads the rows and starts in
// browsing state.
CodeTableDialog::CodeTableDialog(const WindowContext &context, const masterdata::CodeTable &table,
                                 QWidget *parent)
    : LookupWindow(parent), m_context(context), m_table(table)
{
    setObjectName(table.windowName);
    setWindowTitle(functionCaption(table.caption, table.functionCode));
    db::Database &db = context.database;
    // When the window was shown: the operation log names it with every action.
    m_store = std::make_unique<CodeTableStore>(db, table, Clock::nowText());
    // The rights are read once here, and add, edit and delete check this copy. The store may still
    // refuse later with Status::Refused.
    m_rights = Rights::operations(db, table.functionCode);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setLayoutKey(table.windowName, u"DBGridEh1"_s);
    m_grid->setTitle(table.caption);
    m_grid->setFooterVisible(false);
    // There is one model column per field, in table.fields order, which is also the position order
    // within a CodeRow.
    m_model = new QStandardItemModel(0, int(table.fields.size()), this);
    QList<gridtools::GridColumn> columns;
    for (const CodeField &f : table.fields) {
        gridtools::GridColumn column;
        column.field = f.column;
        column.title = f.title;
        column.kind = kindOf(table, f);
        columns.append(column);
    }
    // The returned source maps between shown rows, which may be sorted, and model rows.
    // selectIdentity() and currentRow() depend on it.
    m_source = m_grid->showModel(m_model, columns);
    // The grid only shows the rows; they are changed in the edit area.
    for (const CodeField &f : table.fields)
        m_grid->setColumnReadOnly(f.column, true);
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click chooses the row only in choosing mode and never while editing.
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, [this] {
        if (isChoosing() && !m_editing)
            chooseCurrent();
    });

    m_editArea = makeEditArea();

    auto *buttons = new QHBoxLayout;
    // The & in each caption marks the Alt shortcut letter.
    m_addButton = makeButton(u"增 加 &A"_s, u"addButton"_s, &CodeTableDialog::addRow);
    m_editButton = makeButton(u"编 辑 &E"_s, u"editButton"_s, &CodeTableDialog::editRow);
    m_deleteButton = makeButton(u"删 除 &D"_s, u"deleteButton"_s, &CodeTableDialog::deleteRow);
    m_saveButton = makeButton(u"保 存 &S"_s, u"saveButton"_s, &CodeTableDialog::save);
    m_cancelButton = makeButton(u"取 消 &C"_s, u"cancelButton"_s, &CodeTableDialog::cancelEditing);
    m_chooseButton = makeButton(u"选 择 &X"_s, u"chooseButton"_s, &CodeTableDialog::chooseCurrent);
    m_quitButton = makeButton(u"退 出 &Q"_s, u"quitButton"_s, &CodeTableDialog::quit);
    buttons->addStretch();
    for (QPushButton *b : {m_addButton, m_editButton, m_deleteButton, m_saveButton, m_cancelButton,
                           m_chooseButton, m_quitButton})
        buttons->addWidget(b);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_editArea);
    layout->addLayout(buttons);
    resize(640, 420);

    // reload() fills the grid before setEditing(false) hides the edit area and enables the
    // browsing buttons.
    reload();
    setEditing(false);
}

CodeTableDialog::~CodeTableDialog() = default;

QPushButton *CodeTableDialog::makeButton(const QString &text, const QString &name,
                                         void (CodeTableDialog::*slot)())
{
    auto *button = new QPushButton(text, this);
    button->setObjectName(name);
    // Enter in an edit box must not press a button of its own accord.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, slot);
    return button;
}

QWidget *CodeTableDialog::makeEditArea()
{
    auto *area = new QWidget(this);
    area->setObjectName(u"editArea"_s);
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    // Digits and one point, full-width ones too, as a Chinese input method types them; the store
    // reads them as the ASCII ones (DecimalInput).
    static const QRegularExpression numberText(u"[0-9０-９]*[.．。]?[0-9０-９]*"_s);
    // Accepts only digits and hyphens, in any order.
    static const QRegularExpression telephoneText(u"[0-9-]*"_s);
    int placed = 0;
    for (const CodeField &f : m_table.fields) {
        if (f.column.compare(m_table.identityColumn, Qt::CaseInsensitive) == 0)
            continue;
        auto *edit = new QLineEdit(area);
        edit->setObjectName(f.column);
        switch (f.input) {
        case FieldInput::Number:
            edit->setValidator(new QRegularExpressionValidator(numberText, edit));
            break;
        case FieldInput::Telephone:
            edit->setValidator(new QRegularExpressionValidator(telephoneText, edit));
            break;
        // Automatic fields cannot be typed in; the editor only shows their value.
        case FieldInput::Automatic:
            edit->setReadOnly(true);
            break;
        case FieldInput::Text:
            break;
        }
        auto *label = new QLabel(f.title + u"："_s, area);
        label->setBuddy(edit);
        const int line = placed / editorsPerLine;
        const int column = (placed % editorsPerLine) * 2;
        grid->addWidget(label, line, column);
        if (f.column.compare(m_table.partnerCodeColumn, Qt::CaseInsensitive) == 0) {
            // The processor is picked from the suppliers: "..." or a double click on the code.
            auto *box = new QHBoxLayout;
            box->setSpacing(0);
            box->addWidget(edit);
            m_partnerButton = new QToolButton(area);
            m_partnerButton->setObjectName(u"partnerButton"_s);
            m_partnerButton->setText(u"..."_s);
            connect(m_partnerButton, &QToolButton::clicked, this, &CodeTableDialog::pickPartner);
            box->addWidget(m_partnerButton);
            grid->addLayout(box, line, column + 1);
            // The filter catches double clicks on the code box and hands them to pickPartner()
            // through eventFilter().
            edit->installEventFilter(this);
        } else {
            grid->addWidget(edit, line, column + 1);
        }
        // Lower-cased keys make editor() lookups case-insensitive, matching the column comparisons
        // above.
        m_editors.insert(f.column.toLower(), edit);
        ++placed;
    }
    area->setMinimumHeight(m_table.editAreaHeight);
    return area;
}

// Returns null for an unknown column and for the identity column, which has no editor.
QLineEdit *CodeTableDialog::editor(const QString &column) const
{
    return m_editors.value(column.toLower());
}

// While editing, the grid is disabled so the current row cannot change under the edit, and only
// save and cancel work. The choose button also needs choosing mode.
void CodeTableDialog::setEditing(bool editing)
{
    m_editing = editing;
    m_grid->setEnabled(!editing);
    m_addButton->setEnabled(!editing);
    m_editButton->setEnabled(!editing);
    m_deleteButton->setEnabled(!editing);
    m_quitButton->setEnabled(!editing);
    m_chooseButton->setEnabled(!editing && isChoosing());
    m_editArea->setVisible(editing);
    m_editArea->setEnabled(editing);
    m_saveButton->setEnabled(editing);
    m_cancelButton->setEnabled(editing);
}

// Reads all rows from the store into m_rows and rebuilds the model, converting each cell by its
// column kind, then selects the row with the given identity. A db::DbError is not caught here;
// deleteRow() and showStoreResult() catch it.
void CodeTableDialog::reload(const QString &identity)
{
    m_rows = m_store->rows();
    m_model->removeRows(0, m_model->rowCount());
    for (const CodeRow &row : std::as_const(m_rows)) {
        QList<QStandardItem *> items;
        for (int c = 0; c < m_table.fields.size(); ++c) {
            auto *item = new QStandardItem;
            item->setData(cellValue(kindOf(m_table, m_table.fields.at(c)), row.value(c)), Qt::EditRole);
            item->setEditable(false);
            items.append(item);
        }
        m_model->appendRow(items);
    }
    selectIdentity(identity);
}

// Looks for the model row whose identity equals the given one, falling back to model row 0 for an
// empty or unknown identity, then maps it to its shown row. For example, identity "7" at model row
// 3, sorted to shown row 0, selects row 0.
void CodeTableDialog::selectIdentity(const QString &identity)
{
    if (m_rows.isEmpty())
        return;
    const int identityColumn = m_table.identityIndex();
    int modelRow = 0;
    for (int r = 0; r < m_rows.size(); ++r) {
        if (!identity.isEmpty() && m_rows.at(r).value(identityColumn) == identity) {
            modelRow = r;
            break;
        }
    }
    const QModelIndex shown = m_source->mapFromSource(m_model->index(modelRow, 0));
    m_grid->setCurrentRow(shown.isValid() ? shown.row() : 0);
}

int CodeTableDialog::rowCount() const
{
    return m_source->rowCount();
}

// Maps the grid's current row, or row 0 when there is none, back to a model row and returns that
// entry of m_rows. An empty grid or an unmapped row gives an empty CodeRow.
CodeRow CodeTableDialog::currentRow() const
{
    if (rowCount() == 0)
        return {};
    const int row = m_grid->currentRow();
    const int modelRow = m_source->sourceRow(row < 0 ? 0 : row);
    return modelRow >= 0 && modelRow < m_rows.size() ? m_rows.at(modelRow) : CodeRow();
}

QString CodeTableDialog::currentIdentity() const
{
    return currentRow().value(m_table.identityIndex());
}

QString CodeTableDialog::currentName() const
{
    return currentRow().value(m_table.nameIndex());
}

// Sets each field's editor from the row value at the same index and skips fields without an
// editor. An empty row clears the editors.
void CodeTableDialog::fillEditors(const CodeRow &row)
{
    for (int c = 0; c < m_table.fields.size(); ++c) {
        if (QLineEdit *edit = editor(m_table.fields.at(c).column))
            edit->setText(row.value(c));
    }
}

// Builds a row in table.fields order, with empty text for fields that have no editor such as the
// identity, so positions match CodeRow indexes.
CodeRow CodeTableDialog::editedValues() const
{
    CodeRow values;
    for (const CodeField &f : m_table.fields) {
        const QLineEdit *edit = editor(f.column);
        values.append(edit ? edit->text() : QString());
    }
    return values;
}

void CodeTableDialog::addRow()
{
    if (!Rights::notRefused(m_rights.add)) {
        Prompter::refuse(QString::fromUtf16(Rights::codeTableRefusal));
        return;
    }
    // save() compares a renamed value against this remembered name to decide whether to ask about
    // a rename.
    m_rememberedName = currentName();
    m_adding = true;
    m_editedIdentity.clear();
    fillEditors({});
    // A new currency's rates are dated today.
    if (QLineEdit *stamp = editor(m_table.stampOnAdd); stamp && !m_table.stampOnAdd.isEmpty())
        stamp->setText(Clock::todayText());
    setEditing(true);
    // An empty m_editedIdentity together with m_adding makes save() call add() instead of
    // update().
    editor(m_table.nameColumn)->setFocus();
}

void CodeTableDialog::editRow()
{
    if (!Rights::notRefused(m_rights.edit)) {
        Prompter::refuse(QString::fromUtf16(Rights::codeTableRefusal));
        return;
    }
    if (rowCount() == 0) {
        Prompter::refuse(m_table.noRowsToEdit);
        return;
    }
    m_rememberedName = currentName();
    m_adding = false;
    // The identity is kept so save() updates this row, whatever the grid shows by then.
    m_editedIdentity = currentIdentity();
    fillEditors(currentRow());
    setEditing(true);
    editor(m_table.nameColumn)->setFocus();
}

void CodeTableDialog::deleteRow()
{
    if (!Rights::notRefused(m_rights.remove)) {
        Prompter::refuse(QString::fromUtf16(Rights::codeTableRefusal));
        return;
    }
    if (rowCount() == 0) {
        Prompter::refuse(QString::fromUtf16(masterdata::codetexts::noRowsToDelete));
        return;
    }
    if (Prompter::instance().message(hintTitle, m_table.deleteQuestion, PromptIcon::Question,
                                     PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    // The shown position is kept so the selection stays in place. For example, deleting shown row
    // 4 of 5 leaves 4 rows, and qMin(4, 3) selects row 3.
    const int shownRow = m_grid->currentRow();
    const CodeTableResult result = m_store->remove(currentIdentity());
    // A refusal shows the store's own message and any other failure a fixed text. The rows are
    // read again in every case.
    if (result.status == CodeTableResult::Status::Refused)
        Prompter::refuse(result.message);
    else if (!result.ok())
        Prompter::refuse(deleteFailed);
    try {
        reload();
    } catch (const db::DbError &e) {
        Prompter::refuse(readFailed + e.message());
        return;
    }
    // The row that took the deleted one's place, or the new last row.
    m_grid->setCurrentRow(qMin(shownRow, rowCount() - 1));
}

void CodeTableDialog::save()
{
    if (!m_editing)
        return;
    const CodeRow values = editedValues();
    CodeTableResult result;
    if (m_adding) {
        result = m_store->add(values);
    } else {
        const QString newName = values.value(m_table.nameIndex()).trimmed();
        // The rename questions apply only to tables that cascade to goods, and only when the
        // trimmed name differs from the one remembered when editing began.
        if (m_table.cascadesToGoods && newName != m_rememberedName) {
            // Renaming a warehouse renames it in its categories and goods: the user says so first.
            if (const QString message = m_store->check(values); !message.isEmpty()) {
                Prompter::instance().message(hintTitle, message, PromptIcon::Information);
                return;
            }
            if (Prompter::instance().message(
                    hintTitle, QString::fromUtf16(masterdata::codetexts::renameQuestion),
                    PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes) {
                // Declining the rename leaves editing without saving anything.
                cancelEditing();
                return;
            }
        }
        // Updates the row by the identity remembered in editRow().
        result = m_store->update(m_editedIdentity, values);
    }
    showStoreResult(result);
}

// On Invalid, NameTaken, Refused and Failed, the edit area stays open with the typed values. Only
// Done leaves editing and reloads, selecting the row by the identity the store returns.
void CodeTableDialog::showStoreResult(const CodeTableResult &result)
{
    switch (result.status) {
    case CodeTableResult::Status::Invalid:
    case CodeTableResult::Status::NameTaken:
        Prompter::instance().message(hintTitle, result.message, PromptIcon::Information);
        return; // still editing
    case CodeTableResult::Status::Refused:
        // The rights changed since the window was shown; the user may cancel.
        Prompter::refuse(result.message);
        return;
    case CodeTableResult::Status::Failed:
        // Everything of the save was rolled back; the user may correct and save again.
        Prompter::refuse(saveFailed);
        return;
    case CodeTableResult::Status::Done:
        break;
    }
    setEditing(false);
    try {
        reload(result.identity);
    } catch (const db::DbError &e) {
        Prompter::refuse(readFailed + e.message());
    }
}

void CodeTableDialog::cancelEditing()
{
    // When adding, the row that was current before adding is reselected; when editing, the edited
    // row is.
    const QString identity = m_adding ? currentIdentity() : m_editedIdentity;
    fillEditors({});
    setEditing(false);
    selectIdentity(identity);
}

// Hands over the columns named in handedOver, in that order; an empty column name gives an empty
// text.
void CodeTableDialog::chooseCurrent()
{
    if (!isChoosing() || m_editing)
        return;
    if (rowCount() == 0) {
        if (!m_table.choosePrompt.isEmpty())
            Prompter::instance().message(hintTitle, m_table.choosePrompt, PromptIcon::Information);
        return;
    }
    const CodeRow row = currentRow();
    QStringList texts;
    for (const QString &column : m_table.handedOver)
        texts.append(column.isEmpty() ? QString() : row.value(m_table.fieldIndex(column)));
    choose(texts.at(0), texts.at(1), texts.at(2));
}

void CodeTableDialog::quit()
{
    leaveWithoutChoosing();
}

// Runs the lookup named by lookupnames::GetGYSName. Its first value goes into the partner name box
// and its second into the partner code box.
void CodeTableDialog::pickPartner()
{
    if (!m_editing || m_table.partnerCodeColumn.isEmpty())
        return;
    const QString name = lookupnames::GetGYSName.toString();
    const LookupChoice picked = NamedLookup::run(m_context, name, lookupnames::GetGYSName, this);
    // Leaving the picker without a choice keeps what the boxes hold.
    if (picked.first.isEmpty() && picked.second.isEmpty())
        return;
    editor(m_table.partnerNameColumn)->setText(picked.first);
    editor(m_table.partnerCodeColumn)->setText(picked.second);
}

void CodeTableDialog::keyPressEvent(QKeyEvent *event)
{
    // Only the warehouses close on Esc; elsewhere Esc must not throw away what is being typed.
    if (event->key() == Qt::Key_Escape && !m_table.escapeCloses) {
        // Accepting the event keeps it from reaching the window's own Esc handling.
        event->accept();
        return;
    }
    LookupWindow::keyPressEvent(event);
}

// Only a double click on the partner code editor is taken; returning true stops the box from
// handling it itself.
bool CodeTableDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick && watched == editor(m_table.partnerCodeColumn)) {
        pickPartner();
        return true;
    }
    return LookupWindow::eventFilter(watched, event);
}

} // namespace zivo::ui
