/*
 * Builds the report settings from the program home: the layout folder, and an optional PDF target
 * read from ServerConfig.ini.
 */
#include "ReportSettings.h"

#include "core/common/Home.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace zivo::outside {

ReportSettings ReportSettings::fromHome(const Home &home)
{
    return {home.reportDir(), pdfTargetFrom(home.serverConfigPath())};
}

QString ReportSettings::pdfTargetFrom(const QString &serverConfigPath)
{
    if (!QFileInfo::exists(serverConfigPath))
        return {};
    const QSettings ini(serverConfigPath, QSettings::IniFormat);
    const QString file = ini.value(u"Print/PdfFile"_s).toString().trimmed();
    if (file.isEmpty())
        return {};
    // Backslashes become slashes, and a relative PdfFile=out\a.pdf becomes out/a.pdf under the
    // INI's folder.
    return QDir::cleanPath(
        QFileInfo(serverConfigPath).absoluteDir().absoluteFilePath(QDir::fromNativeSeparators(file)));
}

} // namespace zivo::outside
