#pragma once

#include "core/documents/Document.h"
#include "core/gridtools/GridColumn.h"

#include <QAbstractTableModel>

namespace zivo::ui {

// The lines of the document an entry window shows, as its grid reads them: the type's line columns
// in order, the calculated ones (No., 合计金额, 基本单位数量, the sheet's 差异数) worked out on every
// read. The lines live in the window's document; this model only shows and edits them. The columns
// the type marks editable take typed text while the window is editing.
class DocumentLinesModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    DocumentLinesModel(const documents::DocumentType &type, QObject *parent = nullptr);

    // The document whose lines are shown; nullptr shows none. Resets the model.
    void setDocument(documents::Document *document);
    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }

    // The grid's description of the columns.
    QList<gridtools::GridColumn> gridColumns() const;
    int columnOf(const QString &field) const;
    // The value a cell holds, calculated columns included.
    QVariant cellValue(int row, const QString &field) const;

    // Appends lines at the end; removes one.
    void appendLines(const QList<documents::DocumentLine> &lines);
    void removeLine(int row);
    // Tells the views that every line may have changed (book quantities, a rebuilt line set).
    void linesChanged();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    QVariant calculated(int row, const QString &field) const;

    const documents::DocumentType &m_type;
    documents::Document *m_document = nullptr;
    bool m_editing = false;
};

} // namespace zivo::ui
