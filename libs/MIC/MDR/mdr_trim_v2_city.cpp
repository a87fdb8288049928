// The version-2 city table: the kept cities in source order, equal neighbours grouped, each
// pointing at the spelling of its state or country; its accelerator, its Bloom filter and the
// city maps the state and country tables need.
#include "MIC/MDR/mdr_Trimmer.h"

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
// What makes neighbouring cities one group: name, state, country, 6-bit value, primary flag.
using V2CityKey_t = std::array<std::uint32_t, 5>;

// One source city record with the key that decides its group. region_based marks a city whose mark
// is non-zero: its state and country are looked up through region_ref, and its name comes from its
// own record.
struct V2CityRead_t
{
    MDB_mdr_ucity_type city{};
    V2CityKey_t key{};
    bool region_based = false;
};

constexpr std::uint32_t kV2CityNameForm = 0x800000, kV2CityBaseForm = 0x900000,
                        kV2CityCountryForm = 0x800080;

} // namespace

// Fetches the two record lists and hands over to PackV2Cities. mKeptCityLlocRnums must be filled
// first, because the location blocks are cut from it while the cities are walked. Returns the
// bytes of the location blocks; city_size receives the bytes of the city table that follows them.
std::uint32_t Trimmer_t::pack_v2_city_and_city_lloc_tbls(std::uint32_t pos,
                                                         std::uint32_t& city_size)
{
    std::vector<std::uint32_t> cities;
    fetch_rnums(cities, 3, 0);
    fetch_rnums(mKeptCityLlocRnums, 5, 0);
    return PackV2Cities(pos, cities, city_size);
}

// Works in two passes. The first reads each kept city, writes location blocks straight to the file
// from pos on and gathers the records in memory. The second lays out the city table behind those
// blocks, because the width of its location field is known only once the blocks are sized. The
// city maps, accelerator and Bloom filter are fed in the first pass.
std::uint32_t Trimmer_t::PackV2Cities(std::uint32_t pos, const std::vector<std::uint32_t>& cities,
                                      std::uint32_t& city_size)
{
    const bool country_mode = mNoStateTbls;
    bloom_filter_t filter(bloom_filter_t::get_default_city_mask_sz());
    const std::uint32_t src_flags = mSrcHdr.U16(hdr::kCity + 10);
    const std::uint32_t divisor = mSrcHdr.U16(632);
    // A clear 0x2000 bit or a zero divisor gives width 0, and then the new flags leave 0x2000
    // clear too, so flags and record layout agree.
    const std::uint32_t extra_w =
        (src_flags & 0x2000) != 0 && divisor != 0 ? BytesNeeded(mSrcHdr.U32(628) / divisor) : 0;
    const std::uint32_t index_w = (src_flags & 3) + 1;
    const std::uint16_t prefix_len = get_acc_elem_cnt_needed(mNewCityCnt);
    // Spelling numbers are stored one-based, as match + 1, so the count itself must fit the field,
    // not the count less one.
    const std::uint32_t spell_w = BytesNeeded(static_cast<std::uint32_t>(
        country_mode ? mKeptCntrySpellRnums.size() : mKeptStateSpellRnums.size()));
    std::uint32_t new_flags = (src_flags & 0x203) | ((src_flags & 0x1000) != 0 ? 0x1C10 : 0xC10);
    if (extra_w != 0)
        new_flags |= 0x2000;
    if (extra_w > 4 || spell_w > 4 || mMapRnumSz > 4)
        throw Exception_t(__FILE__, __LINE__, "city table: a field wider than 4 bytes");
    mKeptCityRefMap.clear();

    // Countries that share a zone list each other's cities.
    std::multimap<std::uint32_t, std::uint32_t> partners;
    // Zones are numbered from 1. A failed read ends the scan without an error and keeps the pairs
    // found so far. Pairs are keyed by string offset, since a city's country_id has the same form
    // when it is looked up below.
    if (country_mode)
        for (std::uint32_t z = 1; z <= mSrcWa.cntry_zone_tbl.count; ++z)
        {
            std::uint32_t values[2] = {};
            MDB_mdr_ucntry_alpha_spl_type first{}, second{};
            if (MDB_mdr_get_cntry_zone(&mSrcWa, z, values) != 0 ||
                MDB_mdr_get_cntry_alpha_spl(&mSrcWa, &first, values[1]) != 0 ||
                MDB_mdr_get_cntry_alpha_spl(&mSrcWa, &second, values[0]) != MDB_STATUS_SUCCESS)
                break;
            partners.insert({first.str_offset, second.str_offset});
        }

    // Takes any source record number, not just a kept one: the reference step at the end also uses
    // it for primary cities that were dropped.
    const auto read_city = [this](std::uint32_t rnum)
    {
        V2CityRead_t r;
        if (const int status = MDB_mdr_get_city(&mSrcWa, &r.city, rnum);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_city", rnum, status);
        r.region_based = r.city.mark != 0;
        std::uint32_t name = 0, state = 0, country = 0;
        const int status =
            r.region_based ? MDB_mdr_get_city_st_cntry(&mSrcWa, r.city.map_rnum, r.city.region_ref,
                                                       &name, &state, &country, false)
                           : MDB_mdr_get_city_st_cntry(&mSrcWa, r.city.map_rnum, rnum, &name,
                                                       &state, &country, true);
        if (status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_city_st_cntry", rnum, status);
        // The lookup went through region_ref, so the name it gave is replaced by the city's own.
        if (r.region_based)
            name = r.city.str_offset;
        // The language shares one output byte with the primary bit 0x80 and the second flag 0x40,
        // leaving six bits. Language 5 on a primary city with the second flag gives 0xC5.
        if (r.city.lang >= 64)
            throw Exception_t(__FILE__, __LINE__,
                              "city table, record " + std::to_string(rnum) + ": language " +
                                  std::to_string(r.city.lang) + " beyond 63");
        r.key = {name, state, country, r.city.lang, r.city.own_name};
        return r;
    };
    const auto label = [this](std::uint32_t offset, std::uint32_t form)
    {
        char text[gcMdrLabelBuffer] = {};
        if (const int status =
                MDB_mdr_get_lbl(&mSrcWa, &offset, MDB_MDR_LBL_STRING, text, sizeof text, form);
            status != MDB_STATUS_SUCCESS)
            throw StatusError_t(__FILE__, __LINE__, "MDB_mdr_get_lbl", offset, status,
                                "string offset");
        // Ends the text even if the label fills the buffer, so that building the string stops
        // inside it.
        text[sizeof text - 1] = '\0';
        return std::string(text);
    };

    pckd_acc_tbl_t accel;
    accel.flags = get_acc_flags(mNewCityCnt, prefix_len, prefix_len);
    accel.kind = 0xFF;
    std::string last_prefix;
    std::vector<v2_city_type> packed;
    std::vector<V2CityKey_t> keys;
    std::uint32_t lloc_size = 0;
    // The cursor and lloc_end live across cities: each block resumes where the last one stopped.
    // Starting the cursor afresh would feed earlier cities' locations into a later block.
    std::size_t lloc_cursor = 0;
    V2LlocBlockEnd_t lloc_end;
    V2CityKey_t group{};
    // Keeps the first city from being compared with the zeroed group, so it starts a group
    // whatever its key.
    bool in_group = false;
    const bool feat_by_position = (mNewHdr.U8(177) & 0x10) != 0;
    for (std::size_t l = 0; l < cities.size(); ++l)
    {
        const std::uint32_t position = static_cast<std::uint32_t>(l + 1);
        const V2CityRead_t r = read_city(cities[l]);
        const MDB_mdr_ucity_type& c = r.city;
        v2_city_type v;
        v.map_rnum = NewMapRnum(c.map_rnum);
        v.src_city_rnum = cities[l];
        // The top bit of the index field marks a region-based city. With a two-byte field, index 5
        // becomes 0x8005.
        v.local_idx = c.city_ndx | (r.region_based ? 1u << (8 * index_w - 1) : 0);
        // Drops the source's group-start bit, 0x800000. Trimming can remove the first city of a
        // group, so the bit is set anew below for the first one kept.
        v.tail = c.map_lbl & 0x3FFFFF;
        v.city_flags = static_cast<std::uint8_t>(c.lang);
        v.primary = c.own_name;
        v.second_flag = c.neutral;
        v.extra_rnum = c.addr_frmt;
        mKeptCityRefMap[cities[l]] = feat_by_position ? position : c.city_ndx;
        const std::uint32_t name_id = r.key[0], state_id = r.key[1], country_id = r.key[2];
        // Runs before group is replaced, as it compares with the previous group. The state is left
        // out because the filter takes only the country label as context.
        if (!r.region_based && (!in_group || name_id != group[0] || country_id != group[2]))
        {
            const std::string context = label(country_id, kV2CityCountryForm);
            const std::string name = label(name_id, kV2CityNameForm);
            filter.process_string(name, context);
            if (const std::string base = label(name_id, kV2CityBaseForm); base != name)
                filter.process_string(base, context);
        }
        // Later members share the first one's spelling and location reference, so a group's
        // locations are packed once and its position enters the city maps once.
        if (in_group && r.key == group)
        {
            v.spell_idx = packed.back().spell_idx;
            v.lloc_ref = packed.back().lloc_ref;
        }
        else
        {
            if (country_mode)
            {
                mCntryCityMap.insert({country_id, position});
                const auto range = partners.equal_range(country_id);
                for (auto it = range.first; it != range.second; ++it)
                    mCntryCityMap.insert({it->second, position});
            }
            else
                mStateCityMap.insert({{country_id, state_id}, position});
            // An element is added only when the prefix differs from the last one, and points at
            // the first city having it. With a prefix length of 4, neighbours SPRINGFIELD and
            // SPRING VALLEY share one element.
            if (!mTwoByteLabels && prefix_len != 0)
            {
                const std::string name = label(name_id, kV2CityNameForm);
                const std::string prefix(name.c_str(), ::strnlen(name.c_str(), prefix_len));
                if (accel.elements.empty() ||
                    mdb_chr_strncmp_lvls(&mSrcWa.srt_wa, prefix.c_str(), last_prefix.c_str(),
                                         prefix_len, 0) != 0)
                {
                    pckd_acc_type e;
                    std::memcpy(e.prefix.data(), prefix.data(), prefix.size());
                    e.index = position;
                    accel.elements.push_back(e);
                    last_prefix = prefix;
                }
            }
            v.tail |= 0x800000;
            if (!v.primary)
            {
                v.spell_idx = 1;
                // For now this is the source record number of the primary city; it becomes a table
                // position once all cities are placed.
                v.lloc_ref = c.primary_rnum;
            }
            else
            {
                v.spell_idx = 1;
                const v2_sc_spell_type* spelling = nullptr;
                // Without a region reference, or with a zero state or country, spelling stays null
                // and the spelling number stays 1.
                if (c.region_ref != 0 && (country_mode ? country_id : state_id) != 0)
                {
                    const std::uint32_t match = get_sc_spl_match_for_city(state_id, country_id);
                    v.spell_idx = match + 1;
                    spelling = &mV2ScSpellList[match];
                }
                // Locations are read record by record: a source whose blocks are bit-packed
                // already has none to read, and a city without spelling has no range.
                if (c.lloc_pos != 0 || (c.lloc_rnum != 0 && spelling == nullptr))
                    throw Exception_t(__FILE__, __LINE__,
                                      "city table: locations already bit-packed, or a city's "
                                      "locations without a spelling");
                // Taken before the size grows, so it is the block's start relative to pos. If the
                // first block takes 12 bytes, the next primary city gets 12. A primary city
                // without locations gets the current offset and adds nothing.
                v.lloc_ref = lloc_size;
                if (c.lloc_rnum != 0)
                    lloc_size += PackV2CityLlocBlock(pos + lloc_size, cities[l], *spelling,
                                                     lloc_cursor, lloc_end);
            }
            group = r.key;
            in_group = true;
        }
        packed.push_back(v);
        keys.push_back(r.key);
    }

    // Table numbers count from 1, so zero in bits 5 to 7 means no accelerator; table 3 gives 0x60.
    // This must come before the flags word is stored in the header.
    if (!accel.elements.empty())
    {
        mAccelTbls.push_back(std::move(accel));
        const auto number = static_cast<std::uint32_t>(mAccelTbls.size());
        // The city flags word holds the table number in three bits.
        if (number >= 8)
            throw Exception_t(__FILE__, __LINE__,
                              "city table: accelerator table " + std::to_string(number) +
                                  " beyond the seventh");
        new_flags |= number << 5;
    }
    mNewHdr.Set32(hdr::kCity + 10, new_flags);
    mNewHdr.Set32(hdr::kCityLloc + 10, 0x60000);

    // The location field carries a non-primary city's primary city position as well as a
    // block offset: it must hold both.
    const std::uint32_t loc_w =
        BytesNeeded(std::max(lloc_size, static_cast<std::uint32_t>(packed.size())));
    if (loc_w > 4)
        throw Exception_t(__FILE__, __LINE__,
                          "city location table: offsets of " + std::to_string(loc_w) +
                              " bytes are wider than 4");
    // Ordered by source record number, which the upper_bound search below relies on.
    std::map<std::uint32_t, std::uint32_t> primary_places;
    // (place in the table, source record) of each non-primary city's location field.
    std::vector<std::pair<std::size_t, std::uint32_t>> references;
    // The table is put together in memory, its location fields filled in, then written.
    std::vector<std::uint8_t> table;
    const std::uint32_t city_pos = pos + lloc_size;
    for (std::size_t l = 0; l < packed.size(); ++l)
    {
        const v2_city_type& v = packed[l];
        TrimPutLe(table, v.map_rnum, mMapRnumSz);
        TrimPutLe(table, v.local_idx, index_w);
        TrimPutLe(table, v.tail, 3);
        // The primary city may come later in the table, so the field's place is noted and zeros
        // are written until its position is known.
        if (v.primary)
            primary_places[v.src_city_rnum] = static_cast<std::uint32_t>(l + 1);
        else
            references.push_back({table.size(), v.lloc_ref});
        TrimPutLe(table, v.primary ? v.lloc_ref : 0, loc_w);
        TrimPutLe(table, v.spell_idx, spell_w);
        if ((new_flags & 0x1000) != 0)
            TrimPutLe(table, v.city_flags | (v.primary ? 0x80 : 0) | (v.second_flag ? 0x40 : 0), 1);
        TrimPutLe(table, v.extra_rnum, extra_w);
        // Each record uses the same field widths, so the first one's length is the record size for
        // the header and for the reservation.
        if (l == 0)
        {
            mNewHdr.Set16(hdr::kCity + 8, static_cast<std::uint32_t>(table.size()));
            table.reserve(packed.size() * table.size());
        }
    }
    city_size = static_cast<std::uint32_t>(table.size());
    const std::uint32_t city_end = city_pos + city_size;

    // A non-primary city names its primary city by position; when that one was dropped, the
    // next kept primary city of the same name, state and country stands in.
    for (const auto& [at, referenced] : references)
    {
        // If source record 40 was dropped and the next kept primary is record 42 at position 17,
        // keys[16] must equal the key of record 40, and 17 is stored. Otherwise packing stops with
        // an exception.
        std::uint32_t place = 0;
        if (const auto it = primary_places.find(referenced); it != primary_places.end())
            place = it->second;
        else
        {
            const V2CityRead_t r = read_city(referenced);
            const auto next = primary_places.upper_bound(referenced);
            if (next == primary_places.end() || keys[next->second - 1] != r.key)
                throw Exception_t(__FILE__, __LINE__,
                                  "city table, record " + std::to_string(referenced) +
                                      ": the primary place does not follow its reference");
            place = next->second;
        }
        // Overwrites the zeros low byte first. The position fits because loc_w was sized for the
        // number of cities as well as for the block offsets.
        for (std::uint32_t i = 0; i < loc_w; ++i)
            table[at + i] = static_cast<std::uint8_t>(place >> (8 * i));
    }
    if (!table.empty())
        WriteFileBytes(static_cast<std::int32_t>(city_pos), table.data(), city_size);
    mOutPos = city_end;
    mKeptCityLlocRnums = {};
    WriteV2Bloom(filter, 668, "Invalid city Bloom filter mask size");
    return lloc_size;
}
} // namespace mdr
