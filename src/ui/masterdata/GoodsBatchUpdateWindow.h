#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;

namespace zivo::db {
class Database;
}

namespace zivo::ui {

// "数据批量更新" of the catalogue's grid (administrator only): sets warehouse, category and ABC class,
// or one chosen column, on every goods row the user marked.
class GoodsBatchUpdateWindow : public QDialog
{
    Q_OBJECT

public:
    // codes: the goods codes of the marked rows.
    GoodsBatchUpdateWindow(db::Database &db, const QStringList &codes, QWidget *parent = nullptr);

    const QStringList &codes() const { return m_codes; }
    // The note under the buttons ("温馨提示：…").
    QString note() const;

    // "开始更新 &O" of the two ways.
    void updatePlace();
    void updateColumn();

private:
    void fillCategories();

    db::Database &m_db;
    QStringList m_codes;
    QComboBox *m_warehouse = nullptr;
    QComboBox *m_category = nullptr;
    QComboBox *m_class = nullptr;
    QComboBox *m_column = nullptr;
    QLineEdit *m_value = nullptr;
    QLabel *m_note = nullptr;
};

} // namespace zivo::ui
