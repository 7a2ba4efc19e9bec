/*
 * Edits a ReportLayout against live datasets with a live preview. m_layout is the working copy,
 * and every editor widget writes into it through a handler that does nothing while m_loading is
 * set. Each real edit goes through changed(), which marks the layout modified, updates the window
 * title and restarts a single-shot timer whose timeout repaints the preview. The header and column
 * list widgets mirror m_layout.headerFields and m_layout.columns row for row. The load and store
 * pairs move the current row between its list and the editor fields. Closing with unsaved edits
 * asks whether to save.
 */
#include "ReportDesigner.h"

#include "core/common/Prompter.h"
#include "core/outside/ReportEngine.h"
#include "core/outside/ReportRenderer.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {

// Preview a moment after the last change, not on every key press.
constexpr int kPreviewDelayMs = 300;

// Makes a push button with an object name, so widgets can be found by name.
QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Returns the same pointer with its own type, so a widget can be named and assigned in one
// expression.
template <typename W> W *named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

QString headerItemText(const outside::ReportHeaderField &f)
{
    // An empty label shows the value alone; otherwise, for example, label 日期 and value [RQ] give
    // 日期：[RQ].
    return f.label.isEmpty() ? f.value : f.label + u"：" + f.value;
}

QString columnItemText(const outside::ReportColumn &c)
{
    // A title equal to its field shows once; for example, title 数量 on field SL gives 数量（SL）.
    return c.title == c.field ? c.title : c.title + u"（" + c.field + u"）";
}

// Moves the current entry of a list and of its data one place up (-1) or down (+1).
template <typename T> bool moveCurrent(QList<T> &items, QListWidget *list, int delta)
{
    // currentRow is -1 with no selection, which the from < 0 test rejects. With three items and
    // the last one current, +1 gives to = 3, which is out of range, so nothing moves.
    const int from = list->currentRow();
    const int to = from + delta;
    if (from < 0 || to < 0 || to >= items.size())
        return false;
    // The data list and the list widget must move together so that list row i keeps showing
    // items[i].
    items.move(from, to);
    // Taking from the old row and inserting at the new one matches QList::move. For example,
    // [a,b,c] with 0 moved to 1 becomes [b,a,c] in both.
    list->insertItem(to, list->takeItem(from));
    // Selecting the moved row fires currentRowChanged, which reloads the editor fields from the
    // same entry.
    list->setCurrentRow(to);
    return true;
}

// Fields of a dataset as "title（field）" entries carrying the field name.
void fillFields(QComboBox *combo, const outside::ReportDataset *dataset)
{
    combo->clear();
    // With no dataset the combo stays empty, so its add button finds no field and does nothing.
    if (!dataset)
        return;
    const QStringList fields = dataset->fields();
    const QStringList titles = dataset->titles();
    for (int c = 0; c < fields.size(); ++c) {
        const QString text =
            titles.at(c) == fields.at(c) ? fields.at(c) : titles.at(c) + u"（" + fields.at(c) + u"）";
        // The shown text is for reading; the item data holds the bare field name that the add
        // handlers read.
        combo->addItem(text, fields.at(c));
    }
}

} // namespace

ReportDesigner::ReportDesigner(const QString &filePath, const outside::ReportLayout &layout,
                               const outside::ReportDatasets &datasets, QWidget *parent)
    : QDialog(parent), m_filePath(filePath), m_layout(layout), m_datasets(datasets),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1200, 800);

    auto *tabs = named(new QTabWidget(this), u"tabs"_s);
    tabs->addTab(buildPageTab(), u"页面"_s);
    tabs->addTab(buildHeaderTab(), u"表头"_s);
    tabs->addTab(buildTableTab(), u"表格"_s);

    // Each repaint builds a fresh renderer over the current m_layout and m_datasets, so the
    // preview always reflects the latest edits.
    m_preview = named(new QPrintPreviewWidget(m_printer.get(), this), u"preview"_s);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *printer) { outside::ReportRenderer(m_layout, m_datasets).paint(printer); });
    // Single-shot and restarted by every change, so a burst of edits within the delay causes one
    // repaint.
    m_previewTimer = new QTimer(this);
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(kPreviewDelayMs);
    connect(m_previewTimer, &QTimer::timeout, this, &ReportDesigner::refreshPreview);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(tabs);
    splitter->addWidget(m_preview);
    // The preview takes any extra width when the window grows, while the tabs keep theirs; the
    // start sizes add up to the 1200-pixel window width.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({420, 780});

    m_status = named(new QLabel(this), u"statusLabel"_s);
    auto *save = button(u"保存"_s, u"saveButton"_s, this);
    auto *saveAs = button(u"另存为..."_s, u"saveAsButton"_s, this);
    auto *close = button(u"关闭"_s, u"closeButton"_s, this);
    connect(save, &QPushButton::clicked, this, &ReportDesigner::save);
    connect(saveAs, &QPushButton::clicked, this, &ReportDesigner::askSaveAs);
    // Close goes through reject(), which asks about unsaved edits.
    connect(close, &QPushButton::clicked, this, &ReportDesigner::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_status, 1);
    buttons->addWidget(save);
    buttons->addWidget(saveAs);
    buttons->addWidget(close);

    auto *box = new QVBoxLayout(this);
    box->addWidget(splitter, 1);
    box->addLayout(buttons);

    // The preview and the field lists must not read a model its window has destroyed.
    for (const auto &d : std::as_const(m_datasets)) {
        if (!d.model)
            continue;
        // The handler compares only pointers, so it never touches the dead model; the dataset
        // combos keep their names while the field lists are rebuilt.
        connect(d.model, &QObject::destroyed, this, [this](QObject *gone) {
            m_datasets.removeIf([gone](const outside::ReportDataset &d) { return d.model == gone; });
            fillFieldCombos();
            m_previewTimer->start();
        });
    }

    // The guard stops the page handlers from writing half-loaded values back. loadPage sets the
    // widgets one at a time, and each handler copies every page widget into m_layout.
    m_loading = true;
    loadPage();
    fillDatasetCombos();
    fillFieldCombos();
    fillHeaderList();
    fillColumnList();
    m_loading = false;
    // Runs after the guard is cleared because these two set and restore it themselves.
    loadHeaderField();
    loadColumn();
    updateWindowTitle();
    // The first preview is drawn at once rather than after the timer.
    refreshPreview();
}

ReportDesigner::~ReportDesigner() = default;

QWidget *ReportDesigner::buildPageTab()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);

    m_title = named(new QLineEdit(page), u"titleEdit"_s);
    m_titleSize = named(new QDoubleSpinBox(page), u"titleSizeSpin"_s);
    m_company = named(new QLineEdit(page), u"companyEdit"_s);
    m_fontSize = named(new QDoubleSpinBox(page), u"fontSizeSpin"_s);
    for (QDoubleSpinBox *size : {m_titleSize, m_fontSize}) {
        // Font sizes in points, limited to 4 to 72 with one decimal.
        size->setRange(4, 72);
        size->setDecimals(1);
        size->setSuffix(u" 磅"_s);
    }
    m_paper = named(new QComboBox(page), u"paperCombo"_s);
    // The item data holds the QPageSize id; loadPage maps back with findData, and an unknown size
    // falls back to the first entry.
    m_paper->addItem(u"A4"_s, int(QPageSize::A4));
    m_paper->addItem(u"A5"_s, int(QPageSize::A5));
    m_paper->addItem(u"Letter"_s, int(QPageSize::Letter));
    m_orientation = named(new QComboBox(page), u"orientationCombo"_s);
    m_orientation->addItem(u"纵向"_s, int(QPageLayout::Portrait));
    m_orientation->addItem(u"横向"_s, int(QPageLayout::Landscape));
    auto *margins = new QHBoxLayout;
    const QStringList marginNames = {u"leftMarginSpin"_s, u"topMarginSpin"_s, u"rightMarginSpin"_s,
                                     u"bottomMarginSpin"_s};
    const QStringList marginLabels = {u"左"_s, u"上"_s, u"右"_s, u"下"_s};
    // The index order is left, top, right, bottom, which matches the QMarginsF constructor in
    // storePage and the values array in loadPage.
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = named(new QDoubleSpinBox(page), marginNames.at(i));
        m_margins[i]->setRange(0, 100);
        m_margins[i]->setDecimals(1);
        m_margins[i]->setPrefix(marginLabels.at(i) + u" "_s);
        margins->addWidget(m_margins[i]);
    }
    m_summary = named(new QLineEdit(page), u"summaryEdit"_s);
    m_footer = named(new QLineEdit(page), u"footerEdit"_s);

    form->addRow(u"标题"_s, m_title);
    form->addRow(u"标题字号"_s, m_titleSize);
    form->addRow(u"公司行"_s, m_company);
    form->addRow(u"正文字号"_s, m_fontSize);
    form->addRow(u"纸张"_s, m_paper);
    form->addRow(u"方向"_s, m_orientation);
    form->addRow(u"边距(毫米)"_s, margins);
    form->addRow(u"表尾"_s, m_summary);
    form->addRow(u"页脚"_s, m_footer);
    auto *help = new QLabel(
        u"文字中可用 [字段]、[数据集.字段]，以及 %[Today] 今天、%[Page] 页码、%[Pages] 总页数。"_s, page);
    help->setWordWrap(true);
    form->addRow(help);

    // Writes the whole page block from all the widgets at once, so any single edit also rewrites
    // the other page fields with what the widgets show.
    auto storePage = [this] {
        if (m_loading)
            return;
        m_layout.title = m_title->text();
        m_layout.titleFontSize = m_titleSize->value();
        m_layout.company = m_company->text();
        m_layout.fontSize = m_fontSize->value();
        m_layout.page.size = QPageSize::PageSizeId(m_paper->currentData().toInt());
        m_layout.page.orientation = QPageLayout::Orientation(m_orientation->currentData().toInt());
        m_layout.page.margins = QMarginsF(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(),
                                          m_margins[3]->value());
        m_layout.summary = m_summary->text();
        m_layout.footer = m_footer->text();
        changed();
    };
    for (QLineEdit *edit : {m_title, m_company, m_summary, m_footer})
        connect(edit, &QLineEdit::textChanged, this, storePage);
    for (QDoubleSpinBox *spin :
         {m_titleSize, m_fontSize, m_margins[0], m_margins[1], m_margins[2], m_margins[3]})
        connect(spin, &QDoubleSpinBox::valueChanged, this, storePage);
    for (QComboBox *combo : {m_paper, m_orientation})
        connect(combo, &QComboBox::currentIndexChanged, this, storePage);
    return page;
}

QWidget *ReportDesigner::buildHeaderTab()
{
    auto *page = new QWidget(this);
    auto *box = new QVBoxLayout(page);
    auto *top = new QFormLayout;
    m_headerDataset = named(new QComboBox(page), u"headerDatasetCombo"_s);
    m_perLine = named(new QSpinBox(page), u"perLineSpin"_s);
    // One to eight header fields per line.
    m_perLine->setRange(1, 8);
    top->addRow(u"数据集"_s, m_headerDataset);
    top->addRow(u"每行字段数"_s, m_perLine);
    box->addLayout(top);

    auto *adding = new QHBoxLayout;
    m_headerAddField = named(new QComboBox(page), u"headerAddFieldCombo"_s);
    auto *add = button(u"增加"_s, u"headerAddButton"_s, page);
    auto *remove = button(u"删除"_s, u"headerRemoveButton"_s, page);
    auto *up = button(u"上移"_s, u"headerUpButton"_s, page);
    auto *down = button(u"下移"_s, u"headerDownButton"_s, page);
    adding->addWidget(m_headerAddField, 1);
    adding->addWidget(add);
    box->addLayout(adding);

    m_headerList = named(new QListWidget(page), u"headerList"_s);
    auto *moving = new QHBoxLayout;
    moving->addWidget(remove);
    moving->addWidget(up);
    moving->addWidget(down);
    moving->addStretch();
    box->addWidget(m_headerList, 1);
    box->addLayout(moving);

    auto *editor = new QFormLayout;
    m_headerLabel = named(new QLineEdit(page), u"headerLabelEdit"_s);
    m_headerValue = named(new QLineEdit(page), u"headerValueEdit"_s);
    editor->addRow(u"标签"_s, m_headerLabel);
    editor->addRow(u"内容"_s, m_headerValue);
    box->addLayout(editor);

    // A new header dataset refills the add-field list with its fields; header fields already
    // placed are kept.
    connect(m_headerDataset, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading)
            return;
        m_layout.headerDataset = m_headerDataset->currentData().toString();
        fillFieldCombos();
        changed();
    });
    connect(m_perLine, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_loading)
            return;
        m_layout.headerPerLine = value;
        changed();
    });
    connect(add, &QPushButton::clicked, this, &ReportDesigner::addHeaderField);
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = m_headerList->currentRow();
        if (row < 0)
            return;
        m_layout.headerFields.removeAt(row);
        // The list widget gives up the taken item, so it is deleted here; the data and the list
        // lose the same row.
        delete m_headerList->takeItem(row);
        changed();
    });
    connect(up, &QPushButton::clicked, this, [this] {
        if (moveCurrent(m_layout.headerFields, m_headerList, -1))
            changed();
    });
    connect(down, &QPushButton::clicked, this, [this] {
        if (moveCurrent(m_layout.headerFields, m_headerList, +1))
            changed();
    });
    connect(m_headerList, &QListWidget::currentRowChanged, this, &ReportDesigner::loadHeaderField);
    connect(m_headerLabel, &QLineEdit::textChanged, this, &ReportDesigner::storeHeaderField);
    connect(m_headerValue, &QLineEdit::textChanged, this, &ReportDesigner::storeHeaderField);
    return page;
}

QWidget *ReportDesigner::buildTableTab()
{
    auto *page = new QWidget(this);
    auto *box = new QVBoxLayout(page);
    auto *top = new QFormLayout;
    m_tableDataset = named(new QComboBox(page), u"tableDatasetCombo"_s);
    m_sumLabel = named(new QLineEdit(page), u"sumLabelEdit"_s);
    top->addRow(u"数据集"_s, m_tableDataset);
    top->addRow(u"合计行标签"_s, m_sumLabel);
    box->addLayout(top);

    auto *adding = new QHBoxLayout;
    m_columnAddField = named(new QComboBox(page), u"columnAddFieldCombo"_s);
    auto *add = button(u"增加"_s, u"columnAddButton"_s, page);
    adding->addWidget(m_columnAddField, 1);
    adding->addWidget(add);
    box->addLayout(adding);

    m_columnList = named(new QListWidget(page), u"columnList"_s);
    auto *remove = button(u"删除"_s, u"columnRemoveButton"_s, page);
    auto *up = button(u"上移"_s, u"columnUpButton"_s, page);
    auto *down = button(u"下移"_s, u"columnDownButton"_s, page);
    auto *moving = new QHBoxLayout;
    moving->addWidget(remove);
    moving->addWidget(up);
    moving->addWidget(down);
    moving->addStretch();
    box->addWidget(m_columnList, 1);
    box->addLayout(moving);

    auto *editor = new QFormLayout;
    m_columnField = named(new QComboBox(page), u"columnFieldCombo"_s);
    // Editable so that a field not in the table dataset can be typed in.
    m_columnField->setEditable(true);
    m_columnTitle = named(new QLineEdit(page), u"columnTitleEdit"_s);
    m_columnWidth = named(new QDoubleSpinBox(page), u"columnWidthSpin"_s);
    m_columnWidth->setRange(0, 500);
    m_columnWidth->setDecimals(1);
    m_columnWidth->setSuffix(u" 毫米"_s);
    // The special text shows at the minimum, so a width of 0 reads as 自动.
    m_columnWidth->setSpecialValueText(u"自动"_s);
    m_columnAlign = named(new QComboBox(page), u"columnAlignCombo"_s);
    m_columnAlign->addItem(u"左对齐"_s, int(Qt::AlignLeft));
    m_columnAlign->addItem(u"居中"_s, int(Qt::AlignHCenter));
    m_columnAlign->addItem(u"右对齐"_s, int(Qt::AlignRight));
    m_columnDecimals = named(new QSpinBox(page), u"columnDecimalsSpin"_s);
    m_columnDecimals->setRange(-1, 10);
    // The minimum -1 shows as 原样.
    m_columnDecimals->setSpecialValueText(u"原样"_s);
    m_columnDate = named(new QLineEdit(page), u"columnDateEdit"_s);
    m_columnDate->setPlaceholderText(u"如 yyyy-MM-dd，空为原样"_s);
    m_columnSum = named(new QCheckBox(u"合计"_s, page), u"columnSumCheck"_s);
    editor->addRow(u"字段"_s, m_columnField);
    editor->addRow(u"标题"_s, m_columnTitle);
    editor->addRow(u"宽度"_s, m_columnWidth);
    editor->addRow(u"对齐"_s, m_columnAlign);
    editor->addRow(u"小数位"_s, m_columnDecimals);
    editor->addRow(u"日期格式"_s, m_columnDate);
    editor->addRow(QString(), m_columnSum);
    box->addLayout(editor);

    connect(m_tableDataset, &QComboBox::currentIndexChanged, this, [this] {
        if (m_loading)
            return;
        m_layout.tableDataset = m_tableDataset->currentData().toString();
        fillFieldCombos();
        changed();
    });
    connect(m_sumLabel, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_loading)
            return;
        m_layout.sumLabel = text;
        changed();
    });
    connect(add, &QPushButton::clicked, this, &ReportDesigner::addColumn);
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = m_columnList->currentRow();
        if (row < 0)
            return;
        m_layout.columns.removeAt(row);
        delete m_columnList->takeItem(row);
        changed();
    });
    connect(up, &QPushButton::clicked, this, [this] {
        if (moveCurrent(m_layout.columns, m_columnList, -1))
            changed();
    });
    connect(down, &QPushButton::clicked, this, [this] {
        if (moveCurrent(m_layout.columns, m_columnList, +1))
            changed();
    });
    connect(m_columnList, &QListWidget::currentRowChanged, this, &ReportDesigner::loadColumn);
    // On an editable combo this also fires while typing, so each keystroke is stored.
    connect(m_columnField, &QComboBox::currentTextChanged, this, &ReportDesigner::storeColumn);
    connect(m_columnTitle, &QLineEdit::textChanged, this, &ReportDesigner::storeColumn);
    connect(m_columnWidth, &QDoubleSpinBox::valueChanged, this, &ReportDesigner::storeColumn);
    connect(m_columnAlign, &QComboBox::currentIndexChanged, this, &ReportDesigner::storeColumn);
    connect(m_columnDecimals, &QSpinBox::valueChanged, this, &ReportDesigner::storeColumn);
    connect(m_columnDate, &QLineEdit::textChanged, this, &ReportDesigner::storeColumn);
    connect(m_columnSum, &QCheckBox::toggled, this, &ReportDesigner::storeColumn);
    return page;
}

const outside::ReportDataset *ReportDesigner::dataset(const QString &name) const
{
    return outside::findDataset(m_datasets, name);
}

void ReportDesigner::loadPage()
{
    m_title->setText(m_layout.title);
    m_titleSize->setValue(m_layout.titleFontSize);
    m_company->setText(m_layout.company);
    m_fontSize->setValue(m_layout.fontSize);
    // findData gives -1 for an unknown value; max turns that into the first entry.
    m_paper->setCurrentIndex(std::max(0, m_paper->findData(int(m_layout.page.size))));
    m_orientation->setCurrentIndex(std::max(0, m_orientation->findData(int(m_layout.page.orientation))));
    const QMarginsF &m = m_layout.page.margins;
    const double values[4] = {m.left(), m.top(), m.right(), m.bottom()};
    for (int i = 0; i < 4; ++i)
        m_margins[i]->setValue(values[i]);
    m_summary->setText(m_layout.summary);
    m_footer->setText(m_layout.footer);
    m_perLine->setValue(m_layout.headerPerLine);
    m_sumLabel->setText(m_layout.sumLabel);
}

void ReportDesigner::fillDatasetCombos()
{
    // Restores the caller's guard state rather than clearing it, so a call inside the
    // constructor's loading block leaves the guard on.
    const bool wasLoading = std::exchange(m_loading, true);
    const std::pair<QComboBox *, QString> combos[] = {{m_headerDataset, m_layout.headerDataset},
                                                      {m_tableDataset, m_layout.tableDataset}};
    for (const auto &[combo, current] : combos) {
        combo->clear();
        // The entry with an empty name stands for no dataset and is chosen when the layout names
        // none.
        combo->addItem(u"（无）"_s, QString());
        for (const auto &d : std::as_const(m_datasets))
            combo->addItem(d.name, d.name);
        // A layout may name a dataset this window does not hand over; keep it rather than lose it.
        int index = combo->findData(current, Qt::UserRole, Qt::MatchFixedString);
        if (index < 0) {
            // The unknown name gets its own entry, so it stays selected and is not replaced by the
            // first dataset.
            combo->addItem(current, current);
            index = combo->count() - 1;
        }
        combo->setCurrentIndex(index);
    }
    m_loading = wasLoading;
}

void ReportDesigner::fillFieldCombos()
{
    const bool wasLoading = std::exchange(m_loading, true);
    fillFields(m_headerAddField, dataset(m_layout.headerDataset));
    fillFields(m_columnAddField, dataset(m_layout.tableDataset));
    // clear() would wipe the edit text of the editable combo, so the text is saved and put back;
    // the guard keeps storeColumn from firing meanwhile.
    const QString field = m_columnField->currentText();
    m_columnField->clear();
    // With no table dataset the field combo offers nothing but still takes typed text.
    if (const auto *d = dataset(m_layout.tableDataset))
        m_columnField->addItems(d->fields());
    m_columnField->setEditText(field);
    m_loading = wasLoading;
}

void ReportDesigner::fillHeaderList()
{
    m_headerList->clear();
    for (const auto &f : std::as_const(m_layout.headerFields))
        m_headerList->addItem(headerItemText(f));
}

void ReportDesigner::fillColumnList()
{
    m_columnList->clear();
    for (const auto &c : std::as_const(m_layout.columns))
        m_columnList->addItem(columnItemText(c));
}

void ReportDesigner::loadHeaderField()
{
    const int row = m_headerList->currentRow();
    // Both bounds are checked because currentRow is -1 with no selection.
    const bool has = row >= 0 && row < m_layout.headerFields.size();
    const bool wasLoading = std::exchange(m_loading, true);
    m_headerLabel->setEnabled(has);
    m_headerValue->setEnabled(has);
    // With no current row the editors are disabled and blank.
    m_headerLabel->setText(has ? m_layout.headerFields.at(row).label : QString());
    m_headerValue->setText(has ? m_layout.headerFields.at(row).value : QString());
    m_loading = wasLoading;
}

void ReportDesigner::storeHeaderField()
{
    const int row = m_headerList->currentRow();
    // Ignores edits while loading or with no valid row, so loading a row never writes it back.
    if (m_loading || row < 0 || row >= m_layout.headerFields.size())
        return;
    auto &f = m_layout.headerFields[row];
    f.label = m_headerLabel->text();
    f.value = m_headerValue->text();
    // Keeps the list entry's text in step with the edited field.
    m_headerList->item(row)->setText(headerItemText(f));
    changed();
}

void ReportDesigner::loadColumn()
{
    const int row = m_columnList->currentRow();
    const bool has = row >= 0 && row < m_layout.columns.size();
    // With no row the editors show a default ReportColumn while disabled.
    const outside::ReportColumn c = has ? m_layout.columns.at(row) : outside::ReportColumn();
    const bool wasLoading = std::exchange(m_loading, true);
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_columnField, m_columnTitle, m_columnWidth, m_columnAlign,
                                          m_columnDecimals, m_columnDate, m_columnSum})
        w->setEnabled(has);
    m_columnField->setEditText(c.field);
    m_columnTitle->setText(c.title);
    m_columnWidth->setValue(c.width);
    // An alignment other than the three offered shows as left.
    m_columnAlign->setCurrentIndex(std::max(0, m_columnAlign->findData(int(c.alignment))));
    m_columnDecimals->setValue(c.decimals);
    m_columnDate->setText(c.dateFormat);
    m_columnSum->setChecked(c.sum);
    m_loading = wasLoading;
}

void ReportDesigner::storeColumn()
{
    const int row = m_columnList->currentRow();
    if (m_loading || row < 0 || row >= m_layout.columns.size())
        return;
    auto &c = m_layout.columns[row];
    // Field names and date formats are stored trimmed; titles are kept as typed.
    c.field = m_columnField->currentText().trimmed();
    c.title = m_columnTitle->text();
    c.width = m_columnWidth->value();
    c.alignment = Qt::AlignmentFlag(m_columnAlign->currentData().toInt());
    c.decimals = m_columnDecimals->value();
    c.dateFormat = m_columnDate->text().trimmed();
    c.sum = m_columnSum->isChecked();
    m_columnList->item(row)->setText(columnItemText(c));
    changed();
}

void ReportDesigner::addHeaderField()
{
    const QString field = m_headerAddField->currentData().toString();
    if (field.isEmpty())
        return;
    QString label = field;
    // The label is the dataset's title for the field when the field is found, otherwise the field
    // name. For example, field RQ titled 日期 gives label 日期 and value [RQ].
    if (const auto *d = dataset(m_layout.headerDataset)) {
        const int column = d->column(field);
        if (column >= 0)
            label = d->titles().at(column);
    }
    m_layout.headerFields.append({label, u'[' + field + u']'});
    m_headerList->addItem(headerItemText(m_layout.headerFields.last()));
    // Selecting the new row loads it into the editors at once.
    m_headerList->setCurrentRow(m_headerList->count() - 1);
    changed();
}

void ReportDesigner::addColumn()
{
    const QString field = m_columnAddField->currentData().toString();
    if (field.isEmpty())
        return;
    const auto *d = dataset(m_layout.tableDataset);
    outside::ReportColumn column;
    if (d) {
        // With a dataset the engine builds the column; without one only the field and title are
        // set, both to the field name.
        column = outside::ReportEngine::automaticColumn(*d, field);
    } else {
        column.field = field;
        column.title = field;
    }
    m_layout.columns.append(column);
    m_columnList->addItem(columnItemText(column));
    m_columnList->setCurrentRow(m_columnList->count() - 1);
    changed();
}

void ReportDesigner::changed()
{
    // Changes made while loading are not edits, so they neither mark the layout nor trigger a
    // repaint.
    if (m_loading)
        return;
    m_modified = true;
    updateWindowTitle();
    m_previewTimer->start();
}

void ReportDesigner::refreshPreview()
{
    // The page layout goes to the printer before the repaint, so paper, orientation and margin
    // changes show.
    m_printer->setPageLayout(outside::ReportRenderer::pageLayout(m_layout));
    m_preview->updatePreview();
}

void ReportDesigner::updateWindowTitle()
{
    // For example, 报表设计 - ABC.rls followed by * while there are unsaved edits.
    setWindowTitle(u"报表设计 - "_s + QFileInfo(m_filePath).fileName() + (m_modified ? u" *"_s : QString()));
}

bool ReportDesigner::save()
{
    QString error;
    // On failure the error is shown and the layout stays marked modified.
    if (!m_layout.save(m_filePath, &error)) {
        Prompter::instance().message(u"系统提示"_s, error, PromptIcon::Error);
        return false;
    }
    m_modified = false;
    m_status->setText(u"已保存到 "_s + QDir::toNativeSeparators(m_filePath));
    updateWindowTitle();
    return true;
}

bool ReportDesigner::saveAs(const QString &path)
{
    // The old path comes back on failure, so a later save still writes to the old file.
    const QString previous = m_filePath;
    m_filePath = path;
    if (save())
        return true;
    m_filePath = previous;
    updateWindowTitle();
    return false;
}

void ReportDesigner::askSaveAs()
{
    QString path = Prompter::instance().saveFileName(u"另存报表格式"_s, m_filePath, u"报表格式 (*.rls)"_s);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets the layout file extension.
    if (QFileInfo(path).suffix().isEmpty())
        path += outside::ReportLayout::fileExtension();
    saveAs(path);
}

void ReportDesigner::reject()
{
    if (m_modified) {
        const PromptAnswer answer = Prompter::instance().message(
            u"提示"_s, u"报表格式已修改，是否保存？"_s, PromptIcon::Question, PromptButtons::YesNoCancel);
        // Cancel keeps the dialog open, and so does Yes when the save fails; No closes and drops
        // the edits.
        if (answer == PromptAnswer::Cancel || (answer == PromptAnswer::Yes && !save()))
            return;
    }
    QDialog::reject();
}

} // namespace zivo::ui
