#pragma once

#include "core/common/Rights.h"
#include "core/masterdata/CodeTableStore.h"
#include "ui/common/LookupWindow.h"
#include "ui/common/WindowContext.h"

#include <QHash>
#include <memory>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QToolButton;

namespace zivo::gridtools {
class ModelSource;
}

namespace zivo::ui {

class DataGrid;

// The window of every code table (warehouses, departments, employees, units, payment terms, delivery
// methods, currencies, tax types, processing centres): a grid of the rows and an edit area, driven by
// the table's member descriptor (core/masterdata/CodeTables.h). Opened from the menu it maintains the
// table; opened as a look-up it also hands the chosen row over.
//
// Two states: browsing (grid, "增 加 &A", "编 辑 &E", "删 除 &D", "退 出 &Q"; "选 择 &X" when
// opened as a look-up) and editing (the edit area, "保 存 &S", "取 消 &C"); every change of state
// flips all of them.
class CodeTableDialog : public LookupWindow
{
    Q_OBJECT

public:
    // Reads the rights and the rows on the context's database. Throws std::exception when the rows
    // cannot be read (the main window shows why).
    CodeTableDialog(const WindowContext &context, const masterdata::CodeTable &table,
                    QWidget *parent = nullptr);
    ~CodeTableDialog() override;

    const masterdata::CodeTable &table() const { return m_table; }
    bool isEditing() const { return m_editing; }
    DataGrid *grid() const { return m_grid; }
    // The edit-area box of a column; nullptr for the identity.
    QLineEdit *editor(const QString &column) const;
    // The grid's current row as the window shows it; empty when there are no rows.
    masterdata::CodeRow currentRow() const;
    int rowCount() const;

    // The buttons, as a user presses them.
    void addRow();
    void editRow();
    void deleteRow();
    void save();
    void cancelEditing();
    void chooseCurrent();
    void quit();
    // "..." of the processing centres: picks the outside processor from the suppliers.
    void pickPartner();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPushButton *makeButton(const QString &text, const QString &name, void (CodeTableDialog::*slot)());
    QWidget *makeEditArea();
    void setEditing(bool editing);
    void reload(const QString &identity = {});
    void selectIdentity(const QString &identity);
    void fillEditors(const masterdata::CodeRow &row);
    masterdata::CodeRow editedValues() const;
    QString currentIdentity() const;
    QString currentName() const;
    void showStoreResult(const masterdata::CodeTableResult &result);

    WindowContext m_context;
    const masterdata::CodeTable &m_table;
    std::unique_ptr<masterdata::CodeTableStore> m_store;
    Rights::Operations m_rights;

    DataGrid *m_grid = nullptr;
    QStandardItemModel *m_model = nullptr;
    gridtools::ModelSource *m_source = nullptr;
    QList<masterdata::CodeRow> m_rows;
    QWidget *m_editArea = nullptr;
    QHash<QString, QLineEdit *> m_editors; // by column, lower case
    QToolButton *m_partnerButton = nullptr;

    QPushButton *m_addButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_chooseButton = nullptr;
    QPushButton *m_quitButton = nullptr;

    bool m_editing = false;
    bool m_adding = false;
    QString m_editedIdentity;
    QString m_rememberedName; // the name when editing began: a renamed warehouse asks first
};

} // namespace zivo::ui
