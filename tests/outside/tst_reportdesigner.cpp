/*
 * Drives the report designer through its named child widgets as a user would: it types by
 * input-method commit events, clicks buttons and picks combo entries, then checks the designer's
 * in-memory layout and the layout file it writes. init gives each test function a fresh temporary
 * directory, a fresh scripted prompter and two item-model datasets. Most tests start from the
 * automatic layout that savedLayout writes to disk, so the file the designer saves can be compared
 * with that original. The scripted prompter records every message the designer shows and hands out
 * queued answers, so closing and failed saves are checked without a modal dialog.
 */
#include "ReportFixtures.h"
#include "core/outside/ReportEngine.h"
#include "support/ScriptedPrompter.h"
#include "ui/outside/ReportDesigner.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using zivo::PromptAnswer;
using zivo::outside::ReportColumn;
using zivo::outside::ReportDatasets;
using zivo::outside::ReportEngine;
using zivo::outside::ReportLayout;
using zivo::ui::ReportDesigner;

namespace {

// Looks a child up by object name and ends the whole run with qFatal when it is missing, so a
// renamed widget stops the tests here instead of as a null dereference later.
template <typename W> W *child(QWidget *parent, const QString &name)
{
    W *widget = parent->findChild<W *>(name);
    if (!widget)
        qFatal("no widget %s", qPrintable(name));
    return widget;
}

void click(QWidget *parent, const QString &button)
{
    QTest::mouseClick(child<QPushButton>(parent, button), Qt::LeftButton);
}

// Chinese arrives through the input method, as one committed string.
void type(QWidget *parent, const QString &edit, const QString &text)
{
    auto *line = child<QLineEdit>(parent, edit);
    // Selecting all and deleting first empties the field, so the committed text replaces the old
    // value; a title of "采购进货单" typed over becomes exactly the new text, not the two joined.
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Delete);
    QInputMethodEvent input;
    input.setCommitString(text);
    QCoreApplication::sendEvent(line, &input);
}

// Column fields in layout order, so a single list comparison checks both the order and any
// duplicated field.
QStringList fieldsOf(const ReportLayout &layout)
{
    QStringList fields;
    for (const ReportColumn &c : layout.columns)
        fields << c.field;
    return fields;
}

} // namespace

class TestReportDesigner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void changeTitleAndSave();
    void editColumns();
    void headerFieldFromDataset();
    void closingAsksToSave_data();
    void closingAsksToSave();
    void saveFailureIsTold();

private:
    // The header dataset is named "TOP" and the line dataset "Main"; the pointers come from the
    // models init creates, so the list is valid only within one test function.
    ReportDatasets datasets() const { return {{u"TOP"_s, m_top.get()}, {u"Main"_s, m_main.get()}}; }
    // A layout file as the automatic layout makes it, saved where the designer edits it.
    QString savedLayout(ReportLayout *layout);

    // init recreates all four members, so each test writes into its own empty directory and sees
    // only its own prompts.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QStandardItemModel> m_top;
    std::unique_ptr<QStandardItemModel> m_main;
    std::unique_ptr<zivo::test::ScriptedPrompter> m_prompter;
};

void TestReportDesigner::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_prompter.reset(); // uninstalls the previous one before the next installs itself
    m_prompter = std::make_unique<zivo::test::ScriptedPrompter>();
    // TOP has one row and Main two; the second list gives the column titles, which become labels,
    // as the "gys" header field checked in headerFieldFromDataset shows.
    m_top = zivo::test::makeTable({u"jhbh"_s, u"gys"_s}, {u"单号"_s, u"供应商"_s},
                                  {{u"JH24050007"_s, u"上海五金"_s}});
    m_main = zivo::test::makeTable({u"bm"_s, u"mc"_s, u"shl"_s, u"je"_s},
                                   {u"货品编码"_s, u"货品名称"_s, u"数量"_s, u"金额"_s},
                                   {{u"A001"_s, u"螺丝"_s, 2.5, 10.0}, {u"A002"_s, u"螺母"_s, 4.0, 6.5}});
}

// Fills the caller's layout and returns the path layoutPath gives for report "4003" under
// "Report"; a failed write aborts the run, since every later comparison against the file would be
// meaningless.
QString TestReportDesigner::savedLayout(ReportLayout *layout)
{
    *layout = ReportEngine::automaticLayout(datasets(), u"采购进货单"_s);
    const QString path = ReportEngine::layoutPath(m_dir->filePath(u"Report"_s), u"4003"_s);
    if (!layout->save(path))
        qFatal("cannot write the fixture layout");
    return path;
}

// The designer opens on the saved file's title with a non-empty preview; typing marks it modified
// with a trailing '*' in the window title, and saving clears that. Reloading must give the
// original layout with only the title changed, and no prompt may appear.
void TestReportDesigner::changeTitleAndSave()
{
    ReportLayout original;
    const QString path = savedLayout(&original);
    ReportDesigner designer(path, original, datasets());
    designer.show();
    QCOMPARE(child<QLineEdit>(&designer, u"titleEdit"_s)->text(), u"采购进货单"_s);
    QVERIFY(child<QPrintPreviewWidget>(&designer, u"preview"_s)->pageCount() >= 1);

    type(&designer, u"titleEdit"_s, u"采购进货单 [jhbh]"_s);
    QVERIFY(designer.isModified());
    QVERIFY(designer.windowTitle().endsWith(u'*'));
    click(&designer, u"saveButton"_s);
    QVERIFY(!designer.isModified());

    ReportLayout saved;
    QString error;
    QVERIFY2(saved.load(path, &error), qPrintable(error));
    QCOMPARE(saved.title, u"采购进货单 [jhbh]"_s);
    ReportLayout expected = original;
    expected.title = saved.title;
    QCOMPARE(saved, expected);
    QVERIFY(m_prompter->messages.isEmpty());
}

void TestReportDesigner::editColumns()
{
    ReportLayout original;
    const QString path = savedLayout(&original);
    ReportDesigner designer(path, original, datasets());
    designer.show();
    auto *list = child<QListWidget>(&designer, u"columnList"_s);
    // The automatic layout gives one column for each of Main's four fields: bm, mc, shl, je.
    QCOMPARE(list->count(), 4);

    // Add "je" a second time, from the field list of the bound dataset.
    auto *fields = child<QComboBox>(&designer, u"columnAddFieldCombo"_s);
    // findData matches the field name stored as item data, not the shown title.
    fields->setCurrentIndex(fields->findData(u"je"_s));
    click(&designer, u"columnAddButton"_s);
    QCOMPARE(fieldsOf(designer.layout()), (QStringList{u"bm"_s, u"mc"_s, u"shl"_s, u"je"_s, u"je"_s}));
    // A column added by hand must equal the one automaticColumn builds for the same field, so both
    // paths share their defaults.
    QCOMPARE(designer.layout().columns.last(),
             ReportEngine::automaticColumn({u"Main"_s, m_main.get()}, u"je"_s));
    // The added column becomes current, at index 4.
    QCOMPARE(list->currentRow(), 4);

    // Edit it, move it to the front, drop the second column.
    type(&designer, u"columnTitleEdit"_s, u"含税金额"_s);
    child<QSpinBox>(&designer, u"columnDecimalsSpin"_s)->setValue(3);
    child<QComboBox>(&designer, u"columnAlignCombo"_s)->setCurrentIndex(1);
    // Four clicks move the current column from row 4 through 3, 2 and 1 to row 0.
    for (int i = 0; i < 4; ++i)
        click(&designer, u"columnUpButton"_s);
    QCOMPARE(list->currentRow(), 0);
    click(&designer, u"columnUpButton"_s); // already first
    // After the moves the order is je, bm, mc, shl, je, so removing row 1 drops "bm" and leaves
    // the order checked below.
    list->setCurrentRow(1);
    click(&designer, u"columnRemoveButton"_s);

    const auto &columns = designer.layout().columns;
    QCOMPARE(fieldsOf(designer.layout()), (QStringList{u"je"_s, u"mc"_s, u"shl"_s, u"je"_s}));
    QCOMPARE(columns.first().title, u"含税金额"_s);
    QCOMPARE(columns.first().decimals, 3);
    // Index 1 of the alignment combo is expected to mean centred.
    QCOMPARE(columns.first().alignment, Qt::AlignHCenter);
    QCOMPARE(list->count(), 4);
    QVERIFY(list->item(0)->text().contains(u"含税金额"_s));

    click(&designer, u"saveButton"_s);
    ReportLayout saved;
    QVERIFY(saved.load(path));
    // The saved file must round-trip to exactly the layout the designer holds.
    QCOMPARE(saved, designer.layout());
}

void TestReportDesigner::headerFieldFromDataset()
{
    // An empty layout that only names its datasets; the path is never written, and the designer is
    // never shown.
    ReportLayout layout;
    layout.headerDataset = u"TOP"_s;
    layout.tableDataset = u"Main"_s;
    const QString path = m_dir->filePath(u"Report/7800.rls"_s);
    ReportDesigner designer(path, layout, datasets());
    auto *fields = child<QComboBox>(&designer, u"headerAddFieldCombo"_s);
    // The header field combo lists TOP's two fields, jhbh and gys.
    QCOMPARE(fields->count(), 2);
    fields->setCurrentIndex(fields->findData(u"gys"_s));
    click(&designer, u"headerAddButton"_s);
    QCOMPARE(designer.layout().headerFields.size(), 1);
    // The label comes from the field's column title and the value is the bracketed field
    // reference.
    QCOMPARE(designer.layout().headerFields.first().label, u"供应商"_s);
    QCOMPARE(designer.layout().headerFields.first().value, u"[gys]"_s);

    type(&designer, u"headerLabelEdit"_s, u"供货单位"_s);
    // Editing the label changes the layout at once, with no save step.
    QCOMPARE(designer.layout().headerFields.first().label, u"供货单位"_s);
    click(&designer, u"headerRemoveButton"_s);
    QVERIFY(designer.layout().headerFields.isEmpty());
}

void TestReportDesigner::closingAsksToSave_data()
{
    // Each row gives the prompt answer, whether the new footer reaches the file, and whether the
    // window stays open.
    QTest::addColumn<PromptAnswer>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("stillOpen");
    QTest::newRow("save") << PromptAnswer::Yes << true << false;
    QTest::newRow("discard") << PromptAnswer::No << false << false;
    QTest::newRow("stay") << PromptAnswer::Cancel << false << true;
}

void TestReportDesigner::closingAsksToSave()
{
    QFETCH(PromptAnswer, answer);
    QFETCH(bool, saved);
    QFETCH(bool, stillOpen);

    ReportLayout original;
    const QString path = savedLayout(&original);
    ReportDesigner designer(path, original, datasets());
    designer.show();
    // Changing the footer makes the designer modified, which is what makes closing ask.
    type(&designer, u"footerEdit"_s, u"%[Page]/%[Pages]"_s);
    // The answer is queued before the click because the prompt is answered within the click.
    m_prompter->answers.enqueue(answer);
    click(&designer, u"closeButton"_s);

    QCOMPARE(m_prompter->messages.size(), 1);
    QCOMPARE(m_prompter->messages.first().title, u"提示"_s);
    QCOMPARE(designer.isVisible(), stillOpen);
    ReportLayout onDisk;
    QVERIFY(onDisk.load(path));
    // The file savedLayout wrote has no such footer, so the footer on disk matches only when the
    // answer saved.
    QCOMPARE(onDisk.footer == u"%[Page]/%[Pages]", saved);
}

void TestReportDesigner::saveFailureIsTold()
{
    // A plain file used as a directory makes any path below it unwritable.
    const QString blocker = m_dir->filePath(u"plain-file"_s);
    QFile file(blocker);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    ReportDesigner designer(blocker + u"/4003.rls"_s, ReportLayout(), datasets());
    type(&designer, u"titleEdit"_s, u"标题"_s);
    // A failed save returns false, keeps the modified state and reports one error message.
    QVERIFY(!designer.save());
    QVERIFY(designer.isModified());
    QCOMPARE(m_prompter->messages.size(), 1);
    QCOMPARE(m_prompter->messages.first().title, u"系统提示"_s);
    QCOMPARE(m_prompter->messages.first().icon, zivo::PromptIcon::Error);
}

QTEST_MAIN(TestReportDesigner)
#include "tst_reportdesigner.moc"
