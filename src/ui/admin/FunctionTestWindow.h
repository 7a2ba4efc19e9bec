#pragma once

#include "ui/common/WindowContext.h"

#include <QDialog>
#include <QHash>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace zivo::outside {
class ClientDataSet;
}
namespace zivo::admin {
class EditableTable;
class FunctionTestTools;
} // namespace zivo::admin

namespace zivo::ui {

// The maintenance dialog "功能测试" (Tw_gn_test): rights rows for a function added after the users
// were made, the function list and the rights rows as plain editable grids, the server's table list
// and function list, and SQL typed by hand (run in one transaction, rolled back whole when a
// statement fails). Its menu entry opens it without a view check, so it refuses everyone but the
// administrator itself: open() is the only way it is made.
class FunctionTestWindow : public QDialog
{
    Q_OBJECT

public:
    // The window for the administrator; for anyone else the view refusal and nullptr.
    static FunctionTestWindow *open(const WindowContext &context, QWidget *parent = nullptr);
    ~FunctionTestWindow() override;

    // The boxes of the rights-row commands: F_ID and the flags by column; the administrator's code.
    QLineEdit *functionCodeBox() const { return m_functionCode; }
    QLineEdit *flagBox(const QString &column) const { return m_flags.value(column); }
    QLineEdit *administratorCodeBox() const { return m_adminCode; }
    QPlainTextEdit *sqlBox() const { return m_sql; }
    QStandardItemModel *resultModel() const { return m_result; }
    admin::EditableTable *functionTable() const { return m_functions.get(); }
    admin::EditableTable *rightsTable() const { return m_rightsRows.get(); }

    void addRowsForEveryUser(); // "每个User1除sysop"
    void addAdministratorRow(); // "sysop-User1"
    void run();                 // "RUN": the chosen table, or the typed SQL on its page
    void listTables();          // "连接数据表"
    void listFunctions();
    void loadGoods();                            // "数据显示"
    void searchGoods(const QString &text);       // typing in "搜数据"
    QLabel *timeTaken() const { return m_time; } // "花费时间"
    QLabel *rowsShown() const { return m_rows; } // "记录数"
    QTableView *goodsGrid() const { return m_goodsGrid; }

private:
    FunctionTestWindow(const WindowContext &context, QWidget *parent);
    QWidget *makeRightsPage();
    QWidget *makeTablesPage();
    QWidget *makeServerPage();
    QWidget *makeSearchPage();
    void showOutcome(const QStringList &columns, const QList<QVariantList> &rows);

    WindowContext m_context;
    std::unique_ptr<admin::FunctionTestTools> m_tools;
    std::unique_ptr<admin::EditableTable> m_functions;
    std::unique_ptr<admin::EditableTable> m_rightsRows;

    QLineEdit *m_functionCode = nullptr;
    QHash<QString, QLineEdit *> m_flags;
    QLineEdit *m_adminCode = nullptr;
    QListWidget *m_tables = nullptr;
    QListWidget *m_functionList = nullptr;
    QTabWidget *m_runPages = nullptr;
    QPlainTextEdit *m_sql = nullptr;
    QStandardItemModel *m_result = nullptr;
    std::unique_ptr<outside::ClientDataSet> m_goods;
    QTableView *m_goodsGrid = nullptr;
    QLabel *m_time = nullptr;
    QLabel *m_rows = nullptr;
};

} // namespace zivo::ui
