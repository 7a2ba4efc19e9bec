/*
 * Builds the about dialog: it loads the picture from the home's images folder first and throws if
 * it cannot be read, so no dialog is built without it. Then it adds one selectable label per line
 * of maker information, each with its own object name, and an OK button that accepts. The dialog's
 * size is fixed to what its contents need.
 */
#include "AboutWindow.h"

#include "MakerInfo.h"
#include "core/common/Home.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace zivo::ui {

AboutWindow::AboutWindow(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"Tw_soft_i"_s);
    setWindowTitle(u"软件信息"_s);

    const QString picturePath = Home::current().imagesDir() + u"/soft_info1.bmp"_s;
    const QPixmap picture(picturePath);
    // Thrown before any child widget is made; the message names the path that failed.
    if (picture.isNull())
        throw std::runtime_error(QString(u"无法打开图片文件 "_s + picturePath).toStdString());

    auto *layout = new QVBoxLayout(this);
    auto *image = new QLabel(this);
    image->setObjectName(u"Image1"_s);
    image->setPixmap(picture);
    layout->addWidget(image, 0, Qt::AlignHCenter);

    // Each line pairs a label's object name with its text, built from MakerInfo.
    const struct {
        const char16_t *name;
        QString text;
    } lines[] = {
        {u"LabelVersion", u"软件版本：  V "_s + MakerInfo::version()},
        {u"LabelEdition", MakerInfo::edition()},
        {u"LabelMaker", u"开发：  "_s + MakerInfo::name()},
        {u"LabelPhone", u"电话：  "_s + MakerInfo::phone()},
        {u"LabelEmail", u"邮箱：  "_s + MakerInfo::email()},
        {u"LabelWebsite", u"网站：  "_s + MakerInfo::website()},
    };
    for (const auto &line : lines) {
        auto *label = new QLabel(line.text, this);
        label->setObjectName(QString::fromUtf16(line.name));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
    }

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(u"确定"_s, QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    // Fixed to the size hint of the finished layout, so the dialog cannot be resized.
    setFixedSize(sizeHint());
}

} // namespace zivo::ui
