/*
 * Operator look-up window. The constructor reads the active users through the application server
 * into a data set it owns. It shows them in a read-only DataGrid with code, name and department
 * columns through a ModelSource. chooseCurrent maps the grid's current row back to the data set's
 * row and hands that row's bm to choose.
 */
#include "OperatorPicker.h"

#include "core/common/Prompter.h"
#include "core/gridtools/ModelSource.h"
#include "core/masterdata/ActiveUsers.h"
#include "core/outside/ClientDataSet.h"
#include "ui/gridtools/DataGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {

// Shown instead of choosing when the list holds no users.
const QString noOperator = u"请选择具体操作员姓名"_s;

} // namespace

OperatorPicker::OperatorPicker(outside::AppServer &server, QWidget *parent) : LookupWindow(parent)
{
    setObjectName(u"Tw_main_czy"_s);
    setWindowTitle(u"操作员查询"_s);
    // The data set is read before the grid is built because showModel is given it; m_users keeps
    // it alive for as long as the grid shows it.
    m_users = masterdata::openActiveUsers(server);

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setLayoutKey(u"Tw_main_czy"_s, u"DBGridEh1"_s);
    m_grid->setFooterVisible(false);
    m_source = m_grid->showModel(
        m_users.get(),
        {{u"bm"_s, u"操作员编号"_s}, {u"name"_s, u"操作员姓名"_s}, {u"bumen"_s, u"所属部门"_s}});
    m_grid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, &OperatorPicker::chooseCurrent);
    // With the first row current, choosing without clicking takes the first user.
    if (!m_users->isEmpty())
        m_grid->setCurrentRow(0);

    m_choose = new QPushButton(u"选 择 &X"_s, this);
    m_choose->setObjectName(u"chooseButton"_s);
    m_choose->setEnabled(isChoosing());
    m_quit = new QPushButton(u"退 出 &Q"_s, this);
    m_quit->setObjectName(u"quitButton"_s);
    connect(m_choose, &QPushButton::clicked, this, &OperatorPicker::chooseCurrent);
    connect(m_quit, &QPushButton::clicked, this, &OperatorPicker::leaveWithoutChoosing);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_choose);
    buttons->addWidget(m_quit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(420, 360);
}

OperatorPicker::~OperatorPicker() = default;

void OperatorPicker::chooseCurrent()
{
    if (m_users->isEmpty()) {
        Prompter::instance().message(u"提示"_s, noOperator, PromptIcon::Information);
        return;
    }
    // A current row of -1 becomes 0, and a negative source row also falls back to row 0. Example:
    // no current row gives shown 0, and if sourceRow(0) returns -1, the code of data-set row 0 is
    // handed over.
    const int shown = qMax(m_grid->currentRow(), 0);
    const int row = m_source->sourceRow(shown);
    choose(m_users->value(row < 0 ? 0 : row, u"bm"_s).toString());
}

} // namespace zivo::ui
