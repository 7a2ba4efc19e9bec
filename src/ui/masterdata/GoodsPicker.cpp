/*
 * A picker dialog for adding goods lines to a document. A kind combo and a GoodsBrowser over the
 * catalogue columns show the goods. chooseMarked turns each selected row into a GoodsPick and
 * offers it to the sink, and it records every code the sink accepts in m_taken. applyBase then
 * rebuilds the browser's base condition from the kind and the taken codes, and rerun requeries, so
 * taken goods drop out of the list. pickCode uses a private sink that keeps the first accepted
 * code and closes the picker.
 */
#include "GoodsPicker.h"

#include "GoodsBrowser.h"
#include "core/common/LoginContext.h"
#include "core/masterdata/GoodsColumns.h"
#include "core/masterdata/GoodsStore.h"
#include "database/Database.h"
#include "ui/gridtools/DataGrid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using zivo::masterdata::GoodsPick;

namespace zivo::ui {

GoodsPicker::GoodsPicker(const WindowContext &context, masterdata::GoodsLineSink *sink, QWidget *parent)
    : QDialog(parent), m_context(context), m_sink(sink)
{
    setObjectName(u"Twlmain1"_s);
    setWindowTitle(u"货品资料"_s);
    resize(1000, 600);

    const LoginContext &login = LoginContext::current();
    auto *box = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(u"货品属性："_s, this));
    m_kind = new QComboBox(this);
    m_kind->setObjectName(u"hpsx"_s);
    // The empty first item stands for every kind: applyBase adds no hpsx condition while the text
    // is empty.
    m_kind->addItem(QString());
    m_kind->addItems(masterdata::GoodsStore::kinds());
    bar->addWidget(m_kind);
    bar->addStretch(1);
    auto *choose = new QPushButton(u"选  取 &X"_s, this);
    choose->setObjectName(u"btnChoose"_s);
    auto *edit = new QPushButton(u"编  辑 &E"_s, this);
    edit->setObjectName(u"btnEdit"_s);
    auto *quit = new QPushButton(u"退 出 &Q"_s, this);
    quit->setObjectName(u"btnQuit"_s);
    for (QPushButton *b : {choose, edit, quit}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    box->addLayout(bar);

    m_browser = new GoodsBrowser(
        context.database, masterdata::GoodsColumns::catalogue(login.priceFormat, login.quantityFormat), this);
    box->addWidget(m_browser, 1);
    m_browser->buildTree();
    m_browser->setTreeVisible(false);
    m_browser->showFirstGoods();

    connect(choose, &QPushButton::clicked, this, &GoodsPicker::chooseMarked);
    connect(edit, &QPushButton::clicked, this, &GoodsPicker::editInCatalogue);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_kind, &QComboBox::currentTextChanged, this, &GoodsPicker::setKind);
    connect(m_browser->grid()->view(), &QTableView::doubleClicked, this, &GoodsPicker::chooseMarked);
}

void GoodsPicker::pick(const WindowContext &context, masterdata::GoodsLineSink &sink, QWidget *parent)
{
    // The picker lives on the stack, and exec blocks until it is accepted or rejected, so the sink
    // only has to outlive this call.
    GoodsPicker picker(context, &sink, parent);
    picker.exec();
}

namespace {

// Takes the first goods item the picker hands over and closes the picker.
class FirstCodeSink : public masterdata::GoodsLineSink
{
public:
    QDialog *picker = nullptr;
    QString code;
    bool addGoodsLine(const masterdata::GoodsPick &goods) override
    {
        // Once a code is held, every later row is refused, so only the first row of a selection is
        // taken and the rest never enter m_taken.
        if (!code.isEmpty())
            return false;
        code = goods.bm;
        // The accept is queued for the event loop rather than called here, so chooseMarked still
        // finishes its loop, applyBase and rerun before the dialog closes.
        if (picker)
            QTimer::singleShot(0, picker, &QDialog::accept);
        return true;
    }
};

} // namespace

QString GoodsPicker::pickCode(const WindowContext &context, QWidget *parent)
{
    FirstCodeSink sink;
    GoodsPicker picker(context, &sink, parent);
    // The sink is made before the picker, so it learns the picker afterwards; without this it
    // would keep the code but never close the window.
    sink.picker = &picker;
    picker.exec();
    return sink.code;
}

void GoodsPicker::setKind(const QString &kind)
{
    // When called from the combo's own signal the texts already match. When called from outside
    // with a new kind, setCurrentText fires currentTextChanged, and that runs setKind once more
    // with matching text.
    if (m_kind->currentText() != kind)
        m_kind->setCurrentText(kind);
    applyBase();
    m_browser->rerun();
}

void GoodsPicker::applyBase()
{
    // The conditions are combined with &&. Example: kind "A" and taken codes {x, y} give "hpsx =
    // ?" and "bm NOT IN (?, ?)", one ? per taken code, with the codes as bound values.
    gridtools::SqlCondition base;
    const QString kind = m_kind->currentText();
    if (!kind.isEmpty())
        base = base && gridtools::SqlCondition{u"hpsx = ?"_s, {kind}};
    if (!m_taken.isEmpty()) {
        QStringList marks;
        QVariantList codes;
        for (const QString &code : std::as_const(m_taken)) {
            marks << u"?"_s;
            codes << code;
        }
        base = base && gridtools::SqlCondition{u"bm NOT IN ("_s + marks.join(u", "_s) + u")"_s, codes};
    }
    // Only the base is set here; callers run rerun afterwards so the grid reflects it.
    m_browser->search().setBase(base);
}

GoodsPick GoodsPicker::pickAt(int row) const
{
    GoodsPick goods;
    goods.bm = m_browser->text(row, u"bm"_s);
    goods.bm2 = m_browser->text(row, u"bm2"_s);
    goods.mcxh = m_browser->text(row, u"mcxh"_s);
    goods.gg = m_browser->text(row, u"gg"_s);
    goods.dw = m_browser->text(row, u"dw"_s);
    goods.cdw = m_browser->text(row, u"Cdw"_s);
    goods.hdw = m_browser->value(row, u"Hdw"_s);
    goods.ck = m_browser->text(row, u"ck"_s);
    goods.leibie = m_browser->text(row, u"leibie"_s);
    goods.inPrice = m_browser->value(row, u"inprice"_s);
    goods.outPrice = m_browser->value(row, u"outprice"_s);
    goods.price = m_browser->value(row, u"price"_s);
    return goods;
}

void GoodsPicker::chooseMarked()
{
    if (!m_sink)
        return;
    const QList<int> rows = m_browser->grid()->selectedRows();
    bool tookAny = false;
    for (int row : rows) {
        GoodsPick goods = pickAt(row);
        // Rows without a code are skipped, and so are codes already taken, which includes a code
        // handed over earlier in this same loop.
        if (goods.bm.isEmpty() || m_taken.contains(goods.bm))
            continue;
        // Only codes the sink accepts are remembered, so a refused row stays on offer.
        if (m_sink->addGoodsLine(goods)) {
            m_taken.insert(goods.bm);
            tookAny = true;
        }
    }
    // If nothing was taken, the query is not rerun and the list keeps its rows.
    if (!tookAny)
        return;
    // The goods taken leave the list; the rest of what was shown stays.
    applyBase();
    m_browser->rerun();
}

void GoodsPicker::editInCatalogue()
{
    // The picker is closed with reject, so pick returns at once, and pickCode returns whatever
    // code was taken before.
    m_context.openWindow(u"Twlmain"_s);
    reject();
}

} // namespace zivo::ui
