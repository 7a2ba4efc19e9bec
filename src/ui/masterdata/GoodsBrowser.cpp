/*
 * Builds a search row (a tree switch, a panel switch, and a stack holding a simple and a
 * conditional search panel) above a splitter that holds the category tree and the data grid. Every
 * way of showing goods goes through showRequest, which stores a function that builds the GridQuery
 * and then runs it. rerun calls that stored function again, so the search's current state is used
 * each time. refresh instead rereads the grid's SqlTableSource in place and keeps the current row.
 * The field lists hold only the columns the window's rights leave visible.
 */
#include "GoodsBrowser.h"

#include "core/common/Prompter.h"
#include "core/common/QueryFailure.h"
#include "core/common/Wait.h"
#include "core/gridtools/GridLayout.h"
#include "core/gridtools/SqlTableSource.h"
#include "core/masterdata/CategoryStore.h"
#include "database/Database.h"
#include "ui/common/ProgramWindow.h"
#include "ui/gridtools/DataGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using zivo::gridtools::FilterCondition;
using zivo::gridtools::GridColumn;
using zivo::gridtools::GridQuery;

namespace zivo::ui {

namespace {

const QString simplePanelName = u"动态模糊查询"_s;
const QString conditionalPanelName = u"定位模糊查询"_s;

QLabel *label(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    return l;
}

} // namespace

GoodsBrowser::GoodsBrowser(db::Database &db, const QList<GridColumn> &columns, QWidget *parent)
    : QWidget(parent), m_db(db), m_search(columns, db.engine())
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);

    // The search row: the tree switch, the panel switch and the two panels.
    auto *row = new QHBoxLayout;
    m_treeButton = new QPushButton(u"隐藏目录 &M"_s, this);
    m_treeButton->setObjectName(u"btnTree"_s);
    // The button names the panel it will switch to; the stack starts on the simple panel, so the
    // button first shows the conditional panel's name.
    m_panelButton = new QPushButton(conditionalPanelName, this);
    m_panelButton->setObjectName(u"btnSearchPanel"_s);
    row->addWidget(m_treeButton);
    row->addWidget(m_panelButton);

    m_panels = new QStackedWidget(this);
    auto *simple = new QWidget(m_panels);
    simple->setObjectName(u"simplePanel"_s);
    auto *s = new QHBoxLayout(simple);
    s->setContentsMargins(0, 0, 0, 0);
    m_simpleField = new QComboBox(simple);
    m_simpleField->setObjectName(u"simpleField"_s);
    m_simpleText = new QLineEdit(simple);
    m_simpleText->setObjectName(u"simpleText"_s);
    m_simpleRun = new QPushButton(u"刷新 &R"_s, simple);
    m_simpleRun->setObjectName(u"simpleRun"_s);
    s->addWidget(label(u"选择条件"_s, simple));
    s->addWidget(m_simpleField);
    s->addWidget(label(u"输入查询内容"_s, simple));
    s->addWidget(m_simpleText, 1);
    s->addWidget(m_simpleRun);

    auto *conditional = new QWidget(m_panels);
    conditional->setObjectName(u"conditionalPanel"_s);
    auto *c = new QHBoxLayout(conditional);
    c->setContentsMargins(0, 0, 0, 0);
    m_field = new QComboBox(conditional);
    m_field->setObjectName(u"conditionField"_s);
    m_condition = new QComboBox(conditional);
    m_condition->setObjectName(u"condition"_s);
    // The list holds the conditions in their order; a search starts on "包含".
    m_condition->addItems(FilterCondition::operatorNames());
    m_condition->setCurrentIndex(FilterCondition::Contains);
    m_text = new QLineEdit(conditional);
    m_text->setObjectName(u"conditionText"_s);
    m_run = new QPushButton(u"刷新 &R"_s, conditional);
    m_run->setObjectName(u"conditionRun"_s);
    c->addWidget(label(u"选择字段"_s, conditional));
    c->addWidget(m_field);
    c->addWidget(label(u"选择条件"_s, conditional));
    c->addWidget(m_condition);
    c->addWidget(label(u"查询内容"_s, conditional));
    c->addWidget(m_text, 1);
    c->addWidget(m_run);

    m_panels->addWidget(simple);
    // The simple panel is index 0 and the conditional one is index 1; toggleSearchPanel and
    // conditionalPanelShown depend on this order.
    m_panels->addWidget(conditional);
    row->addWidget(m_panels, 1);
    box->addLayout(row);

    // The tree beside the grid.
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    m_treePanel = new QWidget(splitter);
    auto *t = new QVBoxLayout(m_treePanel);
    t->setContentsMargins(0, 0, 0, 0);
    auto *title = new QHBoxLayout;
    title->addWidget(label(u"货品目录"_s, m_treePanel), 1);
    auto *close = new QToolButton(m_treePanel);
    close->setObjectName(u"treeClose"_s);
    close->setText(u"x"_s);
    close->setAutoRaise(true);
    title->addWidget(close);
    t->addLayout(title);
    m_tree = new QTreeWidget(m_treePanel);
    m_tree->setObjectName(u"TreeView1"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setToolTip(QString::fromUtf16(treeHint));
    t->addWidget(m_tree);

    m_grid = new DataGrid(splitter);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setFooter(u"bm"_s, gridtools::FooterType::Text, u"找到记录数:"_s);
    m_grid->setFooter(u"bm2"_s, gridtools::FooterType::Count, {}, u"bm"_s);
    splitter->addWidget(m_treePanel);
    splitter->addWidget(m_grid);
    splitter->setStretchFactor(1, 1);
    // The tree starts about 180 pixels wide, and the grid takes any extra width through its
    // stretch factor.
    splitter->setSizes({180, 800});
    box->addWidget(splitter, 1);

    connect(m_treeButton, &QPushButton::clicked, this, [this] { setTreeVisible(!isTreeVisible()); });
    connect(close, &QToolButton::clicked, this, [this] { setTreeVisible(false); });
    connect(m_panelButton, &QPushButton::clicked, this, &GoodsBrowser::toggleSearchPanel);
    // Enter on a focused search button starts the search, also outside a dialog.
    m_simpleRun->setAutoDefault(true);
    m_run->setAutoDefault(true);
    connect(m_simpleRun, &QPushButton::clicked, this, &GoodsBrowser::runSimpleSearch);
    // Enter in the text moves on to the button, as the search is started there.
    connect(m_simpleText, &QLineEdit::returnPressed, m_simpleRun, [this] { m_simpleRun->setFocus(); });
    connect(m_run, &QPushButton::clicked, this, &GoodsBrowser::runConditionalSearch);
    // Enter in the conditional text starts the search directly, while Enter in the simple text
    // only moves focus to its button.
    connect(m_text, &QLineEdit::returnPressed, this, &GoodsBrowser::runConditionalSearch);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { nodeActivated(item); });

    // Fills the lists with the rights found now; showEvent fills them again once the browser is
    // first shown.
    fillSearchFields();
}

void GoodsBrowser::fillSearchFields()
{
    // The chosen fields are remembered by their field data, so a refill keeps each choice if that
    // column is still listed.
    const QString simpleWas = m_simpleField->currentData().toString();
    const QString fieldWas = m_field->currentData().toString();
    m_simpleField->clear();
    m_field->clear();
    const WindowRights rights = ProgramWindow::rightsOf(this);
    for (const GridColumn &column : m_search.columns()) {
        // A column the rights hide is not searched either: comparing would reveal it.
        if (gridtools::hiddenByRights(column, rights))
            continue;
        m_simpleField->addItem(column.title, column.field);
        m_field->addItem(column.title, column.field);
    }
    // With no earlier choice, the simple panel starts on "gg". findData returns -1 when that
    // column is hidden or absent, which leaves the box without a selection.
    const int gg = m_simpleField->findData(simpleWas.isEmpty() ? u"gg"_s : simpleWas);
    m_simpleField->setCurrentIndex(gg);
    // With no earlier choice, the conditional list keeps the first item that addItem selected.
    if (!fieldWas.isEmpty())
        m_field->setCurrentIndex(m_field->findData(fieldWas));
}

void GoodsBrowser::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show refills; later shows keep the user's choices untouched.
    if (!m_shownOnce) {
        m_shownOnce = true;
        fillSearchFields();
    }
}

void GoodsBrowser::buildTree()
{
    masterdata::CatalogueTree data;
    try {
        data = masterdata::CategoryStore(m_db).tree();
    } catch (const db::DbError &e) {
        qWarning("goods tree: %s", qUtf8Printable(e.message()));
        data.rootText = QString::fromUtf16(masterdata::CategoryStore::defaultRootText);
    }
    m_tree->clear();
    // showNode compares a node's text with this to decide whether to show all goods.
    m_rootText = data.rootText;
    auto *root = new QTreeWidgetItem(m_tree, {data.rootText});
    for (const auto &warehouse : std::as_const(data.warehouses)) {
        auto *node = new QTreeWidgetItem(root, {warehouse.name});
        for (const QString &category : warehouse.categories)
            new QTreeWidgetItem(node, {category});
    }
    m_tree->expandAll();
    m_tree->setCurrentItem(root);
}

void GoodsBrowser::show(const GridQuery &query)
{
    QString failure;
    {
        // The block ends the wait scope before any failure message appears.
        WaitScope wait(QString::fromUtf16(waitText));
        // An empty errorString means the query ran; an empty result alone is not a failure.
        failure = m_grid->showQuery(m_db, query)->errorString();
    }
    // A failed query shows no rows; it must not pass for a search that found none.
    if (!failure.isEmpty())
        QueryFailure::show(failure);
}

void GoodsBrowser::showRequest(const std::function<GridQuery()> &request)
{
    // The request is stored before it runs, so rerun repeats it even if this first run failed.
    m_request = request;
    show(request());
}

void GoodsBrowser::rerun()
{
    // Before any request has been shown, rerun does nothing.
    if (m_request)
        show(m_request());
}

void GoodsBrowser::refresh()
{
    // When the grid holds no SqlTableSource (nothing shown yet, or another kind of source),
    // refresh runs the last request again instead.
    auto *source = dynamic_cast<gridtools::SqlTableSource *>(m_grid->source());
    if (!source) {
        rerun();
        return;
    }
    // The user stays on the row they were on, as far as it is still there.
    const int row = m_grid->currentRow();
    {
        WaitScope wait(QString::fromUtf16(waitText));
        source->refresh();
    }
    if (!source->errorString().isEmpty()) {
        QueryFailure::show(source->errorString());
        return;
    }
    if (row >= 0 && source->totalRows() > 0)
        m_grid->setCurrentRow(std::min(row, source->totalRows() - 1));
}

void GoodsBrowser::showFirstGoods()
{
    showRequest([this] { return m_search.firstGoods(); });
}

void GoodsBrowser::showAllGoods()
{
    showRequest([this] { return m_search.allGoods(); });
}

void GoodsBrowser::showNode(const QString &text)
{
    // The root is recognised by its text, and clicking it shows every goods row instead of a
    // single category.
    if (text == m_rootText)
        showAllGoods();
    else
        showRequest([this, text] { return m_search.goodsOf(text); });
}

void GoodsBrowser::nodeActivated(QTreeWidgetItem *item)
{
    if (item)
        showNode(item->text(0));
}

void GoodsBrowser::runSimpleSearch()
{
    const QString field = m_simpleField->currentData().toString();
    if (field.isEmpty()) {
        Prompter::instance().message(u"提示"_s, u"请先选择条件"_s, PromptIcon::Information);
        return;
    }
    const QString text = m_simpleText->text();
    // simpleSearch is tried once to check that the field and text yield a query. If it yields
    // none, nothing is shown and the previous request stays stored. The stored request repeats the
    // search on each rerun and falls back to the first goods if it then yields none.
    if (refuseText(text) || !m_search.simpleSearch(field, text))
        return;
    showRequest(
        [this, field, text] { return m_search.simpleSearch(field, text).value_or(m_search.firstGoods()); });
}

void GoodsBrowser::runConditionalSearch()
{
    const QString field = m_field->currentData().toString();
    const QString text = m_text->text();
    // An empty field or text is ignored without a prompt here, whereas the simple search prompts
    // for a missing field and accepts empty text.
    if (field.isEmpty() || text.isEmpty())
        return;
    const int index = m_condition->currentIndex();
    // -1 means no condition is chosen, as after the list is cleared.
    if (index < 0)
        return;
    // The list index is cast straight to the enum, which relies on operatorNames listing the
    // conditions in the enum's order.
    const auto chosen = FilterCondition::Operator(index);
    if (refuseText(text) || !m_search.conditionalSearch(field, chosen, text))
        return;
    showRequest([this, field, chosen, text] {
        return m_search.conditionalSearch(field, chosen, text).value_or(m_search.firstGoods());
    });
}

bool GoodsBrowser::refuseText(const QString &text)
{
    const QString refusal = FilterCondition::textRefusal(text);
    // An empty refusal means the text is acceptable.
    if (refusal.isEmpty())
        return false;
    // The text stays in the box for the user to shorten.
    Prompter::instance().message(u"提示"_s, refusal, PromptIcon::Information);
    return true;
}

void GoodsBrowser::setTreeVisible(bool visible)
{
    m_treePanel->setVisible(visible);
    m_treeButton->setText(visible ? u"隐藏目录 &M"_s : u"显示目录 &M"_s);
    Q_EMIT treeVisibilityChanged(visible);
}

bool GoodsBrowser::isTreeVisible() const
{
    // isHidden reports the panel's own state even while the browser itself is not on screen, where
    // isVisible would be false.
    return !m_treePanel->isHidden();
}

void GoodsBrowser::toggleSearchPanel()
{
    // The switch is read from the stack's current index, so the button text and the shown panel
    // change together.
    const bool toConditional = !conditionalPanelShown();
    m_panels->setCurrentIndex(toConditional ? 1 : 0);
    m_panelButton->setText(toConditional ? simplePanelName : conditionalPanelName);
}

bool GoodsBrowser::conditionalPanelShown() const
{
    return m_panels->currentIndex() == 1;
}

QVariant GoodsBrowser::value(int row, const QString &field) const
{
    gridtools::GridSource *source = m_grid->source();
    // A row outside the source, such as -1 when there is no current row, gives an empty QVariant.
    if (!source || row < 0 || row >= source->totalRows())
        return {};
    // The column is looked up by field name in the source's columns; a field the source lacks
    // gives an empty QVariant.
    const int column = gridtools::columnIndex(source->columns(), field);
    return column < 0 ? QVariant() : source->value(row, column);
}

QString GoodsBrowser::text(int row, const QString &field) const
{
    return db::valueText(value(row, field));
}

QString GoodsBrowser::currentText(const QString &field) const
{
    return text(m_grid->currentRow(), field);
}

QStringList GoodsBrowser::markedCodes() const
{
    QStringList codes;
    for (int row : m_grid->selectedRows()) {
        const QString code = text(row, u"bm"_s);
        // Rows whose "bm" text is empty are skipped, so the list may be shorter than the
        // selection.
        if (!code.isEmpty())
            codes << code;
    }
    return codes;
}

} // namespace zivo::ui
