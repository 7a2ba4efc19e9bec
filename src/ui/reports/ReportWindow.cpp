/*
 * Builds a generic report window from a ReportDefinition. Filter widgets appear only for what the
 * definition asks for: period, cut-off, party, choices, options, voided toggle, and warehouse,
 * category and item boxes. 显示数据 gathers their values, has the definition build a statement and
 * grid query, and shows the result in a DataGrid. A process-wide RunState table keyed by report
 * code remembers whether data was shown, with which values, and the filter-row and voided
 * preferences, so a window opened again in the same run reruns the report. Print and export stay
 * disabled until a run succeeds. registerReportWindows adds one factory per definition to the
 * function registry.
 */
#include "ReportWindow.h"

#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/common/Prompter.h"
#include "core/common/RememberedValues.h"
#include "core/common/Wait.h"
#include "core/gridtools/GridSource.h"
#include "core/gridtools/SqlTableSource.h"
#include "core/masterdata/CategoryStore.h"
#include "core/masterdata/GoodsPick.h"
#include "core/reports/ReportDefinitions.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/common/NamedLookup.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/masterdata/GoodsPicker.h"
#include "ui/outside/PrintMenu.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zivo::ui {

using reports::ReportDefinition;
using reports::ReportValues;

namespace {

// Used both for the date edits' display and for the dates in the count text.
const QString kDateFormat = u"yyyy-MM-dd"_s;

// What a report window keeps for the program's run, by report code: whether data was shown (and
// with which values), whether the filter row is wanted and whether voided lines are.
struct RunState {
    bool dataShown = false;
    bool filterRowWanted = false;
    bool voidedWanted = false;
    // The values of the last successful run, replayed when the window is built again.
    ReportValues lastValues;
};

QHash<QString, RunState> &runStates()
{
    // A function-local static, created on first use and kept until the program ends; forgetRuns
    // empties it.
    static QHash<QString, RunState> states;
    return states;
}

// The settings file's section of a report's goods boxes.
QString itemsSection(const ReportDefinition &report)
{
    // Reports naming the same settings section share their remembered goods boxes; without a
    // section, the report code is used.
    return report.items.settingsSection.isEmpty() ? report.code : report.items.settingsSection;
}

} // namespace

ReportWindow::ReportWindow(const ReportDefinition &report, const WindowContext &context, QWidget *parent)
    : QWidget(parent), m_report(report), m_context(context)
{
    setObjectName(m_report.windowClass);
    setWindowTitle(m_report.windowTitle());
    // The stock windows are older than the detail reports: no status bar, no filter row.
    m_stockWindow = m_report.items.shown;
    // operator[] inserts a default RunState for a code seen for the first time, so this reference
    // is always valid. run writes to this same entry, which is why the reopen step below copies it
    // first.
    const RunState &state = runStates()[m_report.code];
    // These are the defaults for today; values() starts from the same defaults, so fields without
    // a box keep them.
    const ReportValues defaults = m_report.defaults(Clock::today());

    auto *filters = new QHBoxLayout;
    if (m_report.hasPeriod) {
        m_from = new QDateEdit(defaults.from, this);
        m_from->setObjectName(u"fromDate"_s);
        m_to = new QDateEdit(defaults.to, this);
        m_to->setObjectName(u"toDate"_s);
        for (QDateEdit *edit : {m_from, m_to}) {
            edit->setCalendarPopup(true);
            edit->setDisplayFormat(kDateFormat);
        }
        filters->addWidget(new QLabel(u"时间"_s, this));
        filters->addWidget(m_from);
        filters->addWidget(new QLabel(u"至"_s, this));
        filters->addWidget(m_to);
    }
    if (m_report.hasCutOff) {
        m_cutOff = new QDateEdit(defaults.cutOff, this);
        m_cutOff->setObjectName(u"cutOffDate"_s);
        m_cutOff->setCalendarPopup(true);
        m_cutOff->setDisplayFormat(kDateFormat);
        // Read-only when the cut-off follows the period; rerunWithOptions can still set it from
        // code.
        m_cutOff->setReadOnly(m_report.cutOffFollowsPeriod);
        filters->addWidget(new QLabel(u"截止日期"_s, this));
        filters->addWidget(m_cutOff);
    }
    // A department name is typed freely. Other party kinds add a hidden code box and a picker, and
    // a double click on the name opens the picker through eventFilter.
    if (m_report.party.kind == reports::PartyFilter::Kind::DepartmentName) {
        m_partyName = new QLineEdit(this);
        m_partyName->setObjectName(u"partyName"_s);
        filters->addWidget(new QLabel(m_report.party.label, this));
        filters->addWidget(m_partyName);
    } else if (m_report.party.kind != reports::PartyFilter::Kind::None) {
        m_partyName = new QLineEdit(this);
        m_partyName->setObjectName(u"partyName"_s);
        m_partyName->installEventFilter(this);
        m_partyCode = new QLineEdit(this);
        m_partyCode->setObjectName(u"partyCode"_s);
        m_partyCode->setVisible(false);
        m_partyPick = new QToolButton(this);
        m_partyPick->setObjectName(u"partyPick"_s);
        m_partyPick->setText(u"..."_s);
        filters->addWidget(new QLabel(m_report.party.label, this));
        filters->addWidget(m_partyName);
        filters->addWidget(m_partyPick);
        connect(m_partyPick, &QToolButton::clicked, this, &ReportWindow::pickParty);
        // A name cleared by hand no longer names the picked party.
        connect(m_partyName, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (text.isEmpty())
                m_partyCode->clear();
        });
    }
    if (!m_report.choices.isEmpty()) {
        m_choices = new QButtonGroup(this);
        m_choices->setExclusive(true);
        for (int i = 0; i < m_report.choices.size(); ++i) {
            auto *box = new QCheckBox(m_report.choices.at(i).caption, this);
            box->setObjectName(u"choice"_s + QString::number(i));
            // Exclusive group with the first box checked, so checkedId is normally at least 0;
            // values() still turns -1 into 0.
            box->setChecked(i == 0);
            m_choices->addButton(box, i);
            filters->addWidget(box);
        }
    }
    for (int i = 0; i < m_report.options.size(); ++i) {
        const reports::ReportOption &option = m_report.options.at(i);
        auto *box = new QCheckBox(option.caption, this);
        box->setObjectName(u"option_"_s + option.key);
        m_options << box;
        filters->addWidget(box);
        // Options without wait text are plain filters, read at the next 显示数据. Those with wait text
        // rerun as soon as they are toggled.
        if (option.waitText.isEmpty())
            continue;
        // It works on the result shown, so there must be one.
        box->setEnabled(false);
        connect(box, &QCheckBox::toggled, this, [this, i] { rerunWithOptions(m_report.options.at(i)); });
    }
    if (m_report.voidToggle) {
        m_clearVoided = new QCheckBox(u"清除已作废数据"_s, this);
        m_clearVoided->setObjectName(u"clearVoided"_s);
        m_clearVoided->setToolTip(u"点选次按扭后再按显示数据按扭"_s);
        // The inverse of voidedWanted: checked means voided lines are cleared, and each toggle is
        // written back for the run.
        m_clearVoided->setChecked(!state.voidedWanted);
        filters->addWidget(m_clearVoided);
        connect(m_clearVoided, &QCheckBox::toggled, this,
                [this](bool checked) { runStates()[m_report.code].voidedWanted = !checked; });
    }
    filters->addStretch(1);

    QHBoxLayout *items = nullptr;
    if (m_report.items.shown) {
        items = new QHBoxLayout;
        m_warehouse = new QComboBox(this);
        m_warehouse->setObjectName(u"warehouseBox"_s);
        m_category = new QComboBox(this);
        m_category->setObjectName(u"categoryBox"_s);
        for (QComboBox *box : {m_warehouse, m_category}) {
            // Editable: an emptied box filters nothing.
            box->setEditable(true);
            box->setInsertPolicy(QComboBox::NoInsert);
            box->setMinimumContentsLength(12);
        }
        items->addWidget(new QLabel(u"选择仓库"_s, this));
        items->addWidget(m_warehouse);
        items->addWidget(new QLabel(u"中分类"_s, this));
        items->addWidget(m_category);
        if (m_report.items.codeBox) {
            m_itemCode = new QLineEdit(this);
            m_itemCode->setObjectName(u"itemCode"_s);
            m_itemCode->installEventFilter(this);
            m_itemPick = new QToolButton(this);
            m_itemPick->setObjectName(u"itemPick"_s);
            m_itemPick->setText(u"..."_s);
            items->addWidget(new QLabel(u"货品编码"_s, this));
            items->addWidget(m_itemCode);
            items->addWidget(m_itemPick);
            connect(m_itemPick, &QToolButton::clicked, this, &ReportWindow::pickItem);
        }
        items->addStretch(1);

        // The last warehouse and category (not the item code); the first warehouse where none was
        // kept.
        QStringList warehouses;
        // A database error is shown and leaves the warehouse box empty instead of stopping the
        // window from opening.
        try {
            warehouses = masterdata::CategoryStore(m_context.database).warehouses();
        } catch (const db::DbError &e) {
            Prompter::instance().message(u"系统提示"_s, e.message(), PromptIcon::Error);
        }
        m_warehouse->addItems(warehouses);
        const RememberedValues kept = RememberedValues::read(itemsSection(m_report));
        QString warehouse = kept.comName;
        if (warehouse.isEmpty() && !warehouses.isEmpty())
            warehouse = warehouses.first();
        // fillCategories is called by hand because the currentTextChanged connection is made only
        // afterwards. The kept category is set after the refill, since the refill empties it.
        m_warehouse->setCurrentText(warehouse);
        fillCategories(warehouse);
        m_category->setCurrentText(kept.comName2);
        connect(m_warehouse, &QComboBox::currentTextChanged, this, &ReportWindow::fillCategories);
    }

    m_show = new QPushButton(u"显示数据"_s, this);
    m_show->setObjectName(u"showButton"_s);
    m_show->setToolTip(u"单击鼠标左键显示数据"_s);
    m_print = new QPushButton(u"打 印 &P"_s, this);
    m_print->setObjectName(u"printButton"_s);
    m_export = new QPushButton(m_report.exportCaption, this);
    m_export->setObjectName(u"exportButton"_s);
    auto *closeButton = new QPushButton(u"退 出 &Q"_s, this);
    closeButton->setObjectName(u"closeButton"_s);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {m_show, m_print, m_export, closeButton})
        buttons->addWidget(b);
    buttons->addStretch(1);

    m_filterRow = new QCheckBox(u"是否要进行数据筛选?"_s, this);
    m_filterRow->setObjectName(u"filterRowBox"_s);
    m_filterHint = new QLabel(QString::fromUtf16(filterHint), this);
    m_filterHint->setObjectName(u"filterHint"_s);
    m_clearFilters = new QCheckBox(u"清除所有筛选条件"_s, this);
    m_clearFilters->setObjectName(u"clearFilters"_s);
    auto *filterLine = new QHBoxLayout;
    filterLine->addWidget(m_filterRow);
    filterLine->addWidget(m_filterHint);
    filterLine->addWidget(m_clearFilters);
    filterLine->addStretch(1);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setTitle(m_report.exportName());
    m_grid->setDatasetName(u"QView"_s + m_report.code);
    // Stock windows never offer the grid's filter row.
    m_grid->setFilterRowOffered(!m_stockWindow);
    if (!m_report.countTextField.isEmpty())
        m_grid->setFooter(m_report.countTextField, gridtools::FooterType::Text, u"记录数:"_s);
    if (!m_report.rowCountField.isEmpty())
        m_grid->setFooter(m_report.rowCountField, gridtools::FooterType::Count, {},
                          m_report.countTextField.isEmpty() ? QString() : m_report.countTextField);
    for (const QString &field : m_report.sumFields)
        m_grid->setFooter(field, gridtools::FooterType::Sum);
    m_grid->setFooterVisible(true);
    if (!m_report.voidField.isEmpty()) {
        // Rows whose void field holds Y are painted red. The column is looked up for each row, so
        // a result without that column paints nothing.
        m_grid->setRowTextColor([this](int row) -> QColor {
            gridtools::GridSource *source = m_grid->source();
            if (!source)
                return {};
            const int column = gridtools::columnIndex(source->columns(), m_report.voidField);
            if (column < 0 || source->value(row, column).toString() != u"Y"_s)
                return {};
            return QColor(Qt::red);
        });
    }

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(u"statusBar"_s);
    m_statusBar->setSizeGripEnabled(false);
    // Only rows that can be voided are ever red.
    if (!m_report.voidField.isEmpty()) {
        m_hintPanel = new QLabel(QString::fromUtf16(voidHint), this);
        m_hintPanel->setObjectName(u"hintPanel"_s);
        m_statusBar->addWidget(m_hintPanel);
    }
    m_countPanel = new QLabel(this);
    m_countPanel->setObjectName(u"countPanel"_s);
    m_statusBar->addWidget(m_countPanel, 1);

    auto *box = new QVBoxLayout(this);
    box->addLayout(filters);
    if (items)
        box->addLayout(items);
    box->addLayout(buttons);
    box->addLayout(filterLine);
    box->addWidget(m_grid, 1);
    box->addWidget(m_statusBar);
    // Called after the status bar is added to the layout, so stock windows end up without a
    // visible status bar.
    m_statusBar->setVisible(!m_stockWindow);

    PrintMenu::Setup printing;
    printing.code = m_report.code;
    printing.caption = m_report.heading();
    printing.gridDataset = m_report.gridDataset;
    printing.companyDataset = m_report.companyDataset;
    printing.previewNeedsPriceRights = m_report.previewNeedsPriceRights;
    m_printer = new PrintMenu(this, m_grid, m_context.database, printing);
    if (QAction *preview = m_printer->action(PrintMenu::Item::Preview))
        preview->setText(m_report.previewCaption);

    connect(m_show, &QPushButton::clicked, this, &ReportWindow::showData);
    // Reports printed through the report engine pop up the print menu under the button; the others
    // print the grid directly.
    connect(m_print, &QPushButton::clicked, this, [this] {
        if (m_report.reportEnginePrint)
            m_printer->popup(m_print);
        else
            m_printer->gridPrint();
    });
    connect(m_export, &QPushButton::clicked, m_grid, &DataGrid::exportGrid);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_filterRow, &QCheckBox::toggled, this, &ReportWindow::setFilterRowWanted);
    // The pop-up's "数据筛选" toggles the row; the box follows it.
    connect(m_grid, &DataGrid::filterRowVisibleChanged, this, [this](bool visible) {
        if (m_filterRow->isChecked() != visible)
            m_filterRow->setChecked(visible);
    });
    // Acts as a one-shot button: ticking clears the filters and unticks the box again. The untick
    // emits toggled(false), which returns at once.
    connect(m_clearFilters, &QCheckBox::toggled, this, [this](bool checked) {
        if (!checked)
            return;
        clearFilters();
        m_clearFilters->setChecked(false);
    });

    // Filter-row controls stay hidden and output disabled until a run succeeds.
    m_filterRow->setVisible(false);
    m_filterHint->setVisible(false);
    m_clearFilters->setVisible(false);
    enableOutput(false);

    // Shown earlier in this run: the same report again, with the values of that run, unless the
    // result went with the window that showed it.
    if (state.dataShown && m_report.reopened != ReportDefinition::Reopened::Empty) {
        // A copy, because run overwrites this same entry's lastValues.
        const RunState kept = state;
        if (run(kept.lastValues)) {
            for (int i = 0; i < m_options.size(); ++i) {
                // Signals are blocked so that restoring options with wait text does not start
                // their reruns.
                const QSignalBlocker quiet(m_options.at(i));
                m_options.at(i)->setChecked(kept.lastValues.has(m_report.options.at(i).key));
            }
            if (kept.filterRowWanted && !m_stockWindow)
                m_filterRow->setChecked(true);
            // ShownNoOutput shows the data again but keeps print and export off until the user
            // presses 显示数据.
            if (m_report.reopened == ReportDefinition::Reopened::ShownNoOutput)
                enableOutput(false);
        }
    }
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::forgetRuns()
{
    // Windows opened after this start empty, as if no report had been shown in this run.
    runStates().clear();
}

ReportValues ReportWindow::values() const
{
    // Starts from the defaults, so a report without some box still gets a value for it.
    ReportValues v = m_report.defaults(Clock::today());
    if (m_from) {
        v.from = m_from->date();
        v.to = m_to->date();
    }
    if (m_cutOff)
        v.cutOff = m_cutOff->date();
    if (m_partyName)
        v.partyName = m_partyName->text();
    if (m_partyCode)
        v.partyCode = m_partyCode->text();
    if (m_warehouse) {
        v.warehouse = m_warehouse->currentText().trimmed();
        v.category = m_category->currentText().trimmed();
    }
    if (m_itemCode)
        v.itemCode = m_itemCode->text().trimmed();
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options.at(i)->isChecked())
            v.options << m_report.options.at(i).key;
    v.clearVoided = m_clearVoided ? m_clearVoided->isChecked() : false;
    // An exclusive group with nothing checked reports -1, which is read as the first choice.
    v.choice = m_choices ? std::max(0, m_choices->checkedId()) : 0;
    return v;
}

bool ReportWindow::showData()
{
    // A new run starts from the tables again: what the options computed on the last result is gone.
    for (int i = 0; i < m_options.size(); ++i) {
        if (m_report.options.at(i).waitText.isEmpty())
            continue;
        // Blocked, so unticking does not trigger the option's own rerun on the old result.
        const QSignalBlocker quiet(m_options.at(i));
        m_options.at(i)->setChecked(false);
    }
    return run(values());
}

void ReportWindow::rerunWithOptions(const reports::ReportOption &option)
{
    // Nothing to rerun before a successful run; options with wait text stay disabled until then
    // anyway.
    if (!m_hasShown)
        return;
    // Starts from the values last shown, not from the current boxes, so unshown edits to dates or
    // names are ignored; only the options are read afresh.
    ReportValues v = m_shown;
    v.options.clear();
    for (int i = 0; i < m_options.size(); ++i)
        if (m_options.at(i)->isChecked())
            v.options << m_report.options.at(i).key;
    // The balance brought forward is the stock of the day before the period.
    if (v.has(reports::options::carryForward)) {
        // A period starting on day 10 gets a cut-off of day 9; the date box is updated to match.
        v.cutOff = v.from.addDays(-1);
        if (m_cutOff)
            m_cutOff->setDate(v.cutOff);
    }
    // The wait scope lasts for the whole run and ends when the method returns.
    const WaitScope wait(option.waitText);
    run(v);
}

bool ReportWindow::run(const ReportValues &values)
{
    const reports::ReportStatement statement = m_report.statement(values, m_context.database.engine());
    // A statement that does not run ends here without a message, leaving the previous result,
    // state and buttons as they were.
    if (!statement.runs)
        return false;
    const LoginContext &login = LoginContext::current();
    const reports::NumberFormats formats{login.priceFormat, login.amountFormat, login.quantityFormat};
    gridtools::SqlTableSource *source =
        m_grid->showQuery(m_context.database, m_report.gridQuery(statement, values.choice, formats));
    // On a query error no run state is updated and the output buttons keep their previous state.
    if (!source->errorString().isEmpty()) {
        Prompter::instance().message(u"系统提示"_s, source->errorString(), PromptIcon::Error);
        return false;
    }
    m_countPanel->setText(countText(values, source->totalRows()));
    // Kept as the base for option reruns and, through the run state, for reopening the window.
    m_shown = values;
    m_hasShown = true;
    RunState &state = runStates()[m_report.code];
    state.dataShown = true;
    state.lastValues = values;
    enableOutput(true);
    m_filterRow->setVisible(!m_stockWindow);
    for (int i = 0; i < m_options.size(); ++i)
        m_options.at(i)->setEnabled(true);
    // Done only after a successful run, so failed values are never remembered.
    rememberItems(values);
    return true;
}

void ReportWindow::rememberItems(const ReportValues &values) const
{
    if (!m_report.items.shown)
        return;
    RememberedValues::write(values.warehouse, values.category, values.itemCode, itemsSection(m_report));
}

void ReportWindow::fillCategories(const QString &warehouse)
{
    // Blocked, so clearing and refilling do not emit category changes one item at a time.
    const QSignalBlocker quiet(m_category);
    m_category->clear();
    try {
        m_category->addItems(masterdata::CategoryStore(m_context.database).categoriesOf(warehouse.trimmed()));
    } catch (const db::DbError &e) {
        Prompter::instance().message(u"系统提示"_s, e.message(), PromptIcon::Error);
    }
    // Refilled, not chosen: the category stays empty until the user picks one.
    m_category->setCurrentIndex(-1);
    m_category->setEditText(QString());
}

QString ReportWindow::countText() const
{
    return m_countPanel->text();
}

// Uses the period values even for reports without period boxes, where they come from the defaults.
// A run finding 37 rows ends with 找到的数据：37条.
QString ReportWindow::countText(const ReportValues &values, int rows)
{
    return u"从 "_s + values.from.toString(kDateFormat) + u" 到 "_s + values.to.toString(kDateFormat) +
           u" 这个时间内总共找到的数据："_s + QString::number(rows) + u"条"_s;
}

void ReportWindow::pickParty()
{
    const LookupChoice choice = NamedLookup::run(m_context, objectName(), m_report.party.pickKey, this);
    // A lookup returning neither name nor code counts as cancelled and leaves both boxes
    // unchanged.
    if (choice.first.isEmpty() && choice.second.isEmpty())
        return;
    m_partyName->setText(choice.first);
    m_partyCode->setText(choice.second);
}

void ReportWindow::pickItem()
{
    const QString code = GoodsPicker::pickCode(m_context, this);
    if (!code.isEmpty())
        m_itemCode->setText(code);
}

void ReportWindow::setFilterRowWanted(bool wanted)
{
    // Stored in the run state so that a reopened window shows the filter row again.
    runStates()[m_report.code].filterRowWanted = wanted;
    m_filterHint->setVisible(wanted);
    m_clearFilters->setVisible(wanted);
    // Guarded because the grid's filterRowVisibleChanged feeds back into the check box.
    if (m_grid->isFilterRowVisible() != wanted)
        m_grid->setFilterRowVisible(wanted);
}

void ReportWindow::clearFilters()
{
    m_grid->clearFilterRow();
    // Clearing the row's inputs alone would leave the source filtered, so its filter is also set
    // to an empty one.
    if (gridtools::GridSource *source = m_grid->source())
        source->setFilter({});
}

void ReportWindow::enableOutput(bool enabled)
{
    m_print->setEnabled(enabled);
    m_export->setEnabled(enabled);
}

void ReportWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The base handling runs first; the grid's tools are then refreshed every time the window is
    // shown.
    m_grid->updateTools();
}

bool ReportWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Double clicks open the matching picker and are consumed. m_partyPick exists only for party
    // kinds that have the filter installed.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_partyName && m_partyPick) {
            pickParty();
            return true;
        }
        if (m_itemCode && watched == m_itemCode) {
            pickItem();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void registerReportWindows()
{
    // Each factory captures only the code and looks the definition up again every time a window is
    // made. The lookup result is dereferenced directly, which relies on the code coming from
    // all().
    for (const ReportDefinition &report : reports::ReportDefinitions::all()) {
        const QString code = report.code;
        FunctionRegistry::add(
            report.windowClass, [code](const WindowContext &context, QWidget *parent) -> QWidget * {
                return new ReportWindow(*reports::ReportDefinitions::findByCode(code), context, parent);
            });
    }
}

} // namespace zivo::ui
