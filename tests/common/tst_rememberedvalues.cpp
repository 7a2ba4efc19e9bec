/*
 * Tests RememberedValues, which keeps three values for each function code and single server values
 * under a section and key, in files under the TestHome home. Each test makes its own TestHome, so
 * every test starts without a file.
 */
#include "core/common/RememberedValues.h"
#include "support/TestHome.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;

Q_DECLARE_METATYPE(zivo::RememberedValues)

namespace zivo {
// Readable failures.
char *toString(const RememberedValues &v)
{
    return QTest::toString(u"("_s + v.comName + u", "_s + v.comName2 + u", "_s + v.comName3 + u")"_s);
}
} // namespace zivo

class tst_RememberedValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With no file written yet, read gives an empty RememberedValues and serverValue an empty
    // string rather than an error.
    void missingFileReadsEmpty()
    {
        test::TestHome home;
        QVERIFY(!QFile::exists(home.home().baoBiaoConfigPath()));
        QCOMPARE(RememberedValues::read(u"4003"_s), RememberedValues{});
        QVERIFY(RememberedValues::serverValue(u"FindPublic"_s, u"EditName"_s).isEmpty());
    }

    void remembersPerFunction_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<RememberedValues>("values");
        QTest::newRow("document window") << u"4003"_s << RememberedValues{u"1000"_s, u"1001"_s, u"1003"_s};
        QTest::newRow("report window, names")
            << u"400301"_s << RememberedValues{u"成品仓"_s, u"螺丝/螺母"_s, QString()};
        QTest::newRow("stock window by name")
            << u"Tw_kc_hzb"_s << RememberedValues{u"a=b; c"_s, u"[4003]"_s, u"%1 \"x\""_s};
    }
    // A second write for the same code replaces the first, and the values of code 4004 stay
    // separate. The third row's values hold '=', ';', brackets, '%' and quotes, all of which must
    // come back unchanged.
    void remembersPerFunction()
    {
        QFETCH(QString, code);
        QFETCH(RememberedValues, values);
        test::TestHome home;
        const RememberedValues other{u"9"_s, u"8"_s, u"7"_s};
        RememberedValues::write(other.comName, other.comName2, other.comName3, u"4004"_s);
        RememberedValues::write(u"old"_s, u"old"_s, u"old"_s, code);
        RememberedValues::write(values.comName, values.comName2, values.comName3, code);
        QCOMPARE(RememberedValues::read(code), values);
        QCOMPARE(RememberedValues::read(u"4004"_s), other);
        QVERIFY(QFile::exists(home.home().baoBiaoConfigPath()));
    }

    // setServerValue takes the value first, then section and key, the reverse of serverValue's
    // order.
    void serverValues()
    {
        test::TestHome home;
        RememberedValues::setServerValue(u"QZ508.sysop"_s, u"ConfigLogin"_s, u"LoginName"_s);
        RememberedValues::setServerValue(u"螺丝 M3"_s, u"FindPublic"_s, u"EditName"_s);
        QCOMPARE(RememberedValues::serverValue(u"ConfigLogin"_s, u"LoginName"_s), u"QZ508.sysop"_s);
        QCOMPARE(RememberedValues::serverValue(u"FindPublic"_s, u"EditName"_s), u"螺丝 M3"_s);
        // The same file the login reads.
        QCOMPARE(home.home().serverValue(u"ConfigLogin"_s, u"LoginName"_s), u"QZ508.sysop"_s);
    }
};

QTEST_MAIN(tst_RememberedValues)
#include "tst_rememberedvalues.moc"
