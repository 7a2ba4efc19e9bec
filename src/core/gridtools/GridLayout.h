#pragma once

#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QString>

namespace zivo::gridtools {

// What a column's footer cell shows ("统计类型").
enum class FooterType { None, Text, FieldValue, Average, Count, Sum };

// How one column shows.
struct ColumnLayout {
    QString field;
    QString title;
    bool visible = true;
    int width = 0;           // pixels; 0 keeps the grid's own width
    bool readOnly = false;   // "只读"
    bool titleButton = true; // "排序": a click on the title sorts
    FooterType footer = FooterType::None;
    QString footerText;  // "统计值", for FooterType::Text
    QString footerField; // "统计字段"; empty: the column's own field

    bool operator==(const ColumnLayout &) const = default;
};

// The look of a grid that the column settings dialog edits and config.Ini keeps, per window and
// grid: columns in display order, footer, frozen columns, font, colours and options.
struct GridLayout {
    QList<ColumnLayout> columns;
    int footerRows = 0;      // "显示合计栏": 1 shows the footer row with its figures
    bool multiTitle = false; // "多栏标题": "|" in a title starts a second line
    int frozenColumns = 0;   // "固定列"
    QColor oddColor;         // "奇数行颜色"; invalid: the grid's own
    QColor evenColor;        // "偶数行颜色"
    bool autoFit = false;    // "整栏": columns share the grid's width
    bool sorting = true;     // "排序": title clicks sort
    bool multiSort = false;  // "多栏排序"
    bool localSort = false;  // "本地排序"
    QString fontName;        // empty: the grid's own
    int fontSize = 0;        // points; 0: the grid's own
    bool multiSelect = true; // "允许选择多列或多行"
    QPageLayout::Orientation printOrientation = QPageLayout::Portrait;

    bool operator==(const GridLayout &) const = default;

    int indexOf(const QString &field) const;

    // The section of config.Ini for a grid: window name + "." + grid name.
    static QString sectionName(const QString &windowName, const QString &gridName);
    // Reads a grid's layout from an INI file; false when the file holds none for it.
    static bool read(const QString &iniPath, const QString &section, GridLayout *layout);
    void write(const QString &iniPath, const QString &section) const;

    // This layout laid over the grid's current one (its columns as they are now): stored columns
    // keep their order, visibility, width, title and footer; columns the store does not know yet
    // keep their place after the column they follow; stored columns the grid no longer has drop.
    GridLayout mergedInto(const GridLayout &current) const;
};

} // namespace zivo::gridtools
