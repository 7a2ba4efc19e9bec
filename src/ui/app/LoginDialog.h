#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zivo::app {
class LoginService;
}

namespace zivo::ui {

// The login dialog. Accepted when a user logged in; rejected on exit, Esc, a database failure or
// the fourth failed attempt.
class LoginDialog : public QDialog
{
    Q_OBJECT

public:
    LoginDialog(app::LoginService &service, const QString &imagesDir, QWidget *parent = nullptr);

    // Fills the dialog from the database; false when it failed (the message has been shown).
    bool prepare();

    QComboBox *userBox() const { return m_user; }
    QLineEdit *passwordBox() const { return m_password; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *exitButton() const { return m_exit; }

private:
    void okClicked();
    void cancelClicked();

    app::LoginService &m_service;
    QLabel *m_banner;
    QLabel *m_version;
    QComboBox *m_user;
    QLineEdit *m_password;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_exit;
};

} // namespace zivo::ui
