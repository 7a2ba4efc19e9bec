/*
 * Exercises ReportActions: direct printing to a configured PDF or a printer, choosing between a
 * layout and its 01 copy by whether prices are wanted, previews that export PDF and close with
 * their data, the designer for a code with no layout, the report on a damaged layout file, and
 * ReportSettings read from ServerConfig.ini. Each test gets a fresh temporary directory, two small
 * models named TOP and Main, and a ScriptedPrompter that records every message and answers file
 * dialogs from a queue. Results are checked through the prompter's messages and by probing written
 * PDFs with PdfProbe. cleanup deletes leftover top-level windows while the models they show still
 * exist.
 */
#include "PdfProbe.h"
#include "ReportFixtures.h"
#include "core/common/Home.h"
#include "core/outside/ReportEngine.h"
#include "support/ScriptedPrompter.h"
#include "ui/outside/ReportActions.h"
#include "ui/outside/ReportDesigner.h"
#include "ui/outside/ReportPreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using zivo::PromptIcon;
using zivo::outside::ReportColumn;
using zivo::outside::ReportDatasets;
using zivo::outside::ReportEngine;
using zivo::outside::ReportLayout;
using zivo::outside::ReportSettings;
using zivo::test::PdfProbe;
using zivo::ui::ReportActions;

namespace {

const QString kPrinted = u"打印成功！"_s;
const QString kPrintFailed = u"打印失败！请检查是否安装打印机或把打印机设为默认。"_s;

// A one-column layout over the Main dataset whose title marks which file was used; that title's
// character is what the PDF checks look for.
ReportLayout titled(const QString &title)
{
    ReportLayout l;
    l.title = title;
    l.tableDataset = u"Main"_s;
    l.columns = {ReportColumn{u"bm"_s, u"货品编码"_s, 30, Qt::AlignLeft, -1, {}, false}};
    return l;
}

void processDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestReportActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void directPrint_data();
    void directPrint();
    void directPrintChoosesCopy_data();
    void directPrintChoosesCopy();
    void previewChoosesLayout_data();
    void previewChoosesLayout();
    void previewExportsPdf();
    void previewClosesWithItsData();
    void designNewCode();
    void damagedLayoutIsReported();
    void settingsFromServerConfig_data();
    void settingsFromServerConfig();

private:
    // The names TOP and Main are what layouts refer to, as titled's tableDataset shows; the models
    // stay owned by the test.
    ReportDatasets datasets() const { return {{u"TOP"_s, m_top.get()}, {u"Main"_s, m_main.get()}}; }
    // Never created by init; tests that save layouts rely on save making it, and the rest run with
    // it absent.
    QString reportDir() const { return m_dir->filePath(u"Report"_s); }
    // A path below a plain file: not writable, whoever runs the test.
    QString unwritablePath();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QStandardItemModel> m_top;
    std::unique_ptr<QStandardItemModel> m_main;
    std::unique_ptr<zivo::test::ScriptedPrompter> m_prompter;
};

void TestReportActions::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompter.reset(); // uninstalls the previous one before the next installs itself
    m_prompter = std::make_unique<zivo::test::ScriptedPrompter>();
    // TOP holds one row and Main two, so every report built here fits on the single page the
    // previews expect.
    m_top = zivo::test::makeTable({u"jhbh"_s}, {u"单号"_s}, {{u"JH24050007"_s}});
    m_main = zivo::test::makeTable({u"bm"_s, u"shl"_s, u"jj"_s}, {u"货品编码"_s, u"数量"_s, u"单价"_s},
                                   {{u"A001"_s, 2.5, 4.0}, {u"A002"_s, 1.0, 3.5}});
}

void TestReportActions::cleanup()
{
    // Windows left open by a test go before their models do.
    QList<QPointer<QWidget>> windows;
    // Pointers are collected first because deleting one window can delete others; QPointer turns
    // those to null so they are skipped rather than deleted twice.
    for (QWidget *w : QApplication::topLevelWidgets())
        windows << w;
    // Windows with a parent widget are left for that parent to delete.
    for (const QPointer<QWidget> &w : std::as_const(windows))
        if (w && !w->parentWidget())
            delete w.data();
}

QString TestReportActions::unwritablePath()
{
    const QString blocker = m_dir->filePath(u"plain-file"_s);
    QFile file(blocker);
    // Without the blocking file the returned path would be writable and the failure rows would
    // test nothing, so the run aborts instead.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(blocker));
    // Opening this path for writing fails because its parent is a file, not a directory.
    return blocker + u"/print.pdf"_s;
}

void TestReportActions::directPrint_data()
{
    QTest::addColumn<QString>("target"); // "file", "unwritable" or "none"
    QTest::addColumn<bool>("printed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::addColumn<PromptIcon>("icon");

    QTest::newRow("to the configured PDF")
        << u"file"_s << true << u"提示信息"_s << kPrinted << PromptIcon::Information;
    QTest::newRow("PDF not writable")
        << u"unwritable"_s << false << u"系统提示"_s << kPrintFailed << PromptIcon::Error;
    // An empty PDF target sends the print to a printer, so with none installed it must fail as the
    // unwritable PDF does.
    QTest::newRow("no printer") << u"none"_s << false << u"系统提示"_s << kPrintFailed << PromptIcon::Error;
}

void TestReportActions::directPrint()
{
    QFETCH(QString, target);
    QFETCH(bool, printed);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(PromptIcon, icon);
    // With a printer present the none row could succeed, so it is skipped rather than run.
    if (target == u"none" && !QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("this computer has printers");

    QString pdf;
    // The out folder does not exist yet and no layout is saved for 4003, so this row passes only
    // if printing makes the folder and works without a layout file.
    if (target == u"file")
        pdf = m_dir->filePath(u"out/print.pdf"_s);
    else if (target == u"unwritable")
        pdf = unwritablePath();
    ReportActions actions(ReportSettings{reportDir(), pdf});
    QCOMPARE(actions.directPrint(u"4003"_s, datasets(), true), printed);

    // Success and failure each end in exactly one message; the title and icon tell them apart.
    QCOMPARE(m_prompter->messages.size(), 1);
    QCOMPARE(m_prompter->messages.first().title, title);
    QCOMPARE(m_prompter->messages.first().text, text);
    QCOMPARE(m_prompter->messages.first().icon, icon);
    // Whatever the outcome, a busy cursor set during printing must be restored.
    QVERIFY(!QGuiApplication::overrideCursor());
    // Only a row with a PDF target can be probed: the file must be a PDF exactly when printing
    // succeeded, so a failed print leaves no PDF behind.
    if (!pdf.isEmpty())
        QCOMPARE(PdfProbe(pdf).isPdf(), printed);
}

void TestReportActions::directPrintChoosesCopy_data()
{
    QTest::addColumn<bool>("withPrices");
    QTest::addColumn<QChar>("printedMark");
    QTest::addColumn<QChar>("otherMark");
    // Without prices the 400301 copy is printed, with prices 4003 itself; each title's character
    // must appear in only one of the two PDFs.
    QTest::newRow("without prices") << false << QChar(u'乙') << QChar(u'甲');
    QTest::newRow("with prices") << true << QChar(u'甲') << QChar(u'乙');
}

void TestReportActions::directPrintChoosesCopy()
{
    QFETCH(bool, withPrices);
    QFETCH(QChar, printedMark);
    QFETCH(QChar, otherMark);
    QVERIFY(titled(u"甲"_s).save(reportDir() + u"/4003.rls"_s));
    QVERIFY(titled(u"乙"_s).save(reportDir() + u"/400301.rls"_s));

    const QString pdf = m_dir->filePath(u"print.pdf"_s);
    ReportActions actions(ReportSettings{reportDir(), pdf});
    QVERIFY(actions.directPrint(u"4003"_s, datasets(), false, withPrices));
    // Reads the characters the PDF maps its text to, so the printed title shows which file was
    // used.
    const QSet<QChar> chars = PdfProbe(pdf).mappedCharacters();
    QVERIFY(chars.contains(printedMark));
    QVERIFY(!chars.contains(otherMark));
}

void TestReportActions::previewChoosesLayout_data()
{
    QTest::addColumn<bool>("plainFile");
    QTest::addColumn<bool>("withPrices");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("columns");

    QTest::newRow("with prices") << true << true << u"甲"_s << 1;
    QTest::newRow("without prices") << true << false << u"乙"_s << 1;
    // No "01" copy: the priced layout, its price columns left out.
    QTest::newRow("without prices, no copy") << false << false << u"甲"_s << 0;
}

void TestReportActions::previewChoosesLayout()
{
    QFETCH(bool, plainFile);
    QFETCH(bool, withPrices);
    QFETCH(QString, title);
    QFETCH(int, columns);

    ReportLayout priced = titled(u"甲"_s);
    // The priced layout's only column is the unit price, so leaving price columns out leaves zero,
    // as the last row expects.
    priced.columns = {ReportColumn{u"jj"_s, u"单价"_s, 20, Qt::AlignRight, 2, {}, false}};
    QVERIFY(priced.save(reportDir() + u"/4003.rls"_s));
    if (plainFile)
        QVERIFY(titled(u"乙"_s).save(reportDir() + u"/400301.rls"_s));

    QWidget owner;
    ReportActions actions(ReportSettings{reportDir(), {}}, &owner);
    QPointer<zivo::ui::ReportPreviewWindow> window = actions.preview(u"4003"_s, datasets(), withPrices);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->layout().title, title);
    QCOMPARE(window->layout().columns.size(), columns);
    // Rendering is forced so the widget's page count reflects the layout before both counts are
    // compared.
    window->previewWidget()->updatePreview();
    QCOMPARE(window->pageCount(), 1);
    QCOMPARE(window->previewWidget()->pageCount(), 1);

    // Closing must destroy the preview: once deferred deletes run, the QPointer is null.
    window->close();
    processDeferredDeletes();
    QVERIFY(!window);
}

void TestReportActions::previewExportsPdf()
{
    ReportActions actions(ReportSettings{reportDir(), {}});
    actions.setCaption(u"采购进货单"_s);
    QPointer<zivo::ui::ReportPreviewWindow> window = actions.preview(u"4003"_s, datasets(), true);
    QVERIFY(window->windowTitle().startsWith(u"采购进货单"_s));
    auto *exportPdf = window->findChild<QAction *>(u"exportPdfAction"_s);
    QVERIFY(exportPdf);

    // Cancelled: nothing written, nothing said.
    exportPdf->trigger();
    QVERIFY(m_prompter->messages.isEmpty());

    // Queued without an extension; the export adds .pdf, as the probe's path shows.
    const QString path = m_dir->filePath(u"export/采购进货单"_s);
    m_prompter->fileNames.enqueue(path);
    exportPdf->trigger();
    QCOMPARE(m_prompter->texts(), QStringList{u"导出成功！"_s});
    const PdfProbe pdf(path + u".pdf"_s);
    QVERIFY(pdf.isPdf());
    QCOMPARE(pdf.pageCount(), 1);
    // A character of the caption set above must be in the exported PDF.
    QVERIFY(pdf.mappedCharacters().contains(u'购'));

    // Cleared so the next check sees only the message of the failed export.
    m_prompter->clear();
    m_prompter->fileNames.enqueue(unwritablePath());
    exportPdf->trigger();
    QCOMPARE(m_prompter->messages.size(), 1);
    QCOMPARE(m_prompter->messages.first().icon, PromptIcon::Error);
}

void TestReportActions::previewClosesWithItsData()
{
    ReportActions actions(ReportSettings{reportDir(), {}});
    QPointer<zivo::ui::ReportPreviewWindow> window = actions.preview(u"4003"_s, datasets(), true);
    QVERIFY(window->isVisible());
    // Deleting the Main model must hide or delete the preview showing it at once, and it must be
    // gone once deferred deletes have run.
    m_main.reset();
    QVERIFY(!window || !window->isVisible());
    processDeferredDeletes();
    QVERIFY(!window);
}

void TestReportActions::designNewCode()
{
    ReportActions actions(ReportSettings{reportDir(), {}});
    actions.setCaption(u"库存查询"_s);
    QPointer<zivo::ui::ReportDesigner> designer = actions.design(u"7800"_s, datasets());
    QVERIFY(designer);
    // No 7800 file exists, so the designer opens on the path layoutPath gives and on an automatic
    // layout built from the datasets and the caption.
    QCOMPARE(designer->filePath(), ReportEngine::layoutPath(reportDir(), u"7800"_s));
    QCOMPARE(designer->layout(), ReportEngine::automaticLayout(datasets(), u"库存查询"_s));
    // Opening the designer writes nothing; only save creates the file, and what it saved loads
    // back equal.
    QVERIFY(!QFile::exists(designer->filePath()));
    QVERIFY(designer->save());
    ReportLayout saved;
    QVERIFY(saved.load(designer->filePath()));
    QCOMPARE(saved, designer->layout());
}

void TestReportActions::damagedLayoutIsReported()
{
    // The folder is made here because the damaged file is written with QFile, which does not
    // create folders.
    QDir().mkpath(reportDir());
    QFile damaged(reportDir() + u"/4003.rls"_s);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a layout");
    damaged.close();

    ReportActions actions(ReportSettings{reportDir(), {}});
    actions.setCaption(u"采购进货单"_s);
    QPointer<zivo::ui::ReportPreviewWindow> window = actions.preview(u"4003"_s, datasets(), true);
    // One warning names the damaged file, and the preview still opens on the automatic layout
    // rather than failing.
    QCOMPARE(m_prompter->messages.size(), 1);
    QCOMPARE(m_prompter->messages.first().title, u"系统提示"_s);
    QCOMPARE(m_prompter->messages.first().icon, PromptIcon::Warning);
    QVERIFY(m_prompter->messages.first().text.contains(u"4003.rls"_s));
    QCOMPARE(window->layout(), ReportEngine::automaticLayout(datasets(), u"采购进货单"_s));
}

void TestReportActions::settingsFromServerConfig_data()
{
    QTest::addColumn<QByteArray>("ini"); // empty: no ServerConfig.ini
    QTest::addColumn<QString>("pdf");    // relative to the home; empty: print on the printer

    QTest::newRow("no file") << QByteArray() << QString();
    QTest::newRow("no key") << QByteArray("[ConfigLogin]\nLoginName=QZ508.管理员\n") << QString();
    QTest::newRow("relative") << QByteArray("[Print]\nPdfFile=out/打印.pdf\n") << u"out/打印.pdf"_s;
    // QDir::filePath leaves an absolute path as it is, so this row expects the value unchanged.
    QTest::newRow("absolute") << QByteArray("[Print]\nPdfFile=/var/tmp/zivo.pdf\n") << u"/var/tmp/zivo.pdf"_s;
    // An empty value counts as no key: printing goes to the printer.
    QTest::newRow("empty value") << QByteArray("[Print]\nPdfFile=\n") << QString();
}

void TestReportActions::settingsFromServerConfig()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, pdf);
    // The home is rooted at the temporary directory, so the ini written here is the one fromHome
    // reads.
    const zivo::Home home(m_dir->path());
    if (!ini.isEmpty()) {
        QFile file(home.serverConfigPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    const ReportSettings settings = ReportSettings::fromHome(home);
    // The report folder comes from the home whatever the ini says.
    QCOMPARE(settings.reportDir, home.reportDir());
    // Relative values are resolved against the home root, so out/x.pdf becomes root/out/x.pdf,
    // while an absolute value passes through unchanged.
    QCOMPARE(settings.pdfTarget, pdf.isEmpty() ? QString() : QDir(home.root()).filePath(pdf));
}

QTEST_MAIN(TestReportActions)
#include "tst_reportactions.moc"
