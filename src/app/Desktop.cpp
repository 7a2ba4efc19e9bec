#include "Desktop.h"

#include "core/app/LoginService.h"
#include "core/common/Home.h"
#include "core/common/HomeDatabase.h"
#include "core/common/Prompter.h"
#include "core/database/DataModule.h"
#include "ui/app/ControlCentreWindow.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/app/LoginDialog.h"
#include "ui/app/MainWindow.h"
#include "ui/app/SplashWindow.h"
#include "ui/common/WaitPopup.h"

#include <QApplication>
#include <QPointer>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace zivo::app {

namespace {
// The wait popup serves the whole desktop session and goes before the application does.
struct WaitPopupSession {
    WaitPopupSession() { ui::WaitPopup::install(); }
    ~WaitPopupSession() { ui::WaitPopup::uninstall(); }
};
} // namespace

int runDesktop(const Home &home)
{
    const WaitPopupSession waitPopup;
    QPointer<ui::SplashWindow> splash = new ui::SplashWindow(home.imagesDir());
    splash->show();
    splash->repaint();
    QApplication::processEvents();

    QString error;
    auto database = openHomeDatabase(home, CreateMode::CreateIfMissing, &error);
    if (splash)
        splash->close();
    if (!database) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        Prompter::instance().message(u"提示"_s, u"服务器正忙！请稍候再登陆。谢谢合作！"_s);
        return 1;
    }
    DataModule data;
    data.attach(std::move(database));

    int code = 1;
    {
        LoginService service(data.database(), data.appServer(), home);
        ui::LoginDialog login(service, home.imagesDir());
        if (login.prepare() && login.exec() == QDialog::Accepted) {
            // Registers every window and every named look-up before the first one is asked for.
            ui::FunctionRegistry::windowNames();
            // The main window hands the module's connection and server to every window it opens.
            ui::MainWindow main(data.database(), data.appServer(),
                                home.databaseUrl().isSqlite() ? home.databaseUrl().path
                                                              : home.databaseUrl().toString());
            main.showMaximized();
            ui::ControlCentreWindow::open(main, home.imagesDir());
            code = QApplication::exec();
        }
    }
    data.detach();
    return code;
}

} // namespace zivo::app
