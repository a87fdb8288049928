/*
 * Searches a list of matched streets for a house number, one map at a time, and merges the hits
 * into one result list ordered by key. The area filter is resolved once into index-wide record
 * ranges by mdb_mdr_area_resolve, then translated for each map by mdb_mdr_area_for_map into that
 * map's own numbers. Maps outside the area are skipped without a search. The map is borrowed
 * before the translation and released after the search, and the area and map structures own
 * allocated arrays that their free functions release.
 */
#include "UNT/MDB/index/mdb_MdrAdrSearch.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrCityFind.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UNT/MDB/index/mdb_MdrMerge.h"

#include <cstdlib>
#include <cstring>

namespace
{
// The largest signed 32-bit value, so that an unused result slot sorts behind real hits in
// mdb_mdr_merge_ainfos.
constexpr std::uint32_t gcMdrAdrEmptyKey = 0x7FFFFFFF;

// Search context for mdb_mdr_exact_pcode_bscf. It borrows the text from the caller's buffer, which
// must outlive the search, and returns read failures in status.
struct MdrAdrPcodeKey_t
{
    MDB_mdr_work_area_type* wa;
    std::uint32_t str_offset;
    const char* text;
    // Collation elements of the text plus its terminator, so that only whole texts match.
    std::uint32_t length;
    int status;
};
} // namespace

// Compares the probe's postcode text with the key's; the same string offset matches at once.
mdb_bscf_rslt_type mdb_mdr_exact_pcode_bscf(void* context, std::int32_t index)
{
    auto* key = static_cast<MdrAdrPcodeKey_t*>(context);
    MDB_mdr_upcode_type probe;
    key->status = MDB_mdr_get_pcode(key->wa, &probe, static_cast<std::uint32_t>(index) + 1);
    if (key->status != MDB_STATUS_SUCCESS)
        return static_cast<mdb_bscf_rslt_type>(3);
    // Equal offsets mean the same stored string, which saves reading the label. The "none" value
    // is excluded because two records without a string offset are not thereby equal.
    if (probe.str_offset != gcMdrNone && probe.str_offset == key->str_offset)
        return MDB_BSCF_MATCH;
    char text[gcMdrLabelBuffer];
    key->status = MDB_mdr_get_lbl(key->wa, &probe, MDB_MDR_LBL_PCODE, text, sizeof text,
                                  MDB_MDR_LBL_INDEX_CODE_PAGE);
    if (key->status != MDB_STATUS_SUCCESS)
        return static_cast<mdb_bscf_rslt_type>(3);
    // Counting the terminator makes \"123\" compare over 4 elements, so it differs from \"1234\"
    // instead of matching as its prefix.
    const int c = mdb_chr_strncmp_lvls(&key->wa->srt_wa, key->text, text, key->length, 0);
    return c == 0 ? MDB_BSCF_MATCH : c < 0 ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
}

// Widens one postcode record to the run of records with the same text, using a binary search over
// the postcode table. This depends on the table being sorted by that text under the index's
// collation. The resulting first record counts from 1.
int mdb_mdr_find_exact_pcode_matches(MDB_mdr_work_area_type* wa, std::uint32_t rnum,
                                     std::uint32_t* first, std::uint32_t* count)
{
    if (!wa || !first || !count)
        return MDB_STATUS_FAILURE;
    *first = *count = 0;
    // The range check also ensures that the table is not empty, so the upper search bound below
    // cannot become -1.
    if (rnum == gcMdrNone || rnum == 0 || rnum > wa->pcode_tbl.count)
        return MDB_STATUS_FAILURE;
    MDB_mdr_upcode_type pcode;
    int status = MDB_mdr_get_pcode(wa, &pcode, rnum);
    char text[gcMdrLabelBuffer];
    if (status == MDB_STATUS_SUCCESS)
        status = MDB_mdr_get_lbl(wa, &pcode, MDB_MDR_LBL_PCODE, text, sizeof text,
                                 MDB_MDR_LBL_INDEX_CODE_PAGE);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The length is measured in collation elements because the comparison counts those, and they
    // can differ from bytes.
    std::uint32_t elements = 0;
    (void)mdb_chr_strlen(&wa->srt_wa, text, &elements);
    MdrAdrPcodeKey_t key{wa, pcode.str_offset, text, elements + 1, MDB_STATUS_SUCCESS};
    std::int32_t at = 0;
    const std::uint32_t n = mdb_binary_search(
        mdb_mdr_exact_pcode_bscf, &key, 0, static_cast<std::int32_t>(wa->pcode_tbl.count) - 1, &at);
    if (key.status != MDB_STATUS_SUCCESS)
        return key.status;
    *first = static_cast<std::uint32_t>(at) + 1;
    *count = n;
    return MDB_STATUS_SUCCESS;
}

// Turns the selector and postcode into index-wide ranges. A missing selector or postcode means no
// restriction of that kind. On failure the allocated country list is already released.
int mdb_mdr_area_resolve(MDB_mdr_work_area_type* wa, const MDB_mdr_area_sel_type* selector,
                         std::uint32_t pcode_rnum, MDB_mdr_area_rslv_type* area)
{
    *area = {};
    area->selector = selector ? *selector : MDB_mdr_area_sel_type{gcMdrNone, 0};
    int status = MDB_STATUS_SUCCESS;
    if (area->selector.rnum != gcMdrNone)
    {
        switch (area->selector.kind)
        {
        // The country case yields an allocated list rather than a record range. An empty list is a
        // failure, since it could match no map.
        case MDB_MDR_SEL_CNTRY:
            status = mdb_mdr_get_cntry_alpha_range(wa, area->selector.rnum, &area->cntry_alpha,
                                                   &area->cntry_alpha_count);
            if (status == MDB_STATUS_SUCCESS && area->cntry_alpha_count == 0)
                status = MDB_STATUS_FAILURE;
            break;
        case MDB_MDR_SEL_STATE:
            status = mdb_mdr_get_state_spell_range(wa, area->selector.rnum, &area->area_first,
                                                   &area->area_count);
            break;
        case MDB_MDR_SEL_CITY:
            status = MDB_mdr_find_exact_city_matches(wa, area->selector.rnum, &area->area_first,
                                                     &area->area_count);
            break;
        default:
            status = MDB_STATUS_FAILURE;
            break;
        }
    }
    // The postcode is independent of the selector, so both restrictions can apply at once.
    if (status == MDB_STATUS_SUCCESS && pcode_rnum != gcMdrNone)
    {
        area->pcode_given = true;
        status = mdb_mdr_find_exact_pcode_matches(wa, pcode_rnum, &area->pcode_first,
                                                  &area->pcode_count);
    }
    if (status != MDB_STATUS_SUCCESS)
        mdb_mdr_area_free(area);
    return status;
}

// Clearing the pointer makes a repeated call harmless, which MDB_mdr_adr_srch relies on after a
// failed resolve.
void mdb_mdr_area_free(MDB_mdr_area_rslv_type* area)
{
    std::free(area->cntry_alpha);
    area->cntry_alpha = nullptr;
    area->cntry_alpha_count = 0;
}

// Translates the resolved area into the numbering of one map. If the map has nothing in the area,
// the call succeeds with skip set, so callers must test skip as well as the status.
int mdb_mdr_area_for_map(MDB_mdr_work_area_type* wa, const MDB_mdr_area_rslv_type* area,
                         std::uint32_t map_rnum, bool all_cities, MDB_mdr_area_map_type* map)
{
    *map = {};
    map->pcode_ndx = gcMdrNone;
    map->city_ndx = gcMdrNone;
    const bool area_given = area->selector.rnum != gcMdrNone;
    int status = MDB_STATUS_SUCCESS;
    if (area_given && area->selector.kind == MDB_MDR_SEL_CNTRY)
    {
        std::uint32_t first = 0, last = 0;
        status = mdb_mdr_get_omap_cntry_ids_for_maps(wa, map_rnum, area->cntry_alpha,
                                                     area->cntry_alpha_count, &first, &last);
        // first and last are inclusive positions in the country list: 3 .. 5 gives three entries.
        // A status of NOTHING becomes success without entries, which leads to skip below.
        if (status == MDB_STATUS_SUCCESS)
        {
            map->entries =
                static_cast<MDB_csc_type*>(std::malloc(sizeof(MDB_csc_type) * (last - first + 1)));
            if (!map->entries)
                return MDB_STATUS_LIMIT;
            for (std::uint32_t k = first; k <= last; ++k)
                map->entries[map->entry_count++] = {area->cntry_alpha[k].cntry_ndx,
                                                    MDB_MDR_SEL_CNTRY};
        }
        else if (status == MDB_STATUS_NOTHING)
            status = MDB_STATUS_SUCCESS;
    }
    else if (area_given)
    {
        const bool city = area->selector.kind == MDB_MDR_SEL_CITY;
        std::uint32_t item = gcMdrNone;
        status = mdb_mdr_get_omap_id_for_map(wa, map_rnum, area->area_first, area->area_count,
                                             &item, city ? MDB_MDR_OMAP_CITY : MDB_MDR_OMAP_STATE,
                                             &map->city_mark, &map->city_first, &map->city_count);
        if (status == MDB_STATUS_SUCCESS && item != gcMdrNone)
        {
            map->entries = static_cast<MDB_csc_type*>(std::malloc(sizeof(MDB_csc_type)));
            if (!map->entries)
                return MDB_STATUS_LIMIT;
            map->entries[0] = {item, area->selector.kind};
            map->entry_count = 1;
            if (city)
                map->city_ndx = item;
        }
        // The lookup shares its city outputs with the state case, where they must not influence
        // the city handling further down.
        if (!city)
        {
            map->city_mark = 0;
            map->city_count = 0;
        }
    }
    if (status == MDB_STATUS_SUCCESS && area->pcode_given)
    {
        std::uint32_t item = gcMdrNone;
        status = mdb_mdr_get_omap_id_for_map(wa, map_rnum, area->pcode_first, area->pcode_count,
                                             &item, MDB_MDR_OMAP_PCODE, nullptr, nullptr, nullptr);
        map->pcode_ndx = item;
    }
    if (status != MDB_STATUS_SUCCESS)
    {
        mdb_mdr_area_map_free(map);
        return status;
    }
    // A restriction that was requested but not found in this map rules the map out; one that was
    // not requested never does.
    map->skip =
        (area->pcode_given && map->pcode_ndx == gcMdrNone) || (area_given && map->entry_count == 0);
    if (map->skip || map->city_ndx == gcMdrNone)
        return MDB_STATUS_SUCCESS;
    // entry_count drops to 0 but the array stays allocated, so it must still be freed. The caller
    // tests the count, not the pointer, before passing cities on.
    if (map->city_mark)
    {
        // A marked city stands for the postcode of its map.
        map->pcode_ndx = map->city_ndx;
        map->entry_count = 0;
    }
    else if (all_cities && map->city_count > 1)
    {
        // The new array is allocated before the old one is freed, so on failure the map still owns
        // the old one and the free function releases it.
        auto* entries =
            static_cast<MDB_csc_type*>(std::malloc(sizeof(MDB_csc_type) * map->city_count));
        if (!entries)
        {
            mdb_mdr_area_map_free(map);
            return MDB_STATUS_LIMIT;
        }
        std::free(map->entries);
        map->entries = entries;
        map->entry_count = 0;
        // Replaces the single city with the whole run of consecutive city records, each
        // contributing its own number within the map.
        for (std::uint32_t k = 0; k < map->city_count; ++k)
        {
            MDB_mdr_ucity_type c;
            status = MDB_mdr_get_city(wa, &c, map->city_first + k);
            if (status != MDB_STATUS_SUCCESS)
            {
                mdb_mdr_area_map_free(map);
                return status;
            }
            map->entries[map->entry_count++] = {c.city_ndx, MDB_MDR_SEL_CITY};
        }
    }
    return MDB_STATUS_SUCCESS;
}

void mdb_mdr_area_map_free(MDB_mdr_area_map_type* map)
{
    std::free(map->entries);
    map->entries = nullptr;
    map->entry_count = 0;
}

// Half the total is added so that the division rounds to nearest: 1 of 3 gives 33 and 2 of 3 gives
// 67. A callback result of 0 asks to stop and is returned as MDB_STATUS_STOPPED.
int mdb_mdr_srch_progress(MDB_mdr_work_area_type* wa, std::uint64_t done, std::uint64_t total)
{
    if (!wa->prg_cb || total == 0)
        return MDB_STATUS_SUCCESS;
    const auto percent = static_cast<std::uint8_t>((done * 100 + total / 2) / total);
    return wa->prg_cb(1, percent, wa->prg_user) == 0 ? MDB_STATUS_STOPPED : MDB_STATUS_SUCCESS;
}

// A number of -1 marks a slot as unused, the same sign that ends a list of hits in
// mdb_mdr_merge_ainfos.
void mdb_mdr_clear_ainfos(MDB_mdr_ainfo_type* results, std::uint16_t count)
{
    for (std::uint16_t k = 0; k < count; ++k)
    {
        std::memset(&results[k], 0, sizeof results[k]);
        results[k].ainfo.number = -1;
        results[k].ainfo.key = gcMdrAdrEmptyKey;
    }
}

// Merges one map's hits into the overall list and tags each with its map's record number. The
// first hit with a negative number ends the input. A hit with a key equal to a stored one goes
// before it.
void mdb_mdr_merge_ainfos(MDB_mdr_ainfo_type* results, std::uint16_t count,
                          const MDB_ainfo_type* map_results, std::uint32_t map_count,
                          std::uint32_t map_rnum)
{
    mdb_mdr_merge_sorted(
        results, count, map_results, map_count,
        [](const MDB_ainfo_type& item) { return item.number < 0; },
        [](const MDB_mdr_ainfo_type& result, const MDB_ainfo_type& item)
        {
            return item.key > result.ainfo.key ? MDB_mdr_merge_step_type::past
                                               : MDB_mdr_merge_step_type::before;
        },
        [map_rnum](const MDB_ainfo_type& item) {
            return MDB_mdr_ainfo_type{0, map_rnum, item, 0};
        });
}

// The line, map_results and collector buffers are reused for each map, so after the call they do
// not represent the whole search; the merged hits are in results.
int MDB_mdr_adr_srch(MDB_mdr_work_area_type* wa, const MDB_mdr_strt_mtch_type* entries,
                     std::uint32_t entry_count, const char* number,
                     const MDB_mdr_area_sel_type* selector, std::uint32_t pcode_rnum,
                     MDB_mdr_ainfo_type* results, std::uint16_t result_count, MDB_uline_type* line,
                     std::uint16_t line_count, MDB_ainfo_type* map_results, std::uint16_t map_count,
                     std::uint8_t full_label, std::uint32_t* collector,
                     std::uint32_t collector_size)
{
    if (!wa || (!results && result_count) || (!entries && entry_count))
        return MDB_STATUS_FAILURE;
    // Clearing comes before anything that can fail, so that results holds only marked empty slots
    // if the area cannot be resolved.
    mdb_mdr_clear_ainfos(results, result_count);
    MDB_mdr_area_rslv_type area;
    int status = mdb_mdr_area_resolve(wa, selector, pcode_rnum, &area);
    for (std::uint32_t e = 0; e < entry_count && status == MDB_STATUS_SUCCESS; ++e)
    {
        const MDB_mdr_strt_mtch_type& entry = entries[e];
        status = mdb_mdr_borrow_map(wa, entry.map_rnum);
        // Nothing has been borrowed or allocated for this entry yet, so leaving the loop here
        // skips the release below.
        if (status != MDB_STATUS_SUCCESS)
            break;
        MDB_mdr_area_map_type map;
        status = mdb_mdr_area_for_map(wa, &area, entry.map_rnum, true, &map);
        const bool searched = status == MDB_STATUS_SUCCESS && !map.skip;
        if (searched)
        {
            MDB_dsrd_adr_type desired{};
            desired.number = number;
            desired.street_label = static_cast<std::int32_t>(entry.street_lbl);
            // With no entries a null pointer is passed, even if the array exists, as happens for a
            // marked city that is searched through its postcode number.
            desired.cities = map.entry_count ? map.entries : nullptr;
            desired.city_count = map.entry_count;
            desired.postcode = static_cast<std::int32_t>(map.pcode_ndx);
            desired.exact_name = entry.exact != 0;
            status =
                mdb_seams().adr_srch(wa->map_wa, &desired, line, line_count, map_results, map_count,
                                     entry.full_lbl ? 1 : full_label, collector, collector_size);
        }
        // The request points into the map's entries, so they are freed only after the search. Both
        // releases also run for skipped maps and failed steps.
        mdb_mdr_area_map_free(&map);
        mdb_mdr_release_map(wa);
        // Skipped maps count as progress too. A stop requested here drops the hits of the current
        // map, while those merged from earlier maps stay in results.
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_mdr_srch_progress(wa, e + 1, entry_count);
        // For a skipped map, map_results may still hold the previous map's hits, and merging them
        // would list them again under the wrong map.
        if (status == MDB_STATUS_SUCCESS && searched)
            mdb_mdr_merge_ainfos(results, result_count, map_results, map_count, entry.map_rnum);
    }
    mdb_mdr_area_free(&area);
    return status;
}
