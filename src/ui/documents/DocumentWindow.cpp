/*
 * The entry window for one document type: a tool bar, a header panel whose editors are bound to
 * the document's header row, and a grid that shows the document's lines through a
 * DocumentLinesModel. setEditing switches between browsing, where the walk, void, delete, audit
 * and print buttons work, and editing, where only the header, the lines, save and cancel do. Each
 * shown document arrives through showDocument, then setDocument, then showHeader, and while
 * m_loading is set the editors' change signals do not write back into the header. Every store
 * operation (save, void, delete, audit) ends by reloading what is stored under the number, and the
 * previous and next buttons walk m_browse, which refillBrowseList fills from the store's list or
 * from the find dialog's request.
 */
#include "DocumentWindow.h"

#include "DocumentFindDialog.h"
#include "DocumentLinesModel.h"
#include "StocktakingSelectionWindow.h"
#include "core/app/FunctionCaption.h"
#include "core/common/Clock.h"
#include "core/common/Home.h"
#include "core/common/Lookups.h"
#include "core/common/Prompter.h"
#include "core/common/QueryFailure.h"
#include "core/common/Wait.h"
#include "core/documents/DocumentEvents.h"
#include "core/gridtools/ModelSource.h"
#include "core/gridtools/SqlTableSource.h"
#include "core/outside/ReportSettings.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "ui/common/NamedLookup.h"
#include "ui/common/ProgramWindow.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/masterdata/GoodsPicker.h"
#include "ui/outside/ReportActions.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

using documents::Document;
using documents::DocumentLine;
using documents::DocumentStatus;
using documents::DocumentStore;
using documents::HeaderField;
using documents::Row;

namespace {

// kSystemTitle heads refusals and failures, and kQuestionTitle heads confirmations. kDocumentName
// carries its own leading space, which gives the ", 单据编号" spacing in confirmation.
const QString kSystemTitle = u"系统提示"_s;
const QString kQuestionTitle = u"提示"_s;
const QString kDocumentName = u" 单据编号"_s;

// Tool-bar captions; the mode's caption is also what the operation log records.
const QString kAdd = u"增加 &A"_s;
const QString kEdit = u"编辑 &E"_s;
const QString kVoid = u"作废 &Z"_s;
const QString kDelete = u"删除 &D"_s;

// An empty date shows blank: the earliest date the editors take stands for none.
const QDate kNoDate(1900, 1, 1);

// Takes a QDate as it is, the date part of a QDateTime, or text whose first ten characters follow
// yyyy-MM-dd, so a time written after the date is ignored. A null value or any other text gives an
// invalid QDate, which callers treat as no date.
QDate dateOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    return QDate::fromString(value.toString().left(10), u"yyyy-MM-dd");
}

// Builds the date editor used for the header date and the sheet's cut-off date. Because kNoDate is
// both the minimum and the value that shows the special text, a date of kNoDate displays as a
// blank.
QDateEdit *dateEditor(const QString &name, QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(u"yyyy/MM/dd"_s);
    edit->setCalendarPopup(true);
    edit->setMinimumDate(kNoDate);
    edit->setSpecialValueText(u" "_s);
    return edit;
}

// An invalid or missing value shows kNoDate, which the editor displays as blank.
void setDate(QDateEdit *edit, const QVariant &value)
{
    const QDate date = dateOf(value);
    edit->setDate(date.isValid() ? date : kNoDate);
}

// Reverses setDate: kNoDate or an invalid date becomes a null value, so the header stores no date
// instead of the earliest date.
QVariant dateValue(const QDate &date)
{
    return date == kNoDate || !date.isValid() ? QVariant() : QVariant(date);
}

// "确定要作废, 单据编号为 JH..01 这条记录吗？一旦作废将无法恢复。"
QString confirmation(const QString &operation, const QString &number)
{
    // The operation word appears twice, once in the question and once in the warning that it
    // cannot be undone.
    return u"确定要"_s + operation + u","_s + kDocumentName + u"为 "_s + number + u" 这条记录吗？一旦"_s +
           operation + u"将无法恢复。"_s;
}

// Only an Information refusal keeps that icon; every other refusal icon is shown as a warning.
PromptIcon iconOf(const DocumentStore::Refusal &refusal)
{
    return refusal.icon == DocumentStore::Refusal::Icon::Information ? PromptIcon::Information
                                                                     : PromptIcon::Warning;
}

// A printed dataset: each column's field name (what a designed layout names it by) and its title
// (what the automatic layout shows; the field name where the window shows it under none).
std::unique_ptr<QStandardItemModel> tableOf(const QStringList &fields, const QStringList &titles,
                                            const QList<QVariantList> &rows)
{
    // The model has one row per entry in rows and one column per field. A row shorter than fields
    // leaves its last cells empty, and values beyond fields.size() are dropped. For example,
    // fields {a, b} with titles {"A"} give the headers "A" and "b", because titles.value(1) is
    // empty.
    auto model = std::make_unique<QStandardItemModel>(int(rows.size()), int(fields.size()));
    for (int c = 0; c < fields.size(); ++c) {
        const QString title = titles.value(c);
        // The display header holds the title, while UserRole always keeps the field name so that a
        // designed layout can find the column.
        model->setHeaderData(c, Qt::Horizontal, title.isEmpty() ? fields.at(c) : title, Qt::DisplayRole);
        model->setHeaderData(c, Qt::Horizontal, fields.at(c), Qt::UserRole);
    }
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < fields.size() && c < rows.at(r).size(); ++c)
            model->setData(model->index(r, c), rows.at(r).at(c), Qt::EditRole);
    return model;
}

} // namespace

// Building happens in a fixed order: the grid needs the object name set just below, and setEditing
// needs the header panel, the line model and the grid to exist already. The browse list is filled
// after the first document is shown so that m_position can point at it.
DocumentWindow::DocumentWindow(const WindowContext &context, const documents::DocumentType &type,
                               QWidget *parent)
    : QWidget(parent), m_context(context), m_store(context.database, type), m_shownAt(Clock::nowText())
{
    // This must come before buildGrid, which keys the grid's saved layout by this object name.
    setObjectName(type.windowClass);
    setWindowTitle(functionCaption(type.caption, type.functionCode));

    m_document.type = &type;
    // The operation rights are read once, when the window opens.
    m_ops = Rights::operations(context.database, type.functionCode);

    auto *box = new QVBoxLayout(this);
    buildToolBar(box);
    box->addWidget(buildHeader());
    buildGrid();
    box->addWidget(m_grid, 1);
    buildMenus();

    connect(&documents::DocumentEvents::instance(), &documents::DocumentEvents::changed, this,
            &DocumentWindow::documentsChanged);

    // Starts in browse mode: the header panel and the editing buttons are disabled.
    setEditing(false);
    // The newest document, and the newest documents to walk.
    try {
        // When the store holds no document of this type, or the query fails, an empty document of
        // this type is shown instead.
        const std::optional<Document> newest = m_store.newest();
        setDocument(newest ? *newest : Document{&type, {}, {}, true});
    } catch (const db::DbError &e) {
        QueryFailure::show(e.message());
        setDocument(Document{&type, {}, {}, true});
    }
    // Fills m_browse and sets m_position to the shown document's row, or -1 when that document is
    // not in the list.
    refillBrowseList();
}

DocumentWindow::~DocumentWindow()
{
    // A find dialog that is still open closes with this window.
    if (m_find)
        m_find->close();
}

// Each button is stored by name in m_buttons and added to one of two lists that setEditing enables
// in turn: editing buttons only while editing, and browse buttons only while not editing. The
// close button is a browse button, so the window cannot be closed through it while a document is
// being edited.
void DocumentWindow::buildToolBar(QLayout *layout)
{
    auto *bar = new QHBoxLayout;
    const auto button = [&](const QString &name, const QString &text, bool editing, auto slot) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        bar->addWidget(b);
        // The show-menu slots look up the audit and print buttons here to place their menus under
        // them.
        m_buttons.insert(name, b);
        (editing ? m_editingButtons : m_browseButtons) << b;
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    button(u"addButton"_s, kAdd, false, &DocumentWindow::addDocument);
    button(u"editButton"_s, kEdit, false, &DocumentWindow::editDocument);
    button(u"voidButton"_s, kVoid, false, &DocumentWindow::voidDocument);
    button(u"deleteButton"_s, kDelete, false, &DocumentWindow::deleteDocument);
    button(u"saveButton"_s, u"保存 &S"_s, true, &DocumentWindow::saveDocument);
    button(u"cancelButton"_s, u"取消 &C"_s, true, &DocumentWindow::cancelEditing);
    button(u"findButton"_s, u"查找 &F"_s, false, &DocumentWindow::findDocuments);
    button(u"previousButton"_s, u"前单 &B"_s, false, &DocumentWindow::previousDocument);
    button(u"nextButton"_s, u"后单 &N"_s, false, &DocumentWindow::nextDocument);
    button(u"auditButton"_s, u"审核"_s, false, &DocumentWindow::showAuditMenu);
    button(u"printButton"_s, u"打印 &P"_s, false, &DocumentWindow::showPrintMenu);
    button(u"addLineButton"_s, u"增行 &+"_s, true, &DocumentWindow::addLines);
    button(u"removeLineButton"_s, u"减行 &-"_s, true, &DocumentWindow::removeLine);
    if (type().isSheet()) {
        button(u"increaseButton"_s, u"存货调增"_s, false, [this] { openAdjustment(true); });
        button(u"decreaseButton"_s, u"存货调减"_s, false, [this] { openAdjustment(false); });
        button(u"excelButton"_s, u"导Excel"_s, false, &DocumentWindow::exportToExcel);
    }
    // The adjustment and Excel buttons exist only for the sheet type, so for every other type the
    // close button follows the print and line buttons.
    button(u"closeButton"_s, u"退出 &Q"_s, false, &QWidget::close);
    bar->addStretch();
    // The caller must pass a box layout; the constructor passes its QVBoxLayout.
    static_cast<QBoxLayout *>(layout)->addLayout(bar);
}

// Registers the editor under its lower-cased column name. pick and the focus handling look fields
// up by that lower-cased name, while showHeader fills each editor by its object name, which keeps
// the original case.
QLineEdit *DocumentWindow::addLine(const QString &column, bool readOnly)
{
    auto *line = new QLineEdit(this);
    line->setObjectName(column);
    line->setReadOnly(readOnly);
    m_fields.insert(column.toLower(), line);
    // A read-only line is never connected, so its text only ever comes from the document, either
    // through showHeader after a pick or after a load.
    if (!readOnly)
        connect(line, &QLineEdit::textChanged, this,
                [this, column](const QString &text) { takeHeaderText(column, text); });
    return line;
}

// Fields fill a grid with two per row: slot at goes to row at / 2 and to the column block (at % 2)
// * 4, with the label in the first column, the editor in the next and any mandatory mark after
// that. For example, at = 3 gives row 1 with columns 4, 5 and 6. The slot counter is advanced here
// for the caller.
void DocumentWindow::addHeaderField(const HeaderField &field, QWidget *panel, QGridLayout *grid, int &at)
{
    const documents::DocumentType &t = type();
    const int row = at / 2;
    const int col = (at % 2) * 4;
    ++at;
    auto *label = new QLabel(field.label, panel);
    grid->addWidget(label, row, col);
    QWidget *editor = nullptr;
    // The dzyy field is an editable combo that offers the type's adjustment reason. Its typed text
    // goes into the header like any typed field.
    if (field.column == u"dzyy") {
        m_reason = new QComboBox(panel);
        m_reason->setObjectName(field.column);
        m_reason->setEditable(true);
        m_reason->addItem(t.adjustmentReason);
        connect(m_reason, &QComboBox::editTextChanged, this,
                [this](const QString &text) { takeHeaderText(u"dzyy"_s, text); });
        editor = m_reason;
    } else if (!field.pickKey.isEmpty()) {
        // A picked field cannot be typed into. Its value comes from pick, which the "..." button
        // starts, and the event filter also starts it on a double-click through the entry in
        // m_picks.
        QLineEdit *line = addLine(field.column, true);
        line->installEventFilter(this);
        m_picks.insert(line, field);
        auto *dots = new QToolButton(panel);
        dots->setObjectName(field.column + u"Button"_s);
        dots->setText(u"..."_s);
        connect(dots, &QToolButton::clicked, this, [this, field] { pick(field); });
        auto *row = new QWidget(panel);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(line, 1);
        h->addWidget(dots);
        // The rate that comes with the currency is picked with it; the tax rate may be typed.
        if (field.column == u"bbcnname" && !t.rateColumn.isEmpty())
            h->addWidget(addLine(t.rateColumn, true));
        // The sblv line is editable and sits beside sbmc. pick also writes into it.
        if (field.column == u"sbmc")
            h->addWidget(addLine(u"sblv"_s, false));
        editor = row;
        // The pddh line is remembered so that focusing it, or picking into it, rebuilds the lines
        // from the sheet.
        if (field.column == u"pddh")
            m_sheetField = line;
    } else {
        QLineEdit *line = addLine(field.column, false);
        // For DigitsOnly deposits the validator lets only digits and points be typed.
        if (field.column == u"DinJin" && t.deposit == documents::DepositField::DigitsOnly)
            line->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9.]*"_s), line));
        editor = line;
    }
    grid->addWidget(editor, row, col + 1);
    // Mandatory fields get a red star. The check that they are filled is not made here.
    if (field.mandatory) {
        auto *mark = new QLabel(u"*"_s, panel);
        mark->setObjectName(field.column + u"Mark"_s);
        mark->setStyleSheet(u"color: red"_s);
        grid->addWidget(mark, row, col + 2);
    }
}

// The number and the date take the first two slots on row 0. Then come the party field (when the
// type has one), the type's header fields, the creator and creation-date fields, and the status
// label, all continuing the same two-per-row slot count.
QWidget *DocumentWindow::buildHeader()
{
    const documents::DocumentType &t = type();
    auto *outer = new QWidget(this);
    auto *outerBox = new QVBoxLayout(outer);
    outerBox->setContentsMargins(0, 0, 0, 0);

    m_headerPanel = new QWidget(outer);
    m_headerPanel->setObjectName(u"headerPanel"_s);
    auto *grid = new QGridLayout(m_headerPanel);
    int at = 0;
    // The number's label depends on the type: the sheet, an adjustment type, or any other
    // document.
    const QString numberLabel = t.isSheet()         ? u"盘点单号"_s
                                : t.adjustmentLines ? u"调整单号"_s
                                                    : u"单据编号"_s;
    grid->addWidget(new QLabel(numberLabel, m_headerPanel), 0, 0);
    grid->addWidget(addLine(t.keyColumn, true), 0, 1);
    // The number and the date are placed by hand, so the slot counter is advanced for them here.
    ++at;
    grid->addWidget(new QLabel(t.dateLabel, m_headerPanel), 0, 4);
    m_date = dateEditor(u"rq"_s, m_headerPanel);
    // Changes are written back only when made by the user; while showHeader is filling the
    // editors, m_loading suppresses the write.
    connect(m_date, &QDateEdit::dateChanged, this, [this](const QDate &date) {
        if (!m_loading)
            m_document.header.set(u"rq"_s, dateValue(date));
    });
    grid->addWidget(m_date, 0, 5);
    ++at;

    // The party is laid out like any picked header field, ahead of the type's own fields.
    // m_partyField is remembered so that focusing it applies the party defaults.
    if (!t.partyLabel.isEmpty()) {
        const HeaderField party{t.partyLabel, t.partyNameColumn, t.partyIdColumn, t.partyPickKey, true};
        addHeaderField(party, m_headerPanel, grid, at);
        m_partyField = m_fields.value(t.partyNameColumn.toLower());
    }
    for (const HeaderField &field : t.headerFields) {
        // The deposit field gets no editor when the type hides it or has none. Its header value is
        // still printed by preparePrint.
        if (field.column == u"DinJin" &&
            (t.deposit == documents::DepositField::Hidden || t.deposit == documents::DepositField::None))
            continue;
        addHeaderField(field, m_headerPanel, grid, at);
    }
    // Written by the program, never typed.
    const QList<std::pair<QString, QString>> fixed{{u"制单人"_s, t.creatorColumn()},
                                                   {u"建单日期"_s, u"JianDanRQ"_s}};
    // These fields are read-only: the values come from the stored document, not from typing.
    for (const auto &[label, column] : fixed) {
        const int row = at / 2, col = (at % 2) * 4;
        ++at;
        grid->addWidget(new QLabel(label, m_headerPanel), row, col);
        grid->addWidget(addLine(column, true), row, col + 1);
    }
    {
        const int row = at / 2, col = (at % 2) * 4;
        ++at;
        grid->addWidget(new QLabel(u"状态"_s, m_headerPanel), row, col);
        m_statusLabel = new QLabel(m_headerPanel);
        m_statusLabel->setObjectName(u"status"_s);
        grid->addWidget(m_statusLabel, row, col + 1);
    }
    outerBox->addWidget(m_headerPanel);

    // The sheet has a second panel under the header, enabled together with it by setEditing.
    if (t.isSheet()) {
        m_sheetPanel = new QWidget(outer);
        m_sheetPanel->setObjectName(u"sheetPanel"_s);
        auto *h = new QHBoxLayout(m_sheetPanel);
        h->addWidget(new QLabel(u"截止日期"_s, m_sheetPanel));
        m_cutOff = dateEditor(u"JSDate"_s, m_sheetPanel);
        connect(m_cutOff, &QDateEdit::dateChanged, this, [this](const QDate &date) {
            if (!m_loading)
                m_document.header.set(u"JSDate"_s, dateValue(date));
        });
        h->addWidget(m_cutOff);
        // The state of this box is read when book quantities are computed and when a selection is
        // imported.
        m_includeLoans = new QCheckBox(u"含借出\\还入否"_s, m_sheetPanel);
        m_includeLoans->setObjectName(u"includeLoans"_s);
        h->addWidget(m_includeLoans);
        h->addWidget(new QLabel(u"存货调增："_s, m_sheetPanel));
        // dzd and djd are read-only and show whatever the document's header holds under those
        // names.
        h->addWidget(addLine(u"dzd"_s, true));
        h->addWidget(new QLabel(u"存货调减："_s, m_sheetPanel));
        h->addWidget(addLine(u"djd"_s, true));
        // The sample import runs the same goods picker as the 增行 button.
        const QList<std::tuple<QString, QString, void (DocumentWindow::*)()>> buttons{
            {u"importButton"_s, u"批量导入货品"_s, &DocumentWindow::importSelection},
            {u"sampleButton"_s, u"抽检导入货品"_s, &DocumentWindow::addLines},
            {u"bookButton"_s, u"计算帐本数量"_s, &DocumentWindow::computeBookQuantities}};
        for (const auto &[name, text, slot] : buttons) {
            auto *b = new QPushButton(text, m_sheetPanel);
            b->setObjectName(name);
            b->setAutoDefault(false);
            connect(b, &QPushButton::clicked, this, slot);
            h->addWidget(b);
        }
        h->addStretch();
        outerBox->addWidget(m_sheetPanel);
    }
    return outer;
}

// The grid shows the line model with the model's own column description. Saved grid layouts are
// keyed by the window and grid names.
void DocumentWindow::buildGrid()
{
    const documents::DocumentType &t = type();
    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setLayoutKey(objectName(), m_grid->objectName());
    m_grid->setDatasetName(t.lineDataset());
    m_grid->setTitle(t.caption);
    // Lines are removed only through removeLine, which asks for confirmation and maps the grid row
    // to the model row.
    m_grid->setRowRemovalAllowed(false);
    m_lines = new DocumentLinesModel(t, this);
    m_lines->setDocument(&m_document);
    m_grid->showModel(m_lines, m_lines->gridColumns());
    // Enter moves on to the next cell, so that a line is typed through without the mouse: after an
    // edit (the delegate closes its editor asking to submit) and on a cell that is not being edited.
    m_grid->view()->installEventFilter(this);
    // A delegate closing its editor with SubmitModelCache is the Enter case, so the cursor then
    // moves to the next cell. Other hints, such as Escape, leave it where it is.
    connect(m_grid->view()->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    moveToNextCell();
            });
    // The sheet's count caption uses an ASCII colon and the other types' captions use a full-width
    // one.
    const QString countText = t.isSheet() ? u"记录数:"_s : u"记录数："_s;
    if (t.isSheet()) {
        m_grid->setFooter(u"bm"_s, gridtools::FooterType::Text, countText);
        m_grid->setFooter(u"mcxh"_s, gridtools::FooterType::Count, {}, u"DNoJs"_s);
        m_grid->setFooter(u"kushl"_s, gridtools::FooterType::Sum);
    } else {
        m_grid->setFooter(u"bm"_s, gridtools::FooterType::Text, countText);
        m_grid->setFooter(u"mcxh"_s, gridtools::FooterType::Count, {}, u"DNoJs"_s);
        m_grid->setFooter(u"shl"_s, gridtools::FooterType::Sum);
        // Adjustment types have no jj or jejs sums in their footer.
        if (!t.adjustmentLines) {
            m_grid->setFooter(u"jj"_s, gridtools::FooterType::Sum);
            m_grid->setFooter(u"jejs"_s, gridtools::FooterType::Sum);
        }
        m_grid->setSettingsForm(DataGrid::SettingsForm::Reduced);
    }
}

// The audit and print menus pop up under their tool-bar buttons. For every type except the sheet,
// the grid's pop-up menu is replaced by a few entries of the window's own.
void DocumentWindow::buildMenus()
{
    const documents::DocumentType &t = type();
    m_auditMenu = new QMenu(this);
    m_auditMenu->setObjectName(u"auditMenu"_s);
    m_auditAction = m_auditMenu->addAction(u"审  核 &Y"_s, this, &DocumentWindow::audit);
    m_auditAction->setObjectName(u"auditAction"_s);
    m_unauditAction = m_auditMenu->addAction(u"反审核 &N"_s, this, &DocumentWindow::unaudit);
    m_unauditAction->setObjectName(u"unauditAction"_s);

    m_printMenu = new QMenu(this);
    m_printMenu->setObjectName(u"printMenu"_s);
    // The sheet's preview carries no 有单价金额 wording, and the sheet gets no second preview, because
    // it prints without prices either way.
    QAction *preview = m_printMenu->addAction(t.isSheet() ? u"&A 打印预览 "_s : u"&A 打印预览(有单价金额) "_s,
                                              this, [this] { printPreview(true); });
    preview->setObjectName(u"previewAction"_s);
    if (!t.isSheet()) {
        QAction *plain =
            m_printMenu->addAction(u"&B 打印预览(无单价金额) "_s, this, [this] { printPreview(false); });
        plain->setObjectName(u"previewNoPricesAction"_s);
    }
    m_printMenu->addAction(u"&C 直接打印(无预览)"_s, this, &DocumentWindow::printDirect)
        ->setObjectName(u"directPrintAction"_s);
    m_printMenu->addAction(u"&D 打印报表设计"_s, this, &DocumentWindow::designLayout)
        ->setObjectName(u"designAction"_s);

    // The sheet keeps the common grid tools; the other windows offer their own few entries.
    if (t.isSheet())
        return;
    // The grid's own actions are hidden rather than removed, so that the grid still owns them.
    QMenu *popup = m_grid->popupMenu();
    for (QAction *action : popup->actions())
        action->setVisible(false);
    // Adjustment types get no add or remove entries, and their action pointers stay null, which
    // setEditing checks for.
    if (!t.adjustmentLines) {
        m_addLineAction = popup->addAction(u"增加物料 &A"_s, this, &DocumentWindow::addLines);
        m_addLineAction->setObjectName(u"addLineAction"_s);
        m_removeLineAction = popup->addAction(u"删除物料 &D"_s, this, &DocumentWindow::removeLine);
        m_removeLineAction->setObjectName(u"removeLineAction"_s);
    }
    // Kept from the grid this one replaced; it has nothing to do.
    popup->addAction(u"刷新网格 &R"_s)->setObjectName(u"refreshGridAction"_s);
    // Only this added entry does something: it opens the grid's settings.
    popup->addAction(u"编辑网格 &W"_s, m_grid, &DataGrid::editSettings)->setObjectName(u"editGridAction"_s);
}

// Every control that depends on the mode is set together: the buttons, the header and sheet
// panels, the model's editing flag, the grid's editable columns and the pop-up actions.
void DocumentWindow::setEditing(bool editing)
{
    m_editing = editing;
    for (QPushButton *b : std::as_const(m_browseButtons))
        b->setEnabled(!editing);
    for (QPushButton *b : std::as_const(m_editingButtons))
        b->setEnabled(editing);
    m_headerPanel->setEnabled(editing);
    if (m_sheetPanel)
        m_sheetPanel->setEnabled(editing);
    m_lines->setEditing(editing);
    // Only the columns the type marks editable are switched; the others stay read-only in both
    // modes.
    for (const documents::LineColumn &c : type().lineColumns)
        if (c.editable)
            m_grid->setColumnReadOnly(c.column, !editing);
    if (m_addLineAction)
        m_addLineAction->setEnabled(editing);
    if (m_removeLineAction)
        m_removeLineAction->setEnabled(editing);
    // Leaving editing forgets the mode. Entering editing leaves it for the caller to set after
    // this call.
    if (!editing)
        m_mode = Mode::None;
}

// The document is copied into m_document, which is what the line model points at and what the
// header editors write into.
void DocumentWindow::setDocument(const Document &document)
{
    m_document = document;
    // The copy always points at this window's type, whatever type the given document carried.
    m_document.type = &type();
    // Pointing the model at the document again resets it, so the grid shows the new line set.
    m_lines->setDocument(&m_document);
    // Only a stored document has a status. A new or unnumbered one gets the default status, and
    // updateAuditMenu then leaves both audit actions as they were.
    if (m_document.isNew || m_document.number().isEmpty())
        m_status = {};
    else
        m_status = m_store.status(m_document.number());
    showHeader();
    updateAuditMenu();
    // A document that is missing from the browse list keeps the old position, so the previous and
    // next buttons go on from where the walk was.
    const int at = int(m_browse.indexOf(m_document.number()));
    if (at >= 0)
        m_position = at;
}

// Fills every editor from the header without writing back: m_loading makes takeHeaderText and the
// date handlers ignore the change signals that setText and setDate emit.
void DocumentWindow::showHeader()
{
    m_loading = true;
    // Each editor reads the header column named by its object name. A column the header lacks
    // gives the editor whatever text the header returns for it.
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it)
        it.value()->setText(m_document.header.text(it.value()->objectName()));
    setDate(m_date, m_document.header.value(u"rq"_s));
    if (m_cutOff)
        setDate(m_cutOff, m_document.header.value(u"JSDate"_s));
    if (m_reason)
        m_reason->setEditText(m_document.header.text(u"dzyy"_s));
    m_statusLabel->setText(m_status.text());
    const QColor colour = m_status.colour();
    // A status with no colour clears any colour left from the last document.
    m_statusLabel->setStyleSheet(colour.isValid() ? u"color: "_s + colour.name() : QString());
    m_loading = false;
}

// Takes typed text into the header, except while showHeader is loading.
void DocumentWindow::takeHeaderText(const QString &column, const QString &text)
{
    if (m_loading)
        return;
    // Emptied text is stored as a null value, not as an empty string.
    m_document.header.set(column, text.isEmpty() ? QVariant() : QVariant(text));
}

// The audit and unaudit actions follow the status: only one of them is enabled for a stored
// document, and neither is enabled for a void one.
void DocumentWindow::updateAuditMenu()
{
    switch (m_status.state()) {
    case DocumentStatus::State::Audited:
        m_auditAction->setEnabled(false);
        m_unauditAction->setEnabled(true);
        break;
    case DocumentStatus::State::NotAudited:
        m_auditAction->setEnabled(true);
        m_unauditAction->setEnabled(false);
        break;
    case DocumentStatus::State::Void:
        m_auditAction->setEnabled(false);
        m_unauditAction->setEnabled(false);
        break;
    // A Blank status leaves both actions as the last document set them.
    case DocumentStatus::State::Blank:
        break;
    }
}

// The browse list holds document numbers, newest first. It comes from the store's list for a
// Newest request and from the find query otherwise.
void DocumentWindow::refillBrowseList()
{
    QStringList numbers;
    try {
        if (m_request.kind == documents::FindRequest::Kind::Newest) {
            for (const Row &row : m_store.browseList())
                numbers << row.text(type().keyColumn).trimmed();
        } else {
            // The find query is built from the request the find dialog last listed.
            const documents::DocumentFind find(type(), m_context.database.engine());
            const gridtools::GridQuery query = find.query(m_request);
            gridtools::SqlTableSource source(m_context.database, query);
            // An error from the source is raised as a DbError so that the one catch below handles
            // both kinds of failure.
            if (!source.errorString().isEmpty())
                throw db::DbError(source.errorString());
            // The key is trimmed here because showDocument trims the numbers it loads, so both
            // sides compare equal.
            const int column = gridtools::columnIndex(query.columns, type().keyColumn);
            for (int row = 0; row < source.totalRows(); ++row)
                numbers << source.text(row, column).trimmed();
        }
    } catch (const db::DbError &e) {
        // A failed query is only logged and leaves an empty list. After that, the previous and
        // next buttons do nothing.
        qWarning("DocumentWindow: %s", qUtf8Printable(e.message()));
    }
    m_browse = numbers;
    // The result is -1 when the shown document is not listed. previousDocument then goes to row 0
    // (-1 + 1) and nextDocument clamps -2 to 0, so both show the newest document.
    m_position = int(m_browse.indexOf(m_document.number()));
}

// Loads the document stored under the number. An empty or blank number, a number that is not
// found, or a failed query all show an empty new document of this type.
void DocumentWindow::showDocument(const QString &number)
{
    std::optional<Document> loaded;
    try {
        if (!number.trimmed().isEmpty())
            loaded = m_store.load(number.trimmed());
    } catch (const db::DbError &e) {
        QueryFailure::show(e.message());
    }
    setDocument(loaded ? *loaded : Document{&type(), {}, {}, true});
}

// Handles change notices for this window's type only.
void DocumentWindow::documentsChanged(const QString &typeKey, const QString &number)
{
    if (typeKey != type().key)
        return;
    // The list is refilled even while editing, so that after the edit the previous and next
    // buttons walk the current set.
    refillBrowseList();
    // Another window changed what this one shows (the sheet's adjustment links, say).
    if (!m_editing && number == m_document.number())
        showDocument(number);
}

// Lets the operation through when the rights do not refuse its flag. Otherwise it shows the
// refusal and returns false, so the callers give up silently.
bool DocumentWindow::operationAllowed(const QString &flag)
{
    if (Rights::notRefused(flag))
        return true;
    Prompter::instance().message(kSystemTitle, QString::fromUtf16(Rights::operationRefusal),
                                 PromptIcon::Error);
    return false;
}

void DocumentWindow::showRefusal(const DocumentStore::Refusal &refusal)
{
    Prompter::instance().message(refusal.title, refusal.text, iconOf(refusal));
}

// Builds the operation-log entry: the type's caption, the time this window was shown, and the
// tool-bar caption of the mode, accelerator included. Mode::None leaves the action empty.
DocumentStore::LogEntry DocumentWindow::logEntry(Mode mode) const
{
    QString action;
    switch (mode) {
    case Mode::New:
        action = kAdd;
        break;
    case Mode::Edit:
        action = kEdit;
        break;
    case Mode::Void:
        action = kVoid;
        break;
    case Mode::Delete:
        action = kDelete;
        break;
    case Mode::None:
        break;
    }
    return {type().caption, m_shownAt, action};
}

// Starts a new document. The window stays as it was unless the store produces one.
void DocumentWindow::addDocument()
{
    if (m_editing || !operationAllowed(m_ops.add))
        return;
    Document document;
    try {
        // The store gives back the new document, and the window edits that copy.
        document = m_store.newDocument();
    } catch (const db::DbError &e) {
        QueryFailure::show(e.message());
        return;
    }
    // Remembered so that Cancel goes back to the document shown before.
    m_numberBeforeEditing = m_document.number();
    setDocument(document);
    // setEditing is called before the mode is set: it resets the mode only when it leaves editing.
    setEditing(true);
    m_mode = Mode::New;
}

// Starts editing the shown document once the right and the store's check for this number allow it.
void DocumentWindow::editDocument()
{
    if (m_editing || !operationAllowed(m_ops.edit))
        return;
    const QString number = m_document.number();
    // The store is asked whether this document may be edited (it may be audited or void, say)
    // before anything is loaded.
    const DocumentStore::Refusal refusal = m_store.refusal(DocumentStore::Operation::Edit, number);
    if (refusal.refused()) {
        showRefusal(refusal);
        return;
    }
    // Edits start from the stored document, as another computer may have saved it since.
    showDocument(number);
    // Cancel reloads this number and so drops the edits.
    m_numberBeforeEditing = number;
    setEditing(true);
    m_mode = Mode::Edit;
}

// Makes a cell editor that is still open hand its text to the model before saving. Without this,
// the last typed value would not be in the document the store saves.
void DocumentWindow::commitGridEdit()
{
    // A cell still being typed into is posted when the focus leaves the grid.
    QWidget *focus = QApplication::focusWidget();
    if (focus && m_grid->isAncestorOf(focus))
        focus->clearFocus();
    QTableView *view = m_grid->view();
    // An editor set as the current index's widget is also made to lose focus.
    if (QWidget *editor = view->indexWidget(view->currentIndex()))
        editor->clearFocus();
}

// Saves the edited document. An invalid document keeps the window editing so that the user can
// correct it. Any other result leaves editing and reloads from the store.
void DocumentWindow::saveDocument()
{
    if (!m_editing)
        return;
    // This must come before save, so that the document includes the cell still being typed into.
    commitGridEdit();
    const DocumentStore::Result result = m_store.save(m_document, logEntry(m_mode));
    // An Invalid result returns before anything is reset: the edits, the mode and the editing
    // state all stay.
    if (result.status == DocumentStore::Result::Status::Invalid) {
        Prompter::instance().message(kSystemTitle, result.message, PromptIcon::Information);
        return;
    }
    // A refused or failed save reloads the number the document had before. For a new document that
    // was never stored, that shows an empty window.
    QString number = m_document.number();
    switch (result.status) {
    // A successful save reloads under the number the store reports.
    case DocumentStore::Result::Status::Done:
        number = result.number;
        Prompter::instance().message(u"提示信息"_s, result.message, PromptIcon::None);
        break;
    case DocumentStore::Result::Status::Refused:
        showRefusal(result.refusal);
        break;
    case DocumentStore::Result::Status::Failed:
        Prompter::instance().message(kQuestionTitle, result.message, PromptIcon::Warning);
        break;
    case DocumentStore::Result::Status::Invalid:
        break;
    }
    // Whatever happened, the window shows what is stored under the number now: nothing for a new
    // document that failed.
    setEditing(false);
    // The list is refilled before the reload, so that a newly stored number is found and becomes
    // the browse position.
    refillBrowseList();
    showDocument(number);
}

// Discards the edits by reloading the number that was shown when editing began. After Add, that is
// the previous document, not the new one.
void DocumentWindow::cancelEditing()
{
    if (!m_editing)
        return;
    setEditing(false);
    showDocument(m_numberBeforeEditing);
}

// Voids the shown document after the right, the store's check and a yes from the user. A refusal
// or a "no" returns without reloading.
void DocumentWindow::voidDocument()
{
    if (m_editing || !operationAllowed(m_ops.voidDoc))
        return;
    m_mode = Mode::Void;
    const QString number = m_document.number();
    const DocumentStore::Refusal refusal = m_store.refusal(DocumentStore::Operation::Void, number);
    if (refusal.refused()) {
        showRefusal(refusal);
        return;
    }
    if (Prompter::instance().message(kQuestionTitle, confirmation(u"作废"_s, number), PromptIcon::Question,
                                     PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    // A refused void shows the refusal and any other failure shows its message. Either way the
    // reload then shows the status now stored.
    const DocumentStore::Result result = m_store.voidDocument(number, logEntry(Mode::Void));
    if (result.status == DocumentStore::Result::Status::Refused)
        showRefusal(result.refusal);
    else if (!result.ok())
        Prompter::instance().message(kSystemTitle, result.message, PromptIcon::Warning);
    showDocument(number);
}

// Deletes the shown document after the same checks as voiding.
void DocumentWindow::deleteDocument()
{
    if (m_editing || !operationAllowed(m_ops.remove))
        return;
    m_mode = Mode::Delete;
    const QString number = m_document.number();
    const DocumentStore::Refusal refusal = m_store.refusal(DocumentStore::Operation::Delete, number);
    if (refusal.refused()) {
        showRefusal(refusal);
        return;
    }
    if (Prompter::instance().message(kQuestionTitle, confirmation(u"删除"_s, number), PromptIcon::Question,
                                     PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    const DocumentStore::Result result = m_store.remove(number, logEntry(Mode::Delete));
    if (result.status == DocumentStore::Result::Status::Refused)
        showRefusal(result.refusal);
    // The list is refilled before the reload so that a deleted number drops out of it.
    refillBrowseList();
    // A failed delete leaves the document where it was; a deleted one leaves an empty window.
    showDocument(result.ok() ? QString() : number);
}

// Opens the find dialog without blocking, and only one at a time: a second click brings the open
// dialog to the front.
void DocumentWindow::findDocuments()
{
    if (m_editing)
        return;
    if (m_find) {
        m_find->raise();
        m_find->activateWindow();
        return;
    }
    // The dialog starts from the last request, so that it shows the criteria in use.
    m_find = new DocumentFindDialog(m_context, type(), m_request, this);
    connect(m_find, &DocumentFindDialog::listed, this, [this](const documents::FindRequest &request) {
        m_request = request;
        refillBrowseList();
    });
    // The dialog stays usable while the window edits, so a chosen document is ignored until
    // editing ends.
    connect(m_find, &DocumentFindDialog::documentChosen, this, [this](const QString &number) {
        if (!m_editing)
            showDocument(number);
    });
    m_find->show();
}

void DocumentWindow::previousDocument()
{
    if (m_editing || m_browse.isEmpty())
        return;
    // The list runs newest first: one row on is the next older document; the last row stays.
    m_position = qBound(0, m_position + 1, int(m_browse.size()) - 1);
    // Row 0 is the newest document. At the last row the same document is reloaded.
    showDocument(m_browse.at(m_position));
}

void DocumentWindow::nextDocument()
{
    if (m_editing || m_browse.isEmpty())
        return;
    // Moves toward newer documents, and from row 0 the newest is simply reloaded. For example,
    // position 0 gives qBound(0, -1, n - 1) = 0.
    m_position = qBound(0, m_position - 1, int(m_browse.size()) - 1);
    showDocument(m_browse.at(m_position));
}

void DocumentWindow::showAuditMenu()
{
    if (m_editing || !operationAllowed(m_ops.audit))
        return;
    QWidget *button = m_buttons.value(u"auditButton"_s);
    // The menu opens at the button's lower left corner.
    m_auditMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// Marks the shown document audited. The window's state is then refreshed from the store whatever
// the outcome, and that refresh also updates the audit menu.
void DocumentWindow::audit()
{
    const QString number = m_document.number();
    // The menu only opens while browsing, so no unsaved edit can be lost here.
    const DocumentStore::Result result = m_store.setAudited(number, true);
    if (result.status == DocumentStore::Result::Status::Refused)
        showRefusal(result.refusal);
    else if (!result.ok())
        Prompter::instance().message(kSystemTitle, result.message, PromptIcon::Warning);
    showDocument(number);
}

// Clears the audit mark in the same way that audit sets it.
void DocumentWindow::unaudit()
{
    const QString number = m_document.number();
    const DocumentStore::Result result = m_store.setAudited(number, false);
    if (result.status == DocumentStore::Result::Status::Refused)
        showRefusal(result.refusal);
    else if (!result.ok())
        Prompter::instance().message(kSystemTitle, result.message, PromptIcon::Warning);
    showDocument(number);
}

// Opens the print menu for users with the print right, while browsing only.
void DocumentWindow::showPrintMenu()
{
    if (m_editing || !operationAllowed(ProgramWindow::rightsOf(this).print))
        return;
    QWidget *button = m_buttons.value(u"printButton"_s);
    m_printMenu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// Rebuilds the datasets the report reads: the header as a one-row table, the lines with their
// calculated values, the party's record and the company's record. Each one replaces the last, and
// the members keep them alive while the report uses them.
bool DocumentWindow::preparePrint()
{
    if (!operationAllowed(ProgramWindow::rightsOf(this).print))
        return false;
    // The header as the report reads it.
    const Row &header = m_document.header;
    // In the order of the header panel, then the columns it does not show.
    QStringList headerFields{type().keyColumn, u"rq"_s, u"JSDate"_s, type().partyNameColumn};
    // The header fields follow the order of the header panel, then the creator, the creation date
    // and bz.
    for (const documents::HeaderField &f : type().headerFields)
        headerFields << f.column;
    headerFields << type().creatorColumn() << u"JianDanRQ"_s << u"bz"_s;
    // Empty names (a type with no party, say) and columns the header does not hold are dropped
    // before duplicates are removed.
    headerFields.removeIf([&](const QString &field) { return field.isEmpty() || !header.has(field); });
    headerFields.removeDuplicates();
    // Any remaining header column is appended once. The comparison ignores case, so a column
    // already listed in another case is not repeated.
    for (const QString &field : header.columns())
        if (!headerFields.contains(field, Qt::CaseInsensitive))
            headerFields << field;
    QVariantList headerValues;
    QStringList headerTitles;
    // The deposit of a type whose window does not show it is kept, but prints untitled as well.
    const bool depositShown = type().deposit == documents::DepositField::DigitsOnly ||
                              type().deposit == documents::DepositField::AnyText;
    for (const QString &field : headerFields) {
        headerValues << header.value(field);
        // An empty title makes tableOf use the field name, so a hidden deposit still prints, only
        // without its label.
        const bool hidden = !depositShown && field.compare(u"DinJin"_s, Qt::CaseInsensitive) == 0;
        headerTitles << (hidden ? QString() : type().headerLabel(field));
    }
    m_printHeader = tableOf(headerFields, headerTitles, {headerValues});

    // The lines with the values the grid calculates.
    QStringList lineFields;
    // Titles exist only for the type's own line columns. Any further columns found in the lines
    // are appended with empty titles, so they print under their field names.
    QStringList lineTitles;
    for (const documents::LineColumn &c : type().lineColumns) {
        lineFields << c.column;
        lineTitles << c.title;
    }
    for (const DocumentLine &line : m_document.lines)
        for (const QString &column : line.columns())
            if (!lineFields.contains(column, Qt::CaseInsensitive))
                lineFields << column;
    QList<QVariantList> lineRows;
    // Values are read through the model so that calculated columns such as No. carry the values
    // the grid shows.
    for (int row = 0; row < m_document.lines.size(); ++row) {
        QVariantList values;
        for (const QString &field : lineFields)
            values << m_lines->cellValue(row, field);
        lineRows << values;
    }
    m_printLines = tableOf(lineFields, lineTitles, lineRows);

    // A failed lookup stops printing, and no dataset is handed over.
    try {
        m_printParty = m_store.partyRecord(m_document);
        m_printCompany = lookups::companyRecord(m_context.database);
    } catch (const db::DbError &e) {
        QueryFailure::show(e.message());
        return false;
    }
    // The report finds its data under these dataset names. The party set is added only when the
    // document has a party record, while the company set is always added.
    m_printSets = {{u"TOP"_s, m_printHeader.get()}, {u"Main"_s, m_printLines.get()}};
    if (m_printParty)
        m_printSets << outside::ReportDataset{u"OtherDanJuName"_s, m_printParty.get()};
    m_printSets << outside::ReportDataset{u"OtherDanJuNameComp"_s, m_printCompany.get()};
    return true;
}

void DocumentWindow::printPreview(bool withPrices)
{
    const WindowRights rights = ProgramWindow::rightsOf(this);
    // The sheet shows no prices; every other type shows them only to who may see one of them.
    if (withPrices && !type().isSheet() && rights.price != u"Y" && rights.amount != u"Y") {
        Prompter::instance().message(kSystemTitle, QString::fromUtf16(Rights::pricesRefusal),
                                     PromptIcon::Information);
        return;
    }
    // The rights were checked above, and preparePrint checks the print right again before building
    // the datasets.
    if (!preparePrint())
        return;
    ReportActions actions(outside::ReportSettings::fromHome(Home::current()), this);
    actions.setCaption(type().caption);
    // The sheet has one layout, <code>.rls, for every item.
    actions.preview(type().functionCode, m_printSets, withPrices || type().isSheet());
}

// Prints without a preview. The sheet passes its own flag, as in printPreview.
void DocumentWindow::printDirect()
{
    if (!preparePrint())
        return;
    ReportActions actions(outside::ReportSettings::fromHome(Home::current()), this);
    actions.setCaption(type().caption);
    // The same print flow as the preview, with no prices checked here.
    actions.directPrint(type().functionCode, m_printSets, false, type().isSheet());
}

// Opens the report designer on the current datasets; only administrators may do this.
void DocumentWindow::designLayout()
{
    if (!Rights::isAdministrator()) {
        Prompter::instance().message(kSystemTitle, QString::fromUtf16(Rights::operationRefusal),
                                     PromptIcon::Error);
        return;
    }
    if (!preparePrint())
        return;
    ReportActions actions(outside::ReportSettings::fromHome(Home::current()), this);
    actions.setCaption(type().caption);
    actions.design(type().functionCode, m_printSets);
}

// Opens the goods picker, handing it this window.
void DocumentWindow::addLines()
{
    // Adjustment lines come from the stocktaking sheet only.
    if (!m_editing || type().adjustmentLines)
        return;
    GoodsPicker::pick(m_context, *this, this);
}

// Adds one picked goods item as a line and returns whether a line was added. Nothing is added
// while browsing, or when goodsLine builds no line for the pick.
bool DocumentWindow::addGoodsLine(const masterdata::GoodsPick &goods)
{
    if (!m_editing)
        return false;
    // The line is stamped with the shown document's number.
    const std::optional<DocumentLine> line = goodsLine(type(), goods, m_document.number());
    if (!line)
        return false;
    m_lines->appendLines({*line});
    return true;
}

// Appends rows from the selection window as lines. Every column is copied, and the key column is
// then overwritten so that each line belongs to the sheet being edited.
void DocumentWindow::appendLines(const QList<Row> &lines)
{
    if (!m_editing)
        return;
    QList<DocumentLine> added;
    for (const Row &row : lines) {
        DocumentLine line;
        for (const QString &column : row.columns())
            line.set(column, row.value(column));
        line.set(type().keyColumn, m_document.number());
        added << line;
    }
    m_lines->appendLines(added);
}

// Removes the grid's current line after confirmation. An empty document only gets a message.
void DocumentWindow::removeLine()
{
    if (!m_editing)
        return;
    if (m_document.lines.isEmpty()) {
        Prompter::instance().message(kSystemTitle, u"没有记录可删除"_s, PromptIcon::Information);
        return;
    }
    if (Prompter::instance().message(kSystemTitle, u"请确认是否要删除？"_s, PromptIcon::Question,
                                     PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    // When the grid shows the model through a ModelSource, the view row is mapped to the model
    // row, so a sorted or filtered grid removes the line the user sees.
    auto *source = dynamic_cast<gridtools::ModelSource *>(m_grid->source());
    // With no current row, -1 becomes 0, so the first line is the one removed.
    const int row = qMax(0, m_grid->currentRow());
    m_lines->removeLine(source ? source->sourceRow(row) : row);
}

// Runs the named lookup for a picked field and writes the choice into the header: the name into
// the field's column, the id into its id column, and the third value into the matching rate
// column.
void DocumentWindow::pick(const HeaderField &field)
{
    if (!m_editing)
        return;
    // The lookup returns first, second and third values. This code uses the first as the shown
    // text, the second as the id and the third as a rate.
    const LookupChoice choice = NamedLookup::run(m_context, type().functionCode, field.pickKey, this);
    // Leaving the picker without a choice keeps what the fields hold.
    if (choice.first.isEmpty() && choice.second.isEmpty())
        return;
    // The header is written directly and then shown, since the picked lines are read-only and have
    // no handler of their own.
    Row &header = m_document.header;
    header.set(field.column, choice.first);
    if (!field.idColumn.isEmpty())
        header.set(field.idColumn, choice.second);
    // The currency also brings its rate, and sbmc brings sblv.
    if (field.column == u"bbcnname" && !type().rateColumn.isEmpty())
        header.set(type().rateColumn, choice.third);
    if (field.column == u"sbmc")
        header.set(u"sblv"_s, choice.third);
    showHeader();
    // The focus goes into the picked field: the party brings its defaults, the sheet its lines.
    if (field.column == type().partyNameColumn && !type().partyNameColumn.isEmpty())
        applyPartyDefaults();
    // Picking pddh replaces the adjustment lines with those the chosen sheet gives.
    if (m_sheetField && field.column == u"pddh")
        rebuildFromSheet();
    if (QLineEdit *line = m_fields.value(field.column.toLower())) {
        // m_quietFocus stops the FocusIn handling in eventFilter from running the defaults or the
        // rebuild a second time.
        m_quietFocus = true;
        line->setFocus();
        m_quietFocus = false;
    }
}

// Copies the party's defaults into the header through the store, only for types that take them and
// only while editing.
void DocumentWindow::applyPartyDefaults()
{
    if (!m_editing || !type().copiesPartyDefaults)
        return;
    // The store writes into the header, and showHeader then puts the new values into the editors.
    m_store.applyPartyDefaults(m_document);
    showHeader();
}

// Lets the store rebuild the document's lines from the sheet named in the header, while editing an
// adjustment type.
void DocumentWindow::rebuildFromSheet()
{
    if (!m_editing || !type().adjustmentLines)
        return;
    try {
        m_store.fillFromSheet(m_document);
    } catch (const db::DbError &e) {
        QueryFailure::show(e.message());
        return;
    }
    // The store replaced the line set, so the model is reset instead of told that lines changed.
    m_lines->setDocument(&m_document);
    showHeader();
}

// Fills the sheet's book quantities up to the cut-off date after the user confirms that date. The
// check box decides whether loans are counted.
void DocumentWindow::computeBookQuantities()
{
    if (!m_editing || !type().isSheet())
        return;
    if (Prompter::instance().message(kQuestionTitle, u"请先确定截止日期是否正确，要继续进行吗？"_s,
                                     PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    // The wait message stays up until the scope ends, whether the query succeeds or fails.
    WaitScope wait(u"正在统计数据，请等候..."_s);
    try {
        m_store.fillBookQuantities(m_document, m_includeLoans->isChecked());
    } catch (const db::DbError &e) {
        QueryFailure::show(e.message());
        return;
    }
    // Only values changed, so the views are told that every line may have changed instead of being
    // reset.
    m_lines->linesChanged();
}

void DocumentWindow::importSelection()
{
    if (!m_editing || !type().isSheet())
        return;
    // The selection window belongs to function 2008, whose view right it needs.
    const Rights::ViewCheck check = Rights::viewCheck(m_context.database, 2008);
    if (!check.granted) {
        Prompter::instance().message(kSystemTitle, QString::fromUtf16(Rights::viewRefusal),
                                     PromptIcon::Error);
        return;
    }
    // It works with this window's rights and hands its goods over as lines of the sheet shown.
    StocktakingSelectionWindow selection(m_context, this);
    // The selection window counts loans the same way as this sheet.
    selection.setIncludeLoans(m_includeLoans->isChecked());
    // Chosen goods arrive through appendLines, which ignores them unless the window is editing.
    connect(&selection, &StocktakingSelectionWindow::linesChosen, this, &DocumentWindow::appendLines);
    // The dialog is modal and lives on the stack, so the connection ends with it.
    selection.exec();
}

// Exports the grid while browsing, for users whose rights allow exports.
void DocumentWindow::exportToExcel()
{
    if (m_editing)
        return;
    // The export right is read from the window's rights each time.
    if (!ProgramWindow::rightsOf(this).mayExport()) {
        Prompter::instance().message(kQuestionTitle, QString::fromUtf16(Rights::exportRefusal),
                                     PromptIcon::Information);
        return;
    }
    m_grid->exportGrid();
}

// Opens the increase (dzd) or decrease (djd) adjustment window by its class name.
void DocumentWindow::openAdjustment(bool up)
{
    if (m_editing)
        return;
    // The opener runs the view check of the adjustment window and brings an open one forward.
    m_context.openWindow(up ? u"Twdj_dzd"_s : u"Twdj_djd"_s);
}

// Moves the current cell to the next shown column in the order the user sees. For example, with
// three columns, leaving visual column 2 on row 0 goes to visual 0 on row 1, or to visual 1 when
// visual 0 is hidden.
void DocumentWindow::moveToNextCell()
{
    QTableView *view = m_grid->view();
    QAbstractItemModel *model = view->model();
    const QModelIndex at = view->currentIndex();
    if (!model || !at.isValid())
        return;
    // The next shown column in the order the user sees; after the last, the first of the next line.
    // The last cell of the last line stays.
    const QHeaderView *header = view->horizontalHeader();
    // The search steps in visual order and maps each step back to a logical column, so moved
    // columns are followed as shown.
    int row = at.row();
    int visual = header->visualIndex(at.column());
    while (true) {
        // Past the last visual column the search wraps to the next row. On the last row it stops
        // and leaves the cursor where it is.
        if (++visual >= header->count()) {
            if (row + 1 >= model->rowCount())
                return;
            ++row;
            visual = 0;
        }
        const int column = header->logicalIndex(visual);
        // Hidden columns are skipped, and the loop ends at the first shown one.
        if (column >= 0 && !view->isColumnHidden(column)) {
            view->setCurrentIndex(model->index(row, column));
            return;
        }
    }
}

// Watches three things: Enter on the grid view, double-clicks on the picked header lines, and
// focus entering the party or sheet field while editing. Everything is then passed on to QWidget's
// filter, except a handled Enter and a double-click on a picked line.
bool DocumentWindow::eventFilter(QObject *watched, QEvent *event)
{
    // An editor's Enter closes it (above) and then comes on to the view, which takes it only when
    // it is the view's own.
    if (m_grid && watched == m_grid->view() && event->type() == QEvent::KeyPress &&
        !m_grid->view()->viewport()->isAncestorOf(QApplication::focusWidget())) {
        // Reaching here means no editor inside the viewport has the focus, so Enter belongs to the
        // view itself.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            moveToNextCell();
            return true;
        }
    }
    // A double-click on any picked line is consumed. For fkbz, shbz and pddh it does nothing.
    if (event->type() == QEvent::MouseButtonDblClick && m_picks.contains(watched)) {
        const HeaderField field = m_picks.value(watched);
        // The payment, delivery and sheet fields pick through their buttons only.
        if (field.column != u"fkbz" && field.column != u"shbz" && field.column != u"pddh")
            pick(field);
        // Consuming the double-click keeps the read-only line from selecting a word.
        return true;
    }
    // Entering the party field applies its defaults, and entering the sheet field rebuilds the
    // lines. Both are skipped while pick moves the focus itself.
    if (event->type() == QEvent::FocusIn && m_editing && !m_quietFocus) {
        if (watched == m_partyField)
            applyPartyDefaults();
        else if (watched == m_sheetField)
            rebuildFromSheet();
    }
    // Focus events are never consumed, so the field still takes the focus.
    return QWidget::eventFilter(watched, event);
}

} // namespace zivo::ui
