#pragma once

#include "core/masterdata/PickList.h"
#include "ui/common/LookupWindow.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace zivo::db {
class Database;
}

namespace zivo::ui {

class DataGrid;

// A look-up list over a PickList: the search field list ("查询条件"), the text and "刷  新 &R" that
// shows the rows whose field contains the text, the grid (read a page at a time), a choose button
// enabled when opened as a look-up (a double click chooses too) and "退 出 &Q". Choosing hands over
// the list's value of the current row; with no rows it says so and hands over nothing.
class PickListWindow : public LookupWindow
{
    Q_OBJECT

public:
    struct Texts {
        QString caption;
        QString chooseCaption; // "选  择 &X", "选 定 &X"
        QString nothingChosen; // "请选择 货品编号"
    };

    PickListWindow(db::Database &db, const masterdata::PickList &list, const Texts &texts,
                   QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    // "刷  新 &R": the rows whose chosen field contains the text (all rows for an empty text).
    void search();
    // Hands over the current row and closes.
    void chooseCurrent();

private:
    void showRows(const QString &field, const QString &text);

    db::Database &m_db;
    masterdata::PickList m_list;
    Texts m_texts;
    QComboBox *m_field = nullptr;
    QLineEdit *m_text = nullptr;
    QPushButton *m_choose = nullptr;
    DataGrid *m_grid = nullptr;
};

} // namespace zivo::ui
