#pragma once

#include "core/outside/ReportDataset.h"
#include "core/outside/ReportLayout.h"
#include "core/outside/ReportSettings.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace zivo::ui {

class ReportDesigner;
class ReportPreviewWindow;

// The print items of a window: preview, preview without prices, direct print and layout design,
// on the layout "Report/<code>.rls" (or "<code>01.rls") bound to the window's datasets.
// Rights are the caller's business: only the administrator may design layouts.
class ReportActions
{
public:
    explicit ReportActions(const outside::ReportSettings &settings, QWidget *parent = nullptr);

    // Title of the layout made when a code has no layout file; the code when empty.
    void setCaption(const QString &caption) { m_caption = caption; }

    // Opens the preview: <code>.rls with prices, else <code>01.rls. The window deletes itself
    // when closed.
    ReportPreviewWindow *preview(const QString &code, const outside::ReportDatasets &datasets,
                                 bool withPrices);

    // Opens the designer on <code>.rls, or on the layout made from the datasets when there is no
    // such file yet. The window deletes itself when closed.
    ReportDesigner *design(const QString &code, const outside::ReportDatasets &datasets);

    // Prints without preview under the wait cursor, then tells the user "打印成功！" or
    // "打印失败！…". Most windows print the copy without prices (<code>01.rls). A cancelled print
    // dialog ends silently.
    bool directPrint(const QString &code, const outside::ReportDatasets &datasets, bool showPrintDialog,
                     bool withPrices = false);

    // The layout a print item uses; a layout file that cannot be read is reported to the user and
    // replaced by the automatic layout.
    outside::ReportLayout layoutFor(const QString &code, const outside::ReportDatasets &datasets,
                                    bool withPrices) const;

private:
    outside::ReportSettings m_settings;
    QPointer<QWidget> m_parent;
    QString m_caption;
};

} // namespace zivo::ui
