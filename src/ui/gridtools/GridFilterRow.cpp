/*
 * Lays a strip of combo boxes, one per model column, over the lower part of the view's horizontal
 * header. Each box refills itself from m_values just before its popup opens, and a pick emits
 * chosen with the item's data; the "全部" item carries no data, so it reports all. setActive grows
 * the header and top-aligns its titles, and place sizes the header, puts the strip just above the
 * viewport and lays each box over its column's visible part. Header and scroll bar signals, and
 * the view's resize, call place again.
 */
#include "GridFilterRow.h"

#include "FrozenColumns.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {

// A list that reads its values when it opens.
class FilterBox : public QComboBox
{
public:
    FilterBox(QWidget *parent, std::function<void()> beforePopup)
        : QComboBox(parent), m_beforePopup(std::move(beforePopup))
    {}

    // Runs the callback on every opening, so the values come fresh from the source each time.
    void showPopup() override
    {
        m_beforePopup();
        QComboBox::showPopup();
    }

private:
    std::function<void()> m_beforePopup;
};

} // namespace

GridFilterRow::GridFilterRow(QTableView *view) : QWidget(view), m_view(view)
{
    setObjectName(u"filterRow"_s);
    setAutoFillBackground(true);
    // Stays hidden until setActive(true).
    hide();
    QHeaderView *header = view->horizontalHeader();
    // All four signals call place, which returns at once while the row is inactive.
    const auto follow = [this] { place(); };
    connect(header, &QHeaderView::sectionResized, this, follow);
    connect(header, &QHeaderView::sectionMoved, this, follow);
    connect(header, &QHeaderView::geometriesChanged, this, follow);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
    view->installEventFilter(this);
}

GridFilterRow::~GridFilterRow() = default;

QString GridFilterRow::allText()
{
    return u"全部"_s;
}

QString GridFilterRow::blankText()
{
    return u"(空白)"_s;
}

void GridFilterRow::setColumnCount(int count)
{
    // Rebuilding drops every box and the value chosen in it; each new box starts with only "全部".
    qDeleteAll(m_boxes);
    m_boxes.clear();
    for (int column = 0; column < count; ++column) {
        auto *box = new FilterBox(this, [this, column] { fill(column); });
        box->setObjectName(u"filter%1"_s.arg(column));
        box->addItem(allText());
        connect(box, &QComboBox::activated, this, [this, box, column](int index) {
            // Only "全部" lacks item data, so its value is invalid and all is true. The blank entry
            // carries an empty string, which is valid. Example: picking "(空白)" emits text "" with
            // all false.
            const QVariant value = box->itemData(index);
            Q_EMIT chosen(column, value.toString(), !value.isValid());
        });
        m_boxes << box;
    }
    place();
}

QComboBox *GridFilterRow::box(int column) const
{
    return m_boxes.value(column);
}

void GridFilterRow::showChosen(int column, const QString &text)
{
    QComboBox *box = m_boxes.value(column);
    if (!box)
        return;
    // The box sends no change signals while it is set from outside.
    const QSignalBlocker block(box);
    // A null text means "全部", while an empty text means the blank value. Example: QString()
    // selects index 0, and "" selects or appends "(空白)".
    if (text.isNull()) {
        box->setCurrentIndex(0);
        return;
    }
    int at = box->findData(text);
    if (at < 0) {
        // A value not in the list yet, for example before the list has first opened, is appended
        // with itself as data.
        box->addItem(text.isEmpty() ? blankText() : text, text);
        at = box->count() - 1;
    }
    box->setCurrentIndex(at);
}

void GridFilterRow::fill(int column)
{
    QComboBox *box = m_boxes.value(column);
    if (!box)
        return;
    // Read before clearing. It is invalid while "全部" is current, and then the box returns to index
    // 0.
    const QVariant current = box->currentData();
    // Without a value source, only "全部" is listed.
    const QStringList values = m_values ? m_values(column) : QStringList();
    const QSignalBlocker block(box);
    box->clear();
    box->addItem(allText());
    for (const QString &value : values)
        box->addItem(value.isEmpty() ? blankText() : value, value);
    int at = 0;
    if (current.isValid()) {
        at = box->findData(current);
        // A value beyond the list's limit stays chosen.
        if (at < 0) {
            box->addItem(current.toString().isEmpty() ? blankText() : current.toString(), current);
            at = box->count() - 1;
        }
    }
    box->setCurrentIndex(at);
}

void GridFilterRow::setFrozenColumns(int count)
{
    m_frozen = count;
    place();
}

int GridFilterRow::rowHeight() const
{
    // Before any box exists, the height is the font height + 8. Example: a 16 px font gives 24.
    return m_boxes.isEmpty() ? fontMetrics().height() + 8 : m_boxes.first()->sizeHint().height();
}

void GridFilterRow::setActive(bool active)
{
    // Repeated calls are ignored, so m_alignment is saved once and is not overwritten with the top
    // alignment set here.
    if (active == m_active)
        return;
    m_active = active;
    QHeaderView *header = m_view->horizontalHeader();
    if (active) {
        m_alignment = header->defaultAlignment();
        // The titles keep to the upper part of the title row; the lists take the lower part.
        header->setDefaultAlignment((m_alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
        show();
        place();
    } else {
        hide();
        header->setDefaultAlignment(m_alignment);
        // Takes back the minimum height place set. updateGeometries is a protected slot of
        // QTableView, so it is invoked through the meta-object.
        header->setMinimumHeight(0);
        QMetaObject::invokeMethod(m_view, "updateGeometries");
    }
}

bool GridFilterRow::eventFilter(QObject *watched, QEvent *event)
{
    // The view lays out its viewport after its own resize handling: follow it then.
    if (watched == m_view && event->type() == QEvent::Resize)
        QMetaObject::invokeMethod(this, &GridFilterRow::place, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void GridFilterRow::place()
{
    // setMinimumHeight and updateGeometries can emit geometriesChanged, which is connected to
    // place; m_placing stops that nested call.
    if (!m_active || m_placing)
        return;
    m_placing = true;
    QHeaderView *header = m_view->horizontalHeader();
    const int height = rowHeight();
    // The title row grows by the filter row; the view lays its viewport below both.
    const int wanted = header->sizeHint().height() + height;
    if (header->minimumHeight() != wanted) {
        header->setMinimumHeight(wanted);
        QMetaObject::invokeMethod(m_view, "updateGeometries");
    }
    const QRect viewport = m_view->viewport()->geometry();
    // The strip sits in the view's coordinates, right above the viewport's top, in the header's
    // grown lower part. Example: viewport top 47 and height 22 give y = 25.
    setGeometry(viewport.left(), viewport.top() - height, viewport.width(), height);

    // Boxes of hidden columns, of columns scrolled out of view or of columns not listed get no
    // geometry and are hidden below.
    QList<bool> placed(m_boxes.size(), false);
    for (const ColumnCell &c : shownColumnCells(header, m_frozen)) {
        // A model column without a box, beyond the count given to setColumnCount, is skipped.
        if (c.logical >= m_boxes.size())
            continue;
        // The strip's left edge is the viewport's left, so the visible left from shownColumnCells,
        // given m_frozen, lines up with the column.
        const QRect cell(c.visibleLeft, 0, c.visibleWidth(), height);
        // Cells wholly left or right of the strip are left for the hiding loop.
        if (cell.left() >= this->width() || cell.right() < 0)
            continue;
        QComboBox *box = m_boxes.at(c.logical);
        box->setGeometry(cell);
        box->show();
        placed[c.logical] = true;
    }
    for (int i = 0; i < m_boxes.size(); ++i)
        if (!placed.at(i))
            m_boxes.at(i)->hide();
    // Over the frozen columns' own titles too.
    raise();
    m_placing = false;
}

} // namespace zivo::ui
