#pragma once

#include "core/common/Rights.h"
#include "core/masterdata/PartnerStore.h"
#include "ui/common/WindowContext.h"

#include <QWidget>
#include <memory>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace zivo::ui {

class DataGrid;
class PrintMenu;

// The customers and suppliers ("客户/厂商资料", function 2002), a multiple-document child: every
// partner in a grid, a search on any of its columns, add, edit and delete under the creator rule,
// and the print items of the list.
class PartnerListWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr QStringView windowName = u"Twgongyingshang";

    explicit PartnerListWindow(const WindowContext &context, QWidget *parent = nullptr);
    ~PartnerListWindow() override;

    DataGrid *grid() const { return m_grid; }

    // Lists the partners again with the current search, the partner of that code current when it is
    // listed.
    void refresh(const QString &currentCode = {});

    // The buttons.
    void addPartner();    // "添  加"
    void editPartner();   // "修  改"
    void deletePartner(); // "删  除"
    void previous();      // "上一个"
    void next();          // "下一个"

protected:
    void showEvent(QShowEvent *event) override;

private:
    void search();
    // The partner of the current row as the grid shows it; nothing when no row is current.
    std::optional<masterdata::Partner> currentPartner() const;
    // "还没有数据！" and "还没选种要删除的记录！": whether there is a current partner to act on.
    std::optional<masterdata::Partner> partnerToChange();
    void showFailure(const QString &text);

    WindowContext m_context;
    masterdata::PartnerStore m_store;
    Rights::Operations m_ops;
    QString m_shownAt;

    QPushButton *m_add = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_print = nullptr;
    // "&A 打印预览 " (the list as "供应商资料" and the company record as "公司信息"), grid print and
    // layout design.
    PrintMenu *m_printer = nullptr;
    QComboBox *m_field = nullptr;
    QLineEdit *m_text = nullptr;
    DataGrid *m_grid = nullptr;
};

} // namespace zivo::ui
