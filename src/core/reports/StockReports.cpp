#include "ReportFamilies.h"

namespace zivo::reports {

std::vector<ReportDefinition> stockReports()
{
    return {};
}

} // namespace zivo::reports
