/*
 * Has several threads, each with its own database connection, save numbered master-data records at
 * the same time, and checks that every save succeeds and no number repeats. Each save kind is a
 * free function of the Save shape: it builds a record whose name carries the writer and save
 * index, then calls the store. A refused check, a failed status or a db::DbError turns into an
 * error text with an empty number. The test function runs every kind on every test engine, and
 * init sets a login context beforehand.
 */
#include "core/common/LoginContext.h"
#include "core/masterdata/CategoryStore.h"
#include "core/masterdata/CodeTableStore.h"
#include "core/masterdata/CodeTables.h"
#include "core/masterdata/GoodsStore.h"
#include "core/masterdata/PartnerStore.h"
#include "database/Seed.h"
#include "support/TestHome.h"

#include <QSet>
#include <QTest>
#include <QThread>
#include <atomic>
#include <functional>
#include <mutex>

using namespace Qt::StringLiterals;
using namespace zivo;
using namespace zivo::masterdata;

namespace {

// 4 writers times 100 saves gives the 400 distinct numbers the test expects.
constexpr int writers = 4;
constexpr int savesEach = 100;

// One numbered save by writer w, its n-th: the number it got, or empty and *error when it failed.
using Save = std::function<QString(db::Database &db, int w, int n, QString *error)>;

const GoodsLog goodsLog{u"Twlmain"_s, u"2024-05-06 08:00:00"_s, u"保 存 &S"_s};

QString saveGoods(db::Database &db, int w, int n, QString *error)
{
    Goods g = GoodsStore::fresh();
    g.mcxh = u"螺丝 %1-%2"_s.arg(w).arg(n);
    g.gg = u"M3"_s;
    g.ck = u"原料仓"_s;
    g.leibie = u"螺丝"_s;
    g.lb = u"A"_s;
    g.dw = u"K"_s;
    g.hdw = u"1000"_s;
    g.cdw = u"PCS"_s;
    QString code;
    try {
        // add writes the new goods number into code. Any check other than Ok is put into error as
        // its integer value.
        const GoodsCheck check = GoodsStore(db).add(g, GoodsRules::Catalogue, goodsLog, &code);
        if (check != GoodsCheck::Ok)
            *error = u"check %1"_s.arg(int(check));
    } catch (const db::DbError &e) {
        *error = e.message();
    }
    return code;
}

QString savePartner(db::Database &db, int w, int n, QString *error)
{
    PartnerStore store(db);
    Partner partner = store.newPartner();
    partner.set(u"mc"_s, u"厂商 %1-%2"_s.arg(w).arg(n));
    partner.set(u"lb"_s, u"供应商"_s);
    const PartnerStore::Result r =
        store.add(partner, {u"增加厂商\\客户"_s, u"2024-05-06 08:00:00"_s, u"保 存 &S"_s});
    if (r.status != PartnerStore::Result::Status::Saved)
        *error = r.message;
    return r.code;
}

QString saveCategory(db::Database &db, int w, int n, QString *error)
{
    int id = 0;
    try {
        const CategoryCheck check =
            CategoryStore(db).add(u"类别 %1-%2"_s.arg(w).arg(n), u"原料仓"_s, goodsLog, &id);
        if (check != CategoryCheck::Ok)
            *error = u"check %1"_s.arg(int(check));
    } catch (const db::DbError &e) {
        *error = e.message();
    }
    // An id of 0 means no category was made, so it maps to the empty number that the caller treats
    // as failure.
    return id ? QString::number(id) : QString();
}

QString saveDepartment(db::Database &db, int w, int n, QString *error)
{
    const CodeTable *table = findCodeTable(u"Twbm");
    CodeRow row;
    // Builds one entry per field of the table, in field order. The name column gets a name unique
    // to writer and save, and every other field stays empty.
    for (const CodeField &f : table->fields)
        row.append(f.column == table->nameColumn ? u"部门 %1-%2"_s.arg(w).arg(n) : QString());
    const CodeTableResult r = CodeTableStore(db, *table).add(row);
    if (r.status != CodeTableResult::Status::Done)
        *error = r.message;
    return r.identity;
}

} // namespace

class tst_ConcurrentSaves : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        LoginContext context;
        // Logs in as the admin, using db::adminCode and db::adminName, before each test runs.
        context.userCode = QString::fromUtf16(db::adminCode);
        context.userName = QString::fromUtf16(db::adminName);
        context.loginDate = u"2024-05-06"_s;
        LoginContext::set(context);
    }

    // Several computers saving numbered rows at the same moment: every save gets its own number at
    // the first try of the user, and no number is given twice.
    void everySaveSucceeds_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<Save>("save");
        // Each kind becomes one row per engine, named after both, such as the engine name followed
        // by goods.
        const QList<std::pair<const char *, Save>> kinds{{"goods", saveGoods},
                                                         {"partners", savePartner},
                                                         {"categories", saveCategory},
                                                         {"code table", saveDepartment}};
        for (const QString &engine : test::testEngines()) {
            for (const auto &[kind, save] : kinds)
                QTest::newRow(qPrintable(engine + u" "_s + QString::fromUtf8(kind))) << engine << save;
        }
    }
    void everySaveSucceeds()
    {
        QFETCH(QString, engine);
        QFETCH(Save, save);
        test::TestHome home(engine);
        // Opens the home's database in this thread first. Each writer then opens its own
        // connection from the same URL.
        home.db();
        const db::DatabaseUrl url = home.home().databaseUrl();

        std::mutex lock;
        QStringList numbers;
        QStringList failures;
        std::atomic<int> ready{0};
        QList<QThread *> threads;
        for (int w = 0; w < writers; ++w) {
            // w is captured by value because the loop changes it. The shared lists, mutex,
            // counter, url and save are captured by reference; they outlive the threads, since
            // every thread is waited for below.
            threads.append(QThread::create([&, w] {
                QStringList mine;
                QStringList failed;
                try {
                    auto db = db::Database::open(url);
                    // Start together, so that the saves really overlap.
                    ++ready;
                    // The atomic counter works as a spin barrier: each thread increments it once
                    // after connecting, then yields until all 4 have done so.
                    while (ready.load() < writers)
                        QThread::yieldCurrentThread();
                    for (int n = 0; n < savesEach; ++n) {
                        QString error;
                        const QString number = save(*db, w, n, &error);
                        if (number.isEmpty())
                            failed.append(error);
                        else
                            mine.append(number);
                    }
                } catch (const db::DbError &e) {
                    failed.append(e.message());
                }
                // Results gather in thread-local lists and are merged once per thread under the
                // mutex, so the shared lists are never written by two threads at once.
                std::lock_guard guard(lock);
                numbers += mine;
                failures += failed;
            }));
            threads.last()->start();
        }
        for (QThread *t : threads) {
            // Waits up to 300000 ms for each thread before deleting it.
            QVERIFY(t->wait(300000));
            delete t;
        }
        QVERIFY2(failures.isEmpty(),
                 qPrintable(u"%1 failed, first: "_s.arg(failures.size()) + failures.value(0)));
        // The list size shows that every save returned a number. The set size of 400 shows that no
        // number was handed out twice.
        QCOMPARE(numbers.size(), writers * savesEach);
        QCOMPARE(QSet<QString>(numbers.begin(), numbers.end()).size(), writers * savesEach);
    }
};

QTEST_MAIN(tst_ConcurrentSaves)
#include "tst_concurrentsaves.moc"
