#pragma once

#include "core/masterdata/GoodsStore.h"
#include "ui/common/WindowContext.h"

#include <QDialog>
#include <QHash>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zivo::ui {

// The add and edit windows of the goods catalogue: Twladd ("货品增加") and Twledit ("货品修改"), and
// those of the catalogue with approval (TEngGLa, TEngGLe), which test an opening quantity instead
// of warehouse, category and class. Modal; a saved row is announced with saved().
class GoodsForm : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Add, Edit, ApprovalAdd, ApprovalEdit };

    // code: the goods edited (ignored when adding). The context is the catalogue's; the look-ups
    // of the "..." buttons work with it.
    GoodsForm(const WindowContext &context, Mode mode, const QString &code, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    bool isAdding() const { return m_mode == Mode::Add || m_mode == Mode::ApprovalAdd; }
    // False when the goods to edit could not be read (the user has been told).
    bool isLoaded() const { return m_loaded; }

    // The values the window shows, and showing values.
    masterdata::Goods goods() const;
    void setGoods(const masterdata::Goods &goods);

    // The field editor of a column name ("mcxh", "dw", "ck", ...).
    QWidget *field(const QString &name) const { return m_fields.value(name); }

    // "保存 &S".
    void save();
    // "复制到规格(&F2)": name + "\" + the 规格 text when a name is given.
    void copyNameToSize();

Q_SIGNALS:
    void saved(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *line(const QString &name) const;
    QComboBox *combo(const QString &name) const;
    void build();
    void applyRights();
    void fillWarehouses(const QString &current);
    void fillCategories();
    void warehouseChosen();
    void purchaseUnitTyped(const QString &text);
    void pricesChanged();
    void pickUnit(bool purchaseUnit);
    void pickTaxType();
    void pickManufacturer();
    void pickSubstitute();
    void pickCreator();
    masterdata::GoodsLog log() const;

    WindowContext m_context;
    db::Database &m_db;
    Mode m_mode;
    QString m_originalCode;
    QString m_shownAt;
    bool m_loaded = true;
    masterdata::Goods m_shown; // the values the window started with, for what it does not show
    QHash<QString, QWidget *> m_fields;
    QHash<QString, QLabel *> m_labels;
    QPushButton *m_creatorPick = nullptr;
};

} // namespace zivo::ui
