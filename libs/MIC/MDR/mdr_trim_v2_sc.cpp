// The version-2 state and country spell tables with their Bloom filters, the word delimiter
// string they share with the city filter, and the country zone table.
#include "MIC/MDR/mdr_Trimmer.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"

#include <algorithm>
#include <map>
#include <string>

namespace mdr
{
namespace
{
// Label forms the spell tables feed into their filters: the name in the index's code page,
// its base-character form, its abbreviation and its alternative form.
constexpr std::uint32_t kV2NameForm = 0x800000, kV2BaseForm = 0x900000, kV2AbbrevForm = 0x800080,
                        kV2AltForm = 0x800010;
constexpr std::uint16_t kV2ScLabelLength = 152;
// A spell record must stay shorter than this.
constexpr std::uint32_t kV2SpellRecordLimit = 30;

// A width in bytes for n that must fit a record field.
std::uint32_t V2Width(std::uint64_t n)
{
    if (n > 0xFFFFFFFF)
        throw Exception_t(__FILE__, __LINE__,
                          "spelling table: the number " + std::to_string(n) +
                              " needs more than 4 bytes");
    return BytesNeeded(static_cast<std::uint32_t>(n));
}

// The accelerator info word of a spell record.
std::uint32_t V2AccInfo(const v2_sc_spell_type& e)
{
    if (e.acc_prefix_len == 0)
        return 0;
    return 1 | (e.acc_idx_sz - 1u) << 1 | (e.acc_prefix_len + e.acc_idx_sz - 2u) << 3 |
           (e.acc_prefix_len - 1u) << 8;
}

// The 1-based place of the first kept alpha record in [first, end); none is an internal error.
std::uint32_t V2FirstAlpha(const std::vector<std::uint32_t>& kept, std::uint32_t first,
                           std::uint64_t end)
{
    const auto it = std::lower_bound(kept.begin(), kept.end(), first);
    if (it == kept.end() || *it >= end)
        throw Exception_t(__FILE__, __LINE__,
                          "alphabetic table: no kept alphabetic record from " +
                              std::to_string(first) + " to " + std::to_string(end));
    return static_cast<std::uint32_t>(it - kept.begin() + 1);
}
} // namespace

void Trimmer_t::WriteV2Bloom(const bloom_filter_t& filter, std::uint32_t descriptor,
                             const char* what)
{
    std::uint32_t bits = 0;
    for (std::uint32_t m = filter.mask(); m != 0; m >>= 1)
        bits += m & 1;
    if (bits < 1 || bits > 32)
        throw Exception_t(__FILE__, __LINE__, what);
    mNewHdr.Set32(descriptor + 8, (mNewHdr.U32(descriptor + 8) & ~0x1Fu) | (bits - 1));
    mNewHdr.SetPlace(descriptor, mOutPos, filter.byte_count());
    WriteFileBytes(-1, filter.cells().data(), filter.byte_count());
    if (mNewHdr.U32(704) != 0)
        return;
    const std::string delims = bloom_filter_t::m_delim_str;
    if (delims.empty())
        throw Exception_t(__FILE__, __LINE__, "Invalid Bloom filter word delimiter string");
    mNewHdr.Set32(704, mOutPos);
    WriteFileBytes(-1, delims.c_str(), static_cast<std::uint32_t>(delims.size() + 1));
}

void Trimmer_t::pack_v2_cntry_alpha_and_spell_tbls(std::uint32_t pos, std::uint32_t& alpha_size,
                                                   std::uint32_t& spell_size)
{
    alpha_size = pack_cntry_alpha_tbl(pos);
    spell_size = 0;
    UpdateCallback(pos + alpha_size);
    if (mKeptCntryAlphaRnums.empty())
        return;
    bloom_filter_t filter(bloom_filter_t::get_default_cntry_mask_sz());
    const auto count = static_cast<std::uint32_t>(mV2ScSpellList.size());
    const std::uint32_t alpha_w = V2Width(mKeptCntryAlphaRnums.size());
    const std::uint32_t lloc_w =
        V2Width(std::max<std::uint64_t>(mKeptCntryLlocRnums.size(), count));
    std::uint64_t primary_cities = 0;
    for (const v2_sc_spell_type& e : mV2ScSpellList)
        if ((e.spell_flags & 0x80) != 0)
            primary_cities += mCntryCityMap.count(e.cntry_idx);
    mCntryCityRnumSz = std::max(mCntryCityRnumSz, V2Width(primary_cities));
    const std::uint32_t city_w = mCntryCityRnumSz;
    const std::uint32_t acc_w = count == 0 ? 0 : V2Width(mV2ScSpellList.back().acc_blk_offset);
    const std::uint32_t fndr_w = V2Width(mKeptCntryPcodeFndrRnums.size());
    const bool has_flags = (mSrcHdr.U8(422) & 0x80) != 0;
    const bool has_second =
        !mKeptCntryLlocRnums.empty() && mKeptCntryLlocRnums.front() <= mSrcHdr.U32(640);
    if (alpha_w > 4 || lloc_w > 4 || city_w > 4 || acc_w > 4 || fndr_w > 4)
        throw Exception_t(__FILE__, __LINE__, "country spelling table: a field wider than 4 bytes");

    const std::uint32_t spells = mSrcWa.cntry_spell_tbl.count;
    std::uint32_t city_start = 1;
    std::uint32_t record_size = 0;
    for (const v2_sc_spell_type& e : mV2ScSpellList)
    {
        MDB_mdr_ucntry_alpha_spl_type spell{}, next{};
        if (const int status = MDB_mdr_get_cntry_alpha_spl(&mSrcWa, &spell, e.spell_rnum);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_cntry_alpha_spl", e.spell_rnum,
                                status);
        std::uint64_t end = std::uint64_t{mSrcWa.cntry_alpha_tbl.count} + 1;
        if (e.spell_rnum < spells)
        {
            if (const int status = MDB_mdr_get_cntry_alpha_spl(&mSrcWa, &next, e.spell_rnum + 1);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_cntry_alpha_spl",
                                    e.spell_rnum + 1, status);
            end = next.first_alpha;
        }
        const std::uint32_t first = V2FirstAlpha(mKeptCntryAlphaRnums, spell.first_alpha, end);
        const bool primary = (e.spell_flags & 0x80) != 0;
        if (!primary && e.alias_idx < 1)
            throw Assert_t(__FILE__, __LINE__,
                           "country spelling table, record " + std::to_string(e.spell_rnum) +
                               ": an alias without the spelling it stands for");
        const std::uint32_t cities =
            primary ? static_cast<std::uint32_t>(mCntryCityMap.count(e.cntry_idx)) : 0;
        std::uint32_t start = 0;
        if (cities != 0)
        {
            mCntryKeyList.push_back(e.cntry_idx);
            start = city_start;
            city_start += cities;
        }
        else
            mCntryKeyList.push_back(0xFFFFFFFF);
        if (e.acc_prefix_len >= 16)
            throw Assert_t(__FILE__, __LINE__,
                           "country spelling table, record " + std::to_string(e.spell_rnum) +
                               ": accelerator prefix of " + std::to_string(e.acc_prefix_len) +
                               " bytes");
        std::vector<std::uint8_t> rec;
        TrimPutLe(rec, first, alpha_w);
        TrimPutLe(rec, primary ? e.new_lloc_start : e.alias_idx, lloc_w);
        TrimPutLe(rec, start, city_w);
        TrimPutLe(rec, e.acc_blk_offset, acc_w);
        TrimPutLe(rec, V2AccInfo(e), 2);
        if (has_flags)
            TrimPutLe(rec, e.spell_flags, 1);
        TrimPutLe(rec, e.new_pcode_fndr_start, fndr_w);
        if (has_second)
            TrimPutLe(rec, e.new_lloc2_start, lloc_w);
        if (rec.size() >= kV2SpellRecordLimit)
            throw Exception_t(__FILE__, __LINE__,
                              "country spelling table, record " + std::to_string(e.spell_rnum) +
                                  ": the record is too long");
        record_size = static_cast<std::uint32_t>(rec.size());
        WriteFileBytes(spell_size == 0 ? static_cast<std::int32_t>(pos + alpha_size) : -1,
                       rec.data(), record_size);
        spell_size += record_size;

        const auto label = [this, &spell](std::uint32_t form)
        {
            char text[kV2ScLabelLength] = {};
            if (const int status = MDB_mdr_get_lbl(&mSrcWa, &spell.str_offset, MDB_MDR_LBL_STRING,
                                                   text, sizeof text, form);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_lbl", spell.str_offset, status,
                                    "string offset");
            text[sizeof text - 1] = '\0';
            return std::string(text);
        };
        const std::string name = label(kV2NameForm);
        const std::string abbrev = label(kV2AbbrevForm);
        filter.process_string(name, abbrev);
        if (const std::string base = label(kV2BaseForm); base != name)
            filter.process_string(base, abbrev);
        if (!abbrev.empty())
            filter.process_string(abbrev, abbrev);
    }
    UpdateCallback(pos + alpha_size + spell_size);
    mNewHdr.Set16(hdr::kCntrySpell + 8, record_size);
    mNewHdr.Set32(hdr::kCntrySpell + 10, 0x46 | acc_w << 4 | (has_flags ? 0x80 : 0) |
                                             (fndr_w != 0 ? 0x100 : 0) | (has_second ? 0x200 : 0));
    WriteV2Bloom(filter, 692, "Invalid country Bloom filter mask size");
}

void Trimmer_t::pack_v2_state_alpha_and_spell_tbls(std::uint32_t pos, std::uint32_t& alpha_size,
                                                   std::uint32_t& spell_size)
{
    alpha_size = pack_state_alpha_tbl(pos);
    spell_size = 0;
    UpdateCallback(pos + alpha_size);
    if (mKeptStateAlphaRnums.empty())
        return;
    bloom_filter_t filter(bloom_filter_t::get_default_state_mask_sz());
    const auto count = static_cast<std::uint32_t>(mV2ScSpellList.size());
    const std::uint32_t alpha_w = V2Width(mKeptStateAlphaRnums.size());
    const std::uint32_t lloc_w =
        V2Width(std::max<std::uint64_t>(mKeptStateLlocRnums.size(), count));
    const std::uint32_t city_w = mStateCityRnumSz;
    const std::uint32_t acc_w = count == 0 ? 0 : V2Width(mV2ScSpellList.back().acc_blk_offset);
    const std::uint32_t fndr_w = V2Width(mKeptStatePcodeFndrRnums.size());
    const bool has_flags = (mSrcHdr.U8(408) & 0x40) != 0;
    const std::uint32_t divisor = mSrcHdr.U16(632);
    const std::uint32_t extra_w =
        (mSrcHdr.U8(409) & 1) != 0 && divisor != 0 ? V2Width(mSrcHdr.U32(628) / divisor) : 0;
    if (alpha_w > 4 || lloc_w > 4 || city_w > 4 || acc_w > 4 || fndr_w > 4 || extra_w > 4)
        throw Exception_t(__FILE__, __LINE__, "state spelling table: a field wider than 4 bytes");

    const std::uint32_t spells = mSrcWa.state_spell_tbl.count;
    std::uint32_t city_start = 1;
    std::uint32_t record_size = 0;
    for (const v2_sc_spell_type& e : mV2ScSpellList)
    {
        MDB_mdr_ustate_alpha_spl_type spell{}, next{};
        if (const int status = MDB_mdr_get_state_alpha_spl(&mSrcWa, &spell, e.spell_rnum);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_state_alpha_spl", e.spell_rnum,
                                status);
        std::uint64_t end = std::uint64_t{mSrcWa.state_alpha_tbl.count} + 1;
        if (e.spell_rnum < spells)
        {
            if (const int status = MDB_mdr_get_state_alpha_spl(&mSrcWa, &next, e.spell_rnum + 1);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_state_alpha_spl",
                                    e.spell_rnum + 1, status);
            end = next.first_alpha;
        }
        const std::uint32_t first = V2FirstAlpha(mKeptStateAlphaRnums, spell.first_alpha, end);
        const bool primary = (e.spell_flags & 0x80) != 0;
        if (!primary && e.alias_idx < 1)
            throw Assert_t(__FILE__, __LINE__,
                           "state spelling table, record " + std::to_string(e.spell_rnum) +
                               ": an alias without the spelling it stands for");
        MDB_mdr_ustate_alpha_type alpha{};
        std::uint32_t city_id = 0, state_id = 0, country_id = 0;
        if (const int status = MDB_mdr_get_state_alpha(&mSrcWa, &alpha, spell.first_alpha);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_state_alpha", spell.first_alpha,
                                status);
        if (const int status =
                MDB_mdr_get_city_st_cntry(&mSrcWa, alpha.map_rnum, alpha.state_cntry_ndx & 0xFFFF,
                                          &city_id, &state_id, &country_id, false);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_city_st_cntry",
                                alpha.state_cntry_ndx & 0xFFFF, status);
        const std::array<std::uint32_t, 2> key{country_id, e.state_idx};
        const auto cities =
            primary ? static_cast<std::uint32_t>(mStateCityMap.count(key)) : std::uint32_t{0};
        std::uint32_t start = 0;
        if (cities != 0)
        {
            mStateKeyList.push_back(key);
            start = city_start;
            city_start += cities;
        }
        if (e.acc_prefix_len >= 16)
            throw Assert_t(__FILE__, __LINE__,
                           "state spelling table, record " + std::to_string(e.spell_rnum) +
                               ": accelerator prefix of " + std::to_string(e.acc_prefix_len) +
                               " bytes");
        std::vector<std::uint8_t> rec;
        TrimPutLe(rec, first, alpha_w);
        TrimPutLe(rec, primary ? e.new_lloc_start : e.alias_idx, lloc_w);
        TrimPutLe(rec, start, city_w);
        TrimPutLe(rec, e.acc_blk_offset, acc_w);
        TrimPutLe(rec, V2AccInfo(e), 2);
        if (has_flags)
            TrimPutLe(rec, e.spell_flags, 1);
        TrimPutLe(rec, e.new_pcode_fndr_start, fndr_w);
        TrimPutLe(rec, e.extra_rnum, extra_w);
        if (rec.size() >= kV2SpellRecordLimit)
            throw Exception_t(__FILE__, __LINE__,
                              "state spelling table, record " + std::to_string(e.spell_rnum) +
                                  ": the record is too long");
        record_size = static_cast<std::uint32_t>(rec.size());
        WriteFileBytes(spell_size == 0 ? static_cast<std::int32_t>(pos + alpha_size) : -1,
                       rec.data(), record_size);
        spell_size += record_size;

        const auto label = [this](std::uint32_t offset, std::uint32_t form)
        {
            char text[kV2ScLabelLength] = {};
            if (const int status =
                    MDB_mdr_get_lbl(&mSrcWa, &offset, MDB_MDR_LBL_STRING, text, sizeof text, form);
                status != MDB_STATUS_SUCCESS)
                throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_lbl", offset, status,
                                    "string offset");
            text[sizeof text - 1] = '\0';
            return std::string(text);
        };
        const std::string country = label(country_id, kV2AbbrevForm);
        const std::string name = label(spell.str_offset, kV2NameForm);
        filter.process_string(name, country);
        if (const std::string base = label(spell.str_offset, kV2BaseForm); base != name)
            filter.process_string(base, country);
        if (const std::string alt = label(spell.str_offset, kV2AltForm); !alt.empty())
            filter.process_string(alt, country);
    }
    UpdateCallback(pos + alpha_size + spell_size);
    mNewHdr.Set16(hdr::kStateSpell + 8, record_size);
    mNewHdr.Set32(hdr::kStateSpell + 10, 0x26 | acc_w << 3 | (has_flags ? 0x40 : 0) |
                                             (fndr_w != 0 ? 0x80 : 0) | (extra_w != 0 ? 0x100 : 0));
    WriteV2Bloom(filter, 680, "Invalid state Bloom filter mask size");
}

std::uint32_t Trimmer_t::pack_cntry_zone_tbl(std::uint32_t pos)
{
    const std::uint32_t w = V2Width(mV2ScSpellList.size());
    mNewHdr.Set32(hdr::kCntryZone + 8, 2 * w);
    mNewHdr.Set32(hdr::kCntryZone + 12, 3);
    std::map<std::uint32_t, std::uint32_t> places;
    for (std::size_t i = 0; i < mV2ScSpellList.size(); ++i)
        places[mV2ScSpellList[i].spell_rnum] = static_cast<std::uint32_t>(i + 1);
    std::uint32_t written = 0;
    for (std::uint32_t z = 1; z <= mSrcWa.cntry_zone_tbl.count; ++z)
    {
        std::uint32_t values[2] = {};
        if (const int status = MDB_mdr_get_cntry_zone(&mSrcWa, z, values);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_cntry_zone", z, status);
        // The reader gives the second field first: the zone country, then its member.
        const auto a = places.find(values[1]);
        const auto b = places.find(values[0]);
        if (a == places.end() || b == places.end())
            continue;
        std::vector<std::uint8_t> rec;
        TrimPutLe(rec, a->second, w);
        TrimPutLe(rec, b->second, w);
        WriteFileBytes(written == 0 ? static_cast<std::int32_t>(pos) : -1, rec.data(),
                       static_cast<std::uint32_t>(rec.size()));
        written += static_cast<std::uint32_t>(rec.size());
    }
    return written;
}
} // namespace mdr
