#pragma once

#include "core/common/Rights.h"
#include "ui/common/WindowContext.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QDateEdit;
class QMenu;
class QPushButton;

namespace zivo::ui {

class GoodsBrowser;
class PrintMenu;

// The goods catalogue (货品资料管理, function 2000): the tree of warehouses and categories, the two
// search panels and the grid of goods, opening with the first 50 rows; add, edit and delete under
// the operation rights and the creator rule; batch update, printing and export.
//
// The same window serves the catalogue with approval (TWmainEgGL, "货品资料(带审核与反审核功能)"):
// it opens on the unapproved goods, shows approved goods of a period, unapproved or all goods from
// its "显示数据" menu, and approves and un-approves the marked rows while approval is switched on.
class GoodsCatalogueWindow : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { Catalogue, Approval };
    static constexpr int functionCode = 2000;

    explicit GoodsCatalogueWindow(const WindowContext &context, Mode mode = Mode::Catalogue,
                                  QWidget *parent = nullptr);
    ~GoodsCatalogueWindow() override;

    Mode mode() const { return m_mode; }
    GoodsBrowser *browser() const { return m_browser; }
    QMenu *printMenu() const;
    QMenu *showMenu() const { return m_showMenu; }
    QAction *batchUpdateAction() const { return m_batchUpdate; }
    QAction *approveAction() const { return m_approve; }
    QAction *unapproveAction() const { return m_unapprove; }

    // The commands of the buttons.
    void addGoods();
    void editGoods();
    void deleteGoods();
    void askShowAll();
    void exportExcel();
    void print();
    void batchUpdate();
    // The approval variant's "显示数据" items.
    void showApproved();
    void showUnapproved();
    void showAll();
    void setApproved(bool approved);

private:
    bool creatorAllows(const QString &operation, const QString &code, const QString &name,
                       const QString &sizeText);
    void showError(const QString &text);

    WindowContext m_context;
    db::Database &m_db;
    Mode m_mode;
    QString m_title;
    QString m_shownAt;
    Rights::Operations m_rights;
    GoodsBrowser *m_browser = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_show = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_export = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    PrintMenu *m_printer = nullptr;
    QMenu *m_showMenu = nullptr;
    QAction *m_batchUpdate = nullptr;
    QAction *m_approve = nullptr;
    QAction *m_unapprove = nullptr;
};

} // namespace zivo::ui
