#pragma once

#include "AppServer.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace zivo::outside {

// A client dataset of the application server: the rows of one SELECT held in memory, edited locally
// and sent back to the provider's table with applyUpdates(). Field names ignore letter case. As a
// table model it shows its rows read-only, one column per field, so a grid can sit on it directly.
//
// Editing follows the current row: setValue() on a browsed row starts editing it, append() adds a
// row, post() keeps the edit as a pending change, cancel() drops it; moving to another row posts
// first. Nothing reaches the database before applyUpdates(). A field written to a number column
// (quantities, prices, amounts) takes only what DecimalInput reads as a number.
class ClientDataSet : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum class State { Browse, Edit, Insert };

    ClientDataSet(AppServer &server, const QString &providerName, QObject *parent = nullptr);
    ~ClientDataSet() override;

    AppServer &server() const { return m_server; }
    const ProviderDef &provider() const { return m_provider; }
    // The nested line set of a header provider (consumables, bills of materials): its own SELECT
    // and edits, sent together with the header by the header's applyUpdates(). Null for other
    // providers.
    ClientDataSet *detail();

    // The SELECT that open() runs, or the UPDATE/DELETE that execute() runs, with its bound values.
    void setCommandText(const QString &sql, const QVariantList &values = {});
    QString commandText() const { return m_sql; }

    // Runs the command text (for a provider of a table without one: every row of that table) and
    // holds its rows; pending changes are dropped. Throws DbError.
    void open();
    // open() again, staying on the same row number where it still exists.
    void refresh();
    void close();
    bool isOpen() const { return m_open; }

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &field) const; // -1 when there is no such field
    bool hasField(const QString &field) const { return fieldIndex(field) >= 0; }

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recNo() const { return m_current; } // 0-based; -1 when empty
    void setRecNo(int row);
    void first();
    void last();
    void next();  // past the last row: eof()
    void prior(); // before the first row: bof()
    bool eof() const { return m_eof || m_rows.isEmpty(); }
    bool bof() const { return m_bof || m_rows.isEmpty(); }

    // The current row's value; null for an unknown field or an empty set.
    QVariant value(const QString &field) const;
    QVariant value(int row, const QString &field) const;

    // The caption a window shows for a field, which messages about the field use; the field's name
    // when none was given.
    void setDisplayLabel(const QString &field, const QString &label);
    QString displayLabel(const QString &field) const;

    State state() const { return m_state; }
    void append();
    void edit();
    // Sets a field of the current row, starting an edit when browsing. A field of a number column
    // holds the number DecimalInput reads ("１２．５" is 12.5, an empty text null). Throws DbError
    // for an unknown field, when there is no row, and, naming the field by its display label, for a
    // value a number column refuses ("NaN", "12abc", "1e5", more than 15 digits or 8 decimals);
    // the row keeps its value then.
    void setValue(const QString &field, const QVariant &value);
    void post();
    void cancel();
    void deleteRow();

    // Rows inserted, changed or deleted and not yet applied, the nested lines included.
    int changeCount() const;
    // Writes the pending rows, the nested lines included, to the provider's table(s): deletes, then
    // changes, then inserts. Returns the number of rows the database refused (a key already taken,
    // a row changed or removed meanwhile). Once more than maxErrors rows failed (maxErrors < 0: no
    // limit) the whole call is undone and every change stays pending; otherwise the written rows
    // become the held data and only the failed ones stay pending. Never throws.
    int applyUpdates(int maxErrors);
    // Drops every pending change, the nested lines included.
    void cancelUpdates();
    // Runs the command text as a statement that changes data; returns the number of rows affected.
    // Throws DbError.
    int execute();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Orders the held rows (the grid's title click); the current record stays current.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    enum class RowStatus { Unchanged, Modified, Inserted };
    struct Row {
        QVariantList values;
        QVariantList original;
        RowStatus status = RowStatus::Unchanged;
    };
    struct Deleted {
        QVariantList original;
        int position;
    };
    struct Target;
    struct Change;

    ClientDataSet(AppServer &server, const ProviderDef &provider, bool lines, QObject *parent);
    void requireRow() const;
    void move(int row);
    QString targetTable() const;
    bool isNumberField(const QString &field) const;
    bool writeRow(const Target &target, const Change &change);
    void merge(const QList<Change> &changes);
    void cancelOwnUpdates();

    AppServer &m_server;
    ProviderDef m_provider;
    bool m_lines = false; // the nested line set of a header provider
    std::unique_ptr<ClientDataSet> m_detail;

    QString m_sql;
    QVariantList m_values;
    bool m_open = false;
    QStringList m_fields;
    QHash<QString, QString> m_labels; // lower-case field -> display label
    QList<Row> m_rows;
    QList<Deleted> m_deleted;

    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    State m_state = State::Browse;
    Row m_beforeEdit;
};

} // namespace zivo::outside
