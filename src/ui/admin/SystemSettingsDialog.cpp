/*
 * Builds the decimals dialog. Three spin boxes are filled from one SystemSettings read and limited
 * to 0 through SystemSettings::maxDecimals. The OK button is enabled only when the add or edit
 * right of the settings' function is not refused. save() writes all three values in one
 * SystemSettings::save call and closes the dialog only when that succeeds.
 */
#include "SystemSettingsDialog.h"

#include "core/admin/SystemSettings.h"
#include "core/app/FunctionCaption.h"
#include "core/common/Prompter.h"
#include "core/common/Rights.h"
#include "database/DbError.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

using admin::SystemSettings;

SystemSettingsDialog::SystemSettingsDialog(const WindowContext &context, QWidget *parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QString::fromUtf16(windowName));
    setWindowTitle(functionCaption(QString::fromUtf16(caption), SystemSettings::functionCode.toString()));

    // The boxes get their values only from this read; nothing rereads them while the dialog is
    // open.
    const admin::Decimals decimals = SystemSettings(m_context.database).read();

    auto makeBox = [this](const QString &name, int value) {
        auto *box = new QSpinBox(this);
        box->setObjectName(name);
        // QSpinBox clamps a value set outside its range, so a stored value above maxDecimals shows
        // as maxDecimals and a negative one as 0.
        box->setRange(0, SystemSettings::maxDecimals);
        box->setValue(value);
        return box;
    };
    m_quantity = makeBox(u"quantityDecimals"_s, decimals.quantity);
    m_price = makeBox(u"priceDecimals"_s, decimals.price);
    m_amount = makeBox(u"amountDecimals"_s, decimals.amount);

    auto *form = new QFormLayout;
    form->addRow(u"数量小数位"_s, m_quantity);
    form->addRow(u"单价小数位"_s, m_price);
    form->addRow(u"金额小数位"_s, m_amount);

    m_ok = new QPushButton(u"确  定 &O"_s, this);
    m_ok->setObjectName(u"okButton"_s);
    auto *cancel = new QPushButton(u"取  消 &C"_s, this);
    cancel->setObjectName(u"cancelButton"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);

    auto *box = new QVBoxLayout(this);
    box->addLayout(form);
    box->addLayout(buttons);

    const Rights::Operations rights =
        Rights::operations(m_context.database, SystemSettings::functionCode.toString());
    m_ok->setEnabled(Rights::notRefused(rights.add) || Rights::notRefused(rights.edit));

    connect(m_ok, &QPushButton::clicked, this, &SystemSettingsDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

SystemSettingsDialog::~SystemSettingsDialog() = default;

bool SystemSettingsDialog::save()
{
    // Called directly without the right, nothing is written.
    if (!m_ok->isEnabled())
        return false;
    // A value typed but not yet taken by its box counts as the box shows it.
    for (QSpinBox *box : {m_quantity, m_price, m_amount})
        box->interpretText();
    try {
        // The three values go in one call, in quantity, price, amount order.
        SystemSettings(m_context.database).save({m_quantity->value(), m_price->value(), m_amount->value()});
    } catch (const db::DbError &e) {
        // On a database error its message is shown and the dialog stays open with the boxes as
        // typed.
        Prompter::instance().message(u"系统提示"_s, e.message(), PromptIcon::Error);
        return false;
    }
    // The dialog closes only after the next-login notice is dismissed.
    Prompter::instance().message(u"提示！"_s, u"请退出软件重新登陆，才生效！谢谢"_s, PromptIcon::Information);
    accept();
    return true;
}

} // namespace zivo::ui
