/*
 * Makes placeholder bitmaps for the window pictures. A fixed table gives each file's name, size
 * and caption. draw() paints a diagonal gradient with the caption centred in white. pictureNames()
 * lists the table's file names. writeMissingPictures() draws and saves in BMP form only the files
 * the folder lacks, so a picture already there is never overwritten.
 */
#include "DefaultPictures.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace zivo {

namespace {

// The pointers refer to the string literals of the table below.
struct Picture {
    const char16_t *file;
    int width, height;
    const char16_t *caption;
};

// Function pictures of the control centre are 120 × 90, the related-reports strip under them
// 120 × 30. Its navigation panel is 160 wide: a head with the panel's name, a plain body the
// navigation buttons lie on, and a foot.
constexpr Picture pictures[] = {
    {u"Login.bmp", 300, 50, u"ZiVo 仓库管理系统"},
    {u"Login_01.bmp", 288, 50, u"ZiVo 仓库管理系统  用户登录"},
    {u"soft_info1.bmp", 320, 120, u"ZiVo 仓库管理系统"},
    {u"Main_Left01.bmp", 160, 64, u"控制中心"},
    {u"Main_Left00.bmp", 160, 400, u""},
    {u"Main_Left02.bmp", 160, 48, u"ZiVo"},
    {u"jhd.bmp", 120, 90, u"采购进货单"},
    {u"thd.bmp", 120, 90, u"采购退货单"},
    {u"caigthd.bmp", 120, 90, u"采购退货"},
    {u"lld.bmp", 120, 90, u"部门领料单"},
    {u"tld.bmp", 120, 90, u"部门退料单"},
    {u"jcd.bmp", 120, 90, u"产品交仓单"},
    {u"xsd.bmp", 120, 90, u"货品销售单"},
    {u"xsthd.bmp", 120, 90, u"销售退回单"},
    {u"cfp.bmp", 120, 90, u"次品(废品)单"},
    {u"jiechu.bmp", 120, 90, u"货品借出单"},
    {u"hairu.bmp", 120, 90, u"货品还入单"},
    {u"gskh.bmp", 120, 90, u"客户/厂商"},
    {u"ck.bmp", 120, 90, u"仓库资料"},
    {u"bm.bmp", 120, 90, u"部门资料"},
    {u"yg.bmp", 120, 90, u"员工资料"},
    {u"gs.bmp", 120, 90, u"公司概况"},
    {u"hpfl.bmp", 120, 90, u"货品分类"},
    {u"hpzl.bmp", 120, 90, u"货品资料"},
    {u"dw.bmp", 120, 90, u"单位资料"},
    {u"weiwc.bmp", 120, 90, u"委外出库单"},
    {u"weiwr.bmp", 120, 90, u"委外入库单"},
    {u"pdzy.bmp", 120, 90, u"盘点作业"},
    {u"dzd.bmp", 120, 90, u"调增单"},
    {u"djd.bmp", 120, 90, u"调减单"},
    {u"SQ.bmp", 120, 90, u"请购单"},
    {u"PO.bmp", 120, 90, u"采购单"},
    {u"CW01.bmp", 120, 90, u"进货对帐单"},
    {u"CWYS001.bmp", 120, 90, u"应收款"},
    {u"CWYF001.bmp", 120, 90, u"应付款"},
    {u"CWJZ001.bmp", 120, 90, u"记帐管理"},
    {u"YiHaoPinSQ.bmp", 120, 90, u"易耗品请购单"},
    {u"YiHaoPinRuKu.bmp", 120, 90, u"易耗品入库单"},
    {u"YiHaoPinChuKu.bmp", 120, 90, u"易耗品出库单"},
    {u"xgbbiao1.bmp", 120, 30, u"相关报表"},
};

QImage draw(const Picture &p)
{
    QImage image(p.width, p.height, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, p.width, p.height);
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    gradient.setColorAt(1, QColor(0x5b, 0x9b, 0xd5));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    QFont font(u"Noto Sans CJK SC"_s);
    // A third of the height, kept between 11 and 20 pixels: a 90-high picture gets 20, a 50-high
    // one 16 and a 30-high one 11.
    font.setPixelSize(qMax(11, qMin(p.height / 3, 20)));
    painter.setFont(font);
    // A 4-pixel margin on each side, and long captions wrap. The empty caption of the navigation
    // body leaves a plain gradient.
    painter.drawText(image.rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
                     QString::fromUtf16(p.caption));
    return image;
}

} // namespace

QStringList pictureNames()
{
    QStringList names;
    for (const Picture &p : pictures)
        names.append(QString::fromUtf16(p.file));
    return names;
}

void writeMissingPictures(const QString &imagesDir)
{
    for (const Picture &p : pictures) {
        const QString path = imagesDir + u"/"_s + QString::fromUtf16(p.file);
        // Only the file's presence is checked, so a user's picture of any size or content stays.
        if (!QFile::exists(path))
            draw(p).save(path, "BMP");
    }
}

} // namespace zivo
