#include "core/common/Clock.h"
#include "core/common/Home.h"
#include "core/common/LoginContext.h"
#include "core/common/LookupNames.h"
#include "core/common/Rights.h"
#include "core/database/Tfm_data.h"
#include "core/gridtools/GridSource.h"
#include "core/masterdata/GoodsApproval.h"
#include "core/masterdata/GoodsPick.h"
#include "database/Seed.h"
#include "outside/PdfProbe.h"
#include "support/ScriptedPrompter.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/app/FunctionRegistry.h"
#include "ui/common/NamedLookup.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/masterdata/GoodsBrowser.h"
#include "ui/masterdata/GoodsForm.h"
#include "ui/masterdata/GoodsWindows.h"
#include "ui/masterdata/Twaddzizu1.h"
#include "ui/masterdata/Twlmain.h"
#include "ui/masterdata/Twlmain1.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

using namespace Qt::StringLiterals;
using namespace zivo;
using zivo::masterdata::GoodsPick;
using zivo::test::grant;
using zivo::test::logInAs;
using zivo::test::ScriptedPrompter;
using zivo::test::TestHome;
using zivo::ui::GoodsForm;
using zivo::ui::Twlmain;

namespace {

const QString admin = QString::fromUtf16(db::adminCode);

void fillPlaces(db::Database &db)
{
    db.exec(u"INSERT INTO Wwl_huocang (name1) VALUES (?)"_s, {u"全部仓库"_s});
    int id = 1000;
    for (const QString &warehouse : {u"原料仓"_s, u"成品仓"_s, u"易耗品仓"_s})
        db.exec(u"INSERT INTO wwl_ck (ckid, ck) VALUES (?, ?)"_s, {id++, warehouse});
    db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (1000, ?, ?)"_s, {u"螺丝"_s, u"原料仓"_s});
    db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (1001, ?, ?)"_s, {u"整机"_s, u"成品仓"_s});
    db.exec(u"INSERT INTO wwl_leibie (leibid, leibie, ck) VALUES (1002, ?, ?)"_s, {u"手套"_s, u"易耗品仓"_s});
}

void insertGoods(db::Database &db, const QString &code, const QString &name,
                 const QString &creator = u"U01"_s, const QString &warehouse = u"原料仓"_s,
                 const QString &category = u"螺丝"_s, const QString &kind = u"原料"_s)
{
    db.exec(u"INSERT INTO wwl_main (bm, mcxh, gg, ck, leibie, lb, hpsx, DW, Hdw, CDW, user_name_bh, HPZTai) "
            "VALUES (?, ?, 'M3', ?, ?, 'A', ?, 'K', 1000, 'PCS', ?, 'Y')"_s,
            {code, name, warehouse, category, kind, creator});
}

template <class T> T *child(QObject *parent, const QString &name)
{
    T *found = parent->findChild<T *>(name);
    if (!found)
        qWarning("no child %s", qUtf8Printable(name));
    return found;
}

QStringList shownColumn(ui::GoodsBrowser *browser, const QString &field)
{
    QStringList values;
    gridtools::GridSource *source = browser->grid()->source();
    for (int row = 0; row < source->totalRows(); ++row)
        values << browser->text(row, field);
    return values;
}

// Runs work on the modal window the next click opens.
void onModal(const std::function<void(QWidget *)> &work)
{
    QTimer::singleShot(0, qApp, [work] {
        QWidget *modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        work(modal);
        // A failed check must not leave the window open, or the test would wait for it forever.
        if (QTest::currentTestFailed() && modal->isVisible())
            modal->close();
    });
}

// A document window as the picker sees it: takes every goods item but consumables.
class RecordingSink : public masterdata::GoodsLineSink
{
public:
    bool addGoodsLine(const GoodsPick &goods) override
    {
        offered << goods.bm;
        if (goods.isConsumable())
            return false;
        lines << goods;
        return true;
    }
    QStringList offered;
    QList<GoodsPick> lines;
};

} // namespace

class tst_GoodsWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Clock::install(&m_clock);
        Rights::setCurrent({u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s});
        logInAs(u"U01"_s, u"张三"_s, u"2008-03-05"_s);
    }
    void cleanup()
    {
        Clock::install(nullptr);
        LoginContext::set({});
    }

    // Add, edit and delete are enabled only by the right exactly "Y"; while approval is switched on,
    // the plain catalogue adds and deletes nothing.
    void buttonsFollowRights_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("approvalOn");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("Y") << u"Y"_s << false << true;
        QTest::newRow("empty") << QString() << false << false;
        QTest::newRow("N") << u"N"_s << false << false;
        QTest::newRow("approval switched on") << u"Y"_s << true << true;
    }
    void buttonsFollowRights()
    {
        QFETCH(QString, flag);
        QFETCH(bool, approvalOn);
        QFETCH(bool, enabled);
        TestHome home;
        grant(home.db(), u"U01"_s, u"2000"_s, {u"Y"_s, flag, flag, u"N"_s, flag});
        grant(home.db(), u"U01"_s, u"2001"_s, {u"Y"_s, flag, flag, u"N"_s, flag});
        masterdata::GoodsApproval::setSwitchedOn(approvalOn);
        Twlmain window(home.db());
        QCOMPARE(window.windowTitle(), u"货品资料管理(ID.2000)"_s);
        QCOMPARE(child<QPushButton>(&window, u"btnAdd"_s)->isEnabled(), enabled && !approvalOn);
        QCOMPARE(child<QPushButton>(&window, u"btnEdit"_s)->isEnabled(), enabled);
        QCOMPARE(child<QPushButton>(&window, u"btnDelete"_s)->isEnabled(), enabled && !approvalOn);
        QVERIFY(!window.batchUpdateAction()->isEnabled());
    }

    // A goods row added through the add window: the tests first, the unit typed fills conversion and
    // base unit, the categories come from the warehouse chosen; the catalogue shows the new row.
    void addThroughForm_data() { test::addEngineRows(); }
    void addThroughForm()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        fillPlaces(home.db());
        grant(home.db(), u"U01"_s, u"2000"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(home.db(), u"U01"_s, u"2001"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        m_clock.set(QDateTime(QDate(2008, 3, 5), QTime(10, 0)));
        ScriptedPrompter prompter;
        Twlmain window(home.db());
        window.show();

        onModal([&](QWidget *modal) {
            auto *form = qobject_cast<GoodsForm *>(modal);
            QVERIFY(form);
            QCOMPARE(form->objectName(), u"Twladd"_s);
            QCOMPARE(child<QLineEdit>(form, u"bm"_s)->text(), u"自动编号"_s);
            form->save();
            QCOMPARE(prompter.texts(), QStringList{u"请填写货品名称,谢谢"_s});
            child<QLineEdit>(form, u"mcxh"_s)->setText(u"六角螺丝"_s);
            QTest::keyClicks(child<QLineEdit>(form, u"gg"_s), u"M3"_s);
            QTest::mouseClick(child<QPushButton>(form, u"btnCopySpec"_s), Qt::LeftButton);
            QCOMPARE(child<QLineEdit>(form, u"gg"_s)->text(), u"六角螺丝\\M3"_s);
            auto *ck = child<QComboBox>(form, u"ck"_s);
            ck->setCurrentIndex(ck->findText(u"原料仓"_s));
            auto *leibie = child<QComboBox>(form, u"leibie"_s);
            leibie->showPopup();
            leibie->hidePopup();
            QCOMPARE(leibie->count(), 1);
            leibie->setCurrentIndex(leibie->findText(u"螺丝"_s));
            child<QComboBox>(form, u"lb"_s)->setCurrentIndex(0);
            QTest::keyClicks(child<QLineEdit>(form, u"dw"_s), u"K"_s);
            QCOMPARE(child<QLineEdit>(form, u"hdw"_s)->text(), u"1"_s);
            QCOMPARE(child<QLineEdit>(form, u"cdw"_s)->text(), u"K"_s);
            // Letters do not go into a price.
            child<QLineEdit>(form, u"inprice"_s)->clear();
            QTest::keyClicks(child<QLineEdit>(form, u"inprice"_s), u"2a"_s);
            QCOMPARE(child<QLineEdit>(form, u"inprice"_s)->text(), u"2"_s);
            prompter.answers << PromptAnswer::No; // "保存成功!,你还要继续添加吗？"
            QTest::mouseClick(child<QPushButton>(form, u"btnSave"_s), Qt::LeftButton);
        });
        QTest::mouseClick(child<QPushButton>(&window, u"btnAdd"_s), Qt::LeftButton);

        QCOMPARE(prompter.texts().last(), u"保存成功!,你还要继续添加吗？"_s);
        QCOMPARE(home.db().scalar(u"SELECT mcxh FROM wwl_main WHERE bm = 'HP0800001'"_s).toString(),
                 u"六角螺丝"_s);
        QCOMPARE(home.db().scalar(u"SELECT CDW FROM wwl_main WHERE bm = 'HP0800001'"_s).toString(), u"K"_s);
        QCOMPARE(shownColumn(window.browser(), u"bm"_s), QStringList{u"HP0800001"_s});
    }

    // Both search panels and the tree find goods; "显示数据 &O" shows every row after asking.
    void searchByPanelsAndTree_data() { test::addEngineRows(); }
    void searchByPanelsAndTree()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        fillPlaces(db);
        {
            db::Transaction t(db);
            for (int i = 1; i <= 58; ++i)
                insertGoods(db, u"HP08%1"_s.arg(i, 5, 10, QChar(u'0')), u"螺丝%1"_s.arg(i));
            insertGoods(db, u"HP0800059"_s, u"100%纯棉"_s, u"U01"_s, u"成品仓"_s, u"整机"_s);
            insertGoods(db, u"HP0800060"_s, u"100纯棉"_s, u"U01"_s, u"成品仓"_s, u"整机"_s);
            t.commit();
        }
        ScriptedPrompter prompter;
        Twlmain window(db);
        window.show();
        ui::GoodsBrowser *browser = window.browser();
        QCOMPARE(browser->grid()->source()->totalRows(), 50);
        QCOMPARE(child<QComboBox>(browser, u"simpleField"_s)->currentData().toString(), u"gg"_s);

        // Simple search: "%" typed is searched for as it stands.
        auto *simpleField = child<QComboBox>(browser, u"simpleField"_s);
        simpleField->setCurrentIndex(simpleField->findData(u"mcxh"_s));
        QTest::keyClicks(child<QLineEdit>(browser, u"simpleText"_s), u"100%"_s);
        QTest::mouseClick(child<QPushButton>(browser, u"simpleRun"_s), Qt::LeftButton);
        QCOMPARE(shownColumn(browser, u"bm"_s), QStringList{u"HP0800059"_s});

        // Conditional search.
        auto *switchButton = child<QPushButton>(browser, u"btnSearchPanel"_s);
        QCOMPARE(switchButton->text(), u"定位模糊查询"_s);
        QTest::mouseClick(switchButton, Qt::LeftButton);
        QCOMPARE(switchButton->text(), u"动态模糊查询"_s);
        auto *field = child<QComboBox>(browser, u"conditionField"_s);
        field->setCurrentIndex(field->findData(u"mcxh"_s));
        child<QComboBox>(browser, u"condition"_s)->setCurrentText(u"止于"_s);
        child<QLineEdit>(browser, u"conditionText"_s)->setText(u"纯棉"_s);
        QTest::mouseClick(child<QPushButton>(browser, u"conditionRun"_s), Qt::LeftButton);
        QCOMPARE(shownColumn(browser, u"bm"_s), (QStringList{u"HP0800059"_s, u"HP0800060"_s}));

        // The tree: a category, then the root.
        QTreeWidget *tree = browser->tree();
        QCOMPARE(tree->topLevelItem(0)->text(0), u"全部仓库"_s);
        const QList<QTreeWidgetItem *> found = tree->findItems(u"整机"_s, Qt::MatchRecursive);
        QCOMPARE(found.size(), 1);
        Q_EMIT tree->itemDoubleClicked(found.first(), 0);
        QCOMPARE(browser->grid()->source()->totalRows(), 2);
        Q_EMIT tree->itemDoubleClicked(tree->topLevelItem(0), 0);
        QCOMPARE(browser->grid()->source()->totalRows(), 60);

        // "显示数据 &O" asks first.
        Q_EMIT tree->itemDoubleClicked(found.first(), 0);
        prompter.answers << PromptAnswer::No;
        QTest::mouseClick(child<QPushButton>(&window, u"btnShow"_s), Qt::LeftButton);
        QCOMPARE(browser->grid()->source()->totalRows(), 2);
        QTest::mouseClick(child<QPushButton>(&window, u"btnShow"_s), Qt::LeftButton);
        QCOMPARE(browser->grid()->source()->totalRows(), 60);
        QCOMPARE(prompter.texts().count(u"执行该操作要的时间可能会长一些，是否要继续？"_s), 2);
    }

    // The creator rule: another user with the edit right is refused, the creator is asked first, the
    // administrator goes straight to the edit window; what is saved reaches the database.
    void editByCreatorRule_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("firstMessage");
        QTest::addColumn<bool>("edited");
        const QString refusal = u"没权力修改:编号为 HP0800001, 名称为 旧名称, 规格为 M3, 这条信息"_s;
        const QString question = u"确认要修改HP0800001, 名称为 旧名称, 规格为 M3, 这条信息吗？"_s;
        for (const QString &engine : test::testEngines()) {
            const QByteArray e = engine.toUtf8();
            QTest::addRow("%s another user", e.constData()) << engine << u"U02"_s << refusal << false;
            QTest::addRow("%s creator", e.constData()) << engine << u"U01"_s << question << true;
            QTest::addRow("%s administrator", e.constData()) << engine << admin << u"保存成功"_s << true;
        }
    }
    void editByCreatorRule()
    {
        QFETCH(QString, engine);
        QFETCH(QString, user);
        QFETCH(QString, firstMessage);
        QFETCH(bool, edited);
        TestHome home(engine);
        fillPlaces(home.db());
        insertGoods(home.db(), u"HP0800001"_s, u"旧名称"_s, u"U01"_s);
        grant(home.db(), u"U01"_s, u"2000"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(home.db(), u"U01"_s, u"2001"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(home.db(), u"U02"_s, u"2000"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(home.db(), u"U02"_s, u"2001"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        logInAs(user, u"张三"_s, u"2008-03-05"_s);
        ScriptedPrompter prompter;
        Twlmain window(home.db());
        window.show();
        window.browser()->grid()->setCurrentRow(0);

        bool formOpened = false;
        if (edited) {
            onModal([&](QWidget *modal) {
                formOpened = true;
                QCOMPARE(modal->objectName(), u"Twledit"_s);
                // Code, opening quantity and creator are the administrator's to change.
                QCOMPARE(child<QLineEdit>(modal, u"bm"_s)->isReadOnly(), user != admin);
                child<QLineEdit>(modal, u"mcxh"_s)->setText(u"新名称"_s);
                QTest::mouseClick(child<QPushButton>(modal, u"btnSave"_s), Qt::LeftButton);
            });
        }
        QTest::mouseClick(child<QPushButton>(&window, u"btnEdit"_s), Qt::LeftButton);
        QVERIFY(!prompter.messages.isEmpty());
        QCOMPARE(prompter.messages.first().text, firstMessage);
        QCOMPARE(formOpened, edited);
        QCOMPARE(home.db().scalar(u"SELECT mcxh FROM wwl_main WHERE bm = 'HP0800001'"_s).toString(),
                 edited ? u"新名称"_s : u"旧名称"_s);
        if (edited)
            QCOMPARE(shownColumn(window.browser(), u"mcxh"_s), QStringList{u"新名称"_s});
        else
            QCOMPARE(prompter.messages.first().icon, PromptIcon::Error);
    }

    // Deleting: refused for another user's goods, asked and done for the creator.
    void deleteGoods_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("another user") << u"U02"_s << false;
        QTest::newRow("creator") << u"U01"_s << true;
    }
    void deleteGoods()
    {
        QFETCH(QString, user);
        QFETCH(bool, deleted);
        TestHome home;
        insertGoods(home.db(), u"HP0800001"_s, u"旧名称"_s, u"U01"_s);
        grant(home.db(), user, u"2000"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(home.db(), user, u"2001"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        logInAs(user, u"张三"_s, u"2008-03-05"_s);
        ScriptedPrompter prompter;
        Twlmain window(home.db());
        window.browser()->grid()->setCurrentRow(0);
        QTest::mouseClick(child<QPushButton>(&window, u"btnDelete"_s), Qt::LeftButton);
        QCOMPARE(prompter.texts().first(),
                 deleted
                     ? u"确认要删除HP0800001, 名称为 旧名称, 规格为 M3, 这条信息吗？一旦删除将无法恢复。"_s
                     : u"没权力删除:编号为 HP0800001, 名称为 旧名称, 规格为 M3, 这条信息"_s);
        QCOMPARE(home.db().scalar(u"SELECT COUNT(*) FROM wwl_main"_s).toInt(), deleted ? 0 : 1);
        QCOMPARE(window.browser()->grid()->source()->totalRows(), deleted ? 0 : 1);
    }

    // The picker hands the marked goods to the window's sink; what the sink takes leaves the list,
    // what it refuses stays.
    void pickerDeliversLines_data() { test::addEngineRows(); }
    void pickerDeliversLines()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        db::Database &db = home.db();
        fillPlaces(db);
        insertGoods(db, u"HP0800001"_s, u"螺丝"_s);
        insertGoods(db, u"HP0800002"_s, u"整机"_s, u"U01"_s, u"成品仓"_s, u"整机"_s, u"制成品"_s);
        insertGoods(db, u"HP0800003"_s, u"手套"_s, u"U01"_s, u"易耗品仓"_s, u"手套"_s, u"物料"_s);
        RecordingSink sink;
        ScriptedPrompter prompter;
        ui::Twlmain1 picker(db, &sink);
        picker.show();
        QCOMPARE(picker.windowTitle(), u"货品资料"_s);
        QVERIFY(!picker.browser()->isTreeVisible());

        picker.browser()->grid()->selectAllRows();
        QTest::mouseClick(child<QPushButton>(&picker, u"btnChoose"_s), Qt::LeftButton);
        QCOMPARE(sink.offered, (QStringList{u"HP0800001"_s, u"HP0800002"_s, u"HP0800003"_s}));
        QCOMPARE(sink.lines.size(), 2);
        QCOMPARE(sink.lines.at(0).mcxh, u"螺丝"_s);
        QCOMPARE(sink.lines.at(0).gg, u"M3"_s);
        QCOMPARE(sink.lines.at(0).dw, u"K"_s);
        QCOMPARE(sink.lines.at(0).hdw.toDouble(), 1000.0);
        QCOMPARE(sink.lines.at(1).ck, u"成品仓"_s);
        QCOMPARE(shownColumn(picker.browser(), u"bm"_s), QStringList{u"HP0800003"_s});

        // The taken goods stay out of every later list of this picker; the kind filters.
        Q_EMIT picker.browser()->tree()->itemDoubleClicked(picker.browser()->tree()->topLevelItem(0), 0);
        QCOMPARE(shownColumn(picker.browser(), u"bm"_s), QStringList{u"HP0800003"_s});
        child<QComboBox>(&picker, u"hpsx"_s)->setCurrentText(u"原料"_s);
        QCOMPARE(picker.browser()->grid()->source()->totalRows(), 0);
    }

    // Direct print goes to the PDF file the home configures; without the print right nothing prints.
    void printToPdf_data() { test::addEngineRows(); }
    void printToPdf()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        insertGoods(home.db(), u"HP0800001"_s, u"螺丝"_s);
        insertGoods(home.db(), u"HP0800002"_s, u"垫片"_s);
        const QString pdf = home.path(u"goods.pdf"_s);
        home.home().setServerValue(u"Print"_s, u"PdfFile"_s, pdf);
        ScriptedPrompter prompter;

        Rights::setCurrent({u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        Twlmain refused(home.db());
        QTest::mouseClick(child<QPushButton>(&refused, u"btnPrint"_s), Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{QString::fromUtf16(Rights::printRefusal)});

        Rights::setCurrent({u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s});
        prompter.clear();
        Twlmain window(home.db());
        window.show();
        window.printMenu()->findChild<QAction *>(u"actDirectPrint"_s)->trigger();
        QCOMPARE(prompter.texts(), QStringList{u"打印成功！"_s});
        test::PdfProbe probe(pdf);
        QVERIFY(probe.isPdf());
        QVERIFY(probe.pageCount() >= 1);
        const QSet<QChar> characters = probe.mappedCharacters();
        for (const QChar c : u"螺丝垫片"_s)
            QVERIFY2(characters.contains(c), qPrintable(QString(c)));
    }

    // "导出Excel" writes the grid to a workbook.
    void exportToWorkbook()
    {
        TestHome home;
        insertGoods(home.db(), u"HP0800001"_s, u"螺丝"_s);
        ScriptedPrompter prompter;
        const QString path = home.path(u"货品"_s);
        prompter.fileNames << path;
        Twlmain window(home.db());
        window.show();
        QTest::mouseClick(child<QPushButton>(&window, u"btnExport"_s), Qt::LeftButton);
        QVERIFY(QFile::exists(path + u".xlsx"_s));
        const QString unzip = QStandardPaths::findExecutable(u"unzip"_s);
        if (unzip.isEmpty())
            QSKIP("unzip is needed to read the workbook back");
        // The texts of the first worksheet, shared or written in the cells.
        QString strings;
        for (const QString &entry : {u"xl/sharedStrings.xml"_s, u"xl/worksheets/sheet1.xml"_s}) {
            QProcess p;
            p.start(unzip, {u"-p"_s, path + u".xlsx"_s, entry});
            QVERIFY(p.waitForFinished(30000));
            strings += QString::fromUtf8(p.readAllStandardOutput());
        }
        QVERIFY(strings.contains(u"货品编码"_s));
        QVERIFY(strings.contains(u"HP0800001"_s));
        QVERIFY(strings.contains(u"螺丝"_s));
    }

    // The categories window: a new category is stored; deleting one takes its goods with it.
    void categoriesWindow()
    {
        TestHome home;
        fillPlaces(home.db());
        insertGoods(home.db(), u"HP0800001"_s, u"螺丝"_s);
        grant(home.db(), u"U01"_s, u"2000"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(home.db(), u"U01"_s, u"2001"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        ScriptedPrompter prompter;
        ui::Twaddzizu1 dialog(home.db());
        dialog.show();
        QTest::mouseClick(child<QPushButton>(&dialog, u"btnAdd"_s), Qt::LeftButton);
        child<QLineEdit>(&dialog, u"leibie"_s)->setText(u"垫片"_s);
        QTest::mouseClick(child<QPushButton>(&dialog, u"btnSave"_s), Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{u"中分类名称 和所属仓库 不能为空"_s});
        auto *ck = child<QComboBox>(&dialog, u"ck"_s);
        ck->setCurrentIndex(ck->findText(u"原料仓"_s));
        QTest::mouseClick(child<QPushButton>(&dialog, u"btnSave"_s), Qt::LeftButton);
        QCOMPARE(home.db().scalar(u"SELECT leibid FROM wwl_leibie WHERE leibie = ?"_s, {u"垫片"_s}).toInt(),
                 1003);
        QVERIFY(!dialog.isEditing());

        // Rows are by warehouse and name: 原料仓 螺丝 comes after 原料仓 垫片.
        gridtools::GridSource *source = dialog.grid()->source();
        int row = -1;
        for (int r = 0; r < source->totalRows(); ++r)
            if (source->text(r, 1) == u"螺丝"_s)
                row = r;
        QVERIFY(row >= 0);
        dialog.grid()->setCurrentRow(row);
        prompter.clear();
        QTest::mouseClick(child<QPushButton>(&dialog, u"btnDelete"_s), Qt::LeftButton);
        QCOMPARE(prompter.texts(), QStringList{u"请确认是否要删除？"_s});
        QCOMPARE(home.db().scalar(u"SELECT COUNT(*) FROM wwl_main"_s).toInt(), 0);
        QCOMPARE(home.db().scalar(u"SELECT COUNT(*) FROM wwl_leibie WHERE leibie = ?"_s, {u"螺丝"_s}).toInt(),
                 0);
    }

    // The catalogue with approval opens on the unapproved goods; approving needs the switch and SHP.
    void approvalVariant_data()
    {
        QTest::addColumn<bool>("switchedOn");
        QTest::newRow("approval switched off") << false;
        QTest::newRow("approval switched on") << true;
    }
    void approvalVariant()
    {
        QFETCH(bool, switchedOn);
        TestHome home;
        db::Database &db = home.db();
        insertGoods(db, u"HP0800001"_s, u"待审螺丝"_s);
        insertGoods(db, u"HP0800002"_s, u"已审螺丝"_s);
        db.exec(u"UPDATE wwl_main SET HPZTai = 'N' WHERE bm = 'HP0800001'"_s);
        grant(db, u"U01"_s, u"2000"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        grant(db, u"U01"_s, u"2001"_s, {u"Y"_s, u"Y"_s, u"Y"_s, u"N"_s, u"Y"_s});
        db.exec(u"UPDATE wwl_user1 SET SHP = 'Y' WHERE bm = 'U01'"_s);
        masterdata::GoodsApproval::setSwitchedOn(switchedOn);
        ScriptedPrompter prompter;
        Twlmain window(db, Twlmain::Mode::Approval);
        window.show();
        QCOMPARE(window.objectName(), u"TWmainEgGL"_s);
        QCOMPARE(window.windowTitle(), u"货品资料(带审核与反审核功能)(ID.2000)"_s);
        QCOMPARE(shownColumn(window.browser(), u"bm"_s), QStringList{u"HP0800001"_s});
        QCOMPARE(window.approveAction()->isEnabled(), switchedOn);

        window.browser()->grid()->setCurrentRow(0);
        window.approveAction()->trigger();
        QCOMPARE(db.scalar(u"SELECT HPZTai FROM wwl_main WHERE bm = 'HP0800001'"_s).toString(),
                 switchedOn ? u"Y"_s : u"N"_s);
        window.showMenu()->findChild<QAction *>(u"actShowApproved"_s)->trigger();
        QCOMPARE(shownColumn(window.browser(), u"bm"_s),
                 switchedOn ? QStringList{u"HP0800001"_s} : QStringList{});
        window.showMenu()->findChild<QAction *>(u"actShowAll"_s)->trigger();
        QCOMPARE(window.browser()->grid()->source()->totalRows(), 2);
    }

    // The goods windows are part of the program; the substitute picker, opened by its look-up name,
    // searches when a field is chosen and hands over the goods code of the row chosen.
    void registeredWindowsAndLookups()
    {
        TestHome home;
        insertGoods(home.db(), u"HP0800001"_s, u"旧螺丝"_s);
        insertGoods(home.db(), u"HP0800002"_s, u"新螺丝"_s);
        Tfm_data::instance().attach(home.openAnother());
        ui::registerGoodsWindows();
        for (const QString &window : {u"Twlmain"_s, u"TWmainEgGL"_s, u"Twaddzizu1"_s})
            QVERIFY2(ui::FunctionRegistry::contains(window), qPrintable(window));
        QVERIFY(ui::NamedLookup::isRegistered(lookupnames::GetPanDianHuoPin));

        ScriptedPrompter prompter;
        onModal([&](QWidget *modal) {
            QCOMPARE(modal->objectName(), u"Tw_main_tdp"_s);
            QVERIFY(child<QPushButton>(modal, u"btnChoose"_s)->isEnabled());
            child<QLineEdit>(modal, u"searchText"_s)->setText(u"旧"_s);
            QTest::mouseClick(child<QPushButton>(modal, u"btnRefresh"_s), Qt::LeftButton);
            QCOMPARE(prompter.texts(), QStringList{u"请选择条件"_s});
            auto *field = child<QComboBox>(modal, u"searchField"_s);
            field->setCurrentIndex(field->findText(u"货品名称"_s));
            QTest::mouseClick(child<QPushButton>(modal, u"btnRefresh"_s), Qt::LeftButton);
            auto *grid = modal->findChild<ui::DataGrid *>();
            QCOMPARE(grid->source()->totalRows(), 1);
            grid->setCurrentRow(0);
            QTest::mouseClick(child<QPushButton>(modal, u"btnChoose"_s), Qt::LeftButton);
        });
        const ui::LookupChoice choice = ui::NamedLookup::run(u"2000"_s, lookupnames::GetHuoPinTiDaiPin);
        QCOMPARE(choice.first, u"HP0800001"_s);
        Tfm_data::instance().detach();
    }

private:
    FixedClock m_clock{QDateTime(QDate(2008, 3, 5), QTime(9, 0))};
};

QTEST_MAIN(tst_GoodsWindows)
#include "tst_goodswindows.moc"
