#pragma once

#include "DataGrid.h"
#include "core/gridtools/GridLayout.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

namespace zivo::ui {

// "表格设置": the column settings of a grid ("网格编辑"). The full form serves the report grids,
// the reduced one (footer, frozen columns, row colour, field list with visibility, order and
// title) the document line grids. Entries of price and amount columns the rights of the grid's
// window hide are disabled, so such a column cannot be made visible here.
class GridSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    GridSettingsDialog(DataGrid *grid, DataGrid::SettingsForm form, QWidget *parent = nullptr);

    // The layout as the dialog has it now; "确  定 &O" hands it to the grid.
    gridtools::GridLayout layout() const;
    // Reads everything from the grid again ("重  置 &R").
    void reload();

    QListWidget *fieldList() const { return m_fields; }
    // The list entry of a field, nullptr when there is none.
    QListWidgetItem *fieldItem(const QString &field) const;
    // Moves the selected field: to the top, one up, one down, to the bottom.
    void moveField(int how);

    static QStringList fontNames();
    static QStringList footerTypeNames();

private:
    void showField();
    void storeField();
    void chooseColor(QPushButton *button, QColor *color);
    void paintColorButton(QPushButton *button, const QColor &color);
    int columnOfItem(const QListWidgetItem *item) const;

    DataGrid *m_grid;
    DataGrid::SettingsForm m_form;
    gridtools::GridLayout m_edit;
    bool m_loading = false;

    QCheckBox *m_footer = nullptr;
    QCheckBox *m_multiTitle = nullptr;
    QSpinBox *m_frozen = nullptr;
    QPushButton *m_oddColor = nullptr;
    QPushButton *m_evenColor = nullptr;
    QCheckBox *m_autoFit = nullptr;
    QCheckBox *m_sorting = nullptr;
    QCheckBox *m_multiSort = nullptr;
    QCheckBox *m_localSort = nullptr;
    QSpinBox *m_fontSize = nullptr;
    QComboBox *m_fontName = nullptr;
    QCheckBox *m_multiSelect = nullptr;

    QListWidget *m_fields = nullptr;
    QLineEdit *m_title = nullptr;
    QCheckBox *m_titleButton = nullptr;
    QCheckBox *m_readOnly = nullptr;
    QComboBox *m_footerType = nullptr;
    QLineEdit *m_footerText = nullptr;
    QComboBox *m_footerField = nullptr;
};

} // namespace zivo::ui
