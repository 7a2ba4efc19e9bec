#pragma once

#include "ReportDefinition.h"

#include <QStringView>
#include <vector>

namespace zivo::reports {

// Every report the report window runs, one row each: the document detail reports (the lines of one
// document type per report), the stocktaking sheet detail and the adjustment detail.
class ReportDefinitions
{
public:
    static const std::vector<ReportDefinition> &all();
    // nullptr when there is none.
    static const ReportDefinition *findByCode(QStringView code);
    static const ReportDefinition *findByClass(QStringView windowClass);
};

} // namespace zivo::reports
