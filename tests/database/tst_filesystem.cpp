#include "core/common/HomeDatabase.h"
#include "database/Database.h"
#include "database/FileSystem.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;

Q_DECLARE_METATYPE(std::optional<quint32>)

namespace {

// Local file systems the database may lie on.
const QList<std::pair<const char *, quint32>> localTypes{
    {"ext4", 0xEF53U},      {"tmpfs", 0x01021994U},     {"xfs", 0x58465342U},
    {"btrfs", 0x9123683EU}, {"overlayfs", 0x794C7630U}, {"FAT", 0x4D44U},
};

// Network file systems, on which SQLite's locks do not hold.
const QList<std::pair<const char *, quint32>> networkTypes{
    {"NFS", 0x6969U},     {"SMB", 0x517BU},      {"CIFS", 0xFF534D42U}, {"SMB2", 0xFE534D42U},
    {"AFS", 0x5346414FU}, {"Coda", 0x73757245U}, {"NCP", 0x564CU},      {"9P", 0x01021997U},
};

} // namespace

class tst_FileSystem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { db::setFileSystemTypeProbe({}); }

    void typeTable_data()
    {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<bool>("network");
        for (const auto &[name, type] : networkTypes)
            QTest::newRow(name) << type << true;
        for (const auto &[name, type] : localTypes)
            QTest::newRow(name) << type << false;
        // Only the 32 bits of the magic count: a near miss is no network file system.
        QTest::newRow("NFS in the high half") << quint32(0x69690000U) << false;
        QTest::newRow("zero") << quint32(0) << false;
    }
    void typeTable()
    {
        QFETCH(quint32, type);
        QFETCH(bool, network);
        QCOMPARE(db::isNetworkFileSystemType(type), network);
    }

    // The real probe reads the folder's file system; the test folder is local.
    void probeReadsTheFolder()
    {
        QTemporaryDir dir;
        const std::optional<quint32> type = db::fileSystemType(dir.path());
        QVERIFY(type.has_value());
        QVERIFY(!db::isNetworkFileSystemType(*type));
        QVERIFY(!db::isNetworkFileSystem(dir.path()));
        QVERIFY(!db::fileSystemType(dir.path() + u"/missing"_s).has_value());
    }

    // Database::open asks the probe about the file's folder and refuses a network file system
    // before it creates or touches the file.
    void openRefusesNetworkFileSystem_data()
    {
        QTest::addColumn<std::optional<quint32>>("type");
        QTest::addColumn<bool>("refused");
        QTest::newRow("NFS") << std::optional<quint32>(0x6969U) << true;
        QTest::newRow("CIFS") << std::optional<quint32>(0xFF534D42U) << true;
        QTest::newRow("SMB2") << std::optional<quint32>(0xFE534D42U) << true;
        QTest::newRow("tmpfs") << std::optional<quint32>(0x01021994U) << false;
        QTest::newRow("ext4") << std::optional<quint32>(0xEF53U) << false;
        QTest::newRow("unreadable") << std::optional<quint32>() << false;
    }
    void openRefusesNetworkFileSystem()
    {
        QFETCH(std::optional<quint32>, type);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString path = dir.path() + u"/ZiVoMD.db"_s;
        QStringList asked;
        db::setFileSystemTypeProbe([&](const QString &folder) {
            asked.append(folder);
            return type;
        });
        bool threw = false;
        try {
            auto db = db::Database::open(db::DatabaseUrl::sqlite(path));
            db->exec(u"CREATE TABLE t (id INTEGER)"_s);
        } catch (const db::DbError &e) {
            threw = true;
            QVERIFY2(e.message().contains(u"网络文件系统"_s), qPrintable(e.message()));
            QVERIFY2(e.message().contains(u"PostgreSQL"_s), qPrintable(e.message()));
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
        QCOMPARE(threw, refused);
        QCOMPARE(QFile::exists(path), !refused);
        QCOMPARE(asked, QStringList{QDir(dir.path()).absolutePath()});
    }

    // A home whose data folder lies on a network file system gets no database: the reason is told
    // and nothing is written.
    void homeOnNetworkFileSystemGetsNoDatabase()
    {
        test::TestHome home;
        const QString dataDir = QDir(home.home().dataDir()).absolutePath();
        db::setFileSystemTypeProbe([&](const QString &folder) {
            return folder == dataDir ? std::optional<quint32>(0x6969U) : db::fileSystemType(folder);
        });
        QString error;
        QVERIFY(!openHomeDatabase(home.home(), CreateMode::CreateIfMissing, &error));
        QVERIFY2(error.contains(u"PostgreSQL"_s), qPrintable(error));
        QVERIFY(!QFile::exists(home.home().defaultDatabasePath()));

        db::setFileSystemTypeProbe({});
        QVERIFY2(openHomeDatabase(home.home(), CreateMode::CreateIfMissing, &error), qPrintable(error));
    }

    // Connections made off the window's thread are refused the same way.
    void cloneIsRefusedToo()
    {
        QTemporaryDir dir;
        auto db = db::Database::open(db::DatabaseUrl::sqlite(dir.path() + u"/ZiVoMD.db"_s));
        db::setFileSystemTypeProbe([](const QString &) { return std::optional<quint32>(0x6969U); });
        QVERIFY_THROWS_EXCEPTION(db::DbError, db->clone());
    }
};

QTEST_MAIN(tst_FileSystem)
#include "tst_filesystem.moc"
