#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zivo::db {
class Database;
}

namespace zivo::outside {

// One named provider of the application server. Client datasets name their provider; a provider with
// a base table takes the dataset's inserts, edits and deletes into that table (and, when it has one,
// the nested line set into its detail table). A provider without a base table only answers the
// SELECT its client sends; writes through it go to the table of a single-table SELECT.
struct ProviderDef {
    QString name;
    QString table;       // empty: the provider only runs queries
    QString detailTable; // the nested line set written together with the header, or empty
};

// The application server of the modules that keep their data behind providers (consumables,
// purchasing, production, finance, site registers). It runs in-process over the program's own
// database connection, so the direct SQL of numbering, flags and line deletes and the provider
// writes act on the same tables inside the same transaction.
//
// Method names, argument orders and results are those the windows call: a transaction method takes
// one code (1 begin, 2 commit, 3 roll back); the other methods return their results in the
// arguments passed by reference.
class AppServer : public QObject
{
    Q_OBJECT

public:
    explicit AppServer(db::Database &db, QObject *parent = nullptr);
    ~AppServer() override;

    db::Database &database() const { return m_db; }

    // Every provider the windows name.
    static const QList<ProviderDef> &providers();
    // The provider of that name (letter case ignored); throws DbError for an unknown name.
    static const ProviderDef &resolveProvider(const QString &name);
    static bool hasProvider(const QString &name);

    // Transactions, one per save: 1 begins a write transaction, 2 commits it, 3 rolls it back.
    // Code 3 without an open transaction does nothing (the login's cancel sends it on its own).
    // Code 2 without one, and any other code, throw DbError.
    void AppBCR(int &code);        // requisitions, utilities sheets, logistics documents
    void AppBCRMRP(int &code);     // manufacturing orders
    void AppBCRMRPZhou(int &code); // weekly plans
    void AppBCRMRP2(int &code);    // login
    bool inTransaction() const { return m_depth > 0; }

    // Display formats of prices, amounts and quantities after the decimals of w_system: "0.00" for two
    // decimals, "0" for none, amounts grouped as "#,##0.00". All three empty on any failure.
    void SetPriceMoneyNumber(QString &P, QString &M, QString &Q);
    // Warehouse names, unit names, and the categories of warehouse W, in the order they were made.
    // The list ends with one empty slot: callers read from the first to the one before the last.
    void GetCKName(QStringList &V);
    void GetDWName(QStringList &V);
    void GetLeiBieName(const QString &W, QStringList &V);
    // R becomes "T" when a goods row already has the code (bm), respectively the feature code (bm2);
    // otherwise R stays as it was passed.
    void CheckBM2(const QString &code, QString &R);
    void CheckBM(const QString &featureCode, QString &R);
    // R becomes the next free goods code of the current year: "HP" + yy + a five-digit serial, one
    // above the largest serial of that year (written in full past 99999), "HP" + yy + "00001" first.
    void HPCheckBM(QString &R);
    // Names of all tables of the database, lower case, sorted.
    void GetAllTables(QStringList &V);
    // The function list (wwl_dj): A the number of functions, then parallel arrays of A entries each:
    // B function codes, C names, D group ids, E visibility marks ("F" hidden).
    void GetFuncs(int &A, QStringList &B, QStringList &C, QStringList &D, QStringList &E);

    // Client datasets report each table they wrote; listeners hear of it once the data is committed.
    void noteWritten(const QString &table);

Q_SIGNALS:
    // Rows of the table were committed through the server (names as the schema declares them).
    void dataChanged(const QString &table);

private:
    void transaction(int code);
    QStringList names(const QString &sql, const QVariantList &values = {});

    db::Database &m_db;
    int m_depth = 0;
    QStringList m_written; // tables written inside the open transaction, in order
};

} // namespace zivo::outside
