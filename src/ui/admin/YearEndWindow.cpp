/*
 * Runs the year-end carry-over from a small dialog: the constructor shows a warning and enables
 * the carry button only when the function's add or edit right is not refused. carryOver asks for a
 * yes, writes a backup of the database into the home's backup folder in a background query, and
 * stops with the reason in the label if the backup failed. Only after a written backup does it run
 * YearEnd in a second background query, then announces each document type that lost documents so
 * open lists reload.
 */
#include "YearEndWindow.h"

#include "core/admin/Backup.h"
#include "core/admin/YearEnd.h"
#include "core/app/FunctionCaption.h"
#include "core/common/BackgroundQuery.h"
#include "core/common/Clock.h"
#include "core/common/Home.h"
#include "core/common/OperationLog.h"
#include "core/common/Prompter.h"
#include "core/common/Rights.h"
#include "core/documents/DocumentEvents.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {

const QString warning = u"注意：本操作将删除所有单据，执行本操作前请先备份数据库。"_s;
const QString question = u"请先做好备份,此操作可能要几分钟时间，是否要执行？"_s;
const QString carryCaption = u"转  接"_s;
const QString backingUp = u"正在备份数据，请等候..."_s;
const QString carrying = u"正在转结数据，请等候..."_s;

} // namespace

YearEndWindow::YearEndWindow(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_db(context.database), m_shownAt(Clock::nowText())
{
    using admin::YearEnd;
    setObjectName(u"Tw_n_zhj"_s);
    setWindowTitle(functionCaption(QString::fromUtf16(YearEnd::caption), YearEnd::functionCode));
    const Rights::Operations rights = Rights::operations(m_db, QString::number(YearEnd::functionCode));

    auto *layout = new QVBoxLayout(this);
    auto *note = new QLabel(warning, this);
    note->setObjectName(u"warning"_s);
    note->setStyleSheet(u"color: red"_s);
    note->setWordWrap(true);
    layout->addWidget(note);
    m_backup = new QLabel(this);
    m_backup->setObjectName(u"backupFile"_s);
    m_backup->setWordWrap(true);
    m_backup->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_backup);
    layout->addStretch();

    m_carry = new QPushButton(carryCaption, this);
    m_carry->setObjectName(u"carryButton"_s);
    m_carry->setAutoDefault(false); // Enter never starts it
    // Either right not being refused is enough to enable carrying over.
    m_carry->setEnabled(Rights::notRefused(rights.add) || Rights::notRefused(rights.edit));
    auto *close = new QPushButton(u"关  闭 &Q"_s, this);
    close->setObjectName(u"closeButton"_s);
    connect(m_carry, &QPushButton::clicked, this, &YearEndWindow::carryOver);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_carry);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    resize(460, 180);
}

void YearEndWindow::carryOver()
{
    using admin::YearEnd;
    if (!Prompter::confirm(question))
        return;
    const QString title = QString::fromUtf16(YearEnd::messageTitle);
    const QString failed = QString::fromUtf16(YearEnd::failedMessage);

    // The carry-over removes documents for good: it starts only from a backup that was written.
    admin::BackupResult backup;
    const QString folder = Home::current().backupDir();
    try {
        BackgroundQuery::perform(m_db, backingUp, [&backup, folder](db::Database &db) {
            backup = admin::Backup::writeInto(db, folder);
        });
    } catch (const db::DbError &e) {
        backup.error = e.message();
    }
    if (!backup.ok) {
        // The reason stays in the dialog after the message box closes.
        m_backup->setText(u"数据备份不成功，没有转结：%1"_s.arg(backup.error));
        Prompter::instance().message(title, failed, PromptIcon::Information);
        return;
    }
    m_backup->setText(u"备份文件：%1"_s.arg(backup.file));

    // Today's date is taken once and handed to the carry-over.
    const QDate today = Clock::today();
    // The log entry names the window, the time it was shown and the carry button's caption.
    const YearEnd::LogEntry log{OperationLog::windowName(windowTitle()), m_shownAt, carryCaption};
    YearEnd::Outcome outcome;
    try {
        BackgroundQuery::perform(m_db, carrying, [today, log, &outcome](db::Database &db) {
            outcome = YearEnd::run(db, today, {}, log);
        });
    } catch (const db::DbError &e) {
        qWarning("year-end carry-over failed: %s", qUtf8Printable(e.message()));
        // The backup label still names the file written before this failure.
        Prompter::instance().message(title, failed, PromptIcon::Information);
        return;
    }
    // Open document lists show what is left.
    for (const YearEnd::Outcome::Removed &removed : std::as_const(outcome.removed))
        if (removed.documents > 0)
            documents::DocumentEvents::instance().announce(removed.typeKey, {});
    Prompter::instance().message(title, QString::fromUtf16(YearEnd::doneMessage), PromptIcon::Information);
}

} // namespace zivo::ui
