#pragma once

#include "ui/common/LookupWindow.h"
#include "ui/common/NamedLookup.h"

#include <QStringView>
#include <QTimer>

namespace zivo::test {

// A look-up window that hands over a fixed choice as soon as it is shown: a picker's stand-in.
class ChoosingLookup : public ui::LookupWindow
{
public:
    ChoosingLookup(ui::LookupChoice choice, QWidget *parent)
        : LookupWindow(parent), m_choice(std::move(choice))
    {}

protected:
    void showEvent(QShowEvent *event) override
    {
        LookupWindow::showEvent(event);
        QTimer::singleShot(0, this, [this] { choose(m_choice.first, m_choice.second, m_choice.third); });
    }

private:
    ui::LookupChoice m_choice;
};

// Makes the named look-up answer the choice.
inline void answerLookup(QStringView name, const ui::LookupChoice &choice)
{
    ui::NamedLookup::registerLookup(name, [choice](const ui::WindowContext &, QWidget *parent) {
        return new ChoosingLookup(choice, parent);
    });
}

} // namespace zivo::test
