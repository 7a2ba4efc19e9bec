#pragma once

#include "ReportDataset.h"

#include <QString>
#include <QVariant>

namespace zivo::outside {

// The texts of a printed report: substitutions in layout texts and the printed form of values.
class ReportText
{
public:
    // Replaces [field], [Dataset.field], [[ and the variables %[Today], %[Page] and %[Pages] (see
    // ReportLayout.h). [field] reads the first row of defaultDataset. A page of 0 (no page yet, as
    // in a window caption) prints the page variables as nothing.
    static QString expand(const QString &text, const ReportDatasets &datasets, const QString &defaultDataset,
                          int page = 0, int pages = 0);

    // decimals >= 0 prints numbers (also numeric texts) with that many decimals; a dateFormat
    // reformats dates and "yyyy-MM-dd[ hh:mm:ss]" texts. Anything else prints as it is.
    static QString format(const QVariant &value, int decimals = -1, const QString &dateFormat = {});

    // Whether the value is held as a number (not a text that looks like one: codes such as "0012"
    // are texts).
    static bool isNumber(const QVariant &value);
    // The value as a number, from a number or a numeric text.
    static bool toNumber(const QVariant &value, double *number);
    // A number without trailing zeros, at most 15 significant digits ("12.5", "3", "0.3").
    static QString plainNumber(double number);
};

} // namespace zivo::outside
