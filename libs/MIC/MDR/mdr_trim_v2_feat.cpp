// The version-2 feature tables: the features of group type 1 in the order of the group table,
// so that group record j names feature j, with the header, group and label indirection tables
// and the feature name accelerator.
#include "MIC/MDR/mdr_Trimmer.h"

#include "MIC/MDR/mdr_FeatRecords.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"

#include <cstring>
#include <map>
#include <string>

namespace mdr
{
namespace
{
// A written feature as its group record names it.
struct V2FeatGroupInfo_t
{
    std::uint8_t sub_type = 0;
    std::uint32_t number = 0;
    bool run = false;
};

// Names longer than this are not read.
constexpr std::uint32_t kV2FeatNameMax = gcMdrLabelBuffer - 1;
constexpr std::uint32_t kV2FeatPrefix = 4;
} // namespace

void Trimmer_t::pack_v2_feature_tbls(std::uint32_t& pos)
{
    if (mOptions != 0)
    {
        pack_fbn_file();
        if (mFeatBit12)
            throw Assert_t(
                __FILE__, __LINE__,
                "feature table: bit 12 of the features set after the feature-by-name index");
    }
    if (mFeatBit12)
        PackV1Features(pos);
    else
        PackV2Features(pos);
}

void Trimmer_t::PackV2Features(std::uint32_t& pos)
{
    const std::uint32_t f = mSrcHdr.Flags(hdr::kFeat);
    const std::uint32_t src_rec = mSrcHdr.RecSize(hdr::kFeat);
    const std::uint32_t src_count = mSrcHdr.Count(hdr::kFeat);
    const FeatLayout_t lay(f, mLblOfsSz);
    const std::uint32_t out_rec = lay.Size(mMapRnumSz, false);
    mNewHdr.SetPlace(hdr::kFeat, pos, 0);
    mNewHdr.Set16(hdr::kFeat + 8, out_rec);
    // The source's feature index names source features at source offsets: the trimmed file
    // gets none. The header, group and indirection tables stay empty unless features follow.
    mNewHdr.SetPlace(hdr::kFeatNdx, pos, 0);
    for (const std::uint32_t at : {hdr::kFeatHdr, hdr::kFeatGrp, hdr::kFeatLbl})
        mNewHdr.SetPlace(at, pos, 0);

    std::uint32_t values[2] = {};
    const std::uint32_t headers = mSrcWa.feat_hdr_tbl.count;
    if (headers == 0)
        return;
    if (const int status = MDB_mdr_get_feat_hdr_rec(&mSrcWa, values, 1);
        status != MDB_STATUS_SUCCESS)
        throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_feat_hdr_rec", 1, status);
    if (values[0] != 1)
        return;
    // Group records below the bound hold the features of group type 1.
    std::uint32_t bound = src_count + 1;
    if (headers >= 2)
    {
        if (const int status = MDB_mdr_get_feat_hdr_rec(&mSrcWa, values, 2);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_feat_hdr_rec", 2, status);
        bound = values[1];
    }
    std::vector<std::uint32_t> groups;
    fetch_rnums(groups, 1, 0);
    fetch_rnums(mKeptFeatRnums, 0, 0);
    if (groups.empty())
    {
        mKeptFeatRnums = {};
        return;
    }
    // A record is read whole into a buffer of the longest record a reader handles.
    if (src_rec > kFeatLblRecMax || lay.Size(mSrcMapRnumSz, true) > src_rec || lay.link_w > 4 ||
        lay.extra_w > 4 || lay.city_w > 4)
        throw Exception_t(__FILE__, __LINE__,
                          "feature table: record size " + std::to_string(src_rec) +
                              " cannot hold the fields its flags announce");
    CheckInside(hdr::kFeat, mSrcHdr.Size(hdr::kFeat));
    const std::uint32_t grp_w = mSrcWa.feat_grp_tbl.rec_size - 1u;
    const std::uint32_t src_run = grp_w >= 4 ? 0x80000000u : 1u << (8 * grp_w - 1);
    const std::uint32_t lbl_count = mSrcHdr.Count(hdr::kFeatLbl);
    const std::uint32_t indirect_bit = std::uint32_t{1} << (8 * lay.lbl_w - 2);
    const std::uint32_t city_top = lay.city_w == 0 ? 0 : std::uint32_t{1} << (8 * lay.city_w - 1);
    FeatSourceRecords_t source(*this, mSrcHdr.Offset(hdr::kFeat), src_rec, src_count);

    std::vector<std::uint32_t> indirect;
    pckd_acc_tbl_t accel;
    std::string last_prefix;
    std::vector<V2FeatGroupInfo_t> infos;
    std::map<std::uint64_t, std::uint32_t> resolved;
    std::map<std::uint64_t, std::vector<std::uint32_t>> waiting;
    std::vector<std::uint8_t> out;
    std::uint32_t flushed = 0;
    // A link field at an output position: in the buffer, or already in the file.
    const auto patch = [&](std::uint32_t at, std::uint32_t value)
    {
        std::vector<std::uint8_t> bytes;
        TrimPutLe(bytes, value, lay.link_w);
        if (at >= pos + flushed)
        {
            std::memcpy(out.data() + (at - pos - flushed), bytes.data(), lay.link_w);
            return;
        }
        const std::uint32_t keep = mOutPos;
        WriteFileBytes(static_cast<std::int32_t>(at), bytes.data(), lay.link_w);
        mOutPos = keep;
    };
    const auto flush = [&]
    {
        if (out.empty())
            return;
        WriteFileBytes(static_cast<std::int32_t>(pos + flushed), out.data(),
                       static_cast<std::uint32_t>(out.size()));
        flushed += static_cast<std::uint32_t>(out.size());
        out.clear();
        ReportAddrProgress(pos + flushed);
    };

    std::uint8_t previous_sub_type = 0;
    std::uint32_t previous_second = 0;
    for (std::uint32_t i = 0; i < groups.size() && groups[i] < bound; ++i)
    {
        if (const int status = MDB_mdr_get_feat_grp_rec(&mSrcWa, values, groups[i]);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_feat_grp_rec", groups[i], status);
        const auto sub_type = static_cast<std::uint8_t>(values[0]);
        const std::uint32_t feature = values[1] & ~src_run;
        std::uint32_t ignored = 0;
        if (!find_old_rnum_idx(mKeptFeatRnums, feature, ignored))
            throw Assert_t(__FILE__, __LINE__,
                           "feature list table: feature " + std::to_string(feature) +
                               " is not a kept feature");
        const std::uint32_t number = i + 1;
        const std::uint8_t* at = source.Get(feature);
        const std::uint32_t src_map = mdb_le(at, mSrcMapRnumSz);
        at += mSrcMapRnumSz;
        TrimPutLe(out, NewMapRnum(src_map), mMapRnumSz);
        out.insert(out.end(), at, at + lay.pos_w);
        at += lay.pos_w;
        std::uint32_t label = mdb_le(at, lay.lbl_w);
        at += lay.lbl_w;
        const std::size_t label_at = out.size();
        TrimPutLe(out, label, lay.lbl_w);
        if (lay.city_w != 0)
        {
            std::uint32_t city = mdb_le(at, lay.city_w);
            if ((f & 0x11) == 0x11 && city >= 0x8001)
                city = get_feat_city_rnum(city & ~city_top) | city_top;
            TrimPutLe(out, city, lay.city_w);
            at += lay.city_w;
        }
        const std::uint32_t second = lay.second_w != 0 ? mdb_le(at, lay.second_w) : 0;
        at += lay.second_w;
        if (lay.second_w != 0 && !mTwoByteLabels)
        {
            std::uint32_t offset = second;
            char text[2 * gcMdrLabelBuffer] = {};
            if (const int status = MDB_mdr_get_lbl(&mSrcWa, &offset, MDB_MDR_LBL_STRING, text,
                                                   sizeof text, MDB_MDR_LBL_INDEX_CODE_PAGE);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_lbl", offset, status,
                                    "string offset");
            if (::strnlen(text, sizeof text) > kV2FeatNameMax)
                throw Exception_t(__FILE__, __LINE__,
                                  "label table, string offset " + std::to_string(offset) +
                                      ": a feature name longer than " +
                                      std::to_string(kV2FeatNameMax) + " bytes");
            const std::string prefix(text, ::strnlen(text, kV2FeatPrefix));
            if (accel.elements.empty() ||
                mdb_chr_strncmp_lvls(&mSrcWa.srt_wa, prefix.c_str(), last_prefix.c_str(),
                                     kV2FeatPrefix, 0) != 0)
            {
                pckd_acc_type e;
                std::memcpy(e.prefix.data(), prefix.data(), prefix.size());
                e.index = number;
                accel.elements.push_back(e);
                last_prefix = prefix;
            }
        }
        if (lay.flag_w != 0)
            out.push_back(*at);
        else if ((f & 0x800) != 0 && (label & indirect_bit) != 0)
        {
            const std::uint32_t r = label & (indirect_bit - 1);
            if (r == 0 || r > lbl_count)
                throw Exception_t(__FILE__, __LINE__,
                                  "feature label table: record " + std::to_string(r) +
                                      " outside its " + std::to_string(lbl_count) + " records");
            indirect.push_back(r);
            label = static_cast<std::uint32_t>(indirect.size()) | indirect_bit;
            for (std::uint32_t b = 0; b < lay.lbl_w; ++b)
                out[label_at + b] = static_cast<std::uint8_t>(label >> (8 * b));
        }
        at += lay.flag_w;
        if (lay.link_w != 0)
        {
            // Links name source features of the same map; the link of the feature this
            // group record names is carried.
            const std::uint32_t link = mdb_le(at, lay.link_w);
            const std::uint32_t link_at = pos + flushed + static_cast<std::uint32_t>(out.size());
            if (link == 0)
            {
                const std::uint64_t key = std::uint64_t{src_map} << 32 | feature;
                resolved.emplace(key, number);
                TrimPutLe(out, 0, lay.link_w);
                if (const auto it = waiting.find(key); it != waiting.end())
                {
                    for (const std::uint32_t w : it->second)
                        patch(w, number);
                    waiting.erase(it);
                }
            }
            else
            {
                const std::uint64_t key = std::uint64_t{src_map} << 32 | link;
                const auto it = resolved.find(key);
                TrimPutLe(out, it == resolved.end() ? 0 : it->second, lay.link_w);
                if (it == resolved.end())
                    waiting[key].push_back(link_at);
            }
            at += lay.link_w;
        }
        out.insert(out.end(), at, at + lay.extra_w);
        infos.push_back({sub_type, number,
                         i == 0 || sub_type != previous_sub_type || second != previous_second});
        previous_sub_type = sub_type;
        previous_second = second;
        if (out.size() >= kFeatFlushBytes)
            flush();
    }
    flush();
    mNewHdr.SetPlace(hdr::kFeat, pos, flushed);
    const auto n = static_cast<std::uint32_t>(infos.size());
    pos += flushed;
    UpdateCallback(pos);
    if (n == 0)
    {
        mKeptFeatRnums = {};
        return;
    }

    if (!accel.elements.empty())
    {
        accel.flags = get_acc_flags(static_cast<std::uint32_t>(mKeptFeatRnums.size()),
                                    kV2FeatPrefix, kV2FeatPrefix);
        accel.kind = 0xFF;
        mAccelTbls.push_back(std::move(accel));
        const auto number = static_cast<std::uint32_t>(mAccelTbls.size());
        // The feature flags word holds the table number in three bits.
        if (number >= 8)
            throw Exception_t(__FILE__, __LINE__,
                              "feature table: accelerator table " + std::to_string(number) +
                                  " beyond the seventh");
        mNewHdr.Set32(hdr::kFeat + 10, (mNewHdr.Flags(hdr::kFeat) & ~0xE0u) | number << 5);
    }

    // One header record: group type 1 starts at group record 1.
    out.clear();
    const std::uint32_t first_w = BytesNeeded(n);
    TrimPutLe(out, 1, 1);
    TrimPutLe(out, 1, first_w);
    WriteFileBytes(static_cast<std::int32_t>(pos), out.data(), first_w + 1);
    mNewHdr.SetPlace(hdr::kFeatHdr, pos, first_w + 1);
    mNewHdr.Set16(hdr::kFeatHdr + 8, first_w + 1);
    pos += first_w + 1;

    // Group record j names feature j, its run flag in the top bit.
    out.clear();
    const std::uint32_t v = BytesNeeded(2 * n);
    const std::uint32_t run = std::uint32_t{1} << (8 * v - 1);
    const auto alt = static_cast<std::uint8_t>(f >> 8 & 1);
    for (const V2FeatGroupInfo_t& info : infos)
    {
        TrimPutLe(out, info.sub_type, 1);
        TrimPutLe(out, info.number | (info.run ? run : 0), v);
        flist_info_type key;
        set_flist_entry(1, info.sub_type, key, alt);
        if (key.list_kind == 0xFF)
            throw Assert_t(__FILE__, __LINE__,
                           "feature table: sub-type " + std::to_string(info.sub_type) +
                               " has no feature list");
        mFlistSet.insert(key);
    }
    WriteFileBytes(static_cast<std::int32_t>(pos), out.data(),
                   static_cast<std::uint32_t>(out.size()));
    mNewHdr.SetPlace(hdr::kFeatGrp, pos, n * (v + 1));
    pos += n * (v + 1);
    UpdateCallback(pos);

    // The label indirection records, once per reference.
    const std::uint32_t lbl_rec = mSrcHdr.RecSize(hdr::kFeatLbl);
    if (lbl_rec > kFeatLblRecMax)
        throw Exception_t(__FILE__, __LINE__,
                          "feature label table: record size " + std::to_string(lbl_rec) +
                              " is too large");
    out.clear();
    if (!indirect.empty())
    {
        CheckInside(hdr::kFeatLbl, mSrcHdr.Size(hdr::kFeatLbl));
        std::uint8_t record[kFeatLblRecMax];
        for (const std::uint32_t r : indirect)
        {
            ReadFileBytes(static_cast<std::int32_t>(mSrcHdr.Offset(hdr::kFeatLbl) +
                                                    std::uint64_t{r - 1} * lbl_rec),
                          record, lbl_rec);
            out.insert(out.end(), record, record + lbl_rec);
        }
        WriteFileBytes(static_cast<std::int32_t>(pos), out.data(),
                       static_cast<std::uint32_t>(out.size()));
    }
    mNewHdr.SetPlace(hdr::kFeatLbl, pos, static_cast<std::uint32_t>(out.size()));
    mNewHdr.Set16(hdr::kFeatLbl + 8, lbl_rec);
    mNewHdr.Set32(hdr::kFeatLbl + 10, mSrcHdr.Flags(hdr::kFeatLbl));
    pos += static_cast<std::uint32_t>(out.size());
    mKeptFeatRnums = {};
    UpdateCallback(pos);
}
} // namespace mdr
