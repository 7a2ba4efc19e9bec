/*
 * Lists the main tool bar's buttons in left-to-right order and draws each button's picture from a
 * glyph and a colour, so the tool bar needs no image files.
 */
#include "MainToolBar.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace zivo::ui {

// Built once, on first call, and kept for the program's life. The colours are ARGB with full alpha
// in the leading 0xff. An entry whose presses field is empty presses no menu entry.
const std::vector<ToolButtonEntry> &toolBarEntries()
{
    // ToolButton2 acts on the control centre's navigation panel rather than on a menu entry.
    static const std::vector<ToolButtonEntry> entries = {
        {u"ToolButton2"_s, u"隐藏导航栏"_s, {}, u'导', 0xff5b6770},
        {u"ToolButton4"_s, u"月结报表"_s, u"ZiVoH11"_s, u'月', 0xff2e7d32},
        {u"ToolButton6"_s, u"库存汇总"_s, u"ZiVoH10"_s, u'汇', 0xff1565c0},
        {u"ToolButton8"_s, u"库存明细"_s, u"ZiVoH09"_s, u'明', 0xff00838f},
        {u"ToolButton10"_s, u"库存查询"_s, u"ZiVoH08"_s, u'查', 0xff6a1b9a},
        {u"ToolButton12"_s, u"库存报警"_s, u"ZiVoH12"_s, u'警', 0xffc62828},
        {u"ToolButton14"_s, u"客户/厂商"_s, u"ZiVoB02"_s, u'客', 0xffef6c00},
        {u"ToolButton16"_s, u"货品资料"_s, u"ZiVoB0103"_s, u'货', 0xff795548},
        {u"ToolButton18"_s, u"系统帮助"_s, {}, u'?', 0xff546e7a},
        {u"ToolButton20"_s, u"欢迎光临个人主页"_s, u"ZiVoJ03"_s, u'网', 0xff0277bd},
    };
    return entries;
}

QIcon toolBarIcon(QChar glyph, QRgb colour)
{
    QIcon icon;
    // Three sizes go into one QIcon, so Qt can pick the closest size for the button instead of
    // scaling a single picture.
    for (const int side : {16, 24, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(colour));
        // The 0.5 offset and the side - 1 size put the antialiased edge on pixel centres. The
        // corner radius and the font grow with the side: a 24-pixel side gives a radius of 4.8 and
        // an 18-pixel glyph.
        painter.drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), side / 5.0, side / 5.0);
        QFont font = painter.font();
        font.setPixelSize(side * 3 / 4);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(glyph));
        // The painter must end before the pixmap is copied into the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace zivo::ui
