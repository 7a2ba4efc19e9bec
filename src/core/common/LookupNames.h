#pragma once

#include <QStringView>
#include <array>

// The names of the look-up windows that other windows open by name (a picker hands back up to three
// texts; see ui/common/NamedLookup.h). What each hands over, first, second, third:
namespace zivo::lookupnames {

// customer/supplier picker Tw_gys_sel: name mc, code bm, telephone dh1
inline constexpr QStringView GetGYSName = u"GetGYSName";
// warehouses Twck: name ck, identity ckid
inline constexpr QStringView GetCkName = u"GetCkName";
// employees Twyg: name, identity ygid
inline constexpr QStringView GetJbrUserName = u"GetJbrUserName";
// departments Twbm: name bm, identity bmid
inline constexpr QStringView GetBuMen = u"GetBuMen";
// units TWDW: name DW, identity dwid
inline constexpr QStringView GetZiLiaoDanWei = u"GetZiLiaoDanWei";
// operator picker Tw_main_czy ("操作员查询"): user code bm
inline constexpr QStringView GetHuoPinEditName = u"GetHuoPinEditName";
// substitute picker Tw_main_tdp ("替代品查询"): goods code bm
inline constexpr QStringView GetHuoPinTiDaiPin = u"GetHuoPinTiDaiPin";
// stocktaking list Tw_prtlist1 ("货品列表"): stocktaking number PDDH
inline constexpr QStringView GetPanDianHuoPin = u"GetPanDianHuoPin";
// vehicles still inside TB_CP_List: plate B_ChePaiHao, company B_Comp, vehicle entry BB_NO
inline constexpr QStringView GetFangXingTiao = u"GetFangXingTiao";
// sample notice picker TE_F_Sel: empty, notice number YB_NO, empty
inline constexpr QStringView GetYangBanChuBanDengJi = u"GetYangBanChuBanDengJi";
// manufacturing order list TFind_SHCH: order number ShChDHao, its quantity
inline constexpr QStringView GetShengChanDanHaoList = u"GetShengChanDanHaoList";
// currencies Twbbie: Chinese name bbcnname, identity bbid, buying rate bbru
inline constexpr QStringView GetBBName = u"GetBBName";
// tax types TwShuiBie: name sbmc, identity sbid, rate sblv
inline constexpr QStringView GetShuiBieName = u"GetShuiBieName";
// payment terms Twfk: description fkbz, identity fkid
inline constexpr QStringView GetfukuanName = u"GetfukuanName";
// delivery methods Twsongh: name shbz, identity shid
inline constexpr QStringView GetSongHuoName = u"GetSongHuoName";

inline constexpr std::array<QStringView, 15> all = {
    GetGYSName,
    GetCkName,
    GetJbrUserName,
    GetBuMen,
    GetZiLiaoDanWei,
    GetHuoPinEditName,
    GetHuoPinTiDaiPin,
    GetPanDianHuoPin,
    GetFangXingTiao,
    GetYangBanChuBanDengJi,
    GetShengChanDanHaoList,
    GetBBName,
    GetShuiBieName,
    GetfukuanName,
    GetSongHuoName,
};

} // namespace zivo::lookupnames
