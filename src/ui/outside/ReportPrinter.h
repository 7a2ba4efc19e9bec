#pragma once

#include "core/outside/ReportDataset.h"
#include "core/outside/ReportLayout.h"

#include <QString>

namespace zivo::ui {

// Where direct printing goes.
struct PrintTarget {
    // A PDF file written instead of printing; empty prints on the system's default printer.
    QString pdfFile;
    // Shows the print dialog (through the Prompter) before printing on a printer. Never shown for a
    // PDF file, whose place is fixed by the configuration.
    bool showPrintDialog = false;
};

// Direct printing of a report on a printer of the system. The report engine paints on any paged
// device; choosing the printer and asking the user about it belongs to the windows.
class ReportPrinter
{
public:
    // Prints without preview. False when there is no printer (none installed, or none set as
    // default and no print dialog to choose one), when the print dialog is cancelled (*cancelled),
    // or when the output fails; *error says which for the log or a message.
    static bool print(const outside::ReportLayout &layout, const outside::ReportDatasets &datasets,
                      const PrintTarget &target, QString *error = nullptr, bool *cancelled = nullptr);
};

} // namespace zivo::ui
