/*
 * Drives the users-and-rights window: the constructor builds the account boxes, the account
 * buttons, the function tree and the rights panel, then loadAll reads rights, accounts and tree
 * through a UserAccounts store. m_accounts and m_index are the state every button works on, and
 * showAccount is where m_index moves and the account boxes are filled. setEditing switches between
 * browsing and editing; addAccount and editAccount enter editing, and saveAccount and
 * cancelEditing lead back. Choosing a tree item loads the shown account's rights row for that
 * function into the flag boxes, and saveRights writes the boxes back over a freshly read copy of
 * that row.
 */
#include "UserRightsWindow.h"

#include "UserFinderDialog.h"
#include "core/app/FunctionCaption.h"
#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/common/LookupNames.h"
#include "core/common/Prompter.h"
#include "database/DbError.h"
#include "ui/common/NamedLookup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

using admin::RightsRow;
using admin::UserAccount;
using admin::UserResult;
namespace texts = admin::usertexts;

namespace {

// Wraps a null-terminated UTF-16 literal, as used for the flag table and the shared message texts,
// in a QString.
QString text(const char16_t *t)
{
    return QString::fromUtf16(t);
}

// The flag boxes of the rights panel, in the panel's order; WGB is kept but not shown.
struct FlagBox {
    // The rights-row column the box stands for; it is both the box's object name and its key in
    // m_flagBoxes.
    const char16_t *column;
    const char16_t *label;
};
constexpr FlagBox flagBoxes[] = {
    {u"DSP", u"查看："}, {u"ADP", u"增加："},      {u"EDP", u"编辑："}, {u"ZFP", u"作废："},
    {u"DLP", u"删除："}, {u"PRP", u"打印："},      {u"JJ", u"单价："},  {u"JE", u"金额："},
    {u"SHP", u"审核："}, {u"EXE", u"导出Excel："},
};

// Item data slot holding a function's code; only function items (children) set it, so group items
// read back an empty string.
constexpr int codeRole = Qt::UserRole;

// A password box: at most 12 characters, shown as "*".
QLineEdit *passwordBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setEchoMode(QLineEdit::Password);
    box->setMaxLength(12);
    return box;
}

} // namespace

// The window's title comes from the caption text and functionCode, and the window's object name is
// fixed.
UserRightsWindow::UserRightsWindow(const WindowContext &context, QWidget *parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(u"TWqx"_s);
    setWindowTitle(functionCaption(text(texts::caption), functionCode));

    auto *accountButtons = new QHBoxLayout;
    QPushButton *add = makeButton(u"增 加 &A"_s, u"addButton"_s, &UserRightsWindow::addAccount);
    QPushButton *edit = makeButton(u"编 辑 &E"_s, u"editButton"_s, &UserRightsWindow::editAccount);
    QPushButton *remove = makeButton(u"删 除 &D"_s, u"deleteButton"_s, &UserRightsWindow::deleteAccount);
    QPushButton *save = makeButton(u"保 存 &S"_s, u"saveButton"_s, &UserRightsWindow::saveAccount);
    QPushButton *cancel = makeButton(u"取 消 &C"_s, u"cancelButton"_s, &UserRightsWindow::cancelEditing);
    QPushButton *find = makeButton(u"查找用户"_s, u"findButton"_s, &UserRightsWindow::findUser);
    QPushButton *following = makeButton(u"前一个"_s, u"followingButton"_s, &UserRightsWindow::showFollowing);
    QPushButton *preceding = makeButton(u"后一个"_s, u"precedingButton"_s, &UserRightsWindow::showPreceding);
    QPushButton *refreshButton = makeButton(u"刷  新 &R"_s, u"refreshButton"_s, &UserRightsWindow::refresh);
    QPushButton *quit = makeButton(u"退 出 &Q"_s, u"quitButton"_s, nullptr);
    // Quit has no slot through makeButton and is wired straight to close().
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    // Save and cancel are enabled only while editing; all the other account buttons only while
    // browsing, so refresh, find and stepping cannot run in the middle of an edit.
    m_browsingButtons = {add, edit, remove, find, following, preceding, refreshButton, quit};
    m_editingButtons = {save, cancel};
    for (QPushButton *b : {add, edit, remove, save, cancel, find, following, preceding, refreshButton, quit})
        accountButtons->addWidget(b);

    m_accountPanel = makeAccountPanel();
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(u"functionTree"_s);
    m_tree->setHeaderHidden(true);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // m_buildingTree is set while buildTree fills the tree, so the current-item changes caused
        // by filling and selecting the first item do not each read a rights row.
        if (!m_buildingTree)
            chooseFunction(item);
    });
    // The highlighted function stays current when the panel was cleared (another account shown,
    // an account saved): a click on it must still fill the panel.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (!m_buildingTree && item == m_tree->currentItem() && !panelFilled())
            chooseFunction(item);
    });
    m_rightsPanel = makeRightsPanel();

    auto *lower = new QHBoxLayout;
    lower->addWidget(m_tree, 1);
    lower->addWidget(m_rightsPanel, 2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_accountPanel);
    layout->addLayout(accountButtons);
    layout->addLayout(lower, 1);
    // The store is made after every widget exists and just before loadAll, which needs it; loadAll
    // is not guarded here, so a read failure leaves the constructor with the exception.
    resize(860, 600);

    // When the window was shown: the operation log names it with every edit.
    m_store = std::make_unique<admin::UserAccounts>(context.database, Clock::nowText());
    loadAll();
}

UserRightsWindow::~UserRightsWindow() = default;

QPushButton *UserRightsWindow::makeButton(const QString &caption, const QString &name,
                                          void (UserRightsWindow::*slot)())
{
    auto *button = new QPushButton(caption, this);
    button->setObjectName(name);
    // Without auto-default, Enter in a box presses no button.
    button->setAutoDefault(false);
    // A null slot connects nothing, which lets quit be wired to a different receiver.
    if (slot)
        connect(button, &QPushButton::clicked, this, slot);
    return button;
}

QWidget *UserRightsWindow::makeAccountPanel()
{
    auto *panel = new QGroupBox(this);
    panel->setObjectName(u"accountPanel"_s);
    auto *grid = new QGridLayout(panel);
    m_code = new QLineEdit(panel);
    m_code->setObjectName(u"codeEdit"_s);
    // The code is never typed: it comes from the stored account, or a placeholder text while
    // adding.
    m_code->setReadOnly(true);
    m_name = new QLineEdit(panel);
    m_name->setObjectName(u"nameEdit"_s);
    m_password = passwordBox(panel, u"passwordEdit"_s);
    m_confirmation = passwordBox(panel, u"confirmationEdit"_s);
    m_department = new QLineEdit(panel);
    m_department->setObjectName(u"departmentEdit"_s);
    m_departmentButton = new QPushButton(u"..."_s, panel);
    m_departmentButton->setObjectName(u"departmentButton"_s);
    m_departmentButton->setAutoDefault(false);
    m_departmentButton->setMaximumWidth(30);
    connect(m_departmentButton, &QPushButton::clicked, this, &UserRightsWindow::pickDepartment);
    m_created = new QLineEdit(panel);
    m_created->setObjectName(u"createdEdit"_s);
    // Filled from the account, or from the login date while adding; create receives it as typed
    // here.
    m_created->setReadOnly(true);
    m_disabled = new QCheckBox(u"停用"_s, panel);
    m_disabled->setObjectName(u"disabledBox"_s);

    grid->addWidget(new QLabel(u"用户编号："_s, panel), 0, 0);
    grid->addWidget(m_code, 0, 1);
    grid->addWidget(new QLabel(u"用户名称："_s, panel), 0, 2);
    grid->addWidget(m_name, 0, 3);
    grid->addWidget(new QLabel(u"部门："_s, panel), 0, 4);
    auto *department = new QHBoxLayout;
    department->setSpacing(0);
    department->addWidget(m_department);
    department->addWidget(m_departmentButton);
    grid->addLayout(department, 0, 5);
    grid->addWidget(new QLabel(u"密码："_s, panel), 1, 0);
    grid->addWidget(m_password, 1, 1);
    grid->addWidget(new QLabel(u"确认密码："_s, panel), 1, 2);
    grid->addWidget(m_confirmation, 1, 3);
    grid->addWidget(new QLabel(u"创建日期："_s, panel), 1, 4);
    grid->addWidget(m_created, 1, 5);
    // The grid has six columns per row plus a seventh for the disabled box on the second row.
    grid->addWidget(m_disabled, 1, 6);
    return panel;
}

QWidget *UserRightsWindow::makeRightsPanel()
{
    auto *panel = new QGroupBox(this);
    panel->setObjectName(u"rightsPanel"_s);
    auto *layout = new QVBoxLayout(panel);
    auto *fields = new QGridLayout;
    // The rights panel's user, name and function boxes only display what chooseFunction filled;
    // panelFilled reads them to decide whether a row is loaded.
    auto readOnly = [panel](const QString &name) {
        auto *box = new QLineEdit(panel);
        box->setObjectName(name);
        box->setReadOnly(true);
        return box;
    };
    m_panelUser = readOnly(u"panelUser"_s);
    m_panelName = readOnly(u"panelName"_s);
    m_panelFunction = readOnly(u"panelFunction"_s);
    fields->addWidget(new QLabel(u"用户编号："_s, panel), 0, 0);
    fields->addWidget(m_panelUser, 0, 1);
    fields->addWidget(new QLabel(u"用户名称："_s, panel), 1, 0);
    fields->addWidget(m_panelName, 1, 1);
    fields->addWidget(new QLabel(u"功能采单："_s, panel), 2, 0);
    fields->addWidget(m_panelFunction, 2, 1);
    layout->addLayout(fields);

    auto *flags = new QGridLayout;
    int placed = 0;
    for (const FlagBox &f : flagBoxes) {
        auto *box = new QCheckBox(text(f.label), panel);
        box->setObjectName(text(f.column));
        // Right-to-left puts the label text before the check mark.
        box->setLayoutDirection(Qt::RightToLeft);
        // Five boxes per row: the ten entries give two rows, e.g. the seventh entry (placed 6,
        // "JJ") lands at row 1, column 1.
        flags->addWidget(box, placed / 5, placed % 5);
        m_flagBoxes.insert(text(f.column), box);
        ++placed;
    }
    layout->addLayout(flags);

    auto *buttons = new QHBoxLayout;
    m_selectAll = new QCheckBox(u"全部选择"_s, panel);
    m_selectAll->setObjectName(u"selectAllBox"_s);
    // Connected to clicked, so the box's new state is already set when selectAllFlags reads it.
    connect(m_selectAll, &QCheckBox::clicked, this, &UserRightsWindow::selectAllFlags);
    auto *save = new QPushButton(u"保  存 &S"_s, panel);
    save->setObjectName(u"rightsSaveButton"_s);
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &UserRightsWindow::saveRights);
    buttons->addWidget(m_selectAll);
    buttons->addStretch();
    buttons->addWidget(save);
    layout->addLayout(buttons);

    for (const QString &line :
         {u"使用说明：1、先建立操作用户；如果要对已建立的操作用户进行权限分配，请选择该用户。"_s,
          u"2、选取左边的功能列表菜单，再进行权限分配。"_s, u"3、点选相应的权限，再按《保存》按扭。"_s})
        layout->addWidget(new QLabel(line, panel));
    layout->addStretch();
    return panel;
}

void UserRightsWindow::setEditing(bool editing)
{
    m_editing = editing;
    for (QPushButton *b : std::as_const(m_browsingButtons))
        b->setEnabled(!editing);
    for (QPushButton *b : std::as_const(m_editingButtons))
        b->setEnabled(editing);
    m_accountPanel->setEnabled(editing);
    // The tree and rights panel are disabled while an account is edited, so no rights can be saved
    // against an account whose boxes hold unsaved text.
    m_rightsPanel->setEnabled(!editing);
    m_tree->setEnabled(!editing);
}

std::optional<UserAccount> UserRightsWindow::shownAccount() const
{
    // m_index is -1 when the list is empty; any index outside the list also yields no account.
    if (m_index < 0 || m_index >= m_accounts.size())
        return std::nullopt;
    return m_accounts.at(m_index);
}

QTreeWidgetItem *UserRightsWindow::functionItem(const QString &code) const
{
    // Searches only the two levels buildTree makes: groups and their functions.
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem *group = m_tree->topLevelItem(g);
        for (int f = 0; f < group->childCount(); ++f) {
            if (group->child(f)->data(0, codeRole).toString() == code)
                return group->child(f);
        }
    }
    return nullptr;
}

void UserRightsWindow::fillAccountBoxes(const UserAccount &account)
{
    m_code->setText(account.code);
    m_name->setText(account.name);
    m_department->setText(account.department);
    m_created->setText(account.createdOn);
    // Every box is overwritten, so a default UserAccount empties the panel.
    m_disabled->setChecked(account.disabled);
    // The stored password is a hash and stays where it is.
    m_password->clear();
    m_confirmation->clear();
}

void UserRightsWindow::showAccount(int index)
{
    // Clamps into the list: with 5 accounts, 7 becomes 4 and -1 becomes 0; an empty list gives -1
    // and empty boxes.
    m_index = m_accounts.isEmpty() ? -1 : qBound(0, index, int(m_accounts.size()) - 1);
    fillAccountBoxes(m_index >= 0 ? m_accounts.at(m_index) : UserAccount());
}

void UserRightsWindow::reloadAccounts(const QString &code)
{
    // The whole list is replaced from the store, so any list the finder left behind is dropped
    // here.
    m_accounts = m_store->accounts();
    int index = 0;
    // The last account with the code wins; with no match, or an empty code, the first account is
    // shown.
    for (int i = 0; i < m_accounts.size(); ++i) {
        if (m_accounts.at(i).code == code)
            index = i;
    }
    showAccount(index);
}

void UserRightsWindow::buildTree()
{
    m_buildingTree = true;
    m_tree->clear();
    for (const admin::FunctionGroupNode &group : m_store->functionTree()) {
        auto *groupItem = new QTreeWidgetItem(m_tree, {group.name});
        for (const admin::FunctionNode &function : group.functions) {
            auto *item = new QTreeWidgetItem(groupItem, {function.name});
            item->setData(0, codeRole, function.code);
        }
    }
    m_tree->expandAll();
    // child(0) is null when the first group has no functions, and then no item is made current.
    QTreeWidgetItem *first = m_tree->topLevelItemCount() > 0 ? m_tree->topLevelItem(0)->child(0) : nullptr;
    if (first)
        m_tree->setCurrentItem(first);
    m_buildingTree = false;
}

void UserRightsWindow::refresh()
{
    try {
        // loadAll throws DbError; here it becomes a refusal message and the window keeps whatever
        // it had read before the failure.
        loadAll();
    } catch (const db::DbError &e) {
        Prompter::refuse(e.message());
    }
}

void UserRightsWindow::loadAll(const QString &shownCode)
{
    // The code is taken before the accounts are replaced: an explicit code first, then the shown
    // account's code, else empty, which shows the first account.
    const QString shown = !shownCode.isEmpty() ? shownCode
                          : shownAccount()     ? shownAccount()->code
                                               : QString();
    m_rights = Rights::operations(m_context.database, QString::fromUtf16(admin::UserAccounts::functionCode));
    // chooseFunction ignores null items, so clearing the tree cannot fill the panel.
    m_tree->clear();
    clearRightsPanel();
    reloadAccounts(shown);
    buildTree();
    // Leaves editing even when called after an edit, e.g. from saveAccount.
    setEditing(false);
    // The first function's row of the shown account, as a click on it would show it.
    if (shownAccount() && m_tree->currentItem())
        chooseFunction(m_tree->currentItem());
}

void UserRightsWindow::clearRightsPanel()
{
    m_panelUser->clear();
    m_panelName->clear();
    m_panelFunction->clear();
    // The function code is cleared with the boxes, so saveRights cannot write to a function no
    // longer displayed.
    m_panelFunctionCode.clear();
    for (QCheckBox *box : std::as_const(m_flagBoxes))
        box->setChecked(false);
}

bool UserRightsWindow::panelFilled() const
{
    // All three boxes are set together by chooseFunction, so any empty one means no rights row is
    // loaded.
    return !m_panelUser->text().isEmpty() && !m_panelName->text().isEmpty() &&
           !m_panelFunction->text().isEmpty();
}

void UserRightsWindow::addAccount()
{
    // m_rights is read by loadAll for the users-and-rights function, so a changed right takes
    // effect on refresh.
    if (!Rights::notRefused(m_rights.add)) {
        Prompter::refuse(text(Rights::codeTableRefusal));
        return;
    }
    m_adding = true;
    fillAccountBoxes({});
    // A placeholder only; the real code comes back in the create result and is used to show the
    // new account after saving.
    m_code->setText(text(texts::newCodeShown));
    m_created->setText(LoginContext::current().loginDate);
    setEditing(true);
    m_name->setFocus();
}

void UserRightsWindow::editAccount()
{
    if (!Rights::notRefused(m_rights.edit)) {
        Prompter::refuse(text(Rights::codeTableRefusal));
        return;
    }
    const std::optional<UserAccount> account = shownAccount();
    // An account with an empty code or name counts as none yet.
    if (!account || account->code.isEmpty() || account->name.isEmpty()) {
        Prompter::info(text(texts::addUserFirst));
        return;
    }
    if (admin::UserAccounts::isAdministratorCode(account->code)) {
        Prompter::refuse(text(texts::adminNotEditable));
        return;
    }
    m_adding = false;
    fillAccountBoxes(*account);
    setEditing(true);
    m_name->setFocus();
}

void UserRightsWindow::deleteAccount()
{
    if (!Rights::notRefused(m_rights.remove)) {
        Prompter::refuse(text(Rights::codeTableRefusal));
        return;
    }
    const std::optional<UserAccount> account = shownAccount();
    if (!account) {
        Prompter::info(text(texts::addUserFirst));
        return;
    }
    if (admin::UserAccounts::isAdministratorCode(account->code)) {
        Prompter::refuse(text(texts::adminNotDeletable));
        return;
    }
    // Nothing is removed unless the user confirms.
    if (!Prompter::confirm(text(texts::deleteQuestion)))
        return;
    const UserResult result = m_store->remove(account->code);
    if (result.ok())
        Prompter::info(result.message);
    else
        Prompter::refuse(result.message);
    // Reloads after success or failure; a removed account's code is no longer in the list, so
    // reloadAccounts falls back to the first account.
    refresh();
}

void UserRightsWindow::saveAccount()
{
    // Save is only enabled while editing; this also stops a direct call from saving browsing
    // values.
    if (!m_editing)
        return;
    UserResult result;
    if (m_adding) {
        result = m_store->create(m_name->text(), m_department->text(), m_created->text(), m_password->text(),
                                 m_confirmation->text());
    } else {
        // Keeps the shown account's code and stored fields; only name, department and disabled
        // flag come from the boxes, and empty password boxes are passed as they are.
        UserAccount account = shownAccount().value_or(UserAccount());
        account.name = m_name->text();
        account.department = m_department->text();
        account.disabled = m_disabled->isChecked();
        result = m_store->update(account, m_password->text(), m_confirmation->text());
    }
    switch (result.status) {
    case UserResult::Status::Invalid:
        Prompter::info(result.message);
        // Leaves the typed values and the editing state in place so the user can correct them.
        return; // still editing
    case UserResult::Status::Refused:
    case UserResult::Status::Failed:
        Prompter::refuse(result.message);
        break;
    case UserResult::Status::Done:
        Prompter::info(result.message);
        break;
    }
    // Only a successful result supplies a code; with an empty code loadAll keeps the account that
    // was shown before the edit.
    const QString code = result.ok() ? result.code : QString();
    m_password->clear();
    m_confirmation->clear();
    m_adding = false;
    setEditing(false);
    // Shown again as on opening: the saved account with the first function's rights.
    try {
        loadAll(code);
    } catch (const db::DbError &e) {
        Prompter::refuse(e.message());
    }
}

void UserRightsWindow::cancelEditing()
{
    m_adding = false;
    setEditing(false);
    // Refills the boxes from the list entry, discarding typed text; while adding this shows the
    // account shown before the add.
    showAccount(m_index);
}

void UserRightsWindow::findUser()
{
    // The finder queries through the same store, and exec blocks until it closes.
    UserFinderDialog finder(*m_store, this);
    finder.exec();
    if (!finder.requeried())
        return;
    // The finder re-queried the window's list: it now holds what was found.
    m_accounts = finder.found();
    clearRightsPanel();
    // chosenRow is clamped by showAccount, so an out-of-range row still shows a found account, or
    // none if nothing was found.
    showAccount(finder.chosenRow());
}

void UserRightsWindow::showFollowing()
{
    // The panel is cleared even at the end of the list, where the shown account does not change;
    // the itemClicked handler then lets a click refill it.
    clearRightsPanel();
    if (m_index + 1 < m_accounts.size())
        showAccount(m_index + 1);
}

void UserRightsWindow::showPreceding()
{
    clearRightsPanel();
    if (m_index > 0)
        showAccount(m_index - 1);
}

void UserRightsWindow::pickDepartment()
{
    // The department button sits in the account panel, which is enabled only while editing; this
    // check covers a direct call too.
    if (!m_editing)
        return;
    const LookupChoice picked =
        NamedLookup::run(m_context, lookupnames::GetBuMen.toString(), lookupnames::GetBuMen, this);
    // An empty choice, e.g. a cancelled lookup, keeps the typed department.
    if (!picked.first.isEmpty())
        m_department->setText(picked.first);
}

void UserRightsWindow::chooseFunction(QTreeWidgetItem *item)
{
    // Group items have no parent and no rights row.
    if (!item || !item->parent())
        return; // a group
    const std::optional<UserAccount> account = shownAccount();
    if (!account) {
        Prompter::info(text(texts::noAccountForRights));
        return;
    }
    const QString code = item->data(0, codeRole).toString();
    std::optional<RightsRow> row;
    try {
        row = m_store->rightsRow(account->code, code);
    } catch (const db::DbError &e) {
        Prompter::refuse(e.message());
    }
    clearRightsPanel();
    if (!row)
        return;
    m_panelUser->setText(account->code);
    m_panelName->setText(account->name);
    // A function with code 2001 is shown as its tree text followed by "(ID.2001)".
    m_panelFunction->setText(item->text(0) + u"(ID."_s + code + u")"_s);
    m_panelFunctionCode = code;
    for (auto it = m_flagBoxes.cbegin(); it != m_flagBoxes.cend(); ++it)
        it.value()->setChecked(row->flag(it.key()) == u"Y"_s);
}

void UserRightsWindow::selectAllFlags()
{
    if (!panelFilled()) {
        Prompter::info(text(texts::chooseFunctionFirst));
        // The click has already toggled the box; toggling it back undoes the click when no row is
        // loaded.
        m_selectAll->setChecked(!m_selectAll->isChecked());
        return;
    }
    for (QCheckBox *box : std::as_const(m_flagBoxes))
        box->setChecked(m_selectAll->isChecked());
}

void UserRightsWindow::saveRights()
{
    const std::optional<UserAccount> account = shownAccount();
    // Checked first, so a disabled account is refused even when no function is chosen.
    if (account && account->disabled) {
        Prompter::info(text(texts::userDisabled));
        return;
    }
    if (!panelFilled() || !account) {
        Prompter::info(text(texts::chooseFunctionFirst));
        return;
    }
    // Guards against a panel filled for a different account than the one now shown.
    if (m_panelUser->text() != account->code) {
        Prompter::info(text(texts::wrongUser));
        return;
    }
    std::optional<RightsRow> row;
    try {
        // The row is read again so that only the flag columns change over what is stored.
        row = m_store->rightsRow(account->code, m_panelFunctionCode);
    } catch (const db::DbError &e) {
        Prompter::refuse(e.message());
        return;
    }
    if (!row) {
        Prompter::info(text(texts::chooseFunctionFirst));
        return;
    }
    for (auto it = m_flagBoxes.cbegin(); it != m_flagBoxes.cend(); ++it)
        row->setFlag(it.key(), it.value()->isChecked() ? u"Y"_s : u"N"_s);
    const UserResult result = m_store->saveRights(*row);
    if (!result.ok()) {
        Prompter::info(result.message);
        // On failure the boxes keep the user's choices, so saving can be tried again.
        return;
    }
    // The row as stored, ready for the next change.
    if (QTreeWidgetItem *item = functionItem(m_panelFunctionCode))
        chooseFunction(item);
}

} // namespace zivo::ui
