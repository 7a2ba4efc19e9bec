#pragma once

#include "core/documents/DocumentFind.h"
#include "ui/common/WindowContext.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zivo::ui {

class DataGrid;

// The find dialog of a document type ("查找 &F" of its entry window): one dialog for every type,
// named after the type's find dialog ("Twfind1", ..., "Tw_fd_pd"). It lists the type's headers by
// audit state, by a date range or by a text in one column, and answers its entry window: after
// each query the list the window's browse list takes (listed) and the first document found, and
// on a click the document of that row (documentChosen). Not modal; it frees itself when closed,
// and closing changes neither the shown document nor the browse list.
//
// When a document of its type is stored, changed or deleted elsewhere, the list runs its query
// again at once and keeps the current document's row; that answers nothing to the entry window.
class DocumentFindDialog : public QDialog
{
    Q_OBJECT

public:
    // current: what the entry window's browse list holds now (its newest documents, or the last
    // search), shown until the first query of the dialog.
    DocumentFindDialog(const WindowContext &context, const documents::DocumentType &type,
                       const documents::FindRequest &current = {}, QWidget *parent = nullptr);
    ~DocumentFindDialog() override;

    const documents::DocumentType &type() const { return m_find.type(); }
    DataGrid *grid() const { return m_grid; }
    // What the list shows now.
    const documents::FindRequest &request() const { return m_request; }
    // The number of the grid's current row; empty without one.
    QString currentNumber() const;

    // Runs a query, shows its rows and answers the entry window (listed, then documentChosen with
    // the first row's number, empty for an empty result). A refused or failed query says so.
    void runQuery(const documents::FindRequest &request);
    // "刷  新" beside the dates, and "刷  新 &R" of the search.
    void listDates();
    void listSearch();
    // "选 定 &X": answers the current row's document and closes.
    void chooseCurrent();

Q_SIGNALS:
    // The entry window's browse list now holds what this request selects.
    void listed(const documents::FindRequest &request);
    // The entry window shows the document of this number; empty: an empty document.
    void documentChosen(const QString &number);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the request's rows; false when the query was refused or failed (said so).
    bool showRows(const documents::FindRequest &request);
    void refreshAfterChange(const QString &typeKey);
    void chooseRow(int row);
    QString numberAt(int row) const;
    void updateCaption();

    WindowContext m_context;
    documents::DocumentFind m_find;
    documents::FindRequest m_request;
    QRadioButton *m_audited = nullptr;
    QRadioButton *m_notAudited = nullptr;
    QRadioButton *m_void = nullptr;
    QRadioButton *m_all = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_to = nullptr;
    QComboBox *m_field = nullptr;
    QLineEdit *m_text = nullptr;
    QPushButton *m_searchButton = nullptr;
    DataGrid *m_grid = nullptr;
};

} // namespace zivo::ui
