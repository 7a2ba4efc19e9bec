#pragma once

#include "core/admin/UserAccounts.h"
#include "core/common/Rights.h"
#include "ui/common/WindowContext.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zivo::ui {

// Users and their rights ("用户与权限配置", function 1003). The upper half edits the accounts one at a
// time (there is no list of them, only "前一个"/"后一个" and the finder); the lower half shows the
// function tree and, for the shown account and the chosen function, the flags of its rights row.
//
// Two states: browsing and editing an account; each flips the account buttons, the account boxes, the
// rights panel and the tree. Passwords are never shown: the boxes start empty on every edit, and
// leaving both empty keeps the stored one.
class UserRightsWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int functionCode = 1003;

    // Reads the accounts and the function tree. Throws std::exception when they cannot be read (the
    // main window shows why).
    explicit UserRightsWindow(const WindowContext &context, QWidget *parent = nullptr);
    ~UserRightsWindow() override;

    bool isEditing() const { return m_editing; }
    // The accounts the window steps through and the one shown; nothing when there are none.
    const QList<admin::UserAccount> &accountList() const { return m_accounts; }
    std::optional<admin::UserAccount> shownAccount() const;
    QTreeWidget *functionTree() const { return m_tree; }
    // The tree's item of a function; nullptr when it is not shown.
    QTreeWidgetItem *functionItem(const QString &functionCode) const;

    // The buttons, as a user presses them.
    void addAccount();
    void editAccount();
    void deleteAccount();
    void saveAccount();
    void cancelEditing();
    void findUser();
    void showFollowing(); // "前一个"
    void showPreceding(); // "后一个"
    void refresh();
    void pickDepartment();
    void chooseFunction(QTreeWidgetItem *item);
    void selectAllFlags();
    void saveRights();

private:
    QPushButton *makeButton(const QString &text, const QString &name, void (UserRightsWindow::*slot)());
    QWidget *makeAccountPanel();
    QWidget *makeRightsPanel();
    // Rights, accounts and tree read afresh, the rights panel emptied. Throws DbError.
    // Reads everything again as on opening; the account of that code stays shown (else the shown one).
    void loadAll(const QString &shownCode = {});
    void setEditing(bool editing);
    void showAccount(int index);
    void fillAccountBoxes(const admin::UserAccount &account);
    void clearRightsPanel();
    void buildTree();
    void reloadAccounts(const QString &code = {});
    bool panelFilled() const;

    WindowContext m_context;
    std::unique_ptr<admin::UserAccounts> m_store;
    Rights::Operations m_rights;

    QList<admin::UserAccount> m_accounts;
    int m_index = -1;
    bool m_editing = false;
    bool m_adding = false;

    QWidget *m_accountPanel = nullptr;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_confirmation = nullptr;
    QLineEdit *m_department = nullptr;
    QLineEdit *m_created = nullptr;
    QCheckBox *m_disabled = nullptr;
    QPushButton *m_departmentButton = nullptr;

    QList<QPushButton *> m_browsingButtons;
    QList<QPushButton *> m_editingButtons;

    QTreeWidget *m_tree = nullptr;
    QWidget *m_rightsPanel = nullptr;
    QLineEdit *m_panelUser = nullptr;
    QLineEdit *m_panelName = nullptr;
    QLineEdit *m_panelFunction = nullptr;
    QHash<QString, QCheckBox *> m_flagBoxes; // by column of wwl_user1
    QCheckBox *m_selectAll = nullptr;
    QString m_panelFunctionCode;
    bool m_buildingTree = false;
};

} // namespace zivo::ui
