#pragma once

#include <QString>

namespace zivo {
class Home;
}

namespace zivo::outside {

// Where printing finds its layouts and where direct printing goes.
struct ReportSettings {
    // The folder of the layout files, the home's Report/.
    QString reportDir;
    // When set, direct printing writes this PDF file instead of printing on the default printer:
    // for computers without a printer. Configured in ServerConfig.ini, section [Print], key PdfFile;
    // a relative path is taken from the folder of ServerConfig.ini.
    QString pdfTarget;

    static ReportSettings fromHome(const Home &home);
    // PdfFile of the [Print] section of that INI file; empty when the file or key is missing.
    static QString pdfTargetFrom(const QString &serverConfigPath);
};

} // namespace zivo::outside
