/*
 * Builds the operation-log viewer: two date boxes that open on the current month, five buttons,
 * and a grid whose rows are coloured by their "jl" column. "显示数据" runs the log query for the
 * chosen dates through the grid. Only when that succeeds does it record the period, and export,
 * backup and clearing check that record and use it rather than the date boxes. The show right and
 * the administrator check are read once in the constructor. The export and print rights are
 * applied on every show event.
 */
#include "OperationLogWindow.h"

#include "core/admin/OperationLogList.h"
#include "core/app/FunctionCaption.h"
#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/QueryFailure.h"
#include "core/common/Rights.h"
#include "core/gridtools/SqlTableSource.h"
#include "database/DbError.h"
#include "ui/common/ProgramWindow.h"
#include "ui/gridtools/DataGrid.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

using admin::OperationLogList;

namespace {

// These are the prompt title and texts. Each "nothing to …" text appears when its button is
// pressed before any list has succeeded.
const QString kTitle = u"提示"_s;
const QString kNothingToExport = u"当前没数据要导出？请确认是否有数据显示！"_s;
const QString kNothingToBackUp = u"当前没数据要备份？请确认是否有数据显示！"_s;
const QString kNothingToClear = u"当前没数据要删除？请确认是否有数据显示！"_s;
const QString kClearQuestion = u"确定要清空当前日期范围内的数据吗？"_s;
const QString kCleared = u"数据清空完毕！"_s;
const QString kConnectionFailed = u"数据库连接出错,请联系管理员。"_s;
// The file name both exports propose.
const QString kExportName = u"file1"_s;

} // namespace

OperationLogWindow::OperationLogWindow(const WindowContext &context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QString::fromUtf16(windowName));
    setWindowTitle(functionCaption(QString::fromUtf16(caption), OperationLogList::functionCode.toString()));

    // The period opens on today's month, bounded as OperationLogList counts a month: monthStart
    // and monthEnd of the same date.
    const QDate today = Clock::today();
    m_from = new QDateEdit(OperationLogList::monthStart(today), this);
    m_from->setObjectName(u"fromDate"_s);
    m_to = new QDateEdit(OperationLogList::monthEnd(today), this);
    m_to->setObjectName(u"toDate"_s);
    for (QDateEdit *edit : {m_from, m_to}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(u"yyyy-MM-dd"_s);
    }

    m_show = new QPushButton(u"显示数据"_s, this);
    m_show->setObjectName(u"showButton"_s);
    m_export = new QPushButton(u"导出Excel"_s, this);
    m_export->setObjectName(u"exportButton"_s);
    m_backup = new QPushButton(u"日记备份"_s, this);
    m_backup->setObjectName(u"backupButton"_s);
    m_clear = new QPushButton(u"日记清空"_s, this);
    m_clear->setObjectName(u"clearButton"_s);
    m_print = new QPushButton(u"打  印 &P"_s, this);
    m_print->setObjectName(u"printButton"_s);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"时间"_s, this));
    top->addWidget(m_from);
    top->addWidget(new QLabel(u"至"_s, this));
    top->addWidget(m_to);
    for (QPushButton *button : {m_show, m_export, m_backup, m_clear, m_print})
        top->addWidget(button);
    top->addStretch(1);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    // Rows shown are the log's rows: taking some out of the result would only hide them.
    m_grid->setRowRemovalAllowed(false);
    // This is called for each row as the grid paints, and it looks the column up by name each
    // time. With no source yet, or a result without a "jl" column, every row keeps the grid's own
    // colour.
    m_grid->setRowTextColor([this](int row) -> QColor {
        gridtools::GridSource *source = m_grid->source();
        if (!source)
            return {};
        const int column = gridtools::columnIndex(source->columns(), u"jl"_s);
        return column < 0 ? QColor() : actionColor(source->text(row, column));
    });

    auto *box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(m_grid, 1);

    // Showing needs just one of the add, edit and remove rights not refused. With all three
    // refused the button stays disabled and showData() returns false at once.
    const Rights::Operations rights =
        Rights::operations(m_context.database, OperationLogList::functionCode.toString());
    m_show->setEnabled(Rights::notRefused(rights.add) || Rights::notRefused(rights.edit) ||
                       Rights::notRefused(rights.remove));
    // Backing up and clearing the log are the administrator's alone.
    m_administrator = Rights::isAdministrator();
    // The buttons are hidden rather than disabled. backUp() and clearLog() still test the flag,
    // because they can be called without the button.
    m_backup->setVisible(m_administrator);
    m_clear->setVisible(m_administrator);

    connect(m_show, &QPushButton::clicked, this, &OperationLogWindow::showData);
    connect(m_export, &QPushButton::clicked, this, &OperationLogWindow::exportData);
    connect(m_backup, &QPushButton::clicked, this, &OperationLogWindow::backUp);
    connect(m_clear, &QPushButton::clicked, this, &OperationLogWindow::clearLog);
    connect(m_print, &QPushButton::clicked, this, &OperationLogWindow::print);
}

OperationLogWindow::~OperationLogWindow() = default;

QColor OperationLogWindow::actionColor(const QString &action)
{
    switch (OperationLogList::markOf(action)) {
    case OperationLogList::Mark::Removal:
        return QColor(Qt::red);
    case OperationLogList::Mark::Change:
        return QColor(Qt::magenta); // fuchsia
    case OperationLogList::Mark::None:
        break;
    }
    return {};
}

bool OperationLogWindow::showData()
{
    // This is the same check a user meets on the button: called directly while it is disabled,
    // nothing is queried.
    if (!m_show->isEnabled())
        return false;
    return list(m_from->date(), m_to->date());
}

bool OperationLogWindow::list(const QDate &from, const QDate &to)
{
    gridtools::SqlTableSource *source =
        m_grid->showQuery(m_context.database, OperationLogList::query(from, to));
    // showQuery gives back the grid's new source, whose error text is empty when the query ran. On
    // failure m_hasShown and the last period stay as they were.
    if (!source->errorString().isEmpty()) {
        QueryFailure::show(source->errorString());
        return false;
    }
    // Only a successful list records the period, and clearLog later removes rows by exactly these
    // two dates.
    m_hasShown = true;
    m_shownFrom = from;
    m_shownTo = to;
    return true;
}

bool OperationLogWindow::exportAs(const QString &noDataText)
{
    // Nothing has been listed yet, so the caller's own text is shown; export and backup word the
    // same case differently.
    if (!m_hasShown) {
        Prompter::instance().message(kTitle, noDataText, PromptIcon::Information);
        return false;
    }
    // The grid's title holds the proposed file name only during the export. It is reset to empty
    // afterwards, whether or not the export went through.
    m_grid->setTitle(kExportName);
    const bool exported = m_grid->exportGrid();
    m_grid->setTitle({});
    return exported;
}

bool OperationLogWindow::exportData()
{
    return exportAs(kNothingToExport);
}

bool OperationLogWindow::backUp()
{
    // For anyone but the administrator this returns false without a prompt, as the button is
    // hidden.
    if (!m_administrator)
        return false;
    return exportAs(kNothingToBackUp);
}

bool OperationLogWindow::clearLog()
{
    if (!m_administrator)
        return false;
    if (!m_hasShown) {
        Prompter::instance().message(kTitle, kNothingToClear, PromptIcon::Information);
        return false;
    }
    // Only a Yes answer goes on. Any other answer returns false with nothing removed.
    if (Prompter::instance().message(kTitle, kClearQuestion, PromptIcon::Question, PromptButtons::YesNo) !=
        PromptAnswer::Yes)
        return false;
    // The rows of the period listed, whatever the date boxes were changed to since.
    try {
        // On a database error the failure is logged and shown as a connection problem. The grid
        // keeps its rows and the period stays recorded.
        OperationLogList(m_context.database).clear(m_shownFrom, m_shownTo);
    } catch (const db::DbError &e) {
        qWarning("operation log not cleared: %s", qUtf8Printable(e.message()));
        Prompter::instance().message(kTitle, kConnectionFailed, PromptIcon::Error);
        return false;
    }
    Prompter::instance().message(kTitle, kCleared, PromptIcon::Information, PromptButtons::YesNo);
    // Relisting the same period shows what is left. Its outcome is not checked, so the method
    // returns true once the removal succeeded.
    list(m_shownFrom, m_shownTo);
    return true;
}

void OperationLogWindow::print()
{
    m_grid->printPreview();
}

void OperationLogWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The rights are handed over after the window is made, before it shows.
    const WindowRights rights = ProgramWindow::rightsOf(this);
    // Export and print follow the window's current rights. The backup button is left as the
    // administrator check set it.
    m_export->setEnabled(rights.mayExport());
    m_print->setEnabled(rights.mayPrint());
    m_grid->updateTools();
}

} // namespace zivo::ui
