#pragma once

#include <QString>
#include <QStringView>
#include <functional>

class QWidget;

namespace zivo::ui {

class LookupWindow;
struct WindowContext;

// The three texts a look-up window hands over; a caller uses only those it needs.
struct LookupChoice {
    QString first, second, third;
    bool operator==(const LookupChoice &) const = default;
};

// Look-up windows opened by name (the names are in core/common/LookupNames.h). Each window registers
// a factory under its name when it is built; a caller runs the look-up with a mode text and gets back
// what the window handed over. The look-up window works with the context of the window that runs it.
class NamedLookup
{
public:
    using Factory = std::function<LookupWindow *(const WindowContext &context, QWidget *parent)>;

    // Registers (or replaces) the factory of a look-up window.
    static void registerLookup(QStringView name, Factory factory);
    static bool isRegistered(QStringView name);

    // Sets the mode text, opens the named window as a modal dialog, clears the mode text when it
    // closes and returns the choice handed over: three empty texts when the user left without
    // choosing. A window closed without handing anything over leaves the previous choice, which is
    // what comes back then. An unregistered name gives three empty texts and a warning.
    static LookupChoice run(const WindowContext &context, const QString &modeText, QStringView name,
                            QWidget *parent = nullptr);

    // The mode text of the look-up under way; empty when none is.
    static QString mode();
    // The choice last handed over by any look-up window.
    static LookupChoice lastChoice();

private:
    friend class LookupWindow;
    static void handOver(const LookupChoice &choice);
};

} // namespace zivo::ui
