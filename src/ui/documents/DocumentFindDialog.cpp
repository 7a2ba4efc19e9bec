/*
 * Builds the find dialog around a DocumentFind for one document type: state radio buttons, the
 * shared SearchRows and a DataGrid of the type's headers. Every query goes through showRows, which
 * asks DocumentFind for the query, shows it and records the request. runQuery also emits the two
 * signals to the entry window, so the first fill in the constructor and the refresh after a change
 * stay silent. A row click emits documentChosen, while a double click and "选 定 &X" also close the
 * dialog. An event filter turns Enter in the text box into a move of focus, and Enter on the
 * search button into a click.
 */
#include "DocumentFindDialog.h"

#include "core/common/Clock.h"
#include "core/common/Prompter.h"
#include "core/common/QueryFailure.h"
#include "core/documents/DocumentEvents.h"
#include "core/gridtools/SqlTableSource.h"
#include "database/Database.h"
#include "database/DbError.h"
#include "ui/common/SearchRows.h"
#include "ui/gridtools/DataGrid.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

using documents::DocumentFind;
using documents::FindRequest;
using Kind = documents::FindRequest::Kind;

DocumentFindDialog::DocumentFindDialog(const WindowContext &context, const documents::DocumentType &type,
                                       const FindRequest &current, QWidget *parent)
    : QDialog(parent), m_context(context), m_find(type, context.database.engine()), m_request(current)
{
    setObjectName(type.find.className);
    // With delete-on-close and no modality, the dialog object is gone once closed, so any pointer
    // its opener keeps dangles afterwards unless guarded.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);

    auto *states = new QGroupBox(this);
    m_audited = new QRadioButton(u"已审核"_s, states);
    m_audited->setObjectName(u"auditedRadio"_s);
    m_notAudited = new QRadioButton(u"未审核"_s, states);
    m_notAudited->setObjectName(u"notAuditedRadio"_s);
    m_void = new QRadioButton(u"已作废"_s, states);
    m_void->setObjectName(u"voidRadio"_s);
    m_all = new QRadioButton(u"全部"_s, states);
    m_all->setObjectName(u"allRadio"_s);
    auto *stateBox = new QHBoxLayout(states);
    auto *group = new QButtonGroup(this);
    const QList<std::pair<QRadioButton *, Kind>> radios{{m_audited, Kind::Audited},
                                                        {m_notAudited, Kind::NotAudited},
                                                        {m_void, Kind::Void},
                                                        {m_all, Kind::All}};
    for (const auto &[button, kind] : radios) {
        stateBox->addWidget(button);
        group->addButton(button);
        // Only the radio that matches the starting request's kind is checked; a request of any
        // other kind leaves all four unchecked.
        button->setChecked(current.kind == kind);
        // A click on the chosen state runs its query again, as a fresh look at the list.
        connect(button, &QRadioButton::clicked, this, [this, kind] { runQuery(FindRequest::ofKind(kind)); });
    }

    const QDate today = Clock::today();
    // search is a local whose pointers are copied out below; the widgets themselves are children
    // of the dialog. The range starts on the first of the current month and ends today.
    const SearchRows search(this, states, QDate(today.year(), today.month(), 1), today, m_find.columns());
    m_from = search.from;
    m_to = search.to;
    QPushButton *datesButton = search.datesButton;
    m_field = search.field;
    m_text = search.text;
    // The filter lets Enter in the text box move the focus instead of triggering a button.
    m_text->installEventFilter(this);
    m_searchButton = search.searchButton;
    QGridLayout *filters = search.layout;

    m_grid = new DataGrid(this);
    m_grid->setObjectName(u"DBGridEh1"_s);
    m_grid->setLayoutKey(objectName(), m_grid->objectName());
    m_grid->setDatasetName(u"QDJFindMtoD3"_s);
    // Taking rows out of the list would leave the entry window's browse list behind.
    m_grid->setRowRemovalAllowed(false);

    auto *choose = new QPushButton(u"选 定 &X"_s, this);
    choose->setObjectName(u"chooseButton"_s);
    auto *quit = new QPushButton(u"退 出 &Q"_s, this);
    quit->setObjectName(u"closeButton"_s);
    // No button of the dialog is its default: Enter in the text box only brings the focus to the
    // search button, and a further Enter there runs the search (eventFilter).
    for (QPushButton *b : {datesButton, m_searchButton, choose, quit})
        b->setAutoDefault(false);
    // Because autoDefault is off, Enter on the search button would not click it by itself; the
    // filter does it.
    m_searchButton->installEventFilter(this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(choose);
    buttons->addWidget(quit);

    auto *box = new QVBoxLayout(this);
    box->addLayout(filters);
    box->addWidget(m_grid, 1);
    box->addLayout(buttons);
    resize(720, 480);

    connect(datesButton, &QPushButton::clicked, this, &DocumentFindDialog::listDates);
    connect(m_searchButton, &QPushButton::clicked, this, &DocumentFindDialog::listSearch);
    connect(choose, &QPushButton::clicked, this, &DocumentFindDialog::chooseCurrent);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid->view(), &QTableView::clicked, this,
            [this](const QModelIndex &index) { chooseRow(index.row()); });
    // The click before it has shown the document already.
    connect(m_grid->view(), &QTableView::doubleClicked, this, &QDialog::accept);
    // changed arrives for every document type; refreshAfterChange drops the others.
    connect(&documents::DocumentEvents::instance(), &documents::DocumentEvents::changed, this,
            [this](const QString &typeKey, const QString &) { refreshAfterChange(typeKey); });

    // The list as the entry window holds it; the window shows its document already.
    showRows(m_request);
    m_text->setFocus();
}

DocumentFindDialog::~DocumentFindDialog() = default;

bool DocumentFindDialog::showRows(const FindRequest &request)
{
    gridtools::GridQuery query;
    // m_find.query may throw DbError to refuse a request; the message is shown, and the old list
    // and m_request stay as they were.
    try {
        query = m_find.query(request);
    } catch (const db::DbError &e) {
        Prompter::instance().message(u"系统提示"_s, e.message(), PromptIcon::Information);
        return false;
    }
    // The request is recorded before the query runs, so a query that then fails still becomes the
    // request reported by request().
    m_request = request;
    gridtools::SqlTableSource *source = m_grid->showQuery(m_context.database, query);
    const bool ok = source->errorString().isEmpty();
    if (!ok)
        QueryFailure::show(source->errorString());
    // Even after an error, the first of any rows that are present becomes current.
    if (source->totalRows() > 0)
        m_grid->setCurrentRow(0);
    updateCaption();
    return ok;
}

void DocumentFindDialog::runQuery(const FindRequest &request)
{
    // A refused or failed query answers nothing, so the entry window's browse list is left as it
    // was.
    if (!showRows(request))
        return;
    Q_EMIT listed(m_request);
    // numberAt(0) is empty when nothing came back, which tells the window to show an empty
    // document.
    Q_EMIT documentChosen(numberAt(0));
}

void DocumentFindDialog::listDates()
{
    runQuery(FindRequest::dates(m_from->date(), m_to->date()));
}

void DocumentFindDialog::listSearch()
{
    // Index -1 (no columns at all) and an entry without data both end in the prompt below.
    const QString field = m_field->currentIndex() < 0 ? QString() : m_field->currentData().toString();
    if (field.isEmpty()) {
        Prompter::instance().message(u"系统提示"_s, QString::fromUtf16(DocumentFind::chooseCondition),
                                     PromptIcon::Information);
        return;
    }
    runQuery(FindRequest::search(field, m_text->text().trimmed()));
}

void DocumentFindDialog::chooseCurrent()
{
    // chooseRow emits only for a non-empty number, but the dialog closes either way.
    chooseRow(m_grid->currentRow());
    accept();
}

void DocumentFindDialog::chooseRow(int row)
{
    const QString number = numberAt(row);
    if (!number.isEmpty())
        Q_EMIT documentChosen(number);
}

QString DocumentFindDialog::currentNumber() const
{
    return numberAt(m_grid->currentRow());
}

QString DocumentFindDialog::numberAt(int row) const
{
    gridtools::GridSource *source = m_grid->source();
    if (!source || row < 0 || row >= source->totalRows())
        return {};
    // The number is read from the type's key column; a query without that column gives no number.
    const int column = gridtools::columnIndex(source->columns(), type().keyColumn);
    return column < 0 ? QString() : source->text(row, column).trimmed();
}

void DocumentFindDialog::refreshAfterChange(const QString &typeKey)
{
    // Type keys are compared without regard to case.
    if (typeKey.compare(type().key, Qt::CaseInsensitive) != 0)
        return;
    auto *source =
        qobject_cast<gridtools::SqlTableSource *>(m_grid->source() ? m_grid->source()->model() : nullptr);
    if (!source)
        return;
    // Read before the refresh so that the same document can be found again afterwards.
    const QString current = currentNumber();
    source->refresh();
    if (!source->errorString().isEmpty())
        QueryFailure::show(source->errorString());
    int row = -1;
    const int column = gridtools::columnIndex(source->columns(), type().keyColumn);
    if (!current.isEmpty() && column >= 0)
        row = source->find(column, {current, true, true}, 0);
    // If the document is gone, or no row was current, the first row is used; an empty result sets
    // no row.
    if (row < 0 && source->totalRows() > 0)
        row = 0;
    if (row >= 0)
        m_grid->setCurrentRow(row);
    // The caption carries the row count, which the refresh may have changed.
    updateCaption();
}

void DocumentFindDialog::updateCaption()
{
    const int count = m_grid->source() ? m_grid->source()->totalRows() : 0;
    setWindowTitle(DocumentFind::caption(type(), count));
}

bool DocumentFindDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the two watched widgets are handled here; every other event goes on to
    // QDialog.
    if ((watched == m_text || watched == m_searchButton) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Typing a text and pressing Enter moves the focus to the search button; a second
            // Enter clicks it.
            if (watched == m_text)
                m_searchButton->setFocus(Qt::TabFocusReason);
            else
                m_searchButton->click();
            // Returning true consumes the key, so the line edit and the button do not handle it as
            // well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace zivo::ui
