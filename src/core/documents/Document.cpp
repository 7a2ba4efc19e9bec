/*
 * Formats row values as text and derives a document's number and shown status from its flags. It
 * also computes the per-line values the line grid shows, and builds the line a goods item chosen
 * in the picker becomes.
 */
#include "Document.h"

#include "database/Database.h"

using namespace Qt::StringLiterals;

namespace zivo::documents {

QString Row::text(const QString &column) const
{
    return db::valueText(value(column));
}

QString Document::number() const
{
    return type ? header.text(type->keyColumn).trimmed() : QString();
}

DocumentStatus DocumentStatus::fromFlags(const QVariant &zt, const QVariant &zf)
{
    // zf is read before zt, so a void document shows void whatever its audit flag says: zt "Y"
    // with zf "Y" gives Void.
    if (db::valueText(zf) == u"Y")
        return DocumentStatus(State::Void);
    const QString audit = db::valueText(zt);
    if (audit == u"N")
        return DocumentStatus(State::NotAudited);
    // Any non-empty zt other than "N" counts as audited. A null or empty zt gives Blank.
    if (!audit.isEmpty())
        return DocumentStatus(State::Audited);
    return DocumentStatus(State::Blank);
}

QString DocumentStatus::text() const
{
    switch (m_state) {
    case State::Void:
        return u"已作废"_s;
    case State::NotAudited:
        return u"未审核"_s;
    case State::Audited:
        return u"已审核"_s;
    case State::Blank:
        break;
    }
    return {};
}

QColor DocumentStatus::colour() const
{
    switch (m_state) {
    case State::Void:
        return QColor(Qt::red);
    case State::NotAudited:
        return QColor(Qt::magenta); // fuchsia
    case State::Audited:
    // An invalid QColor is returned for these states, and the window reads it as its normal text
    // colour.
    case State::Blank:
        break;
    }
    return {};
}

CalculatedLine calculate(const DocumentType &type, const Row &line, int position)
{
    CalculatedLine c;
    // For example, position 0 becomes "No." 1.
    c.dnoJs = position + 1;
    // Adjustment lines and sheets leave jejs and jshljs as null QVariants.
    if (type.adjustmentLines || type.isSheet())
        return c;
    // Computed in double precision, as the grid shows them; an empty operand counts as zero.
    const double quantity = line.value(u"shl"_s).toDouble();
    // A null value reads as 0.0. For example, shl 2.5 and jj 4 give jejs 10.0.
    c.jejs = quantity * line.value(u"jj"_s).toDouble();
    c.jshljs = quantity * line.value(u"Jshlh"_s).toDouble();
    return c;
}

std::optional<DocumentLine> goodsLine(const DocumentType &type, const masterdata::GoodsPick &goods,
                                      const QString &number)
{
    // A consumable is taken only by a type that accepts consumables.
    if (type.adjustmentLines || (goods.isConsumable() && !type.acceptsConsumables))
        return std::nullopt;
    DocumentLine line;
    line.set(type.keyColumn, number);
    if (type.isSheet())
        line.set(QStringLiteral("ck"), goods.ck);
    line.set(QStringLiteral("bm"), goods.bm);
    line.set(QStringLiteral("mcxh"), goods.mcxh);
    line.set(QStringLiteral("gg"), goods.gg);
    line.set(QStringLiteral("dw"), goods.dw);
    if (!type.isSheet()) {
        line.set(QStringLiteral("Jshlh"), goods.hdw);
        // With quantity 1 and price 0, calculate gives jejs 0 and jshljs equal to the base units.
        line.set(QStringLiteral("shl"), 1.0);
        line.set(QStringLiteral("jj"), 0.0);
    }
    return line;
}

} // namespace zivo::documents
