#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <vector>

namespace zivo::masterdata {

// How a field of a code table is typed in the edit area.
enum class FieldInput {
    Text,      // anything
    Number,    // digits and one "."; stored as a number, empty as nothing
    Telephone, // digits and "-"
    Automatic, // filled by the program (the identity, the date a rate was adjusted); never typed
};

// One column of a code table, in the order the grid shows it.
struct CodeField {
    QString column;            // the table's column (a code constant)
    QString title;             // grid title and edit-area label
    bool gridReadOnly = false; // the grid never edits it in place
    FieldInput input = FieldInput::Text;
    QString emptyMessage; // not empty: the field must be filled, else this is shown

    bool isNumber() const { return input == FieldInput::Number; }
};

// What a column is handed over to the window that opened a look-up: the value of a column, or an
// empty text when the column is empty.
using HandedOver = std::array<QString, 3>;

// One member of the code-table family: a small master table kept in one modal window of the common
// design, which is also the look-up list other windows open by name. Adding a code table is adding
// a row to codeTables().
struct CodeTable {
    QString windowName;      // "Twck": the window class, the menu's target and the registry key
    QString caption;         // "仓库资料"; the window shows it with "(ID." + code + ")"
    QString functionCode;    // "2003": keys the rights
    QString table;           // "wwl_ck"
    QString identityColumn;  // "ckid": largest plus one, 1000 for the first row
    QString nameColumn;      // "ck": unique among the rows when a row is added
    QList<CodeField> fields; // grid order; the identity first

    QString nameEmptyMessage;     // "仓库名称 不能为空"
    QString nameTakenMessage;     // "仓库名称 已经存在。"
    QString choosePrompt;         // shown when choosing from an empty list; empty: nothing is shown
    HandedOver handedOver;        // columns handed over on choosing (first, second, third)
    QString lookupName;           // "GetCkName"; empty for a table no window looks up
    QString noRowsToEdit;         // "没有您要编辑的记录。" or "没有记录可编辑。"
    QString deleteQuestion;       // "请确认是否要删除" or "请确认是否要删除？"
    QString stampOnAdd;           // a date column a new row gets today in (the rate adjustment date)
    bool cascadesToGoods = false; // warehouses: deleting or renaming one reaches categories and goods
    bool escapeCloses = false;    // Esc closes the window
    int editAreaHeight = 70;      // height of the edit area while editing
    // Processing centres: the "..." of the edit area picks a supplier (look-up "GetGYSName") into
    // these two columns.
    QString partnerCodeColumn;
    QString partnerNameColumn;

    // Index of the column in fields (letter case ignored), -1 when it is not one of them.
    int fieldIndex(QStringView column) const;
    int identityIndex() const { return fieldIndex(identityColumn); }
    int nameIndex() const { return fieldIndex(nameColumn); }
};

// Every member, in the order of the master-data menu.
const std::vector<CodeTable> &codeTables();
// The member of that window name, nullptr when there is none.
const CodeTable *findCodeTable(QStringView windowName);

// Texts shared by every member.
namespace codetexts {
inline constexpr char16_t noRowsToDelete[] = u"没有记录可删除";
inline constexpr char16_t renameQuestion[] = u"确认要保存吗？";
} // namespace codetexts

} // namespace zivo::masterdata
