#include "ReportFamilies.h"

namespace zivo::reports {

std::vector<ReportDefinition> summaryReports()
{
    return {};
}

} // namespace zivo::reports
