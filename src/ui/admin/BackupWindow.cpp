/*
 * Shows a backup path box and three buttons. "Default" and "choose" both fill the box with a
 * folder plus a file name from admin::Backup::fileName for the current Clock time. backUp checks
 * the path and asks before replacing an existing file. It then creates the folder, runs
 * admin::Backup::write through BackgroundQuery and reports the BackupResult. Rights are read once,
 * in the constructor, and only decide whether the backup button is enabled.
 */
#include "BackupWindow.h"

#include "core/admin/Backup.h"
#include "core/app/FunctionCaption.h"
#include "core/common/BackgroundQuery.h"
#include "core/common/Clock.h"
#include "core/common/Home.h"
#include "core/common/Prompter.h"
#include "core/common/Rights.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {

// Shown when the path box is empty once trimmed.
const QString noPath = u"请先选择存放路径"_s;

} // namespace

BackupWindow::BackupWindow(const WindowContext &context, QWidget *parent)
    : QWidget(parent), m_db(context.database)
{
    setObjectName(u"Twbeifen"_s);
    setWindowTitle(functionCaption(u"数据备份"_s, functionCode));

    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"文件路径："_s, this));
    m_path = new QLineEdit(this);
    m_path->setObjectName(u"pathEdit"_s);
    row->addWidget(m_path, 1);
    layout->addLayout(row);

    m_default = new QPushButton(u"存放在默认路径"_s, this);
    m_default->setObjectName(u"defaultButton"_s);
    m_choose = new QPushButton(u"或选择存放新位置"_s, this);
    m_choose->setObjectName(u"chooseButton"_s);
    m_backup = new QPushButton(u"备 份 &B"_s, this);
    m_backup->setObjectName(u"backupButton"_s);
    // Rights are read only here, so a rights change takes effect the next time the window is
    // opened.
    const Rights::Operations rights = Rights::operations(m_db, QString::number(functionCode));
    // Backing up is allowed unless both the add and the edit rights are refused.
    m_backup->setEnabled(Rights::notRefused(rights.add) || Rights::notRefused(rights.edit));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_default);
    buttons->addWidget(m_choose);
    buttons->addStretch();
    buttons->addWidget(m_backup);
    layout->addLayout(buttons);

    connect(m_default, &QPushButton::clicked, this, &BackupWindow::fillDefaultPath);
    connect(m_choose, &QPushButton::clicked, this, &BackupWindow::chooseFolder);
    connect(m_backup, &QPushButton::clicked, this, &BackupWindow::backUp);
    resize(520, 120);
}

// Replaces whatever is in the box, including a typed path, with a name built from the time of this
// press.
void BackupWindow::fillDefaultPath()
{
    m_path->setText(
        QDir(Home::current().backupDir()).filePath(admin::Backup::fileName(m_db, Clock::instance().now())));
}

void BackupWindow::chooseFolder()
{
    // The folder dialog starts at the folder of the current path, or at the home's backup folder
    // when the box is empty.
    const QString start =
        m_path->text().isEmpty() ? Home::current().backupDir() : QFileInfo(m_path->text()).absolutePath();
    const QString folder = Prompter::instance().existingDirectory(u"选择路径"_s, start);
    // An empty answer leaves the box as it was.
    if (folder.isEmpty())
        return;
    m_path->setText(QDir(folder).filePath(admin::Backup::fileName(m_db, Clock::instance().now())));
}

void BackupWindow::backUp()
{
    // backUp is public and can be called without the button, so the disabled state set from the
    // rights is checked again here.
    if (!m_backup->isEnabled())
        return;
    const QString path = m_path->text().trimmed();
    if (path.isEmpty()) {
        Prompter::instance().message(u"系统提示"_s, noPath);
        return;
    }
    // An existing file is only replaced after an explicit Yes; any other answer stops here.
    if (QFileInfo::exists(path) &&
        Prompter::instance().message(u"提示"_s, QString::fromUtf16(admin::Backup::overwriteQuestion),
                                     PromptIcon::Question, PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    // The home's BACKUP folder (or a folder typed into the box) is made when it is missing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Seconds on a large database: the snapshot is taken on a worker's connection while the
    // window keeps painting.
    admin::BackupResult result;
    // result is captured by reference and read right after this call, so perform must only return
    // once the lambda has run.
    BackgroundQuery::perform(m_db, u"正在备份数据库，请稍候……"_s,
                             [&result, path](db::Database &db) { result = admin::Backup::write(db, path); });
    // The error text comes from the BackupResult unchanged.
    if (!result.ok) {
        Prompter::instance().message(u"系统提示"_s, result.error, PromptIcon::Error);
        return;
    }
    Prompter::instance().message(u"确定"_s, QString::fromUtf16(admin::Backup::successText));
}

} // namespace zivo::ui
