#include "FunctionRegistry.h"

#include "Tw_soft_i.h"
#include "ui/masterdata/CodeTableWindows.h"
#include "ui/masterdata/GoodsWindows.h"
#include "ui/masterdata/PartnerWindows.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {

// Every working window of the program. A window listed here makes its menu entries, tool-bar
// buttons and control-centre pictures open it.
void addProgramWindows()
{
    FunctionRegistry::add(u"Tw_soft_i"_s, FunctionRegistry::create<Tw_soft_i>);
    registerCodeTableWindows();
    registerPartnerWindows();
    registerGoodsWindows();
}

QHash<QString, FunctionRegistry::Factory> &registry()
{
    static QHash<QString, FunctionRegistry::Factory> factories;
    static bool filled = false;
    if (!filled) {
        filled = true;
        addProgramWindows();
    }
    return factories;
}

} // namespace

void FunctionRegistry::add(const QString &windowClass, Factory factory)
{
    registry().insert(windowClass, std::move(factory));
}

void FunctionRegistry::remove(const QString &windowClass)
{
    registry().remove(windowClass);
}

bool FunctionRegistry::contains(const QString &windowClass)
{
    return registry().contains(windowClass);
}

FunctionRegistry::Factory FunctionRegistry::factory(const QString &windowClass)
{
    return registry().value(windowClass);
}

QStringList FunctionRegistry::windowClasses()
{
    return registry().keys();
}

} // namespace zivo::ui
