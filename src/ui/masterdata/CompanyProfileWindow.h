#pragma once

#include "ui/common/WindowContext.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;

namespace zivo::ui {

// The company profile ("公司概况"): one form over the single row of wwl_comp. It opens with the row
// ready for editing; "确  定 &O" stores it, "取  消 &C" leaves it as it was. Enter moves to the next
// box. Saving needs the add, edit and delete rights of the function.
class CompanyProfileWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr int functionCode = 2007;

    // Throws std::exception when the row cannot be read (the main window shows why).
    explicit CompanyProfileWindow(const WindowContext &context, QWidget *parent = nullptr);

    // The box of a column of wwl_comp (comp, lxr, lxadd, lxtel, lxfax, lx_email).
    QLineEdit *editor(const QString &column) const;
    QPushButton *okButton() const { return m_ok; }

    void saveAndClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Database &m_db;
    QList<QLineEdit *> m_editors; // in the order of CompanyProfileStore::columns()
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace zivo::ui
