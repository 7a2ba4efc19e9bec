/*
 * Prints a report to a PDF file when the target names one, and otherwise on a system printer. It
 * picks the default printer, or the first installed one when a print dialog will be shown, then
 * applies the layout's page setup and the expanded title. It lets the user confirm through the
 * dialog and finally paints. Each failure returns false with a reason in the optional error
 * string; only a cancelled dialog sets cancelled.
 */
#include "ReportPrinter.h"

#include "core/common/Prompter.h"
#include "core/outside/ReportEngine.h"
#include "core/outside/ReportRenderer.h"
#include "core/outside/ReportText.h"

#include <QPrinter>
#include <QPrinterInfo>

using namespace Qt::StringLiterals;

namespace zivo::ui {

bool ReportPrinter::print(const outside::ReportLayout &layout, const outside::ReportDatasets &datasets,
                          const PrintTarget &target, QString *error, bool *cancelled)
{
    // Reset first, so the caller's flag never keeps a value from an earlier call.
    if (cancelled)
        *cancelled = false;
    // A PDF target skips printer lookup and the dialog completely.
    if (!target.pdfFile.isEmpty())
        return outside::ReportEngine::renderToPdf(layout, datasets, target.pdfFile, error);

    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
    // Without a default printer the print dialog may still offer the installed ones.
    if (chosen.isNull() && target.showPrintDialog && !printers.isEmpty())
        chosen = printers.first();
    if (printers.isEmpty() || chosen.isNull()) {
        if (error)
            *error = printers.isEmpty() ? u"没有安装打印机"_s : u"没有默认打印机"_s;
        return false;
    }

    QPrinter printer(chosen, QPrinter::HighResolution);
    outside::ReportRenderer renderer(layout, datasets);
    // Applied before the dialog opens, so what the user changes there is what gets painted.
    renderer.applyPageSetup(&printer);
    printer.setDocName(outside::ReportText::expand(layout.title, datasets, layout.headerDataset));
    if (target.showPrintDialog && !Prompter::instance().printDialog(&printer)) {
        if (cancelled)
            *cancelled = true;
        if (error)
            *error = u"已取消打印"_s;
        return false;
    }
    if (!renderer.paint(&printer)) {
        if (error)
            *error = renderer.errorString();
        return false;
    }
    return true;
}

} // namespace zivo::ui
