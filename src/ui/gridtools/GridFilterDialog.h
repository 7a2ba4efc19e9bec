#pragma once

#include "core/gridtools/FilterCondition.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace zivo::ui {

class DataGrid;

// "自定义筛选": conditions on the grid's fields, linked by "并且" and "或者", applied to the grid's
// rows (in the database for a query grid). The list of a dataset is kept for the program's run
// under the window's name + "." + the dataset's name.
class GridFilterDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GridFilterDialog(DataGrid *grid, QWidget *parent = nullptr);

    static QString noDatasetText();
    static QString addQuestion();
    // A comparison on a number column with a value that is no number.
    static QString notNumberText(const QString &fieldLabel, const QString &value);

    QString storeKey() const { return m_key; }
    gridtools::FilterConditions conditions() const { return m_conditions; }

    QComboBox *fieldBox() const { return m_field; }
    QComboBox *operatorBox() const { return m_operator; }
    QLineEdit *valueEdit() const { return m_value; }
    QRadioButton *andButton() const { return m_and; }
    QRadioButton *orButton() const { return m_or; }
    QListWidget *conditionList() const { return m_list; }

    void addCondition();
    void deleteCondition();
    void replaceCondition();
    void clearConditions();
    // Loads a line of the list back into the editors (double click).
    void loadCondition(int row);
    // "筛    选": stores the list for the dataset, applies it and closes. A list that compares a
    // number column with no number is refused and filters nothing.
    void applyFilter();

private:
    bool editedCondition(gridtools::FilterCondition *condition) const;
    // False, after saying so, when the condition compares a number column with no number.
    bool numberChecked(const gridtools::FilterCondition &condition) const;
    void showConditions();

    DataGrid *m_grid;
    QString m_key;
    gridtools::FilterConditions m_conditions;
    QComboBox *m_field = nullptr;
    QComboBox *m_operator = nullptr;
    QLineEdit *m_value = nullptr;
    QRadioButton *m_and = nullptr;
    QRadioButton *m_or = nullptr;
    QListWidget *m_list = nullptr;
};

} // namespace zivo::ui
