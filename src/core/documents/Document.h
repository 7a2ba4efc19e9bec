#pragma once

#include "DocumentTypes.h"
#include "core/masterdata/GoodsPick.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace zivo::documents {

// Values of one header row or one line by column name. Names compare without regard to letter
// case, as the engines treat them ("Zdr" and "zdr" are one column).
class Row
{
public:
    QVariant value(const QString &column) const { return m_values.value(column.toLower()); }
    // As the windows show it: dates "yyyy-mm-dd", numbers without trailing zeros, null as empty.
    QString text(const QString &column) const;
    void set(const QString &column, const QVariant &value) { m_values.insert(column.toLower(), value); }
    bool has(const QString &column) const { return m_values.contains(column.toLower()); }
    // Lower-case column names of every value held.
    QStringList columns() const { return m_values.keys(); }

private:
    QVariantMap m_values;
};

// One line of a document. A stored line carries the identity of its row, by which a save finds it
// again; a line added since the document was loaded has none.
struct DocumentLine : Row {
    QString rowId;
};

// A document as a window holds it: the header row and its lines in display order. Nothing reaches
// the database until DocumentStore::save.
struct Document {
    const DocumentType *type = nullptr;
    Row header;
    QList<DocumentLine> lines;
    bool isNew = true;

    // The trimmed number (jhbh, or pddh on stocktaking sheets).
    QString number() const;
};

// The status a document shows, derived from its flags: void first, then the audit flag.
class DocumentStatus
{
public:
    enum class State { Blank, NotAudited, Audited, Void };

    DocumentStatus() = default;
    explicit DocumentStatus(State state) : m_state(state) {}
    // zf "Y": void; otherwise zt "N": not audited; otherwise a non-empty zt: audited; else blank.
    static DocumentStatus fromFlags(const QVariant &zt, const QVariant &zf);

    State state() const { return m_state; }
    // "已作废", "未审核", "已审核" or "".
    QString text() const;
    // Red, fuchsia, or invalid for the window's normal text colour.
    QColor colour() const;
    bool operator==(const DocumentStatus &) const = default;

private:
    State m_state = State::Blank;
};

// The line a goods item chosen in the goods picker becomes: the goods' code, name, size and unit
// (and warehouse on a stocktaking sheet); on other documents its base units, quantity 1 and price 0.
// Nothing when the type does not take the goods: consumables go on loans only, and adjustment
// lines come from a stocktaking sheet.
std::optional<DocumentLine> goodsLine(const DocumentType &type, const masterdata::GoodsPick &goods,
                                      const QString &number);

// The values a line grid computes on every fetch; never stored.
struct CalculatedLine {
    QVariant jejs;   // shl × jj ("合计金额"); null on adjustment lines
    QVariant jshljs; // shl × Jshlh ("基本单位数量"); null on adjustment lines
    int dnoJs = 0;   // "No.": the 1-based position in the open line set
};
// position is 0-based.
CalculatedLine calculate(const DocumentType &type, const Row &line, int position);

} // namespace zivo::documents
