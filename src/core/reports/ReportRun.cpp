/*
 * Runs one report into a file. visibleQuery builds the grid query from the report's statement and
 * drops the money columns the output's rights hide. write opens that query as a SqlTableSource and
 * sends it to GridExport for CSV, XLSX or HTML, or to the report engine for PDF. pickParty fills
 * the values' party code and name from a typed code before a run. A DbError thrown during a write
 * becomes a false return with its message in error.
 */
#include "ReportDefinition.h"
#include "core/common/Lookups.h"
#include "core/gridtools/GridExport.h"
#include "core/gridtools/SqlTableSource.h"
#include "core/outside/ReportEngine.h"
#include "database/Database.h"
#include "database/DbError.h"

#include <QStandardItemModel>

using namespace Qt::StringLiterals;

namespace zivo::reports {

namespace {

using gridtools::ExportFormat;
using gridtools::GridQuery;
using gridtools::MoneyKind;

// The run as the grid pages it, without the columns the output's rights hide.
GridQuery visibleQuery(const ReportDefinition &report, const ReportValues &values, const ReportOutput &output,
                       db::Engine engine)
{
    GridQuery query = report.gridQuery(report.statement(values, engine), values.choice, {});
    // A price column goes without seesPrices and an amount column without seesAmounts; columns of
    // any other money kind always stay.
    query.columns.removeIf([&](const gridtools::GridColumn &c) {
        return (c.money == MoneyKind::Price && !output.seesPrices) ||
               (c.money == MoneyKind::Amount && !output.seesAmounts);
    });
    return query;
}

bool writePdf(db::Database &db, const ReportDefinition &report, gridtools::SqlTableSource &source,
              const ReportOutput &output, QString *error)
{
    // The company record stays in scope until rendering ends, since the dataset holds only its raw
    // pointer.
    const auto company = lookups::companyRecord(db);
    outside::ReportDatasets datasets;
    datasets << outside::ReportDataset{report.gridDataset, source.model()}
             << outside::ReportDataset{report.companyDataset, company.get()};
    // Without the see-price or see-amount right the copy without prices prints, as the window's
    // preview B does.
    const bool withPrices = output.seesPrices && output.seesAmounts;
    QString layoutError;
    const outside::ReportLayout layout = outside::ReportEngine::layoutFor(
        output.reportDir, report.code, datasets, {report.heading(), withPrices}, &layoutError);
    return outside::ReportEngine::renderToPdf(layout, datasets, output.path, error);
}

} // namespace

bool ReportRun::pickParty(db::Database &db, const ReportDefinition &report, const QString &code,
                          ReportValues &values, QString *error)
{
    // Sets error only when the caller passed one, and returns false so each case can return it
    // directly.
    const auto refuse = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    switch (report.party.kind) {
    case PartyFilter::Kind::None:
        return refuse(u"报表 %1 不按往来单位或部门筛选"_s.arg(report.code));
    case PartyFilter::Kind::DepartmentName:
        // The typed text is taken as the department name without a lookup, and partyCode is left
        // as it was.
        values.partyName = code;
        return true;
    case PartyFilter::Kind::Partner: {
        // An exact match on the partner code; the first row's code and name are stored.
        const QList<QVariantList> found = db.rows(u"SELECT bm, mc FROM wwl_gys_main WHERE bm = ?"_s, {code});
        if (found.isEmpty())
            return refuse(u"没有代码为 %1 的客户或供应商"_s.arg(code));
        values.partyCode = found.first().value(0).toString();
        values.partyName = found.first().value(1).toString();
        return true;
    }
    case PartyFilter::Kind::Department: {
        bool isNumber = false;
        const int id = code.toInt(&isNumber);
        // Matches by name or by number. A code that is not a number binds -1, so only the name can
        // match. When both match, ORDER BY bmid lets the lowest identity win: "12" matching bmid
        // 12 and a department named "12" with bmid 30 picks 12.
        const QList<QVariantList> found =
            db.rows(u"SELECT bmid, bm FROM wwl_bm WHERE bm = ? OR bmid = ? ORDER BY bmid"_s,
                    {code, isNumber ? QVariant(id) : QVariant(-1)});
        if (found.isEmpty())
            return refuse(u"没有名称或编号为 %1 的部门"_s.arg(code));
        values.partyCode = found.first().value(0).toString();
        values.partyName = found.first().value(1).toString();
        return true;
    }
    }
    // Reached only for a kind value outside the enum.
    return false;
}

std::optional<ReportFormat> ReportRun::formatOfName(const QString &name)
{
    // Case and surrounding spaces are ignored, so " PDF " gives Pdf. Both "htm" and "html" give
    // Html, and any other name gives nullopt.
    const QString n = name.trimmed().toLower();
    if (n == u"csv")
        return ReportFormat::Csv;
    if (n == u"xlsx")
        return ReportFormat::Xlsx;
    if (n == u"html" || n == u"htm")
        return ReportFormat::Html;
    if (n == u"pdf")
        return ReportFormat::Pdf;
    return std::nullopt;
}

bool ReportRun::write(db::Database &db, const ReportDefinition &report, const ReportValues &values,
                      const ReportOutput &output, QString *error)
{
    try {
        gridtools::SqlTableSource source(db, visibleQuery(report, values, output, db.engine()));
        // A query that failed is reported before any file is written.
        if (!source.errorString().isEmpty()) {
            if (error)
                *error = source.errorString();
            return false;
        }
        if (output.format == ReportFormat::Pdf)
            return writePdf(db, report, source, output, error);

        QList<gridtools::GridExport::Column> columns;
        const QList<gridtools::GridColumn> &shown = source.columns();
        // The export column index i follows the source's column order, which already lacks the
        // hidden columns.
        for (int i = 0; i < shown.size(); ++i) {
            // A file for other programs names the fields; one for people titles them.
            const QString &heading =
                output.format == ReportFormat::Csv ? shown.at(i).field : shown.at(i).title;
            columns << gridtools::GridExport::Column{i, heading};
        }
        // PDF has already returned, so any format other than Csv or Xlsx is written as Html.
        const ExportFormat format = output.format == ReportFormat::Csv    ? ExportFormat::Csv
                                    : output.format == ReportFormat::Xlsx ? ExportFormat::Xlsx
                                                                          : ExportFormat::Html;
        return gridtools::GridExport::write(output.path, format, source, columns, {}, report.heading(),
                                            error);
    } catch (const db::DbError &e) {
        if (error)
            *error = e.message();
        return false;
    }
}

bool ReportRun::writeCsv(db::Database &db, const ReportDefinition &report, const ReportValues &values,
                         const QString &path, QString *error)
{
    // The path is set and every other field keeps its default, so the format and rights are
    // ReportOutput's defaults.
    ReportOutput output;
    output.path = path;
    return write(db, report, values, output, error);
}

} // namespace zivo::reports
