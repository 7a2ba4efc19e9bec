#include "core/common/LookupNames.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "ui/common/LookupWindow.h"
#include "ui/common/NamedLookup.h"
#include "ui/common/WindowContext.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace zivo;
using ui::LookupChoice;

Q_DECLARE_METATYPE(LookupChoice)

namespace zivo::ui {
// Readable failures.
char *toString(const LookupChoice &choice)
{
    return QTest::toString(u"("_s + choice.first + u", "_s + choice.second + u", "_s + choice.third + u")"_s);
}
} // namespace zivo::ui

namespace {

// A warehouse picker as the look-up windows are built: a list, "选 择 &X" enabled only when opened
// with a mode text, "退 出 &Q" to leave without choosing; a double click chooses too.
class TestPicker : public ui::LookupWindow
{
public:
    using Script = std::function<void(TestPicker &)>;

    TestPicker(Script script, QWidget *parent) : LookupWindow(parent), m_script(std::move(script))
    {
        modeSeen = lookupMode();
        auto *layout = new QHBoxLayout(this);
        list = new QListWidget(this);
        const QStringList names{u"成品仓"_s, u"原料仓"_s, u"五金仓"_s};
        for (int i = 0; i < names.size(); ++i) {
            auto *item = new QListWidgetItem(names.at(i), list);
            item->setData(Qt::UserRole, QString::number(1000 + i));
        }
        list->setCurrentRow(0);
        choose = new QPushButton(u"选 择 &X"_s, this);
        choose->setEnabled(isChoosing());
        quit = new QPushButton(u"退 出 &Q"_s, this);
        layout->addWidget(list);
        layout->addWidget(choose);
        layout->addWidget(quit);
        connect(choose, &QPushButton::clicked, this, &TestPicker::chooseCurrent);
        connect(list, &QListWidget::itemDoubleClicked, this, [this] {
            if (isChoosing())
                chooseCurrent();
        });
        connect(quit, &QPushButton::clicked, this, &TestPicker::leaveWithoutChoosing);
    }

    static inline QString modeSeen;
    // The database of the context the window was made with.
    static inline const db::Database *databaseSeen = nullptr;
    QListWidget *list = nullptr;
    QPushButton *choose = nullptr;
    QPushButton *quit = nullptr;

protected:
    void showEvent(QShowEvent *event) override
    {
        LookupWindow::showEvent(event);
        if (m_script) {
            QTimer::singleShot(0, this, [this] { m_script(*this); });
            // A script that fails to close the window fails the test instead of hanging it.
            QTimer::singleShot(5000, this, [this] { done(-1); });
        }
    }

private:
    void chooseCurrent()
    {
        const QListWidgetItem *item = list->currentItem();
        LookupWindow::choose(item->text(), item->data(Qt::UserRole).toString());
    }

    Script m_script;
};

enum class Act { ChooseButton, DoubleClick, Leave, CloseWindow };

TestPicker::Script script(Act act, int row)
{
    return [act, row](TestPicker &picker) {
        picker.list->setCurrentRow(row);
        switch (act) {
        case Act::ChooseButton:
            QTest::mouseClick(picker.choose, Qt::LeftButton);
            break;
        case Act::DoubleClick: {
            const QRect rect = picker.list->visualItemRect(picker.list->item(row));
            // A double click as a user makes it: the first click selects, the second opens.
            QTest::mouseClick(picker.list->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(picker.list->viewport(), Qt::LeftButton, {}, rect.center());
            break;
        }
        case Act::Leave:
            QTest::mouseClick(picker.quit, Qt::LeftButton);
            break;
        case Act::CloseWindow:
            picker.close();
            break;
        }
    };
}

const QString pickerName = u"GetTestCk"_s;

void registerPicker(Act act, int row, bool deleteOnClose = false)
{
    ui::NamedLookup::registerLookup(
        pickerName, [act, row, deleteOnClose](const ui::WindowContext &context, QWidget *parent) {
            auto *picker = new TestPicker(script(act, row), parent);
            TestPicker::databaseSeen = &context.database;
            picker->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
            return picker;
        });
}

} // namespace

class tst_NamedLookup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_home = std::make_unique<test::TestHome>();
        m_program = std::make_unique<test::TestContext>(m_home->db());
    }
    void cleanupTestCase()
    {
        m_program.reset();
        m_home.reset();
    }

    void run_data()
    {
        QTest::addColumn<int>("act");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("deleteOnClose");
        QTest::addColumn<LookupChoice>("expected");
        const LookupChoice previous{u"五金仓"_s, u"1002"_s, QString()};
        QTest::newRow("choose with the button")
            << int(Act::ChooseButton) << 0 << false << LookupChoice{u"成品仓"_s, u"1000"_s, QString()};
        QTest::newRow("choose by double click")
            << int(Act::DoubleClick) << 1 << false << LookupChoice{u"原料仓"_s, u"1001"_s, QString()};
        QTest::newRow("leave without choosing") << int(Act::Leave) << 1 << false << LookupChoice{};
        QTest::newRow("closed without handing over keeps the previous choice")
            << int(Act::CloseWindow) << 1 << false << previous;
        QTest::newRow("window that deletes itself")
            << int(Act::ChooseButton) << 1 << true << LookupChoice{u"原料仓"_s, u"1001"_s, QString()};
    }
    void run()
    {
        QFETCH(int, act);
        QFETCH(int, row);
        QFETCH(bool, deleteOnClose);
        QFETCH(LookupChoice, expected);
        // An earlier look-up left a choice behind.
        registerPicker(Act::ChooseButton, 2);
        QCOMPARE(ui::NamedLookup::run(context(), u"1"_s, pickerName),
                 (LookupChoice{u"五金仓"_s, u"1002"_s, QString()}));

        registerPicker(Act(act), row, deleteOnClose);
        TestPicker::modeSeen.clear();
        TestPicker::databaseSeen = nullptr;
        QCOMPARE(ui::NamedLookup::run(context(), u"SelectCk"_s, pickerName), expected);
        QCOMPARE(TestPicker::modeSeen, u"SelectCk"_s);
        // The window works on the database of the caller's context.
        QCOMPARE(TestPicker::databaseSeen, &m_home->db());
        QVERIFY(ui::NamedLookup::mode().isEmpty());
    }

    // Opened as an ordinary window (no mode text) the picker offers no choice.
    void withoutModeTextNothingIsChosen()
    {
        TestPicker picker({}, nullptr);
        QVERIFY(!picker.choose->isEnabled());
        QVERIFY(picker.quit->isEnabled());
    }

    void unregisteredName()
    {
        registerPicker(Act::ChooseButton, 0);
        QVERIFY(!ui::NamedLookup::run(context(), u"1"_s, pickerName).first.isEmpty());
        // No window of the program's look-up names is built in this test.
        QVERIFY(!ui::NamedLookup::isRegistered(lookupnames::GetCkName));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"GetCkName"_s));
        QCOMPARE(ui::NamedLookup::run(context(), u"1"_s, lookupnames::GetCkName), LookupChoice{});
        QVERIFY(ui::NamedLookup::mode().isEmpty());
    }

    // A look-up opened from inside another gives the outer one its mode text back.
    void nestedLookup()
    {
        registerPicker(Act::DoubleClick, 2);
        TestPicker::databaseSeen = nullptr;
        QString outerModeAfterInner;
        ui::NamedLookup::registerLookup(u"GetOuter", [&](const ui::WindowContext &context, QWidget *parent) {
            return new TestPicker(
                [&, context](TestPicker &outer) {
                    const LookupChoice inner = ui::NamedLookup::run(context, u"inner"_s, pickerName, &outer);
                    outerModeAfterInner = ui::NamedLookup::mode();
                    outer.list->item(0)->setText(inner.first);
                    QTest::mouseClick(outer.choose, Qt::LeftButton);
                },
                parent);
        });
        QCOMPARE(ui::NamedLookup::run(context(), u"outer"_s, u"GetOuter"),
                 (LookupChoice{u"五金仓"_s, u"1000"_s, QString()}));
        QCOMPARE(outerModeAfterInner, u"outer"_s);
        // The inner window was made with the context the outer one was handed.
        QCOMPARE(TestPicker::databaseSeen, &m_home->db());
    }

private:
    // What a window that runs a look-up is handed; no look-up here reads the database.
    const ui::WindowContext &context() const { return m_program->context; }

    std::unique_ptr<test::TestHome> m_home;
    std::unique_ptr<test::TestContext> m_program;
};

QTEST_MAIN(tst_NamedLookup)
#include "tst_namedlookup.moc"
