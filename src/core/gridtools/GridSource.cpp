/*
 * Matches field text for the find dialog, and wraps forEachRow with progress reports and
 * cancellation.
 */
#include "GridSource.h"

namespace zivo::gridtools {

bool FindOptions::matches(const QString &fieldText) const
{
    // Without case sensitivity both sides are upper-cased. An empty search text matches every
    // field when wholeField is off, since any text contains the empty string.
    const QString field = caseSensitive ? fieldText : fieldText.toUpper();
    const QString wanted = caseSensitive ? text : text.toUpper();
    return wholeField ? field == wanted : field.contains(wanted);
}

bool GridSource::streamRows(const QList<int> &columns, const QList<int> &rows, const RowVisitor &visit,
                            const RowProgress &progress)
{
    // The total comes from totalRows() when every row is asked for.
    const qint64 total = rows.isEmpty() ? totalRows() : rows.size();
    qint64 done = 0;
    bool stopped = false;
    const bool ok = forEachRow(columns, rows, [&](const QVariantList &values, const QStringList &texts) {
        // Cancellation is checked before each row is handed on.
        if (progress.cancelled()) {
            stopped = true;
            return false;
        }
        if (!visit(values, texts))
            return false;
        // Example: with 600 rows, reports come at 256 and 512, then once more at 600 after the
        // pass.
        if (++done % RowProgress::step == 0 && progress.report)
            progress.report(done, total);
        return true;
    });
    // Checked again after the pass, so a cancel during the last rows still returns false.
    if (stopped || progress.cancelled())
        return false;
    if (ok && progress.report)
        progress.report(done, total);
    return ok;
}

} // namespace zivo::gridtools
