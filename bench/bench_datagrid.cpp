// The paged DataGrid over one large result, step by step, on SQLite and, given the URL of a
// PostgreSQL database to fill, on PostgreSQL too. For each step it prints the time the step took
// and the longest time the window's thread was held meanwhile (the largest gap between the ticks
// of a 1-ms timer on that thread): a step may take seconds, but the window must keep painting.
// With at most 100,000 rows it first compares the grid with every row loaded into a
// QStandardItemModel.
//
//   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release -DZIVO_BENCH=ON
//   cmake --build build-rel --target bench_datagrid
//   build-rel/bench/bench_datagrid [rows [postgresql-url]]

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
#include <QTimer>
#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;
using namespace zivo;

namespace {

using bench::ms;
using bench::paint;

const QString table = u"bench_grid_rows"_s;

QVariantList rowValues(int i)
{
    static const QDate first(2023, 1, 1);
    const int shl = (i * 37) % 500 + 1;
    const double jj = double((i * 53) % 9973) / 100.0;
    return {i,
            u"HP%1"_s.arg(i % 20000, 7, 10, QChar(u'0')),
            u"货品名称%1"_s.arg(i % 997),
            u"规格%1×%2"_s.arg(i % 31).arg(i % 17),
            shl,
            jj,
            shl * jj,
            first.addDays(i % 700).toString(u"yyyy-MM-dd")};
}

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
    // A statement is a round trip to a server: there many rows go in one statement.
    const int perStatement = db.engine() == db::Engine::Sqlite ? 1 : 500;
    const QString one = u"(?, ?, ?, ?, ?, ?, ?, ?)"_s;
    const auto statement = [&](int n) -> QString {
        QStringList tuples(n, one);
        return u"INSERT INTO "_s + table + u" (id, bm, mcxh, gg, shl, jj, je, rq) VALUES "_s +
               tuples.join(u", "_s);
    };
    QSqlQuery insert(db.connection());
    insert.prepare(statement(perStatement));
    for (int i = 0; i < rows; i += perStatement) {
        const int n = std::min(perStatement, rows - i);
        if (n != perStatement)
            insert.prepare(statement(n));
        for (int r = i; r < i + n; ++r)
            for (const QVariant &v : rowValues(r))
                insert.addBindValue(v);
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

// The longest the window's thread went without handling its events while a step ran: a timer
// ticking every millisecond on that thread, and the largest gap between its ticks.
class HoldProbe
{
public:
    HoldProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // The longest hold in ms.
    double stop()
    {
        tick();
        m_timer.stop();
        return double(m_longest) / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Runs a step while the probe watches, and prints both figures.
void measure(const char *what, const std::function<QString()> &step)
{
    HoldProbe probe;
    QElapsedTimer timer;
    probe.start();
    timer.start();
    const QString said = step();
    const double elapsed = ms(timer);
    const double held = probe.stop();
    std::printf("%-36s %10.1f ms   held %8.1f ms   %s\n", what, elapsed, held, qPrintable(said));
}

// The steps on one grid, one after the other, as a user would take them.
void measureSteps(db::Database &db, int rows, const QString &folder)
{
    QWidget window;
    window.setObjectName(u"BenchWindow"_s);
    window.resize(1000, 600);
    ui::ProgramWindow::holdRights(&window, {u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s});
    auto *grid = new ui::DataGrid(&window);
    grid->resize(1000, 600);
    grid->setObjectName(u"grid"_s);
    QTableView *view = grid->view();
    const auto firstId = [&] { return u"first id %1"_s.arg(grid->source()->text(0, 0)); };

    measure("first rows shown", [&] {
        grid->showQuery(db, {table, {}, {}, u"id"_s, columns()});
        window.show();
        paint(view);
        return u"%1 rows"_s.arg(grid->source()->totalRows());
    });
    measure("scroll to the end", [&] {
        view->scrollToBottom();
        paint(view);
        return QString();
    });
    measure("sort by an unindexed column", [&] {
        grid->sortByTitle(5); // jj
        paint(view);
        return firstId();
    });
    measure("a page in the middle after it", [&] {
        view->scrollTo(view->model()->index(rows / 2, 0), QAbstractItemView::PositionAtTop);
        paint(view);
        return u"row %1: id %2"_s.arg(rows / 2).arg(grid->source()->text(rows / 2, 0));
    });
    measure("find, sorted by that column", [&] {
        grid->setCurrentRow(0);
        const int at = grid->source()->find(2, {u"货品名称500"_s, true, false}, rows / 2);
        grid->setCurrentRow(at);
        paint(view);
        return u"row %1"_s.arg(at);
    });
    measure("sort by the key", [&] {
        grid->sortByTitle(0);
        paint(view);
        return firstId();
    });
    measure("find", [&] {
        const int at = grid->source()->find(2, {u"货品名称500"_s, true, false}, rows / 2);
        grid->setCurrentRow(at);
        paint(view);
        return u"row %1"_s.arg(at);
    });
    measure("fit widths", [&] {
        grid->fitColumnWidths();
        paint(view);
        return u"货品名称 %1 px"_s.arg(grid->columnWidth(u"mcxh"_s));
    });
    measure("footer on", [&] {
        grid->setFooter(u"shl"_s, gridtools::FooterType::Sum);
        grid->setFooter(u"je"_s, gridtools::FooterType::Sum);
        grid->setFooter(u"bm"_s, gridtools::FooterType::Count);
        paint(view);
        return u"sum(shl) %1"_s.arg(grid->footerText(u"shl"_s));
    });
    gridtools::FilterCondition above;
    above.field = u"shl"_s;
    above.op = gridtools::FilterCondition::Greater;
    above.value = u"250"_s;
    measure("filter", [&] {
        grid->source()->setFilter({above});
        paint(view);
        return u"%1 rows, sum(shl) %2"_s.arg(grid->source()->totalRows()).arg(grid->footerText(u"shl"_s));
    });
    measure("clear the filter", [&] {
        grid->source()->setFilter({});
        paint(view);
        return u"%1 rows"_s.arg(grid->source()->totalRows());
    });
    measure("export CSV", [&] {
        const QString path = folder + u"/bench.csv"_s;
        const bool ok = grid->exportTo(path, gridtools::ExportFormat::Csv, false);
        return u"%1, %2 bytes"_s.arg(ok ? u"written"_s : u"failed"_s).arg(QFileInfo(path).size());
    });
    const int selected = std::min(rows, 200000);
    QAbstractItemModel *model = view->model();
    view->selectionModel()->select(
        QItemSelection(model->index(0, 0), model->index(selected - 1, model->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    measure("copy of the selected rows", [&] {
        grid->copySelection();
        const QString text = QApplication::clipboard()->text();
        return u"%1 rows selected, %2 lines"_s.arg(selected).arg(text.isEmpty() ? 0 : text.count(u'\n') + 1);
    });
}

struct Timings {
    double firstRows = 0, scrollEnd = 0, sort = 0, sums = 0;
};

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
    std::printf("naive: %d rows, sum(shl) %.0f; first rows %.1f ms, scroll to the end %.1f ms, sort %.1f "
                "ms, sums %.1f ms\n",
                model.rowCount(), sums[0], t.firstRows, t.scrollEnd, t.sort, t.sums);
    return t;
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
    // ZIVO_BENCH_PG_ONLY=1 with a server address measures the server alone.
    if (argc <= 2 || qEnvironmentVariableIntValue("ZIVO_BENCH_PG_ONLY") == 0) {
        timer.start();
        fill(*db, rows);
        std::printf("filled %d rows in %.0f ms (SQLite)\n", rows, ms(timer));
        db->scalar(u"SELECT COUNT(*) FROM "_s + table); // both sides start with the file in the cache

        // Every row held as items takes minutes beyond a hundred thousand rows.
        if (rows <= 100000)
            measureNaive(*db);
        measureSteps(*db, rows, dir.path());
    }

    if (argc > 2) {
        QString error;
        const db::DatabaseUrl url = db::DatabaseUrl::parse(QString::fromLocal8Bit(argv[2]), &error);
        if (!error.isEmpty()) {
            std::printf("%s\n", qPrintable(error));
            return 1;
        }
        auto pg = db::Database::open(url);
        pg->exec(u"DROP TABLE IF EXISTS "_s + table);
        timer.start();
        fill(*pg, rows);
        pg->exec(u"ANALYZE "_s + table);
        std::printf("filled %d rows in %.0f ms (PostgreSQL)\n", rows, ms(timer));
        measureSteps(*pg, rows, dir.path());
        pg->exec(u"DROP TABLE "_s + table);
    }
    return 0;
}
