#pragma once

#include "FilterCondition.h"

namespace zivo::gridtools {

// The custom filter conditions of each dataset, kept for the program's run under the owning
// window's name + "." + the dataset's name.
class FilterStore
{
public:
    static QString key(const QString &windowName, const QString &datasetName);
    static FilterConditions conditions(const QString &key);
    static void setConditions(const QString &key, const FilterConditions &conditions);
    static void clear();
};

} // namespace zivo::gridtools
