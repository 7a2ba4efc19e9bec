#include "RestoreWindow.h"

#include "core/admin/Backup.h"
#include "core/admin/Restore.h"
#include "core/app/FunctionCaption.h"
#include "core/common/Home.h"
#include "core/common/Prompter.h"
#include "core/common/Rights.h"
#include "core/common/Wait.h"
#include "database/Database.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

RestoreWindow::RestoreWindow(const WindowContext &context, QWidget *parent)
    : QWidget(parent), m_db(context.database)
{
    setObjectName(u"Tw_hf"_s);
    setWindowTitle(functionCaption(u"系统数据恢复"_s, functionCode));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"选择文件存放路径："_s, this));
    auto *row = new QHBoxLayout;
    m_path = new QLineEdit(this);
    m_path->setObjectName(u"pathEdit"_s);
    row->addWidget(m_path, 1);
    m_choose = new QPushButton(u"选择文件"_s, this);
    m_choose->setObjectName(u"chooseButton"_s);
    row->addWidget(m_choose);
    layout->addLayout(row);

    m_restore = new QPushButton(u"恢 复 &R"_s, this);
    m_restore->setObjectName(u"restoreButton"_s);
    const Rights::Operations rights = Rights::operations(m_db, QString::number(functionCode));
    m_restore->setEnabled(Rights::notRefused(rights.add) || Rights::notRefused(rights.edit));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_restore);
    layout->addLayout(buttons);

    connect(m_choose, &QPushButton::clicked, this, &RestoreWindow::chooseFile);
    connect(m_restore, &QPushButton::clicked, this, &RestoreWindow::restore);
    // Queued, so the message and the window's own click handling end before the program does. The
    // program ends without asking its windows: the database under them is no longer the one they
    // read, so the main window's "quit?" question must not be able to keep it running.
    connect(
        this, &RestoreWindow::programMustEnd, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    resize(520, 120);
}

void RestoreWindow::chooseFile()
{
    const QString filter =
        m_db.url().isSqlite() ? u"SQLite 数据库文件(*.db)"_s : u"PostgreSQL 备份文件(*.dump)"_s;
    const QString file =
        Prompter::instance().openFileName(u"选择备份文件"_s, Home::current().backupDir(), filter);
    if (!file.isEmpty())
        m_path->setText(file);
}

void RestoreWindow::restore()
{
    if (!m_restore->isEnabled())
        return;
    const QString path = m_path->text().trimmed();
    if (path.isEmpty())
        return;
    admin::RestoreResult result;
    {
        WaitScope wait(u"正在恢复数据，请稍候……"_s);
        result = admin::Restore::run(m_db, path, Home::current().backupDir());
    }
    if (!result.ok) {
        // The reason follows on its own line, so the user knows what to change.
        Prompter::instance().message(u"系统提示"_s,
                                     QString::fromUtf16(admin::Restore::failureText) + u"\n"_s + result.error,
                                     PromptIcon::Error);
        return;
    }
    Prompter::instance().message(u"系统提示"_s, QString::fromUtf16(admin::Restore::successText));
    Q_EMIT programMustEnd();
}

} // namespace zivo::ui
