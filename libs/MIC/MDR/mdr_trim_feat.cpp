// The feature tables of the trimmed index: the feature records renumbered with their links,
// the label indirection records, the feature index, the header and group tables, and the flist
// tables.
#include "MIC/MDR/mdr_Trimmer.h"

#include "MIC/MDR/mdr_FeatRecords.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UNT/MDB/index/mdb_MdrRecords.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace mdr
{
namespace
{
// What the group table's writer takes from a feature: its name and its alternative-type bit.
struct FeatNaming_t
{
    std::uint32_t str_offset = gcMdrNone;
    std::uint8_t alt = 0;
};

// The group records and the features they name, read in blocks from the index's own tables.
// A record the blocks cannot give as the index reader would (an unusual size, a feature that
// links on to another or names a replacement label) is read through the index reader, which
// follows the chain and says what fails.
class FeatGroupReader_t
{
public:
    FeatGroupReader_t(Trimmer_t& t, MDB_mdr_work_area_type& wa)
        : mWa(wa), mGroups(t, wa.feat_grp_tbl.offset, wa.feat_grp_tbl.rec_size,
                           InBlocks(wa, wa.feat_grp_tbl, 5) ? wa.feat_grp_tbl.count : 0),
          mFeats(t, wa.feat_tbl.offset, wa.feat_tbl.rec_size,
                 InBlocks(wa, wa.feat_tbl, 0xFFFF) ? wa.feat_tbl.count : 0)
    {
    }

    // Group record n: its sub-type and its feature field.
    void Group(std::uint32_t n, std::uint32_t values[2])
    {
        const std::uint32_t rec = mWa.feat_grp_tbl.rec_size;
        if (n == 0 || n > mGroups.Count())
        {
            if (const int status = MDB_mdr_get_feat_grp_rec(&mWa, values, n);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_feat_grp_rec", n, status);
            return;
        }
        const std::uint8_t* r = mGroups.Get(n);
        values[0] = r[0];
        values[1] = mdb_le(r + 1, rec - 1);
    }

    // Feature n, at the end of its chain of links.
    FeatNaming_t Feature(std::uint32_t n)
    {
        const std::uint32_t f = mWa.feat_tbl.flags;
        if (n != 0 && n <= mFeats.Count())
        {
            const std::uint8_t* r = mFeats.Get(n);
            std::uint32_t at = 0;
            bool bad = false;
            const auto take = [&](std::uint32_t width)
            {
                if (width > 4 || at + width > mWa.feat_tbl.rec_size)
                {
                    bad = true;
                    return 0u;
                }
                const std::uint32_t v = mdb_le(r + at, width);
                at += width;
                return v;
            };
            FeatNaming_t naming;
            take(mWa.map_rnum_size);
            const std::uint32_t type = take((f & 0x100) != 0 ? 4 : 3);
            naming.alt = static_cast<std::uint8_t>((f & 0x100) != 0 ? type >> 31 : 0);
            const bool wide_label = (f & 0x200) != 0;
            const std::uint32_t label = take(wide_label ? 4 : 3);
            if ((f & 0x1) != 0)
                take((f >> 2 & 3) + 2);
            if ((f & 0x2) != 0)
                naming.str_offset = take(mWa.str_offset_size);
            if ((f & 0x400) != 0)
                take(1);
            const std::uint32_t link = take(f >> 14 & 7);
            take(f >> 17 & 7);
            const std::uint32_t replaced = wide_label ? 0x40000000u : 0x400000u;
            if (!bad && link == 0 && ((f & 0x800) == 0 || (label & replaced) == 0))
                return naming;
        }
        MDB_mdr_ufeat_type feat{};
        if (const int status = MDB_mdr_get_feat(&mWa, &feat, n); status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_feat", n, status);
        return {feat.str_offset, static_cast<std::uint8_t>(feat.type >> 15 & 1)};
    }

private:
    // Whether a table's records can be read in blocks: in the file, on the index's own file,
    // and records of at most max_rec bytes (a group record's fields end within 5 bytes; the
    // fields of a feature a reader can take, of at most 4 bytes each, within 29 bytes of a
    // record of any size).
    static bool InBlocks(const MDB_mdr_work_area_type& wa, const MDB_mdr_tbl_type& t,
                         std::uint32_t max_rec)
    {
        return wa.fbn == nullptr && t.rec_size != 0 && t.rec_size <= max_rec &&
               std::uint64_t{t.offset} + std::uint64_t{t.count} * t.rec_size <=
                   std::min<std::uint64_t>(wa.file_size, 0x7FFFFFFF);
    }

    MDB_mdr_work_area_type& mWa;
    FeatSourceRecords_t mGroups, mFeats;
};
} // namespace

std::uint32_t Trimmer_t::get_feat_city_rnum(std::uint32_t city) const
{
    const auto it = mKeptCityRefMap.find(city);
    if (it == mKeptCityRefMap.end())
        throw Assert_t(__FILE__, __LINE__,
                       "feature table: city " + std::to_string(city) + " is not a kept city");
    return it->second;
}

std::uint32_t Trimmer_t::pack_feat_tbl(std::uint32_t pos)
{
    if (mV2Packing && !mFeatBit12 && !mWritingFbn)
        throw Exception_t(__FILE__, __LINE__,
                          "feature table: version 2 packing without bit 12 of the features");
    const std::uint32_t f = mSrcHdr.Flags(hdr::kFeat);
    const std::uint32_t src_rec = mSrcHdr.RecSize(hdr::kFeat);
    const std::uint32_t src_count = mSrcHdr.Count(hdr::kFeat);
    fetch_rnums(mKeptFeatRnums, 0, 0);
    const FeatLayout_t lay(f, mLblOfsSz);
    // The record must hold every field its flags announce; fields wider than 4 bytes are
    // beyond what a reader takes.
    if (!mKeptFeatRnums.empty() &&
        (lay.Size(mSrcMapRnumSz, true) > src_rec || lay.link_w > 4 || lay.extra_w > 4))
        throw Exception_t(__FILE__, __LINE__,
                          "feature table: record size " + std::to_string(src_rec) +
                              " cannot hold the fields its flags announce");
    CheckInside(hdr::kFeat, mSrcHdr.Size(hdr::kFeat));
    const std::uint32_t out_rec = lay.Size(mMapRnumSz, false);
    const std::uint32_t lbl_count = mSrcHdr.Count(hdr::kFeatLbl);
    const std::uint32_t indirect_bit = std::uint32_t{1} << (8 * lay.lbl_w - 2);
    // The city field's flag bit (fields wider than 4 bytes are copied as they are).
    const std::uint32_t city_top =
        lay.city_w == 0 || lay.city_w > 4 ? 0 : std::uint32_t{1} << (8 * lay.city_w - 1);
    FeatSourceRecords_t source(*this, mSrcHdr.Offset(hdr::kFeat), src_rec, src_count);
    // New map numbers by source map number (0: not kept), for the lookup of every record.
    std::vector<std::uint32_t> new_maps(std::size_t{mSrcWa.map_tbl.count} + 1, 0);
    for (const auto& [source_map, new_map] : mMapRnumMap)
        if (source_map < new_maps.size())
            new_maps[source_map] = new_map;

    std::vector<std::uint32_t> indirect;
    std::vector<pckd_acc_type> accel;
    std::map<std::uint64_t, std::uint32_t> targets;
    std::map<std::uint64_t, std::vector<std::uint32_t>> waiting;
    std::vector<std::uint8_t> out;
    std::uint32_t flushed = 0;
    // A link field at an output position: in the buffer, or already in the file.
    const auto patch = [&](std::uint32_t at, std::uint32_t value)
    {
        std::uint8_t bytes[4];
        for (std::uint32_t i = 0; i < lay.link_w; ++i)
            bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
        if (at >= pos + flushed)
        {
            std::memcpy(out.data() + (at - pos - flushed), bytes, lay.link_w);
            return;
        }
        const std::uint32_t keep = mOutPos;
        WriteFileBytes(static_cast<std::int32_t>(at), bytes, lay.link_w);
        mOutPos = keep;
    };
    const auto flush = [&]()
    {
        if (out.empty())
            return;
        WriteFileBytes(static_cast<std::int32_t>(pos + flushed), out.data(),
                       static_cast<std::uint32_t>(out.size()));
        flushed += static_cast<std::uint32_t>(out.size());
        out.clear();
        ReportAddrProgress(pos + flushed);
    };
    std::string last_key;
    for (std::uint32_t k = 1; k <= mKeptFeatRnums.size(); ++k)
    {
        const std::uint32_t s = mKeptFeatRnums[k - 1];
        const std::uint8_t* rec = source.Get(s);
        const std::uint32_t src_map = mdb_le(rec, mSrcMapRnumSz);
        if (src_map >= new_maps.size() || new_maps[src_map] == 0)
            throw Exception_t(__FILE__, __LINE__,
                              "feature table, record " + std::to_string(s) + ": map " +
                                  std::to_string(src_map) + " is not a kept map");
        TrimPutLe(out, new_maps[src_map], mMapRnumSz);
        const std::uint8_t* at = rec + mSrcMapRnumSz;
        out.insert(out.end(), at, at + lay.pos_w);
        at += lay.pos_w;
        std::uint32_t label = mdb_le(at, lay.lbl_w);
        at += lay.lbl_w;
        const std::size_t label_at = out.size();
        TrimPutLe(out, label, lay.lbl_w);
        if (lay.city_w != 0)
        {
            const std::size_t city_at = out.size();
            out.insert(out.end(), at, at + lay.city_w);
            const std::uint32_t city = lay.city_w <= 4 ? mdb_le(at, lay.city_w) : 0;
            if ((f & 0x11) == 0x11 && city >= 0x8001)
            {
                const std::uint32_t mapped = get_feat_city_rnum(city & ~city_top) | city_top;
                for (std::uint32_t i = 0; i < lay.city_w; ++i)
                    out[city_at + i] = static_cast<std::uint8_t>(mapped >> (8 * i));
            }
            at += lay.city_w;
        }
        if (lay.second_w != 0 && !mTwoByteLabels)
        {
            std::uint32_t str_offset = mdb_le(at, lay.second_w);
            char text[gcMdrLabelBuffer] = {};
            if (const int status = MDB_mdr_get_lbl(&mSrcWa, &str_offset, MDB_MDR_LBL_STRING, text,
                                                   sizeof text, MDB_MDR_LBL_INDEX_CODE_PAGE);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_lbl", str_offset, status,
                                    "string offset");
            text[4] = '\0';
            if (accel.empty() ||
                mdb_chr_strncmp_lvls(&mSrcWa.srt_wa, text, last_key.c_str(), 16, 0) != 0)
            {
                pckd_acc_type e;
                std::memcpy(e.prefix.data(), text, 4);
                e.index = k;
                accel.push_back(e);
                last_key = text;
            }
        }
        at += lay.second_w;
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
            for (std::uint32_t i = 0; i < lay.lbl_w; ++i)
                out[label_at + i] = static_cast<std::uint8_t>(label >> (8 * i));
        }
        at += lay.flag_w;
        if (lay.link_w != 0)
        {
            const std::uint32_t t = mdb_le(at, lay.link_w);
            const std::uint32_t link_at = pos + flushed + static_cast<std::uint32_t>(out.size());
            if (t == 0)
            {
                const std::uint64_t key = std::uint64_t{src_map} << 32 | s;
                targets.emplace(key, k);
                TrimPutLe(out, 0, lay.link_w);
                const auto it = waiting.find(key);
                if (it != waiting.end())
                {
                    for (const std::uint32_t w : it->second)
                        patch(w, k);
                    waiting.erase(it);
                }
            }
            else
            {
                const std::uint64_t key = std::uint64_t{src_map} << 32 | t;
                const auto it = targets.find(key);
                TrimPutLe(out, it == targets.end() ? 0 : it->second, lay.link_w);
                if (it == targets.end())
                    waiting[key].push_back(link_at);
            }
            at += lay.link_w;
        }
        out.insert(out.end(), at, at + lay.extra_w);
        if (out.size() >= kFeatFlushBytes)
            flush();
    }
    flush();
    const std::uint32_t size = flushed;

    std::uint32_t new_flags = f & ~(2u | 0xE0u);
    if (!accel.empty())
    {
        pckd_acc_tbl_t table;
        table.flags = get_acc_flags(static_cast<std::uint32_t>(mKeptFeatRnums.size()), 4, 4);
        table.kind = 0xFF;
        table.elements = std::move(accel);
        std::vector<pckd_acc_tbl_t>& tables = mWritingFbn ? mFbnAccelTbls : mAccelTbls;
        tables.push_back(std::move(table));
        if (tables.size() > 7)
            throw Assert_t(__FILE__, __LINE__,
                           "feature table: accelerator table " + std::to_string(tables.size()) +
                               " beyond the seventh");
        new_flags |= static_cast<std::uint32_t>(tables.size()) << 5;
    }
    mNewHdr.Set16(hdr::kFeat + 8, out_rec);
    mNewHdr.Set32(hdr::kFeat + 10, new_flags);

    // The label indirection records the kept features name, in the order they named them.
    const std::uint32_t lbl_rec = mSrcHdr.RecSize(hdr::kFeatLbl);
    if (lbl_rec > kFeatLblRecMax)
        throw Exception_t(__FILE__, __LINE__,
                          "feature label table: record size " + std::to_string(lbl_rec) +
                              " is too large");
    std::uint32_t lbl_size = 0;
    if (!indirect.empty())
    {
        CheckInside(hdr::kFeatLbl, mSrcHdr.Size(hdr::kFeatLbl));
        out.clear();
        std::uint8_t record[kFeatLblRecMax];
        for (const std::uint32_t r : indirect)
        {
            ReadFileBytes(static_cast<std::int32_t>(mSrcHdr.Offset(hdr::kFeatLbl) +
                                                    std::uint64_t{r - 1} * lbl_rec),
                          record, lbl_rec);
            out.insert(out.end(), record, record + lbl_rec);
        }
        WriteFileBytes(static_cast<std::int32_t>(pos + size), out.data(),
                       static_cast<std::uint32_t>(out.size()));
        lbl_size = static_cast<std::uint32_t>(out.size());
    }
    mNewHdr.SetPlace(hdr::kFeatLbl, pos + size, lbl_size);
    mNewHdr.Set16(hdr::kFeatLbl + 8, lbl_rec);
    mNewHdr.Set32(hdr::kFeatLbl + 10, mSrcHdr.Flags(hdr::kFeatLbl));
    return size;
}

std::uint32_t Trimmer_t::pack_feat_ndx(std::uint32_t pos)
{
    const std::uint32_t count = mSrcHdr.Count(hdr::kFeatNdx);
    if (count < 2 || mKeptFeatRnums.empty())
        return 0;
    CheckInside(hdr::kFeatNdx, mSrcHdr.Size(hdr::kFeatNdx));
    const std::uint32_t flags = mSrcHdr.Flags(hdr::kFeatNdx);
    const std::uint32_t rec = mSrcHdr.RecSize(hdr::kFeatNdx);
    const std::uint32_t prefix = flags >> 8 & 0xFFFF;
    if (prefix >= rec || rec - prefix > 4)
        throw Exception_t(__FILE__, __LINE__,
                          "feature index table: record size " + std::to_string(rec) +
                              " does not fit a prefix of " + std::to_string(prefix) + " bytes");
    const std::uint32_t src_w = rec - prefix;
    const auto threshold = static_cast<std::uint32_t>((flags & 0xFF) * 1024 * 0.9);
    const std::uint32_t out_w = FeatWidth(mKeptFeatRnums.size());
    mNewHdr.Set16(hdr::kFeatNdx + 8, prefix + out_w);
    FeatSourceRecords_t source(*this, mSrcHdr.Offset(hdr::kFeatNdx), rec, count);
    const std::vector<std::uint8_t> first(source.Get(1), source.Get(1) + prefix);
    std::vector<std::uint8_t> out;
    std::size_t cursor = 0;
    std::uint32_t since = 0;
    for (std::uint32_t r = 2; r <= count; ++r)
    {
        const std::uint8_t* record = source.Get(r);
        const std::uint32_t m = mdb_le(record + prefix, src_w);
        for (; cursor < mKeptFeatRnums.size() && mKeptFeatRnums[cursor] < m; ++cursor)
            ++since;
        if (cursor == mKeptFeatRnums.size())
            break;
        if (since <= threshold)
            continue;
        if (out.empty())
        {
            out.insert(out.end(), first.begin(), first.end());
            TrimPutLe(out, 1, out_w);
        }
        out.insert(out.end(), record, record + prefix);
        TrimPutLe(out, static_cast<std::uint32_t>(cursor + 1), out_w);
        since = 0;
    }
    if (!out.empty())
        WriteFileBytes(static_cast<std::int32_t>(pos), out.data(),
                       static_cast<std::uint32_t>(out.size()));
    return static_cast<std::uint32_t>(out.size());
}

void Trimmer_t::pack_feat_grp_and_hdr_tbls(std::uint32_t pos, std::uint32_t& grp_size,
                                           std::uint32_t& hdr_size)
{
    grp_size = hdr_size = 0;
    if ((mV2Packing && !mFeatBit12 && !mWritingFbn) || mSrcHdr.Size(hdr::kFeatHdr) == 0)
        return;
    std::vector<std::uint32_t> kept;
    fetch_rnums(kept, 1, 0);
    const auto n = static_cast<std::uint32_t>(kept.size());
    if (n != mNewFeatCnt || n != mKeptFeatRnums.size())
        throw Exception_t(__FILE__, __LINE__,
                          "feature index table: " + std::to_string(n) + " kept features against " +
                              std::to_string(mNewFeatCnt) + " written");
    if (n == 0)
        return;
    const std::uint32_t hdr_w = FeatWidth(n);
    const std::uint32_t grp_rec = FeatGrpRecSize(n);
    const std::uint32_t run_flag = std::uint32_t{1} << (8 * grp_rec - 9);
    mNewHdr.Set16(hdr::kFeatHdr + 8, hdr_w + 1);
    mNewHdr.Set16(hdr::kFeatGrp + 8, grp_rec);
    mNewHdr.Set16(hdr::kFeatFlist + 8, FeatWidth(2 * std::uint64_t{n}));
    mNewHdr.Set32(hdr::kFeatFlist + 10, FeatWidth(2 * std::uint64_t{n}) - 1);
    mNewHdr.Set16(hdr::kFeatFrecs + 8, hdr_w + 2);
    mNewHdr.Set32(hdr::kFeatFrecs + 10, hdr_w + 3);
    mFeatRnumChangedMask = ~run_flag;

    // Header ranges of the source: (group type, first source group record).
    const std::uint32_t headers = mSrcWa.feat_hdr_tbl.count;
    std::vector<std::array<std::uint32_t, 2>> ranges(headers);
    for (std::uint32_t h = 0; h < headers; ++h)
    {
        std::uint32_t values[2];
        if (const int status = MDB_mdr_get_feat_hdr_rec(&mSrcWa, values, h + 1);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_feat_hdr_rec", h + 1, status);
        ranges[h] = {values[0], values[1]};
    }
    // The range of each kept group record (headers when it lies before every range).
    std::vector<std::uint32_t> range_of(n, headers);
    std::vector<std::uint8_t> out;
    for (std::uint32_t h = 0; h < headers; ++h)
    {
        const std::uint64_t end =
            h + 1 < headers ? ranges[h + 1][1] : std::uint64_t{mSrcWa.feat_grp_tbl.count} + 1;
        const auto lo = std::lower_bound(kept.begin(), kept.end(), ranges[h][1]);
        const auto hi = std::lower_bound(lo, kept.end(), end);
        if (lo == hi)
            continue;
        for (auto it = lo; it != hi; ++it)
            range_of[static_cast<std::size_t>(it - kept.begin())] = h;
        out.push_back(static_cast<std::uint8_t>(ranges[h][0]));
        TrimPutLe(out, static_cast<std::uint32_t>(lo - kept.begin()) + 1, hdr_w);
    }
    hdr_size = static_cast<std::uint32_t>(out.size());
    WriteFileBytes(static_cast<std::int32_t>(pos), out.data(), hdr_size);

    const std::uint32_t src_grp_rec = mSrcWa.feat_grp_tbl.rec_size;
    const std::uint32_t src_flag =
        src_grp_rec < 2 ? 0 : (src_grp_rec >= 5 ? 0x80000000u : 1u << (8 * src_grp_rec - 9));
    const bool alt_field = (mSrcHdr.Flags(hdr::kFeat) & 0x100) != 0;
    out.clear();
    FeatGroupReader_t reader(*this, mSrcWa);
    // The keys of list kinds 0-7 already put in the set of feature-list keys.
    std::vector<bool> listed(std::size_t{8} << 16, false);
    std::uint32_t previous_sub = 0, previous_range = 0, previous_label = 0xFFFFFFFF;
    std::uint32_t next_guess = 0;
    for (std::uint32_t j = 0; j < n; ++j)
    {
        std::uint32_t values[2];
        reader.Group(kept[j], values);
        // Group records mostly follow the features: try the kept feature after the last one.
        const std::uint32_t source_feat = values[1] & ~src_flag;
        std::uint32_t number = next_guess + 1;
        if ((next_guess >= n || mKeptFeatRnums[next_guess] != source_feat) &&
            !find_old_rnum_idx(mKeptFeatRnums, source_feat, number))
            throw Exception_t(__FILE__, __LINE__,
                              "feature group table, record " + std::to_string(kept[j]) +
                                  ": feature " + std::to_string(source_feat) +
                                  " is not a kept feature");
        next_guess = number;
        const FeatNaming_t feat = reader.Feature(source_feat);
        if (j == 0)
        {
            previous_sub = values[0];
            previous_range = range_of[0];
        }
        const bool run = values[0] != previous_sub || range_of[j] != previous_range ||
                         feat.str_offset != previous_label;
        previous_sub = values[0];
        previous_range = range_of[j];
        previous_label = feat.str_offset;
        const std::uint32_t out_number = number | (run ? run_flag : 0);
        out.push_back(static_cast<std::uint8_t>(values[0]));
        TrimPutLe(out, out_number, grp_rec - 1);

        // The feature-list key of the record.
        if (range_of[j] == headers)
            throw Exception_t(__FILE__, __LINE__,
                              "feature group table, record " + std::to_string(kept[j]) +
                                  ": no feature header range holds it");
        flist_info_type key;
        const std::uint8_t alt = alt_field ? feat.alt : 0;
        set_flist_entry(static_cast<std::uint8_t>(ranges[range_of[j]][0]),
                        static_cast<std::uint8_t>(values[0]), key, alt);
        if (key.list_kind == 0xFF)
            throw Exception_t(__FILE__, __LINE__,
                              "feature group table, record " + std::to_string(kept[j]) +
                                  ": its type has no feature list");
        const auto packed =
            static_cast<std::uint16_t>((key.list_kind & 7) * 8192 + key.type * 32 + key.sub_type);
        const std::size_t whole = std::size_t{key.list_kind} << 16 | key.type << 8 | key.sub_type;
        if (whole >= listed.size() || !listed[whole])
        {
            (mWritingFbn ? mFbnFlistSet : mFlistSet).insert(key);
            if (whole < listed.size())
                listed[whole] = true;
        }
        if (!(mWritingFbn && mV2Packing && !mFeatBit12))
            mFeatFlists.push_back({packed, out_number});
        if (out.size() >= kFeatFlushBytes)
        {
            WriteFileBytes(grp_size == 0 ? static_cast<std::int32_t>(pos + hdr_size) : -1,
                           out.data(), static_cast<std::uint32_t>(out.size()));
            grp_size += static_cast<std::uint32_t>(out.size());
            out.clear();
            ReportAddrProgress(pos + hdr_size + grp_size);
        }
    }
    if (!out.empty())
        WriteFileBytes(static_cast<std::int32_t>(pos + hdr_size + grp_size), out.data(),
                       static_cast<std::uint32_t>(out.size()));
    grp_size += static_cast<std::uint32_t>(out.size());
}

void Trimmer_t::pack_feat_flist_tbls(std::uint32_t pos, std::uint32_t& rec_size,
                                     std::uint32_t& flist_size)
{
    rec_size = flist_size = 0;
    const std::uint32_t width = mNewHdr.RecSize(hdr::kFeatFlist);
    mNewHdr.SetPlace(hdr::kFeatFlist, pos, 0);
    mNewHdr.SetPlace(hdr::kFeatFrecs, pos, 0);
    if (width == 0 || mFeatFlists.empty())
        return;
    if (mFeatRnumChangedMask == 0)
        throw Assert_t(__FILE__, __LINE__,
                       "feature record table: no record-number change recorded");
    const std::uint32_t mask = mFeatRnumChangedMask;
    // In key order, each key's records by feature number: counted into their keys' places in
    // group-table order, then a key's run sorted where the group table did not list it in order
    // (its records mostly follow the features).
    std::vector<std::uint32_t> place(std::size_t{0xFFFF} + 2, 0);
    for (const feat_flist_type& e : mFeatFlists)
        ++place[std::size_t{e.key} + 1];
    for (std::size_t k = 1; k < place.size(); ++k)
        place[k] += place[k - 1];
    std::vector<feat_flist_type> by_key(mFeatFlists.size());
    for (const feat_flist_type& e : mFeatFlists)
        by_key[place[e.key]++] = e;
    const auto by_number = [mask](const feat_flist_type& a, const feat_flist_type& b)
    { return (a.number & mask) < (b.number & mask); };
    for (auto run = by_key.begin(); run != by_key.end();)
    {
        const std::uint16_t key = run->key;
        const auto end = std::find_if(run, by_key.end(),
                                      [key](const feat_flist_type& e) { return e.key != key; });
        if (!std::is_sorted(run, end, by_number))
            std::sort(run, end, by_number);
        run = end;
    }
    mFeatFlists = std::move(by_key);
    const std::uint32_t pos_w = mNewHdr.RecSize(hdr::kFeatFrecs) - 2;
    const auto n = static_cast<std::uint32_t>(mFeatFlists.size());
    std::vector<std::uint8_t> out;
    out.reserve(std::size_t{n} * width);
    std::vector<std::uint8_t> records;
    const auto note = [&records, pos_w](std::uint32_t key, std::uint32_t at)
    {
        TrimPutLe(records, key, 2);
        TrimPutLe(records, at, pos_w);
    };
    for (std::uint32_t i = 0; i < n; ++i)
    {
        if (i == 0 || mFeatFlists[i].key != mFeatFlists[i - 1].key)
            note(mFeatFlists[i].key, i + 1);
        TrimPutLe(out, mFeatFlists[i].number, width);
    }
    note(0xFFFF, n + 1);
    WriteFileBytes(static_cast<std::int32_t>(pos), out.data(),
                   static_cast<std::uint32_t>(out.size()));
    flist_size = static_cast<std::uint32_t>(out.size());
    WriteFileBytes(static_cast<std::int32_t>(pos + flist_size), records.data(),
                   static_cast<std::uint32_t>(records.size()));
    rec_size = static_cast<std::uint32_t>(records.size());
    mNewHdr.SetPlace(hdr::kFeatFlist, pos, flist_size);
    mNewHdr.SetPlace(hdr::kFeatFrecs, pos + flist_size, rec_size);
    ReportAddrProgress(pos + flist_size + rec_size);
}
} // namespace mdr
