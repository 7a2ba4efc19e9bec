#pragma once

#include "core/common/Rights.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace zivo::db {
class Database;
}

namespace zivo::admin {

// The texts of the users and rights window and of the password window.
namespace usertexts {
inline constexpr char16_t caption[] = u"用户与权限配置";
inline constexpr char16_t newCodeShown[] = u"自动编号";
inline constexpr char16_t nameOrPasswordEmpty[] = u"用户名和密码不能为空";
inline constexpr char16_t passwordsDiffer[] = u"两个密码不一样";
inline constexpr char16_t added[] = u"您增加的数据保存成功！";
inline constexpr char16_t notProcessed[] = u"您提交的数据无法处理，请核对！";
inline constexpr char16_t saved[] = u"数据保存成功！";
inline constexpr char16_t notSaved[] = u"数据保存不成功,请重新录入！";
inline constexpr char16_t addUserFirst[] = u"请先增加用户。";
inline constexpr char16_t adminNotEditable[] = u"对不起!Sysop用户信息不能编辑.";
inline constexpr char16_t adminNotDeletable[] = u"对不起!Sysop用户信息不能删除.";
inline constexpr char16_t deleteQuestion[] = u"请确认是否要删除？";
inline constexpr char16_t deleted[] = u"数据删除成功！";
inline constexpr char16_t noAccountForRights[] = u"请先建立操作用户，再进行权限分配，谢谢。";
inline constexpr char16_t chooseFunctionFirst[] = u"请先选取左边的功能列表菜单，再进行权限分配，谢谢。";
inline constexpr char16_t userDisabled[] = u"该用户已经停用，不能进行权限分配。";
inline constexpr char16_t wrongUser[] = u"您所选择的用户和权限分配的用户不对，请核对是否正常。";
inline constexpr char16_t mayNotSaveRights[] = u"您没有权限保存";
inline constexpr char16_t chooseCondition[] = u"请选择条件";
// The password window.
inline constexpr char16_t passwordEmpty[] = u"密码不能为空";
inline constexpr char16_t newPasswordsDiffer[] = u"新密码和确认密码不一样";
inline constexpr char16_t oldPasswordWrong[] = u"旧密码错误";
inline constexpr char16_t passwordChanged[] = u"修改密码成功";
} // namespace usertexts

// One account of wwl_user as the users window shows it. The password never leaves the database: it
// is stored as a hash and only ever checked against.
struct UserAccount {
    QString code;          // bm
    QString name;          // name
    QString department;    // bumen
    QString createdOn;     // ST_time, "yyyy-mm-dd"
    QString changedAt;     // EN_time, "yyyy-mm-dd hh:mm:ss"
    bool disabled = false; // Flat "Y"

    bool operator==(const UserAccount &) const = default;
};

// One rights row of wwl_user1: the flags by column, in the order of columns().
struct RightsRow {
    QString userCode;
    QString functionCode;
    QStringList flags;

    // DSP ADP EDP DLP PRP SHP ZFP JJ JE EXE WGB
    static const QStringList &columns();
    QString flag(const QString &column) const;
    void setFlag(const QString &column, const QString &value);

    bool operator==(const RightsRow &) const = default;
};

// The function tree of the rights half: the shown groups, each with its shown functions.
struct FunctionNode {
    QString code; // F_ID
    QString name; // DJ_Name
};
struct FunctionGroupNode {
    QString name; // Y_Name
    QList<FunctionNode> functions;
};

// What became of a step of the users window.
struct UserResult {
    enum class Status {
        Done,    // carried out; message is the success text, code the account's code
        Invalid, // the typed values break a rule; message says which (nothing was written)
        Refused, // not allowed; message says why (nothing was written)
        Failed,  // the database refused; everything of the step was rolled back
    };
    Status status = Status::Failed;
    QString message;
    QString code;

    bool ok() const { return status == Status::Done; }
};

// The user accounts and their rights rows, as the users and rights window (function 1003) keeps them.
// The administrator's account is never listed, found, edited or deleted here.
//
// The add, edit, delete and the rights save ask the operator's rights row of 1003 themselves, as the
// window does when its buttons are pressed, so rights withdrawn meanwhile still refuse.
class UserAccounts
{
public:
    static constexpr char16_t functionCode[] = u"1003";
    static constexpr char16_t userCodePrefix[] = u"MG";
    static constexpr int userCodeDigits = 3;
    // The buttons the operation log names.
    static constexpr char16_t editAction[] = u"编 辑 &E";

    enum class FindColumn { Code, Name, Department };

    // shownAt: when the window was shown, "yyyy-mm-dd hh:mm:ss"; now when empty.
    explicit UserAccounts(db::Database &db, const QString &shownAt = {});

    // Every account but the administrator's, by code. Throws DbError.
    QList<UserAccount> accounts();
    // The accounts whose code, name or department contains the text (letter case ignored; "%" and
    // "_" are ordinary characters), never the administrator's, by code. Throws DbError.
    QList<UserAccount> find(FindColumn column, const QString &text);
    // The account of that code; nothing when there is none. Throws DbError.
    std::optional<UserAccount> account(const QString &code);

    // "MG" + the largest three-digit number among the codes that start with "MG", plus one ("MG001"
    // first). Drawn under the user codes' lock: call it inside the saving transaction, and another
    // computer creating a user waits for this save. Throws DbError.
    QString nextUserCode();

    // A new account: name and password must be given, the confirmation must equal the password. In
    // one transaction it draws the next code, stores the account (password hashed, created on
    // createdOn, active) and one rights row per function of wwl_dj, which may open its window and
    // nothing more. Whatever fails, nothing of it stays.
    UserResult create(const QString &name, const QString &department, const QString &createdOn,
                      const QString &password, const QString &confirmation);
    // Stores the name, department and the disabled mark of the account, stamps EN_time and writes the
    // operation log. Password and confirmation both empty keep the stored password; otherwise they
    // must be equal and the new one is stored hashed.
    UserResult update(const UserAccount &account, const QString &password, const QString &confirmation);
    // Deletes the account and its rights rows in one transaction.
    UserResult remove(const QString &code);

    // The shown groups of Wwl_dj_leibie by group id, each with its shown functions of wwl_dj in the
    // reverse order of their codes (each is put first among its group's). Throws DbError.
    QList<FunctionGroupNode> functionTree();

    // The user's rights row of the function; nothing when there is none. Throws DbError.
    std::optional<RightsRow> rightsRow(const QString &userCode, const QString &functionCode);
    // Stores the flags of an existing rights row. Refused for a disabled or unknown account, a
    // function the user has no row of, and an operator whose edit right of 1003 is "N".
    UserResult saveRights(const RightsRow &row);

    // The logged-in user changes his own password: the old one must match the stored hash of the
    // account with his code and name. Letter case and surrounding blanks do not count, as in the
    // login.
    static UserResult changePassword(db::Database &db, const QString &oldPassword, const QString &newPassword,
                                     const QString &confirmation);

    // Whether the code is the administrator's.
    static bool isAdministratorCode(const QString &code);

private:
    // Empty when the operator's flag of 1003 allows the step; else the refusal.
    QString refusal(QString Rights::Operations::*flag) const;
    QList<UserAccount> select(const QString &where, const QVariantList &values);

    db::Database &m_db;
    QString m_shownAt;
};

} // namespace zivo::admin
