#pragma once

// What the entry-window tests share: the logged-in users, the stand-in pickers and the clicks that
// drive a DocumentWindow through its buttons.

#include "core/common/Clock.h"
#include "core/common/LookupNames.h"
#include "core/documents/DocumentTypes.h"
#include "support/ChoosingLookup.h"
#include "support/ScriptedPrompter.h"
#include "support/TestContext.h"
#include "support/TestHome.h"
#include "support/TestSession.h"
#include "ui/common/LookupWindow.h"
#include "ui/common/NamedLookup.h"
#include "ui/common/ProgramWindow.h"
#include "ui/documents/DocumentLinesModel.h"
#include "ui/documents/DocumentWindow.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace zivo::test {

using namespace Qt::StringLiterals;

inline const documents::DocumentType &docType(const QString &key)
{
    const documents::DocumentType *t = documents::DocumentTypes::find(key);
    if (!t)
        qFatal("no document type %s", qPrintable(key));
    return *t;
}

// The pickers of the header fields, each answering one master row.
inline void answerHeaderLookups()
{
    answerLookup(lookupnames::GetCkName, {u"原料仓"_s, u"1"_s, {}});
    answerLookup(lookupnames::GetGYSName, {u"甲厂"_s, u"G001"_s, u"0755"_s});
    answerLookup(lookupnames::GetJbrUserName, {u"李四"_s, u"3"_s, {}});
    answerLookup(lookupnames::GetBBName, {u"人民币"_s, u"1"_s, u"1"_s});
    answerLookup(lookupnames::GetShuiBieName, {u"增值税"_s, u"2"_s, u"17"_s});
    answerLookup(lookupnames::GetBuMen, {u"装配部"_s, u"4"_s, {}});
}

// Rights as the main window hands them: see prices, see amounts, print, export.
inline WindowRights heldRights(const char *price = "Y", const char *amount = "Y", const char *print = "Y",
                               const char *exportData = "Y")
{
    return {QString::fromLatin1(price), QString::fromLatin1(amount), QString::fromLatin1(print),
            QString::fromLatin1(exportData)};
}

// Every operation right of the function: DSP ADP EDP ZFP DLP SHP PRP JJ JE EXE.
inline void grantAll(db::Database &db, const QString &user, const QString &code)
{
    grant(db, user, code, QStringList(10, u"Y"_s));
}

// The window of a type, opened as the main window opens it.
inline std::unique_ptr<ui::DocumentWindow> openWindow(TestContext &program, const QString &key,
                                                      const WindowRights &rights = heldRights())
{
    auto window = std::make_unique<ui::DocumentWindow>(program.context, docType(key));
    ui::ProgramWindow::holdRights(window.get(), rights);
    return window;
}

inline QPushButton *button(QWidget *window, const QString &name)
{
    auto *b = window->findChild<QPushButton *>(name);
    if (!b)
        qFatal("no button %s", qPrintable(name));
    return b;
}

inline void click(QWidget *window, const QString &name)
{
    QPushButton *b = button(window, name);
    if (!b->isEnabled())
        qWarning("button %s is disabled", qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

inline void clickTool(QWidget *window, const QString &name)
{
    auto *b = window->findChild<QAbstractButton *>(name);
    if (!b)
        qFatal("no button %s", qPrintable(name));
    QTest::mouseClick(b, Qt::LeftButton);
}

inline void trigger(QWidget *window, const QString &action)
{
    auto *a = window->findChild<QAction *>(action);
    if (!a)
        qFatal("no action %s", qPrintable(action));
    a->trigger();
}

inline QString fieldText(QWidget *window, const QString &column)
{
    auto *line = window->findChild<QLineEdit *>(column);
    if (!line)
        qFatal("no field %s", qPrintable(column));
    return line->text();
}

// Fills the mandatory header of a goods document through its pickers.
inline void fillHeader(ui::DocumentWindow *window)
{
    const documents::DocumentType &t = window->type();
    for (const documents::HeaderField &field : t.headerFields)
        if (field.mandatory && !field.pickKey.isEmpty())
            clickTool(window, field.column + u"Button"_s);
    if (!t.partyLabel.isEmpty())
        clickTool(window, t.partyNameColumn + u"Button"_s);
}

// A goods line as the goods picker hands it.
inline masterdata::GoodsPick goods(const QString &code, const QString &warehouse = u"原料仓"_s)
{
    masterdata::GoodsPick g;
    g.bm = code;
    g.mcxh = u"货品"_s + code;
    g.gg = u"10x20"_s;
    g.dw = u"个"_s;
    g.hdw = 12;
    g.ck = warehouse;
    return g;
}

// Types a value into a line's cell, as the grid's editor does.
inline bool typeCell(ui::DocumentWindow *window, int row, const QString &field, const QVariant &value)
{
    ui::DocumentLinesModel *model = window->linesModel();
    return model->setData(model->index(row, model->columnOf(field)), value);
}

} // namespace zivo::test
