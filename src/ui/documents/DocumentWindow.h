#pragma once

#include "core/common/Rights.h"
#include "core/documents/DocumentFind.h"
#include "core/documents/DocumentStore.h"
#include "core/masterdata/GoodsPick.h"
#include "core/outside/ReportDataset.h"
#include "ui/common/WindowContext.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>

class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStandardItemModel;
class QWidget;

namespace zivo::ui {

class DataGrid;
class DocumentFindDialog;
class DocumentLinesModel;

// The entry window of one document type (Twdj_jhd ... Twdj_xsthd, and the stocktaking sheet
// Tw_pdzy), built from the type table: its tool bar, its header panel of the type's fields, its
// line grid, and the commands that create, browse, change, audit, void, delete and print the
// type's documents. Every write and every refusal goes through the type's DocumentStore, so the
// window decides nothing the store would decide differently.
//
// It has two states. Browse shows a stored document (or none) and the commands that act on it;
// editing holds a new or changed document only in the window until "保存 &S" stores it or
// "取消 &C" drops it. The browse list ("前单 &B", "后单 &N") holds the newest documents or what the
// find dialog last listed, and follows every write announced for the type.
class DocumentWindow : public QWidget, public masterdata::GoodsLineSink
{
    Q_OBJECT

public:
    enum class Mode { None = 0, New = 1, Edit = 2, Void = 3, Delete = 4 };

    DocumentWindow(const WindowContext &context, const documents::DocumentType &type,
                   QWidget *parent = nullptr);
    ~DocumentWindow() override;

    const documents::DocumentType &type() const { return m_store.type(); }
    bool isEditing() const { return m_editing; }
    Mode mode() const { return m_mode; }
    // What the window shows; a document without a type when it shows none.
    const documents::Document &document() const { return m_document; }
    QString shownNumber() const { return m_document.number(); }
    documents::DocumentStatus status() const { return m_status; }
    // The numbers of the browse list, in its order (newest first), and the current one's place.
    QStringList browseNumbers() const { return m_browse; }
    DataGrid *grid() const { return m_grid; }
    DocumentLinesModel *linesModel() const { return m_lines; }
    QMenu *auditMenu() const { return m_auditMenu; }
    QMenu *printMenu() const { return m_printMenu; }
    // The datasets handed to the report engine by the last print item.
    outside::ReportDatasets printDatasets() const { return m_printSets; }

    // Shows the stored document of that number; an empty document when there is none.
    void showDocument(const QString &number);

    // Appends lines to the document being edited, each taking the shown number, then renumbers.
    // Ignored in browse state.
    void appendLines(const QList<documents::Row> &lines);
    // The goods picker's line contract.
    bool addGoodsLine(const masterdata::GoodsPick &goods) override;

    // The tool bar's commands, as the buttons run them.
    void addDocument();
    void editDocument();
    void voidDocument();
    void deleteDocument();
    void saveDocument();
    void cancelEditing();
    void findDocuments();
    void previousDocument();
    void nextDocument();
    void showAuditMenu();
    void audit();
    void unaudit();
    void showPrintMenu();
    void printPreview(bool withPrices);
    void printDirect();
    void designLayout();
    void addLines();
    void removeLine();
    // The stocktaking sheet's commands.
    void computeBookQuantities();
    void importSelection();
    void exportToExcel();
    void openAdjustment(bool up);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildToolBar(QLayout *layout);
    QWidget *buildHeader();
    void addHeaderField(const documents::HeaderField &field, QWidget *panel, QGridLayout *grid, int &at);
    QLineEdit *addLine(const QString &column, bool readOnly);
    void buildGrid();
    void buildMenus();

    void setDocument(const documents::Document &document);
    void showHeader();
    void takeHeaderText(const QString &column, const QString &text);
    void setEditing(bool editing);
    void updateAuditMenu();
    void refillBrowseList();
    void pick(const documents::HeaderField &field);
    void rebuildFromSheet();
    void applyPartyDefaults();
    void documentsChanged(const QString &typeKey, const QString &number);
    bool operationAllowed(const QString &flag);
    void showRefusal(const documents::DocumentStore::Refusal &refusal);
    documents::DocumentStore::LogEntry logEntry(Mode mode) const;
    bool preparePrint();
    void commitGridEdit();
    void moveToNextCell();

    WindowContext m_context;
    documents::DocumentStore m_store;
    const QString m_shownAt;
    Rights::Operations m_ops;

    documents::Document m_document;
    documents::DocumentStatus m_status;
    QString m_numberBeforeEditing;
    Mode m_mode = Mode::None;
    bool m_editing = false;
    bool m_loading = false;
    bool m_quietFocus = false;

    documents::FindRequest m_request;
    QStringList m_browse;
    int m_position = -1;

    QHash<QString, QPushButton *> m_buttons; // by object name
    QList<QPushButton *> m_browseButtons, m_editingButtons;
    QWidget *m_headerPanel = nullptr;
    QWidget *m_sheetPanel = nullptr;
    QHash<QString, QLineEdit *> m_fields;             // by column, lower case
    QHash<QObject *, documents::HeaderField> m_picks; // pick-only fields
    QDateEdit *m_date = nullptr;
    QDateEdit *m_cutOff = nullptr;
    QComboBox *m_reason = nullptr;
    QCheckBox *m_includeLoans = nullptr;
    QLabel *m_statusLabel = nullptr;
    QLineEdit *m_partyField = nullptr;
    QLineEdit *m_sheetField = nullptr;

    DataGrid *m_grid = nullptr;
    DocumentLinesModel *m_lines = nullptr;
    QMenu *m_auditMenu = nullptr;
    QAction *m_auditAction = nullptr;
    QAction *m_unauditAction = nullptr;
    QMenu *m_printMenu = nullptr;
    QAction *m_addLineAction = nullptr;
    QAction *m_removeLineAction = nullptr;
    QPointer<DocumentFindDialog> m_find;

    std::unique_ptr<QStandardItemModel> m_printHeader, m_printLines, m_printParty, m_printCompany;
    outside::ReportDatasets m_printSets;
};

} // namespace zivo::ui
