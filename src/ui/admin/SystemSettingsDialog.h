#pragma once

#include "ui/common/WindowContext.h"

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace zivo::ui {

// The system settings Tw_xt_sz: the decimals of quantities, unit prices and amounts, each 0 to 4.
// "确  定 &O" (with the add or edit right of the settings' function) stores them and tells that
// they count from the next login; "取  消 &C" leaves without saving.
class SystemSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr auto windowName = u"Tw_xt_sz";
    static constexpr auto caption = u"系统设置";

    // Reads the settings; throws std::exception when they cannot be read (the main window shows why).
    SystemSettingsDialog(const WindowContext &context, QWidget *parent = nullptr);
    ~SystemSettingsDialog() override;

    QSpinBox *quantityBox() const { return m_quantity; }
    QSpinBox *priceBox() const { return m_price; }
    QSpinBox *amountBox() const { return m_amount; }

    // "确  定 &O": false when nothing was stored.
    bool save();

private:
    WindowContext m_context;
    QSpinBox *m_quantity = nullptr;
    QSpinBox *m_price = nullptr;
    QSpinBox *m_amount = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace zivo::ui
