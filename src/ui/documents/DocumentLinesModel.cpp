/*
 * Shows the lines of one Document as a Qt table model whose columns are the type's lineColumns in
 * order. The model holds a pointer to the document set by setDocument, and appendLines, removeLine
 * and setData change its lines in place. The four calculated fields are read through computation,
 * not from the stored line: the line number and two figures come from documents::calculate, and
 * the count difference from counted minus book quantity. Editing is off until setEditing(true),
 * and then only columns marked editable accept input; a number column keeps a parsed number, or
 * the typed text when it is not a number.
 */
#include "DocumentLinesModel.h"

#include "core/common/DecimalInput.h"
#include "core/common/LoginContext.h"
#include "core/masterdata/GoodsColumns.h"

#include <QColor>

using namespace Qt::StringLiterals;

namespace zivo::ui {

namespace {

// The comparisons are exact, which is why cellValue first maps a field to the column's own
// spelling.
bool isCalculated(const QString &field)
{
    return field == u"DNoJs" || field == u"jejs" || field == u"Jshljs" || field == u"cyshl";
}

gridtools::ColumnKind kindOf(const QString &field)
{
    // DNoJs is the one integer column, the fields listed here are numbers, and every other field
    // is text, which also decides its alignment in data().
    static const QStringList numbers{u"shl"_s,   u"jj"_s,    u"jejs"_s, u"Jshljs"_s,
                                     u"kushl"_s, u"pdshl"_s, u"cyshl"_s};
    if (field == u"DNoJs")
        return gridtools::ColumnKind::Integer;
    return numbers.contains(field) ? gridtools::ColumnKind::Number : gridtools::ColumnKind::Text;
}

} // namespace

DocumentLinesModel::DocumentLinesModel(const documents::DocumentType &type, QObject *parent)
    : QAbstractTableModel(parent), m_type(type)
{}

void DocumentLinesModel::setDocument(documents::Document *document)
{
    // The reset makes views drop every row they held for the previous document.
    beginResetModel();
    m_document = document;
    endResetModel();
}

void DocumentLinesModel::setEditing(bool editing)
{
    m_editing = editing;
    // Every cell is reported changed so that views ask again for the data and the editable flags,
    // which depend on m_editing.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QList<gridtools::GridColumn> DocumentLinesModel::gridColumns() const
{
    QList<gridtools::GridColumn> columns;
    for (const documents::LineColumn &c : m_type.lineColumns) {
        gridtools::GridColumn column{c.column, c.title, kindOf(c.column)};
        column.money = gridtools::moneyKindOf(column);
        // The display formats of the login: quantity, unit price and amount.
        const LoginContext &login = LoginContext::current();
        if (c.column == u"shl")
            column.decimals = masterdata::GoodsColumns::decimalsOf(login.quantityFormat);
        else if (c.column == u"jj")
            column.decimals = masterdata::GoodsColumns::decimalsOf(login.priceFormat);
        else if (c.column == u"jejs")
            column.decimals = masterdata::GoodsColumns::decimalsOf(login.amountFormat);
        columns << column;
    }
    return columns;
}

int DocumentLinesModel::columnOf(const QString &field) const
{
    // Matching ignores case, and the first matching column wins; -1 means the field is not a
    // column of this type.
    for (int i = 0; i < m_type.lineColumns.size(); ++i)
        if (m_type.lineColumns.at(i).column.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant DocumentLinesModel::calculated(int row, const QString &field) const
{
    // Callers have already checked that the document exists and the row is in range.
    const documents::DocumentLine &line = m_document->lines.at(row);
    if (field == u"cyshl") {
        // A line not yet counted shows no difference.
        if (line.text(u"pdshl"_s).trimmed().isEmpty())
            return 0.0;
        // For example, counted 8 against a book quantity of 10 gives -2, which data() paints red
        // on a sheet.
        return line.value(u"pdshl"_s).toDouble() - line.value(u"kushl"_s).toDouble();
    }
    // One calculation yields all three figures and the field picks one; any field not matched
    // above gets jshljs.
    const documents::CalculatedLine c = documents::calculate(m_type, line, row);
    if (field == u"DNoJs")
        return c.dnoJs;
    if (field == u"jejs")
        return c.jejs;
    return c.jshljs;
}

QVariant DocumentLinesModel::cellValue(int row, const QString &field) const
{
    if (!m_document || row < 0 || row >= m_document->lines.size())
        return {};
    const int column = columnOf(field);
    // A field given in another case is read under the column's own spelling, so the exact
    // comparisons in isCalculated still match; a field that is not a column is read as given.
    const QString name = column >= 0 ? m_type.lineColumns.at(column).column : field;
    return isCalculated(name) ? calculated(row, name) : m_document->lines.at(row).value(name);
}

void DocumentLinesModel::appendLines(const QList<documents::DocumentLine> &lines)
{
    if (!m_document || lines.isEmpty())
        return;
    // For example, with 3 lines and 2 appended, rows 3 to 4 are announced as inserted.
    const int first = int(m_document->lines.size());
    beginInsertRows({}, first, first + int(lines.size()) - 1);
    m_document->lines += lines;
    endInsertRows();
    // Every No. after the first new line is its position.
    linesChanged();
}

void DocumentLinesModel::removeLine(int row)
{
    if (!m_document || row < 0 || row >= m_document->lines.size())
        return;
    beginRemoveRows({}, row, row);
    m_document->lines.removeAt(row);
    endRemoveRows();
    // Removing a line renumbers every line below it, so all rows are reported changed.
    linesChanged();
}

void DocumentLinesModel::linesChanged()
{
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int DocumentLinesModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent has no children.
    return parent.isValid() || !m_document ? 0 : int(m_document->lines.size());
}

int DocumentLinesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_type.lineColumns.size());
}

QVariant DocumentLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_document || index.row() >= m_document->lines.size())
        return {};
    const QString field = m_type.lineColumns.at(index.column()).column;
    const QVariant value = cellValue(index.row(), field);
    switch (role) {
    case Qt::EditRole:
        return value;
    case Qt::DisplayRole: {
        // Typed text that is no number stays as typed, so the user sees what the save refuses.
        if (value.typeId() == QMetaType::QString)
            return value;
        // The text is formatted with the column's kind, money kind and login decimals from
        // gridColumns().
        return gridtools::fieldText(gridColumns().at(index.column()), value);
    }
    case Qt::ForegroundRole:
        // Goods counted below their book quantity stand out.
        if (m_type.isSheet() && calculated(index.row(), u"cyshl"_s).toDouble() < 0)
            return QColor(Qt::red);
        return {};
    case Qt::TextAlignmentRole:
        return kindOf(field) == gridtools::ColumnKind::Text ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                            : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DocumentLinesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range fall back to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_type.lineColumns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_type.lineColumns.at(section).title;
    // UserRole gives the field name behind a header, apart from its displayed title.
    if (role == Qt::UserRole)
        return m_type.lineColumns.at(section).column;
    return {};
}

Qt::ItemFlags DocumentLinesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // A cell is editable only while the model is editing and its column is marked editable.
    if (index.isValid() && m_editing && m_type.lineColumns.at(index.column()).editable)
        f |= Qt::ItemIsEditable;
    return f;
}

bool DocumentLinesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // flags() already covers an invalid index and editing being off.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable) || !m_document)
        return false;
    const QString field = m_type.lineColumns.at(index.column()).column;
    QVariant stored = value;
    if (kindOf(field) == gridtools::ColumnKind::Number) {
        // A number is held as one; anything else is held as typed and refused by the save.
        const DecimalInput::Reading reading = DecimalInput::readValue(value);
        if (reading.isNumber())
            stored = reading.value;
        else if (reading.isEmpty())
            stored = QVariant();
        else
            stored = value.toString();
    }
    m_document->lines[index.row()].set(field, stored);
    // The calculated columns of the row follow its quantity and price.
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
    return true;
}

} // namespace zivo::ui
