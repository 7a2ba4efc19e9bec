/*
 * Builds the modal password dialog from the current login. The user's code and name are shown
 * read-only, followed by three masked boxes of at most 12 characters and three buttons. Saving
 * hands the three texts to UserAccounts::changePassword, which decides the outcome; the dialog
 * only shows its message, and on success clears the boxes and closes. An event filter on the
 * password boxes and the save button turns Enter into a step to the next box and, at the end, a
 * save.
 */
#include "PasswordWindow.h"

#include "core/admin/UserAccounts.h"
#include "core/common/LoginContext.h"
#include "core/common/Prompter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

using admin::UserResult;

PasswordWindow::PasswordWindow(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_db(context.database)
{
    setObjectName(u"Tw_mp"_s);
    setWindowTitle(u"密码修改"_s);
    setModal(true);

    const LoginContext &login = LoginContext::current();
    // These read-only boxes show the login's code and name. They are not kept as fields, since
    // nothing reads them after building.
    auto shown = [this](const QString &name, const QString &value) {
        auto *box = new QLineEdit(value, this);
        box->setObjectName(name);
        box->setReadOnly(true);
        return box;
    };
    // Each password box is masked, capped at 12 characters, and watched by this dialog so that
    // eventFilter sees its Enter key.
    auto password = [this](const QString &name) {
        auto *box = new QLineEdit(this);
        box->setObjectName(name);
        box->setEchoMode(QLineEdit::Password);
        box->setMaxLength(12);
        box->installEventFilter(this);
        return box;
    };
    QLineEdit *code = shown(u"codeEdit"_s, login.userCode);
    QLineEdit *name = shown(u"nameEdit"_s, login.userName);
    m_old = password(u"oldPasswordEdit"_s);
    m_new = password(u"newPasswordEdit"_s);
    m_confirmation = password(u"confirmationEdit"_s);

    auto *fields = new QGridLayout;
    int line = 0;
    for (const auto &[label, box] :
         {std::pair{u"用户编号："_s, code}, std::pair{u"用户名称："_s, name}, std::pair{u"旧密码："_s, m_old},
          std::pair{u"新密码："_s, m_new}, std::pair{u"确认密码："_s, m_confirmation}}) {
        fields->addWidget(new QLabel(label, this), line, 0);
        fields->addWidget(box, line, 1);
        ++line;
    }

    auto button = [this](const QString &caption, const QString &objectName) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(objectName);
        // The buttons are not auto-default, so none becomes the dialog's default, and Enter is
        // left to the filter.
        b->setAutoDefault(false);
        return b;
    };
    m_save = button(u"保 存 &S"_s, u"saveButton"_s);
    // The save button is watched as well, as the last step of the Enter chain.
    m_save->installEventFilter(this);
    QPushButton *cancel = button(u"取 消 &C"_s, u"cancelButton"_s);
    QPushButton *quit = button(u"退 出 &Q"_s, u"quitButton"_s);
    connect(m_save, &QPushButton::clicked, this, &PasswordWindow::save);
    // Cancel only empties the three boxes and keeps the dialog open, while quit rejects it.
    connect(cancel, &QPushButton::clicked, this, &PasswordWindow::clearBoxes);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(cancel);
    buttons->addWidget(quit);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // Focus starts in the old password box, the first step of the Enter chain.
    m_old->setFocus();
}

void PasswordWindow::save()
{
    // changePassword checks the three texts together, and its status and message decide what is
    // shown.
    const UserResult result =
        admin::UserAccounts::changePassword(m_db, m_old->text(), m_new->text(), m_confirmation->text());
    if (!result.ok()) {
        // A Failed status is shown as a refusal and any other failure as information. In both
        // cases the boxes keep what was typed.
        if (result.status == UserResult::Status::Failed)
            Prompter::refuse(result.message);
        else
            Prompter::info(result.message);
        return;
    }
    // On success the message is shown first, and only then are the boxes cleared and the dialog
    // accepted.
    Prompter::info(result.message);
    clearBoxes();
    accept();
}

void PasswordWindow::clearBoxes()
{
    m_old->clear();
    m_new->clear();
    m_confirmation->clear();
}

bool PasswordWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Enter moves from the old password to the new one, to the confirmation, to "保 存 &S".
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_old)
                m_new->setFocus();
            else if (watched == m_new)
                m_confirmation->setFocus();
            else if (watched == m_confirmation)
                m_save->setFocus();
            else if (watched == m_save)
                m_save->click(); // where the Enters led, Enter saves
            else
                return QDialog::eventFilter(watched, event);
            // Enter was handled for one of the four watched widgets and is not passed on.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zivo::ui
