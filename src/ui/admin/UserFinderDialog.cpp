/*
 * Builds the user search dialog over a UserAccounts object it borrows, not owns. The dialog has a
 * condition list (code, name, department), a text box, a read-only grid with single-row selection,
 * and three buttons. "刷新 &R" asks UserAccounts::find for the chosen column and text, keeps the
 * result in m_found and refills the grid from it in the same order. Double-clicking a cell or
 * pressing "选 定 &X" accepts the dialog. chosenRow() then maps the grid's current row back to an
 * index into m_found.
 */
#include "UserFinderDialog.h"

#include "core/common/Prompter.h"
#include "database/DbError.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

using admin::UserAccounts;

UserFinderDialog::UserFinderDialog(UserAccounts &accounts, QWidget *parent)
    : QDialog(parent), m_accounts(accounts)
{
    setObjectName(u"Twfind"_s);
    setWindowTitle(u"查找"_s);

    m_condition = new QComboBox(this);
    m_condition->setObjectName(u"conditionBox"_s);
    // Each item carries its FindColumn as an int, which requery() reads back through
    // currentData().
    m_condition->addItem(u"用户编号"_s, int(UserAccounts::FindColumn::Code));
    m_condition->addItem(u"用户名"_s, int(UserAccounts::FindColumn::Name));
    m_condition->addItem(u"部门"_s, int(UserAccounts::FindColumn::Department));
    // No condition until the user picks one.
    m_condition->setCurrentIndex(-1);
    m_text = new QLineEdit(this);
    m_text->setObjectName(u"textEdit"_s);
    m_text->installEventFilter(this);

    // The grid starts with no rows and three columns; only requery() adds rows.
    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(u"userGrid"_s);
    m_grid->setHorizontalHeaderLabels({u"用户编号"_s, u"用户名"_s, u"部门"_s});
    // Cells cannot be edited, and a click selects the whole row, one row at a time.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // A double-click accepts just like "选 定 &X", with the clicked cell's row already current.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, &UserFinderDialog::chooseCurrent);

    auto button = [this](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    m_requery = button(u"刷新 &R"_s, u"refreshButton"_s);
    QPushButton *choose = button(u"选 定 &X"_s, u"chooseButton"_s);
    QPushButton *quit = button(u"退 出 &Q"_s, u"quitButton"_s);
    connect(m_requery, &QPushButton::clicked, this, &UserFinderDialog::requery);
    connect(choose, &QPushButton::clicked, this, &UserFinderDialog::chooseCurrent);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"条件："_s, this));
    top->addWidget(m_condition);
    top->addWidget(m_text, 1);
    top->addWidget(m_requery);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(choose);
    buttons->addWidget(quit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    resize(460, 320);
}

int UserFinderDialog::chosenRow() const
{
    const int row = m_grid->currentRow();
    // currentRow() is -1 when no row is current, and that case or any row past m_found gives 0.
    // For example, accepting before clicking any row yields index 0.
    return row >= 0 && row < m_found.size() ? row : 0;
}

void UserFinderDialog::requery()
{
    // Index -1 means no condition has been picked yet. The user is told and nothing is searched.
    if (m_condition->currentIndex() < 0) {
        Prompter::info(QString::fromUtf16(admin::usertexts::chooseCondition));
        return;
    }
    const auto column = UserAccounts::FindColumn(m_condition->currentData().toInt());
    try {
        m_found = m_accounts.find(column, m_text->text());
    } catch (const db::DbError &e) {
        Prompter::refuse(e.message());
        return;
    }
    // This flag is set only after a search succeeded, including one that found nobody.
    m_requeried = true;
    // The grid is emptied and rebuilt in m_found's order, so grid row n always shows m_found[n].
    m_grid->setRowCount(0);
    for (const admin::UserAccount &a : std::as_const(m_found)) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        m_grid->setItem(row, 0, new QTableWidgetItem(a.code));
        m_grid->setItem(row, 1, new QTableWidgetItem(a.name));
        m_grid->setItem(row, 2, new QTableWidgetItem(a.department));
    }
    // The first found user becomes current, so pressing "选 定 &X" right after a search picks that
    // user.
    if (!m_found.isEmpty())
        m_grid->setCurrentCell(0, 0);
}

void UserFinderDialog::chooseCurrent()
{
    // This accepts whatever row is current, with no check of its own.
    accept();
}

bool UserFinderDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in the text moves on to "刷新 &R".
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Focus moves to "刷新 &R" without searching, and the key is not passed on.
            m_requery->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zivo::ui
