/*
 * Tests PartnerStore, the store behind the partner list, add and edit windows and the picker,
 * against each database engine from test::testEngines(). Most rows build a fresh TestHome, grant
 * U01 a row of Y/N flags, log in with a chosen date, and add partners through addPartner. They
 * then check the returned Result (status, message, code), the row read back with find, and the
 * entries in wwl_xtrj_log. The login context is global state that codes, creation dates, creator
 * checks and rights all depend on, so cleanup clears it after each test. The list and picker
 * queries are run through SqlTableSource, the same path a grid uses.
 */
#include "core/common/LoginContext.h"
#include "core/common/Rights.h"
#include "core/gridtools/SqlTableSource.h"
#include "core/masterdata/PartnerStore.h"
#include "database/Seed.h"
#include "support/TestHome.h"
#include "support/TestSession.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace zivo;
using masterdata::Partner;
using masterdata::PartnerFilter;
using masterdata::PartnerStore;
using test::grant;
using test::logInAs;
using test::rowName;
using Status = PartnerStore::Result::Status;

// Registers Status with the meta-type system so creatorRule_data can declare a Status column and
// creatorRule can QFETCH it.
Q_DECLARE_METATYPE(Status)

namespace {

// The administrator's user code as a QString, used as an actor in creatorRule to take the
// administrator's path past the creator rule.
const QString admin = QString::fromUtf16(db::adminCode);

// Shared log entry for ordinary saves; numbering counts log rows by its action text, and
// creatorRule filters by a different window name so these entries are never counted there.
const PartnerStore::LogEntry addLog{u"增加厂商\\客户"_s, u"2024-05-06 08:00:00"_s, u"保 存 &S"_s};

// Builds a partner from store.newPartner() and sets only mc (read back by name()), lb (the kind)
// and lx (read back by contact()). The contact defaults to an empty string, and the store's own
// checks decide the Result.
PartnerStore::Result addPartner(PartnerStore &store, const QString &name, const QString &kind,
                                const QString &contact = {})
{
    Partner partner = store.newPartner();
    partner.set(u"mc"_s, name);
    partner.set(u"lb"_s, kind);
    partner.set(u"lx"_s, contact);
    return store.add(partner, addLog);
}

// Every value of a column of the rows a grid query selects, in order.
QStringList listed(db::Database &db, const gridtools::GridQuery &query, const QString &field)
{
    // Visits rows 0 to totalRows()-1 in the order the query returns them. The field must be one of
    // query.columns so that columnIndex resolves it.
    gridtools::SqlTableSource source(db, query);
    const int column = gridtools::columnIndex(query.columns, field);
    QStringList values;
    for (int row = 0; row < source.totalRows(); ++row)
        values << source.text(row, column);
    return values;
}

int partnerCount(db::Database &db)
{
    // Counts every partner row, so a refused add or edit can be shown to have written nothing.
    return db.scalar(u"SELECT COUNT(*) FROM wwl_gys_main"_s).toInt();
}

} // namespace

// Every data-driven test builds its own TestHome inside the row, so rows share no database state;
// the only shared state is the global login context.
class tst_Partners : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Clears the global login so a later test that never calls logInAs, such as
    // searchTextHasALimit, starts with no user.
    void cleanup() { LoginContext::set({}); }

    // Codes run GG + yymm of the login date + four digits, one sequence for every kind, and
    // restart with the month of the login.
    void numbering_data()
    {
        // Worked rows: 2024-05-31 gives GG24050001, then 2024-06-01 restarts at GG24060001. In the
        // last row a May login after a June save gets GG24050001, because May has no code yet, and
        // June then goes on at 0002.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QStringList>("loginDates"); // one partner saved per login date, in turn
        QTest::addColumn<QStringList>("codes");
        // One set of rows per engine, so every numbering rule is checked on each backend.
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "one month, kinds mixed"))
                << e << QStringList{u"2024-05-06"_s, u"2024-05-06"_s, u"2024-05-31"_s}
                << QStringList{u"GG24050001"_s, u"GG24050002"_s, u"GG24050003"_s};
            QTest::newRow(rowName(e, "next month starts again"))
                << e << QStringList{u"2024-05-31"_s, u"2024-06-01"_s, u"2024-06-01"_s}
                << QStringList{u"GG24050001"_s, u"GG24060001"_s, u"GG24060002"_s};
            QTest::newRow(rowName(e, "year turn")) << e << QStringList{u"2024-12-31"_s, u"2025-01-02"_s}
                                                   << QStringList{u"GG24120001"_s, u"GG25010001"_s};
            QTest::newRow(rowName(e, "an old login month continues its own sequence"))
                << e << QStringList{u"2024-06-03"_s, u"2024-05-20"_s, u"2024-06-03"_s}
                << QStringList{u"GG24060001"_s, u"GG24050001"_s, u"GG24060002"_s};
        }
    }
    void numbering()
    {
        QFETCH(QString, engine);
        QFETCH(QStringList, loginDates);
        QFETCH(QStringList, codes);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // The second flag must be Y for adds (see addNeedsTheRight); creatorRule varies the third
        // as the edit flag and the fifth as the delete flag.
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        PartnerStore store(db);
        const QStringList kinds = PartnerStore::kinds();
        for (int i = 0; i < loginDates.size(); ++i) {
            // Each save logs in again so that its date sets both the yymm part of the code and the
            // stored datet.
            logInAs(u"U01"_s, u"张三"_s, loginDates.at(i));
            const PartnerStore::Result result =
                addPartner(store, u"伙伴%1"_s.arg(i), kinds.at(i % kinds.size()), u"李四"_s);
            QCOMPARE(result.status, Status::Saved);
            QCOMPARE(result.code, codes.at(i));
            const std::optional<Partner> stored = store.find(codes.at(i));
            QVERIFY(stored);
            QCOMPARE(stored->name(), u"伙伴%1"_s.arg(i));
            // datet holds the login date, not the clock time, which is why the fixed dates above
            // give fixed codes.
            QCOMPARE(stored->text(u"datet"_s), loginDates.at(i));
            // creatorCode records the login user's code; creatorRule later compares the actor
            // against it.
            QCOMPARE(stored->creatorCode(), u"U01"_s);
            QCOMPARE(stored->text(u"user_name"_s), u"张三"_s);
        }
        // Each save is logged under its code.
        QCOMPARE(
            db.rows(u"SELECT jhbh FROM wwl_xtrj_log WHERE jl = ? ORDER BY jhbh"_s, {u"保 存 &S"_s}).size(),
            codes.size());
    }

    // The add window's checks, in their order; a refused partner leaves the table as it was.
    void addChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        // The expected message is compared exactly; an empty one also means status Saved and a
        // second row in the table.
        QTest::addColumn<QString>("message"); // empty: saved
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "no name, no kind"))
                << e << u"  "_s << QString() << PartnerStore::nameMissing.toString();
            QTest::newRow(rowName(e, "no kind"))
                << e << u"新伙伴"_s << QString() << PartnerStore::kindMissingOnAdd.toString();
            QTest::newRow(rowName(e, "same name, other kind"))
                << e << u"华为"_s << u"客户"_s << PartnerStore::nameTakenMessage.toString();
            QTest::newRow(rowName(e, "same name with blanks around"))
                << e << u" 华为 "_s << u"厂商"_s << PartnerStore::nameTakenMessage.toString();
            QTest::newRow(rowName(e, "new name")) << e << u"华为技术"_s << u"客户/厂商"_s << QString();
        }
    }
    void addChecks()
    {
        QFETCH(QString, engine);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        test::TestHome home(engine);
        db::Database &db = home.db();
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        logInAs(u"U01"_s, u"张三"_s, u"2024-05-06"_s);
        PartnerStore store(db);
        // Seeds one partner whose name every later row collides with or avoids; the table then
        // holds exactly 1 row.
        QCOMPARE(addPartner(store, u"华为"_s, u"厂商"_s).status, Status::Saved);

        const PartnerStore::Result result = addPartner(store, name, kind);
        QCOMPARE(result.message, message);
        QCOMPARE(result.status, message.isEmpty() ? Status::Saved : Status::Invalid);
        // A refused add must leave only the seeded row (1), and a saved one adds the second (2).
        QCOMPARE(partnerCount(db), message.isEmpty() ? 2 : 1);
        if (message.isEmpty())
            QCOMPARE(store.find(result.code)->name(), name.trimmed());
    }

    // The edit window's checks: its own kind message, and the name test only for a changed name.
    void editChecks_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        // Uses kindMissingOnEdit, a different message from the add window's kind message.
        QTest::addColumn<QString>("message"); // empty: saved
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "no name"))
                << e << QString() << u"客户"_s << PartnerStore::nameMissing.toString();
            QTest::newRow(rowName(e, "no kind"))
                << e << u"华为"_s << QString() << PartnerStore::kindMissingOnEdit.toString();
            QTest::newRow(rowName(e, "another partner's name"))
                << e << u"中兴"_s << u"客户"_s << PartnerStore::nameTakenMessage.toString();
            // Keeping the name under which the partner was loaded skips the taken-name test, even
            // though that name exists in the table.
            QTest::newRow(rowName(e, "own name kept, kind changed"))
                << e << u"华为"_s << u"客户"_s << QString();
            QTest::newRow(rowName(e, "renamed")) << e << u"华为终端"_s << u"厂商"_s << QString();
        }
    }
    void editChecks()
    {
        QFETCH(QString, engine);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        test::TestHome home(engine);
        db::Database &db = home.db();
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        logInAs(u"U01"_s, u"张三"_s, u"2024-05-06"_s);
        PartnerStore store(db);
        // The first partner's code is the one edited; the second partner exists only so that
        // renaming onto its name is refused.
        const QString code = addPartner(store, u"华为"_s, u"厂商"_s).code;
        QCOMPARE(addPartner(store, u"中兴"_s, u"厂商"_s).status, Status::Saved);

        Partner partner = *store.find(code);
        partner.set(u"mc"_s, name);
        partner.set(u"lb"_s, kind);
        // dh1 is set on every row so the stored value shows whether the whole update was written
        // or none of it.
        partner.set(u"dh1"_s, u"0755-1234"_s);
        // The third argument is the name the partner had when it was loaded; the store compares
        // the new mc against it to decide whether the name changed.
        const PartnerStore::Result result = store.update(partner, u"华为"_s, addLog);
        QCOMPARE(result.message, message);
        QCOMPARE(result.status, message.isEmpty() ? Status::Saved : Status::Invalid);
        const Partner stored = *store.find(code);
        QCOMPARE(stored.name(), message.isEmpty() ? name : u"华为"_s);
        // On refusal dh1 stays as it was, empty, since the add never set it.
        QCOMPARE(stored.text(u"dh1"_s), message.isEmpty() ? u"0755-1234"_s : QString());
        // An edit keeps who made the partner and when.
        QCOMPARE(stored.creatorCode(), u"U01"_s);
        // The edit's own login date and user are those of the add here, so these checks show that
        // datet and the creator are not rewritten from a different source.
        QCOMPARE(stored.text(u"datet"_s), u"2024-05-06"_s);
    }

    // The questions and refusals of the list window name the code, the name and the contact.
    void messages_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("edit") << int(PartnerStore::Operation::Edit)
                              << u"确认要修改GG24050001, 名称为 华为, 联系人为 王五, 这条信息吗？"_s
                              << u"您没权力修改:编号为 GG24050001, 名称为 华为, 联系人为 王五, 这条信息。"_s;
        QTest::newRow("delete")
            << int(PartnerStore::Operation::Delete)
            << u"确认要删除GG24050001, 名称为 华为, 联系人为 王五, 这条信息吗？"_s
            << u"您没权力删除:编号为 GG24050001, 名称为 华为, 联系人为 王五, 这条信息。"_s;
    }
    void messages()
    {
        QFETCH(int, operation);
        QFETCH(QString, question);
        QFETCH(QString, refusal);
        // No database is needed: confirmation and changeRefusal are static and build text only
        // from bm, mc and lx of the shown partner.
        Partner shown;
        shown.set(u"bm"_s, u"GG24050001"_s);
        shown.set(u"mc"_s, u"华为"_s);
        shown.set(u"lx"_s, u"王五"_s);
        // The data column is an int, so the Operation value is cast back here.
        const auto op = PartnerStore::Operation(operation);
        QCOMPARE(PartnerStore::confirmation(op, shown), question);
        QCOMPARE(PartnerStore::changeRefusal(op, shown), refusal);
    }

    // Only the creator (by user code) or the administrator may change or delete a partner, and
    // only with the operation's flag exactly "Y".
    void creatorRule_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("actor");
        QTest::addColumn<QString>("flag"); // EDP, or DLP for a delete
        QTest::addColumn<bool>("remove");
        QTest::addColumn<Status>("status");
        QTest::addColumn<QString>("message");
        // Refusals for another user's partner name the code, name and contact of the row, matching
        // the messages test.
        const QString editRefusal =
            u"您没权力修改:编号为 GG24050001, 名称为 华为, 联系人为 王五, 这条信息。"_s;
        const QString deleteRefusal =
            u"您没权力删除:编号为 GG24050001, 名称为 华为, 联系人为 王五, 这条信息。"_s;
        // The separate text used when the operation's flag itself is not granted, independent of
        // who created the partner.
        const QString noRight = QString::fromUtf16(Rights::operationRefusal);
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "creator edits"))
                << e << u"U01"_s << u"Y"_s << false << Status::Saved << QString();
            QTest::newRow(rowName(e, "another user edits"))
                << e << u"U02"_s << u"Y"_s << false << Status::Refused << editRefusal;
            QTest::newRow(rowName(e, "administrator edits"))
                << e << admin << u"Y"_s << false << Status::Saved << QString();
            // An empty flag refuses like N; only exactly "Y" grants the operation.
            QTest::newRow(rowName(e, "creator without the edit right"))
                << e << u"U01"_s << QString() << false << Status::Refused << noRight;
            QTest::newRow(rowName(e, "creator deletes"))
                << e << u"U01"_s << u"Y"_s << true << Status::Saved << QString();
            QTest::newRow(rowName(e, "another user deletes"))
                << e << u"U02"_s << u"Y"_s << true << Status::Refused << deleteRefusal;
            QTest::newRow(rowName(e, "administrator deletes"))
                << e << admin << u"Y"_s << true << Status::Saved << QString();
            // The administrator passes the creator rule but still needs the delete flag.
            QTest::newRow(rowName(e, "administrator without the delete right"))
                << e << admin << u"N"_s << true << Status::Refused << noRight;
        }
    }
    void creatorRule()
    {
        QFETCH(QString, engine);
        QFETCH(QString, actor);
        QFETCH(QString, flag);
        QFETCH(bool, remove);
        QFETCH(Status, status);
        QFETCH(QString, message);
        test::TestHome home(engine);
        db::Database &db = home.db();
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        logInAs(u"U01"_s, u"张三"_s, u"2024-05-06"_s);
        PartnerStore store(db);
        const QString code = addPartner(store, u"华为"_s, u"厂商"_s, u"王五"_s).code;
        // As the first partner of May 2024 its code is GG24050001, which the refusal texts above
        // contain.
        QCOMPARE(code, u"GG24050001"_s);

        // Another user of the same name: the rule compares codes, not names.
        grant(db, actor, u"2002"_s, {u"Y"_s, u"Y"_s, remove ? u"Y"_s : flag, u"N"_s, remove ? flag : u"Y"_s});
        // The actor logs in under the creator's display name, so U02 is refused only by its code.
        logInAs(actor, u"张三"_s, u"2024-05-06"_s);
        // mayChange depends only on who is asking: true for the creator and the administrator even
        // without the flag, which is checked later, during update or remove.
        QCOMPARE(store.mayChange(code), actor != u"U02");

        // A window name of its own, so the log query below counts only this operation's entry and
        // not the add's.
        const PartnerStore::LogEntry log{u"客户/厂商资料管理"_s, u"2024-05-06 09:00:00"_s,
                                         remove ? u"删  除"_s : u"保 存 &S"_s};
        PartnerStore::Result result;
        if (remove) {
            result = store.remove(code, log);
        } else {
            Partner partner = *store.find(code);
            partner.set(u"lx"_s, u"赵六"_s);
            result = store.update(partner, u"华为"_s, log);
        }
        QCOMPARE(result.status, status);
        QCOMPARE(result.message, message);

        const bool saved = status == Status::Saved;
        const std::optional<Partner> stored = store.find(code);
        // The row disappears only when a delete succeeds; every refusal and every edit leaves it.
        QCOMPARE(bool(stored), !(remove && saved));
        if (stored)
            QCOMPARE(stored->contact(), saved ? u"赵六"_s : u"王五"_s);
        const QList<QVariantList> logged =
            db.rows(u"SELECT user_bh, jl, jhbh FROM wwl_xtrj_log WHERE caidan = ?"_s, {log.windowName});
        // Refusals log nothing; a success logs one row holding the actor's code, the action and
        // the partner's code.
        QCOMPARE(logged.size(), saved ? 1 : 0);
        if (saved)
            QCOMPARE(logged.first(), (QVariantList{actor, log.action, code}));
    }

    void addNeedsTheRight_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("flag");
        for (const QString &e : test::testEngines()) {
            QTest::newRow(rowName(e, "refused")) << e << u"N"_s;
            QTest::newRow(rowName(e, "empty")) << e << QString();
        }
    }
    void addNeedsTheRight()
    {
        QFETCH(QString, engine);
        QFETCH(QString, flag);
        test::TestHome home(engine);
        db::Database &db = home.db();
        // Only the second flag, the add right, differs from the usual grant; both N and an empty
        // flag must refuse.
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, flag, u"Y"_s, u"N"_s, u"Y"_s});
        logInAs(u"U01"_s, u"张三"_s, u"2024-05-06"_s);
        PartnerStore store(db);
        QCOMPARE(addPartner(store, u"华为"_s, u"厂商"_s).status, Status::Refused);
        // A refused add writes no partner row at all.
        QCOMPARE(partnerCount(db), 0);
    }

    // The list's search finds the typed text as it stands: quotes, "%" and "_" are ordinary
    // characters, letter case does not count, and any column of the grid can be searched.
    void search_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        for (const QString &e : test::testEngines()) {
            // A single quote must match as text, not end the SQL string literal.
            QTest::newRow(rowName(e, "quote")) << e << u"mc"_s << u"'"_s << QStringList{u"O'Brien 贸易"_s};
            QTest::newRow(rowName(e, "quote and letter case"))
                << e << u"mc"_s << u"o'b"_s << QStringList{u"O'Brien 贸易"_s};
            // "100%" matches only "100% 纯棉", not "100 纯棉", so % is not a wildcard.
            QTest::newRow(rowName(e, "percent")) << e << u"mc"_s << u"100%"_s << QStringList{u"100% 纯棉"_s};
            // "A_B" must not match "AxB公司", so _ is not a single-character wildcard.
            QTest::newRow(rowName(e, "underscore")) << e << u"mc"_s << u"A_B"_s << QStringList{u"A_B公司"_s};
            // Only the fifth partner has an address, "C:\仓库", and searching for a backslash finds
            // it, so a backslash is not taken as an escape character.
            QTest::newRow(rowName(e, "backslash")) << e << u"adde"_s << u"\\"_s << QStringList{u"AxB公司"_s};
            QTest::newRow(rowName(e, "sql text is only text"))
                << e << u"mc"_s << u"' OR '1'='1"_s << QStringList();
            // A NUL pasted into the box cuts no pattern short and breaks no statement.
            QTest::newRow(rowName(e, "NUL")) << e << u"mc"_s << u"O'\0b"_s << QStringList{u"O'Brien 贸易"_s};
            QTest::newRow(rowName(e, "kind"))
                << e << u"lb"_s << u"客户"_s << QStringList{u"O'Brien 贸易"_s, u"100 纯棉"_s};
            QTest::newRow(rowName(e, "creation date"))
                << e << u"datet"_s << u"2024-05"_s
                << QStringList{u"O'Brien 贸易"_s, u"100% 纯棉"_s, u"100 纯棉"_s, u"A_B公司"_s, u"AxB公司"_s};
            QTest::newRow(rowName(e, "empty text lists all"))
                << e << u"mc"_s << QString()
                << QStringList{u"O'Brien 贸易"_s, u"100% 纯棉"_s, u"100 纯棉"_s, u"A_B公司"_s, u"AxB公司"_s};
        }
    }
    void search()
    {
        QFETCH(QString, engine);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        test::TestHome home(engine);
        db::Database &db = home.db();
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        logInAs(u"U01"_s, u"张三"_s, u"2024-05-06"_s);
        PartnerStore store(db);
        const QList<std::pair<QString, QString>> partners{
            {u"O'Brien 贸易"_s, u"客户"_s}, {u"100% 纯棉"_s, u"厂商"_s}, {u"100 纯棉"_s, u"客户/厂商"_s},
            {u"A_B公司"_s, u"厂商"_s},      {u"AxB公司"_s, u"厂商"_s},
        };
        for (const auto &[name, kind] : partners)
            QCOMPARE(addPartner(store, name, kind).status, Status::Saved);
        // GG24050005 is the fifth partner saved, "AxB公司".
        Partner withAddress = *store.find(u"GG24050005"_s);
        withAddress.set(u"adde"_s, u"C:\\仓库"_s);
        // Passing its own current name as the old name lets the update skip the taken-name test.
        QCOMPARE(store.update(withAddress, withAddress.name(), addLog).status, Status::Saved);

        // Names come back in insertion order, which the expected lists follow.
        QCOMPARE(listed(db, store.listQuery(field, text), u"mc"_s), names);
    }

    // A search text longer than 200 characters is refused with the message the windows show.
    void searchTextHasALimit()
    {
        test::TestHome home;
        PartnerStore store(home.db());
        // Exactly 200 characters is the largest accepted text; it matches nothing but must not
        // throw.
        const QString longest(200, u'贸');
        QCOMPARE(listed(home.db(), store.listQuery(u"mc"_s, longest), u"mc"_s), QStringList());
        try {
            // The 201-character text is refused while the query is built, before any row is read.
            store.listQuery(u"mc"_s, longest + u"易"_s);
            QFAIL("a text of 201 characters was searched for");
        } catch (const db::DbError &e) {
            QCOMPARE(e.message(), u"查询内容太长：最多 200 个字符，请缩短后再查询。"_s);
        }
        PartnerFilter filter;
        filter.show = PartnerFilter::Show::Search;
        filter.field = u"mc"_s;
        filter.text = longest + u"易"_s;
        // The picker's search applies the same limit.
        QVERIFY_THROWS_EXCEPTION(db::DbError, store.pickerQuery(filter));
    }

    // The tax rate is read as every number is: a rate that is no plain decimal is refused under
    // its caption and nothing is stored; a full-width one is stored as its number.
    void taxRateReadOneWay_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        for (const QString &e : test::testEngines()) {
            // "NaN" is refused even though some number parsers would accept it.
            QTest::newRow(rowName(e, "NaN"))
                << e << QVariant(u"NaN"_s) << u"税率(%) 必须是数字。"_s << QString();
            QTest::newRow(rowName(e, "letters"))
                << e << QVariant(u"17%"_s) << u"税率(%) 必须是数字。"_s << QString();
            // 24 digits exceeds the 15-digit limit, which has its own message naming the caption.
            QTest::newRow(rowName(e, "24 digits")) << e << QVariant(u"123456789012345678901234"_s)
                                                   << u"税率(%) 最多只能有 15 位数字。"_s << QString();
            // Full-width digits are read as the number 13 and stored as such.
            QTest::newRow(rowName(e, "full-width")) << e << QVariant(u"１３"_s) << QString() << u"13"_s;
            QTest::newRow(rowName(e, "as the tax table holds it"))
                << e << QVariant(6.5) << QString() << u"6.5"_s;
            // An empty rate is accepted; the stored value must read back as empty text.
            QTest::newRow(rowName(e, "none")) << e << QVariant(QString()) << QString() << QString();
        }
    }
    void taxRateReadOneWay()
    {
        QFETCH(QString, engine);
        QFETCH(QVariant, rate);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        test::TestHome home(engine);
        db::Database &db = home.db();
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        logInAs(u"U01"_s, u"张三"_s, u"2024-05-06"_s);
        PartnerStore store(db);

        Partner partner = store.newPartner();
        partner.set(u"mc"_s, u"华为"_s);
        partner.set(u"lb"_s, u"厂商"_s);
        partner.set(u"sblv"_s, rate);
        const PartnerStore::Result added = store.add(partner, addLog);
        if (message.isEmpty()) {
            QCOMPARE(added.status, Status::Saved);
            // valueText turns whatever type the engine returns into text, so the same expected
            // value works on each backend.
            QCOMPARE(db::valueText(db.scalar(u"SELECT sblv FROM wwl_gys_main"_s)), stored);
            return;
        }
        QCOMPARE(added.status, Status::Invalid);
        QCOMPARE(added.message, message);
        QCOMPARE(partnerCount(db), 0);

        // Editing: refused the same way, the row as it was.
        const QString code = addPartner(store, u"华为"_s, u"厂商"_s).code;
        Partner edited = *store.find(code);
        edited.set(u"sblv"_s, rate);
        const PartnerStore::Result updated = store.update(edited, u"华为"_s, addLog);
        QCOMPARE(updated.status, Status::Invalid);
        QCOMPARE(updated.message, message);
        // The refused edit leaves sblv null, as the add stored it.
        QVERIFY(db.scalar(u"SELECT sblv FROM wwl_gys_main"_s).isNull());
    }

    // The log holds only what happened: a delete that removed no row (another computer was
    // quicker; here a trigger keeps the row) is not logged.
    void deleteThatRemovesNothingIsNotLogged_data() { test::addEngineRows(); }
    void deleteThatRemovesNothingIsNotLogged()
    {
        QFETCH(QString, engine);
        test::TestHome home(engine);
        db::Database &db = home.db();
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        logInAs(u"U01"_s, u"张三"_s, u"2024-05-06"_s);
        PartnerStore store(db);
        const QString code = addPartner(store, u"华为"_s, u"厂商"_s).code;
        // PostgreSQL needs a trigger function, and a BEFORE trigger returning NULL skips the row;
        // SQLite's RAISE(IGNORE) does the same. Either way DELETE succeeds and affects no row.
        if (db.engine() == db::Engine::Postgres) {
            db.exec(u"CREATE FUNCTION keep_row() RETURNS trigger LANGUAGE plpgsql AS "
                    "'BEGIN RETURN NULL; END'"_s);
            db.exec(u"CREATE TRIGGER keep_partner BEFORE DELETE ON wwl_gys_main FOR EACH ROW "
                    "EXECUTE FUNCTION keep_row()"_s);
        } else {
            db.exec(u"CREATE TRIGGER keep_partner BEFORE DELETE ON wwl_gys_main "
                    "BEGIN SELECT RAISE(IGNORE); END"_s);
        }
        const PartnerStore::LogEntry log{u"客户/厂商资料管理"_s, u"2024-05-06 09:00:00"_s, u"删  除"_s};
        // Zero affected rows is reported as Failed, not as Saved.
        QCOMPARE(store.remove(code, log).status, Status::Failed);
        QVERIFY(store.find(code));
        // No log entry with the delete action exists, so logging depends on a row having actually
        // been removed.
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM wwl_xtrj_log WHERE jl = ?"_s, {log.action}).toInt(), 0);
        // The failed delete must not leave a transaction open on the connection.
        QCOMPARE(db.transactionDepth(), 0);
    }

    void searchFieldMustBeAColumn()
    {
        test::TestHome home;
        PartnerStore store(home.db());
        // The field is checked against known columns, so an expression passed as a field name
        // throws instead of reaching SQL.
        QVERIFY_THROWS_EXCEPTION(db::DbError, store.listQuery(u"mc = mc OR 1"_s, u"x"_s));
        PartnerFilter filter;
        filter.show = PartnerFilter::Show::Search;
        filter.field = u"adde"_s; // a column of the list, not of the picker
        filter.text = u"x"_s;
        QVERIFY_THROWS_EXCEPTION(db::DbError, store.pickerQuery(filter));
    }

    // The picker: newest code first; the kind buttons compare the kind whole; the dates include
    // both ends.
    void picker_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("show");
        QTest::addColumn<QString>("value"); // kind, or search text in mc
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("codes");
        using S = PartnerFilter::Show;
        for (const QString &e : test::testEngines()) {
            // With no filter all four come back, the newest code first.
            QTest::newRow(rowName(e, "all"))
                << e << int(S::All) << QString() << QDate() << QDate()
                << QStringList{u"GG24060002"_s, u"GG24060001"_s, u"GG24050002"_s, u"GG24050001"_s};
            QTest::newRow(rowName(e, "suppliers"))
                << e << int(S::Kind) << u"厂商"_s << QDate() << QDate() << QStringList{u"GG24050001"_s};
            QTest::newRow(rowName(e, "customers"))
                << e << int(S::Kind) << u"客户"_s << QDate() << QDate() << QStringList{u"GG24060001"_s};
            QTest::newRow(rowName(e, "both")) << e << int(S::Kind) << u"客户/厂商"_s << QDate() << QDate()
                                              << QStringList{u"GG24060002"_s, u"GG24050002"_s};
            QTest::newRow(rowName(e, "dates, both ends included"))
                << e << int(S::Dates) << QString() << QDate(2024, 5, 31) << QDate(2024, 6, 1)
                << QStringList{u"GG24060001"_s, u"GG24050002"_s};
            QTest::newRow(rowName(e, "one day")) << e << int(S::Dates) << QString() << QDate(2024, 6, 2)
                                                 << QDate(2024, 6, 2) << QStringList{u"GG24060002"_s};
            QTest::newRow(rowName(e, "search"))
                << e << int(S::Search) << u"%"_s << QDate() << QDate() << QStringList{u"GG24050002"_s};
        }
    }
    void picker()
    {
        QFETCH(QString, engine);
        QFETCH(int, show);
        QFETCH(QString, value);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, codes);
        test::TestHome home(engine);
        db::Database &db = home.db();
        grant(db, u"U01"_s, u"2002"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        // Nothing logs in here; each add below logs in with its own date, giving GG24050001,
        // GG24050002, GG24060001 and GG24060002 in turn.
        PartnerStore store(db);
        const QList<std::tuple<QString, QString, QString>> partners{
            {u"2024-05-06"_s, u"甲厂"_s, u"厂商"_s},
            {u"2024-05-31"_s, u"乙 100%"_s, u"客户/厂商"_s},
            {u"2024-06-01"_s, u"丙店"_s, u"客户"_s},
            {u"2024-06-02"_s, u"丁行"_s, u"客户/厂商"_s},
        };
        for (const auto &[date, name, kind] : partners) {
            logInAs(u"U01"_s, u"张三"_s, date);
            QCOMPARE(addPartner(store, name, kind).status, Status::Saved);
        }
        PartnerFilter filter;
        filter.show = PartnerFilter::Show(show);
        // One value fills both kind and search text, so a single data shape serves every Show
        // mode.
        filter.kind = value;
        filter.field = u"mc"_s;
        filter.text = value;
        filter.from = from;
        filter.to = to;
        QCOMPARE(listed(db, store.pickerQuery(filter), u"bm"_s), codes);
    }
};

// Generates main(), which builds a QApplication and runs every private slot of tst_Partners.
QTEST_MAIN(tst_Partners)
#include "tst_partners.moc"
