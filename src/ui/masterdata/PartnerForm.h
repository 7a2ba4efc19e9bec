#pragma once

#include "core/masterdata/PartnerStore.h"
#include "ui/common/WindowContext.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace zivo::ui {

// The add window Twmain_gysadd ("增加厂商\客户") and the edit window Twmain_gysedit ("厂商\客户修改")
// of the customers and suppliers: one form on two pages, "基本信息" and "扩展信息". Adding draws
// the code when the partner is saved and offers to go on with the next; editing changes the
// partner the list had current.
class PartnerForm : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Add, Edit };

    // Edit reads the partner of that code; when it cannot, the user is told and isLoaded() is false.
    // The context is the list window's; the look-ups of the "..." buttons work with it.
    PartnerForm(const WindowContext &context, Mode mode, masterdata::PartnerStore &store,
                const QString &code = {}, QWidget *parent = nullptr);
    ~PartnerForm() override;

    Mode mode() const { return m_mode; }
    bool isLoaded() const { return m_loaded; }
    // The code of the partner saved last; empty while nothing was saved.
    QString lastSavedCode() const { return m_savedCode; }

    // "保 存 &S": true when the partner was stored.
    bool save();
    // The "..." buttons: payment terms, delivery method, tax type.
    void choosePaymentTerms();
    void chooseDelivery();
    void chooseTaxType();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildPages();
    // Starts a new partner as the add window does when shown.
    void startNew();
    void load(const masterdata::Partner &partner);
    masterdata::Partner collect() const;
    void showFailure(const QString &text);

    WindowContext m_context;
    Mode m_mode;
    masterdata::PartnerStore &m_store;
    masterdata::Partner m_partner; // columns without a control of their own (identities, creator)
    QString m_rememberedName;
    QString m_shownAt;
    QString m_savedCode;
    bool m_loaded = true;

    QHash<QString, QLineEdit *> m_lines;      // by column
    QHash<QString, QPlainTextEdit *> m_memos; // by column
    QComboBox *m_kind = nullptr;
    QTabWidget *m_pages = nullptr;
    QPushButton *m_save = nullptr;
};

} // namespace zivo::ui
