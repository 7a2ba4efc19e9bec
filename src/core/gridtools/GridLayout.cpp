/*
 * Saves a grid's GridLayout to an INI file through QSettings and reads it back, and lays a stored
 * layout over the grid's current columns. Each layout lives in one section: the options are keys
 * of that section, the column order is the "Columns" list, and each column has its own
 * "Column_<field>" subgroup. read and write use the same keys, and read falls back to the struct's
 * own defaults for missing keys. mergedInto matches columns by field without regard to letter case
 * and keeps the current grid's spelling of each field.
 */
#include "GridLayout.h"

#include <QSettings>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace zivo::gridtools {

namespace {

// An invalid colour is stored as empty text, and colorOf turns empty text back into an invalid
// QColor, so "the grid's own colour" survives a save and a read.
QString colorText(const QColor &color)
{
    return color.isValid() ? color.name() : QString();
}

QColor colorOf(const QString &text)
{
    return text.isEmpty() ? QColor() : QColor::fromString(text);
}

} // namespace

// A linear scan that ignores letter case and returns the first match, or -1 when no column has
// that field.
int GridLayout::indexOf(const QString &field) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString GridLayout::sectionName(const QString &windowName, const QString &gridName)
{
    return windowName + u"."_s + gridName;
}

bool GridLayout::read(const QString &iniPath, const QString &section, GridLayout *layout)
{
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.beginGroup(section);
    // The "Columns" key is how a written section is recognised; without it *layout is left
    // untouched.
    if (!ini.contains(u"Columns"_s))
        return false;
    // Fills a local layout and assigns it only at the end, so every field not read keeps the
    // struct's default.
    GridLayout l;
    l.footerRows = ini.value(u"FooterRows"_s, 0).toInt();
    l.multiTitle = ini.value(u"MultiTitle"_s, false).toBool();
    l.frozenColumns = ini.value(u"FrozenColumns"_s, 0).toInt();
    l.oddColor = colorOf(ini.value(u"OddRowColor"_s).toString());
    l.evenColor = colorOf(ini.value(u"EvenRowColor"_s).toString());
    l.autoFit = ini.value(u"AutoFit"_s, false).toBool();
    l.sorting = ini.value(u"Sorting"_s, true).toBool();
    l.multiSort = ini.value(u"MultiSort"_s, false).toBool();
    l.localSort = ini.value(u"LocalSort"_s, false).toBool();
    l.fontName = ini.value(u"FontName"_s).toString();
    l.fontSize = ini.value(u"FontSize"_s, 0).toInt();
    l.multiSelect = ini.value(u"MultiSelect"_s, true).toBool();
    l.printOrientation =
        ini.value(u"PrintLandscape"_s, false).toBool() ? QPageLayout::Landscape : QPageLayout::Portrait;
    for (const QString &field : ini.value(u"Columns"_s).toStringList()) {
        // Empty names in the list are skipped, so they never produce a "Column_" subgroup with an
        // empty field.
        if (field.isEmpty())
            continue;
        // Nested inside the section's group, so the keys end up under section/Column_<field>.
        ini.beginGroup(u"Column_"_s + field);
        ColumnLayout c;
        c.field = field;
        c.title = ini.value(u"Title"_s).toString();
        c.visible = ini.value(u"Visible"_s, true).toBool();
        c.width = ini.value(u"Width"_s, 0).toInt();
        c.readOnly = ini.value(u"ReadOnly"_s, false).toBool();
        c.titleButton = ini.value(u"TitleButton"_s, true).toBool();
        // An out-of-range stored number is clamped into the enum: 9 becomes Sum and -1 becomes
        // None.
        c.footer = FooterType(std::clamp(ini.value(u"FooterType"_s, 0).toInt(), 0, int(FooterType::Sum)));
        c.footerText = ini.value(u"FooterText"_s).toString();
        c.footerField = ini.value(u"FooterField"_s).toString();
        ini.endGroup();
        l.columns << c;
    }
    *layout = l;
    return true;
}

void GridLayout::write(const QString &iniPath, const QString &section) const
{
    QSettings ini(iniPath, QSettings::IniFormat);
    // Clears the whole section first, so the subgroups of columns dropped since the last write do
    // not linger.
    ini.remove(section);
    ini.beginGroup(section);
    QStringList fields;
    for (const ColumnLayout &c : columns)
        fields << c.field;
    ini.setValue(u"Columns"_s, fields);
    ini.setValue(u"FooterRows"_s, footerRows);
    ini.setValue(u"MultiTitle"_s, multiTitle);
    ini.setValue(u"FrozenColumns"_s, frozenColumns);
    ini.setValue(u"OddRowColor"_s, colorText(oddColor));
    ini.setValue(u"EvenRowColor"_s, colorText(evenColor));
    ini.setValue(u"AutoFit"_s, autoFit);
    ini.setValue(u"Sorting"_s, sorting);
    ini.setValue(u"MultiSort"_s, multiSort);
    ini.setValue(u"LocalSort"_s, localSort);
    ini.setValue(u"FontName"_s, fontName);
    ini.setValue(u"FontSize"_s, fontSize);
    ini.setValue(u"MultiSelect"_s, multiSelect);
    ini.setValue(u"PrintLandscape"_s, printOrientation == QPageLayout::Landscape);
    for (const ColumnLayout &c : columns) {
        ini.beginGroup(u"Column_"_s + c.field);
        ini.setValue(u"Title"_s, c.title);
        ini.setValue(u"Visible"_s, c.visible);
        ini.setValue(u"Width"_s, c.width);
        ini.setValue(u"ReadOnly"_s, c.readOnly);
        ini.setValue(u"TitleButton"_s, c.titleButton);
        ini.setValue(u"FooterType"_s, int(c.footer));
        ini.setValue(u"FooterText"_s, c.footerText);
        ini.setValue(u"FooterField"_s, c.footerField);
        ini.endGroup();
    }
    ini.endGroup();
    // Flushes the settings to the file now, so a read that follows sees them.
    ini.sync();
}

GridLayout GridLayout::mergedInto(const GridLayout &current) const
{
    // Keeps this layout's options; only the column list is rebuilt from both layouts.
    GridLayout result = *this;
    result.columns.clear();
    for (const ColumnLayout &stored : columns) {
        const int i = current.indexOf(stored.field);
        // Drops stored columns the grid no longer has. It also drops a second stored entry for the
        // same field, even when the letter case differs.
        if (i < 0 || result.indexOf(stored.field) >= 0)
            continue;
        ColumnLayout c = stored;
        // Takes the field name as the current grid spells it.
        c.field = current.columns.at(i).field;
        result.columns << c;
    }
    // Example: stored [B, A], current [A, B, C]. The first loop gives [B, A]. For C, the nearest
    // earlier current column that is already placed is B at index 0, so C goes to index 1, giving
    // [B, C, A].
    for (int i = 0; i < current.columns.size(); ++i) {
        const ColumnLayout &c = current.columns.at(i);
        if (result.indexOf(c.field) >= 0)
            continue;
        // When none of the earlier current columns is in the result, the new column goes first.
        int at = 0;
        for (int p = i - 1; p >= 0; --p) {
            const int before = result.indexOf(current.columns.at(p).field);
            if (before >= 0) {
                at = before + 1;
                break;
            }
        }
        result.columns.insert(at, c);
    }
    return result;
}

} // namespace zivo::gridtools
