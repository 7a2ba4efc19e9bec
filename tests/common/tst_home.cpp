#include "core/common/Home.h"

#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;

class tst_Home : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { qunsetenv("ZIVO_HOME"); }

    // --home wins over ZIVO_HOME, which wins over the user's data folder; under test that folder is
    // the test-mode one, never the real home.
    void resolveRoot_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("environment");
        QTest::addColumn<QString>("expected"); // empty: the user's data folder
        QTest::newRow("option") << u"/srv/zivo"_s << u"/opt/zivo"_s << u"/srv/zivo"_s;
        QTest::newRow("environment") << QString() << u"/opt/zivo"_s << u"/opt/zivo"_s;
        QTest::newRow("data folder") << QString() << QString() << QString();
    }
    void resolveRoot()
    {
        QFETCH(QString, option);
        QFETCH(QString, environment);
        QFETCH(QString, expected);
        if (environment.isEmpty())
            qunsetenv("ZIVO_HOME");
        else
            qputenv("ZIVO_HOME", environment.toUtf8());
        const QString root = Home::resolveRoot(option);
        if (!expected.isEmpty()) {
            QCOMPARE(root, expected);
            return;
        }
        QVERIFY(QStandardPaths::isTestModeEnabled());
        QCOMPARE(root, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        QVERIFY2(root.contains(u"/.qttest/"_s), qPrintable(root));
    }
};

QTEST_MAIN(tst_Home)
#include "tst_home.moc"
