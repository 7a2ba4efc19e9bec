#pragma once

#include "ui/common/WindowContext.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;

namespace zivo::ui {

// The data clearing ("数据清空"): one check box per group of tables, "全部选择" for all of them
// (the hidden ones included), and "确  定 &O" that empties the ticked groups after the user's yes.
class DataClearingWindow : public QDialog
{
    Q_OBJECT

public:
    explicit DataClearingWindow(const WindowContext &context, QWidget *parent = nullptr);

    // The box of a group by its caption; nullptr for none.
    QCheckBox *box(const QString &caption) const;
    QCheckBox *selectAllBox() const { return m_all; }
    QPushButton *okButton() const { return m_ok; }

    void clearTicked();

private:
    db::Database &m_db;
    QList<QCheckBox *> m_boxes; // in the order of DataClearing::groups()
    QCheckBox *m_all = nullptr;
    QPushButton *m_ok = nullptr;
};

} // namespace zivo::ui
