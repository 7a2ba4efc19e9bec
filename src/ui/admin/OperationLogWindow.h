#pragma once

#include "ui/common/WindowContext.h"

#include <QColor>
#include <QDate>
#include <QWidget>

class QDateEdit;
class QPushButton;

namespace zivo::ui {

class DataGrid;

// The operation-log viewer Tw_xtrj: the log rows of a period of days ("显示数据"), newest first,
// removals in red and changes in fuchsia; export ("导出Excel"), and for the administrator alone a
// backup export ("日记备份") and the clearing of the rows listed ("日记清空"); grid print.
//
// "显示数据" needs the add, edit or delete right of the log's function; export and print follow
// the rights the window holds. Export, backup and clearing work on what was shown, so they need a
// list first; the clearing removes exactly the rows of the period last shown.
class OperationLogWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr auto windowName = u"Tw_xtrj";
    static constexpr auto caption = u"系统日记";

    OperationLogWindow(const WindowContext &context, QWidget *parent = nullptr);
    ~OperationLogWindow() override;

    DataGrid *grid() const { return m_grid; }

    // The buttons, as a user presses them: each does nothing where its button is disabled or hidden.
    bool showData();
    bool exportData();
    bool backUp();
    bool clearLog();
    void print();

    // The text colour of a row with that action (invalid: the grid's own).
    static QColor actionColor(const QString &action);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool list(const QDate &from, const QDate &to);
    bool exportAs(const QString &noDataText);

    WindowContext m_context;
    bool m_administrator = false;
    bool m_hasShown = false;
    QDate m_shownFrom, m_shownTo;

    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QPushButton *m_show = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_backup = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_print = nullptr;
    DataGrid *m_grid = nullptr;
};

} // namespace zivo::ui
