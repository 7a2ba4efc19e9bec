#pragma once

#include <QString>
#include <vector>

namespace zivo::db {

// The function groups and functions of a new installation (tables Wwl_dj_leibie and wwl_dj), in the
// order and grouping of the main menu. Hidden groups and functions are stored with S_ID "F".
struct FunctionGroup {
    int id;
    QString name;
    bool hidden;
};

struct FunctionEntry {
    QString code;
    QString name;
    int groupId;
    bool hidden;
};

const std::vector<FunctionGroup> &functionGroups();
const std::vector<FunctionEntry> &functionEntries();

} // namespace zivo::db
