/*
 * One dialog for adding and editing a supplier or customer. The fields table drives buildPages,
 * which makes a line, read-only line, memo or kind combo per column on one of two tabs, plus "..."
 * buttons for three look-ups. load fills the controls from a Partner. collect writes the typed
 * columns back onto a copy of m_partner, so read-only columns and the ids the look-ups store pass
 * through unchanged. save hands the result to PartnerStore add or update with a log entry and
 * reacts to the returned status. If the partner to edit could not be read, m_loaded stays false
 * and save does nothing.
 */
#include "PartnerForm.h"

#include "core/common/Clock.h"
#include "core/common/LookupNames.h"
#include "core/common/OperationLog.h"
#include "core/common/Prompter.h"
#include "database/DbError.h"
#include "ui/common/NamedLookup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace zivo::ui {

using masterdata::Partner;
using masterdata::PartnerStore;

namespace {

// The two captions are also the window titles, from which save derives the log's window name.
// kSaveCaption is both the button text and the operation written to the log.
const QString kAddCaption = u"增加厂商\\客户"_s;
const QString kEditCaption = u"厂商\\客户修改"_s;
const QString kSaveCaption = u"保 存 &S"_s;
const QString kSavedGoOn = u"保存成功!,你还要继续添加吗"_s;
const QString kSaved = u"保存成功!"_s;

enum class Kind {
    Line,     // typed
    Fixed,    // shown, never typed (the code, the creation, what a look-up fills)
    Memo,     // several lines
    KindList, // the partner's kind
};

// page picks which tab and grid the field goes to. kind decides the control and whether collect
// reads it back.
struct Field {
    QStringView column;
    QStringView label;
    int page; // 0 "基本信息", 1 "扩展信息"
    Kind kind = Kind::Line;
};

// The controls of the two pages, in their order on the page.
const QList<Field> &fields()
{
    // The order here is the order of placement: each field takes the next slot on its page, two
    // slots per grid row.
    static const QList<Field> list{
        {u"bm", u"编号", 0, Kind::Fixed},
        {u"mc", u"名称", 0},
        {u"lb", u"类别", 0, Kind::KindList},
        {u"lx", u"联系人", 0},
        {u"adde", u"地址", 0},
        {u"dh1", u"电话1", 0},
        {u"dh2", u"电话2", 0},
        {u"fax1", u"传真1", 0},
        {u"fax2", u"传真2", 0},
        {u"yd", u"移动电话", 0},
        {u"URL", u"网址", 0},
        {u"Email", u"E-Mail", 0},
        {u"quhao", u"邮政区号", 0},
        {u"fkbz", u"付款方式", 0, Kind::Fixed},
        {u"shbz", u"送货方式", 0, Kind::Fixed},
        {u"sbmc", u"税别", 0, Kind::Fixed},
        {u"sblv", u"税率(%)", 0, Kind::Fixed},
        {u"datet", u"创建时间", 0, Kind::Fixed},
        {u"user_name", u"创建人", 0, Kind::Fixed},
        {u"Fren", u"法人代表", 1},
        {u"bz1", u"公司简介", 1, Kind::Memo},
        {u"D1", u"自定义1", 1},
        {u"D2", u"自定义2", 1},
        {u"bz", u"备注", 1, Kind::Memo},
    };
    return list;
}

// The "..." of a field: the look-up it opens.
struct LookupButton {
    QStringView column;
    QStringView lookup;
};

const QList<LookupButton> &lookupButtons()
{
    // A column listed here gets a "..." button. buildPages connects it by comparing the look-up
    // name, and any look-up other than the first two goes to chooseTaxType.
    static const QList<LookupButton> list{
        {u"fkbz", lookupnames::GetfukuanName},
        {u"shbz", lookupnames::GetSongHuoName},
        {u"sbmc", lookupnames::GetShuiBieName},
    };
    return list;
}

} // namespace

PartnerForm::PartnerForm(const WindowContext &context, Mode mode, PartnerStore &store, const QString &code,
                         QWidget *parent)
    : QDialog(parent), m_context(context), m_mode(mode), m_store(store), m_shownAt(Clock::nowText())
{
    // The object name differs by mode and is passed to NamedLookup::run by the look-up slots.
    setObjectName(mode == Mode::Add ? u"Twmain_gysadd"_s : u"Twmain_gysedit"_s);
    setWindowTitle(mode == Mode::Add ? kAddCaption : kEditCaption);
    setModal(true);
    buildPages();

    if (mode == Mode::Add) {
        startNew();
        return;
    }
    std::optional<Partner> partner;
    // A read failure and a missing partner both leave m_loaded false, so the dialog can still be
    // shown but save refuses.
    try {
        partner = m_store.find(code);
    } catch (const db::DbError &e) {
        m_loaded = false;
        showFailure(e.message());
        return;
    }
    if (!partner) {
        m_loaded = false;
        Prompter::instance().message(u"提示"_s, u"编号为 "_s + code + u" 的客户/厂商已不存在。"_s,
                                     PromptIcon::Error);
        return;
    }
    m_partner = *partner;
    // The name as read is kept and handed to update, so the store receives the old name alongside
    // the edited one.
    m_rememberedName = partner->name();
    load(m_partner);
}

PartnerForm::~PartnerForm() = default;

void PartnerForm::buildPages()
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(u"pages"_s);
    // places counts slots per page: slot n goes to grid row n / 2, on the left half when n is even
    // and the right half when n is odd.
    QGridLayout *grids[2];
    int places[2] = {0, 0};
    for (int page = 0; page < 2; ++page) {
        auto *widget = new QWidget(m_pages);
        grids[page] = new QGridLayout(widget);
        m_pages->addTab(widget, page == 0 ? u"基本信息"_s : u"扩展信息"_s);
    }

    for (const Field &field : fields()) {
        const QString column = field.column.toString();
        QGridLayout *grid = grids[field.page];
        int &place = places[field.page];
        QWidget *pageWidget = m_pages->widget(field.page);
        auto *label = new QLabel(field.label.toString() + u"："_s, pageWidget);
        if (field.kind == Kind::Memo) {
            // A memo takes a whole line of the page.
            if (place % 2)
                ++place;
            auto *memo = new QPlainTextEdit(pageWidget);
            memo->setObjectName(column);
            memo->setTabChangesFocus(true);
            m_memos.insert(column, memo);
            grid->addWidget(label, place / 2, 0, Qt::AlignTop);
            grid->addWidget(memo, place / 2, 1, 1, 4);
            place += 2;
            label->setBuddy(memo);
            continue;
        }
        QWidget *control = nullptr;
        if (field.kind == Kind::KindList) {
            m_kind = new QComboBox(pageWidget);
            m_kind->setObjectName(column);
            m_kind->addItems(PartnerStore::kinds());
            // No kind is shown until load picks one; an index of -1 is stored as an empty kind by
            // collect.
            m_kind->setCurrentIndex(-1);
            control = m_kind;
        } else {
            auto *line = new QLineEdit(pageWidget);
            line->setObjectName(column);
            line->setReadOnly(field.kind == Kind::Fixed);
            m_lines.insert(column, line);
            control = line;
        }
        for (const LookupButton &b : lookupButtons()) {
            if (b.column != field.column)
                continue;
            auto *row = new QWidget(pageWidget);
            auto *box = new QHBoxLayout(row);
            box->setContentsMargins(0, 0, 0, 0);
            // The control is moved into a row widget with the "..." button, and from here on the
            // row stands in for the control in the grid.
            control->setParent(row);
            box->addWidget(control, 1);
            auto *button = new QPushButton(u"..."_s, row);
            button->setObjectName(column + u"Button"_s);
            button->setAutoDefault(false);
            button->setFixedWidth(28);
            box->addWidget(button);
            if (b.lookup == lookupnames::GetfukuanName)
                connect(button, &QPushButton::clicked, this, &PartnerForm::choosePaymentTerms);
            else if (b.lookup == lookupnames::GetSongHuoName)
                connect(button, &QPushButton::clicked, this, &PartnerForm::chooseDelivery);
            else
                connect(button, &QPushButton::clicked, this, &PartnerForm::chooseTaxType);
            control = row;
        }
        // Two fields a line: label and control at columns 0 and 1, then at 3 and 4.
        label->setBuddy(control);
        // Even slots use columns 0 and 1, odd slots columns 3 and 4, and column 2 is a 12-pixel
        // gap. Example: slot 5 goes to row 2, label at column 3, control at column 4.
        const int column0 = (place % 2) * 3;
        grid->addWidget(label, place / 2, column0);
        grid->addWidget(control, place / 2, column0 + 1);
        ++place;
    }
    for (QGridLayout *grid : grids) {
        grid->setColumnMinimumWidth(2, 12);
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(4, 1);
        // The stretch on the row after the last keeps the fields packed at the top of the page.
        grid->setRowStretch(grid->rowCount(), 1);
    }

    m_save = new QPushButton(kSaveCaption, this);
    m_save->setObjectName(u"saveButton"_s);
    // With auto-default off, pressing Enter in a field does not press Save or Quit.
    m_save->setAutoDefault(false);
    auto *quit = new QPushButton(u"退 出 &Q"_s, this);
    quit->setObjectName(u"closeButton"_s);
    quit->setAutoDefault(false);
    connect(m_save, &QPushButton::clicked, this, &PartnerForm::save);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(quit);
    auto *box = new QVBoxLayout(this);
    box->addWidget(m_pages, 1);
    box->addLayout(buttons);
    resize(640, 460);
}

void PartnerForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // mc is a plain line, so it is in m_lines.
    if (m_mode == Mode::Add)
        m_lines.value(u"mc"_s)->setFocus();
}

void PartnerForm::startNew()
{
    // A fresh partner from the store replaces the last one, so ids set by look-ups for the saved
    // partner do not carry over to the next.
    m_partner = m_store.newPartner();
    load(m_partner);
    m_pages->setCurrentIndex(0);
    m_lines.value(u"mc"_s)->setFocus();
}

void PartnerForm::load(const Partner &partner)
{
    // Every line is filled, including the read-only ones such as the code and the creation time.
    for (auto it = m_lines.cbegin(); it != m_lines.cend(); ++it)
        it.value()->setText(partner.text(it.key()));
    for (auto it = m_memos.cbegin(); it != m_memos.cend(); ++it)
        it.value()->setPlainText(partner.text(it.key()));
    const QString kind = partner.kind();
    int index = kind.isEmpty() ? -1 : m_kind->findText(kind);
    // Example: a stored kind "X" that kinds() lacks is appended, and index becomes count() - 1 so
    // it shows selected; an empty kind keeps -1.
    if (index < 0 && !kind.isEmpty()) {
        // A kind the list does not offer (typed in some earlier version) stays as it is.
        m_kind->addItem(kind);
        index = m_kind->count() - 1;
    }
    m_kind->setCurrentIndex(index);
}

Partner PartnerForm::collect() const
{
    // Starting from m_partner keeps what the window does not read back: the Fixed columns and
    // fkid, shid and sbid, which only the look-ups set.
    Partner partner = m_partner;
    for (const Field &field : fields()) {
        const QString column = field.column.toString();
        switch (field.kind) {
        case Kind::Line:
            partner.set(column, m_lines.value(column)->text());
            break;
        case Kind::Memo:
            partner.set(column, m_memos.value(column)->toPlainText());
            break;
        case Kind::KindList:
            partner.set(column, m_kind->currentIndex() < 0 ? QString() : m_kind->currentText());
            break;
        case Kind::Fixed:
            break;
        }
    }
    return partner;
}

bool PartnerForm::save()
{
    if (!m_loaded)
        return false;
    Partner partner = collect();
    // The log holds the window name taken from the title, the time the window was opened, and the
    // button caption.
    const PartnerStore::LogEntry log{OperationLog::windowName(windowTitle()), m_shownAt, kSaveCaption};
    const PartnerStore::Result result =
        m_mode == Mode::Add ? m_store.add(partner, log) : m_store.update(partner, m_rememberedName, log);

    using S = PartnerStore::Result::Status;
    switch (result.status) {
    case S::Invalid:
        Prompter::instance().message(u"提示"_s, result.message, PromptIcon::Information);
        // Only the two kind-missing messages send focus to the kind combo; every other Invalid
        // message goes to the name.
        if (result.message == PartnerStore::kindMissingOnAdd ||
            result.message == PartnerStore::kindMissingOnEdit)
            m_kind->setFocus();
        else
            m_lines.value(u"mc"_s)->setFocus();
        return false;
    case S::Refused:
        Prompter::instance().message(u"提示"_s, result.message, PromptIcon::Error);
        return false;
    case S::Failed:
        showFailure(result.message);
        return false;
    case S::Saved:
        break;
    }

    m_savedCode = result.code;
    // In Edit mode the saved name becomes the remembered one, and the dialog closes after the
    // message.
    if (m_mode == Mode::Edit) {
        m_rememberedName = partner.name();
        Prompter::instance().message(u"提示"_s, kSaved, PromptIcon::Information);
        accept();
        return true;
    }
    // In Add mode the new code from the store is shown. Yes clears the form through startNew for
    // another partner and keeps the dialog open; No closes it.
    m_lines.value(u"bm"_s)->setText(result.code);
    if (Prompter::instance().message(u"提示"_s, kSavedGoOn, PromptIcon::Question, PromptButtons::YesNo) ==
        PromptAnswer::Yes)
        startNew();
    else
        accept();
    return true;
}

namespace {

// Whether the user chose something: leaving a look-up without a choice hands over empty texts.
bool chosen(const LookupChoice &choice)
{
    // Both texts empty means no choice.
    return !choice.first.isEmpty() || !choice.second.isEmpty();
}

} // namespace

void PartnerForm::choosePaymentTerms()
{
    const LookupChoice choice = NamedLookup::run(m_context, objectName(), lookupnames::GetfukuanName, this);
    if (!chosen(choice))
        return;
    // The visible field shows the name, while the id goes only into m_partner, which collect
    // copies, because no control holds it.
    m_partner.set(u"fkbz"_s, choice.first);
    m_partner.set(u"fkid"_s, choice.second);
    m_lines.value(u"fkbz"_s)->setText(choice.first);
}

void PartnerForm::chooseDelivery()
{
    const LookupChoice choice = NamedLookup::run(m_context, objectName(), lookupnames::GetSongHuoName, this);
    if (!chosen(choice))
        return;
    m_partner.set(u"shbz"_s, choice.first);
    m_partner.set(u"shid"_s, choice.second);
    m_lines.value(u"shbz"_s)->setText(choice.first);
}

void PartnerForm::chooseTaxType()
{
    const LookupChoice choice = NamedLookup::run(m_context, objectName(), lookupnames::GetShuiBieName, this);
    if (!chosen(choice))
        return;
    m_partner.set(u"sbmc"_s, choice.first);
    m_partner.set(u"sbid"_s, choice.second);
    // The tax type also brings its rate in choice.third, which fills the read-only sblv field.
    m_partner.set(u"sblv"_s, choice.third);
    m_lines.value(u"sbmc"_s)->setText(choice.first);
    m_lines.value(u"sblv"_s)->setText(choice.third);
}

void PartnerForm::showFailure(const QString &text)
{
    // Failures are titled with the application's display name rather than "提示".
    Prompter::instance().message(QGuiApplication::applicationDisplayName(), text, PromptIcon::Error);
}

} // namespace zivo::ui
