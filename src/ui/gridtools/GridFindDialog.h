#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zivo::ui {

class DataGrid;

// "数据查找...": finds a row of the grid whose field holds a text. On a query grid the search runs
// in the database, so it does not walk the rows in the window. The last text is kept in
// ServerConfig.ini ([FindPublic] EditName).
class GridFindDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GridFindDialog(DataGrid *grid, QWidget *parent = nullptr);

    static QString notFoundText();
    // The direction box: from the first row, or from the row after the current one.
    enum Direction { AllRows = 0, Downward = 1 };

    QLineEdit *textEdit() const { return m_text; }
    QComboBox *fieldBox() const { return m_field; }
    QComboBox *directionBox() const { return m_direction; }
    QCheckBox *wholeFieldBox() const { return m_whole; }
    QCheckBox *caseBox() const { return m_case; }

    // "查  找 (&F)": searches in the chosen direction and closes on a hit.
    void find();
    // "下一个 (&N)": searches from the row after the current one and stays open.
    void findNext();

    void done(int result) override;

private:
    bool search(int fromRow);

    DataGrid *m_grid;
    QLineEdit *m_text = nullptr;
    QComboBox *m_field = nullptr;
    QComboBox *m_direction = nullptr;
    QCheckBox *m_whole = nullptr;
    QCheckBox *m_case = nullptr;
};

} // namespace zivo::ui
