/*
 * Carries out one print request on a report code. It picks the layout through ReportEngine, then
 * opens a preview or designer window, or prints straight away. layoutFor is the shared first step:
 * when the engine reports an error, the user is warned and the returned layout is used anyway.
 * Preview and designer windows open without blocking the caller, delete themselves on close and
 * block only their parent window. Direct print runs to the end under a wait cursor and finishes
 * with a success or failure message.
 */
#include "ReportActions.h"

#include "ReportDesigner.h"
#include "ReportPreviewWindow.h"
#include "ReportPrinter.h"
#include "core/common/Prompter.h"
#include "core/outside/ReportEngine.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {

const QString kPrinted = u"打印成功！"_s;
const QString kPrintFailed = u"打印失败！请检查是否安装打印机或把打印机设为默认。"_s;

// Keeps the wait cursor up for a scope.
class WaitCursor
{
public:
    // Override cursors stack, so each push in the constructor is undone by exactly one restore in
    // the destructor.
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

// The print windows block the window they print from, as its datasets must stay put meanwhile.
void showOver(QDialog *dialog, QWidget *parent)
{
    // The caller keeps no ownership, because the dialog frees itself on close.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Without a parent the dialog opens non-modal.
    if (parent)
        dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
}

} // namespace

ReportActions::ReportActions(const outside::ReportSettings &settings, QWidget *parent)
    : m_settings(settings), m_parent(parent)
{}

outside::ReportLayout ReportActions::layoutFor(const QString &code, const outside::ReportDatasets &datasets,
                                               bool withPrices) const
{
    QString error;
    const outside::ReportLayout layout = outside::ReportEngine::layoutFor(
        m_settings.reportDir, code, datasets, {m_caption, withPrices}, &error);
    // An error does not stop the print; the message says that this time the layout is arranged
    // from the data.
    if (!error.isEmpty())
        Prompter::instance().message(u"系统提示"_s, error + u"\n本次按数据自动排版。"_s, PromptIcon::Warning);
    return layout;
}

ReportPreviewWindow *ReportActions::preview(const QString &code, const outside::ReportDatasets &datasets,
                                            bool withPrices)
{
    const outside::ReportLayout layout = layoutFor(code, datasets, withPrices);
    auto *window = new ReportPreviewWindow(layout, datasets, {m_settings.pdfTarget, true}, m_parent);
    showOver(window, m_parent);
    return window;
}

ReportDesigner *ReportActions::design(const QString &code, const outside::ReportDatasets &datasets)
{
    // The designer always works with prices on.
    const outside::ReportLayout layout = layoutFor(code, datasets, true);
    const QString path = outside::ReportEngine::layoutPath(m_settings.reportDir, code);
    auto *designer = new ReportDesigner(path, layout, datasets, m_parent);
    showOver(designer, m_parent);
    return designer;
}

bool ReportActions::directPrint(const QString &code, const outside::ReportDatasets &datasets,
                                bool showPrintDialog, bool withPrices)
{
    const outside::ReportLayout layout = layoutFor(code, datasets, withPrices);
    bool printed = false;
    bool cancelled = false;
    {
        WaitCursor wait;
        printed = ReportPrinter::print(layout, datasets, {m_settings.pdfTarget, showPrintDialog}, nullptr,
                                       &cancelled);
    }
    // When the print dialog was cancelled, neither message is shown.
    if (printed)
        Prompter::instance().message(u"提示信息"_s, kPrinted, PromptIcon::Information);
    else if (!cancelled)
        Prompter::instance().message(u"系统提示"_s, kPrintFailed, PromptIcon::Error);
    return printed;
}

} // namespace zivo::ui
