#pragma once

#include "core/gridtools/GridQuery.h"
#include "database/DatabaseUrl.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace zivo::db {
class Database;
}

namespace zivo::reports {

// How a column's values show. Quantities, prices and amounts take the decimals of the login's
// display formats; prices are hidden without the see-price right, amounts without the see-amount
// right.
enum class FormatKind { Text, Number, Quantity, Price, Money, Date, Stamp };

// One column of a report, in grid order: the field the result names it by, its title, its format
// and what the report's statement selects for it (in terms of the report's own table aliases).
struct ReportColumn {
    QString field;
    QString title;
    FormatKind format = FormatKind::Text;
    QString expression;
};

// Who the rows may be limited to: a customer or supplier (S, picked by "GetGYSName", its code in
// gy_bh) or a department (D, picked by "GetBuMen", its identity in bm_bh).
struct PartyFilter {
    // DepartmentName: a department name typed by hand (no picker), compared with the header's
    // bm_name as it stands; an empty box filters nothing.
    enum class Kind { None, Partner, Department, DepartmentName };
    Kind kind = Kind::None;
    QString label;   // the label before the name box: "厂商名称", "客户名称", "部门名称"
    QString pickKey; // the named look-up of the "..." button
    QString column;  // the header's party column the statement compares: "gy_bh", "bm_bh"
    // Purchase receipts and returns want the name and the picked code together: with only one of
    // them filled the report runs nothing. Elsewhere a typed name without a pick selects no rows.
    bool needsBoth = false;
};

// Where the period starts when the window opens.
enum class PeriodDefault {
    MonthStartToToday, // the first day of the current month to today
    WholeMonth,        // the first to the last day of the current month
};

// One of a report's mutually exclusive check boxes (the adjustment report's up/down choice): its
// caption and the column titles it gives.
struct ReportChoice {
    QString caption;
    QString key;                    // what the statement reads it as: the document type key
    QHash<QString, QString> titles; // field -> title
};

// The goods boxes of the stock reports: the warehouse (filled from wwl_ck), its categories (wwl_leibie
// of the chosen warehouse) and the item code with its picker. A window keeps their last values in
// the report settings file under settingsSection ("ComName", "ComName2", "ComName3").
struct ItemFilter {
    bool shown = false;
    bool codeBox = true;     // the item code box and its "..."
    QString settingsSection; // "ConfigKuCunChaXun"
};

// A check box of a report that changes what a run selects ("计算上月结存"): the key the statement
// reads it by and its caption. Most take effect at the next run; one with a wait text works on the
// result shown: it waits for a first run, and each tick runs that result again at once with the text
// in the wait popup ("正在统计数据，请等候...").
struct ReportOption {
    QString key;
    QString caption;
    QString waitText; // empty: taken by the next run
};

// The keys of the options several reports share.
namespace options {
inline constexpr auto carryForward = u"carryForward"; // the balance brought forward recomputed
inline constexpr auto movedOnly = u"movedOnly";       // only items that moved in the period
} // namespace options

// The filter values one run is made with.
struct ReportValues {
    QDate from, to;
    QDate cutOff;      // "截止日期", for the reports that have one
    QString partyName; // the visible name box
    QString partyCode; // the hidden code the picker filled
    QString warehouse; // the item boxes, trimmed by whoever fills them
    QString category;
    QString itemCode;
    bool clearVoided = true; // "清除已作废数据"
    int choice = 0;          // index into ReportDefinition::choices
    QStringList options;     // the keys of the ticked options

    bool has(QStringView option) const { return options.contains(option); }
};

// What a run selects. Values are bound to the "?" in order; names come from the definition.
struct ReportStatement {
    // False when the values select nothing to run: the report then runs no query at all.
    bool runs = true;
    QString select;  // the whole statement but its order
    QString orderBy; // result columns; unique, so pages stay stable
    QString key;     // result column that tells each row from every other
    QVariantList values;

    // The statement with its order, as one text.
    QString sql() const;
};

// The display formats the numbers take (LoginContext's price, amount and quantity formats).
struct NumberFormats {
    QString price, amount, quantity;
};

// One report of the detail and summary families: what its window shows and asks for, and how its
// rows are selected. It holds no widget, so a report can run headless (rows(), writeCsv()) as
// well as in its window.
struct ReportDefinition {
    QString code;        // function code: rights, print layouts, the window caption's "(ID." + code + ")"
    QString caption;     // "进货单明细表"
    QString windowClass; // "Twms_jhd1": the window's objectName and registry key
    // The window's own title where it differs from the menu's caption; empty: the caption.
    QString title;

    // Filters.
    bool hasPeriod = true;
    PeriodDefault period = PeriodDefault::MonthStartToToday;
    PartyFilter party;
    bool hasCutOff = false; // one date, "截止日期", today at first
    // The cut-off is shown, never typed: the run sets it from the period.
    bool cutOffFollowsPeriod = false;
    ItemFilter items;            // the stock reports' warehouse, category and item code
    bool voidToggle = true;      // the check box "清除已作废数据"
    QList<ReportChoice> choices; // exclusive check boxes, the first ticked at first
    QList<ReportOption> options; // check boxes, unticked at first

    // Columns and footer.
    QList<ReportColumn> columns;
    QString countTextField; // "记录数:" under it
    QString rowCountField;  // the row count under it
    QStringList sumFields;  // sums under them
    QString voidField;      // a row whose value is "Y" is drawn red; empty: none

    // Print and export.
    QString previewCaption = QStringLiteral("&A 打印预览(有单价金额) ");
    bool previewNeedsPriceRights = true;
    QString gridDataset = QStringLiteral("TOP");
    QString companyDataset = QStringLiteral("OtherDanJuNameComp");
    QString exportCaption = QStringLiteral("导出资料");
    QString exportFile;            // the proposed export file name; empty: the title
    bool reportEnginePrint = true; // false: the print button prints the grid alone

    // What a window opened again in the program's run shows of the result shown last.
    enum class Reopened {
        Shown,         // that result, print and export enabled
        ShownNoOutput, // that result, print and export disabled until the next run
        Empty,         // nothing: the result belonged to the closed window
    };
    Reopened reopened = Reopened::Shown;

    // The statement a run with these values selects.
    std::function<ReportStatement(const ReportValues &values, db::Engine engine)> statement;

    // The title, or the caption: "库存月结报表" for the menu's "月结报表".
    QString heading() const { return title.isEmpty() ? caption : title; }
    // "进货单明细表(ID.7000)"
    QString windowTitle() const;
    // The proposed export file name.
    QString exportName() const { return exportFile.isEmpty() ? heading() : exportFile; }
    // The values a window opens with.
    ReportValues defaults(const QDate &today) const;
    // The columns with the titles the choice gives.
    QList<ReportColumn> columnsFor(int choice) const;
    // The grid's columns: formats turned into kinds, decimals and the price or amount flag.
    QList<gridtools::GridColumn> gridColumns(int choice, const NumberFormats &formats) const;
    // What the grid pages through: the statement as a derived table.
    gridtools::GridQuery gridQuery(const ReportStatement &statement, int choice,
                                   const NumberFormats &formats) const;
};

// The file formats a report is written in without a window.
enum class ReportFormat { Csv, Xlsx, Html, Pdf };

// Where and how a run is written: the columns a user without the see-price or see-amount right
// does not see are left out, as the window hides them.
struct ReportOutput {
    ReportFormat format = ReportFormat::Csv;
    QString path;
    bool seesPrices = true;
    bool seesAmounts = true;
    QString reportDir; // print layouts (<code>.rls) for PDF; none there: the automatic layout
};

// The reports run without a window: the rows of a run, or the run written to a file.
class ReportRun
{
public:
    // Fills the party of values from a code, as the report's picker would: a customer's or
    // supplier's code (its name beside it), a department's name or number, a typed department
    // name as it stands. False with *error when the report has no party or the code names none.
    static bool pickParty(db::Database &db, const ReportDefinition &report, const QString &code,
                          ReportValues &values, QString *error);
    // The format a name such as "csv" or "pdf" stands for.
    static std::optional<ReportFormat> formatOfName(const QString &name);
    // Writes the whole run. CSV names the columns by their fields and writes numbers with a point
    // and no grouping, dates as yyyy-MM-dd, no footer; the workbook and the web page title them as
    // the grid does; the PDF prints the report's layout (or the automatic one) with the company
    // record. A statement that does not run writes the columns alone. False with *error when the
    // file cannot be written or the statement fails; the file that was there then stays.
    static bool write(db::Database &db, const ReportDefinition &report, const ReportValues &values,
                      const ReportOutput &output, QString *error = nullptr);

    // Every row, each in the order of columnsFor(values.choice); empty when the statement does not
    // run. Throws db::DbError.
    static QList<QVariantList> rows(db::Database &db, const ReportDefinition &report,
                                    const ReportValues &values);
    // False with *error when the file cannot be written or the statement fails; a statement that
    // does not run writes the header alone.
    static bool writeCsv(db::Database &db, const ReportDefinition &report, const ReportValues &values,
                         const QString &path, QString *error = nullptr);
};

} // namespace zivo::reports
