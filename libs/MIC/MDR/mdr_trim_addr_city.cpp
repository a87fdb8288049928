// The city table of the trimmed index: the kept cities renumbered, grouped where the same
// city stands in several maps, pointed at their first records in the trimmed city
// street-location table, and the city name accelerator; and the lists the later tables take
// from it.
#include "MIC/MDR/mdr_Trimmer.h"

#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace mdr
{
namespace
{
// City flags: the index's string of the name (required), the record layouts the trimmed
// record cannot carry, the first street-location number, block starts marked.
constexpr std::uint32_t kCityStringRef = 0x8;
constexpr std::uint32_t kCityOtherFields = 0x400 | 0x800 | 0x1000 | 0x2000;
constexpr std::uint32_t kCityFirstLloc = 0x100;
constexpr std::uint32_t kCityBlockStarts = 0x10;
constexpr std::uint32_t kCityGroupStart = 0x800000;
constexpr std::uint32_t kCityNameRef = 0x3FFFFF;
// No group follows: what is pending is written.
constexpr std::uint32_t kCityLast = 0xFFFFFFFF;
} // namespace

std::uint32_t Trimmer_t::write_addr_city_records(const std::vector<pckd_add_city_type>& records,
                                                 std::int32_t offset, std::uint32_t index_width)
{
    const std::uint32_t ndx_width = (mSrcHdr.Flags(hdr::kCity) & 3) + 1;
    if (mMapRnumSz > 4 || index_width > 4)
        throw Assert_t(__FILE__, __LINE__,
                       "city table: field widths of " + std::to_string(mMapRnumSz) + " and " +
                           std::to_string(index_width) + " bytes are beyond 4");
    std::vector<std::uint8_t> out;
    for (const pckd_add_city_type& r : records)
    {
        TrimPutLe(out, r.map_rnum, mMapRnumSz);
        TrimPutLe(out, r.city_ndx, ndx_width);
        TrimPutLe(out, r.name, 3);
        TrimPutLe(out, r.first_lloc, index_width);
    }
    if (!out.empty())
        WriteFileBytes(offset, out.data(), static_cast<std::uint32_t>(out.size()));
    ReportAddrProgress(mOutPos);
    return static_cast<std::uint32_t>(out.size());
}

std::uint32_t Trimmer_t::pack_addr_city_tbl(std::uint32_t offset)
{
    const std::uint32_t flags = mSrcHdr.Flags(hdr::kCity);
    mKeptCityRefMap.clear();
    mScFirstLlocRnums.clear();
    mCntryCityGroups.clear();
    mStateCityGroups.clear();
    if (mSrcHdr.Size(hdr::kCity) == 0)
        return 0;
    if ((flags & kCityStringRef) == 0 || (flags & kCityOtherFields) != 0)
        throw Assert_t(__FILE__, __LINE__,
                       "city table: flags " + std::to_string(flags) +
                           " announce a layout this trimmer does not read");
    std::vector<std::uint32_t> kept;
    fetch_rnums(kept, 3, 0);
    const bool has_lloc_tbl = mSrcHdr.Size(hdr::kCityLloc) != 0;
    const bool feat_by_position = (mNewHdr.Flags(hdr::kFeat) & 0x10) != 0;
    const std::uint32_t ndx_width = (flags & 3) + 1;
    const std::uint32_t ndx_mark =
        (flags & 0x200) != 0 ? std::uint32_t{1} << (8 * ndx_width - 1) : 0;
    const std::uint32_t lloc_width = (flags & kCityFirstLloc) == 0
                                         ? 0
                                         : mdb_mdr_get_rnum_fld_sz(static_cast<std::uint32_t>(
                                               std::max(kept.size(), mKeptCityLlocRnums.size())));
    const MDB_srt_wa_tag_type* srt = &mSrcWa.srt_wa;
    std::vector<pckd_acc_type> accel;
    std::string last_key;
    std::vector<pckd_add_city_type> pending;
    std::uint32_t written = 0;
    std::size_t lloc_at = 0;
    std::array<std::uint32_t, 3> previous{};
    std::vector<pckd_add_city_type> batch;
    const auto flush = [&](std::uint32_t next_first)
    {
        if (pending.empty())
            return;
        for (const pckd_add_city_type& r : pending)
            if (r.first_lloc != pending.front().first_lloc)
                throw Assert_t(
                    __FILE__, __LINE__,
                    "city table: cities of one state group with different first locations");
        // The next group takes over a first street location it shares with this one.
        if (next_first == pending.front().first_lloc)
            for (pckd_add_city_type& r : pending)
                r.first_lloc = 0;
        batch.insert(batch.end(), pending.begin(), pending.end());
        pending.clear();
        if (batch.size() < 4096 && next_first != kCityLast)
            return;
        written += write_addr_city_records(
            batch, written == 0 ? static_cast<std::int32_t>(offset) : -1, lloc_width);
        batch.clear();
    };
    for (std::uint32_t f = 0; f < kept.size(); ++f)
    {
        MDB_mdr_ucity_type city{};
        if (const int status = MDB_mdr_get_city(&mSrcWa, &city, kept[f]);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_city", kept[f], status);
        if (has_lloc_tbl)
            mScFirstLlocRnums.push_back(city.lloc_rnum);
        mKeptCityRefMap[kept[f]] = feat_by_position ? f + 1 : city.city_ndx;
        pckd_add_city_type r;
        r.map_rnum = NewMapRnum(city.map_rnum);
        r.city_ndx = city.city_ndx | (city.mark != 0 ? ndx_mark : 0);
        r.name = city.map_lbl & kCityNameRef;
        r.region = static_cast<std::uint16_t>(city.region_ref);
        std::array<std::uint32_t, 3> identity{};
        if (const int status = MDB_mdr_get_city_st_cntry(
                &mSrcWa, city.map_rnum, kept[f], &identity[0], &identity[1], &identity[2], true);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_city_st_cntry", kept[f], status);
        if (!mTwoByteLabels)
        {
            char text[gcMdrLabelBuffer] = {};
            if (const int status = MDB_mdr_get_lbl(&mSrcWa, &city.str_offset, MDB_MDR_LBL_STRING,
                                                   text, sizeof text, MDB_MDR_LBL_INDEX_CODE_PAGE);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_lbl", city.str_offset, status,
                                    "string offset");
            text[2] = '\0';
            if (accel.empty() || mdb_chr_strncmp_lvls(srt, text, last_key.c_str(), 16, 0) != 0)
            {
                pckd_acc_type e;
                std::memcpy(e.prefix.data(), text, 2);
                e.index = f + 1;
                accel.push_back(e);
                last_key = text;
            }
        }
        if ((flags & kCityFirstLloc) != 0 && city.lloc_rnum != 0)
        {
            const auto it =
                std::lower_bound(mKeptCityLlocRnums.begin() + static_cast<std::ptrdiff_t>(lloc_at),
                                 mKeptCityLlocRnums.end(), city.lloc_rnum);
            lloc_at = static_cast<std::size_t>(it - mKeptCityLlocRnums.begin());
            if (it != mKeptCityLlocRnums.end())
                r.first_lloc = static_cast<std::uint32_t>(lloc_at + 1);
        }
        if (f == 0 || identity != previous)
        {
            if (!mNoCntryTbls)
                mCntryCityGroups.push_back({identity[2], f + 1});
            if (!mNoStateTbls)
                mStateCityGroups.push_back({identity[2], identity[1], f + 1});
            r.name |= kCityGroupStart;
            flush(r.first_lloc);
        }
        previous = identity;
        pending.push_back(r);
        if (f % 256 == 255)
            ReportAddrProgress(offset + written);
    }
    flush(kCityLast);
    std::uint32_t number = 0;
    if (!accel.empty())
    {
        pckd_acc_tbl_t table;
        table.flags = get_acc_flags(static_cast<std::uint32_t>(kept.size()), 2, 2);
        table.kind = 3;
        table.elements = std::move(accel);
        mAccelTbls.push_back(std::move(table));
        number = static_cast<std::uint32_t>(mAccelTbls.size());
        if (number > 7)
            throw Assert_t(__FILE__, __LINE__,
                           "city table: accelerator table " + std::to_string(number) +
                               " beyond the seventh");
    }
    mNewHdr.Set16(hdr::kCity + 8, mMapRnumSz + ndx_width + 3 + lloc_width);
    std::uint32_t new_flags = (flags & ~(0xCu | 0xE0u)) | kCityBlockStarts | number << 5;
    if (lloc_width == 0)
        new_flags &= ~kCityFirstLloc;
    mNewHdr.Set32(hdr::kCity + 10, new_flags);
    mNewHdr.SetPlace(hdr::kCity, offset, written);
    return written;
}
} // namespace mdr
