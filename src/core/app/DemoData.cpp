#include "DemoData.h"

#include "core/common/BatchInsert.h"
#include "core/common/Clock.h"
#include "core/documents/DocumentTypes.h"
#include "database/Database.h"
#include "database/SchemaDef.h"
#include "database/Seed.h"

#include <QDate>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <set>

using namespace Qt::StringLiterals;

namespace zivo::app {

using documents::DocumentType;
using documents::DocumentTypes;
using documents::PartyKind;

qint64 DemoSummary::rows(const QString &table) const
{
    for (const TableRows &t : tables)
        if (t.table.compare(table, Qt::CaseInsensitive) == 0)
            return t.rows;
    return 0;
}

qint64 DemoSummary::documentLines() const
{
    qint64 n = 0;
    for (const DocumentType &type : DocumentTypes::all())
        n += rows(type.lineTable);
    return n;
}

qint64 DemoSummary::totalRows() const
{
    qint64 n = 0;
    for (const TableRows &t : tables)
        n += t.rows;
    return n;
}

namespace {

constexpr int rowsPerTransaction = 5000;
constexpr int maxGoods = 50000; // the goods code holds five digits per year
constexpr std::mt19937::result_type randomSeed = 20090601;

QStringList words(const char16_t *list)
{
    return QString::fromUtf16(list).split(u'|');
}

double round2(double v)
{
    return std::round(v * 100.0) / 100.0;
}
// Cheap parts are priced to four decimals, as purchasing quotes them.
double roundPrice(double v)
{
    return v < 1.0 ? std::round(v * 10000.0) / 10000.0 : round2(v);
}

// ---------------------------------------------------------------------------------------------
// Writing: one batch writer per table, and a transaction committed every few thousand rows.

using Table = BatchInsert;

class Writer
{
public:
    explicit Writer(db::Database &db) : m_db(db)
    {
        m_db.begin();
        m_open = true;
    }
    ~Writer()
    {
        m_order.clear();
        if (m_open)
            m_db.rollback();
    }
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    Table &table(const QString &name, const QStringList &columns)
    {
        m_order.push_back(std::make_unique<Table>(m_db, name, columns));
        return *m_order.back();
    }

    void insert(Table &table, const QVariantList &values)
    {
        table.add(values);
        counted();
    }

    // A statement outside the INSERTs (the link of a stocktaking sheet to its adjustment). The rows
    // it refers to may still wait in a batch, so every batch is sent first.
    void exec(const QString &sql, const QVariantList &values)
    {
        flushAll();
        m_db.exec(sql, values);
        counted();
    }

    void finish()
    {
        flushAll();
        m_open = false;
        m_db.commit();
    }

    DemoSummary summary() const
    {
        DemoSummary s;
        for (const auto &t : m_order)
            s.tables.append({t->table(), t->rows()});
        return s;
    }

private:
    void flushAll()
    {
        for (const auto &t : m_order)
            t->flush();
    }

    // Rows still waiting in a batch when a transaction is committed go into the next one.
    void counted()
    {
        if (++m_pending < rowsPerTransaction)
            return;
        m_pending = 0;
        m_open = false;
        m_db.commit();
        m_db.begin();
        m_open = true;
    }

    db::Database &m_db;
    std::vector<std::unique_ptr<Table>> m_order;
    int m_pending = 0;
    bool m_open = false;
};

// ---------------------------------------------------------------------------------------------
// Vocabulary of a small Guangdong factory making household appliances.

const char16_t *const warehouseNames[] = {u"原料仓",   u"辅料仓", u"五金仓",  u"包装材料仓",
                                          u"半成品仓", u"成品仓", u"易耗品仓"};
constexpr int warehouseCount = 7;
constexpr int consumablesWarehouse = 6; // the last one

enum Kind { Raw = 1, Material = 2, Semi = 4, Finished = 8, Merchandise = 16, Consumable = 32 };

// A category's goods names are "|"-separated. A name may bring its own gg texts after "#"
// ("六角螺母#M3#M4"); the others combine specA (empty: the company's model number "ZV-nnnn") with
// specB (empty: nothing) into gg.
struct CategoryRow {
    int warehouse;
    const char16_t *name;
    Kind kind;
    const char16_t *names;
    const char16_t *specA;
    const char16_t *specB;
    const char16_t *dw;
    const char16_t *cdw;
    double hdw;
    double priceLo, priceHi; // receipt price of one purchase unit, yuan
    int lotLo, lotHi;        // the usual quantity of one document line
    int weight;              // share of the catalogue
};

const CategoryRow categoryRows[] = {
    {0, u"塑胶原料", Raw,
     u"ABS塑胶粒|PP塑胶粒|PC塑胶粒|HIPS塑胶粒|POM塑胶粒|PA66尼龙粒|PBT塑胶粒|PMMA亚克力粒|TPE软胶粒",
     u"757K|PA-757|HI-121H|EX1160|M90-44|2407|8250|CM-1017|GP-22", u"本色|黑色|白色|灰色|透明|米黄", u"包",
     u"KG", 25, 250, 900, 10, 80, 10},
    {0, u"金属原料", Raw,
     u"冷轧钢板#SPCC 0.5mm#SPCC 0.8mm#SPCC 1.0mm#SPCC 1.5mm|镀锌钢板#SECC 0.6mm#SECC 1.0mm#SGCC 1.2mm|"
     u"不锈钢板#SUS304 0.5mm#SUS304 1.0mm#SUS201 0.8mm|铝板#AL5052 1.0mm#AL1060 2.0mm|黄铜带#C2680 "
     u"0.3mm#C2680 0.5mm|"
     u"磷铜带#C5191 0.2mm#C5191 0.3mm|铝合金型材#6063-T5 20×20mm#6063-T5 40×40mm",
     u"", u"", u"KG", u"KG", 1, 6, 60, 200, 2000, 6},
    {0, u"化工原料", Raw, u"色粉|色母粒|脱模剂|阻燃剂|增韧剂|抗UV剂|抗静电剂",
     u"黑色|白色|红色|蓝色|通用型|耐高温", u"25KG/包|20KG/桶|5KG/罐|1KG/袋", u"KG", u"KG", 1, 15, 120, 20,
     200, 4},
    {1, u"油墨", Material, u"丝印油墨|移印油墨|UV油墨|稀释剂#通用型#慢干型|开油水#快干型#慢干型",
     u"黑色|白色|红色|银色|专色", u"1KG/罐|5KG/罐", u"罐", u"罐", 1, 40, 280, 5, 40, 3},
    {1, u"胶粘剂", Material,
     u"AB胶#50ml/支#250g/套|快干胶#20g/支#500g/瓶|热熔胶棒#11×300mm#7×200mm|双面胶#12mm×50m#24mm×50m|"
     u"PVC电工胶布#18mm×10m 黑色#18mm×20m 白色|美纹纸胶带#24mm×50m#48mm×50m|泡棉胶#1mm×12mm×10m",
     u"", u"", u"卷", u"卷", 1, 2, 30, 20, 200, 3},
    {1, u"焊接材料", Material,
     u"无铅锡线#Sn99.3Cu0.7 0.8mm#Sn99.3Cu0.7 1.0mm#Sn96.5Ag3.0Cu0.5 0.8mm|锡条#Sn99.3Cu0.7#Sn96.5Ag3.0Cu0.5|"
     u"助焊剂#免清洗型#水基型|焊锡膏#Sn96.5Ag3.0Cu0.5 500g#Sn42Bi58 500g|清洗剂#洗板水#酒精型",
     u"", u"", u"KG", u"KG", 1, 60, 300, 5, 50, 2},
    {2, u"螺丝螺母", Material,
     u"十字盘头螺丝|十字沉头螺丝|自攻螺丝|内六角螺丝|六角螺母#M2#M2.5#M3#M4#M5#M6|平垫圈#M2#M3#M4#M5#M6|"
     u"弹簧垫圈#M3#M4#M5#M6|拉铆钉#φ3.2×8#φ4×10#φ4.8×12",
     u"M2×5|M2.5×6|M3×8|M3×10|M4×12|M5×16|M6×20", u"镀镍|镀锌|发黑|不锈钢|环保彩锌", u"K", u"PCS", 1000, 8,
     80, 5, 60, 8},
    {2, u"弹簧", Material, u"压缩弹簧|拉伸弹簧|扭力弹簧", u"线径0.5|线径0.8|线径1.0|线径1.2|线径1.5",
     u"外径5×长10|外径6×长15|外径8×长20|外径10×长30", u"PCS", u"PCS", 1, 0.05, 1.5, 500, 5000, 3},
    {2, u"电子元件", Material,
     u"贴片电阻#0402 10KΩ ±1%#0603 4.7KΩ ±1%#0805 100Ω ±5%#1206 1MΩ ±5%|贴片电容#0402 100nF 16V#0603 1uF "
     u"25V#0805 10uF 16V|"
     u"电解电容#10uF 50V#100uF 25V#470uF 16V#1000uF "
     u"35V|二极管#1N4148#1N4007#SS34#M7|三极管#SS8050#SS8550#S9013#MMBT3904|"
     u"LED灯珠#0603 白光#3528 暖白#5050 RGB|轻触开关#6×6×5#6×6×7#12×12×7.3|USB插座#Type-C 16P#Micro USB "
     u"5P#USB-A 母座|"
     u"晶振#8MHz#12MHz#16MHz#32.768KHz|保险丝#1A 250V#2A 250V#5A 250V",
     u"", u"", u"K", u"PCS", 1000, 5, 400, 2, 50, 8},
    {2, u"五金配件", Material,
     u"铰链#2寸 不锈钢#3寸 铁镀锌|拉手#96mm 不锈钢#128mm 铝合金|磁铁#φ8×3 钕铁硼#φ10×5 "
     u"钕铁硼|轴承#608ZZ#6201ZZ#625ZZ|"
     u"铜套#φ5×8#φ6×10#φ8×12|卡簧#φ5#φ8#φ10|销钉#φ3×10#φ4×16|铜螺柱#M3×10#M3×15#M4×20",
     u"", u"", u"PCS", u"PCS", 1, 0.1, 12, 200, 3000, 4},
    {2, u"电线电缆", Material,
     u"电源线#2×0.5mm²#2×0.75mm²#3×1.0mm²|排线#10P 1.27mm#20P 1.27mm#40P 1.0mm|硅胶线#22AWG#24AWG#26AWG|"
     u"护套线#RVV 2×1.0mm²#RVV 3×1.5mm²",
     u"", u"", u"米", u"米", 1, 0.5, 8, 200, 3000, 3},
    {3, u"纸箱", Material,
     u"五层瓦楞纸箱|三层瓦楞纸箱|卡通箱|彩盒#250×180×80mm 白卡#300×200×150mm 白卡|纸隔板#450×320mm#520×380mm",
     u"300×200×150mm|450×320×280mm|520×380×400mm|600×400×350mm", u"K=K|A=A|B=B|牛皮", u"PCS", u"PCS", 1, 0.3,
     8, 200, 3000, 5},
    {3, u"胶袋", Material,
     u"PE胶袋|自封袋|气泡袋|珍珠棉袋|缠绕膜#50cm宽 0.02mm#50cm宽 0.03mm|PE保护膜#10cm宽#30cm宽",
     u"100×150mm|200×300mm|300×400mm|500×600mm", u"0.03mm|0.05mm|0.08mm|印刷", u"PCS", u"PCS", 1, 0.02, 1.2,
     1000, 10000, 3},
    {3, u"标签说明书", Material,
     u"条码标签#40×30mm#60×40mm|合格证#40×60mm 中文|说明书#A5 中英文#A6 中文#A4 英文|保修卡#90×50mm 彩印|"
     u"铭牌#50×30mm 铝#60×40mm 不干胶|警示贴#30×20mm#50×30mm",
     u"", u"", u"PCS", u"PCS", 1, 0.02, 1.5, 1000, 10000, 3},
    {4, u"注塑件", Semi, u"面壳|底壳|电池盖|按键|旋钮|支架|灯罩|前盖|后盖|底座", u"",
     u"黑色|白色|灰色|透明|银色|香槟金", u"PCS", u"PCS", 1, 0.5, 15, 200, 3000, 10},
    {4, u"五金件", Semi, u"冲压支架|散热片|五金外壳|连接片|屏蔽罩|发热盘", u"", u"镀锌|喷粉|阳极氧化|本色",
     u"PCS", u"PCS", 1, 0.3, 20, 200, 3000, 5},
    {4, u"电子组件", Semi, u"PCBA主板|电源板|控制板|电机组件|显示模组|线材组件", u"",
     u"V1.0|V1.2|V2.0|V2.1|V3.0", u"PCS", u"PCS", 1, 8, 120, 50, 1000, 6},
    {5, u"家用电器", Finished, u"电热水壶|电吹风|榨汁机|电饭煲|加湿器|电风扇|空气净化器|咖啡机|电烤箱|电熨斗",
     u"", u"220V 白色|220V 黑色|110V 白色|220V 银色|欧规 230V|英规 230V", u"台", u"台", 1, 60, 450, 20, 300,
     8},
    {5, u"电子产品", Finished, u"蓝牙音箱|移动电源|无线充电器|LED台灯|智能插座|电子秤|USB风扇|电子闹钟", u"",
     u"黑色|白色|蓝色|粉色|标准版|升级版", u"PCS", u"PCS", 1, 15, 160, 50, 1000, 7},
    {5, u"外购商品", Merchandise,
     u"电源适配器#5V 2A#12V 1A#12V 2A|数据线#Type-C 1m#Micro USB 1m#Lightning 1m|遥控器#红外 通用型#蓝牙|"
     u"滤网#HEPA H13#活性炭|配件包#标准#加长|收纳袋#小号#大号",
     u"", u"", u"PCS", u"PCS", 1, 2, 40, 100, 2000, 4},
    {6, u"劳保用品", Consumable,
     u"棉纱手套#均码 "
     u"10双/"
     u"包|劳保鞋#39码#41码#43码|防尘口罩#KN95#一次性|工作服#L#XL#XXL|防护眼镜#防雾型|耳塞#降噪型|袖套#均码",
     u"", u"", u"件", u"件", 1, 2, 60, 20, 200, 2},
    {6, u"办公用品", Consumable,
     u"A4复印纸#70g 500张/包#80g 500张/包|签字笔#0.5mm 黑色#0.5mm 蓝色|文件夹#A4 "
     u"蓝色|订书机#12号|记号笔#双头 黑色#双头 红色|"
     u"笔记本#A5",
     u"", u"", u"包", u"包", 1, 2, 30, 10, 100, 1},
    {6, u"清洁用品", Consumable,
     u"抹布#30×30cm|洗洁精#500ml|垃圾袋#大号#中号|拖把#通用|酒精#75% 500ml|除油剂#5L", u"", u"", u"个", u"个",
     1, 1, 40, 10, 100, 1},
};

const char16_t units[] = u"PCS|K|KG|包|罐|卷|米|台|件|个|箱|套|张|盒|瓶|桶|条|双|支|只";
const char16_t departments[] =
    u"注塑部|五金部|装配部|包装部|喷油部|丝印部|品质部|工程部|采购部|业务部|仓务部|行政部|财务部";
constexpr int productionDepartments = 6; // the first six draw and return materials and hand in products
const char16_t deliveries[] = u"送货上门|客户自提|快递|物流托运|海运|空运";

struct TaxRow {
    const char16_t *name;
    double rate;
    const char16_t *remark;
};
const TaxRow taxes[] = {{u"增值税专用发票13%", 13, u"一般纳税人"},
                        {u"增值税专用发票9%", 9, u"运输、加工服务"},
                        {u"增值税普通发票3%", 3, u"小规模纳税人"},
                        {u"不含税", 0, u"不开发票"}};

struct CurrencyRow {
    const char16_t *cn, *en, *symbol;
    double preset, buy, sell;
};
const CurrencyRow currencies[] = {{u"人民币", u"RMB", u"¥", 1, 1, 1},
                                  {u"港币", u"HKD", u"HK$", 0.92, 0.915, 0.925},
                                  {u"美元", u"USD", u"US$", 7.1, 7.08, 7.12},
                                  {u"欧元", u"EUR", u"€", 7.75, 7.7, 7.8},
                                  {u"日元", u"JPY", u"JP¥", 0.048, 0.047, 0.049}};
enum { Rmb, Hkd, Usd };

struct PaymentRow {
    const char16_t *name;
    int day, days;
    const char16_t *text;
};
const PaymentRow payments[] = {{u"现金", 0, 0, u"现金交易"},
                               {u"款到发货", 0, 0, u"款到发货"},
                               {u"月结", 25, 30, u"月结30天"},
                               {u"月结", 25, 60, u"月结60天"},
                               {u"月结", 25, 90, u"月结90天"},
                               {u"货到付款", 0, 7, u"货到7天内付款"},
                               {u"预付", 0, 30, u"预付30%，余款月结30天"}};

struct CityRow {
    const char16_t *province, *city, *area, *postal, *districts;
};
const CityRow cities[] = {
    {u"广东省", u"东莞市", u"0769", u"523000", u"长安镇|虎门镇|塘厦镇|常平镇|清溪镇|大朗镇"},
    {u"广东省", u"深圳市", u"0755", u"518000", u"宝安区|龙岗区|龙华区|光明区"},
    {u"广东省", u"广州市", u"020", u"510000", u"番禺区|白云区|花都区|黄埔区"},
    {u"广东省", u"佛山市", u"0757", u"528000", u"顺德区|南海区|禅城区"},
    {u"广东省", u"惠州市", u"0752", u"516000", u"惠阳区|博罗县|惠城区"},
    {u"广东省", u"中山市", u"0760", u"528400", u"小榄镇|古镇镇|火炬开发区"},
    {u"江苏省", u"苏州市", u"0512", u"215000", u"吴中区|相城区|昆山市"},
    {u"浙江省", u"宁波市", u"0574", u"315000", u"北仑区|鄞州区|慈溪市"},
    {u"福建省", u"厦门市", u"0592", u"361000", u"集美区|海沧区|同安区"},
    {u"", u"香港", u"852", u"", u"观塘|荃湾|九龙湾"},
};
constexpr int hongKong = 9;

struct BrandRow {
    const char16_t *name, *pinyin;
};
const BrandRow brands[] = {
    {u"宏达", u"hongda"},   {u"永盛", u"yongsheng"}, {u"鑫源", u"xinyuan"},   {u"华美", u"huamei"},
    {u"金辉", u"jinhui"},   {u"恒通", u"hengtong"},  {u"达丰", u"dafeng"},    {u"联创", u"lianchuang"},
    {u"新亚", u"xinya"},    {u"志诚", u"zhicheng"},  {u"伟业", u"weiye"},     {u"东升", u"dongsheng"},
    {u"瑞丰", u"ruifeng"},  {u"嘉利", u"jiali"},     {u"旭日", u"xuri"},      {u"佳宝", u"jiabao"},
    {u"德胜", u"desheng"},  {u"创新", u"chuangxin"}, {u"美高", u"meigao"},    {u"富源", u"fuyuan"},
    {u"信诚", u"xincheng"}, {u"明辉", u"minghui"},   {u"天成", u"tiancheng"}, {u"博远", u"boyuan"},
    {u"安达", u"anda"},     {u"立信", u"lixin"},     {u"泰和", u"taihe"},     {u"盛世", u"shengshi"},
    {u"华通", u"huatong"},  {u"凯达", u"kaida"},     {u"荣昌", u"rongchang"}, {u"金源", u"jinyuan"},
    {u"利达", u"lida"},     {u"精工", u"jinggong"},  {u"鼎盛", u"dingsheng"}, {u"百利", u"baili"},
    {u"康达", u"kangda"},   {u"兴业", u"xingye"},    {u"海川", u"haichuan"},  {u"祥和", u"xianghe"},
    {u"盈丰", u"yingfeng"}, {u"骏达", u"junda"},     {u"诚信", u"chengxin"},  {u"宇航", u"yuhang"},
    {u"越华", u"yuehua"},   {u"伟创", u"weichuang"}, {u"汇源", u"huiyuan"},   {u"长盛", u"changsheng"},
    {u"振华", u"zhenhua"},  {u"广隆", u"guanglong"},
};

const char16_t supplierTrades[] =
    u"塑胶原料|塑胶制品|五金制品|电子|包装材料|纸品|化工|印刷|金属材料|胶粘制品|电线电缆|模具";
const char16_t processorTrades[] = u"电镀|喷涂|丝印|五金加工|注塑加工|表面处理";
const char16_t customerTrades[] = u"电器|贸易|科技|实业|电子科技|进出口|家电|商贸";
const char16_t surnames[] =
    u"王|李|张|刘|陈|杨|黄|赵|吴|周|徐|孙|马|朱|胡|郭|何|高|林|罗|郑|梁|谢|宋|唐|许|韩|冯|邓|曹|彭|曾|肖|"
    u"田|董|袁|潘|蒋|蔡|余|杜|叶|程|苏|魏|吕|丁|任|沈|姚|卢|钟|谭|陆|汪|范|金|廖|夏|方|邹|熊|邱|江";
const char16_t givenNames[] =
    u"伟|芳|娜|敏|静|丽|强|磊|军|洋|勇|艳|杰|娟|涛|明|超|秀英|霞|平|刚|桂英|建华|文|华|红|玉兰|志强|"
    u"海|鹏|斌|波|辉|宇|浩|婷|雪|琳|晓东|小红|国强|建国|俊|峰|亮|云|欣|佳|丹|晨|思远|嘉欣|子豪|"
    u"永强|丽娟|春梅|志明|少华|家豪|美玲";
const char16_t roads[] = u"工业大道|振兴路|建设路|人民路|科技路|环城路|兴业路|创业路|工业区一路|宏图路";

const char16_t supplierRemarks[] = u"按合同交货|分批交货|紧急采购|月度备料|含运费|供应商送货";
const char16_t customerRemarks[] = u"客户急单|按订单出货|分批出货|样品单|出口订单|含包装费";
const char16_t departmentRemarks[] = u"生产领用|月度备料|返工|试产|按生产单|补料";
const char16_t processorRemarks[] = u"委外加工|电镀加工|喷涂加工|丝印加工|返工处理";
const char16_t lineRemarks[] = u"急件|样品|返工|补数|试产用|客户指定|分批";

// ---------------------------------------------------------------------------------------------
// How many documents of each type scale 1 writes over the two years, how long they are, and what
// goods they move (a mask of Kind). Quantities are fractions of the goods' usual lot.

struct TypePlan {
    const char16_t *key;
    int documents; // over the two years, at scale 1
    int maxLines;
    int goods;
    double qtyLo, qtyHi;
    enum Price { Receipt, Average, Issue } price;
};

const TypePlan typePlans[] = {
    {u"jhd", 200, 10, Raw | Material | Merchandise, 0.5, 2.5, TypePlan::Receipt},
    {u"thd", 20, 3, Raw | Material | Merchandise, 0.05, 0.3, TypePlan::Receipt},
    {u"lld", 230, 10, Raw | Material | Semi, 0.2, 1.2, TypePlan::Average},
    {u"tld", 30, 3, Raw | Material | Semi, 0.02, 0.2, TypePlan::Average},
    {u"jcd", 160, 6, Semi | Finished, 1.0, 3.0, TypePlan::Average},
    {u"jiechu", 30, 3, Raw | Material | Semi | Finished | Merchandise | Consumable, 0.02, 0.2,
     TypePlan::Average},
    {u"hairu", 25, 3, 0, 0, 0, TypePlan::Average},
    {u"cfd", 25, 3, Raw | Material | Semi | Finished, 0.01, 0.1, TypePlan::Average},
    {u"chuku", 40, 4, Raw | Semi, 0.2, 1.0, TypePlan::Average},
    {u"ruku", 40, 4, Semi | Finished, 0.2, 1.0, TypePlan::Receipt},
    {u"xsd", 220, 12, Finished | Merchandise, 0.2, 1.0, TypePlan::Issue},
    {u"xsthd", 20, 3, Finished | Merchandise, 0.01, 0.1, TypePlan::Issue},
};

// ---------------------------------------------------------------------------------------------

class Random
{
public:
    Random() : m_gen(randomSeed) {}
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_gen); }
    double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_gen); }
    bool chance(double p) { return real(0, 1) < p; }
    QString pick(const QStringList &list) { return list.at(between(0, int(list.size()) - 1)); }
    QString digits(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + between(0, 9));
        return s;
    }

private:
    std::mt19937 m_gen;
};

// Items in the order they came into being; available(day) counts those that exist on that day.
struct Pool {
    std::vector<int> items;
    std::vector<qint64> days;
    void add(int item, qint64 day)
    {
        items.push_back(item);
        days.push_back(day);
    }
    int available(qint64 day) const
    {
        return int(std::upper_bound(days.begin(), days.end(), day) - days.begin());
    }
};

struct Goods {
    QString code, name, spec;
    int category, warehouse, kind, lot;
    double inPrice, outPrice, price, startnu;
    qint64 day;
};

struct Partner {
    QString code, name;
    int currency, tax, payment, delivery;
    qint64 day;
};

struct Person {
    QString name;
    int id;
};

// A stocktaking difference waiting for its adjustment document.
struct Adjustment {
    qint64 day;
    bool up;
    QString sheet;
    Person counter;
    QList<QPair<int, double>> lines; // goods, quantity
};

struct TypeState {
    const DocumentType *type = nullptr;
    const TypePlan *plan = nullptr;
    Table *header = nullptr;
    Table *lines = nullptr;
    bool productionOrder = false;
    Pool pool;
    Pool byWarehouse[warehouseCount];
    std::vector<qint64> dates;
    size_t next = 0;
    QString month;
    int sequence = 0;

    // prefix + yymm + four-digit sequence, restarting every month
    QString number(const QDate &date)
    {
        const QString yymm = date.toString(u"yyMM");
        if (yymm != month) {
            month = yymm;
            sequence = 0;
        }
        return type->prefix + yymm + QString::number(++sequence).rightJustified(4, u'0');
    }
};

class Filler
{
public:
    Filler(db::Database &db, int scale, const DemoData::Progress &progress)
        : m_db(db), m_scale(scale), m_progress(progress), m_today(Clock::today()),
          m_start(m_today.addYears(-2))
    {}

    DemoSummary run()
    {
        refuseFilledDatabase();
        Writer writer(m_db);
        m_w = &writer;
        report(0, u"基础资料"_s);
        codeTables();
        employees();
        report(3, u"客户/厂商资料"_s);
        partners();
        report(6, u"货品资料"_s);
        goods();
        documents();
        writer.finish();
        m_db.afterBulkChanges();
        report(100, u"完成"_s);
        return writer.summary();
    }

private:
    void report(int percent, const QString &step)
    {
        if (m_progress)
            m_progress(percent, step);
    }

    void refuseFilledDatabase()
    {
        QStringList tables{u"wwl_main"_s,  u"wwl_gys_main"_s, u"wwl_ck"_s,        u"wwl_leibie"_s,
                           u"wwl_bm"_s,    u"wwl_yuangong"_s, u"wwl_dw"_s,        u"wahuokuanfk"_s,
                           u"wasonghuo"_s, u"waShuiBie"_s,    u"wabibiehehuilv"_s};
        for (const DocumentType &t : DocumentTypes::all())
            tables.append(t.headerTable);
        for (const QString &table : tables)
            if (m_db.scalar(u"SELECT COUNT(*) FROM "_s + table).toLongLong() > 0)
                throw db::DbError(u"数据库中已有数据（%1），演示数据只能填入新建的数据库"_s.arg(table));
    }

    QString stampOn(const QDate &date) { return date.toString(u"yyyy-MM-dd") + u' ' + randomTime(); }
    QString randomTime()
    {
        return QTime(m_rng.between(8, 18), m_rng.between(0, 59), m_rng.between(0, 59)).toString(u"HH:mm:ss");
    }
    QString personName() { return m_rng.pick(m_surnames) + m_rng.pick(m_givenNames); }
    // Hong Kong numbers have eight digits; mainland numbers an area code and eight digits.
    QString telephone(int city)
    {
        const QString area = QString::fromUtf16(cities[city].area);
        if (city == hongKong)
            return area + u'-' + m_rng.digits(8);
        return area + u'-' + QString::number(m_rng.between(2, 8)) + m_rng.digits(7);
    }

    void codeTables()
    {
        const QString created = m_start.addDays(-90).toString(u"yyyy-MM-dd");
        Table &huocang = m_w->table(u"Wwl_huocang"_s, {u"name1"_s});
        if (m_db.scalar(u"SELECT COUNT(*) FROM Wwl_huocang"_s).toLongLong() == 0)
            m_w->insert(huocang, {u"货品资料"_s});

        Table &dw = m_w->table(u"wwl_dw"_s, {u"dwid"_s, u"DW"_s});
        int id = 1000;
        for (const QString &unit : words(units))
            m_w->insert(dw, {id++, unit});

        Table &tax = m_w->table(u"waShuiBie"_s, {u"sbid"_s, u"sbmc"_s, u"sblv"_s, u"sbbz"_s});
        id = 1000;
        for (const TaxRow &t : taxes)
            m_w->insert(tax, {id++, QString::fromUtf16(t.name), t.rate, QString::fromUtf16(t.remark)});

        Table &money = m_w->table(u"wabibiehehuilv"_s, {u"bbid"_s, u"bbcnname"_s, u"bbenname"_s, u"bbfuhao"_s,
                                                        u"bbrq"_s, u"bbys"_s, u"bbru"_s, u"bbchu"_s});
        id = 1000;
        for (const CurrencyRow &c : currencies)
            m_w->insert(money, {id++, QString::fromUtf16(c.cn), QString::fromUtf16(c.en),
                                QString::fromUtf16(c.symbol), created, c.preset, c.buy, c.sell});

        Table &pay =
            m_w->table(u"wahuokuanfk"_s, {u"fkid"_s, u"fkname"_s, u"fkday"_s, u"fktshu"_s, u"fkbz"_s});
        id = 1000;
        for (const PaymentRow &p : payments)
            m_w->insert(pay, {id++, QString::fromUtf16(p.name), p.day, p.days, QString::fromUtf16(p.text)});

        Table &delivery = m_w->table(u"wasonghuo"_s, {u"shid"_s, u"shbz"_s});
        id = 1000;
        for (const QString &d : words(deliveries))
            m_w->insert(delivery, {id++, d});

        Table &ck = m_w->table(u"wwl_ck"_s, {u"ckid"_s, u"ck"_s});
        for (int i = 0; i < warehouseCount; ++i)
            m_w->insert(ck, {1000 + i, QString::fromUtf16(warehouseNames[i])});

        Table &leibie = m_w->table(u"wwl_leibie"_s, {u"leibid"_s, u"leibie"_s, u"ck"_s});
        id = 1000;
        for (const CategoryRow &c : categoryRows)
            m_w->insert(leibie,
                        {id++, QString::fromUtf16(c.name), QString::fromUtf16(warehouseNames[c.warehouse])});

        Table &bm = m_w->table(u"wwl_bm"_s, {u"bmid"_s, u"bm"_s});
        id = 1000;
        for (const QString &d : words(departments)) {
            m_departments.append({d, id});
            m_w->insert(bm, {id++, d});
        }
    }

    void employees()
    {
        Table &yg = m_w->table(u"wwl_yuangong"_s, {u"ygid"_s, u"name"_s});
        const int count = 20 + 4 * std::min(m_scale, 50);
        QSet<QString> taken;
        while (m_employees.size() < count) {
            const QString name = personName();
            if (taken.contains(name))
                continue;
            taken.insert(name);
            m_employees.append({name, 1000 + int(m_employees.size())});
            m_w->insert(yg, {m_employees.back().id, name});
        }
    }

    // The day a master row was created: most before the first document, some along the way.
    qint64 creationDay()
    {
        if (m_rng.chance(0.9))
            return m_start.addDays(-m_rng.between(1, 60)).toJulianDay();
        return m_start.addDays(m_rng.between(0, int(m_start.daysTo(m_today)))).toJulianDay();
    }

    void partners()
    {
        const int n = std::min(m_scale, 40);
        struct Plan {
            int count;
            const char16_t *kind;
            const char16_t *trades;
            Pool *pool1;
            Pool *pool2;
        } plans[] = {{24 * n, u"厂商", supplierTrades, &m_suppliers, nullptr},
                     {6 * n, u"厂商", processorTrades, &m_processors, nullptr},
                     {18 * n, u"客户", customerTrades, &m_customers, nullptr},
                     {4 * n, u"客户/厂商", supplierTrades, &m_suppliers, &m_customers}};
        struct Draft {
            Partner p;
            QVariantList row;
            int plan;
        };
        std::vector<Draft> drafts;
        QSet<QString> names;
        for (int pi = 0; pi < 4; ++pi) {
            const QStringList trades = words(plans[pi].trades);
            for (int i = 0; i < plans[pi].count; ++i) {
                const int ci = m_rng.chance(0.12) ? hongKong : m_rng.between(0, hongKong - 1);
                const CityRow &city = cities[ci];
                const BrandRow &brand = brands[m_rng.between(0, int(std::size(brands)) - 1)];
                const QString trade = m_rng.pick(trades);
                const QString suffix = pi == 1 && m_rng.chance(0.5) ? u"厂"_s : u"有限公司"_s;
                const QString name =
                    QString::fromUtf16(city.city) + QString::fromUtf16(brand.name) + trade + suffix;
                if (names.contains(name)) {
                    --i;
                    continue;
                }
                names.insert(name);
                Draft d;
                d.plan = pi;
                d.p.name = name;
                d.p.day = creationDay();
                d.p.currency =
                    ci == hongKong ? (m_rng.chance(0.6) ? Hkd : Usd) : (m_rng.chance(0.08) ? Usd : Rmb);
                d.p.tax = ci == hongKong ? 3 : (m_rng.chance(0.8) ? 0 : m_rng.between(1, 2));
                d.p.payment = m_rng.between(0, int(std::size(payments)) - 1);
                d.p.delivery = m_rng.between(0, int(m_deliveryNames.size()) - 1);
                const QString phone = telephone(ci);
                const QString fax = telephone(ci);
                const QString site = QString::fromUtf16(brand.pinyin) +
                                     (m_rng.chance(0.5) ? QString() : QString::number(m_rng.between(1, 99)));
                const QString address = QString::fromUtf16(city.province) + QString::fromUtf16(city.city) +
                                        m_rng.pick(words(city.districts)) + m_rng.pick(m_roads) +
                                        QString::number(m_rng.between(1, 388)) + u"号"_s;
                const QString contact =
                    m_rng.chance(0.3)
                        ? QString(m_rng.pick(m_surnames) + (m_rng.chance(0.5) ? u"先生"_s : u"小姐"_s))
                        : personName();
                d.row = {QString(),
                         name,
                         QString::fromUtf16(plans[pi].kind),
                         contact,
                         phone,
                         m_rng.chance(0.3) ? QVariant(telephone(ci)) : QVariant(),
                         fax,
                         QVariant(),
                         QString(u"13"_s + m_rng.digits(9)),
                         address,
                         QString::fromUtf16(city.postal),
                         m_rng.chance(0.5) ? QVariant(u"www."_s + site + u".com"_s) : QVariant(),
                         QString(u"sales@"_s + site + u".com"_s),
                         1000 + d.p.payment,
                         QString::fromUtf16(payments[d.p.payment].text),
                         1000 + d.p.delivery,
                         m_deliveryNames.at(d.p.delivery),
                         1000 + d.p.tax,
                         QString::fromUtf16(taxes[d.p.tax].name),
                         taxes[d.p.tax].rate,
                         personName(),
                         QString(u"主营"_s + trade + u"，合作多年，交期稳定。"_s),
                         QVariant(),
                         QVariant(),
                         QVariant(),
                         QDate::fromJulianDay(d.p.day).toString(u"yyyy-MM-dd"),
                         QString::fromUtf16(db::adminCode),
                         QString::fromUtf16(db::adminName)};
                drafts.push_back(std::move(d));
            }
        }
        // Codes follow the order of creation: "GG" + yymm + a sequence per month.
        std::stable_sort(drafts.begin(), drafts.end(),
                         [](const Draft &a, const Draft &b) { return a.p.day < b.p.day; });
        Table &gys = m_w->table(
            u"wwl_gys_main"_s,
            {u"bm"_s,   u"mc"_s,   u"lb"_s,   u"lx"_s,    u"dh1"_s,   u"dh2"_s,          u"fax1"_s,
             u"fax2"_s, u"yd"_s,   u"adde"_s, u"quhao"_s, u"URL"_s,   u"Email"_s,        u"fkid"_s,
             u"fkbz"_s, u"shid"_s, u"shbz"_s, u"sbid"_s,  u"sbmc"_s,  u"sblv"_s,         u"Fren"_s,
             u"bz1"_s,  u"D1"_s,   u"D2"_s,   u"bz"_s,    u"datet"_s, u"user_name_bh"_s, u"user_name"_s});
        QString month;
        int sequence = 0;
        for (Draft &d : drafts) {
            const QString yymm = QDate::fromJulianDay(d.p.day).toString(u"yyMM");
            sequence = yymm == month ? sequence + 1 : 1;
            month = yymm;
            d.p.code = u"GG"_s + yymm + QString::number(sequence).rightJustified(4, u'0');
            d.row[0] = d.p.code;
            m_w->insert(gys, d.row);
            const int index = int(m_partners.size());
            m_partners.push_back(d.p);
            plans[d.plan].pool1->add(index, d.p.day);
            if (plans[d.plan].pool2)
                plans[d.plan].pool2->add(index, d.p.day);
        }
    }

    void goods()
    {
        const int count = std::min(200 * m_scale, maxGoods);
        int totalWeight = 0;
        for (const CategoryRow &c : categoryRows)
            totalWeight += c.weight;
        std::vector<Goods> drafts;
        drafts.reserve(count);
        int model = 1000;
        for (int i = 0; i < count; ++i) {
            int w = m_rng.between(1, totalWeight), ci = 0;
            while (w > categoryRows[ci].weight)
                w -= categoryRows[ci++].weight;
            const CategoryRow &c = categoryRows[ci];
            Goods g;
            g.category = ci;
            g.warehouse = c.warehouse;
            g.kind = c.kind;
            const QStringList entry = m_rng.pick(m_categoryNames[ci]).split(u'#');
            g.name = entry.first();
            if (entry.size() > 1) {
                g.spec = entry.at(m_rng.between(1, int(entry.size()) - 1));
            } else {
                // Made parts carry the company's model number; bought ones the maker's grade.
                g.spec = m_categorySpecA[ci].isEmpty() ? u"ZV-"_s + QString::number(model++)
                                                       : m_rng.pick(m_categorySpecA[ci]);
                if (!m_categorySpecB[ci].isEmpty())
                    g.spec += u' ' + m_rng.pick(m_categorySpecB[ci]);
            }
            g.lot = m_rng.between(c.lotLo, c.lotHi);
            g.inPrice = roundPrice(m_rng.real(c.priceLo, c.priceHi));
            const bool sold = c.kind == Finished || c.kind == Merchandise;
            g.outPrice = sold ? roundPrice(g.inPrice * m_rng.real(1.15, 1.6)) : g.inPrice;
            g.price = roundPrice((g.inPrice + g.outPrice) / 2);
            g.day = creationDay();
            g.startnu = g.day < m_start.toJulianDay() ? g.lot * m_rng.between(0, 3) : 0;
            drafts.push_back(g);
        }
        std::stable_sort(drafts.begin(), drafts.end(),
                         [](const Goods &a, const Goods &b) { return a.day < b.day; });

        Table &main = m_w->table(
            u"wwl_main"_s,
            {u"bm"_s,           u"bm2"_s,         u"mcxh"_s,         u"gg"_s,    u"hpsx"_s,     u"HPZTai"_s,
             u"HPShenHeTime"_s, u"HPShenHeRen"_s, u"DW"_s,           u"Hdw"_s,   u"CDW"_s,      u"startnu"_s,
             u"ck"_s,           u"leibie"_s,      u"leibID"_s,       u"lb"_s,    u"InPrice"_s,  u"OutPrice"_s,
             u"Price"_s,        u"DepotUp"_s,     u"DepotDown"_s,    u"tidai"_s, u"shchgsh"_s,  u"sbid"_s,
             u"sbmc"_s,         u"sblv"_s,        u"user_name_bh"_s, u"dtime"_s, u"EditTime"_s, u"bz"_s});
        const QStringList kindNames{u"原料"_s, u"物料"_s, u"半成品"_s, u"制成品"_s, u"商品"_s, u"物料"_s};
        QString year;
        int sequence = 0;
        int feature = 0;
        for (Goods &g : drafts) {
            const CategoryRow &c = categoryRows[g.category];
            const QDate created = QDate::fromJulianDay(g.day);
            const QString yy = created.toString(u"yy");
            sequence = yy == year ? sequence + 1 : 1;
            year = yy;
            g.code = u"HP"_s + yy + QString::number(sequence).rightJustified(5, u'0');
            const int kindIndex = int(std::log2(double(c.kind)));
            const bool bought = c.kind == Raw || c.kind == Merchandise;
            QVariant maker;
            if (bought && m_rng.chance(0.5) && !m_suppliers.items.empty())
                maker =
                    m_partners[m_suppliers.items[m_rng.between(0, int(m_suppliers.items.size()) - 1)]].name;
            const double value = g.inPrice * g.lot;
            const QString abc = value > 5000 ? u"A"_s : value > 800 ? u"B"_s : u"C"_s;
            const QString stamp = stampOn(created);
            m_w->insert(main, {g.code,
                               m_rng.chance(0.3)
                                   ? QVariant(u"TX"_s + QString::number(++feature).rightJustified(6, u'0'))
                                   : QVariant(),
                               g.name,
                               g.spec,
                               kindNames.at(kindIndex),
                               u"Y"_s,
                               stamp,
                               QString::fromUtf16(db::adminName),
                               QString::fromUtf16(c.dw),
                               c.hdw,
                               QString::fromUtf16(c.cdw),
                               g.startnu,
                               QString::fromUtf16(warehouseNames[c.warehouse]),
                               QString::fromUtf16(c.name),
                               1000 + g.category,
                               abc,
                               g.inPrice,
                               g.outPrice,
                               g.price,
                               g.lot * 8,
                               std::max(1, g.lot / 2),
                               QVariant(),
                               maker,
                               1000,
                               QString::fromUtf16(taxes[0].name),
                               taxes[0].rate,
                               QString::fromUtf16(db::adminCode),
                               created.toString(u"yyyy-MM-dd"),
                               stamp,
                               m_rng.chance(0.05) ? QVariant(u"常用料"_s) : QVariant()});
            m_goods.push_back(g);
        }
        m_stock.resize(m_goods.size());
        m_loaned.assign(m_goods.size(), 0.0);
        for (size_t i = 0; i < m_goods.size(); ++i)
            m_stock[i] = m_goods[i].startnu;
    }

    // ---- documents --------------------------------------------------------------------------

    QStringList headerColumns(const DocumentType &t) const
    {
        QStringList c{u"jhbh"_s,         u"rq"_s, u"JianDanRQ"_s, u"Zdr"_s,
                      u"user_name_bh"_s, u"bz"_s, u"zt"_s,        u"zf"_s};
        if (t.party != PartyKind::StocktakingSheet)
            c << u"yqdh"_s << u"ck"_s << u"ckid"_s << u"Jbr"_s << u"ygid"_s;
        switch (t.party) {
        case PartyKind::Supplier:
            c << u"GysName"_s << u"gy_bh"_s << u"bbid"_s << u"bbcnname"_s << u"bbru"_s << u"sbid"_s
              << u"sbmc"_s << u"sblv"_s << u"fkid"_s << u"fkbz"_s << u"shid"_s << u"shbz"_s << u"HKPONO"_s
              << u"DinJin"_s;
            break;
        case PartyKind::Customer:
            c << u"gy_name"_s << u"gy_bh"_s << u"cshang_dh"_s << u"bbid"_s << u"bbcnname"_s << u"bbchu"_s
              << u"sbid"_s << u"sbmc"_s << u"sblv"_s << u"fkid"_s << u"fkbz"_s << u"shid"_s << u"shbz"_s
              << u"DinJin"_s;
            break;
        case PartyKind::Department:
            c << u"bm_name"_s << u"bm_bh"_s;
            break;
        case PartyKind::Processor:
            c << u"gy_name"_s << u"gy_bh"_s << u"cshang_dh"_s;
            break;
        case PartyKind::StocktakingSheet:
            c << u"pddh"_s << u"pdr"_s << u"ygid"_s << u"dzyy"_s;
            break;
        case PartyKind::None:
            break;
        }
        return c;
    }

    static bool declares(const QString &table, const char *column)
    {
        const db::TableDef *def = db::findTable(table);
        return def && std::any_of(def->columns.begin(), def->columns.end(),
                                  [&](const db::ColumnDef &c) { return qstricmp(c.name, column) == 0; });
    }

    TypeState &state(const QString &key)
    {
        return *std::find_if(m_types.begin(), m_types.end(), [&](const auto &s) {
                    return s->type->key == key;
                })->get();
    }

    void documents()
    {
        // Tables in the order of the type table, so the summary reads like the menu.
        for (const DocumentType &t : DocumentTypes::all()) {
            auto s = std::make_unique<TypeState>();
            s->type = &t;
            if (t.key == u"pdzy"_s) {
                m_sheetHeader =
                    &m_w->table(t.headerTable, {u"pddh"_s, u"rq"_s, u"JSDate"_s, u"pdr"_s, u"ygid"_s,
                                                u"zdr"_s, u"user_name_bh"_s, u"bz"_s, u"JianDanRQ"_s, u"zt"_s,
                                                u"zf"_s, u"dzd"_s, u"djd"_s});
                m_sheetLines =
                    &m_w->table(t.lineTable, {u"pddh"_s, u"ck"_s, u"bm"_s, u"mcxh"_s, u"gg"_s, u"dw"_s,
                                              u"kushl"_s, u"pdshl"_s, u"pdr"_s, u"bz"_s, u"DNo"_s});
            } else {
                s->header = &m_w->table(t.headerTable, headerColumns(t));
                QStringList lines =
                    t.party == PartyKind::StocktakingSheet
                        ? QStringList{u"jhbh"_s, u"ck"_s,  u"bm"_s, u"mcxh"_s, u"gg"_s,
                                      u"dw"_s,   u"shl"_s, u"bz"_s, u"DNo"_s}
                        : QStringList{u"jhbh"_s,  u"bm"_s, u"mcxh"_s, u"gg"_s, u"dw"_s, u"shl"_s,
                                      u"Jshlh"_s, u"jj"_s, u"je"_s,   u"bz"_s, u"DNo"_s};
                s->productionOrder = declares(t.lineTable, "shchdanhao");
                if (s->productionOrder)
                    lines << u"shchdanhao"_s;
                s->lines = &m_w->table(t.lineTable, lines);
            }
            for (const TypePlan &p : typePlans)
                if (t.key == QStringView(p.key))
                    s->plan = &p;
            m_types.push_back(std::move(s));
        }

        const qint64 first = m_start.toJulianDay(), last = m_today.toJulianDay();
        for (auto &s : m_types) {
            if (!s->plan)
                continue;
            for (size_t g = 0; g < m_goods.size(); ++g)
                if (m_goods[g].kind & s->plan->goods) {
                    s->pool.add(int(g), m_goods[g].day);
                    s->byWarehouse[m_goods[g].warehouse].add(int(g), m_goods[g].day);
                }
            // Fewer documents are written on Sundays.
            const int n = s->plan->documents * m_scale;
            for (int i = 0; i < n; ++i) {
                qint64 day = first + m_rng.between(0, int(last - first));
                if (QDate::fromJulianDay(day).dayOfWeek() == 7)
                    day = first + m_rng.between(0, int(last - first));
                s->dates.push_back(day);
            }
            std::sort(s->dates.begin(), s->dates.end());
        }

        QString month;
        for (qint64 day = first; day <= last; ++day) {
            const QDate date = QDate::fromJulianDay(day);
            if (date.toString(u"yyyy-MM") != month) {
                month = date.toString(u"yyyy-MM");
                report(10 + int(89 * (day - first) / std::max<qint64>(1, last - first)), u"单据 "_s + month);
            }
            for (size_t i = 0; i < m_adjustments.size();) {
                if (m_adjustments[i].day == day) {
                    adjustment(m_adjustments[i]);
                    m_adjustments.erase(m_adjustments.begin() + qsizetype(i));
                } else {
                    ++i;
                }
            }
            for (auto &s : m_types)
                while (s->next < s->dates.size() && s->dates[s->next] == day) {
                    ++s->next;
                    document(*s, date);
                }
            if (isStocktakingDay(date))
                stocktaking(date);
        }
    }

    // Flags as a warehouse keeps them: a few documents void, older ones audited, recent ones often not yet.
    QPair<QString, QString> flags(const QDate &date)
    {
        if (m_rng.chance(0.02))
            return {u"N"_s, u"Y"_s};
        const bool recent = date.daysTo(m_today) <= 15;
        return {m_rng.chance(recent ? 0.4 : 0.97) ? u"Y"_s : u"N"_s, u"N"_s};
    }

    const Person &employee() { return m_employees.at(m_rng.between(0, int(m_employees.size()) - 1)); }

    const Partner *partner(const Pool &pool, qint64 day)
    {
        const int n = pool.available(day);
        return n == 0 ? nullptr : &m_partners[pool.items[m_rng.between(0, n - 1)]];
    }

    void document(TypeState &s, const QDate &date)
    {
        const DocumentType &t = *s.type;
        const TypePlan &plan = *s.plan;
        const qint64 day = date.toJulianDay();
        const bool loanReturn = t.key == u"hairu"_s;

        // The lines: goods of one warehouse, as a document is written per warehouse.
        QList<QPair<int, double>> lines;
        const int wanted = m_rng.between(1, plan.maxLines);
        auto contains = [&](int g) {
            return std::any_of(lines.begin(), lines.end(), [g](const auto &l) { return l.first == g; });
        };
        auto quantity = [&](int g) -> double {
            if (loanReturn)
                return m_loaned[g] > 1 && m_rng.chance(0.4) ? std::ceil(m_loaned[g] / 2) : m_loaned[g];
            double q = std::max(1.0, std::round(m_goods[g].lot * m_rng.real(plan.qtyLo, plan.qtyHi)));
            if (t.isOutflow())
                q = std::min(q, std::floor(m_stock[g]));
            return q;
        };
        if (loanReturn) {
            const std::vector<int> out(m_onLoan.begin(), m_onLoan.end());
            if (out.empty())
                return;
            const int warehouse = m_goods[out[m_rng.between(0, int(out.size()) - 1)]].warehouse;
            for (int g : out)
                if (m_goods[g].warehouse == warehouse && lines.size() < wanted && m_rng.chance(0.7))
                    lines.append({g, quantity(g)});
            if (lines.isEmpty())
                for (int g : out)
                    if (m_goods[g].warehouse == warehouse) {
                        lines.append({g, quantity(g)});
                        break;
                    }
        } else {
            const int n = s.pool.available(day);
            if (n == 0)
                return;
            int warehouse = -1;
            for (int attempt = 0; attempt < 20 && warehouse < 0; ++attempt) {
                const int g = s.pool.items[m_rng.between(0, n - 1)];
                if (quantity(g) >= 1)
                    warehouse = m_goods[g].warehouse;
            }
            if (warehouse < 0)
                return;
            const Pool &pool = s.byWarehouse[warehouse];
            const int m = pool.available(day);
            for (int attempt = 0; attempt < wanted * 4 && lines.size() < wanted; ++attempt) {
                const int g = pool.items[m_rng.between(0, m - 1)];
                if (contains(g))
                    continue;
                const double q = quantity(g);
                if (q >= 1)
                    lines.append({g, q});
            }
        }
        if (lines.isEmpty())
            return;
        const Partner *p = nullptr;
        if (t.party == PartyKind::Supplier || t.party == PartyKind::Customer ||
            t.party == PartyKind::Processor) {
            p = partner(t.party == PartyKind::Supplier   ? m_suppliers
                        : t.party == PartyKind::Customer ? m_customers
                                                         : m_processors,
                        day);
            if (!p)
                return;
        }

        const QString number = s.number(date);
        const auto [zt, zf] = flags(date);
        const int warehouse = m_goods[lines.first().first].warehouse;
        const Person &handler = employee();
        QVariantList h{number,
                       date.toString(u"yyyy-MM-dd"),
                       stampOn(date),
                       QString::fromUtf16(db::adminName),
                       QString::fromUtf16(db::adminCode),
                       QVariant(),
                       zt,
                       zf,
                       m_rng.chance(0.35) ? QVariant(QString::number(m_rng.between(1000000, 9999999)))
                                          : QVariant(),
                       QString::fromUtf16(warehouseNames[warehouse]),
                       1000 + warehouse,
                       handler.name,
                       handler.id};
        const char16_t *remarks = departmentRemarks;
        double rate = 1;
        switch (t.party) {
        case PartyKind::Supplier:
        case PartyKind::Customer: {
            const bool customer = t.party == PartyKind::Customer;
            const CurrencyRow &c = currencies[p->currency];
            rate = customer ? c.sell : c.buy;
            remarks = customer ? customerRemarks : supplierRemarks;
            h << p->name << p->code;
            if (customer)
                h << (m_rng.chance(0.6) ? QVariant(u"PO-"_s + m_rng.digits(6)) : QVariant());
            h << 1000 + p->currency << QString::fromUtf16(c.cn) << rate << 1000 + p->tax
              << QString::fromUtf16(taxes[p->tax].name) << taxes[p->tax].rate << 1000 + p->payment
              << QString::fromUtf16(payments[p->payment].text) << 1000 + p->delivery
              << m_deliveryNames.at(p->delivery);
            if (!customer)
                h << (m_rng.chance(0.25) ? QVariant(u"PO"_s + date.toString(u"yyMM") + m_rng.digits(3))
                                         : QVariant());
            const bool deposit = (t.key == u"jhd"_s || t.key == u"xsd"_s) && m_rng.chance(0.08);
            h << (deposit ? QVariant(double(m_rng.between(5, 200) * 100)) : QVariant());
            break;
        }
        case PartyKind::Department: {
            const bool production = t.key != u"jiechu"_s && t.key != u"hairu"_s;
            const Person &d = m_departments.at(
                m_rng.between(0, production ? productionDepartments - 1 : int(m_departments.size()) - 1));
            h << d.name << d.id;
            break;
        }
        case PartyKind::Processor: {
            remarks = processorRemarks;
            h << p->name << p->code << (m_rng.chance(0.4) ? QVariant(u"WX"_s + m_rng.digits(6)) : QVariant());
            break;
        }
        case PartyKind::StocktakingSheet:
        case PartyKind::None:
            break;
        }
        if (m_rng.chance(0.12))
            h[5] = m_rng.pick(words(remarks));
        m_w->insert(*s.header, h);

        const bool counts = zf != u"Y"_s;
        int dno = 0;
        for (const auto &[g, q] : lines) {
            const Goods &goods = m_goods[g];
            const CategoryRow &c = categoryRows[goods.category];
            double rmb = plan.price == TypePlan::Receipt ? goods.inPrice
                         : plan.price == TypePlan::Issue ? goods.outPrice
                                                         : goods.price;
            if (t.key == u"jhd"_s || t.key == u"thd"_s || t.key == u"xsd"_s || t.key == u"xsthd"_s)
                rmb *= m_rng.real(0.95, 1.05);
            const double jj = roundPrice(rmb / rate);
            QVariantList l{number,
                           goods.code,
                           goods.name,
                           goods.spec,
                           QString::fromUtf16(c.dw),
                           q,
                           c.hdw,
                           jj,
                           round2(q * jj),
                           m_rng.chance(0.04) ? QVariant(m_rng.pick(words(lineRemarks))) : QVariant(),
                           ++dno};
            if (s.productionOrder)
                l << (m_rng.chance(t.key == u"jcd"_s ? 0.6 : 0.3)
                          ? QVariant(u"SC"_s + date.toString(u"yyMM") + m_rng.digits(3))
                          : QVariant());
            m_w->insert(*s.lines, l);
            if (!counts)
                continue;
            m_stock[g] += t.stockEffect * q;
            if (t.key == u"jiechu"_s) {
                m_loaned[g] += q;
                m_onLoan.insert(g);
            } else if (loanReturn) {
                m_loaned[g] = std::max(0.0, m_loaned[g] - q);
                if (m_loaned[g] <= 0)
                    m_onLoan.erase(g);
            }
        }
    }

    // ---- stocktaking ------------------------------------------------------------------------

    // The last working day of each quarter; two warehouses are counted each time.
    static bool isStocktakingDay(const QDate &date)
    {
        if (date.month() % 3 != 0)
            return false;
        QDate last(date.year(), date.month(), date.daysInMonth());
        if (last.dayOfWeek() == 7)
            last = last.addDays(-1);
        return date == last;
    }

    void stocktaking(const QDate &date)
    {
        TypeState &sheetType = state(u"pdzy"_s);
        const int quarter = date.year() * 4 + date.month() / 3;
        for (int k = 0; k < 2; ++k) {
            // Consumables are issued as used and never counted.
            const int warehouse = (quarter * 2 + k) % consumablesWarehouse;
            const QString ck = QString::fromUtf16(warehouseNames[warehouse]);
            const qint64 day = date.toJulianDay();
            std::vector<int> counted;
            for (size_t g = 0; g < m_goods.size(); ++g)
                if (m_goods[g].warehouse == warehouse && m_goods[g].day <= day)
                    counted.push_back(int(g));
            if (counted.empty())
                continue;

            const QString number = sheetType.number(date);
            const Person &counter = employee();
            const bool audited = date.daysTo(m_today) > 10;
            m_w->insert(*m_sheetHeader,
                        {number, date.toString(u"yyyy-MM-dd"), date.toString(u"yyyy-MM-dd"), counter.name,
                         counter.id, QString::fromUtf16(db::adminName), QString::fromUtf16(db::adminCode),
                         u"%1年第%2季度%3盘点"_s.arg(date.year()).arg((date.month() + 2) / 3).arg(ck),
                         stampOn(date), audited ? u"Y"_s : u"N"_s, u"N"_s, u" "_s, u" "_s});
            Adjustment up{0, true, number, counter, {}}, down{0, false, number, counter, {}};
            int dno = 0;
            for (int g : counted) {
                const Goods &goods = m_goods[g];
                const double book = std::max(0.0, m_stock[g]);
                double found = book;
                if (m_rng.chance(0.12)) {
                    const double diff = m_rng.between(1, std::max(1, goods.lot / 20));
                    found = m_rng.chance(0.5) || book < diff ? book + diff : book - diff;
                }
                if (found > book)
                    up.lines.append({g, found - book});
                else if (found < book)
                    down.lines.append({g, book - found});
                m_w->insert(*m_sheetLines, {number, ck, goods.code, goods.name, goods.spec,
                                            QString::fromUtf16(categoryRows[goods.category].dw), book, found,
                                            counter.name, QVariant(), ++dno});
            }
            // Adjustments follow an audited sheet within a few days.
            if (!audited)
                continue;
            for (Adjustment *a : {&up, &down}) {
                if (a->lines.isEmpty())
                    continue;
                a->day = std::min(day + m_rng.between(1, 4), m_today.toJulianDay());
                m_adjustments.push_back(*a);
            }
        }
    }

    void adjustment(const Adjustment &a)
    {
        TypeState &s = state(a.up ? u"dzd"_s : u"djd"_s);
        const QDate date = QDate::fromJulianDay(a.day);
        // What was issued since the count cannot be written off a second time.
        QList<QPair<int, double>> lines;
        for (const auto &[g, q] : a.lines) {
            const double left = a.up ? q : std::min(q, std::floor(std::max(0.0, m_stock[g])));
            if (left > 0)
                lines.append({g, left});
        }
        if (lines.isEmpty())
            return;
        const QString number = s.number(date);
        const bool audited = date.daysTo(m_today) > 5 || m_rng.chance(0.5);
        m_w->insert(*s.header,
                    {number, date.toString(u"yyyy-MM-dd"), stampOn(date), QString::fromUtf16(db::adminName),
                     QString::fromUtf16(db::adminCode), QVariant(), audited ? u"Y"_s : u"N"_s, u"N"_s,
                     a.sheet, a.counter.name, a.counter.id, a.up ? u"盘盈"_s : u"盘亏"_s});
        int dno = 0;
        for (const auto &[g, q] : lines) {
            const Goods &goods = m_goods[g];
            m_w->insert(*s.lines,
                        {number, QString::fromUtf16(warehouseNames[goods.warehouse]), goods.code, goods.name,
                         goods.spec, QString::fromUtf16(categoryRows[goods.category].dw), q, QVariant(),
                         ++dno});
            m_stock[g] += s.type->stockEffect * q;
        }
        // Auditing an adjustment records it on its sheet.
        if (audited)
            m_w->exec(u"UPDATE wwl_pdzy_top SET "_s + s.type->key + u" = ? WHERE pddh = ?"_s,
                      {number, a.sheet});
    }

    db::Database &m_db;
    const int m_scale;
    const DemoData::Progress &m_progress;
    const QDate m_today, m_start;
    Random m_rng;
    Writer *m_w = nullptr;

    const QStringList m_surnames = words(surnames);
    const QStringList m_givenNames = words(givenNames);
    const QStringList m_roads = words(roads);
    const QStringList m_deliveryNames = words(deliveries);
    const std::vector<QStringList> m_categoryNames = categoryWords(&CategoryRow::names);
    const std::vector<QStringList> m_categorySpecA = categoryWords(&CategoryRow::specA);
    const std::vector<QStringList> m_categorySpecB = categoryWords(&CategoryRow::specB);

    static std::vector<QStringList> categoryWords(const char16_t *CategoryRow::*field)
    {
        std::vector<QStringList> result;
        for (const CategoryRow &c : categoryRows)
            result.push_back(*(c.*field) ? words(c.*field) : QStringList());
        return result;
    }

    QList<Person> m_departments;
    QList<Person> m_employees;
    std::vector<Partner> m_partners;
    Pool m_suppliers, m_customers, m_processors;
    std::vector<Goods> m_goods;
    std::vector<double> m_stock;  // on hand, as the stock formula would compute it
    std::vector<double> m_loaned; // lent out and not yet returned
    std::set<int> m_onLoan;       // the goods with something lent out, in a fixed order
    std::vector<std::unique_ptr<TypeState>> m_types;
    Table *m_sheetHeader = nullptr;
    Table *m_sheetLines = nullptr;
    std::vector<Adjustment> m_adjustments;
};

} // namespace

DemoSummary DemoData::fill(db::Database &db, int scale, const Progress &progress)
{
    if (scale < 1)
        throw db::DbError(u"演示数据的规模必须是正整数"_s);
    return Filler(db, scale, progress).run();
}

} // namespace zivo::app
