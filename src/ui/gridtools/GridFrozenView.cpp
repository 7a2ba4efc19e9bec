/*
 * Keeps a second QTableView, a child of the main view, that shares its model and selection model
 * and shows only the first count visible columns, in the same order and widths. The two vertical
 * scroll bars drive each other, so rows stay aligned. follow has to run again whenever the main
 * view's columns, model, font or row height change, and place whenever its geometry changes; place
 * returns while the view is hidden, so follow shows it first.
 */
#include "GridFrozenView.h"

#include <QHeaderView>
#include <QScrollBar>

using namespace Qt::StringLiterals;

namespace zivo::ui {

GridFrozenView::GridFrozenView(QTableView *main, QAbstractItemDelegate *delegate)
    : QTableView(main), m_main(main)
{
    setObjectName(u"frozenView"_s);
    // The view takes no focus, so keyboard input stays with the main view.
    setFocusPolicy(Qt::NoFocus);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The view shows no scroll bars of its own; its vertical position comes from the link below.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setWordWrap(false);
    setItemDelegate(delegate);
    setContextMenuPolicy(Qt::CustomContextMenu);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The link runs both ways without looping, because QScrollBar::setValue emits valueChanged
    // only when the value actually changes.
    connect(main->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, main->verticalScrollBar(), &QScrollBar::setValue);
}

void GridFrozenView::follow(int count)
{
    // The selection model is shared, so a selection made in either view shows in both.
    if (model() != m_main->model()) {
        setModel(m_main->model());
        setSelectionModel(m_main->selectionModel());
    }
    QHeaderView *header = m_main->horizontalHeader();
    QHeaderView *own = horizontalHeader();
    int shown = 0;
    // Walks the main view's visual order and moves own sections to match. Example: the main view
    // shows logical 3 first and own has it at visual 2, so it moves 2 → 0.
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        const int at = own->visualIndex(logical);
        if (at != v)
            own->moveSection(at, v);
        bool show = false;
        // Columns hidden in the main view do not count toward count. Example: with count 2 and
        // logical 0 hidden, logical 1 and 2 are shown.
        if (!header->isSectionHidden(logical)) {
            show = shown < count;
            ++shown;
        }
        own->setSectionHidden(logical, !show);
        if (show)
            own->resizeSection(logical, header->sectionSize(logical));
    }
    // The font and default row height are copied, so own rows line up with the main view's rows.
    setFont(m_main->font());
    verticalHeader()->setDefaultSectionSize(m_main->verticalHeader()->defaultSectionSize());
    show();
    place();
}

void GridFrozenView::place()
{
    if (isHidden())
        return;
    QHeaderView *own = horizontalHeader();
    int width = 0;
    // The width is the sum of the shown sections. With no vertical header and no frame, it is
    // exactly the frozen columns' width.
    for (int logical = 0; logical < own->count(); ++logical)
        if (!own->isSectionHidden(logical))
            width += own->sectionSize(logical);
    const int headerHeight = m_main->horizontalHeader()->height();
    own->setFixedHeight(headerHeight);
    const int frame = m_main->frameWidth();
    // The view is placed inside the main view's frame and covers its header plus its viewport.
    setGeometry(frame, frame, width, m_main->viewport()->height() + headerHeight);
    verticalScrollBar()->setValue(m_main->verticalScrollBar()->value());
}

} // namespace zivo::ui
