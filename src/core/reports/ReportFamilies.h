#pragma once

#include "ReportDefinition.h"
#include "core/documents/DocumentTypes.h"

#include <vector>

namespace zivo::reports {

// The report families beside the document details, each in its own file; ReportDefinitions::all()
// lists them after the details.

// The document type of a key the families name; a key that names none is a fault of the program.
const documents::DocumentType &documentType(const QString &key);

// The stock query, stock detail, stock summary, monthly report and stock alarm (StockReports.cpp).
std::vector<ReportDefinition> stockReports();
// The summary and statistics reports (SummaryReports.cpp).
std::vector<ReportDefinition> summaryReports();

} // namespace zivo::reports
