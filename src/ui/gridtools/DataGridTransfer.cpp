#include "DataGrid.h"
#include "core/common/Prompter.h"
#include "core/common/Rights.h"
#include "core/gridtools/GridPrint.h"
#include "core/outside/ReportRenderer.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTableView>
#include <atomic>

// The grid's rows leaving it: the clipboard, rows taken out of the result, files and grid print.

using namespace Qt::StringLiterals;
using namespace zivo::gridtools;

namespace zivo::ui {

namespace {

const char16_t copyText[] = u"正在复制数据，请等候...";
const char16_t exportText[] = u"正在导出数据，请等候...";

// A progress dialog over a pass through many rows. It shows when the pass lasts, moves with the
// rows handed on, lets the window paint between them and offers a cancel button; the pass reads
// cancelled() through RowProgress::cancel.
class TransferProgress
{
public:
    TransferProgress(QWidget *parent, const QString &text) : m_dialog(text, u"取消"_s, 0, 1000, parent)
    {
        m_dialog.setWindowTitle(u"提示"_s);
        // While the rows stream nothing else may change the grid.
        m_dialog.setWindowModality(Qt::ApplicationModal);
        m_dialog.setMinimumDuration(400);
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
        QObject::connect(&m_dialog, &QProgressDialog::canceled, [this] { m_cancel = true; });
        m_clock.start();
    }

    RowProgress rows()
    {
        RowProgress progress;
        progress.report = [this](qint64 done, qint64 total) { report(done, total); };
        progress.cancel = &m_cancel;
        return progress;
    }
    bool cancelled() const { return m_cancel; }

private:
    void report(qint64 done, qint64 total)
    {
        // A few times a tenth of a second: often enough to paint, rarely enough to cost nothing. A
        // pass done within that time handles no events at all.
        if (m_clock.elapsed() < 30)
            return;
        m_clock.restart();
        m_dialog.setValue(total > 0 ? int(std::min<qint64>(1000, done * 1000 / total)) : 1000);
        // Until the dialog shows there is no cancel button to click: input waits.
        QCoreApplication::processEvents(m_dialog.isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
    }

    QProgressDialog m_dialog;
    std::atomic<bool> m_cancel = false;
    QElapsedTimer m_clock;
};

} // namespace

void DataGrid::copySelection()
{
    if (!m_source || !exportAllowed())
        return;
    QList<int> columns;
    for (const QString &field : shownFields())
        columns << logicalOf(field);
    const QList<int> rows = selectedRows();
    TransferProgress progress(this, QString::fromUtf16(copyText));
    // One text grown line by line: joining a list of lines at the end would hold the window for
    // another pass over all of them.
    QString text;
    bool first = true;
    const bool read = m_source->streamRows(
        columns, rows,
        [&](const QVariantList &, const QStringList &texts) {
            if (!first)
                text += u'\n';
            for (qsizetype i = 0; i < texts.size(); ++i) {
                if (i > 0)
                    text += u'\t';
                text += texts.at(i);
            }
            // Room for every row at once, judged by the first: growing a text of many megabytes
            // step by step copies it each time, and each copy holds the window's thread.
            if (first)
                text.reserve(qsizetype(rows.size()) * (text.size() + 1) * 5 / 4);
            first = false;
            return true;
        },
        progress.rows());
    // Cancelled: the clipboard keeps what it held.
    if (!read && progress.cancelled())
        return;
    QApplication::clipboard()->setText(text);
}

void DataGrid::cutSelection()
{
    if (!m_source || !exportAllowed() || !m_rowRemoval)
        return;
    copySelection();
    deleteSelection();
}

void DataGrid::deleteSelection()
{
    if (!m_source || !exportAllowed() || !m_rowRemoval)
        return;
    m_source->removeFromResult(selectedRows());
}

void DataGrid::selectAllRows()
{
    if (m_source && exportAllowed())
        m_view->selectAll();
}

// ---- export and print

QList<GridExport::Column> DataGrid::exportColumns() const
{
    QList<GridExport::Column> columns;
    for (const QString &field : shownFields()) {
        const int logical = logicalOf(field);
        const int i = m_layout.indexOf(field);
        columns << GridExport::Column{logical, i >= 0 ? m_layout.columns.at(i).title : field,
                                      m_view->horizontalHeader()->sectionSize(logical)};
    }
    return columns;
}

bool DataGrid::exportTo(const QString &path, ExportFormat format, bool selectionOnly, QString *error)
{
    if (!m_source)
        return false;
    QList<int> rows;
    if (selectionOnly) {
        rows = selectedRows();
        if (rows.isEmpty())
            return false;
        // Every row selected: stream the whole result instead of reading it row by row.
        if (rows.size() == m_source->totalRows())
            rows.clear();
    }
    TransferProgress progress(this, QString::fromUtf16(exportText));
    return GridExport::write(path, format, *m_source, exportColumns(), rows, title(), error, progress.rows());
}

bool DataGrid::exportRows(bool selectionOnly)
{
    if (!exportAllowed()) {
        Prompter::instance().message(u"提示"_s, QString::fromUtf16(Rights::exportRefusal),
                                     PromptIcon::Information);
        return false;
    }
    if (!m_source)
        return false;
    QString chosenFilter;
    const QString typed = Prompter::instance().saveFileName(u"另存为"_s, QDir::home().filePath(title()),
                                                            GridExport::dialogFilter(), &chosenFilter);
    if (typed.isEmpty())
        return false;
    // The dialog's filter entry names the format; without one (a dialog that does not say), the
    // name's own extension tells it, and a name without one is saved as an Excel workbook.
    const ExportFormat format = chosenFilter.isEmpty()
                                    ? GridExport::formatOfName(typed).value_or(ExportFormat::Xlsx)
                                    : GridExport::formatOfFilter(chosenFilter);
    const QString path = GridExport::withExtension(typed, format);
    QString error;
    const bool ok = exportTo(path, format, selectionOnly, &error);
    if (!ok && !error.isEmpty())
        Prompter::instance().message(u"提示"_s, error, PromptIcon::Warning);
    return ok;
}

bool DataGrid::exportGrid()
{
    return exportRows(false);
}

bool DataGrid::exportSelection()
{
    return exportRows(true);
}

outside::ReportLayout DataGrid::printLayout() const
{
    QList<GridPrint::Column> columns;
    if (m_source) {
        for (const QString &field : shownFields()) {
            const int logical = logicalOf(field);
            const GridColumn &column = m_source->columns().at(logical);
            const int i = m_layout.indexOf(field);
            const ColumnLayout c = i >= 0 ? m_layout.columns.at(i) : ColumnLayout{};
            columns << GridPrint::Column{
                column.field,
                c.title.isEmpty() ? column.title : c.title,
                m_view->horizontalHeader()->sectionSize(logical),
                column.isNumeric(),
                column.decimals,
                c.footer == FooterType::Sum &&
                    (c.footerField.isEmpty() || logicalOf(c.footerField) == logical)};
        }
    }
    return GridPrint::layout(title(), columns, m_layout.printOrientation);
}

void DataGrid::printPreview()
{
    if (!rights().mayPrint()) {
        Prompter::instance().message(u"提示"_s, QString::fromUtf16(Rights::printRefusal),
                                     PromptIcon::Information);
        return;
    }
    if (!m_source)
        return;
    const outside::ReportLayout layout = printLayout();
    const outside::ReportDatasets datasets{{GridPrint::datasetName(), m_source->model()}};
    outside::ReportRenderer renderer(layout, datasets);
    QPrinter printer(QPrinter::HighResolution);
    renderer.applyPageSetup(&printer);
    printer.setDocName(title());
    QPrintPreviewDialog dialog(&printer, this);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter *p) { renderer.paint(p); });
    dialog.exec();
    // The page setup chosen in the preview is kept with the grid's layout.
    const QPageLayout::Orientation orientation = printer.pageLayout().orientation();
    if (orientation != m_layout.printOrientation) {
        m_layout.printOrientation = orientation;
        scheduleSave();
    }
}

bool DataGrid::printToPdf(const QString &path, QString *error)
{
    if (!m_source)
        return false;
    return GridPrint::toPdf(path, printLayout(), m_source->model(), error);
}

} // namespace zivo::ui
