/*
 * Gives an administrator four tabs of tools. The first adds rights rows for a function code
 * through FunctionTestTools. The second edits the wwl_dj and wwl_user1 tables through two
 * EditableTable models, which add rows and write them on save. The third lists the tables and
 * functions from the app server and runs either typed SQL or a table dump into a read-only result
 * grid. After each successful run it reloads both editable tables. The fourth loads the goods
 * dataset and times locating a size as the user types. Windows are meant to be made through
 * open(), which checks the administrator right.
 */
#include "FunctionTestWindow.h"

#include "core/admin/FunctionTestTools.h"
#include "core/admin/UserAccounts.h"
#include "core/common/Prompter.h"
#include "core/common/Rights.h"
#include "core/outside/AppServer.h"
#include "core/outside/ClientDataSet.h"
#include "database/DbError.h"
#include "database/Seed.h"

#include <QAbstractItemModel>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

using admin::EditableTable;
using admin::RightsRow;

namespace {

const QString hintTitle = u"提示"_s;
const QString saved = u"保存成功"_s;

// Information box with the fixed "提示" title.
void tell(const QString &text)
{
    Prompter::instance().message(hintTitle, text, PromptIcon::Information);
}

// autoDefault is off so that Enter in a line edit never presses one of these buttons.
QPushButton *button(QWidget *parent, const QString &caption, const QString &name)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

// Builds a grid over the given model with 22-pixel rows. The view does not take ownership of the
// model.
QTableView *tableView(QWidget *parent, const QString &name, QAbstractItemModel *model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(name);
    view->setModel(model);
    view->verticalHeader()->setDefaultSectionSize(22);
    return view;
}

// Adds a row to the table shown in the view and starts editing its first cell.
void addAndEdit(admin::EditableTable &table, QTableView *view)
{
    // addRow returns the index of the new row. It is made current at column 0 before the editor
    // opens, because edit works on the current index.
    const int row = table.addRow();
    view->setCurrentIndex(table.model()->index(row, 0));
    view->edit(view->currentIndex());
}

} // namespace

// The constructor itself makes no rights check. Callers must use open() and must handle nullptr
// when the user is not an administrator.
FunctionTestWindow *FunctionTestWindow::open(const WindowContext &context, QWidget *parent)
{
    if (!Rights::isAdministrator()) {
        Prompter::refuse(QString::fromUtf16(Rights::viewRefusal));
        return nullptr;
    }
    return new FunctionTestWindow(context, parent);
}

// The tools and both EditableTable objects are created in the initializer list, so their models
// exist before the body builds the pages that show them.
FunctionTestWindow::FunctionTestWindow(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context),
      m_tools(std::make_unique<admin::FunctionTestTools>(context.database)),
      m_functions(std::make_unique<EditableTable>(context.database, u"wwl_dj"_s)),
      m_rightsRows(std::make_unique<EditableTable>(context.database, u"wwl_user1"_s))
{
    setObjectName(u"Tw_gn_test"_s);
    setWindowTitle(u"功能测试"_s);
    auto *pages = new QTabWidget(this);
    pages->addTab(makeRightsPage(), u"权限"_s);
    pages->addTab(makeTablesPage(), u"功能列表"_s);
    pages->addTab(makeServerPage(), u"数据表"_s);
    pages->addTab(makeSearchPage(), u"搜数据"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    resize(900, 620);
}

// Defined here, where FunctionTestTools and EditableTable are complete types, so the unique_ptr
// members can be destroyed.
FunctionTestWindow::~FunctionTestWindow() = default;

QWidget *FunctionTestWindow::makeRightsPage()
{
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    m_functionCode = new QLineEdit(page);
    m_functionCode->setObjectName(u"F_ID"_s);
    grid->addWidget(new QLabel(u"F_ID"_s, page), 0, 0);
    grid->addWidget(m_functionCode, 0, 1);
    // Lays out one label and box pair per rights column, four pairs per grid row from row 1. For
    // example, placed = 5 gives row 2 with the label in column 2 and the box in column 3. Each box
    // starts as "N" and is kept in m_flags under its column name.
    int placed = 0;
    for (const QString &column : RightsRow::columns()) {
        auto *box = new QLineEdit(u"N"_s, page);
        box->setObjectName(column);
        m_flags.insert(column, box);
        const int line = 1 + placed / 4;
        const int at = (placed % 4) * 2;
        grid->addWidget(new QLabel(column, page), line, at);
        grid->addWidget(box, line, at + 1);
        ++placed;
    }
    QPushButton *everyUser = button(page, u"每个User1除sysop"_s, u"everyUserButton"_s);
    connect(everyUser, &QPushButton::clicked, this, &FunctionTestWindow::addRowsForEveryUser);
    // Row 4 is below the three flag rows that 12 columns would fill.
    grid->addWidget(everyUser, 4, 0, 1, 2);

    // Function code for the administrator row, separate from the F_ID box above.
    m_adminCode = new QLineEdit(page);
    m_adminCode->setObjectName(u"adminF_ID"_s);
    QPushButton *administrator = button(page, u"sysop-User1"_s, u"administratorButton"_s);
    connect(administrator, &QPushButton::clicked, this, &FunctionTestWindow::addAdministratorRow);
    grid->addWidget(new QLabel(u"F_ID"_s, page), 5, 0);
    grid->addWidget(m_adminCode, 5, 1);
    grid->addWidget(administrator, 5, 2, 1, 2);
    grid->setRowStretch(6, 1);
    return page;
}

QWidget *FunctionTestWindow::makeTablesPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);

    // The function list: rows are added and then written together.
    QTableView *functions = tableView(page, u"functionGrid"_s, m_functions->model());
    auto *functionButtons = new QHBoxLayout;
    QPushButton *addFunction = button(page, u"添加"_s, u"addFunctionButton"_s);
    QPushButton *saveFunctions = button(page, u"保存添加"_s, u"saveFunctionsButton"_s);
    QPushButton *cancelFunctions = button(page, u"取消"_s, u"cancelFunctionsButton"_s);
    connect(addFunction, &QPushButton::clicked, this,
            [this, functions] { addAndEdit(*m_functions, functions); });
    // The save error text is filled in by EditableTable and shown as a refusal. Success shows
    // "保存成功".
    connect(saveFunctions, &QPushButton::clicked, this, [this] {
        QString error;
        if (m_functions->save(&error))
            tell(saved);
        else
            Prompter::refuse(error);
    });
    connect(cancelFunctions, &QPushButton::clicked, this, [this] { m_functions->cancel(); });
    for (QPushButton *b : {addFunction, saveFunctions, cancelFunctions})
        functionButtons->addWidget(b);
    functionButtons->addStretch();

    // The rights rows.
    QTableView *rights = tableView(page, u"rightsGrid"_s, m_rightsRows->model());
    auto *rightsButtons = new QHBoxLayout;
    QPushButton *addRight = button(page, u"添加"_s, u"addRightButton"_s);
    QPushButton *editRight = button(page, u"编辑"_s, u"editRightButton"_s);
    QPushButton *deleteRight = button(page, u"删除"_s, u"deleteRightButton"_s);
    QPushButton *cancelRights = button(page, u"取消"_s, u"cancelRightsButton"_s);
    QPushButton *saveRights = button(page, u"保存"_s, u"saveRightsButton"_s);
    connect(addRight, &QPushButton::clicked, this, [this, rights] { addAndEdit(*m_rightsRows, rights); });
    // Only opens an editor when a row is current; otherwise nothing happens.
    connect(editRight, &QPushButton::clicked, this, [rights] {
        if (rights->currentIndex().isValid())
            rights->edit(rights->currentIndex());
    });
    // Removes the current row from the EditableTable; does nothing without a current row.
    connect(deleteRight, &QPushButton::clicked, this, [this, rights] {
        if (rights->currentIndex().isValid())
            m_rightsRows->removeRow(rights->currentIndex().row());
    });
    connect(cancelRights, &QPushButton::clicked, this, [this] { m_rightsRows->cancel(); });
    connect(saveRights, &QPushButton::clicked, this, [this] {
        QString error;
        if (m_rightsRows->save(&error))
            tell(saved);
        else
            Prompter::refuse(error);
    });
    for (QPushButton *b : {addRight, editRight, deleteRight, cancelRights, saveRights})
        rightsButtons->addWidget(b);
    rightsButtons->addStretch();

    layout->addWidget(new QLabel(u"Wwl_dj"_s, page));
    layout->addWidget(functions, 1);
    layout->addLayout(functionButtons);
    layout->addWidget(new QLabel(u"Wwl_user1"_s, page));
    layout->addWidget(rights, 2);
    layout->addLayout(rightsButtons);
    return page;
}

QWidget *FunctionTestWindow::makeServerPage()
{
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    auto *buttons = new QHBoxLayout;
    QPushButton *tables = button(page, u"连接数据表"_s, u"listTablesButton"_s);
    QPushButton *runButton = button(page, u"RUN"_s, u"runButton"_s);
    QPushButton *functions = button(page, u"功能列表"_s, u"listFunctionsButton"_s);
    connect(tables, &QPushButton::clicked, this, &FunctionTestWindow::listTables);
    connect(runButton, &QPushButton::clicked, this, &FunctionTestWindow::run);
    connect(functions, &QPushButton::clicked, this, &FunctionTestWindow::listFunctions);
    for (QPushButton *b : {tables, runButton, functions})
        buttons->addWidget(b);
    buttons->addStretch();

    // Which tab is current decides what run does: the SQL tab runs the text, and the table tab
    // dumps the selected table.
    m_runPages = new QTabWidget(page);
    m_runPages->setObjectName(u"runPages"_s);
    m_tables = new QListWidget(page);
    m_tables->setObjectName(u"tableList"_s);
    m_sql = new QPlainTextEdit(page);
    m_sql->setObjectName(u"sql2"_s);
    m_runPages->addTab(m_tables, u"数据表"_s);
    m_runPages->addTab(m_sql, u"SQL"_s);
    m_functionList = new QListWidget(page);
    m_functionList->setObjectName(u"functionList"_s);

    auto *upper = new QHBoxLayout;
    upper->addWidget(m_runPages, 2);
    upper->addWidget(m_functionList, 1);

    // The result model is owned by the window and refilled by showOutcome; its grid is read-only.
    m_result = new QStandardItemModel(this);
    QTableView *result = tableView(page, u"resultGrid"_s, m_result);
    result->setEditTriggers(QAbstractItemView::NoEditTriggers);

    layout->addLayout(buttons);
    layout->addLayout(upper, 1);
    layout->addWidget(result, 2);
    return page;
}

QWidget *FunctionTestWindow::makeSearchPage()
{
    auto *page = new QWidget(this);
    QPushButton *load = button(page, u"数据显示"_s, u"loadGoodsButton"_s);
    connect(load, &QPushButton::clicked, this, &FunctionTestWindow::loadGoods);
    auto *search = new QLineEdit(page);
    search->setObjectName(u"searchEdit"_s);
    // Every change to the text, including each keystroke, triggers a new timed search.
    connect(search, &QLineEdit::textChanged, this, &FunctionTestWindow::searchGoods);
    m_time = new QLabel(page);
    m_time->setObjectName(u"timeLabel"_s);
    m_rows = new QLabel(page);
    m_rows->setObjectName(u"rowsLabel"_s);
    m_goodsGrid = new QTableView(page);
    m_goodsGrid->setObjectName(u"goodsGrid"_s);
    m_goodsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto *top = new QHBoxLayout;
    top->addWidget(load);
    top->addWidget(new QLabel(u"搜数据"_s, page));
    top->addWidget(search, 1);
    top->addWidget(new QLabel(u"花费时间"_s, page));
    top->addWidget(m_time);
    top->addWidget(new QLabel(u"记录数"_s, page));
    top->addWidget(m_rows);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(m_goodsGrid, 1);
    return page;
}

void FunctionTestWindow::loadGoods()
{
    try {
        // The new dataset is shown in the grid before it replaces m_goods. This way the grid never
        // points at a dataset that the move has just destroyed.
        std::unique_ptr<outside::ClientDataSet> goods =
            admin::FunctionTestTools::openGoods(m_context.appServer);
        m_goodsGrid->setModel(goods.get());
        m_goods = std::move(goods);
    } catch (const db::DbError &e) {
        Prompter::refuse(e.message());
        return;
    }
    m_rows->setText(QString::number(m_goods->recordCount()));
}

void FunctionTestWindow::searchGoods(const QString &text)
{
    // Typing before anything is loaded is ignored.
    if (!m_goods)
        return;
    QElapsedTimer timer;
    timer.start();
    // Only the locate call is timed. A negative row means no match, and then the current row stays
    // where it was.
    const int row = admin::FunctionTestTools::locateSize(*m_goods, text);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (row >= 0) {
        m_goods->setRecNo(row);
        // Selects the gg cell of the found row, so the grid shows the match.
        m_goodsGrid->setCurrentIndex(m_goods->index(row, m_goods->fieldIndex(u"gg"_s)));
    }
    // Printed with six decimals, for example 0.000123 followed by "秒".
    m_time->setText(QString::number(seconds, 'f', 6) + u"秒"_s);
    m_rows->setText(QString::number(m_goods->recordCount()));
}

void FunctionTestWindow::addRowsForEveryUser()
{
    QStringList flags;
    for (const QString &column : RightsRow::columns())
        flags.append(m_flags.value(column)->text());
    // The function code is passed as typed, even when blank; what counts as success is decided by
    // FunctionTestTools.
    if (m_tools->addRowsForEveryUser(m_functionCode->text(), flags))
        tell(saved);
    else
        tell(u"保存不成功"_s);
}

void FunctionTestWindow::addAdministratorRow()
{
    // Unlike the every-user button, a blank code here does nothing and shows no message.
    if (m_adminCode->text().trimmed().isEmpty())
        return;
    if (m_tools->addAdministratorRow(m_adminCode->text()))
        tell(saved);
    else
        tell(u"保存不成功！"_s);
}

void FunctionTestWindow::showOutcome(const QStringList &columns, const QList<QVariantList> &rows)
{
    // clear also drops the old headers, so a result with fewer columns shows no stale ones.
    m_result->clear();
    m_result->setColumnCount(int(columns.size()));
    m_result->setHorizontalHeaderLabels(columns);
    for (const QVariantList &row : rows) {
        QList<QStandardItem *> items;
        for (const QVariant &value : row)
            items.append(new QStandardItem(db::valueText(value)));
        m_result->appendRow(items);
    }
}

void FunctionTestWindow::run()
{
    admin::FunctionTestTools::SqlOutcome outcome;
    // The SQL tab runs the typed text as a whole. Otherwise the selected table is dumped, and with
    // no selection nothing happens.
    if (m_runPages->currentWidget() == m_sql) {
        outcome = m_tools->runSql(m_sql->toPlainText());
    } else {
        const QListWidgetItem *table = m_tables->currentItem();
        if (!table)
            return;
        outcome = m_tools->tableRows(table->text());
    }
    if (!outcome.ok) {
        // Everything the text did was rolled back.
        Prompter::refuse(outcome.error);
        return;
    }
    showOutcome(outcome.columns, outcome.rows);
    // What the grids of the other page show may have changed.
    m_functions->reload();
    m_rightsRows->reload();
}

void FunctionTestWindow::listTables()
{
    QStringList names;
    try {
        // GetAllTables fills names. On a DbError the previous list stays on screen.
        m_context.appServer.GetAllTables(names);
    } catch (const db::DbError &e) {
        Prompter::refuse(e.message());
        return;
    }
    m_tables->clear();
    for (const QString &name : std::as_const(names)) {
        auto *item = new QListWidgetItem(name, m_tables);
        // Each table is listed as a checkable item that starts unchecked.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

void FunctionTestWindow::listFunctions()
{
    int count = 0;
    QStringList codes, names, groups, marks;
    try {
        // GetFuncs returns a count and four parallel lists.
        m_context.appServer.GetFuncs(count, codes, names, groups, marks);
    } catch (const db::DbError &e) {
        Prompter::refuse(e.message());
        return;
    }
    m_functionList->clear();
    // Joins code, name, group and mark with "-". value(i) gives an empty string when a list is
    // shorter than count, so no index goes out of range.
    for (int i = 0; i < count; ++i)
        m_functionList->addItem(
            QStringList{codes.value(i), names.value(i), groups.value(i), marks.value(i)}.join(u"-"_s));
}

} // namespace zivo::ui
