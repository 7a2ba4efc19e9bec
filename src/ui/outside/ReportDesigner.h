/*
 * Declares the layout designer dialog, which works on its own copies of a report layout and of the
 * datasets used for its preview. Widgets are grouped by the page, header-field and table-column
 * tabs that the three build methods return. The private fill, load and store methods move values
 * between those widgets and m_layout. A printer owned through a unique pointer sits beside the
 * preview widget and a timer.
 */
#pragma once

#include "core/outside/ReportDataset.h"
#include "core/outside/ReportLayout.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPrintPreviewWidget;
class QPrinter;
class QSpinBox;
class QTimer;

namespace zivo::ui {

// The layout designer: title, page, header fields and table columns of one layout file, with a
// live preview on the window's datasets. "保存" writes the file.
class ReportDesigner : public QDialog
{
    Q_OBJECT

public:
    ReportDesigner(const QString &filePath, const outside::ReportLayout &layout,
                   const outside::ReportDatasets &datasets, QWidget *parent = nullptr);
    // Declared out of line because m_printer is a unique pointer to QPrinter, which is only
    // forward-declared here. The destructor has to be compiled where that type is complete.
    ~ReportDesigner() override;

    // A reference into the dialog's own copy, so it is valid only while the dialog lives.
    const outside::ReportLayout &layout() const { return m_layout; }
    QString filePath() const { return m_filePath; }
    bool isModified() const { return m_modified; }

    // Writes the layout to its file; a failure is told to the user.
    bool save();
    bool saveAs(const QString &path);

    // Closing asks whether to save changes.
    void reject() override;

private:
    QWidget *buildPageTab();
    QWidget *buildHeaderTab();
    QWidget *buildTableTab();
    void loadPage();
    void fillDatasetCombos();
    void fillFieldCombos();
    void fillHeaderList();
    void fillColumnList();
    void loadHeaderField();
    void loadColumn();
    void storeHeaderField();
    void storeColumn();
    void addHeaderField();
    void addColumn();
    void changed();
    void refreshPreview();
    void updateWindowTitle();
    void askSaveAs();
    // Searches by name among the dialog's copies in m_datasets, so the pointer refers into that
    // container.
    const outside::ReportDataset *dataset(const QString &name) const;

    // Held by value, as are the layout and datasets below; the dialog never edits the caller's
    // objects.
    QString m_filePath;
    outside::ReportLayout m_layout;
    outside::ReportDatasets m_datasets;
    bool m_modified = false;
    bool m_loading = false;

    // Page
    QLineEdit *m_title = nullptr;
    QDoubleSpinBox *m_titleSize = nullptr;
    QLineEdit *m_company = nullptr;
    QDoubleSpinBox *m_fontSize = nullptr;
    QComboBox *m_paper = nullptr;
    QComboBox *m_orientation = nullptr;
    // Four margin spin boxes, value-initialized to null pointers like the other widget fields.
    QDoubleSpinBox *m_margins[4] = {};
    QLineEdit *m_summary = nullptr;
    QLineEdit *m_footer = nullptr;

    // Header fields
    QComboBox *m_headerDataset = nullptr;
    QSpinBox *m_perLine = nullptr;
    QComboBox *m_headerAddField = nullptr;
    QListWidget *m_headerList = nullptr;
    QLineEdit *m_headerLabel = nullptr;
    QLineEdit *m_headerValue = nullptr;

    // Table columns
    QComboBox *m_tableDataset = nullptr;
    QLineEdit *m_sumLabel = nullptr;
    QComboBox *m_columnAddField = nullptr;
    QListWidget *m_columnList = nullptr;
    QComboBox *m_columnField = nullptr;
    QLineEdit *m_columnTitle = nullptr;
    QDoubleSpinBox *m_columnWidth = nullptr;
    QComboBox *m_columnAlign = nullptr;
    QSpinBox *m_columnDecimals = nullptr;
    QLineEdit *m_columnDate = nullptr;
    QCheckBox *m_columnSum = nullptr;

    QLabel *m_status = nullptr;
    // The only owned member apart from the value copies; the widget pointers are plain pointers.
    std::unique_ptr<QPrinter> m_printer;
    QPrintPreviewWidget *m_preview = nullptr;
    QTimer *m_previewTimer = nullptr;
};

} // namespace zivo::ui
