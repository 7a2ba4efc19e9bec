#pragma once

#include <QDialog>

namespace zivo::ui {

// The about window: the program's picture, version, edition and the maker's contact details.
// Throws std::runtime_error when the picture cannot be read.
class AboutWindow : public QDialog
{
    Q_OBJECT

public:
    explicit AboutWindow(QWidget *parent = nullptr);
};

} // namespace zivo::ui
