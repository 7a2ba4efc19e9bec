/*
 * Builds the main frame: a multiple-document area as the central widget and five status panels
 * filled from the current login, the clock and the database location. Closing the frame first asks
 * for confirmation.
 */
#include "TWFmmain.h"

#include "core/common/Clock.h"
#include "core/common/LoginContext.h"
#include "core/common/Prompter.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace zivo::ui {

TWFmmain::TWFmmain(const QString &databaseLocation, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(u"TWFmmain"_s);
    const LoginContext &login = LoginContext::current();
    setWindowTitle(login.companyName);
    setMinimumSize(880, 619);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(u"MdiArea"_s);
    setCentralWidget(m_mdi);

    QStatusBar *status = statusBar();
    status->setObjectName(u"StatusBarMain"_s);
    const struct {
        QString text;
        int width;
        bool centred;
    } panels[] = {
        {u" 用户："_s, 45, true},
        {login.userLine(), 90, true},
        {u" 提示："_s, 45, true},
        {Clock::nowText(), 150, true},
        {u"数据库存放路径："_s + databaseLocation, 200, false},
    };
    for (const auto &p : panels) {
        auto *label = new QLabel(p.text, status);
        label->setMinimumWidth(p.width);
        if (p.centred)
            label->setAlignment(Qt::AlignCenter);
        // Only the database-location panel (width 200) gets stretch 1, so it takes the room the
        // fixed panels leave.
        status->addWidget(label, p.width >= 200 ? 1 : 0);
        m_panels.append(label);
    }
}

// QList::value gives nullptr for an index outside 0 to 4.
QLabel *TWFmmain::statusPanel(int index) const { return m_panels.value(index); }

void TWFmmain::closeEvent(QCloseEvent *event)
{
    // The close goes ahead only on Yes; any other answer ignores the event and keeps the window
    // open.
    const PromptAnswer answer = Prompter::instance().message(u"提示信息"_s, u"请确认是否退出本系统"_s,
                                                             PromptIcon::Information, PromptButtons::YesNo);
    if (answer == PromptAnswer::Yes)
        event->accept();
    else
        event->ignore();
}

} // namespace zivo::ui
