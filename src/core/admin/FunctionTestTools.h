#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QAbstractItemModel;
class QSqlTableModel;

namespace zivo::db {
class Database;
}
namespace zivo::outside {
class AppServer;
class ClientDataSet;
} // namespace zivo::outside

namespace zivo::admin {

// The maintenance commands of the function-test window, which only the administrator opens: rights
// rows for a function added to wwl_dj after the users were made, the function list and the rights
// rows as plain tables, and SQL typed by hand.
class FunctionTestTools
{
public:
    explicit FunctionTestTools(db::Database &db);

    // Gives every user but the administrator a rights row of the function with these flags (in the
    // order of RightsRow::columns(), each trimmed; a missing one "N"), all in one transaction: a user
    // who has a row of it already makes the whole command fail. False when nothing was stored.
    bool addRowsForEveryUser(const QString &functionCode, const QStringList &flags);
    // Gives the administrator a rights row of the function with every flag "Y". False when the code is
    // empty or the row could not be stored.
    bool addAdministratorRow(const QString &functionCode);

    // The result of typed SQL.
    struct SqlOutcome {
        bool ok = false;
        QString error;            // the database's text when not ok
        QStringList columns;      // the last statement's columns when it returned rows
        QList<QVariantList> rows; // its rows
        int statements = 0;       // how many statements ran
    };
    // Runs the statements of the text (separated by ";" outside quotes) in one transaction, committed
    // when all of them ran and rolled back whole when one fails. The rows of the last statement that
    // returns rows come back.
    SqlOutcome runSql(const QString &text);
    // The statements of a typed text: split at ";" outside quoted text, blank ones left out.
    static QStringList statements(const QString &text);
    // Every row of one table of the database (a name GetAllTables listed).
    SqlOutcome tableRows(const QString &table);

    // The goods rows held in memory by code, as the search timing loads them. Throws DbError.
    static std::unique_ptr<outside::ClientDataSet> openGoods(outside::AppServer &server);
    // The first row whose goods size text (gg, 规格) contains the text, letter case ignored; -1 when
    // none does or the text is empty.
    static int locateSize(const outside::ClientDataSet &goods, const QString &text);

private:
    db::Database &m_db;
};

// One table of the database as an editable model (the function list wwl_dj, the rights rows
// wwl_user1): changes stay in the model until save(), which writes them all in one transaction.
class EditableTable
{
public:
    // table is one of the program's own table names.
    EditableTable(db::Database &db, const QString &table);
    ~EditableTable();

    QAbstractItemModel *model() const;
    // Reads the rows again; pending changes are dropped. False on a database error.
    bool reload();
    // Appends an empty row at the end; returns its row number.
    int addRow();
    // Marks the row deleted until save().
    void removeRow(int row);
    // Drops every pending change.
    void cancel();
    // Writes every pending change in one transaction. On failure nothing is written, the rows are
    // read again, and error (when given) receives the database's text.
    bool save(QString *error = nullptr);
    bool hasPendingChanges() const;

private:
    db::Database &m_db;
    std::unique_ptr<QSqlTableModel> m_model;
};

} // namespace zivo::admin
