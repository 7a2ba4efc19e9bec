/*
 * Exercises DataGrid through its settings, find and filter dialogs, its tool actions and popup
 * menu, its footer, its filter row, width fitting and PDF printing, over both an in-memory
 * QStandardItemModel and a database table read through a GridQuery. Window pairs a parent widget
 * with a DataGrid child; the widget holds the WindowRights and the object name that the grid reads
 * for its rights and its window name. fillLines and fillTable give data with known values, so row
 * counts, sums and sort extremes can be checked directly or against SQL. Database tests run once
 * per engine through addEngineRows, and ScriptedPrompter records the messages the grid and its
 * dialogs show.
 */
#include "core/common/Clock.h"
#include "core/common/Rights.h"
#include "core/common/Wait.h"
#include "core/gridtools/FilterStore.h"
#include "core/gridtools/GridPrint.h"
#include "core/gridtools/ModelSource.h"
#include "core/gridtools/SqlTableSource.h"
#include "database/SchemaDef.h"
#include "support/ScriptedPrompter.h"
#include "support/TestHome.h"
#include "ui/common/ProgramWindow.h"
#include "ui/gridtools/DataGrid.h"
#include "ui/gridtools/GridFilterDialog.h"
#include "ui/gridtools/GridFindDialog.h"
#include "ui/gridtools/GridSettingsDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;
using zivo::WindowRights;
using zivo::gridtools::Aggregate;
using zivo::gridtools::ColumnKind;
using zivo::gridtools::FooterType;
using zivo::gridtools::GridColumn;
using zivo::gridtools::GridLayout;
using zivo::test::ScriptedPrompter;
using zivo::test::TestHome;
using zivo::ui::DataGrid;
using zivo::ui::ProgramWindow;

namespace {

WindowRights allRights()
{
    // All four rights flags granted; tests lower single flags from this starting point.
    return {u"Y"_s, u"Y"_s, u"Y"_s, u"Y"_s};
}

const QList<GridColumn> &lineColumns()
{
    // A function-local static, so every grid in a run gets the same list; shl is Integer and jj
    // and je are Number, which is what the number filters rely on.
    static const QList<GridColumn> columns{
        {u"bm"_s, u"货品编码"_s, ColumnKind::Text}, {u"gg"_s, u"货品规格"_s, ColumnKind::Text},
        {u"shl"_s, u"数量"_s, ColumnKind::Integer}, {u"jj"_s, u"单价"_s, ColumnKind::Number},
        {u"je"_s, u"金额"_s, ColumnKind::Number},
    };
    return columns;
}

// Document lines held in memory: five rows.
void fillLines(QStandardItemModel &model)
{
    model.setColumnCount(int(lineColumns().size()));
    for (int i = 0; i < 5; ++i) {
        QList<QStandardItem *> items;
        for (const QVariant &v :
             QVariantList{u"HP%1"_s.arg(i), u"M%1"_s.arg(i * 2), 10 + i, 1.5 * i, 15.0 * i}) {
            auto *item = new QStandardItem;
            // Set in EditRole so each cell keeps its int or double type rather than becoming text.
            item->setData(v, Qt::EditRole);
            items << item;
        }
        model.appendRow(items);
    }
}

// A report window holding a grid, as the windows name them, and the rights it was handed.
struct Window {
    // Declared before grid because grid is constructed with this widget as its parent, and the
    // widget deletes the grid with it.
    QWidget widget;
    DataGrid *grid;
    explicit Window(const QString &name = u"Tw_test"_s, const WindowRights &rights = allRights())
        : grid(new DataGrid(&widget))
    {
        // Rights are held on the parent widget, not the grid; the grid looks them up through its
        // window, as gridAsksItsWindowsRights shows.
        ProgramWindow::holdRights(&widget, rights);
        widget.setObjectName(name);
        widget.setWindowTitle(u"库存查询"_s);
        // The window and grid names are what a later grid with the same names uses to find its
        // saved layout.
        grid->setObjectName(u"DBGridEh1"_s);
        widget.resize(800, 400);
        grid->resize(800, 400);
    }
};

void fillTable(zivo::db::Database &db, int rows)
{
    using zivo::db::ColumnType;
    // Column types come from the engine's dialect, so the same CREATE TABLE runs on every test
    // engine.
    const auto &d = db.dialect();
    db.exec(u"CREATE TABLE grid_view_t (id "_s + d.columnType(ColumnType::Integer) + u", gg "_s +
            d.columnType(ColumnType::Text) + u", shl "_s + d.columnType(ColumnType::Integer) + u")"_s);
    zivo::db::Transaction t(db);
    for (int i = 0; i < rows; ++i)
        db.exec(u"INSERT INTO grid_view_t (id, gg, shl) VALUES (?, ?, ?)"_s,
                {i, u"规格%1"_s.arg(i % 50), (i * 7) % 23});
    t.commit();
}

zivo::gridtools::GridQuery viewQuery()
{
    // Ordered by id, so in an unsorted view the row index equals the id, which the find and delete
    // tests rely on.
    return {u"grid_view_t"_s,
            {},
            {},
            u"id"_s,
            {{u"id"_s, u"编号"_s, ColumnKind::Integer},
             {u"gg"_s, u"规格"_s, ColumnKind::Text},
             {u"shl"_s, u"数量"_s, ColumnKind::Integer}}};
}

// The entries of a filter row list as it opens.
QStringList openList(QComboBox *box)
{
    // Items are read while the popup is open; it is closed again so the next call starts from a
    // closed box.
    box->showPopup();
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    box->hidePopup();
    return items;
}

// Opens the list and clicks the entry.
bool choose(QComboBox *box, const QString &text)
{
    box->showPopup();
    const int row = box->findText(text);
    // A missing entry returns false without any click.
    if (row < 0) {
        box->hidePopup();
        return false;
    }
    QAbstractItemView *list = box->view();
    // The index uses the box's model column, since the popup view may show a column other than 0.
    const QModelIndex index = list->model()->index(row, box->modelColumn());
    list->scrollTo(index);
    // Clicks the entry's centre so the choice goes through the same mouse path a user takes;
    // success means the current index moved to that row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
    return box->currentIndex() == row;
}

QStringList menuCaptions(const QMenu *menu)
{
    QStringList captions;
    // Separators and hidden actions are left out, unlike the caption list in menuRights, which
    // keeps hidden ones.
    for (QAction *a : menu->actions())
        if (!a->isSeparator() && a->isVisible())
            captions << a->text();
    return captions;
}

} // namespace

class TestDataGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without the see-price (see-amount) right the column is hidden and its entry in "网格编辑"
    // cannot be ticked; with the right the same click shows it.
    void hiddenMoneyColumn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("granted");
        QTest::addColumn<int>("form");
        // Each form gets three rows: jj refused, je refused and jj granted.
        for (const auto form : {DataGrid::SettingsForm::Full, DataGrid::SettingsForm::Reduced}) {
            const char *f = form == DataGrid::SettingsForm::Full ? "full" : "reduced";
            QTest::addRow("jj refused, %s", f) << u"jj"_s << false << int(form);
            QTest::addRow("je refused, %s", f) << u"je"_s << false << int(form);
            QTest::addRow("jj granted, %s", f) << u"jj"_s << true << int(form);
        }
    }
    void hiddenMoneyColumn()
    {
        QFETCH(QString, field);
        QFETCH(bool, granted);
        QFETCH(int, form);
        TestHome home;
        WindowRights rights = allRights();
        (field == u"jj"_s ? rights.price : rights.amount) = granted ? u"Y"_s : u"N"_s;
        QStandardItemModel model;
        fillLines(model);
        Window window(u"Tw_test"_s, rights);
        window.grid->showModel(&model, lineColumns());
        // Hidden by the user before, so that ticking it is the only way back.
        GridLayout layout = window.grid->currentLayout();
        // Hidden through the layout first, so ticking it in the dialog is the only way it could
        // come back.
        layout.columns[layout.indexOf(field)].visible = false;
        window.grid->applyLayout(layout);
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        QVERIFY(!window.grid->isColumnShown(field));

        zivo::ui::GridSettingsDialog dialog(window.grid, DataGrid::SettingsForm(form));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QListWidgetItem *item = dialog.fieldItem(field);
        QVERIFY(item);
        // The entry reads title plus the field in brackets, e.g. "单价[jj]".
        QCOMPARE(item->text(), (field == u"jj"_s ? u"单价"_s : u"金额"_s) + u"["_s + field + u"]"_s);
        QListWidget *list = dialog.fieldList();
        list->scrollToItem(item);
        const QRect rect = list->visualItemRect(item);
        // The check box sits at the left of the entry.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + 10, rect.center().y()));
        QCOMPARE(item->checkState() == Qt::Checked, granted);
        // Ticking it by program does not get past the dialog either.
        item->setCheckState(Qt::Checked);
        window.grid->applyLayout(dialog.layout());
        QCOMPARE(window.grid->isColumnShown(field), granted);
        // bm needs no right and stays shown throughout.
        QCOMPARE(window.grid->isColumnShown(u"bm"_s), true);
    }

    // Visibility, width and order survive the grid: a new grid of the same names shows them again.
    void layoutPersists()
    {
        TestHome home;
        QStandardItemModel model;
        fillLines(model);
        {
            Window window;
            window.grid->showModel(&model, lineColumns());
            window.widget.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
            QHeaderView *header = window.grid->view()->horizontalHeader();
            // Section 3 is jj, which becomes 171 wide; moveSection brings shl (logical index 2) to
            // the front.
            header->resizeSection(3, 171);
            header->moveSection(header->visualIndex(2), 0);
            GridLayout layout = window.grid->currentLayout();
            layout.columns[layout.indexOf(u"gg"_s)].visible = false;
            layout.columns[layout.indexOf(u"bm"_s)].title = u"编码"_s;
            layout.footerRows = 1;
            layout.columns[layout.indexOf(u"shl"_s)].footer = FooterType::Sum;
            window.grid->applyLayout(layout);
        }
        Window other;
        other.grid->showModel(&model, lineColumns());
        // Before show the new grid still lists all five fields in model order, so the saved layout
        // is applied only once it is shown.
        QCOMPARE(other.grid->shownFields(), (QStringList{u"bm"_s, u"gg"_s, u"shl"_s, u"jj"_s, u"je"_s}));
        other.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other.widget));
        // After show, shl leads and gg is hidden, as the first grid left them.
        QCOMPARE(other.grid->shownFields(), (QStringList{u"shl"_s, u"bm"_s, u"jj"_s, u"je"_s}));
        QCOMPARE(other.grid->columnWidth(u"jj"_s), 171);
        QCOMPARE(other.grid->source()->model()->headerData(0, Qt::Horizontal).toString(), u"编码"_s);
        // The sum footer is restored too: 10 + 11 + 12 + 13 + 14 = 60.
        QCOMPARE(other.grid->footerText(u"shl"_s), QString::number(10 + 11 + 12 + 13 + 14));

        // Another window keeps its own layout.
        Window third(u"Tw_other"_s);
        third.grid->showModel(&model, lineColumns());
        third.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&third.widget));
        // A window with another name keeps its own layout, so all five columns show.
        QCOMPARE(third.grid->shownFields().size(), 5);
    }

    void findDialog_data() { zivo::test::addEngineRows(); }
    void findDialog()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        ScriptedPrompter prompter;
        auto &db = home.db();
        const int rows = 400;
        fillTable(db, rows);
        Window window;
        window.grid->showQuery(db, viewQuery());
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        // The searches start from row 5, which is id 5.
        window.grid->setCurrentRow(5);

        zivo::ui::GridFindDialog dialog(window.grid);
        // The goods size column (gg) is preselected.
        QCOMPARE(dialog.fieldBox()->currentData().toString(), u"gg"_s);
        // An empty text does nothing.
        dialog.textEdit()->clear();
        // An empty text neither moves the row nor shows a message.
        dialog.find();
        QCOMPARE(window.grid->currentRow(), 5);
        QVERIFY(prompter.messages.isEmpty());

        // The next row holding the text after the current one: rows 50 apart share a 规格 value.
        dialog.textEdit()->setText(u"规格7"_s);
        dialog.wholeFieldBox()->setChecked(true);
        dialog.directionBox()->setCurrentIndex(zivo::ui::GridFindDialog::Downward);
        // Downward from row 5 the first 规格7 is id 7, then id 57, since gg repeats every 50 ids.
        dialog.findNext();
        QCOMPARE(window.grid->currentRow(), 7);
        dialog.findNext();
        QCOMPARE(window.grid->currentRow(), 57);
        // AllRows searches from the top, so it lands on id 7 again even though the current row is
        // 57.
        dialog.directionBox()->setCurrentIndex(zivo::ui::GridFindDialog::AllRows);
        dialog.find();
        QCOMPARE(window.grid->currentRow(), 7);
        QVERIFY(prompter.messages.isEmpty());

        // Downward from the last row: no match, and the grid stays on the last row.
        window.grid->setCurrentRow(rows - 1);
        dialog.directionBox()->setCurrentIndex(zivo::ui::GridFindDialog::Downward);
        dialog.find();
        QCOMPARE(window.grid->currentRow(), rows - 1);
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages.first().title, u"提示"_s);
        QCOMPARE(prompter.messages.first().text, zivo::ui::GridFindDialog::notFoundText());

        dialog.reject();
        // Closing the dialog saves the text under FindPublic/EditName, and a new dialog starts
        // with it.
        QCOMPARE(home.home().serverValue(u"FindPublic"_s, u"EditName"_s), u"规格7"_s);
        zivo::ui::GridFindDialog again(window.grid);
        QCOMPARE(again.textEdit()->text(), u"规格7"_s);
    }

    // Clicking a title sorts ascending, the next click descending; the footer keeps the total.
    void titleSorting_data() { zivo::test::addEngineRows(); }
    void titleSorting()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        fillTable(db, 300);
        Window window;
        window.grid->showQuery(db, viewQuery());
        window.grid->setFooter(u"shl"_s, FooterType::Sum);
        window.grid->setFooter(u"id"_s, FooterType::Text, u"记录数:"_s);
        window.grid->setFooter(u"gg"_s, FooterType::Count);
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        QAbstractItemModel *model = window.grid->view()->model();
        const QString total = db.scalar(u"SELECT SUM(shl) FROM grid_view_t"_s).toString();
        QCOMPARE(window.grid->footerText(u"shl"_s), total);
        QCOMPARE(window.grid->footerText(u"id"_s), u"记录数:"_s);
        // The Count footer shows the number of rows in the result, 300 here.
        QCOMPARE(window.grid->footerText(u"gg"_s), u"300"_s);

        QHeaderView *header = window.grid->view()->horizontalHeader();
        // A point 10 pixels inside the shl title, halfway down the header.
        const QPoint title(header->sectionViewportPosition(2) + 10, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        // Ascending puts the smallest shl, 0, first; descending puts the largest, 22, first.
        QCOMPARE(model->index(0, 2).data().toInt(), 0);
        QCOMPARE(header->sortIndicatorOrder(), Qt::AscendingOrder);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        QCOMPARE(model->index(0, 2).data().toInt(), 22);
        QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);
        // A third click goes back to ascending, so clicks alternate between the two orders.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        QCOMPARE(model->index(0, 2).data().toInt(), 0);
        // Sorting changes the order only; the sum footer stays the same.
        QCOMPARE(window.grid->footerText(u"shl"_s), total);
    }

    // A grid whose footer already shows figures reads them with each new result's count: one
    // wait per result, and the footer shows that result's figures.
    void footerShownBeforeTheResult_data() { zivo::test::addEngineRows(); }
    void footerShownBeforeTheResult()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        fillTable(db, 300);
        Window window;
        window.grid->setFooter(u"shl"_s, FooterType::Sum);
        window.grid->setFooter(u"gg"_s, FooterType::Count);
        int waits = 0;
        // Only non-empty texts are counted, since an empty text ends a wait rather than starting
        // one.
        zivo::Wait::install([&waits](const QString &text) {
            if (!text.isEmpty())
                ++waits;
        });
        // The deleter removes the wait hook when the test leaves, even if a QVERIFY returns early,
        // so the lambda never outlives waits.
        const std::shared_ptr<void> noWaitAfter(nullptr, [](void *) { zivo::Wait::install(nullptr); });

        window.grid->showQuery(db, viewQuery());
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        QCOMPARE(window.grid->footerText(u"shl"_s),
                 db.scalar(u"SELECT SUM(shl) FROM grid_view_t"_s).toString());
        QCOMPARE(window.grid->footerText(u"gg"_s), u"300"_s);
        // One wait for the first result, with the footer already showing figures.
        QCOMPARE(waits, 1);

        zivo::gridtools::GridQuery narrower = viewQuery();
        narrower.where = u"id < ?"_s;
        // id < 100 keeps exactly ids 0 to 99, so the count footer reads 100 and a second wait is
        // counted.
        narrower.values = {100};
        window.grid->showQuery(db, narrower);
        QCOMPARE(window.grid->footerText(u"shl"_s),
                 db.scalar(u"SELECT SUM(shl) FROM grid_view_t WHERE id < 100"_s).toString());
        QCOMPARE(window.grid->footerText(u"gg"_s), u"100"_s);
        QCOMPARE(waits, 2);
    }

    // The menu entries follow the export and print rights.
    void menuRights_data()
    {
        QTest::addColumn<QString>("exportRight");
        QTest::addColumn<QString>("printRight");
        QTest::newRow("none") << u"N"_s << u"N"_s;
        QTest::newRow("export only") << u"Y"_s << u"N"_s;
        QTest::newRow("print only") << u"N"_s << u"Y"_s;
        // Empty flags grant: only "N" refuses, as the exports check below reads it.
        QTest::newRow("empty flags grant") << u""_s << u""_s;
    }
    void menuRights()
    {
        QFETCH(QString, exportRight);
        QFETCH(QString, printRight);
        WindowRights rights = allRights();
        rights.exportData = exportRight;
        rights.print = printRight;
        QStandardItemModel model;
        fillLines(model);
        DataGrid grid;
        ProgramWindow::holdRights(&grid, rights);
        grid.showModel(&model, lineColumns());
        grid.updateTools();
        const bool exports = exportRight != u"N"_s;
        // All five tools follow the export right alone.
        for (auto tool : {DataGrid::Tool::Copy, DataGrid::Tool::Cut, DataGrid::Tool::Delete,
                          DataGrid::Tool::SelectAll, DataGrid::Tool::SaveSelection})
            QCOMPARE(grid.toolAction(tool)->isEnabled(), exports);
        QCOMPARE(grid.toolAction(DataGrid::Tool::Print)->isEnabled(), printRight != u"N"_s);
        // Settings stays enabled whatever the rights.
        QVERIFY(grid.toolAction(DataGrid::Tool::Settings)->isEnabled());
        QStringList captions;
        // Only separators are skipped here, so the captions are the same for every row of rights;
        // the filter row entry is absent because it was never offered.
        for (QAction *a : grid.popupMenu()->actions())
            if (!a->isSeparator())
                captions << a->text();
        QCOMPARE(captions,
                 (QStringList{u"复制"_s, u"剪切"_s, u"删除"_s, u"选择所有..."_s, u"打印"_s, u"最佳宽度"_s,
                              u"网格编辑"_s, u"数据查询"_s, u"数据滤器"_s, u"所选数据另存为"_s}));
    }

    // "删除" takes the selected rows out of the result shown; the table keeps them.
    void deleteKeepsTable_data() { zivo::test::addEngineRows(); }
    void deleteKeepsTable()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        fillTable(db, 100);
        DataGrid grid;
        ProgramWindow::holdRights(&grid, allRights());
        grid.showQuery(db, viewQuery());
        grid.setCurrentRow(3);
        // Deletes row 3 (id 3); id 4 moves up into index 3 of the result.
        grid.toolAction(DataGrid::Tool::Delete)->trigger();
        QCOMPARE(grid.source()->totalRows(), 99);
        QCOMPARE(grid.view()->model()->index(3, 0).data().toInt(), 4);
        // The table itself still has all 100 rows.
        QCOMPARE(db.scalar(u"SELECT COUNT(*) FROM grid_view_t"_s).toInt(), 100);
    }

    // "筛    选" with an empty list asks to add the condition being edited, keeps the list for the
    // window's dataset and narrows the rows.
    void filterDialog_data() { zivo::test::addEngineRows(); }
    void filterDialog()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        ScriptedPrompter prompter;
        auto &db = home.db();
        fillTable(db, 200);
        // The store is cleared so conditions from earlier rows or tests do not show up in this
        // dialog.
        zivo::gridtools::FilterStore::clear();
        Window window;
        window.grid->setDatasetName(u"QView7800"_s);
        window.grid->showQuery(db, viewQuery());

        zivo::ui::GridFilterDialog dialog(window.grid);
        // The key is the window name, a dot and the dataset name.
        QCOMPARE(dialog.storeKey(), u"Tw_test.QView7800"_s);
        dialog.fieldBox()->setCurrentIndex(dialog.fieldBox()->findData(u"shl"_s));
        dialog.operatorBox()->setCurrentIndex(zivo::gridtools::FilterCondition::GreaterOrEqual);
        dialog.valueEdit()->setText(u"20"_s);
        // With the list empty, applying asks whether to add the condition in the editors; here the
        // condition is added and stored, and the rows are cut to shl >= 20.
        dialog.applyFilter();
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages.first().text, zivo::ui::GridFilterDialog::addQuestion());
        const int expected = db.scalar(u"SELECT COUNT(*) FROM grid_view_t WHERE shl >= 20"_s).toInt();
        QCOMPARE(window.grid->source()->totalRows(), expected);
        QCOMPARE(zivo::gridtools::FilterStore::conditions(dialog.storeKey()).size(), 1);

        // Opened again, the dialog shows the kept list; a line loads back into the editors.
        zivo::ui::GridFilterDialog again(window.grid);
        QCOMPARE(again.conditionList()->count(), 1);
        QCOMPARE(again.conditionList()->item(0)->text(), u"数量 大于或等于 20 ;"_s);
        again.valueEdit()->clear();
        again.loadCondition(0);
        QCOMPARE(again.valueEdit()->text(), u"20"_s);
        again.orButton()->setChecked(true);
        again.fieldBox()->setCurrentIndex(again.fieldBox()->findData(u"id"_s));
        again.operatorBox()->setCurrentIndex(zivo::gridtools::FilterCondition::Less);
        again.valueEdit()->setText(u"3"_s);
        again.addCondition();
        // Or was chosen, so the second line starts with "或者".
        QCOMPARE(again.conditionList()->item(1)->text(), u"或者 编号 小于 3 ;"_s);

        // Without a dataset the dialog does not open.
        DataGrid empty;
        prompter.clear();
        // This bare grid has neither a dataset name nor rows; its Filter action still exists and
        // only prompts.
        empty.toolAction(DataGrid::Tool::Filter)->trigger();
        QCOMPARE(prompter.texts(), QStringList{zivo::ui::GridFilterDialog::noDatasetText()});
    }

    // The custom filter offers only the columns the window's rights show: without the see-price
    // right a price column cannot narrow the rows, not even through a condition kept from before.
    void filterOffersOnlyColumnsShown_data()
    {
        QTest::addColumn<bool>("priceGranted");
        QTest::newRow("price refused") << false;
        QTest::newRow("price granted") << true;
    }
    void filterOffersOnlyColumnsShown()
    {
        QFETCH(bool, priceGranted);
        using zivo::gridtools::FilterCondition;
        using zivo::gridtools::FilterStore;
        ScriptedPrompter prompter;
        FilterStore::clear();
        WindowRights rights = allRights();
        rights.price = priceGranted ? u"Y"_s : u"N"_s;
        QStandardItemModel model;
        fillLines(model);
        Window window(u"Tw_test"_s, rights);
        window.grid->setDatasetName(u"Lines"_s);
        window.grid->showModel(&model, lineColumns());
        // A condition on jj is kept before the dialog opens; jj values are 0, 1.5, 3, 4.5 and 6,
        // so jj > 2 keeps three rows.
        FilterStore::setConditions(FilterStore::key(u"Tw_test"_s, u"Lines"_s),
                                   {{FilterCondition::And, u"jj"_s, FilterCondition::Greater, u"2"_s}});

        zivo::ui::GridFilterDialog dialog(window.grid);
        // Without the price right jj is not offered; je stays offered because the amount right is
        // granted.
        QCOMPARE(dialog.fieldBox()->findData(u"jj"_s) >= 0, priceGranted);
        QVERIFY(dialog.fieldBox()->findData(u"je"_s) >= 0);
        // Without the price right the kept jj condition is left out of the list, so it cannot
        // filter either.
        QCOMPARE(dialog.conditionList()->count(), priceGranted ? 1 : 0);
        prompter.answers << zivo::PromptAnswer::No; // nothing to add to an empty list
        dialog.applyFilter();
        // Granted, the kept condition gives 3 rows; refused, the No answer adds nothing and all 5
        // rows stay.
        QCOMPARE(window.grid->source()->totalRows(), priceGranted ? 3 : 5);
    }

    // A grid asks the rights of the window it belongs to and is named after it. A dialog that holds
    // no rights of its own works with those of the window that opened it; a grid whose windows hold
    // none is refused everything.
    void gridAsksItsWindowsRights()
    {
        QStandardItemModel model;
        fillLines(model);
        WindowRights rights = allRights();
        rights.print = u"N"_s;
        Window opener(u"Tw_test"_s, rights);
        // The dialog never gets holdRights, so the grid inside it falls back to the opener's
        // rights.
        QDialog dialog(&opener.widget);
        dialog.setObjectName(u"Tw_pick"_s);
        dialog.setWindowTitle(u"货品资料"_s);
        auto *grid = new DataGrid(&dialog);
        grid->showModel(&model, lineColumns());
        QCOMPARE(grid->rights(), rights);
        // The name and title come from the dialog, the grid's nearest window, even though the
        // rights come from the opener.
        QCOMPARE(grid->windowName(), u"Tw_pick"_s);
        QCOMPARE(grid->title(), u"货品资料"_s);
        grid->updateTools();
        // The opener's print flag is "N", so Print is disabled while Copy stays enabled.
        QVERIFY(!grid->toolAction(DataGrid::Tool::Print)->isEnabled());
        QVERIFY(grid->toolAction(DataGrid::Tool::Copy)->isEnabled());

        QWidget lone;
        auto *alone = new DataGrid(&lone);
        alone->showModel(&model, lineColumns());
        // holdRights was never called on this widget, so the grid gets a default WindowRights and
        // both actions stay disabled.
        QCOMPARE(alone->rights(), WindowRights());
        alone->updateTools();
        QVERIFY(!alone->toolAction(DataGrid::Tool::Copy)->isEnabled());
        QVERIFY(!alone->toolAction(DataGrid::Tool::Print)->isEnabled());
    }

    // A number column compares as numbers: "金额 小于 5" keeps 0 and drops 15, 30 and 45. A value
    // that is no number is refused with a message and filters nothing.
    void filterDialogNumbers()
    {
        ScriptedPrompter prompter;
        zivo::gridtools::FilterStore::clear();
        QStandardItemModel model;
        fillLines(model);
        Window window;
        window.grid->showModel(&model, lineColumns());
        using zivo::gridtools::FilterCondition;

        zivo::ui::GridFilterDialog dialog(window.grid);
        // je holds 0, 15, 30, 45 and 60, so "less than 5" should keep only the first row.
        dialog.fieldBox()->setCurrentIndex(dialog.fieldBox()->findData(u"je"_s));
        dialog.operatorBox()->setCurrentIndex(FilterCondition::Less);
        dialog.valueEdit()->setText(u"5元"_s);
        dialog.addCondition();
        // "5元" is not a number, so the condition is refused with a message and the list stays
        // empty.
        QCOMPARE(dialog.conditionList()->count(), 0);
        QCOMPARE(prompter.texts(),
                 QStringList{zivo::ui::GridFilterDialog::notNumberText(u"金额"_s, u"5元"_s)});
        QCOMPARE(prompter.messages.first().title, u"提示"_s);
        // "筛    选" with the list empty: the condition asked to be added is refused the same way.
        prompter.clear();
        // Applying first asks to add the edited condition, then refuses it with the same
        // not-a-number message.
        dialog.applyFilter();
        QCOMPARE(prompter.texts(),
                 (QStringList{zivo::ui::GridFilterDialog::addQuestion(),
                              zivo::ui::GridFilterDialog::notNumberText(u"金额"_s, u"5元"_s)}));
        // Nothing was filtered or stored, and the dialog was not accepted.
        QCOMPARE(window.grid->source()->totalRows(), 5);
        QVERIFY(zivo::gridtools::FilterStore::conditions(dialog.storeKey()).isEmpty());
        QVERIFY(dialog.result() != QDialog::Accepted);

        // Text operators on a number column take any text.
        dialog.operatorBox()->setCurrentIndex(FilterCondition::Contains);
        // With Contains the same "5元" text is accepted, since text operators take any value.
        dialog.addCondition();
        QCOMPARE(dialog.conditionList()->count(), 1);
        dialog.clearConditions();

        prompter.clear();
        dialog.operatorBox()->setCurrentIndex(FilterCondition::Less);
        // " 5 " is accepted with its spaces; je < 5 leaves only row 0, whose code is HP0.
        dialog.valueEdit()->setText(u" 5 "_s);
        dialog.addCondition();
        dialog.applyFilter();
        QVERIFY(prompter.messages.isEmpty());
        QCOMPARE(window.grid->source()->totalRows(), 1);
        QCOMPARE(window.grid->source()->text(0, 0), u"HP0"_s);
    }

    // The filter row of a query grid: "数据筛选" shows it under the titles; a value chosen from a
    // column's list narrows the rows and the footer in the database, together with the custom
    // filter; "全部" gives the rows back; hiding the row clears it.
    void filterRowQuery_data() { zivo::test::addEngineRows(); }
    void filterRowQuery()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        ScriptedPrompter prompter;
        auto &db = home.db();
        fillTable(db, 300);
        Window window;
        // Offered before the query is shown, so the FilterRow tool and its menu entry exist.
        window.grid->setFilterRowOffered(true);
        window.grid->showQuery(db, viewQuery());
        window.grid->setFooter(u"shl"_s, FooterType::Sum);
        window.grid->setFooter(u"gg"_s, FooterType::Count);
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        const auto count = [&](const QString &where) {
            return db.scalar(u"SELECT COUNT(*) FROM grid_view_t WHERE "_s + where).toInt();
        };
        const auto sum = [&](const QString &where) {
            return db.scalar(u"SELECT SUM(shl) FROM grid_view_t WHERE "_s + where).toString();
        };

        QAction *entry = window.grid->toolAction(DataGrid::Tool::FilterRow);
        QVERIFY(entry);
        QVERIFY(entry->isCheckable());
        QVERIFY(!entry->isChecked());
        const QStringList captions = menuCaptions(window.grid->popupMenu());
        // The entry sits right after 数据滤器 and right before 所选数据另存为.
        QCOMPARE(captions.indexOf(u"数据筛选"_s), captions.indexOf(u"数据滤器"_s) + 1);
        QCOMPARE(captions.indexOf(u"所选数据另存为"_s), captions.indexOf(u"数据筛选"_s) + 1);

        QHeaderView *header = window.grid->view()->horizontalHeader();
        const int titleHeight = header->height();
        entry->trigger();
        QVERIFY(window.grid->isFilterRowVisible());
        QVERIFY(entry->isChecked());
        QComboBox *gg = window.grid->filterRowBox(u"gg"_s);
        QVERIFY(gg);
        QTRY_VERIFY(gg->isVisible());
        // Under the titles, over its column.
        QTRY_VERIFY(header->height() > titleHeight);
        const QPoint at = gg->mapTo(window.grid->view(), QPoint(0, 0));
        QVERIFY(at.y() > header->y());
        QVERIFY(at.y() + gg->height() <= window.grid->view()->viewport()->y());
        // The gg box lines up with section 1 in both position and width.
        QCOMPARE(at.x() - window.grid->view()->viewport()->x(), header->sectionViewportPosition(1));
        QCOMPARE(gg->width(), header->sectionSize(1));

        QStringList expected{u"全部"_s};
        // The list is "全部" followed by the distinct gg values in the database's own order.
        for (const QVariantList &row : db.rows(u"SELECT DISTINCT gg FROM grid_view_t ORDER BY gg"_s))
            expected << row.at(0).toString();
        QCOMPARE(openList(gg), expected);
        QVERIFY(choose(gg, u"规格7"_s));
        QCOMPARE(window.grid->filterRowValues(), (QMap<QString, QString>{{u"gg"_s, u"规格7"_s}}));
        // 规格7 matches ids 7, 57, …, 257: six rows, with count and sum taken from the database.
        QCOMPARE(window.grid->source()->totalRows(), count(u"gg = '规格7'"_s));
        QCOMPARE(window.grid->footerText(u"shl"_s), sum(u"gg = '规格7'"_s));
        QCOMPARE(window.grid->footerText(u"gg"_s), QString::number(count(u"gg = '规格7'"_s)));

        // With the custom filter: both hold, and the other lists follow both.
        zivo::gridtools::FilterCondition atLeast;
        atLeast.field = u"shl"_s;
        atLeast.op = zivo::gridtools::FilterCondition::GreaterOrEqual;
        atLeast.value = u"10"_s;
        // The custom filter and the row value both apply, and the shl list offers only values that
        // satisfy both.
        window.grid->source()->setFilter({atLeast});
        const QString both = u"gg = '规格7' AND shl >= 10"_s;
        QCOMPARE(window.grid->source()->totalRows(), count(both));
        QCOMPARE(window.grid->footerText(u"shl"_s), sum(both));
        expected = QStringList{u"全部"_s};
        for (const QVariantList &row :
             db.rows(u"SELECT DISTINCT shl FROM grid_view_t WHERE "_s + both + u" ORDER BY shl"_s))
            expected << row.at(0).toString();
        QCOMPARE(openList(window.grid->filterRowBox(u"shl"_s)), expected);

        // A new query of the same columns keeps the value chosen.
        window.grid->showQuery(db, viewQuery());
        QCOMPARE(window.grid->source()->totalRows(), count(u"gg = '规格7'"_s));
        QCOMPARE(window.grid->filterRowBox(u"gg"_s)->currentText(), u"规格7"_s);
        window.grid->source()->setFilter({atLeast});

        // "全部" leaves the custom filter alone.
        QVERIFY(choose(window.grid->filterRowBox(u"gg"_s), u"全部"_s));
        QVERIFY(window.grid->filterRowValues().isEmpty());
        QCOMPARE(window.grid->source()->totalRows(), count(u"shl >= 10"_s));
        QCOMPARE(window.grid->footerText(u"shl"_s), sum(u"shl >= 10"_s));

        // Hiding the row clears what it chose.
        window.grid->setFilterRowValue(u"gg"_s, u"规格3"_s);
        QCOMPARE(window.grid->source()->totalRows(), count(u"gg = '规格3' AND shl >= 10"_s));
        // Hiding the row clears its values and gives the header its old height back.
        entry->trigger();
        QVERIFY(!window.grid->isFilterRowVisible());
        QVERIFY(!entry->isChecked());
        QVERIFY(window.grid->filterRowValues().isEmpty());
        QCOMPARE(window.grid->source()->totalRows(), count(u"shl >= 10"_s));
        QTRY_COMPARE(header->height(), titleHeight);
        QVERIFY(prompter.messages.isEmpty());
    }

    // The filter row of a model held in memory: blanks and repeated values, the custom filter too.
    void filterRowModel()
    {
        QStandardItemModel model;
        fillLines(model);
        // Row 3's gg becomes M2 and row 4's becomes empty, so gg holds M0, M2, M4, M2 and a blank.
        model.setData(model.index(3, 1), u"M2"_s);
        model.setData(model.index(4, 1), QString());
        DataGrid grid;
        grid.showModel(&model, lineColumns());
        grid.setFooter(u"shl"_s, FooterType::Sum);
        grid.resize(600, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // Not offered: the menu has no entry, the window may still show the row.
        QVERIFY(!grid.toolAction(DataGrid::Tool::FilterRow));
        QVERIFY(!menuCaptions(grid.popupMenu()).contains(u"数据筛选"_s));
        QSignalSpy shown(&grid, &DataGrid::filterRowVisibleChanged);
        grid.setFilterRowVisible(true);
        // A second call with the same value emits no further signal.
        grid.setFilterRowVisible(true);
        QCOMPARE(shown.size(), 1);
        QComboBox *gg = grid.filterRowBox(u"gg"_s);
        QVERIFY(gg);
        // The blank is offered as "(空白)", ahead of the distinct values, and M2 appears once.
        QCOMPARE(openList(gg), (QStringList{u"全部"_s, u"(空白)"_s, u"M0"_s, u"M2"_s, u"M4"_s}));
        QCOMPARE(openList(grid.filterRowBox(u"shl"_s)),
                 (QStringList{u"全部"_s, u"10"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s}));
        QVERIFY(choose(gg, u"M2"_s));
        // M2 is rows 1 and 3, with shl 11 + 13 = 24.
        QCOMPARE(grid.source()->totalRows(), 2);
        QCOMPARE(grid.footerText(u"shl"_s), u"24"_s);

        zivo::gridtools::FilterCondition above;
        above.field = u"shl"_s;
        above.op = zivo::gridtools::FilterCondition::Greater;
        above.value = u"11"_s;
        // shl > 11 together with M2 leaves only row 3, and the shl list offers only 13.
        grid.source()->setFilter({above});
        QCOMPARE(grid.source()->totalRows(), 1);
        QCOMPARE(grid.footerText(u"shl"_s), u"13"_s);
        QCOMPARE(openList(grid.filterRowBox(u"shl"_s)), (QStringList{u"全部"_s, u"13"_s}));

        // The blank row is row 4, shl 14, which also passes shl > 11, so HP4 is the one row left.
        QVERIFY(choose(gg, u"(空白)"_s));
        QCOMPARE(grid.source()->totalRows(), 1);
        QCOMPARE(grid.source()->text(0, 0), u"HP4"_s);
        QVERIFY(choose(gg, u"全部"_s));
        // With gg back to "全部", shl > 11 keeps rows 2 to 4: 12 + 13 + 14 = 39.
        QCOMPARE(grid.source()->totalRows(), 3);
        QCOMPARE(grid.footerText(u"shl"_s), u"39"_s);
        grid.setFilterRowValue(u"bm"_s, u"HP2"_s);
        QCOMPARE(grid.source()->totalRows(), 1);
        // Hiding clears the bm value and the count goes back to 3; the custom filter stays and the
        // model keeps all five rows.
        grid.setFilterRowVisible(false);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(grid.source()->totalRows(), 3);
        QCOMPARE(model.rowCount(), 5);
    }

    void fitWidthsShowsWait()
    {
        QStringList shown;
        // Every wait text is recorded, including the empty one that ends the wait.
        zivo::Wait::install([&](const QString &text) { shown << text; });
        QStandardItemModel model;
        fillLines(model);
        model.setData(model.index(0, 1), u"一个很长很长很长很长很长很长很长的规格说明"_s);
        DataGrid grid;
        ProgramWindow::holdRights(&grid, allRights());
        grid.showModel(&model, lineColumns());
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int before = grid.columnWidth(u"gg"_s);
        grid.toolAction(DataGrid::Tool::FitWidths)->trigger();
        // Removed right after the trigger so the hook does not outlive the local list it captures.
        zivo::Wait::install({});
        QCOMPARE(shown, (QStringList{u"正在处理网格栏位宽度最优化..."_s, QString()}));
        QVERIFY(grid.columnWidth(u"gg"_s) > before);
    }

    // Fitted widths reach every row of a query, not only the rows near those in view: the longest
    // text is asked of the database.
    void fitWidthsReachTheWholeResult_data() { zivo::test::addEngineRows(); }
    void fitWidthsReachTheWholeResult()
    {
        QFETCH(QString, engine);
        TestHome home(engine);
        auto &db = home.db();
        const int rows = 1600;
        fillTable(db, rows);
        const QString longText = u"一个很长很长很长很长很长很长很长很长的规格说明"_s;
        // The long text goes on the last row, id 1599, far from the rows near the view.
        db.exec(u"UPDATE grid_view_t SET gg = ? WHERE id = ?"_s, {longText, rows - 1});
        Window window;
        window.grid->showQuery(db, viewQuery());
        window.widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window.widget));
        const QFontMetrics metrics(window.grid->view()->font());
        QVERIFY(window.grid->columnWidth(u"gg"_s) < metrics.horizontalAdvance(longText));
        window.grid->fitColumnWidths();
        // After fitting, gg is at least as wide as the long text, so the width was found over the
        // whole result.
        QVERIFY(window.grid->columnWidth(u"gg"_s) >= metrics.horizontalAdvance(longText));
        // A short column stays narrow: its title is wider than its numbers.
        QVERIFY(window.grid->columnWidth(u"shl"_s) < metrics.horizontalAdvance(longText) / 2);
        // shl holds at most 22, so its title sets its width.
        QVERIFY(window.grid->columnWidth(u"shl"_s) >= metrics.horizontalAdvance(u"22"_s));
    }

    // Grid print: the window's title heads the page, the date of today is at the foot.
    void printToPdf()
    {
        TestHome home;
        zivo::FixedClock clock(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        zivo::Clock::install(&clock);
        QStandardItemModel model;
        fillLines(model);
        Window window;
        window.grid->showModel(&model, lineColumns());
        window.grid->setFooter(u"shl"_s, FooterType::Sum);
        const auto layout = window.grid->printLayout();
        QCOMPARE(layout.title, u"库存查询"_s);
        // The footer carries the %[Today] placeholder, filled at print time from the installed
        // clock.
        QVERIFY(layout.footer.contains(u"%[Today]"_s));
        QStringList fields;
        for (const auto &c : layout.columns)
            fields << c.field;
        QCOMPARE(fields, window.grid->shownFields());
        // Column 2 is shl, whose Sum footer marks it for summing in print.
        QVERIFY(layout.columns.at(2).sum);
        const QString path = home.path(u"grid.pdf"_s);
        QString error;
        QVERIFY2(window.grid->printToPdf(path, &error), qPrintable(error));
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // The file starts with the PDF signature.
        QVERIFY(pdf.read(5) == "%PDF-");
        zivo::Clock::install(nullptr);
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
