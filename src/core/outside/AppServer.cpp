#include "AppServer.h"

#include "core/common/Clock.h"
#include "core/common/Numbering.h"
#include "database/Database.h"
#include "database/SchemaDef.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace zivo::outside {

namespace {

// Providers of a base table, query-only providers, and header providers with their nested lines.
ProviderDef table(const QString &name, const QString &table)
{
    return {name, table, {}};
}
ProviderDef query(const QString &name)
{
    return {name, {}, {}};
}
ProviderDef nested(const QString &name, const QString &header, const QString &lines)
{
    return {name, header, lines};
}

QList<ProviderDef> makeProviders()
{
    return {
        // Goods catalogue with approval, its batch update and the operator picker.
        table(u"DP_main"_s, u"wwl_main"_s),
        table(u"DP_user"_s, u"wwl_user"_s),

        // Consumables: each header travels with its nested lines. The navigation and find list is
        // shared with the purchase order.
        nested(u"DPYHPSQM"_s, u"waYiHaoPinSQM"_s, u"waYiHaoPinSQD"_s),
        nested(u"DPYHPRuKuM"_s, u"waYiHaoPinRuKuM"_s, u"waYiHaoPinRuKuD"_s),
        nested(u"DPYHPChuKuM"_s, u"waYiHaoPinChuKuM"_s, u"waYiHaoPinChuKuD"_s),
        query(u"DPDJFindMtoD"_s),

        // Material control: material list and bills of materials.
        table(u"DP_LLKZ_MAIN_JCZL"_s, u"LLKZ_MAIN_JCZL"_s),
        nested(u"DP_QD_TOP"_s, u"QD_TOP"_s, u"QD_MAIN"_s),

        // Document audit overview: one list per tab.
        query(u"DP_shenhe_n"_s),
        query(u"DP_shenhe_y"_s),
        query(u"DP_shenhe_zf"_s),

        // Product and defect statistics computed on the server.
        query(u"DP_chp_hz"_s),
        query(u"DP_chp_tj"_s),
        query(u"DP_xtj_hzb"_s),
        query(u"DP_hzb_churu"_s),
        query(u"DP_cfd_hzb"_s),

        // Function-test window: any table or typed statement.
        query(u"DP_test"_s),

        // Purchase requisitions and orders.
        table(u"DP_QGD_TOP"_s, u"P_QGD_TOP"_s),
        table(u"DP_QGD_Main"_s, u"P_QGD_Main"_s),
        query(u"DP_yunsuan"_s),
        query(u"DP_find2"_s),
        table(u"DP_CGD_TOP"_s, u"P_CGD_Top"_s),
        table(u"DP_CGD_Main"_s, u"P_CGD_Main"_s),
        table(u"DP_QGD_List"_s, u"P_QGD_TOP"_s),
        query(u"DP_QGD_List_View"_s),

        // Purchasing reports.
        query(u"DPQGDMS"_s),
        query(u"DPQGDTJ"_s),
        query(u"DPCGDMS"_s),
        query(u"DPCGDTJ"_s),
        query(u"DPCGDWJ"_s),
        query(u"DPCGDYJ"_s),
        query(u"DPWQCD"_s),

        // Manufacturing orders, their query window, and the statement providers shared with the weekly
        // plan and the site registers (numbering, delete, void, audit, rights).
        table(u"DP_ShChZhiZao_Top"_s, u"M_ShChZhiZao_top"_s),
        table(u"DP_ShChZhiZao_Main"_s, u"M_ShChZhiZao_Main"_s),
        table(u"DP_ShChZhiZao_BaoZH"_s, u"M_ShChZhiZao_BaoZH"_s),
        table(u"DP_ShChZhiZao_IMG"_s, u"M_ShChZhiZao_IMG"_s),
        table(u"DP_ShChZhiZao_TOP_BZ"_s, u"M_ShChZhiZao_BZ"_s),
        table(u"DP_ShChZhiZao_TopView"_s, u"M_ShChZhiZao_top"_s),
        table(u"DP_ShChZhiZao_MainView"_s, u"M_ShChZhiZao_Main"_s),
        table(u"DP_ShChZhiZao_TOP_BZView"_s, u"M_ShChZhiZao_BZ"_s),
        query(u"DP_SHCH_List"_s),
        query(u"DP_dj_bm"_s),
        query(u"DP_dj_del"_s),
        query(u"DP_dj_zf"_s),
        query(u"DP_shenhe1"_s),
        query(u"DP_shenhe2"_s),
        table(u"DP_user1"_s, u"wwl_user1"_s),

        // Weekly production plans.
        table(u"DP_ZhShChJH_Top"_s, u"M_ZhShChJH_TOP"_s),
        table(u"DP_ZhShChJH_Main"_s, u"M_ZhShChJH_Main"_s),

        // Purchase reconciliation (reads only).
        query(u"DPCWDuiZhMS1"_s),
        query(u"DPCWDuiZhMS2"_s),

        // Logistics goods and documents, and the general-purpose look-ups of the site office.
        table(u"DP_H_Main"_s, u"H_main"_s),
        table(u"DP_hqlu_top"_s, u"H_hqlu_top"_s),
        table(u"DP_hqlu_main"_s, u"H_hqlu_main"_s),
        query(u"DP_view_hqlu"_s),
        query(u"DP_user2"_s),
        table(u"DP_ck"_s, u"wwl_ck"_s),

        // Dormitory and factory utilities.
        table(u"DP_SShe_SDian_Top"_s, u"H_SShe_SDian_Top"_s),
        table(u"DP_SShe_SDian_Main"_s, u"H_SShe_SDian_Main"_s),
        table(u"DP_ChangFang_Top"_s, u"H_ChangFang_DSH_GL_Top"_s),
        table(u"DP_ChangFang_Main"_s, u"H_ChangFang_DSH_GL_Main"_s),
        query(u"DP_SShe_SuiDian_BB"_s),

        // Gate registers.
        table(u"DP_Bao_G"_s, u"B_BAOAN_LURU"_s),
        table(u"DP_wl_lai"_s, u"B_BAOAN_LURU"_s),
        table(u"DP_Bao_tiao"_s, u"B_Fandxingtiao"_s),
        table(u"DS_CheLiangJinChu"_s, u"B_CheLiangJinChuGuanLi"_s),
        table(u"DP_ChePai_List"_s, u"B_CheLiangJinChuGuanLi"_s),
        table(u"DP_ChePaiHao_List"_s, u"B_ChePai_Name"_s),
        query(u"DP_CheLiang_view_ms"_s),
        table(u"DPChuCheGL"_s, u"WChuCheGL"_s),

        // Sample notices and the sample hand-out register.
        table(u"DP_E_YangBanT"_s, u"E_YangBanT"_s),
        table(u"DP_E_YangBan"_s, u"E_YangBan"_s),
        table(u"DP_back"_s, u"E_YangBanT"_s),

        // Generator fuel log and switchboard call log.
        table(u"DPDianGongFaDian"_s, u"WFaDianGL"_s),
        table(u"DPFaDianJiaYou"_s, u"WFaDianJiaYou"_s),
        table(u"DP_wl_wai"_s, u"wl_wai"_s),
    };
}

const ProviderDef *findProvider(const QString &name)
{
    for (const ProviderDef &p : AppServer::providers())
        if (p.name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

// "0.00" style for two decimals, "0" for none.
QString fixedFormat(int decimals)
{
    return decimals == 0 ? u"0"_s : u"0."_s + QString(decimals, u'0');
}

// The decimals column of w_system; null or blank counts as none, as the settings window shows it.
int decimals(const QVariant &value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int n = value.toString().trimmed().toInt(&ok);
    if (!ok || n < 0 || n > 8)
        throw db::DbError(u"小数位数设置无效：%1"_s.arg(value.toString()));
    return n;
}

} // namespace

AppServer::AppServer(db::Database &db, QObject *parent) : QObject(parent), m_db(db) {}

AppServer::~AppServer()
{
    // A transaction left open by a window that was torn down mid-save is abandoned.
    for (; m_depth > 0; --m_depth)
        m_db.rollback();
}

const QList<ProviderDef> &AppServer::providers()
{
    static const QList<ProviderDef> list = makeProviders();
    return list;
}

const ProviderDef &AppServer::resolveProvider(const QString &name)
{
    if (const ProviderDef *p = findProvider(name))
        return *p;
    throw db::DbError(u"应用服务器没有名为“%1”的数据提供者"_s.arg(name));
}

bool AppServer::hasProvider(const QString &name)
{
    return findProvider(name) != nullptr;
}

void AppServer::AppBCR(int &code)
{
    transaction(code);
}
void AppServer::AppBCRMRP(int &code)
{
    transaction(code);
}
void AppServer::AppBCRMRPZhou(int &code)
{
    transaction(code);
}
void AppServer::AppBCRMRP2(int &code)
{
    transaction(code);
}

void AppServer::transaction(int code)
{
    switch (code) {
    case 1:
        m_db.begin();
        ++m_depth;
        return;
    case 2: {
        if (m_depth == 0)
            throw db::DbError(u"应用服务器没有进行中的事务可以提交"_s);
        --m_depth;
        try {
            m_db.commit();
        } catch (...) {
            if (m_depth == 0)
                m_written.clear();
            throw;
        }
        if (m_depth == 0) {
            const QStringList written = std::exchange(m_written, {});
            for (const QString &t : written)
                Q_EMIT dataChanged(t);
        }
        return;
    }
    case 3:
        if (m_depth == 0)
            return;
        --m_depth;
        m_db.rollback();
        if (m_depth == 0)
            m_written.clear();
        return;
    default:
        throw db::DbError(u"未知的事务代码：%1"_s.arg(code));
    }
}

void AppServer::noteWritten(const QString &table)
{
    const db::TableDef *def = db::findTable(table);
    const QString name = def ? QString::fromLatin1(def->name) : table;
    if (m_depth == 0) {
        Q_EMIT dataChanged(name);
        return;
    }
    if (!m_written.contains(name, Qt::CaseInsensitive))
        m_written.append(name);
}

void AppServer::SetPriceMoneyNumber(QString &P, QString &M, QString &Q)
{
    try {
        const QList<QVariantList> rows = m_db.rows(u"SELECT S_JJ, S_JE, S_SHL FROM w_system"_s);
        if (rows.isEmpty())
            throw db::DbError(u"系统设置没有记录"_s);
        const QVariantList &row = rows.first();
        const int price = decimals(row.value(0));
        const int amount = decimals(row.value(1));
        const int quantity = decimals(row.value(2));
        P = fixedFormat(price);
        M = u"#,##"_s + fixedFormat(amount);
        Q = fixedFormat(quantity);
    } catch (...) {
        P.clear();
        M.clear();
        Q.clear();
    }
}

QStringList AppServer::names(const QString &sql, const QVariantList &values)
{
    QStringList list;
    for (const QVariantList &row : m_db.rows(sql, values))
        list.append(db::valueText(row.value(0)));
    list.append(QString()); // the slot past the last name
    return list;
}

void AppServer::GetCKName(QStringList &V)
{
    V = names(u"SELECT ck FROM wwl_ck ORDER BY ckid"_s);
}

void AppServer::GetDWName(QStringList &V)
{
    V = names(u"SELECT DW FROM wwl_dw ORDER BY dwid"_s);
}

void AppServer::GetLeiBieName(const QString &W, QStringList &V)
{
    V = names(u"SELECT leibie FROM wwl_leibie WHERE ck = ? ORDER BY leibid"_s, {W});
}

void AppServer::CheckBM2(const QString &code, QString &R)
{
    if (m_db.scalar(u"SELECT COUNT(*) FROM wwl_main WHERE bm = ?"_s, {code}).toInt() > 0)
        R = u"T"_s;
}

void AppServer::CheckBM(const QString &featureCode, QString &R)
{
    if (m_db.scalar(u"SELECT COUNT(*) FROM wwl_main WHERE bm2 = ?"_s, {featureCode}).toInt() > 0)
        R = u"T"_s;
}

void AppServer::HPCheckBM(QString &R)
{
    // One numbering rule for the whole program: the goods code comes from the common routine.
    R = Numbering::nextInSequence(m_db, u"wwl_main"_s, u"bm"_s, Numbering::goodsCodePrefix(),
                                  Numbering::goodsCodeDigits);
}

void AppServer::GetAllTables(QStringList &V)
{
    V = m_db.tableNames();
    V.sort();
}

void AppServer::GetFuncs(int &A, QStringList &B, QStringList &C, QStringList &D, QStringList &E)
{
    B.clear();
    C.clear();
    D.clear();
    E.clear();
    for (const QVariantList &row :
         m_db.rows(u"SELECT F_ID, DJ_Name, Y_ID, S_ID FROM wwl_dj ORDER BY F_ID"_s)) {
        B.append(db::valueText(row.value(0)));
        C.append(db::valueText(row.value(1)));
        D.append(db::valueText(row.value(2)));
        E.append(db::valueText(row.value(3)));
    }
    A = int(B.size());
}

} // namespace zivo::outside
