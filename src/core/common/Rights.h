#pragma once

#include <QString>

namespace zivo::db {
class Database;
}

namespace zivo {

// What a window may see and do besides its operations: see unit prices (JJ), see amounts (JE),
// print (PRP) and export (EXE), as the view check of its function read them. A window holds its own
// for its life, so what another window's check reads never changes it. Each flag is refused only
// when exactly "N"; the default holds nothing ("N" throughout).
struct WindowRights {
    QString price = QStringLiteral("N"), amount = QStringLiteral("N"), print = QStringLiteral("N"),
            exportData = QStringLiteral("N");

    bool seesPrices() const { return price != QStringLiteral("N"); }
    bool seesAmounts() const { return amount != QStringLiteral("N"); }
    bool mayPrint() const { return print != QStringLiteral("N"); }
    bool mayExport() const { return exportData != QStringLiteral("N"); }

    bool operator==(const WindowRights &) const = default;
};

// What a user may do, per function code, from the rows of wwl_user1. A database error never grants
// anything.
class Rights
{
public:
    // The operation rights a window reads when it is shown.
    struct Operations {
        QString add, edit, voidDoc, remove, audit; // ADP, EDP, ZFP, DLP, SHP
        QString adminCode;
    };
    // The outcome of a view check: whether the function may be opened, and the rights its window
    // is handed.
    struct ViewCheck {
        bool granted = false;
        WindowRights rights;
    };

    static constexpr auto viewRefusal = u" 对不起，您没有查看权限，请联系管理员，谢谢！";
    static constexpr auto operationRefusal = u"对不起！您没有这个权限,请联系管理员。";
    static constexpr auto codeTableRefusal = u"对不起！您没这个权限。请联系管理员。";
    static constexpr auto pricesRefusal = u"您没有查看单价或金额的权限,";
    static constexpr auto printRefusal = u"您没有这个打印权限，请联系管理员。";
    static constexpr auto exportRefusal = u"您没有这个导出权限，请联系管理员。";
    static constexpr auto designRefusal = u"您没有这个报表设计权限，请联系管理员。";

    // Flags granted only when exactly "Y" (the view right) and refused only when exactly "N" (the
    // others: an empty flag grants).
    static bool grantedY(const QString &flag) { return flag == QStringLiteral("Y"); }
    static bool notRefused(const QString &flag) { return flag != QStringLiteral("N"); }

    // View check for a function: reads JJ, JE, PRP, EXE as the rights its window will hold and
    // grants when DSP is exactly "Y". A missing row reads empty flags, which grant all but the view;
    // a database error refuses the view and every right.
    static ViewCheck viewCheck(db::Database &db, int functionCode);
    // ADP, EDP, ZFP, DLP, SHP of the function; all "N" without a row or on a database error.
    static Operations operations(db::Database &db, const QString &functionCode);

    // The administrator: the user whose code is "QZ508".
    static bool isAdministrator();
    // Whether the current user created the document: its zdr equals the current user name.
    static bool isCreator(db::Database &db, const QString &headerTable, const QString &numberColumn,
                          const QString &number);
    // Edit, void or delete of a document made by someone else is the administrator's alone;
    // the refusal reads "您没有权限" + operation + "," + document name + "为 " + number + "。".
    static QString otherCreatorRefusal(const QString &operation, const QString &documentName,
                                       const QString &number);
};

} // namespace zivo
