/*
 * Builds one check box for each entry of DataClearing::groups(), laid out four per grid row. Boxes
 * of hidden groups are never placed in the grid but are still kept in m_boxes. As a result,
 * "select all" and the clearing both reach them. clearTicked asks for a yes and collects the
 * captions of the ticked boxes. It hands them to DataClearing::run on a background query, then
 * reports either success or a database error.
 */
#include "DataClearingWindow.h"

#include "core/admin/DataClearing.h"
#include "core/app/FunctionCaption.h"
#include "core/common/BackgroundQuery.h"
#include "core/common/Prompter.h"
#include "core/common/Rights.h"
#include "core/documents/DocumentEvents.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {

const QString groupTitle = u"清除数据     注：执行本操作前先备份数据库"_s;
const QString clearing = u"正在清空数据，请等候..."_s;
// Number of check boxes per grid row.
constexpr int columns = 4;

} // namespace

DataClearingWindow::DataClearingWindow(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_db(context.database)
{
    using admin::DataClearing;
    setObjectName(u"Tw_data_cl"_s);
    setWindowTitle(functionCaption(QString::fromUtf16(DataClearing::caption), DataClearing::functionCode));
    const Rights::Operations rights = Rights::operations(m_db, QString::number(DataClearing::functionCode));

    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(groupTitle, this);
    group->setObjectName(u"tables"_s);
    auto *grid = new QGridLayout(group);
    // Counts only the visible boxes, so hidden ones leave no gaps in the grid.
    int shown = 0;
    for (const admin::ClearingGroup &g : DataClearing::groups()) {
        auto *box = new QCheckBox(g.caption, group);
        m_boxes.append(box);
        // A hidden group's box is still appended to m_boxes, which keeps m_boxes in the order of
        // groups(). "Select all" then also ticks it.
        if (g.hidden) {
            box->setVisible(false);
            continue;
        }
        grid->addWidget(box, shown / columns, shown % columns);
        ++shown;
    }
    m_all = new QCheckBox(u"全部选择"_s, group);
    m_all->setObjectName(u"selectAll"_s);
    // Puts "select all" on the first row after the boxes. With 6 visible boxes, (6+3)/4 = 2 places
    // it at row 2. With 8 boxes, (8+3)/4 = 2 also starts a new row.
    grid->addWidget(m_all, (shown + columns - 1) / columns, 0);
    // Ticking sets every box, hidden ones included; unticking clears them all.
    connect(m_all, &QCheckBox::toggled, this, [this](bool on) {
        for (QCheckBox *box : std::as_const(m_boxes))
            box->setChecked(on);
    });
    layout->addWidget(group);

    m_ok = new QPushButton(u"确  定 &O"_s, this);
    m_ok->setObjectName(u"okButton"_s);
    m_ok->setAutoDefault(false); // Enter never starts it
    // Same rule as for backing up: enabled unless both add and edit are refused.
    m_ok->setEnabled(Rights::notRefused(rights.add) || Rights::notRefused(rights.edit));
    auto *close = new QPushButton(u"关  闭 &Q"_s, this);
    close->setObjectName(u"closeButton"_s);
    connect(m_ok, &QPushButton::clicked, this, &DataClearingWindow::clearTicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

// Compares the box text exactly and returns the first match, so of two groups with the same
// caption only the first is found.
QCheckBox *DataClearingWindow::box(const QString &caption) const
{
    for (QCheckBox *b : m_boxes)
        if (b->text() == caption)
            return b;
    return nullptr;
}

void DataClearingWindow::clearTicked()
{
    using admin::DataClearing;
    const QString title = QString::fromUtf16(DataClearing::messageTitle);
    // Nothing is cleared unless the answer is Yes.
    if (Prompter::instance().message(title, QString::fromUtf16(DataClearing::question), PromptIcon::Question,
                                     PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    QStringList ticked;
    // Captions go to run in m_boxes order. Hidden groups are included when "select all" ticked
    // them. If nothing is ticked, run still gets an empty list.
    for (QCheckBox *b : std::as_const(m_boxes))
        if (b->isChecked())
            ticked << b->text();
    // Only db::DbError is caught. The details go to the log, and the user sees the fixed failure
    // message.
    try {
        BackgroundQuery::perform(m_db, clearing,
                                 [ticked](db::Database &db) { DataClearing::run(db, ticked); });
    } catch (const db::DbError &e) {
        qWarning("data clearing failed: %s", qUtf8Printable(e.message()));
        Prompter::instance().message(title, QString::fromUtf16(DataClearing::failedMessage),
                                     PromptIcon::Error);
        return;
    }
    Prompter::instance().message(title, QString::fromUtf16(DataClearing::doneMessage),
                                 PromptIcon::Information);
}

} // namespace zivo::ui
