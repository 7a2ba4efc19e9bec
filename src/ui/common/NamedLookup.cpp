#include "NamedLookup.h"

#include "LookupWindow.h"

#include <QDebug>
#include <QHash>
#include <QPointer>

namespace zivo::ui {

namespace {

QHash<QString, NamedLookup::Factory> &registry()
{
    static QHash<QString, NamedLookup::Factory> factories;
    return factories;
}

QString g_mode;
// Kept between look-ups: a window closed without handing over leaves the previous choice.
LookupChoice g_choice;

// The mode text for the life of one look-up. A look-up opened from inside another gets its own mode
// text and gives the outer one back.
class ModeScope
{
public:
    explicit ModeScope(const QString &mode) : m_outer(g_mode) { g_mode = mode; }
    ~ModeScope() { g_mode = m_outer; }
    ModeScope(const ModeScope &) = delete;
    ModeScope &operator=(const ModeScope &) = delete;

private:
    QString m_outer;
};

} // namespace

void NamedLookup::registerLookup(QStringView name, Factory factory)
{
    registry().insert(name.toString(), std::move(factory));
}

bool NamedLookup::isRegistered(QStringView name)
{
    return registry().contains(name.toString());
}

LookupChoice NamedLookup::run(const WindowContext &context, const QString &modeText, QStringView name,
                              QWidget *parent)
{
    const auto found = registry().constFind(name.toString());
    if (found == registry().constEnd() || !*found) {
        qWarning("NamedLookup: no look-up window is registered as \"%s\"", qUtf8Printable(name.toString()));
        return {};
    }
    const ModeScope scope(modeText);
    QPointer<LookupWindow> window = (*found)(context, parent);
    if (!window) {
        qWarning("NamedLookup: the look-up window \"%s\" could not be made", qUtf8Printable(name.toString()));
        return {};
    }
    window->exec();
    delete window.data(); // null already when the window deleted itself on closing
    return g_choice;
}

QString NamedLookup::mode()
{
    return g_mode;
}

LookupChoice NamedLookup::lastChoice()
{
    return g_choice;
}

void NamedLookup::handOver(const LookupChoice &choice)
{
    g_choice = choice;
}

} // namespace zivo::ui
