#pragma once

#include "core/admin/UserAccounts.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zivo::ui {

// The user finder ("查找", Twfind) of the users and rights window: a condition (code, name or
// department) and a text; "刷新 &R" re-queries the window's user list for the accounts whose chosen
// column contains the text, "选 定 &X" or a double click closes it on the chosen account.
class UserFinderDialog : public QDialog
{
    Q_OBJECT

public:
    UserFinderDialog(admin::UserAccounts &accounts, QWidget *parent = nullptr);

    QComboBox *condition() const { return m_condition; }
    QLineEdit *textBox() const { return m_text; }
    QTableWidget *grid() const { return m_grid; }

    // Whether "刷新 &R" re-queried the list; then found() is the list and chosenRow() the account
    // it is positioned on.
    bool requeried() const { return m_requeried; }
    const QList<admin::UserAccount> &found() const { return m_found; }
    int chosenRow() const;

    void requery();
    void chooseCurrent();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    admin::UserAccounts &m_accounts;
    QComboBox *m_condition = nullptr;
    QLineEdit *m_text = nullptr;
    QTableWidget *m_grid = nullptr;
    QPushButton *m_requery = nullptr;
    QList<admin::UserAccount> m_found;
    bool m_requeried = false;
};

} // namespace zivo::ui
