/*
 * Builds a dialog that edits a copy of a grid's column layout and hands the edited copy back
 * through layout(). reload() copies the grid's current layout into m_edit and fills every widget
 * from it. Per-column values and colours are written into m_edit as soon as the user changes them;
 * grid-wide options are read from their widgets only in layout(). The field list holds one item
 * per column, keyed by the field name in Qt::UserRole, and its item order becomes the column order
 * of the result. The m_loading flag stops change signals that the dialog raises itself from
 * writing back into m_edit, and in the reduced form the full-form widget pointers stay null, with
 * every use of them guarded by the form.
 */
#include "GridSettingsDialog.h"

#include "core/gridtools/GridSource.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace zivo::gridtools;

namespace zivo::ui {

namespace {
// The values are the move kinds that moveField() takes. They also index the button captions in the
// constructor, so Top to Bottom must stay 0 to 3 in this order.
enum Move { Top, Up, Down, Bottom };
// Used when neither the saved layout nor the grid view's font gives a positive point size. For
// example, a font set in pixels reports pointSize() -1.
constexpr int defaultFontSize = 8;
} // namespace

// These families fill the font combo box; reload() inserts a saved or current family that is not
// in this list at the front.
QStringList GridSettingsDialog::fontNames()
{
    return {u"Arial"_s, u"Tahoma"_s, u"Arial Unicode MS"_s, u"Fixedsys"_s,   u"System"_s,
            u"宋体"_s,  u"新宋体"_s, u"华文新魏"_s,         u"楷体_GB2312"_s};
}

// showField() and storeField() turn the combo index into a FooterType and back by plain casts, so
// this list and the enum must keep the same length and order.
QStringList GridSettingsDialog::footerTypeNames()
{
    // In FooterType order.
    return {u"不统计"_s, u"显示文字"_s, u"字段值"_s, u"平均值"_s, u"计数值"_s, u"合计值"_s};
}

// Creates all widgets, connects their signals and ends with reload(), so the dialog shows the
// grid's current layout as soon as it is built. The grid pointer is kept, and every later reload()
// reads it again.
GridSettingsDialog::GridSettingsDialog(DataGrid *grid, DataGrid::SettingsForm form, QWidget *parent)
    : QDialog(parent), m_grid(grid), m_form(form)
{
    setWindowTitle(u"表格设置"_s);
    // With delete-on-close off, the object outlives closing, so layout() can still be called once
    // the dialog has been accepted.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const bool full = form == DataGrid::SettingsForm::Full;

    m_footer = new QCheckBox(u"显示合计栏"_s, this);
    m_frozen = new QSpinBox(this);
    m_oddColor = new QPushButton(this);
    m_oddColor->setObjectName(u"oddColor"_s);
    // The lambda writes the chosen colour straight into m_edit. layout() starts from m_edit, so
    // colours need no read-back from the buttons.
    connect(m_oddColor, &QPushButton::clicked, this, [this] { chooseColor(m_oddColor, &m_edit.oddColor); });

    auto *options = new QGroupBox(this);
    auto *grid1 = new QGridLayout(options);
    grid1->addWidget(m_footer, 0, 0);
    auto *frozenRow = new QHBoxLayout;
    frozenRow->addWidget(new QLabel(u"固定列"_s, this));
    frozenRow->addWidget(m_frozen);
    frozenRow->addStretch();
    grid1->addLayout(frozenRow, 1, 0);
    auto *oddRow = new QHBoxLayout;
    // The reduced form has a single row colour, so its label drops the odd-row wording.
    oddRow->addWidget(new QLabel(full ? u"奇数行颜色"_s : u"颜色"_s, this));
    oddRow->addWidget(m_oddColor);
    oddRow->addStretch();
    grid1->addLayout(oddRow, 2, 0);

    if (full) {
        m_multiTitle = new QCheckBox(u"多栏标题"_s, this);
        m_evenColor = new QPushButton(this);
        m_evenColor->setObjectName(u"evenColor"_s);
        connect(m_evenColor, &QPushButton::clicked, this,
                [this] { chooseColor(m_evenColor, &m_edit.evenColor); });
        m_autoFit = new QCheckBox(u"整栏"_s, this);
        m_sorting = new QCheckBox(u"排序"_s, this);
        m_sorting->setObjectName(u"gridSorting"_s);
        m_multiSort = new QCheckBox(u"多栏排序"_s, this);
        m_localSort = new QCheckBox(u"本地排序"_s, this);
        m_fontSize = new QSpinBox(this);
        m_fontSize->setRange(4, 72);
        m_fontName = new QComboBox(this);
        m_fontName->addItems(fontNames());
        m_multiSelect = new QCheckBox(u"允许选择多列或多行"_s, this);
        // Multi-column and local sorting only make sense with sorting on, so they follow its tick.
        // reload() sets the same enabled state itself, because setChecked() emits toggled only
        // when the state actually changes.
        connect(m_sorting, &QCheckBox::toggled, this, [this](bool on) {
            m_multiSort->setEnabled(on);
            m_localSort->setEnabled(on);
        });

        grid1->addWidget(m_multiTitle, 0, 1);
        auto *evenRow = new QHBoxLayout;
        evenRow->addWidget(new QLabel(u"偶数行颜色"_s, this));
        evenRow->addWidget(m_evenColor);
        evenRow->addStretch();
        grid1->addLayout(evenRow, 2, 1);
        grid1->addWidget(m_autoFit, 3, 0);
        grid1->addWidget(m_sorting, 3, 1);
        grid1->addWidget(m_multiSort, 4, 0);
        grid1->addWidget(m_localSort, 4, 1);
        auto *fontRow = new QHBoxLayout;
        fontRow->addWidget(new QLabel(u"字体"_s, this));
        fontRow->addWidget(m_fontName, 1);
        fontRow->addWidget(new QLabel(u"大小"_s, this));
        fontRow->addWidget(m_fontSize);
        grid1->addLayout(fontRow, 5, 0, 1, 2);
        grid1->addWidget(m_multiSelect, 6, 0, 1, 2);
    }

    // The field list: title[field], ticked when visible, in grid order; dragging reorders it.
    m_fields = new QListWidget(this);
    // An internal move reorders the items themselves, and layout() takes the column order from the
    // item order, so a drag needs no extra bookkeeping.
    m_fields->setDragDropMode(QAbstractItemView::InternalMove);
    m_fields->setDefaultDropAction(Qt::MoveAction);
    m_fields->setSelectionMode(QAbstractItemView::SingleSelection);
    m_fields->setMinimumWidth(220);
    // When the selection moves, the parameter editors are refilled from m_edit for the newly
    // current column.
    connect(m_fields, &QListWidget::currentItemChanged, this, [this] { showField(); });
    // A tick change writes visibility into m_edit at once. The handler ignores changes raised
    // while m_loading is set and items that are not checkable, which are the ones the rights hide.
    connect(m_fields, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (m_loading || !(item->flags() & Qt::ItemIsUserCheckable))
            return;
        // The column is looked up by the field name stored in the item, not by row, because
        // dragging makes list rows and m_edit indexes differ.
        const int i = columnOfItem(item);
        if (i >= 0)
            m_edit.columns[i].visible = item->checkState() == Qt::Checked;
    });

    auto *moves = new QVBoxLayout;
    const QStringList moveCaptions{u"顶"_s, u"上"_s, u"下"_s, u"底"_s};
    // There is one button per move kind, and the object names move0 to move3 follow the enum
    // values.
    for (int how = Top; how <= Bottom; ++how) {
        auto *button = new QPushButton(moveCaptions.at(how), this);
        button->setObjectName(u"move"_s + QString::number(how));
        connect(button, &QPushButton::clicked, this, [this, how] { moveField(how); });
        moves->addWidget(button);
    }
    moves->addStretch();

    auto *params = new QGroupBox(u"字段参数"_s, this);
    auto *form1 = new QFormLayout(params);
    m_title = new QLineEdit(this);
    form1->addRow(u"显示标题"_s, m_title);
    // textEdited, unlike textChanged, is not emitted by the setText() call in showField(), so only
    // typing stores a title.
    connect(m_title, &QLineEdit::textEdited, this, [this] { storeField(); });
    if (full) {
        m_titleButton = new QCheckBox(u"排序"_s, this);
        m_titleButton->setObjectName(u"titleButton"_s);
        m_readOnly = new QCheckBox(u"只读"_s, this);
        m_footerType = new QComboBox(this);
        m_footerType->addItems(footerTypeNames());
        m_footerText = new QLineEdit(this);
        m_footerField = new QComboBox(this);
        auto *flags = new QHBoxLayout;
        flags->addWidget(m_titleButton);
        flags->addWidget(m_readOnly);
        flags->addStretch();
        form1->addRow(flags);
        form1->addRow(u"统计类型"_s, m_footerType);
        form1->addRow(u"统计值"_s, m_footerText);
        form1->addRow(u"统计字段"_s, m_footerField);
        connect(m_titleButton, &QCheckBox::toggled, this, [this] { storeField(); });
        connect(m_readOnly, &QCheckBox::toggled, this, [this] { storeField(); });
        connect(m_footerText, &QLineEdit::textEdited, this, [this] { storeField(); });
        // activated is emitted only for a user's choice, never for setCurrentIndex() in
        // showField().
        connect(m_footerField, &QComboBox::activated, this, [this] { storeField(); });
        connect(m_footerType, &QComboBox::activated, this, [this] {
            // Choosing a footer type shows the footer row.
            m_footer->setChecked(true);
            storeField();
        });
    }

    auto *fieldsBox = new QVBoxLayout;
    fieldsBox->addWidget(new QLabel(u"字段列表："_s, this));
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(m_fields, 1);
    listRow->addLayout(moves);
    fieldsBox->addLayout(listRow, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(options);
    right->addWidget(params);
    right->addStretch();

    auto *body = new QHBoxLayout;
    body->addLayout(fieldsBox, 1);
    body->addLayout(right, 1);

    auto *ok = new QPushButton(u"确  定 &O"_s, this);
    auto *reset = new QPushButton(u"重  置 &R"_s, this);
    auto *cancel = new QPushButton(u"取  消 &C"_s, this);
    ok->setObjectName(u"ok"_s);
    reset->setObjectName(u"reset"_s);
    cancel->setObjectName(u"cancel"_s);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Reset throws away every edit by reading the grid's layout again, and the dialog stays open.
    connect(reset, &QPushButton::clicked, this, &GridSettingsDialog::reload);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(reset);
    buttons->addWidget(cancel);

    auto *top = new QVBoxLayout(this);
    top->addLayout(body, 1);
    top->addLayout(buttons);

    reload();
}

// Replaces m_edit with the grid's current layout and refills every widget, then selects the first
// field. m_loading is held for the whole refill so that signals from the setters do not store
// half-filled values.
void GridSettingsDialog::reload()
{
    m_loading = true;
    m_edit = m_grid->currentLayout();
    const bool full = m_form == DataGrid::SettingsForm::Full;
    const int columns = int(m_edit.columns.size());
    const WindowRights rights = m_grid->rights();

    m_footer->setChecked(m_edit.footerRows > 0);
    // For example, 5 columns allow 0 to 4 frozen columns. With no columns, std::max keeps the
    // range at 0 to 0 instead of 0 to -1.
    m_frozen->setRange(0, std::max(0, columns - 1));
    m_frozen->setValue(m_edit.frozenColumns);
    paintColorButton(m_oddColor, m_edit.oddColor);
    if (full) {
        m_multiTitle->setChecked(m_edit.multiTitle);
        paintColorButton(m_evenColor, m_edit.evenColor);
        m_autoFit->setChecked(m_edit.autoFit);
        m_sorting->setChecked(m_edit.sorting);
        m_multiSort->setChecked(m_edit.multiSort);
        m_localSort->setChecked(m_edit.localSort);
        m_multiSort->setEnabled(m_edit.sorting);
        m_localSort->setEnabled(m_edit.sorting);
        const QFont font = m_grid->view()->font();
        // A layout size of 0 or less means the view font's size is used; if that is not positive
        // either, defaultFontSize applies. For example, layout 0 with a pixel-sized font (-1)
        // gives 8.
        const int size = m_edit.fontSize > 0 ? m_edit.fontSize : font.pointSize();
        m_fontSize->setValue(size > 0 ? size : defaultFontSize);
        const QString name = m_edit.fontName.isEmpty() ? font.family() : m_edit.fontName;
        // Inserting a missing family at the front guarantees that the findText() below finds it,
        // so the current choice is kept.
        if (m_fontName->findText(name) < 0)
            m_fontName->insertItem(0, name);
        m_fontName->setCurrentIndex(m_fontName->findText(name));
        // Selecting several rows leads to copying and saving them, which the export right governs.
        const bool exports = rights.mayExport();
        m_multiSelect->setEnabled(exports);
        // Without the export right the box is unticked whatever the layout says, so layout() then
        // returns multiSelect false.
        m_multiSelect->setChecked(exports && m_edit.multiSelect);
        m_footerField->clear();
        // This first entry carries empty data and stands for "no footer field". showField() falls
        // back to it when a column's footer field is not offered.
        m_footerField->addItem(QString(), QString());
        for (const ColumnLayout &c : std::as_const(m_edit.columns))
            m_footerField->addItem(c.title + u"["_s + c.field + u"]"_s, c.field);
    }

    m_fields->clear();
    for (const ColumnLayout &c : std::as_const(m_edit.columns)) {
        auto *item = new QListWidgetItem(c.title + u"["_s + c.field + u"]"_s);
        item->setData(Qt::UserRole, c.field);
        const GridColumn *info = m_grid->columnInfo(c.field);
        // A field the grid has no column info for counts as not blocked.
        const bool blocked = info && hiddenByRights(*info, rights);
        if (blocked) {
            // Hidden by the rights: shown unticked and cannot be ticked.
            item->setFlags((item->flags() | Qt::ItemIsDragEnabled) &
                           ~(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled));
            item->setCheckState(Qt::Unchecked);
        } else {
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
            item->setCheckState(c.visible ? Qt::Checked : Qt::Unchecked);
        }
        m_fields->addItem(item);
    }
    // The flag is cleared before row 0 is selected, so that selection change is handled normally.
    // showField() still runs for an empty list, where it clears and disables the title box.
    m_loading = false;
    if (m_fields->count() > 0)
        m_fields->setCurrentRow(0);
    showField();
}

// Searches linearly by the field name in Qt::UserRole and returns the first matching item.
QListWidgetItem *GridSettingsDialog::fieldItem(const QString &field) const
{
    for (int i = 0; i < m_fields->count(); ++i)
        if (m_fields->item(i)->data(Qt::UserRole).toString() == field)
            return m_fields->item(i);
    return nullptr;
}

// Maps a list item to its index in m_edit.columns through the stored field name; a null item gives
// -1. Callers treat any negative result as "no column".
int GridSettingsDialog::columnOfItem(const QListWidgetItem *item) const
{
    return item ? m_edit.indexOf(item->data(Qt::UserRole).toString()) : -1;
}

// Copies the current column's parameters into the editors while m_loading is set. With no current
// column, a default ColumnLayout fills them and the title box is disabled.
void GridSettingsDialog::showField()
{
    const int i = columnOfItem(m_fields->currentItem());
    m_loading = true;
    const ColumnLayout c = i >= 0 ? m_edit.columns.at(i) : ColumnLayout{};
    m_title->setText(c.title);
    m_title->setEnabled(i >= 0);
    if (m_form == DataGrid::SettingsForm::Full) {
        m_titleButton->setChecked(c.titleButton);
        m_readOnly->setChecked(c.readOnly);
        m_footerType->setCurrentIndex(int(c.footer));
        m_footerText->setText(c.footerText);
        // findData() gives -1 for a field not among the entries, and std::max turns that into the
        // empty first entry.
        m_footerField->setCurrentIndex(std::max(0, m_footerField->findData(c.footerField)));
    }
    m_loading = false;
}

// Writes the parameter editors back into the current column of m_edit at once and refreshes the
// item text in the title[field] form. Calls made while m_loading is set are ignored, so
// showField() filling the editors stores nothing.
void GridSettingsDialog::storeField()
{
    if (m_loading)
        return;
    QListWidgetItem *item = m_fields->currentItem();
    const int i = columnOfItem(item);
    if (i < 0)
        return;
    ColumnLayout &c = m_edit.columns[i];
    c.title = m_title->text();
    item->setText(c.title + u"["_s + c.field + u"]"_s);
    if (m_form == DataGrid::SettingsForm::Full) {
        c.titleButton = m_titleButton->isChecked();
        c.readOnly = m_readOnly->isChecked();
        // currentIndex() is -1 only for an empty combo box; std::max maps that to the first
        // FooterType.
        c.footer = FooterType(std::max(0, m_footerType->currentIndex()));
        c.footerText = m_footerText->text();
        c.footerField = m_footerField->currentData().toString();
    }
}

// Works out the target row for the move kind, clamped to the list; an unknown move kind leaves the
// row as it is. For example, from row 2 of 5: Top gives 0, Up 1, Down 3, Bottom 4. Up from row 0
// gives 0, and nothing moves.
void GridSettingsDialog::moveField(int how)
{
    const int row = m_fields->currentRow();
    if (row < 0)
        return;
    int to = row;
    switch (how) {
    case Top:
        to = 0;
        break;
    case Up:
        to = std::max(0, row - 1);
        break;
    case Down:
        to = std::min(m_fields->count() - 1, row + 1);
        break;
    case Bottom:
        to = m_fields->count() - 1;
        break;
    }
    if (to == row)
        return;
    // takeItem() and insertItem() move the same item, so its flags, check state and stored field
    // name are kept; m_loading keeps the itemChanged handler idle meanwhile.
    m_loading = true;
    QListWidgetItem *item = m_fields->takeItem(row);
    m_fields->insertItem(to, item);
    m_loading = false;
    // Reselecting the moved row lets repeated clicks keep moving the same field.
    m_fields->setCurrentRow(to);
}

void GridSettingsDialog::chooseColor(QPushButton *button, QColor *color)
{
    // An invalid colour, meaning the default, opens the picker at white. Cancelling returns an
    // invalid colour, which leaves both the stored colour and the button unchanged.
    const QColor chosen = QColorDialog::getColor(color->isValid() ? *color : Qt::white, this);
    if (!chosen.isValid())
        return;
    *color = chosen;
    paintColorButton(button, chosen);
}

void GridSettingsDialog::paintColorButton(QPushButton *button, const QColor &color)
{
    // An invalid colour shows the default caption with no style sheet; a valid one shows its
    // #rrggbb name on its own background.
    button->setText(color.isValid() ? color.name() : u"默认"_s);
    button->setStyleSheet(color.isValid() ? u"background-color: "_s + color.name() : QString());
}

// Starts from m_edit, which already holds the colours and per-column edits. It rebuilds the
// columns in list order, skipping items whose field m_edit lacks, and overwrites the grid-wide
// options from their widgets.
GridLayout GridSettingsDialog::layout() const
{
    GridLayout result = m_edit;
    result.columns.clear();
    for (int i = 0; i < m_fields->count(); ++i) {
        const int c = columnOfItem(m_fields->item(i));
        if (c >= 0)
            result.columns << m_edit.columns.at(c);
    }
    // The footer box is a yes/no choice, so footerRows becomes 1 or 0 even if the loaded layout
    // had more rows.
    result.footerRows = m_footer->isChecked() ? 1 : 0;
    result.frozenColumns = m_frozen->value();
    if (m_form == DataGrid::SettingsForm::Full) {
        result.multiTitle = m_multiTitle->isChecked();
        result.autoFit = m_autoFit->isChecked();
        result.sorting = m_sorting->isChecked();
        result.multiSort = m_multiSort->isChecked();
        result.localSort = m_localSort->isChecked();
        result.fontSize = m_fontSize->value();
        result.fontName = m_fontName->currentText();
        result.multiSelect = m_multiSelect->isChecked();
    }
    return result;
}

} // namespace zivo::ui
