#pragma once

#include "ReportPrinter.h"
#include "core/outside/ReportDataset.h"
#include "core/outside/ReportLayout.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;

namespace zivo::ui {

// The print preview of a report: pages, zoom, printing and export to PDF. It reads the datasets
// while it is open and closes itself when one of their models goes away.
class ReportPreviewWindow : public QDialog
{
    Q_OBJECT

public:
    ReportPreviewWindow(const outside::ReportLayout &layout, const outside::ReportDatasets &datasets,
                        const PrintTarget &printTarget = {}, QWidget *parent = nullptr);
    ~ReportPreviewWindow() override;

    const outside::ReportLayout &layout() const { return m_layout; }
    QPrintPreviewWidget *previewWidget() const { return m_preview; }
    // Pages of the report as last painted.
    int pageCount() const { return m_pageCount; }

    // Prints through the print dialog ("打印"); a failure is told to the user.
    bool printReport();
    // Writes the report to that PDF file; a failure is told to the user.
    bool exportPdf(const QString &path);

private:
    void askExportPdf();
    void paintPages(QPrinter *printer);
    void updatePageLabel();

    outside::ReportLayout m_layout;
    outside::ReportDatasets m_datasets;
    PrintTarget m_target;
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_preview = nullptr;
    QLabel *m_pageLabel = nullptr;
    int m_pageCount = 0;
};

} // namespace zivo::ui
