/*
 * Builds a form with one line edit per column of the company profile, filled from
 * CompanyProfileStore::read. When OK is pressed, it writes the edited texts back in the same
 * column order. The dialog filters each box's key presses so that Enter moves focus to the next
 * box, which is why neither button is an auto-default. The OK button is enabled only when the
 * function's add, edit and remove rights are all not refused, and saveAndClose checks that state
 * again before writing.
 */
#include "CompanyProfileWindow.h"

#include "core/app/FunctionCaption.h"
#include "core/common/Prompter.h"
#include "core/common/Rights.h"
#include "core/masterdata/CompanyProfileStore.h"
#include "database/DbError.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {

const QString heading = u"请您如实填写以下信息"_s;
const QString saved = u"保存成功！"_s;
const QString saveFailed = u"保存失败，数据未作任何改动。"_s;

// Labels in the order of CompanyProfileStore::columns().
const QStringList labels{u"公司名称："_s, u"联系人："_s, u"联系地址："_s,
                         u"联系电话："_s, u"传真："_s,   u"电子邮箱："_s};

} // namespace

CompanyProfileWindow::CompanyProfileWindow(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_db(context.database)
{
    setObjectName(u"Twgs"_s);
    setWindowTitle(functionCaption(u"公司概况"_s, functionCode));
    // If reading throws, the exception leaves the constructor, so no window is made.
    const QStringList values = masterdata::CompanyProfileStore::read(m_db);
    const Rights::Operations rights = Rights::operations(m_db, QString::number(functionCode));

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(heading, this);
    title->setObjectName(u"heading"_s);
    layout->addWidget(title);
    auto *form = new QFormLayout;
    const auto &columns = masterdata::CompanyProfileStore::columns();
    for (int i = 0; i < int(columns.size()); ++i) {
        // QList::value gives an empty string past the end, so every column still gets a box when
        // the store returns fewer values.
        auto *edit = new QLineEdit(values.value(i), this);
        // The column name becomes the object name, which editor() matches without regard to case.
        edit->setObjectName(columns.at(i));
        edit->installEventFilter(this);
        // labels.at(i) expects labels to hold at least as many entries as columns() does.
        form->addRow(labels.at(i), edit);
        m_editors.append(edit);
    }
    layout->addLayout(form);

    m_ok = new QPushButton(u"确  定 &O"_s, this);
    m_ok->setObjectName(u"okButton"_s);
    m_cancel = new QPushButton(u"取  消 &C"_s, this);
    m_cancel->setObjectName(u"cancelButton"_s);
    for (QPushButton *b : {m_ok, m_cancel})
        b->setAutoDefault(false); // Enter moves between the boxes instead
    // All three rights must be not refused, because the single OK both creates and overwrites the
    // one row.
    m_ok->setEnabled(Rights::notRefused(rights.add) && Rights::notRefused(rights.edit) &&
                     Rights::notRefused(rights.remove));
    connect(m_ok, &QPushButton::clicked, this, &CompanyProfileWindow::saveAndClose);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    resize(460, 280);
}

QLineEdit *CompanyProfileWindow::editor(const QString &column) const
{
    for (QLineEdit *edit : m_editors) {
        if (edit->objectName().compare(column, Qt::CaseInsensitive) == 0)
            return edit;
    }
    return nullptr;
}

void CompanyProfileWindow::saveAndClose()
{
    // Also guards calls made directly rather than through the button: without the rights nothing
    // is written.
    if (!m_ok->isEnabled())
        return;
    QStringList values;
    // The texts are collected in m_editors order, which is the columns() order the values were
    // read in.
    for (const QLineEdit *edit : std::as_const(m_editors))
        values.append(edit->text());
    try {
        masterdata::CompanyProfileStore::write(m_db, values);
    } catch (const db::DbError &e) {
        qWarning("Twgs: %s", qUtf8Printable(e.message()));
        Prompter::refuse(saveFailed);
        return;
    }
    Prompter::info(saved);
    accept();
}

bool CompanyProfileWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // qobject_cast gives nullptr for anything that is not a line edit, and indexOf(nullptr) is
        // -1, so only the form's boxes react to Enter.
        const int index = m_editors.indexOf(qobject_cast<QLineEdit *>(watched));
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && index >= 0) {
            // From the last box to "确  定 &O" (or back to the first when saving is not allowed).
            if (index + 1 < m_editors.size())
                m_editors.at(index + 1)->setFocus();
            else if (m_ok->isEnabled())
                m_ok->setFocus();
            else
                m_editors.first()->setFocus();
            // Consuming the key keeps the line edit from handling Enter itself.
            return true;
        }
    }
    // Every other event, and Enter outside the boxes, goes on to the base class.
    return QDialog::eventFilter(watched, event);
}

} // namespace zivo::ui
