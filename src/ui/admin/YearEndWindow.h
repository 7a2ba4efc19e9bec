#pragma once

#include "ui/common/WindowContext.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace zivo::ui {

// The year-end carry-over ("年终转结"): after the user's yes it backs the database up into the
// home's BACKUP folder, then carries the stock of today over into the opening quantities and
// removes the stock-moving documents up to today. A failed backup carries nothing over.
class YearEndWindow : public QDialog
{
    Q_OBJECT

public:
    explicit YearEndWindow(const WindowContext &context, QWidget *parent = nullptr);

    QPushButton *carryButton() const { return m_carry; }
    // The backup's file name once one is written, or why none was.
    QLabel *backupLabel() const { return m_backup; }

    void carryOver();

private:
    db::Database &m_db;
    QString m_shownAt;
    QLabel *m_backup = nullptr;
    QPushButton *m_carry = nullptr;
};

} // namespace zivo::ui
