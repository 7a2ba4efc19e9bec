/*
 * Shows a report's print preview. The dialog copies the layout and datasets and sets up a
 * high-resolution printer with the layout's page layout. A QPrintPreviewWidget asks for pages
 * through paintPages, which builds a fresh ReportRenderer on every request. The toolbar drives
 * zoom, view mode and page navigation directly on the preview widget. Printing and PDF export
 * render again from the same copies through ReportPrinter and ReportEngine, not through the
 * preview's printer. The page label follows previewChanged. When any dataset model is destroyed,
 * the window drops its datasets and closes.
 */
#include "ReportPreviewWindow.h"

#include "core/common/Prompter.h"
#include "core/outside/ReportEngine.h"
#include "core/outside/ReportRenderer.h"
#include "core/outside/ReportText.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {
// Shown only when printing fails for a reason other than the user cancelling the print dialog.
const QString kPrintFailed = u"打印失败！请检查是否安装打印机或把打印机设为默认。"_s;
}

ReportPreviewWindow::ReportPreviewWindow(const outside::ReportLayout &layout,
                                         const outside::ReportDatasets &datasets,
                                         const PrintTarget &printTarget, QWidget *parent)
    : QDialog(parent), m_layout(layout), m_datasets(datasets), m_target(printTarget),
      m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // The title is expanded against the header dataset, so the window title and the document name
    // show the filled-in text. An empty result falls back to the plain preview caption.
    const QString title = outside::ReportText::expand(layout.title, datasets, layout.headerDataset);
    setWindowTitle(title.isEmpty() ? u"打印预览"_s : title + u" - 打印预览"_s);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    resize(1000, 760);

    // Set before the preview widget is created on this printer, so its pages already follow the
    // layout's paper and margins.
    m_printer->setPageLayout(outside::ReportRenderer::pageLayout(layout));
    m_printer->setDocName(title);
    m_preview = new QPrintPreviewWidget(m_printer.get(), this);
    m_preview->setObjectName(u"preview"_s);
    // The preview widget emits paintRequested whenever it needs its pages again. Each time,
    // paintPages repaints the whole report.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &ReportPreviewWindow::paintPages);
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &ReportPreviewWindow::updatePageLabel);

    auto *bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Each action gets an object name so it can be found by name, and its lambda is connected with
    // this as context, so the connection ends with the window.
    auto add = [&](const QString &text, const QString &name, auto slot) {
        QAction *action = bar->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    add(u"打印"_s, u"printAction"_s, [this] { printReport(); });
    add(u"导出PDF"_s, u"exportPdfAction"_s, [this] { askExportPdf(); });
    bar->addSeparator();
    add(u"放大"_s, u"zoomInAction"_s, [this] { m_preview->zoomIn(); });
    add(u"缩小"_s, u"zoomOutAction"_s, [this] { m_preview->zoomOut(); });
    add(u"适合宽度"_s, u"fitWidthAction"_s, [this] { m_preview->fitToWidth(); });
    add(u"整页"_s, u"fitPageAction"_s, [this] { m_preview->fitInView(); });
    add(u"单页"_s, u"singlePageAction"_s, [this] { m_preview->setSinglePageViewMode(); });
    add(u"多页"_s, u"allPagesAction"_s, [this] { m_preview->setAllPagesViewMode(); });
    bar->addSeparator();
    // Pages are numbered from 1 as in the preview widget, so the last page is pageCount().
    add(u"首页"_s, u"firstPageAction"_s, [this] { m_preview->setCurrentPage(1); });
    add(u"上一页"_s, u"previousPageAction"_s,
        [this] { m_preview->setCurrentPage(m_preview->currentPage() - 1); });
    add(u"下一页"_s, u"nextPageAction"_s,
        [this] { m_preview->setCurrentPage(m_preview->currentPage() + 1); });
    add(u"末页"_s, u"lastPageAction"_s, [this] { m_preview->setCurrentPage(m_preview->pageCount()); });
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(u"pageLabel"_s);
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    add(u"关闭"_s, u"closeAction"_s, [this] { close(); });

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(bar);
    box->addWidget(m_preview, 1);

    // A window that closes takes its result sets with it; the preview must not read them after.
    for (const auto &d : std::as_const(m_datasets)) {
        if (!d.model)
            continue;
        connect(d.model, &QObject::destroyed, this, [this] {
            // The datasets are cleared before closing, so any paint triggered while closing
            // renders with no datasets instead of reading a destroyed model.
            m_datasets.clear();
            close();
        });
    }
}

ReportPreviewWindow::~ReportPreviewWindow() = default;

void ReportPreviewWindow::paintPages(QPrinter *printer)
{
    // The renderer reads the copies held by the window, so edits made to the caller's layout after
    // construction do not show.
    outside::ReportRenderer renderer(m_layout, m_datasets);
    renderer.paint(printer);
    m_pageCount = renderer.pageCount();
}

void ReportPreviewWindow::updatePageLabel()
{
    // Both numbers come from the preview widget; on page two of five it reads 第 2 页 共 5 页.
    m_pageLabel->setText(u"第 %1 页 共 %2 页"_s.arg(m_preview->currentPage()).arg(m_preview->pageCount()));
}

bool ReportPreviewWindow::printReport()
{
    // Works on a copy, so the stored target keeps its own setting. From the preview the print
    // dialog is always shown, which also lets ReportPrinter fall back to the first installed
    // printer when none is the default.
    PrintTarget target = m_target;
    target.showPrintDialog = true;
    QString error;
    bool cancelled = false;
    const bool printed = ReportPrinter::print(m_layout, m_datasets, target, &error, &cancelled);
    // A cancelled dialog stays silent. Any other failure shows the fixed message, not the error
    // text ReportPrinter filled in.
    if (!printed && !cancelled)
        Prompter::instance().message(u"系统提示"_s, kPrintFailed, PromptIcon::Error);
    return printed;
}

void ReportPreviewWindow::askExportPdf()
{
    // The suggested file name is the document name, which is the expanded title; an empty or blank
    // title gives 报表.pdf in the home directory.
    QString name = m_printer->docName().trimmed();
    if (name.isEmpty())
        name = u"报表"_s;
    QString path = Prompter::instance().saveFileName(u"导出PDF"_s, QDir::home().filePath(name + u".pdf"_s),
                                                     u"PDF 文件 (*.pdf)"_s);
    if (path.isEmpty())
        return;
    // Only a name with no suffix gets .pdf: 月报 becomes 月报.pdf, but 月报.txt is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += u".pdf"_s;
    exportPdf(path);
}

bool ReportPreviewWindow::exportPdf(const QString &path)
{
    QString error;
    // Renders anew from the layout and datasets rather than from the preview's printer. On failure
    // it shows the engine's own error text.
    if (!outside::ReportEngine::renderToPdf(m_layout, m_datasets, path, &error)) {
        Prompter::instance().message(u"系统提示"_s, error, PromptIcon::Error);
        return false;
    }
    Prompter::instance().message(u"提示信息"_s, u"导出成功！"_s, PromptIcon::Information);
    return true;
}

} // namespace zivo::ui
