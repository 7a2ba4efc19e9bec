#pragma once

#include "core/common/Rights.h"
#include "core/masterdata/CategoryStore.h"
#include "ui/common/WindowContext.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;

namespace zivo::ui {

class DataGrid;

// The goods categories (中分类, function 2001): the list of categories with their warehouses; add,
// edit and delete under the operation rights. Deleting a category deletes its goods with it.
class GoodsCategoriesWindow : public QDialog
{
    Q_OBJECT

public:
    static constexpr int functionCode = 2001;

    explicit GoodsCategoriesWindow(const WindowContext &context, QWidget *parent = nullptr);

    DataGrid *grid() const { return m_grid; }
    bool isEditing() const { return m_editing; }

    // The buttons.
    void add();
    void edit();
    void remove();
    void save();
    void cancel();

private:
    void reload(int selectId = -1);
    void setEditing(bool editing);
    void showCurrent();
    const masterdata::Category *current() const;

    db::Database &m_db;
    Rights::Operations m_rights;
    QString m_shownAt;
    QList<masterdata::Category> m_categories;
    QStandardItemModel *m_model = nullptr;
    DataGrid *m_grid = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_warehouse = nullptr;
    QList<QPushButton *> m_browseButtons;
    QList<QPushButton *> m_editButtons;
    bool m_editing = false;
    bool m_adding = false;
};

} // namespace zivo::ui
