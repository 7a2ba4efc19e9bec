#pragma once

namespace zivo::ui {

// The control centre as the main window's tool bar sees it. The control centre implements this
// beside being the picture board and hands itself to MainWindow::setControlCentre() when it is
// created; once it is closed (and destroyed) the tool bar's buttons for it do nothing.
class ControlCentreHook
{
public:
    virtual ~ControlCentreHook() = default;
    virtual bool isNavigationVisible() const = 0;
    virtual void setNavigationVisible(bool visible) = 0;
};

} // namespace zivo::ui
