/*
 * Shows the login form and leaves every decision to LoginService. prepare() fills the title, the
 * user list and the stored name from the service, and it returns false when the service cannot
 * prepare. okClicked() hands the typed name and password to attempt() and turns the outcome into
 * accept, retry or reject. cancelClicked() asks the service to cancel and clears the fields only
 * when that works. Exit rejects at once, and because no button is default, Return only moves from
 * the name to the password and logs in from the password.
 */
#include "LoginDialog.h"

#include "core/app/LoginService.h"
#include "core/common/Prompter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

LoginDialog::LoginDialog(app::LoginService &service, const QString &imagesDir, QWidget *parent)
    : QDialog(parent), m_service(service)
{
    setObjectName(u"TWFMlogin"_s);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_banner = new QLabel(this);
    // The banner is always shown at 288 by 50 pixels, scaled from whatever size the file has; a
    // file that cannot be read leaves it blank.
    m_banner->setFixedSize(288, 50);
    m_banner->setScaledContents(true);
    m_banner->setPixmap(QPixmap(imagesDir + u"/Login_01.bmp"_s));

    m_user = new QComboBox(this);
    m_user->setObjectName(u"UserBox"_s);
    m_user->setEditable(true);
    m_user->setInsertPolicy(QComboBox::NoInsert);

    m_password = new QLineEdit(this);
    m_password->setObjectName(u"PassBox"_s);
    // At most 12 characters can be typed.
    m_password->setMaxLength(12);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(u"QLineEdit { lineedit-password-character: 42; }"_s); // shown as "*"

    // Both label texts come from the service when the dialog is built, before prepare() runs.
    auto *initial = new QLabel(m_service.initialPasswordLabel(), this);
    m_version = new QLabel(m_service.versionLabel(), this);
    m_version->setObjectName(u"VersionLabel"_s);
    auto *credit = new QLabel(u"ZiVo 仓库管理系统"_s, this);
    credit->setStyleSheet(u"color: grey;"_s);

    m_ok = new QPushButton(u"确  定 &O"_s, this);
    m_cancel = new QPushButton(u"取  消 &C"_s, this);
    m_exit = new QPushButton(u"退  出 &E"_s, this);
    // Enter belongs to the boxes (move on, or log in), not to a default button.
    for (QPushButton *b : {m_ok, m_cancel, m_exit}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto *fields = new QGridLayout;
    fields->addWidget(new QLabel(u"用户名(Name)："_s, this), 0, 0);
    fields->addWidget(m_user, 0, 1);
    fields->addWidget(new QLabel(u"密    码(Pass)："_s, this), 1, 0);
    fields->addWidget(m_password, 1, 1);
    fields->addWidget(initial, 2, 1);
    fields->addWidget(m_version, 3, 1, Qt::AlignRight);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_banner, 0, Qt::AlignHCenter);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(credit, 0, Qt::AlignHCenter);

    // Return in the editable box, or picking a user from its list, moves the focus to the
    // password.
    connect(m_user->lineEdit(), &QLineEdit::returnPressed, m_password, qOverload<>(&QWidget::setFocus));
    connect(m_user, &QComboBox::activated, m_password, qOverload<>(&QWidget::setFocus));
    connect(m_password, &QLineEdit::returnPressed, this, &LoginDialog::okClicked);
    connect(m_ok, &QPushButton::clicked, this, &LoginDialog::okClicked);
    connect(m_cancel, &QPushButton::clicked, this, &LoginDialog::cancelClicked);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
}

bool LoginDialog::prepare()
{
    const QString stored = m_service.storedLoginName();
    // On failure the dialog keeps no title and no user items, and the caller gets false.
    if (!m_service.prepare())
        return false;
    setWindowTitle(m_service.companyName());
    // In an editable box, adding items to an empty list makes the first one current, so the stored
    // name is put back as the text afterwards.
    m_user->addItems(m_service.userItems());
    m_user->setEditText(stored);
    m_password->setFocus();
    return true;
}

void LoginDialog::okClicked()
{
    // For an editable box, currentText() is the typed text, so a name not in the list is tried as
    // well.
    switch (m_service.attempt(m_user->currentText(), m_password->text())) {
    case app::LoginService::Outcome::LoggedIn:
        accept();
        break;
    // The typed name stays and only the password is emptied, ready for another try.
    case app::LoginService::Outcome::Refused:
        m_password->clear();
        m_password->setFocus();
        break;
    case app::LoginService::Outcome::ServerBusy:
    // Both end the dialog as rejected, with the same result as Exit.
    case app::LoginService::Outcome::TooManyAttempts:
        reject();
        break;
    }
}

void LoginDialog::cancelClicked()
{
    QString error;
    // On failure the service's error text is shown and the fields keep what was typed.
    if (!m_service.cancel(&error)) {
        Prompter::instance().message(u"错误"_s, error, PromptIcon::Error);
        return;
    }
    // Removes the listed users as well as the text; only prepare() adds them again.
    m_user->clear();
    m_user->setEditText(QString());
    m_password->clear();
}

} // namespace zivo::ui
