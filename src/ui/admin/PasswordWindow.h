#pragma once

#include "ui/common/WindowContext.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace zivo::ui {

// The logged-in user changes his own password ("密码修改", Tw_mp, modal). The old password is checked
// against the stored hash; the new one is stored hashed.
class PasswordWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PasswordWindow(const WindowContext &context, QWidget *parent = nullptr);

    QLineEdit *oldPassword() const { return m_old; }
    QLineEdit *newPassword() const { return m_new; }
    QLineEdit *confirmation() const { return m_confirmation; }

    void save();
    void clearBoxes();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Database &m_db;
    QLineEdit *m_old = nullptr;
    QLineEdit *m_new = nullptr;
    QLineEdit *m_confirmation = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace zivo::ui
