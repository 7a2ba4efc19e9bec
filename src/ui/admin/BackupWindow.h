#pragma once

#include "ui/common/WindowContext.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace zivo::ui {

// The backup window ("数据备份"): a path for the backup file, filled with the home's BACKUP folder
// or a folder the user picks, and "备 份 &B", which writes a checked snapshot of the database
// there. Backing up needs the add or the edit right of the function.
class BackupWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int functionCode = 1004;

    explicit BackupWindow(const WindowContext &context, QWidget *parent = nullptr);

    QLineEdit *pathEdit() const { return m_path; }
    QPushButton *defaultButton() const { return m_default; }
    QPushButton *chooseButton() const { return m_choose; }
    QPushButton *backupButton() const { return m_backup; }

    void fillDefaultPath();
    void chooseFolder();
    void backUp();

private:
    db::Database &m_db;
    QLineEdit *m_path = nullptr;
    QPushButton *m_default = nullptr;
    QPushButton *m_choose = nullptr;
    QPushButton *m_backup = nullptr;
};

} // namespace zivo::ui
