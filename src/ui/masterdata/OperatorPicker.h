#pragma once

#include "ui/common/LookupWindow.h"

#include <memory>

class QPushButton;

namespace zivo::outside {
class AppServer;
class ClientDataSet;
} // namespace zivo::outside
namespace zivo::gridtools {
class ModelSource;
}

namespace zivo::ui {

class DataGrid;

// The operator picker ("操作员查询", look-up "GetHuoPinEditName"): the active users; a double click
// (or "选 择 &X") hands over the user code.
class OperatorPicker : public LookupWindow
{
    Q_OBJECT

public:
    // Reads the users through the application server. Throws std::exception when they cannot be read.
    explicit OperatorPicker(outside::AppServer &server, QWidget *parent = nullptr);
    ~OperatorPicker() override;

    DataGrid *grid() const { return m_grid; }
    void chooseCurrent();

private:
    std::unique_ptr<outside::ClientDataSet> m_users;
    DataGrid *m_grid = nullptr;
    gridtools::ModelSource *m_source = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_quit = nullptr;
};

} // namespace zivo::ui
