#pragma once

#include "core/documents/AuditOverview.h"
#include "ui/common/WindowContext.h"

#include <QWidget>
#include <optional>

class QAction;
class QDateEdit;
class QTabWidget;

namespace zivo::ui {

class DataGrid;

// "单据审核" (Tw_dj_shh): the documents of the ten everyday types for a period, in three tabs by
// state ("未审核", "已审核", "已作废"), filled by "显示数据". The grids' pop-up menus audit the
// selected documents of the first tab ("审核", Ctrl+Z) and un-audit those of the second ("反审核",
// Ctrl+X), each as its entry window would, and open a document in its entry window ("关联",
// Ctrl+L).
class AuditOverviewWindow : public QWidget
{
    Q_OBJECT

public:
    using List = documents::AuditOverview::List;

    explicit AuditOverviewWindow(const WindowContext &context, QWidget *parent = nullptr);
    ~AuditOverviewWindow() override;

    QDateEdit *fromEdit() const { return m_from; }
    QDateEdit *toEdit() const { return m_to; }
    QTabWidget *tabs() const { return m_tabs; }
    DataGrid *grid(List list) const;
    QAction *auditAction() const { return m_audit; }
    QAction *unauditAction() const { return m_unaudit; }
    // "关联" of the list's grid.
    QAction *linkAction(List list) const;

    // "显示数据": fills the three lists for the picked period.
    void showData();
    // "审核" / "反审核" of the documents selected in the first / second list, then the lists again.
    void auditSelected(bool audited);
    // "关联": the current document of the list in its entry window.
    void openCurrent(List list);

    // The documents selected in a list (the current one when none is selected).
    QList<documents::AuditOverview::Entry> selectedEntries(List list) const;

private:
    std::optional<documents::AuditOverview::Entry> entryAt(List list, int row) const;
    DataGrid *makeGrid(List list, const QString &name);
    void showList(List list);

    WindowContext m_context;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QTabWidget *m_tabs = nullptr;
    QList<DataGrid *> m_grids; // by List
    QList<QAction *> m_links;  // by List
    QAction *m_audit = nullptr;
    QAction *m_unaudit = nullptr;
    bool m_shown = false; // the lists have been filled
};

} // namespace zivo::ui
