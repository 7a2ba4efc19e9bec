#pragma once

#include "core/masterdata/PartnerStore.h"
#include "ui/common/LookupWindow.h"
#include "ui/common/WindowContext.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zivo::ui {

class DataGrid;

// The customer and supplier picker ("查询"), opened through the look-up "GetGYSName": it lists the
// partners newest code first, by kind, by creation date or by a search, and hands over the name,
// the code and the first telephone (mc, bm, dh1) of the row chosen.
class PartnerPicker : public LookupWindow
{
    Q_OBJECT

public:
    // context: the window's that runs the look-up.
    explicit PartnerPicker(const WindowContext &context, QWidget *parent = nullptr);
    ~PartnerPicker() override;

    DataGrid *grid() const { return m_grid; }

    // Lists the partners the filter selects; the caption tells how many.
    void list(const masterdata::PartnerFilter &filter);
    // "刷  新" beside the dates, and "刷  新 &R" of the search.
    void listDates();
    void listSearch();
    // "选 定 &X" and a double click.
    void chooseCurrent();
    // "编  辑 &E": asks the program for the list window, as its menu entry opens it; leaves without
    // a choice when the list is open afterwards.
    void openList();

private:
    void listKind(QRadioButton *button, const QString &kind);

    WindowContext m_context;
    masterdata::PartnerStore m_store;
    QRadioButton *m_suppliers = nullptr;
    QRadioButton *m_customers = nullptr;
    QRadioButton *m_both = nullptr;
    QRadioButton *m_all = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QComboBox *m_field = nullptr;
    QLineEdit *m_text = nullptr;
    QPushButton *m_choose = nullptr;
    DataGrid *m_grid = nullptr;
};

} // namespace zivo::ui
