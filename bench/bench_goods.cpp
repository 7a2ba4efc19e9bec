// The goods catalogue on a large catalogue (50,000 goods by default), measured side by side in one
// run: the catalogue window as it opens (first 50 rows) and as "显示数据 &O" shows every row, each
// read a page at a time through the grid, against loading every row into a QStandardItemModel.
//
//   cmake -S . -B build -DZIVO_BENCH=ON && cmake --build build --target bench_goods
//   build/bench/bench_goods [goods]

#include "BenchSupport.h"
#include "core/common/HomeDatabase.h"
#include "core/common/LoginContext.h"
#include "core/gridtools/GridSource.h"
#include "core/masterdata/GoodsColumns.h"
#include "core/outside/AppServer.h"
#include "database/Database.h"
#include "database/Seed.h"
#include "ui/common/ProgramWindow.h"
#include "ui/common/WindowContext.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/masterdata/GoodsBrowser.h"
#include "ui/masterdata/GoodsCatalogueWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QSqlError>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

using bench::ms;
using bench::paint;

void fill(db::Database &db, int goods)
{
    // One transaction covers the whole fill. The four warehouses get ids 1000 to 1003, and each
    // gets five categories with ids id × 10 + c. For example, 原料仓 (1000) gets 10000 to 10004,
    // named 原料仓类别0 to 原料仓类别4.
    db::Transaction t(db);
    int id = 1000;
    const QStringList warehouses{u"原料仓"_s, u"半成品仓"_s, u"成品仓"_s, u"五金仓"_s};
    for (const QString &warehouse : warehouses) {
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {id, warehouse});
        for (int c = 0; c < 5; ++c)
            db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (?, ?, ?)"_s,
                    {id * 10 + c, QString(warehouse + u"类别%1"_s.arg(c)), warehouse});
        ++id;
    }
    // One prepared statement is reused for every goods row. The addBindValue calls below must
    // follow the 15 placeholders in order.
    QSqlQuery insert(db.connection());
    insert.prepare(
        u"INSERT INTO wwl_main (bm, bm2, mcxh, gg, hpsx, HPZTai, DW, Hdw, CDW, startnu, ck, leibie, "
        "leibID, lb, InPrice, OutPrice, Price, DepotUp, DepotDown, user_name_bh, dtime, bz) "
        "VALUES (?, ?, ?, ?, ?, 'Y', 'PCS', 1, 'PCS', ?, ?, ?, 1, ?, ?, ?, ?, 100, 10, ?, ?, ?)"_s);
    const QDate first(2023, 1, 1);
    // Goods i goes to warehouse i % 4 and category i % 5 of that warehouse. For example, i = 6
    // goes to 半成品仓 and 半成品仓类别1, with code HP2300007. For i = 1 the in price is 53 / 100 = 0.53,
    // the out price 0.636 and the price their mean, 0.583.
    for (int i = 0; i < goods; ++i) {
        const QString warehouse = warehouses.at(i % warehouses.size());
        const double in = double((i * 53) % 9973) / 100.0;
        const double out = in * 1.2;
        insert.addBindValue(u"HP23%1"_s.arg(i + 1, 5, 10, QChar(u'0')));
        insert.addBindValue(u"F%1"_s.arg(i));
        insert.addBindValue(u"货品名称%1"_s.arg(i % 997));
        insert.addBindValue(u"规格%1×%2"_s.arg(i % 31).arg(i % 17));
        insert.addBindValue(u"原料"_s);
        insert.addBindValue((i * 37) % 500);
        insert.addBindValue(warehouse);
        insert.addBindValue(QString(warehouse + u"类别%1"_s.arg(i % 5)));
        insert.addBindValue(QStringList{u"A"_s, u"B"_s, u"C"_s}.at(i % 3));
        insert.addBindValue(in);
        insert.addBindValue(out);
        insert.addBindValue((in + out) / 2);
        insert.addBindValue(QString::fromUtf16(db::adminCode));
        insert.addBindValue(first.addDays(i % 700).toString(u"yyyy-MM-dd"));
        insert.addBindValue(u"备注%1"_s.arg(i % 13));
        // Any failed insert ends the program through qFatal.
        if (!insert.exec())
            qFatal("insert: %s", qPrintable(insert.lastError().text()));
    }
    t.commit();
}

// For the catalogue, `open` covers the first page and `showAll` covers every row. The naive side
// sets only `showAll`, `scrollEnd` and `rowsShown`.
struct Timings {
    double open = 0, showAll = 0, scrollEnd = 0;
    int rowsAfterOpen = 0, rowsShown = 0;
};

Timings measureCatalogue(db::Database &db)
{
    Timings t;
    QElapsedTimer timer;
    // The timer starts before the server and window are constructed, so `open` includes building
    // them and painting the first page.
    timer.start();
    outside::AppServer server(db);
    ui::GoodsCatalogueWindow window(ui::WindowContext{db, server});
    ui::ProgramWindow::holdRights(&window, {u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s});
    window.resize(1200, 700);
    window.show();
    QTableView *view = window.browser()->grid()->view();
    paint(view);
    t.open = ms(timer);
    t.rowsAfterOpen = window.browser()->grid()->source()->totalRows();

    // "显示数据 &O", after the question was answered.
    timer.restart();
    window.browser()->showAllGoods();
    paint(view);
    t.showAll = ms(timer);
    // `rowsShown` is read after showAllGoods, while `rowsAfterOpen` was read before it; comparing
    // the two shows what the window opened with.
    t.rowsShown = window.browser()->grid()->source()->totalRows();

    timer.restart();
    view->scrollToBottom();
    paint(view);
    t.scrollEnd = ms(timer);
    return t;
}

Timings measureNaive(db::Database &db)
{
    Timings t;
    QElapsedTimer timer;
    // One timer covers making the view, loading every row ordered by bm and the first paint; the
    // naive model has no first-page stage.
    timer.start();
    QTableView view;
    view.resize(1200, 700);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QStandardItemModel model;
    // The "0.00" formats match the price and quantity formats set in the login.
    const auto columns = masterdata::GoodsColumns::catalogue(u"0.00"_s, u"0.00"_s);
    bench::loadAllRows(model, db, columns, u"wwl_main"_s, u"bm"_s);
    view.setModel(&model);
    view.show();
    paint(&view);
    t.showAll = ms(timer);
    t.rowsShown = model.rowCount();

    timer.restart();
    view.scrollToBottom();
    paint(&view);
    t.scrollEnd = ms(timer);
    return t;
}

// The ratio is naive ÷ catalogue, so above 1 means the catalogue was faster. For example, 20 ms
// against 600 ms prints 30.0x. A zero catalogue time prints 0.
void report(const char *what, double catalogue, double naive)
{
    std::printf("%-34s catalogue %9.1f ms   all rows in memory %9.1f ms   ratio %7.1fx\n", what, catalogue,
                naive, catalogue > 0 ? naive / catalogue : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen is used unless a platform was already chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int goods = argc > 1 ? std::max(1, atoi(argv[1])) : 50000;

    QTemporaryDir dir;
    Home home(dir.path());
    home.ensureFolders();
    Home::setCurrent(home);
    QString error;
    auto db = openHomeDatabase(home, CreateMode::CreateIfMissing, &error);
    if (!db)
        qFatal("database: %s", qPrintable(error));
    LoginContext login;
    login.userCode = QString::fromUtf16(db::adminCode);
    login.userName = QString::fromUtf16(db::adminName);
    // Price and quantity formats are set here because the catalogue's columns depend on them.
    login.priceFormat = login.quantityFormat = u"0.00"_s;
    LoginContext::set(login);

    QElapsedTimer timer;
    timer.start();
    fill(*db, goods);
    std::printf("filled %d goods in %.0f ms (SQLite)\n", goods, ms(timer));
    db->scalar(u"SELECT COUNT(*) FROM wwl_main"_s); // both sides start with the file in the cache

    // The catalogue is measured first, then the naive load, on the same filled database.
    const Timings catalogue = measureCatalogue(*db);
    const Timings naive = measureNaive(*db);
    std::printf("catalogue opens with %d rows; shows %d after 显示数据; in memory: %d rows\n",
                catalogue.rowsAfterOpen, catalogue.rowsShown, naive.rowsShown);
    // The catalogue's first-page time is compared with the naive full load, since that load is the
    // naive side's only opening step.
    report("open (first 50 rows)", catalogue.open, naive.showAll);
    report("show all (显示数据 &O)", catalogue.showAll, naive.showAll);
    report("scroll to the last row", catalogue.scrollEnd, naive.scrollEnd);
    return 0;
}
