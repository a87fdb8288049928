#include "UNT/MDB/index/mdb_MdrIntrsctn.h"

#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrMerge.h"
#include "UNT/MDB/search/mdb_NrstLines.h"

#include <cstring>

namespace
{
constexpr std::uint8_t gcMdrIntEmptyKey = 255;

bool MdrIntEmpty(const MDB_iinfo_type& crossing)
{
    return crossing.street1.label == 0xFFFFFFFFu;
}

// Crossings of equal keys keep their order; a crossing already listed ends the merge.
void MdrIntMerge(MDB_mdr_iinfo_type* results, std::uint16_t count,
                 const MDB_iinfo_type* map_results, std::uint32_t map_count, std::uint32_t map_rnum)
{
    mdb_mdr_merge_sorted(
        results, count, map_results, map_count, MdrIntEmpty,
        [](const MDB_mdr_iinfo_type& result, const MDB_iinfo_type& crossing)
        {
            if (result.iinfo.key > crossing.key)
                return MDB_mdr_merge_step_type::before;
            return result.iinfo.key == crossing.key && do_iinfos_match(&result.iinfo, &crossing)
                       ? MDB_mdr_merge_step_type::stop
                       : MDB_mdr_merge_step_type::past;
        },
        [map_rnum](const MDB_iinfo_type& crossing) {
            return MDB_mdr_iinfo_type{0, map_rnum, crossing};
        });
}

// The pair's search on the borrowed map, retried with the map's other records of the chosen
// city while nothing is found.
int MdrIntSearchMap(MDB_mdr_work_area_type* wa, const MDB_mdr_area_map_type& map,
                    MDB_dsrd_int_type* desired, MDB_uline_type* line1, MDB_uline_type* line2,
                    std::uint16_t rsltn, MDB_iinfo_type* map_results, std::uint32_t map_count,
                    std::uint8_t* cache, std::uint32_t cache_size)
{
    int status = MDB_set_srch_prg_cb(wa->map_wa, wa->prg_cb, wa->prg_user);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_seams().intrsctn_srch(wa->map_wa, desired, line1, line2, rsltn, map_results,
                                           map_count, cache, cache_size);
    if (map.city_ndx == gcMdrNone || map.city_mark || map.city_count < 2 ||
        (map_count & ~gcMdbIntSegments) == 0)
        return status;
    for (std::uint32_t k = 1;
         k < map.city_count && status == MDB_STATUS_SUCCESS && MdrIntEmpty(map_results[0]); ++k)
    {
        MDB_mdr_ucity_type city;
        status = MDB_mdr_get_city(wa, &city, map.city_first + k);
        if (status != MDB_STATUS_SUCCESS)
            break;
        const MDB_csc_type entry{city.city_ndx, MDB_MDR_SEL_CITY};
        desired->entries = &entry;
        desired->entry_count = 1;
        status = mdb_seams().intrsctn_srch(wa->map_wa, desired, line1, line2, rsltn, map_results,
                                           map_count, cache, cache_size);
        desired->entries = nullptr;
        desired->entry_count = 0;
    }
    return status;
}
} // namespace

std::uint8_t do_iinfos_match(const MDB_iinfo_type* a, const MDB_iinfo_type* b)
{
    if (!(a->posn == b->posn))
        return 0;
    const bool same = a->street1.label == b->street1.label && a->street2.label == b->street2.label;
    const bool swapped =
        a->street1.label == b->street2.label && a->street2.label == b->street1.label;
    return same || swapped ? 1 : 0;
}

int MDB_mdr_intrsctn_srch(MDB_mdr_work_area_type* wa, const MDB_mdr_strt_mtch_type* first,
                          std::uint32_t first_count, const MDB_mdr_strt_mtch_type* second,
                          std::uint32_t second_count, const MDB_mdr_area_sel_type* selector,
                          std::uint32_t pcode_rnum, MDB_uline_type* line1, MDB_uline_type* line2,
                          std::uint16_t rsltn, MDB_mdr_iinfo_type* results,
                          std::uint16_t result_count, MDB_iinfo_type* map_results,
                          std::uint32_t map_count, std::uint8_t* cache, std::uint32_t cache_size)
{
    if (!wa || (!results && result_count) || (!first && first_count) || (!second && second_count))
        return MDB_STATUS_FAILURE;
    std::memset(results, 0, sizeof(MDB_mdr_iinfo_type) * result_count);
    for (std::uint16_t k = 0; k < result_count; ++k)
        results[k].iinfo.key = gcMdrIntEmptyKey;
    MDB_mdr_area_rslv_type area;
    int status = mdb_mdr_area_resolve(wa, selector, pcode_rnum, &area);
    const std::uint64_t pairs = std::uint64_t{first_count} * second_count;
    for (std::uint32_t i = 0; i < first_count && status == MDB_STATUS_SUCCESS; ++i)
    {
        for (std::uint32_t j = 0; j < second_count && status == MDB_STATUS_SUCCESS; ++j)
        {
            if (first[i].map_rnum != second[j].map_rnum)
                continue;
            const std::uint32_t map_rnum = first[i].map_rnum;
            status = mdb_mdr_borrow_map(wa, map_rnum);
            if (status != MDB_STATUS_SUCCESS)
                break;
            MDB_mdr_area_map_type map;
            status = mdb_mdr_area_for_map(wa, &area, map_rnum, false, &map);
            const bool searched = status == MDB_STATUS_SUCCESS && !map.skip;
            if (searched)
            {
                MDB_dsrd_int_type desired{};
                desired.street1_label = first[i].street_lbl;
                desired.street2_label = second[j].street_lbl;
                desired.entries = map.entry_count ? map.entries : nullptr;
                desired.entry_count = map.entry_count;
                desired.postcode = map.pcode_ndx;
                desired.flags =
                    static_cast<std::uint8_t>((first[i].exact ? 1 : 0) | (second[j].exact ? 2 : 0));
                status = MdrIntSearchMap(wa, map, &desired, line1, line2, rsltn, map_results,
                                         map_count, cache, cache_size);
            }
            mdb_mdr_area_map_free(&map);
            mdb_mdr_release_map(wa);
            if (status == MDB_STATUS_SUCCESS)
                status = mdb_mdr_srch_progress(wa, std::uint64_t{i} * second_count + j + 1, pairs);
            if (status == MDB_STATUS_SUCCESS && searched)
                MdrIntMerge(results, result_count, map_results, map_count & ~gcMdbIntSegments,
                            map_rnum);
        }
    }
    mdb_mdr_area_free(&area);
    return status;
}
