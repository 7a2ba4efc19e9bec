#include "FilterRow.h"

using namespace Qt::StringLiterals;

namespace zivo::gridtools {

SqlCondition filterRowSql(const FilterRowValues &values, const QList<GridColumn> &columns, db::Engine engine,
                          int exceptColumn)
{
    SqlCondition condition;
    QStringList parts;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        if (it.key() == exceptColumn)
            continue;
        if (it.key() < 0 || it.key() >= columns.size()) {
            parts << u"1 = 0"_s;
            continue;
        }
        // The text the grid shows, so a value chosen from the list finds every row that shows it.
        parts << sqlFieldText(columns.at(it.key()), engine) + u" = ?"_s;
        // A null text would bind as NULL and match nothing; the empty text is the blank cell.
        condition.values << (it.value().isNull() ? QString(u""_s) : it.value());
    }
    condition.sql = parts.join(u" AND "_s);
    return condition;
}

bool filterRowAccepts(const FilterRowValues &values, const std::function<QString(int)> &text,
                      int exceptColumn)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (it.key() != exceptColumn && text(it.key()) != it.value())
            return false;
    return true;
}

} // namespace zivo::gridtools
