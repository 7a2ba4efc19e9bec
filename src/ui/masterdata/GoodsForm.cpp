/*
 * Shows a modal dialog that adds or edits one goods record. The constructor builds the editors and
 * fills them from a fresh record or one loaded by code, then applies the user's rights. If loading
 * fails, it reports why, marks the form unloaded and returns early. Editors are kept by object
 * name in m_fields, so setGoods and goods() copy between the Goods value and the widgets field by
 * field. goods() starts from m_shown, so values without an editor are kept. Save hands that value
 * to GoodsStore under the catalogue or approval rules, shows what the returned check means, and
 * emits saved only on success.
 */
#include "GoodsForm.h"

#include "core/common/Clock.h"
#include "core/common/LookupNames.h"
#include "core/common/Prompter.h"
#include "core/common/Rights.h"
#include "core/masterdata/CategoryStore.h"
#include "database/Database.h"
#include "ui/common/NamedLookup.h"
#include "ui/common/ProgramWindow.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using zivo::masterdata::Goods;
using zivo::masterdata::GoodsCheck;
using zivo::masterdata::GoodsRules;
using zivo::masterdata::GoodsStore;

namespace zivo::ui {

namespace {

const QString promptTitle = u"提示"_s;
// The mode text the look-ups are opened with: the catalogue's function code.
const QString lookupMode = u"2000"_s;

// A list filled again each time it drops down (the categories of the warehouse chosen then).
class RefilledComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // Called just before the list opens; when it is empty the list stays as it is.
    std::function<void()> beforePopup;

    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        // The base call runs after the refill, so the popup shows the new items.
        QComboBox::showPopup();
    }
};

// Quantities and prices: digits and one decimal point, full-width ones too, as a Chinese input
// method types them; the save reads them as the ASCII ones (DecimalInput).
QValidator *numberValidator(QObject *parent)
{
    // Examples: 12.5 and １２．５ are accepted, 1.2.3 is not, and an empty text is accepted because
    // every part is optional.
    return new QRegularExpressionValidator(QRegularExpression(u"[0-9０-９]*[.．。]?[0-9０-９]*"_s), parent);
}

// Feature codes: digits, capital letters, the small x, parentheses and the hyphen.
QValidator *featureCodeValidator(QObject *parent)
{
    // Example: AB-12(x) is accepted, while lower-case ab is not.
    return new QRegularExpressionValidator(QRegularExpression(u"[0-9A-Zx()\\-]*"_s), parent);
}

// Shows text in a list that may not offer it (a category since renamed, say).
void setComboText(QComboBox *box, const QString &text)
{
    // Empty text clears the selection rather than adding an empty item.
    if (text.isEmpty()) {
        box->setCurrentIndex(-1);
        return;
    }
    int index = box->findText(text);
    // Example: a list holding A and B, given C, appends C as item 2 and selects it, so a stored
    // value always shows.
    if (index < 0) {
        box->addItem(text);
        index = box->count() - 1;
    }
    box->setCurrentIndex(index);
}

QString comboText(const QComboBox *box)
{
    // No selection reads as empty, whatever text an editable box shows.
    return box->currentIndex() < 0 ? QString() : box->currentText();
}

} // namespace

GoodsForm::GoodsForm(const WindowContext &context, Mode mode, const QString &code, QWidget *parent)
    : QDialog(parent), m_context(context), m_db(context.database), m_mode(mode), m_originalCode(code)
{
    // Indexed by the mode's underlying value, so this array must follow the order of
    // GoodsForm::Mode.
    const QString names[] = {u"Twladd"_s, u"Twledit"_s, u"TEngGLa"_s, u"TEngGLe"_s};
    setObjectName(names[int(mode)]);
    setWindowTitle(isAdding() ? u"货品增加"_s : u"货品修改"_s);
    m_shownAt = Clock::nowText();
    // build must run before setGoods and applyRights, which reach the editors through m_fields.
    build();

    if (isAdding()) {
        setGoods(GoodsStore::fresh());
    } else {
        std::optional<Goods> goods;
        try {
            goods = GoodsStore(m_db).load(code);
        } catch (const db::DbError &e) {
            Prompter::instance().message(QGuiApplication::applicationDisplayName(), e.message(),
                                         PromptIcon::Error);
            // m_loaded false tells the caller not to run the form; the editors stay empty.
            m_loaded = false;
            return;
        }
        if (!goods) {
            Prompter::instance().message(
                promptTitle, u"没有找到编号为 "_s + code + u" 的货品,可能已被删除。"_s, PromptIcon::Error);
            m_loaded = false;
            return;
        }
        setGoods(*goods);
    }
    // Rights are applied only to a form that loaded.
    applyRights();
}

QLineEdit *GoodsForm::line(const QString &name) const
{
    // Returns null for an unknown name or for an editor of the other kind; callers rely on the
    // names created in build.
    return qobject_cast<QLineEdit *>(m_fields.value(name));
}

QComboBox *GoodsForm::combo(const QString &name) const
{
    return qobject_cast<QComboBox *>(m_fields.value(name));
}

void GoodsForm::build()
{
    auto *box = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    box->addLayout(grid);

    int row = 0;
    int column = 0;
    // Two pairs of label and editor per line; an editor may have a button beside it.
    const auto place = [&](const QString &caption, QWidget *editor, QWidget *extra = nullptr) {
        // Labels are keyed by the editor's object name, so applyRights can hide a label together
        // with its editor.
        auto *label = new QLabel(caption, this);
        m_labels.insert(editor->objectName(), label);
        // Each pair takes three grid columns: label, editor and an optional extra. Example: bm
        // lands in row 0 at columns 0 and 1, bm2 in row 0 at columns 3 and 4, and mcxh starts row
        // 1.
        grid->addWidget(label, row, column * 3);
        grid->addWidget(editor, row, column * 3 + 1);
        if (extra)
            grid->addWidget(extra, row, column * 3 + 2);
        if (++column == 2) {
            column = 0;
            ++row;
        }
    };
    const auto newLine = [&](const QString &name) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        m_fields.insert(name, edit);
        return edit;
    };
    // made lets a subclass such as RefilledComboBox be registered under a name like any other
    // list.
    const auto newCombo = [&](const QString &name, QComboBox *made = nullptr) {
        QComboBox *c = made ? made : new QComboBox(this);
        c->setObjectName(name);
        m_fields.insert(name, c);
        return c;
    };
    const auto newButton = [&](const QString &caption, const QString &name) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // With autoDefault off, Enter in an editor does not press a button.
        b->setAutoDefault(false);
        return b;
    };

    QLineEdit *bm = newLine(u"bm"_s);
    place(u"货品编码"_s, bm);
    QLineEdit *bm2 = newLine(u"bm2"_s);
    bm2->setValidator(featureCodeValidator(bm2));
    place(u"特性代码"_s, bm2);
    QLineEdit *mcxh = newLine(u"mcxh"_s);
    place(u"货品名称"_s, mcxh);
    QLineEdit *gg = newLine(u"gg"_s);
    QPushButton *copy = newButton(u"复制到规格(&F2)"_s, u"btnCopySize"_s);
    place(u"货品规格"_s, gg, copy);
    QComboBox *hpsx = newCombo(u"hpsx"_s);
    hpsx->addItems(GoodsStore::kinds());
    place(u"货品属性"_s, hpsx);
    QComboBox *lb = newCombo(u"lb"_s);
    lb->addItems(GoodsStore::classes());
    place(u"ABC类"_s, lb);

    QLineEdit *dw = newLine(u"dw"_s);
    dw->setToolTip(u"双击选择单位"_s);
    place(u"采购单位"_s, dw);
    QLineEdit *hdw = newLine(u"hdw"_s);
    hdw->setValidator(numberValidator(hdw));
    // The extra widget here is an example label, not a button.
    place(u"换算关系"_s, hdw, new QLabel(u"如:1K=1000PCS"_s, this));
    QLineEdit *cdw = newLine(u"cdw"_s);
    cdw->setToolTip(u"双击选择单位"_s);
    place(u"基本单位"_s, cdw);
    QLineEdit *startnu = newLine(u"startnu"_s);
    startnu->setValidator(numberValidator(startnu));
    place(u"期初数量"_s, startnu);

    QComboBox *ck = newCombo(u"ck"_s);
    place(u"仓库名称"_s, ck);
    auto *leibie = new RefilledComboBox(this);
    newCombo(u"leibie"_s, leibie);
    // The category list is rebuilt from the chosen warehouse each time it drops down.
    leibie->beforePopup = [this] { fillCategories(); };
    place(u"中分类"_s, leibie);

    const struct {
        const char16_t *name;
        const char16_t *caption;
    } numbers[] = {{u"inprice", u"入库单价"},
                   {u"outprice", u"出库单价"},
                   {u"price", u"平均价"},
                   {u"depotup", u"库存上限"},
                   {u"depotdown", u"库存下限"}};
    for (const auto &n : numbers) {
        QLineEdit *edit = newLine(QString::fromUtf16(n.name));
        edit->setValidator(numberValidator(edit));
        place(QString::fromUtf16(n.caption), edit);
    }

    QLineEdit *tidai = newLine(u"tidai"_s);
    QPushButton *pickTidai = newButton(u"..."_s, u"btnTidai"_s);
    place(u"替代品"_s, tidai, pickTidai);
    QLineEdit *shchgsh = newLine(u"shchgsh"_s);
    QPushButton *pickMaker = newButton(u"..."_s, u"btnShchgsh"_s);
    place(u"生产厂商"_s, shchgsh, pickMaker);
    QLineEdit *sbmc = newLine(u"sbmc"_s);
    // The tax name is set only through its pick button, which also sets the rate and sbid.
    sbmc->setReadOnly(true);
    QPushButton *pickTax = newButton(u"..."_s, u"btnShuiBie"_s);
    place(u"税别名称"_s, sbmc, pickTax);
    QLineEdit *sblv = newLine(u"sblv"_s);
    sblv->setValidator(numberValidator(sblv));
    place(u"税率(%)"_s, sblv);
    QLineEdit *creator = newLine(u"user_name_bh"_s);
    m_creatorPick = newButton(u"..."_s, u"btnCreator"_s);
    place(u"创建人代码"_s, creator, m_creatorPick);
    QLineEdit *dtime = newLine(u"dtime"_s);
    // The mask accepts digits only; when empty, the text reads back as -- and goods() turns that
    // into an empty date.
    dtime->setInputMask(u"0000-00-00;_"_s);
    place(u"创建时间"_s, dtime);
    QLineEdit *bz = newLine(u"bz"_s);
    place(u"备 注"_s, bz);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *save = newButton(u"保存 &S"_s, u"btnSave"_s);
    QPushButton *cancel = newButton(u"取消 &C"_s, u"btnCancel"_s);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    box->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, &GoodsForm::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(copy, &QPushButton::clicked, this, &GoodsForm::copyNameToSize);
    auto *f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(f2, &QShortcut::activated, this, &GoodsForm::copyNameToSize);
    // textEdited fires only for typing, not for setText, so filling the form does not reset the
    // ratio or the base unit.
    connect(dw, &QLineEdit::textEdited, this, &GoodsForm::purchaseUnitTyped);
    // Enter moves focus from the purchase unit to the ratio, then to the opening quantity.
    connect(dw, &QLineEdit::returnPressed, hdw, [hdw] { hdw->setFocus(); });
    connect(hdw, &QLineEdit::returnPressed, startnu, [startnu] { startnu->setFocus(); });
    // Double-clicks on both unit editors are caught in eventFilter to open the unit look-up.
    dw->installEventFilter(this);
    cdw->installEventFilter(this);
    // Only typing in either price recomputes the average price.
    connect(line(u"inprice"_s), &QLineEdit::textEdited, this, &GoodsForm::pricesChanged);
    connect(line(u"outprice"_s), &QLineEdit::textEdited, this, &GoodsForm::pricesChanged);
    // activated fires on a user choice, not on the selection set by fillWarehouses.
    connect(ck, &QComboBox::activated, this, &GoodsForm::warehouseChosen);
    connect(pickTidai, &QPushButton::clicked, this, &GoodsForm::pickSubstitute);
    connect(pickMaker, &QPushButton::clicked, this, &GoodsForm::pickManufacturer);
    connect(pickTax, &QPushButton::clicked, this, &GoodsForm::pickTaxType);
    connect(m_creatorPick, &QPushButton::clicked, this, &GoodsForm::pickCreator);
}

void GoodsForm::applyRights()
{
    // The code, opening quantity, creator and creation date are the administrator's to change, and
    // only in the edit window; a new row gets its code when it is saved.
    const bool admin = !isAdding() && Rights::isAdministrator();
    line(u"bm"_s)->setReadOnly(!admin);
    line(u"user_name_bh"_s)->setReadOnly(!admin);
    line(u"dtime"_s)->setReadOnly(!admin);
    m_creatorPick->setEnabled(admin);
    // Example: when adding, the opening quantity is editable for any user; when editing, only for
    // an administrator.
    line(u"startnu"_s)->setReadOnly(!isAdding() && !admin);
    // Prices stay out of sight of users who may not see them.
    const bool prices = ProgramWindow::rightsOf(this).seesPrices();
    for (const QString &name : {u"inprice"_s, u"outprice"_s, u"price"_s}) {
        m_fields.value(name)->setVisible(prices);
        if (QLabel *label = m_labels.value(name))
            label->setVisible(prices);
    }
}

Goods GoodsForm::goods() const
{
    // Starting from m_shown keeps fields that have no editor, such as sbid set by pickTaxType.
    Goods g = m_shown;
    // The code and the creator code are trimmed; other texts are taken as typed.
    g.bm = line(u"bm"_s)->text().trimmed();
    g.bm2 = line(u"bm2"_s)->text();
    g.mcxh = line(u"mcxh"_s)->text();
    g.gg = line(u"gg"_s)->text();
    g.hpsx = comboText(combo(u"hpsx"_s));
    g.dw = line(u"dw"_s)->text();
    g.hdw = line(u"hdw"_s)->text();
    g.cdw = line(u"cdw"_s)->text();
    g.startnu = line(u"startnu"_s)->text();
    g.ck = comboText(combo(u"ck"_s));
    g.leibie = comboText(combo(u"leibie"_s));
    g.lb = comboText(combo(u"lb"_s));
    g.inPrice = line(u"inprice"_s)->text();
    g.outPrice = line(u"outprice"_s)->text();
    g.price = line(u"price"_s)->text();
    g.depotUp = line(u"depotup"_s)->text();
    g.depotDown = line(u"depotdown"_s)->text();
    g.tidai = line(u"tidai"_s)->text();
    g.shchgsh = line(u"shchgsh"_s)->text();
    g.sbmc = line(u"sbmc"_s)->text();
    g.sblv = line(u"sblv"_s)->text();
    g.userCode = line(u"user_name_bh"_s)->text().trimmed();
    const QString dtime = line(u"dtime"_s)->text();
    g.dtime = dtime == u"--"_s ? QString() : dtime;
    g.bz = line(u"bz"_s)->text();
    return g;
}

void GoodsForm::setGoods(const Goods &g)
{
    // m_shown is replaced, so goods() later builds on this record.
    m_shown = g;
    line(u"bm"_s)->setText(g.bm);
    line(u"bm2"_s)->setText(g.bm2);
    line(u"mcxh"_s)->setText(g.mcxh);
    line(u"gg"_s)->setText(g.gg);
    setComboText(combo(u"hpsx"_s), g.hpsx);
    line(u"dw"_s)->setText(g.dw);
    line(u"hdw"_s)->setText(g.hdw);
    line(u"cdw"_s)->setText(g.cdw);
    line(u"startnu"_s)->setText(g.startnu);
    // Warehouses are fetched again each time, and the record's warehouse shows even if the list
    // lacks it.
    fillWarehouses(g.ck);
    // The category list is not filled here; setComboText adds just the record's category until the
    // list drops down.
    setComboText(combo(u"leibie"_s), g.leibie);
    setComboText(combo(u"lb"_s), g.lb);
    line(u"inprice"_s)->setText(g.inPrice);
    line(u"outprice"_s)->setText(g.outPrice);
    line(u"price"_s)->setText(g.price);
    line(u"depotup"_s)->setText(g.depotUp);
    line(u"depotdown"_s)->setText(g.depotDown);
    line(u"tidai"_s)->setText(g.tidai);
    line(u"shchgsh"_s)->setText(g.shchgsh);
    line(u"sbmc"_s)->setText(g.sbmc);
    line(u"sblv"_s)->setText(g.sblv);
    line(u"user_name_bh"_s)->setText(g.userCode);
    line(u"dtime"_s)->setText(g.dtime);
    line(u"bz"_s)->setText(g.bz);
}

void GoodsForm::fillWarehouses(const QString &current)
{
    QComboBox *ck = combo(u"ck"_s);
    // On a database error the list ends holding only the current value, which setComboText adds.
    ck->clear();
    try {
        ck->addItems(masterdata::CategoryStore(m_db).warehouses());
    } catch (const db::DbError &e) {
        qWarning("warehouses: %s", qUtf8Printable(e.message()));
    }
    setComboText(ck, current);
}

void GoodsForm::fillCategories()
{
    QComboBox *leibie = combo(u"leibie"_s);
    // The choice is read before the list is cleared and then selected again if the warehouse still
    // has it; otherwise indexOf gives -1 and nothing is selected.
    const QString current = comboText(leibie);
    const QString warehouse = comboText(combo(u"ck"_s));
    QStringList categories;
    try {
        // On a database error the list ends empty.
        categories = masterdata::CategoryStore(m_db).categoriesOf(warehouse);
    } catch (const db::DbError &e) {
        qWarning("categories: %s", qUtf8Printable(e.message()));
    }
    leibie->clear();
    leibie->addItems(categories);
    leibie->setCurrentIndex(categories.indexOf(current));
}

void GoodsForm::warehouseChosen()
{
    // A category belongs to one warehouse: one of another warehouse is let go.
    QComboBox *leibie = combo(u"leibie"_s);
    const QString current = comboText(leibie);
    // With no category chosen there is nothing to check.
    if (current.isEmpty())
        return;
    // A database error leaves the category as it was chosen.
    try {
        if (!masterdata::CategoryStore(m_db).categoriesOf(comboText(combo(u"ck"_s))).contains(current))
            leibie->setCurrentIndex(-1);
    } catch (const db::DbError &) {
    }
}

void GoodsForm::purchaseUnitTyped(const QString &text)
{
    // Typing a purchase unit sets a 1:1 ratio and copies the unit into the base unit. Example:
    // typing BOX sets the ratio to 1 and the base unit to BOX.
    line(u"hdw"_s)->setText(u"1"_s);
    line(u"cdw"_s)->setText(text);
}

void GoodsForm::pricesChanged()
{
    QLineEdit *price = line(u"price"_s);
    // GoodsStore computes the average from both prices and the current average.
    price->setText(
        GoodsStore::averagePrice(line(u"inprice"_s)->text(), line(u"outprice"_s)->text(), price->text()));
}

void GoodsForm::copyNameToSize()
{
    const QString name = line(u"mcxh"_s)->text();
    if (name.isEmpty())
        return;
    QLineEdit *gg = line(u"gg"_s);
    // Example: name Bolt with size M6 gives Bolt\M6; each further press puts the name and a
    // backslash in front again.
    gg->setText(name + u"\\"_s + gg->text());
}

bool GoodsForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == m_fields.value(u"dw"_s)) {
            pickUnit(true);
            // Returning true consumes the double-click, so the editor does not handle it as well.
            return true;
        }
        if (watched == m_fields.value(u"cdw"_s)) {
            pickUnit(false);
            return true;
        }
    }
    // Every other event continues through the normal filter.
    return QDialog::eventFilter(watched, event);
}

void GoodsForm::pickUnit(bool purchaseUnit)
{
    const LookupChoice choice = NamedLookup::run(m_context, lookupMode, lookupnames::GetZiLiaoDanWei, this);
    // An empty first value means the look-up was left without a choice, so nothing changes.
    if (choice.first.isEmpty())
        return;
    // The base unit always takes the choice; picking the purchase unit also sets it and resets the
    // ratio to 1.
    line(u"cdw"_s)->setText(choice.first);
    if (purchaseUnit) {
        line(u"dw"_s)->setText(choice.first);
        line(u"hdw"_s)->setText(u"1"_s);
    }
}

void GoodsForm::pickTaxType()
{
    const LookupChoice choice = NamedLookup::run(m_context, lookupMode, lookupnames::GetShuiBieName, this);
    if (choice.first.isEmpty())
        return;
    line(u"sbmc"_s)->setText(choice.first);
    // sbid has no editor; it lives in m_shown, from which goods() starts.
    m_shown.sbid = choice.second;
    line(u"sblv"_s)->setText(choice.third);
}

void GoodsForm::pickManufacturer()
{
    const LookupChoice choice = NamedLookup::run(m_context, lookupMode, lookupnames::GetGYSName, this);
    if (!choice.first.isEmpty())
        line(u"shchgsh"_s)->setText(choice.first);
}

void GoodsForm::pickSubstitute()
{
    const LookupChoice choice = NamedLookup::run(m_context, lookupMode, lookupnames::GetHuoPinTiDaiPin, this);
    if (!choice.first.isEmpty())
        line(u"tidai"_s)->setText(choice.first);
}

void GoodsForm::pickCreator()
{
    const LookupChoice choice = NamedLookup::run(m_context, lookupMode, lookupnames::GetHuoPinEditName, this);
    if (!choice.first.isEmpty())
        line(u"user_name_bh"_s)->setText(choice.first);
}

masterdata::GoodsLog GoodsForm::log() const
{
    // Entry for the operation log: the window title, the time the form opened and the save
    // caption.
    return {windowTitle(), m_shownAt, u"保存 &S"_s};
}

void GoodsForm::save()
{
    // Both approval modes save under the approval rules.
    const GoodsRules rules = m_mode == Mode::ApprovalAdd || m_mode == Mode::ApprovalEdit
                                 ? GoodsRules::Approval
                                 : GoodsRules::Catalogue;
    const Goods g = goods();
    GoodsStore store(m_db);
    GoodsCheck check;
    // For an add, store.add writes the assigned code here; for an edit it stays the code as typed.
    QString code = g.bm;
    try {
        if (isAdding())
            check = store.add(g, rules, log(), &code);
        else
            check = store.update(g, m_originalCode, rules, log());
    } catch (const db::DbError &e) {
        // The window stays open with the row unsaved.
        Prompter::instance().message(QGuiApplication::applicationDisplayName(), e.message(),
                                     PromptIcon::Error);
        return;
    }
    switch (check) {
    case GoodsCheck::Ok:
        break;
    // The refusal names the original code with the typed name and size.
    case GoodsCheck::NotCreator:
        Prompter::instance().message(
            promptTitle, GoodsStore::refusal(u"修改"_s, m_originalCode, g.mcxh, g.gg), PromptIcon::Error);
        return;
    case GoodsCheck::Missing:
        Prompter::instance().message(promptTitle,
                                     u"没有找到编号为 "_s + m_originalCode + u" 的货品,可能已被删除。"_s,
                                     PromptIcon::Error);
        return;
    case GoodsCheck::Refused:
        Prompter::instance().message(promptTitle, GoodsStore::message(check), PromptIcon::Error);
        return;
    case GoodsCheck::BadNumber:
        // Nothing was stored and the window keeps what was typed, for the user to correct.
        Prompter::instance().message(promptTitle, GoodsStore::numberRefusal(g, isAdding()),
                                     PromptIcon::Information);
        return;
    // Any other check is shown as information, and the form stays open.
    default:
        Prompter::instance().message(promptTitle, GoodsStore::message(check), PromptIcon::Information);
        return;
    }

    // saved carries the stored code; the catalogue window connects it to a browser refresh.
    Q_EMIT saved(code);
    if (isAdding()) {
        // Yes resets the form to a fresh record and keeps it open for the next add; No closes it.
        if (Prompter::instance().message(promptTitle, u"保存成功!,你还要继续添加吗？"_s, PromptIcon::Question,
                                         PromptButtons::YesNo) == PromptAnswer::Yes) {
            setGoods(GoodsStore::fresh());
            line(u"mcxh"_s)->setFocus();
        } else {
            accept();
        }
        return;
    }
    // m_originalCode takes the saved code before the dialog closes.
    m_originalCode = code;
    Prompter::info(u"保存成功"_s);
    accept();
}

} // namespace zivo::ui
