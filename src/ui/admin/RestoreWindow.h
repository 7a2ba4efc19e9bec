#pragma once

#include "ui/common/WindowContext.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace zivo::ui {

// The restore window ("系统数据恢复"): a backup file picked from the home's BACKUP folder, and
// "恢 复 &R", which checks it, keeps a backup of the current data and puts the file's data in its
// place. After a restore the program ends, since every open window holds data that is gone.
// Restoring needs the add or the edit right of the function.
class RestoreWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int functionCode = 1005;

    explicit RestoreWindow(const WindowContext &context, QWidget *parent = nullptr);

    QLineEdit *pathEdit() const { return m_path; }
    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *restoreButton() const { return m_restore; }

    void chooseFile();
    void restore();

Q_SIGNALS:
    // The data was replaced and the user was told; the application quits on it.
    void programMustEnd();

private:
    db::Database &m_db;
    QLineEdit *m_path = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_restore = nullptr;
};

} // namespace zivo::ui
