// The size estimate of a trimmed index: tables copied whole count their source size, tables
// rebuilt count record size times kept records, and the rest their source size scaled by the
// share of maps kept; a margin goes on top. Sums are taken in 64 bits and the result is
// capped at the largest 32-bit count.
#include "MIC/MDR/mdr_Trimmer.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mdr
{
namespace
{
std::uint32_t MdrEstLe(const std::uint8_t* bytes)
{
    return bytes[0] | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
           std::uint32_t{bytes[3]} << 24;
}

// B(v) + 1 for v > 0, else 1.
std::uint64_t MdrEstB1(std::uint64_t v)
{
    return v == 0
               ? 1
               : BytesNeeded(static_cast<std::uint32_t>(std::min<std::uint64_t>(v, 0xFFFFFFFF))) +
                     1;
}

// The bit length of v, at least 1.
std::uint32_t MdrEstBits(std::uint32_t v)
{
    std::uint32_t bits = 1;
    while (bits < 32 && (v >> bits) != 0)
        ++bits;
    return bits;
}

std::uint64_t MdrEstCeil8(std::uint64_t bits)
{
    return (bits + 7) / 8;
}

// Record size less the source map number and label offset, plus the new map number; negative
// sizes from a damaged header count as 0.
std::uint64_t MdrEstRecord(std::int64_t rec, std::int64_t m0, std::int64_t m, std::int64_t l,
                           bool plus4)
{
    const std::int64_t a = rec - m0 + m - l + (plus4 ? 4 : 0);
    return a < 0 ? 0 : static_cast<std::uint64_t>(a);
}
} // namespace

std::uint64_t Trimmer_t::Scaled(std::uint32_t size) const
{
    return static_cast<std::uint64_t>(std::floor(static_cast<double>(size) * mMapRatio));
}

void Trimmer_t::est_get_counts()
{
    mNewCityCnt = mNewPcodeCnt = mNewStreetCnt = mNewFeatCnt = 0;
    mNewCityLlocCnt = mNewStateLlocCnt = mNewCntryLlocCnt = mNewPcodeFndrCnt = 0;
    // Counts summed with wrap-around would understate; a sum past 32 bits is refused.
    std::uint64_t sums[8] = {};
    constexpr std::uint32_t kAt[8] = {26, 34, 18, 6, 42, 50, 58, 66};
    for (const rnm_info_type& info : mMapRnmBlocks)
        for (unsigned k = 0; k < 8; ++k)
            sums[k] += MdrEstLe(info.block.data() + kAt[k]);
    for (const std::uint64_t s : sums)
        if (s > 0xFFFFFFFF)
            throw Exception_t(__FILE__, __LINE__,
                              "map id table: the record counts of the kept maps pass 2^32");
    mNewCityCnt = static_cast<std::uint32_t>(sums[0]);
    mNewPcodeCnt = static_cast<std::uint32_t>(sums[1]);
    mNewStreetCnt = static_cast<std::uint32_t>(sums[2]);
    mNewFeatCnt = static_cast<std::uint32_t>(sums[3]);
    mNewCityLlocCnt = static_cast<std::uint32_t>(sums[4]);
    mNewStateLlocCnt = static_cast<std::uint32_t>(sums[5]);
    mNewCntryLlocCnt = static_cast<std::uint32_t>(sums[6]);
    mNewPcodeFndrCnt = static_cast<std::uint32_t>(sums[7]);
    mCityLlocRnumSz = BytesNeeded(mNewCityLlocCnt);
    mStateLlocRnumSz = BytesNeeded(mNewStateLlocCnt);
    mCntryLlocRnumSz = BytesNeeded(mNewCntryLlocCnt);
}

std::uint32_t Trimmer_t::get_old_feat_city_cnt()
{
    if (mSrcWa.feat_hdr_tbl.count == 0)
        return 0;
    std::uint32_t first[2] = {};
    if (const int status = MDB_mdr_get_feat_hdr_rec(&mSrcWa, first, 1);
        status != MDB_STATUS_SUCCESS)
        throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_feat_hdr_rec", 1, status);
    if ((first[0] & 0xFF) != 1)
        return 0;
    if (mSrcWa.feat_hdr_tbl.count == 1)
        return mSrcWa.feat_tbl.count;
    std::uint32_t second[2] = {};
    if (const int status = MDB_mdr_get_feat_hdr_rec(&mSrcWa, second, 2);
        status != MDB_STATUS_SUCCESS)
        throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_feat_hdr_rec", 2, status);
    return second[1] >= first[1] ? second[1] - first[1] : 0;
}

std::uint64_t Trimmer_t::est_city_tbl_sz() const
{
    std::uint64_t width = 0;
    if (mV2Packing)
        width = BytesNeeded(mNoStateTbls ? mSrcHdr.Count(hdr::kCntrySpell)
                                         : mSrcHdr.Count(hdr::kStateSpell));
    return (mMapRnumSz + (mSrcHdr.Flags(hdr::kCity) & 3) + mCityLlocRnumSz + 4 + width) *
           std::uint64_t{mNewCityCnt};
}

std::uint64_t Trimmer_t::est_pcode_tbl_sz() const
{
    return (mMapRnumSz + (mSrcHdr.Flags(hdr::kPcode) & 3) + 1u) * std::uint64_t{mNewPcodeCnt};
}

std::uint64_t Trimmer_t::est_lloc_tbl_sz() const
{
    if (mV2Packing)
        return 0;
    const std::uint32_t f = mSrcHdr.Flags(hdr::kStreet);
    return MdrEstRecord(mSrcHdr.RecSize(hdr::kStreet), mSrcMapRnumSz, mMapRnumSz, mLblOfsSz,
                        (f & 0x1C0) == 0) *
           mNewStreetCnt;
}

std::uint64_t Trimmer_t::est_lloc_ndx_sz() const
{
    const std::uint32_t f = mSrcHdr.Flags(hdr::kStreetNdx);
    const std::uint32_t k = (f & 0xFF) * 1024;
    if (k == 0 || mV2Packing || mNewStreetCnt == 0)
        return 0;
    return (BytesNeeded(mNewStreetCnt) + ((f >> 8) & 0xFF)) * std::uint64_t{mNewStreetCnt / k + 1};
}

std::uint64_t Trimmer_t::est_feat_tbl_sz(std::uint32_t count) const
{
    if (mNewFeatCnt == 0)
        return 0;
    const std::uint32_t f = mSrcHdr.Flags(hdr::kFeat);
    const std::uint64_t a = (f & 1) != 0 ? mMapRnumSz + 8u + ((f >> 2) & 3) : mMapRnumSz + 6u;
    return a * count;
}

std::uint64_t Trimmer_t::est_feat_ndx_sz() const
{
    const std::uint32_t f = mSrcHdr.Flags(hdr::kFeatNdx);
    const std::uint32_t k = (f & 0xFF) * 1024;
    if (k == 0 || (mV2Packing && !mFeatBit12))
        return 0;
    return (BytesNeeded(mNewFeatCnt) + ((f >> 8) & 0xFF)) * std::uint64_t{mNewFeatCnt / k + 1};
}

std::uint64_t Trimmer_t::est_feat_grp_tbl_sz(std::uint32_t scaled) const
{
    const std::uint64_t n = mNewFeatCnt;
    if (mV2Packing && n == 0)
        return 0;
    if (mV2Packing && !mFeatBit12)
        return scaled * MdrEstB1(2 * std::uint64_t{scaled});
    return n * MdrEstB1(2 * n);
}

std::uint64_t Trimmer_t::est_feat_hdr_tbl_sz(std::uint32_t scaled, std::uint32_t old_city) const
{
    if (mV2Packing && !mFeatBit12 && mNewFeatCnt > 0)
        return old_city > 0 ? MdrEstB1(scaled) : 0;
    if (mSrcHdr.RecSize(hdr::kFeatHdr) == 0)
        return 0;
    return mSrcHdr.Count(hdr::kFeatHdr) * MdrEstB1(mNewFeatCnt);
}

std::uint64_t Trimmer_t::est_city_lloc_tbl_sz() const
{
    const std::uint32_t f = mSrcHdr.Flags(hdr::kCityLloc);
    const std::uint32_t street = mSrcHdr.Flags(hdr::kStreet);
    std::uint64_t a = 0;
    if ((f & 0x800) != 0)
    {
        const std::uint32_t w = ((street >> 6) & 7) != 0 ? (street >> 6) & 7 : 4;
        a = mMapRnumSz + 3u + w + ((street & 0x20) != 0 ? 1 : 0);
    }
    else if ((f & 0x20000) != 0)
        a = mSrcHdr.Size(hdr::kStateLloc) != 0 ? mStateLlocRnumSz : mCntryLlocRnumSz;
    else
        a = MdrEstRecord(mSrcHdr.RecSize(hdr::kCityLloc), mSrcMapRnumSz, mMapRnumSz, mLblOfsSz,
                         (f & 0x38) == 0);
    return a * mNewCityLlocCnt;
}

std::uint64_t Trimmer_t::est_sc_lloc_tbl_sz(std::uint32_t descriptor, std::uint32_t count) const
{
    const std::uint32_t f = mSrcHdr.Flags(descriptor);
    const std::uint32_t street = mSrcHdr.Flags(hdr::kStreet);
    std::uint64_t a = 0;
    if ((f & 0x1000) != 0)
    {
        const std::uint32_t w = ((street >> 6) & 7) != 0 ? (street >> 6) & 7 : 4;
        a = mMapRnumSz + ((street & 0x20) != 0 ? 1 : 0) + 3u + w;
    }
    else
        a = MdrEstRecord(mSrcHdr.RecSize(descriptor), mSrcMapRnumSz, mMapRnumSz, mLblOfsSz,
                         (f & 0x38) == 0);
    return a * count;
}

std::uint64_t Trimmer_t::est_feat_flist_tbl_sz() const
{
    if (mV2Packing && !mFeatBit12)
        return 0;
    const std::uint64_t lists = mSrcHdr.Count(hdr::kFlist0) % 65536 +
                                mSrcHdr.Count(hdr::kFlist4) % 65536 +
                                mSrcHdr.Count(hdr::kFlist2) % 65536;
    return lists * MdrEstB1(2 * std::uint64_t{mNewFeatCnt});
}

std::uint64_t Trimmer_t::est_feat_frecs_tbl_sz() const
{
    if (mV2Packing && !mFeatBit12)
        return 0;
    const std::uint64_t twice = 2 * std::uint64_t{mNewFeatCnt};
    return BytesNeeded(static_cast<std::uint32_t>(std::min<std::uint64_t>(twice, 0xFFFFFFFF))) *
           std::uint64_t{mNewFeatCnt};
}

std::uint64_t Trimmer_t::est_pcode_fndr_sz() const
{
    const auto x = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(Scaled(mSrcHdr.Count(hdr::kPcodeFndrBlk)), 0xFFFFFFFF));
    const std::uint64_t p1 = (MdrEstBits(x) + 1u) * std::uint64_t{mNewPcodeFndrCnt};
    const std::uint32_t kept_bits = MdrEstBits(static_cast<std::uint32_t>(mMapRnmBlocks.size()));
    const std::uint32_t source_bits = MdrEstBits(mSrcHdr.Count(hdr::kMapIds));
    if (kept_bits > source_bits)
        throw Exception_t(__FILE__, __LINE__, "map id table: more kept maps than the source holds");
    const std::int64_t per =
        std::int64_t{mSrcHdr.RecSize(hdr::kPcodeFndrBlk)} + kept_bits - source_bits;
    const std::uint64_t p2 = per < 0 ? 0 : static_cast<std::uint64_t>(per) * x;
    return MdrEstCeil8(p1) + MdrEstCeil8(p2);
}

std::uint64_t Trimmer_t::est_sc_pcode_tbl_sz() const
{
    return MdrEstCeil8(std::uint64_t{mNewPcodeFndrCnt} * MdrEstBits(mNewPcodeFndrCnt));
}

std::uint64_t Trimmer_t::est_japan_addr_fndr_sz(std::uint32_t n_req) const
{
    // Only an index that carries Japanese address tables counts them; the per-level counts
    // scale with the share of maps.
    if (mSrcHdr.Size(hdr::kJapanAddr) == 0)
        return 0;
    std::uint64_t size =
        std::uint64_t{mSrcHdr.Size(hdr::kJapanAddr)} + mSrcHdr.U32(hdr::kJapanAddrExtra);
    const std::uint32_t m = mSrcHdr.Count(hdr::kMapIds);
    if (m != 0)
        size += static_cast<std::uint64_t>(
            std::floor(static_cast<float>(mSrcWa.japan_addr_tbl.count) *
                       (static_cast<float>(n_req) / static_cast<float>(m))));
    return size;
}

std::uint64_t Trimmer_t::est_phone_num_fndr_sz(std::uint32_t n_req) const
{
    std::uint64_t size = mSrcHdr.Size(hdr::kPhoneNdx);
    const std::uint32_t m = mSrcHdr.Count(hdr::kMapIds);
    if (m != 0)
        size += static_cast<std::uint64_t>(
            std::floor(static_cast<float>(mSrcHdr.Size(hdr::kPhone)) *
                       (static_cast<float>(n_req) / static_cast<float>(m))));
    return size;
}

std::uint32_t Trimmer_t::EstimateSize(const std::vector<unsigned>& map_ids)
{
    InitHeaders();
    if ((mSrcHdr.Flags(hdr::kMapIds) & 1) == 0)
        throw Assert_t(__FILE__, __LINE__,
                       "map id table: the source's flags say it has no map ids");
    pack_map_id_tbl(map_ids, 0, true);
    est_get_counts();
    const auto n_req = static_cast<std::uint32_t>(map_ids.size());
    const std::uint32_t m = mSrcHdr.Count(hdr::kMapIds);
    // No source maps: nothing to scale (and no ratio to take).
    mMapRatio = m == 0 ? 0.0 : static_cast<double>(n_req) / m;
    const bool v2x = mV2Packing && !mFeatBit12;
    const std::uint32_t old_city = v2x && mNewFeatCnt > 0 ? get_old_feat_city_cnt() : 0;
    const std::uint32_t n_feat = mSrcHdr.Count(hdr::kFeat);
    const std::uint32_t scaled =
        n_feat == 0 ? 0
                    : static_cast<std::uint32_t>(std::uint64_t{old_city} * mNewFeatCnt / n_feat);
    const auto& h = mSrcHdr;

    std::uint64_t t = gcMdrHdrSize + 4ull * n_req + h.Size(hdr::kFlist3) + h.Size(hdr::kFlist2) +
                      h.Size(hdr::kFlist0) + h.Size(hdr::kFlist4) + h.Size(hdr::kAddrFrmt) +
                      est_city_tbl_sz() + est_pcode_tbl_sz() + est_lloc_tbl_sz() +
                      est_lloc_ndx_sz() + est_feat_tbl_sz(v2x ? scaled : mNewFeatCnt) +
                      est_feat_ndx_sz() + est_feat_grp_tbl_sz(scaled) +
                      est_feat_hdr_tbl_sz(scaled, old_city) + est_city_lloc_tbl_sz() +
                      (mNoStateTbls ? 0 : est_sc_lloc_tbl_sz(hdr::kStateLloc, mNewStateLlocCnt)) +
                      (mNoCntryTbls ? 0 : est_sc_lloc_tbl_sz(hdr::kCntryLloc, mNewCntryLlocCnt));
    if (!mNoStateTbls)
        t += h.Size(hdr::kStateSpell) + Scaled(h.Size(hdr::kStateAlpha)) +
             Scaled(h.Size(hdr::kStateCity));
    if (!mNoCntryTbls)
    {
        t += h.Size(hdr::kCntrySpell) + Scaled(h.Size(hdr::kCntryAlpha)) +
             Scaled(h.Size(hdr::kCntryZone)) + Scaled(h.Size(hdr::kCntryCity));
        if (!mNoStateTbls)
            t += Scaled(h.Size(hdr::kCntryState));
    }
    if (mV2Packing)
    {
        t = static_cast<std::uint64_t>(std::floor(static_cast<double>(t) * 1.05));
        t += mNoStateTbls ? 0x400000 : 0x410000;
        if (!mNoCntryTbls)
            t += 0x10000;
    }
    else
        t = static_cast<std::uint64_t>(std::floor(static_cast<double>(t) * 1.15));
    t += est_feat_flist_tbl_sz() + est_feat_frecs_tbl_sz() + est_pcode_fndr_sz() +
         (mNoStateTbls ? 0 : est_sc_pcode_tbl_sz()) + (mNoCntryTbls ? 0 : est_sc_pcode_tbl_sz()) +
         h.Size(hdr::kJapanAddrToPoi) + est_japan_addr_fndr_sz(n_req) +
         est_phone_num_fndr_sz(n_req) + h.Size(hdr::kPrefix) + h.U32(444) + h.Size(hdr::kSuffix) +
         h.U32(466);
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(t, std::numeric_limits<std::uint32_t>::max()));
}
} // namespace mdr
