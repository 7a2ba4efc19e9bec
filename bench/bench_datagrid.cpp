// How the paged DataGrid compares with loading every row into a QStandardItemModel, on one
// SQLite result of 100,000 rows, measured side by side in the same run:
//   first rows shown, scroll to the last row, sort by a column, footer sums.
// Then the grid's own tools over the same result: sort by the key both ways, copy of the first
// 100,000 and 200,000 rows selected, the whole result saved as CSV; on SQLite and, given the URL
// of a PostgreSQL database to fill, on PostgreSQL too.
//
//   cmake -S . -B build -DZIVO_BENCH=ON && cmake --build build --target bench_datagrid
//   build/bench/bench_datagrid [rows [postgresql-url]]

#include "BenchSupport.h"
#include "core/common/Home.h"
#include "core/gridtools/SqlTableSource.h"
#include "database/Database.h"
#include "database/DatabaseUrl.h"
#include "database/SchemaDef.h"
#include "ui/common/ProgramWindow.h"
#include "ui/gridtools/DataGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

using bench::ms;
using bench::paint;

const QString table = u"bench_grid_rows"_s;

void fill(db::Database &db, int rows)
{
    using db::ColumnType;
    const auto &d = db.dialect();
    db.exec(u"CREATE TABLE "_s + table + u" (id "_s + d.columnType(ColumnType::Integer) + u", bm "_s +
            d.columnType(ColumnType::Text) + u", mcxh "_s + d.columnType(ColumnType::Text) + u", gg "_s +
            d.columnType(ColumnType::Text) + u", shl "_s + d.columnType(ColumnType::Integer) + u", jj "_s +
            d.columnType(ColumnType::Number) + u", je "_s + d.columnType(ColumnType::Number) + u", rq "_s +
            d.columnType(ColumnType::Date) + u")"_s);
    db::Transaction t(db);
    QSqlQuery insert(db.connection());
    insert.prepare(u"INSERT INTO "_s + table +
                   u" (id, bm, mcxh, gg, shl, jj, je, rq) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s);
    const QDate first(2023, 1, 1);
    for (int i = 0; i < rows; ++i) {
        const int shl = (i * 37) % 500 + 1;
        const double jj = double((i * 53) % 9973) / 100.0;
        insert.addBindValue(i);
        insert.addBindValue(u"HP%1"_s.arg(i % 20000, 7, 10, QChar(u'0')));
        insert.addBindValue(u"货品名称%1"_s.arg(i % 997));
        insert.addBindValue(u"规格%1×%2"_s.arg(i % 31).arg(i % 17));
        insert.addBindValue(shl);
        insert.addBindValue(jj);
        insert.addBindValue(shl * jj);
        insert.addBindValue(first.addDays(i % 700).toString(u"yyyy-MM-dd"));
        insert.exec();
    }
    t.commit();
    // The query's own order follows a key, as the program's tables have.
    db.exec(u"CREATE UNIQUE INDEX "_s + table + u"_id ON "_s + table + u" (id)"_s);
}

QList<gridtools::GridColumn> columns()
{
    using gridtools::ColumnKind;
    return {{u"id"_s, u"编号"_s, ColumnKind::Integer},       {u"bm"_s, u"货品编码"_s, ColumnKind::Text},
            {u"mcxh"_s, u"货品名称"_s, ColumnKind::Text},    {u"gg"_s, u"货品规格"_s, ColumnKind::Text},
            {u"shl"_s, u"数量"_s, ColumnKind::Integer},      {u"jj"_s, u"单价"_s, ColumnKind::Number, {}, 2},
            {u"je"_s, u"金额"_s, ColumnKind::Number, {}, 2}, {u"rq"_s, u"日期"_s, ColumnKind::Date}};
}

struct Timings {
    double firstRows = 0, scrollEnd = 0, sort = 0, sums = 0;
};

Timings measureGrid(db::Database &db)
{
    Timings t;
    QWidget window;
    window.setObjectName(u"BenchWindow"_s);
    window.resize(1000, 600);
    ui::ProgramWindow::holdRights(&window, {u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s});
    auto *grid = new ui::DataGrid(&window);
    grid->resize(1000, 600);
    grid->setObjectName(u"grid"_s);
    QElapsedTimer timer;
    timer.start();
    grid->showQuery(db, {table, {}, {}, u"id"_s, columns()});
    window.show();
    paint(grid->view());
    t.firstRows = ms(timer);

    timer.restart();
    grid->view()->scrollToBottom();
    paint(grid->view());
    t.scrollEnd = ms(timer);

    timer.restart();
    grid->sortByTitle(5); // jj
    paint(grid->view());
    t.sort = ms(timer);

    // Footer sums on a fresh result, so nothing is cached.
    gridtools::SqlTableSource source(db, {table, {}, {}, u"id"_s, columns()});
    timer.restart();
    const QVariant sums[] = {source.aggregate(4, gridtools::Aggregate::Sum),
                             source.aggregate(5, gridtools::Aggregate::Sum),
                             source.aggregate(6, gridtools::Aggregate::Sum)};
    t.sums = ms(timer);
    std::printf("  grid: %d rows, sum(shl) %s, %d pages read\n", source.totalRows(),
                qPrintable(sums[0].toString()),
                static_cast<gridtools::SqlTableSource *>(grid->source())->pageReads());
    return t;
}

Timings measureNaive(db::Database &db)
{
    Timings t;
    QTableView view;
    view.resize(1000, 600);
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QStandardItemModel model;
    QElapsedTimer timer;
    timer.start();
    const QList<gridtools::GridColumn> cols = columns();
    bench::loadAllRows(model, db, cols, table, u"id"_s);
    view.setModel(&model);
    view.show();
    paint(&view);
    t.firstRows = ms(timer);

    timer.restart();
    view.scrollToBottom();
    paint(&view);
    t.scrollEnd = ms(timer);

    timer.restart();
    model.setSortRole(Qt::UserRole);
    model.sort(5);
    paint(&view);
    t.sort = ms(timer);

    timer.restart();
    double sums[3] = {0, 0, 0};
    for (int r = 0; r < model.rowCount(); ++r)
        for (int i = 0; i < 3; ++i)
            sums[i] += model.item(r, 4 + i)->data(Qt::UserRole).toDouble();
    t.sums = ms(timer);
    std::printf("  naive: %d rows, sum(shl) %.0f\n", model.rowCount(), sums[0]);
    return t;
}

// The grid's tools on a result already filled: each on a fresh grid, so no page is cached.
void measureTools(db::Database &db, int rows, const QString &folder)
{
    const auto grid = [&](QWidget &window) {
        window.resize(1000, 600);
        ui::ProgramWindow::holdRights(&window, {u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s});
        auto *g = new ui::DataGrid(&window);
        g->resize(1000, 600);
        g->setObjectName(u"grid"_s);
        g->showQuery(db, {table, {}, {}, u"id"_s, columns()});
        window.show();
        paint(g->view());
        return g;
    };
    QElapsedTimer timer;
    {
        QWidget window;
        window.setObjectName(u"BenchWindow"_s);
        ui::DataGrid *g = grid(window);
        timer.start();
        g->sortByTitle(0);
        paint(g->view());
        const double up = ms(timer);
        timer.restart();
        g->sortByTitle(0);
        paint(g->view());
        const double down = ms(timer);
        std::printf("%-34s %10.1f ms   (descending %.1f ms, first row %s)\n", "sort by the key", up, down,
                    qPrintable(g->source()->text(0, 0)));
    }
    for (int n : {100000, 200000}) {
        if (n > rows)
            continue;
        QWidget window;
        window.setObjectName(u"BenchWindow"_s);
        ui::DataGrid *g = grid(window);
        QAbstractItemModel *model = g->view()->model();
        g->view()->selectionModel()->select(
            QItemSelection(model->index(0, 0), model->index(n - 1, model->columnCount() - 1)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        timer.start();
        g->copySelection();
        const double t = ms(timer);
        const QString text = QApplication::clipboard()->text();
        std::printf("copy of %7d selected rows          %10.1f ms   (%lld lines)\n", n, t,
                    qlonglong(text.count(u'\n') + 1));
    }
    {
        QWidget window;
        window.setObjectName(u"BenchWindow"_s);
        ui::DataGrid *g = grid(window);
        const QString path = folder + u"/bench.csv"_s;
        timer.start();
        const bool ok = g->exportTo(path, gridtools::ExportFormat::Csv, false);
        const double t = ms(timer);
        std::printf("CSV of all %7d rows               %10.1f ms   (%s, %lld bytes)\n", rows, t,
                    ok ? "written" : "failed", qlonglong(QFileInfo(path).size()));
    }
}

void report(const char *what, double grid, double naive)
{
    std::printf("%-22s DataGrid %10.1f ms   naive %10.1f ms   naive/DataGrid %8.1fx\n", what, grid, naive,
                grid > 0 ? naive / grid : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure as soon as it is measured
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;

    QTemporaryDir dir;
    Home home(dir.path());
    home.ensureFolders();
    Home::setCurrent(home);
    auto db = db::Database::open(db::DatabaseUrl::sqlite(dir.filePath(u"bench.db"_s)));

    QElapsedTimer timer;
    timer.start();
    fill(*db, rows);
    std::printf("filled %d rows in %.0f ms (SQLite)\n", rows, ms(timer));
    db->scalar(u"SELECT COUNT(*) FROM "_s + table); // both sides start with the file in the cache

    const Timings grid = measureGrid(*db);
    // Every row held as items takes minutes beyond a hundred thousand rows.
    const Timings naive = rows <= 100000 ? measureNaive(*db) : Timings{};
    report("first rows shown", grid.firstRows, naive.firstRows);
    report("scroll to the end", grid.scrollEnd, naive.scrollEnd);
    report("sort by a column", grid.sort, naive.sort);
    report("footer sums", grid.sums, naive.sums);
    measureTools(*db, rows, dir.path());

    if (argc > 2) {
        QString error;
        const db::DatabaseUrl url = db::DatabaseUrl::parse(QString::fromLocal8Bit(argv[2]), &error);
        if (!error.isEmpty()) {
            std::printf("%s\n", qPrintable(error));
            return 1;
        }
        auto pg = db::Database::open(url);
        pg->exec(u"DROP TABLE IF EXISTS "_s + table);
        timer.restart();
        fill(*pg, rows);
        pg->exec(u"ANALYZE "_s + table);
        std::printf("filled %d rows in %.0f ms (PostgreSQL)\n", rows, ms(timer));
        measureTools(*pg, rows, dir.path());
        pg->exec(u"DROP TABLE "_s + table);
    }
    return 0;
}
