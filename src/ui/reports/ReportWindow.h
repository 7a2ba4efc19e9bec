#pragma once

#include "core/reports/ReportDefinition.h"
#include "ui/common/WindowContext.h"

#include <QList>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QToolButton;

namespace zivo::ui {

class DataGrid;
class PrintMenu;

// The window of every report definition, made from it: the period or the cut-off date, the party
// box with its picker (or a name typed by hand), the stock reports' warehouse, category and item
// code, "清除已作废数据", the report's exclusive choices and its options; "显示数据", which pages
// the report's rows into the grid (counting them on a worker's connection while the wait popup
// shows); voided rows in red; the filter row; print and export named after the title. Its
// objectName is the report's window class, its caption ends with "(ID." + code + ")".
//
// The stock reports (those with the goods boxes) keep the last warehouse, category and item code
// in the report settings file under the report's section, and read warehouse and category back
// when they open. They have no status bar and no filter row.
//
// What the user chose and whether data was shown last for the program's run: a reopened window
// shows its report again with the values of its last run, as the definition's `reopened` says.
class ReportWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr auto voidHint = u"**提示：在网格内红色字体为已作废数据。";
    static constexpr auto filterHint = u"温馨提示：用鼠标单击每个单元格的小三角符号,选择您要的数据即可。";

    ReportWindow(const reports::ReportDefinition &report, const WindowContext &context,
                 QWidget *parent = nullptr);
    ~ReportWindow() override;

    const reports::ReportDefinition &report() const { return m_report; }
    DataGrid *grid() const { return m_grid; }

    // The filter values as the controls hold them.
    reports::ReportValues values() const;
    // "显示数据": runs the report with the values the controls hold. False when it ran nothing (a
    // party name typed without a pick where the report asks for both) or failed (told to the user).
    bool showData();
    // The text of the status bar's second panel after a run.
    QString countText() const;
    static QString countText(const reports::ReportValues &values, int rows);

    // Forgets what every report window remembered for the run (tests start from a fresh run).
    static void forgetRuns();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool run(const reports::ReportValues &values);
    // An option that works on the result shown was ticked or unticked: that result again with the
    // options ticked now.
    void rerunWithOptions(const reports::ReportOption &option);
    void fillCategories(const QString &warehouse);
    void rememberItems(const reports::ReportValues &values) const;
    void pickParty();
    void pickItem();
    void setFilterRowWanted(bool wanted);
    void clearFilters();
    void enableOutput(bool enabled);

    reports::ReportDefinition m_report;
    WindowContext m_context;

    bool m_stockWindow = false;
    reports::ReportValues m_shown; // the values of the result shown
    bool m_hasShown = false;

    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QDateEdit *m_cutOff = nullptr;
    QComboBox *m_warehouse = nullptr;
    QComboBox *m_category = nullptr;
    QLineEdit *m_itemCode = nullptr;
    QToolButton *m_itemPick = nullptr;
    QList<QCheckBox *> m_options; // in the order of the definition's options
    QLineEdit *m_partyName = nullptr;
    QLineEdit *m_partyCode = nullptr; // hidden: the code the picker handed over; none without a picker
    QToolButton *m_partyPick = nullptr;
    QCheckBox *m_clearVoided = nullptr;
    QButtonGroup *m_choices = nullptr;
    QPushButton *m_show = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_export = nullptr;
    QCheckBox *m_filterRow = nullptr;
    QLabel *m_filterHint = nullptr;
    QCheckBox *m_clearFilters = nullptr;
    DataGrid *m_grid = nullptr;
    PrintMenu *m_printer = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_hintPanel = nullptr; // only where rows can be voided
    QLabel *m_countPanel = nullptr;
};

// Registers a report window under each report's window class, so their menu entries open them.
void registerReportWindows();

} // namespace zivo::ui
