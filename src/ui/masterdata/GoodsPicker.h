#pragma once

#include "core/masterdata/GoodsPick.h"
#include "ui/common/WindowContext.h"

#include <QDialog>
#include <QSet>

class QComboBox;
class QPushButton;

namespace zivo::ui {

class GoodsBrowser;

// The goods picker (货品资料) that document windows open to add lines: the catalogue's tree (hidden
// at first), searches and grid, a kind filter, "选  取 &X" to hand the marked goods to the window
// (see GoodsLineSink), "编  辑 &E" to go to the catalogue and "退 出 &Q".
class GoodsPicker : public QDialog
{
    Q_OBJECT

public:
    // context: the opening window's. sink: the window that takes the lines; it must outlive the
    // picker.
    GoodsPicker(const WindowContext &context, masterdata::GoodsLineSink *sink, QWidget *parent = nullptr);

    // Opens the picker modally for the sink, over parent.
    static void pick(const WindowContext &context, masterdata::GoodsLineSink &sink, QWidget *parent);
    // Opens the picker modally for one goods code: the first item chosen closes it. Empty when the
    // user closed it without choosing.
    static QString pickCode(const WindowContext &context, QWidget *parent);

    GoodsBrowser *browser() const { return m_browser; }
    // The codes the sink has taken since the picker opened; they are no longer offered.
    const QSet<QString> &taken() const { return m_taken; }

    // "选  取 &X": hands every marked row to the sink, in the order shown.
    void chooseMarked();
    // "编  辑 &E": asks the program to open (or bring forward) the catalogue, which runs its view
    // check, and closes.
    void editInCatalogue();
    // "货品属性：" — empty for every kind.
    void setKind(const QString &kind);

private:
    void applyBase();
    masterdata::GoodsPick pickAt(int row) const;

    WindowContext m_context;
    masterdata::GoodsLineSink *m_sink;
    GoodsBrowser *m_browser = nullptr;
    QComboBox *m_kind = nullptr;
    QSet<QString> m_taken;
};

} // namespace zivo::ui
