/*
 * Holds fixed tables from which demo master data is put together, most of them arrays of rows or
 * single strings whose entries are separated by "|". Each category refers to a warehouse in
 * warehouseNames by its position and carries a Kind, a pair of unit texts, price and lot ranges
 * and a weight. The index constants (consumablesWarehouse, productionDepartments, hongKong, Rmb,
 * Hkd, Usd) pick out particular entries, so they stay right only while the tables keep their
 * order. Nothing here runs: every value is fixed at compile time.
 */
#pragma once

// The words the demo data is made of: the vocabulary of a small Guangdong factory making household
// appliances, its warehouses, categories, code tables, places and names.

namespace zivo::app::demo {

// The order of these names matters, because CategoryRow::warehouse and consumablesWarehouse refer
// to them by position, from 0 for 原料仓 to 6 for 易耗品仓.
inline constexpr const char16_t *warehouseNames[] = {u"原料仓",   u"辅料仓", u"五金仓",  u"包装材料仓",
                                                     u"半成品仓", u"成品仓", u"易耗品仓"};
// This is kept equal to the seven names above by hand, so adding a warehouse means changing both.
inline constexpr int warehouseCount = 7;
// Every category with warehouse 6 is of kind Consumable, and no category of another kind uses it.
inline constexpr int consumablesWarehouse = 6; // the last one

// Each kind is a distinct bit from 1 to 32, so kinds can be tested or combined as a mask, and each
// category row has exactly one of them.
enum Kind { Raw = 1, Material = 2, Semi = 4, Finished = 8, Merchandise = 16, Consumable = 32 };

// A category's goods names are "|"-separated. A name may bring its own gg texts after "#"
// ("六角螺母#M3#M4"); the others combine sizeWordsA (empty: the company's model number "ZV-nnnn") with
// sizeWordsB (empty: nothing) into gg.
struct CategoryRow {
    // This is a position in warehouseNames from 0 to 6, and in categoryRows the rows of one
    // warehouse sit together in ascending order.
    int warehouse;
    const char16_t *name;
    Kind kind;
    // Only "|" separates goods, while "#" starts size texts, so "稀释剂#通用型#慢干型" is one goods name
    // with two gg texts.
    const char16_t *names;
    // Where this and sizeWordsB are both empty, as in 金属原料 or 电子元件, every name in the row carries
    // its own "#" texts. In the five Semi and Finished rows only this list is empty, so their
    // model numbers are combined with the sizeWordsB words.
    const char16_t *sizeWordsA;
    const char16_t *sizeWordsB;
    // Both unit texts come from units, and they differ in only three rows: 塑胶原料 (包 and KG), and
    // 螺丝螺母 and 电子元件 (K and PCS).
    const char16_t *dw;
    const char16_t *cdw;
    // This is 1 in every row where dw equals cdw, and where they differ it is 25 (包 and KG) or
    // 1000 (K and PCS).
    double hdw;
    double priceLo, priceHi; // receipt price of one purchase unit, yuan
    int lotLo, lotHi;        // the usual quantity of one document line
    // The weights of all rows add up to 109. The largest are 注塑件 and 塑胶原料 with 10 each, and the
    // smallest are 办公用品 and 清洁用品 with 1 each.
    int weight;              // share of the catalogue
};

// Adjacent string literals join into one, so an entry split across two lines, such as "黄铜带#C2680 "
// followed by "0.3mm#…", forms the single size text "C2680 0.3mm", and the space before the break
// belongs to it.
inline constexpr CategoryRow categoryRows[] = {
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

// These are twenty unit names, and every dw and cdw in categoryRows is one of them.
inline constexpr char16_t units[] = u"PCS|K|KG|包|罐|卷|米|台|件|个|箱|套|张|盒|瓶|桶|条|双|支|只";
// The thirteen departments must keep the production ones first, because productionDepartments
// counts them from the start of the list.
inline constexpr char16_t departments[] =
    u"注塑部|五金部|装配部|包装部|喷油部|丝印部|品质部|工程部|采购部|业务部|仓务部|行政部|财务部";
// In this list those six are 注塑部 through 丝印部.
inline constexpr int productionDepartments =
    6; // the first six draw and return materials and hand in products
inline constexpr char16_t deliveries[] = u"送货上门|客户自提|快递|物流托运|海运|空运";

// The rate is a percentage, as the name text shows (13 for 增值税专用发票13%), and it is 0 in the one row
// without an invoice.
struct TaxRow {
    const char16_t *name;
    double rate;
    const char16_t *remark;
};
inline constexpr TaxRow taxes[] = {{u"增值税专用发票13%", 13, u"一般纳税人"},
                                   {u"增值税专用发票9%", 9, u"运输、加工服务"},
                                   {u"增值税普通发票3%", 3, u"小规模纳税人"},
                                   {u"不含税", 0, u"不开发票"}};

// In each foreign row buy is below preset and sell above it, as in 7.08 < 7.1 < 7.12 for USD, and
// the 人民币 row has 1 in all three.
struct CurrencyRow {
    const char16_t *cn, *en, *symbol;
    double preset, buy, sell;
};
inline constexpr CurrencyRow currencies[] = {{u"人民币", u"RMB", u"¥", 1, 1, 1},
                                             {u"港币", u"HKD", u"HK$", 0.92, 0.915, 0.925},
                                             {u"美元", u"USD", u"US$", 7.1, 7.08, 7.12},
                                             {u"欧元", u"EUR", u"€", 7.75, 7.7, 7.8},
                                             {u"日元", u"JPY", u"JP¥", 0.048, 0.047, 0.049}};
// These are positions in currencies: Rmb is 0 (人民币), Hkd is 1 (港币) and Usd is 2 (美元), while 欧元 and
// 日元 have no constant here.
enum { Rmb, Hkd, Usd };

// The name is not unique, since three rows are 月结 and differ only in days (30, 60 or 90), which
// their text repeats. day is 25 in exactly those three rows and 0 in all the others.
struct PaymentRow {
    const char16_t *name;
    int day, days;
    const char16_t *text;
};
inline constexpr PaymentRow payments[] = {{u"现金", 0, 0, u"现金交易"},
                                          {u"款到发货", 0, 0, u"款到发货"},
                                          {u"月结", 25, 30, u"月结30天"},
                                          {u"月结", 25, 60, u"月结60天"},
                                          {u"月结", 25, 90, u"月结90天"},
                                          {u"货到付款", 0, 7, u"货到7天内付款"},
                                          {u"预付", 0, 30, u"预付30%，余款月结30天"}};

// districts is a "|"-separated list, and the 香港 row has empty province and postal texts.
struct CityRow {
    const char16_t *province, *city, *area, *postal, *districts;
};
inline constexpr CityRow cities[] = {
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
// This is the position of 香港, the last of the ten city rows, so inserting a city before it shifts
// this number.
inline constexpr int hongKong = 9;

// pinyin holds the name in lowercase letters without tones (宏达 gives hongda), and the table below
// has fifty rows.
struct BrandRow {
    const char16_t *name, *pinyin;
};
inline constexpr BrandRow brands[] = {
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

inline constexpr char16_t supplierTrades[] =
    u"塑胶原料|塑胶制品|五金制品|电子|包装材料|纸品|化工|印刷|金属材料|胶粘制品|电线电缆|模具";
inline constexpr char16_t processorTrades[] = u"电镀|喷涂|丝印|五金加工|注塑加工|表面处理";
inline constexpr char16_t customerTrades[] = u"电器|贸易|科技|实业|电子科技|进出口|家电|商贸";
// Surnames are single characters, while givenNames mixes one- and two-character names such as 伟
// and 秀英.
inline constexpr char16_t surnames[] =
    u"王|李|张|刘|陈|杨|黄|赵|吴|周|徐|孙|马|朱|胡|郭|何|高|林|罗|郑|梁|谢|宋|唐|许|韩|冯|邓|曹|彭|曾|肖|"
    u"田|董|袁|潘|蒋|蔡|余|杜|叶|程|苏|魏|吕|丁|任|沈|姚|卢|钟|谭|陆|汪|范|金|廖|夏|方|邹|熊|邱|江";
inline constexpr char16_t givenNames[] =
    u"伟|芳|娜|敏|静|丽|强|磊|军|洋|勇|艳|杰|娟|涛|明|超|秀英|霞|平|刚|桂英|建华|文|华|红|玉兰|志强|"
    u"海|鹏|斌|波|辉|宇|浩|婷|雪|琳|晓东|小红|国强|建国|俊|峰|亮|云|欣|佳|丹|晨|思远|嘉欣|子豪|"
    u"永强|丽娟|春梅|志明|少华|家豪|美玲";
inline constexpr char16_t roads[] =
    u"工业大道|振兴路|建设路|人民路|科技路|环城路|兴业路|创业路|工业区一路|宏图路";

// There is one remark list for each kind of counterparty (suppliers, customers, departments,
// processors) and one for document lines.
inline constexpr char16_t supplierRemarks[] = u"按合同交货|分批交货|紧急采购|月度备料|含运费|供应商送货";
inline constexpr char16_t customerRemarks[] = u"客户急单|按订单出货|分批出货|样品单|出口订单|含包装费";
inline constexpr char16_t departmentRemarks[] = u"生产领用|月度备料|返工|试产|按生产单|补料";
inline constexpr char16_t processorRemarks[] = u"委外加工|电镀加工|喷涂加工|丝印加工|返工处理";
inline constexpr char16_t lineRemarks[] = u"急件|样品|返工|补数|试产用|客户指定|分批";

} // namespace zivo::app::demo
