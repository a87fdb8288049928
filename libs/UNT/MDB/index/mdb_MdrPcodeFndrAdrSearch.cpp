#include "UNT/MDB/index/mdb_MdrPcodeFndrAdrSearch.h"

#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UNT/MDB/index/mdb_MdrLloc.h"
#include "UNT/MDB/index/mdb_MdrMerge.h"
#include "UNT/MDB/index/mdb_MdrPcodeSplfnd.h"
#include "UNT/MDB/search/mdb_AdrHeader.h"
#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/tile/mdb_Label.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"
#include "UNT/MDB/tile/mdb_PostcodeFinder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace
{
constexpr std::uint32_t gcPcodeFndrNone = 0xFFFFFFFFu;
// Half the side of the box searched for the nearest road, in semicircles.
constexpr std::int32_t gcPcodeFndrRoadRadius = 16076;
// The point capacity of the line read by the nearest-road search.
constexpr std::uint16_t gcPcodeFndrLinePoints = 257;
constexpr std::uint8_t gcPcodeFndrFinestBits = 24;
// Full and body texts of a map's street label, in the index's code page.
constexpr std::uint32_t gcPcodeFndrFullText = MDB_LBL_MAP_CODE_PAGE | MDB_LBL_SHIELD_TEXT;
constexpr std::uint32_t gcPcodeFndrBodyText =
    MDB_LBL_MAP_CODE_PAGE | MDB_LBL_SHIELD_TEXT | MDB_LBL_SHIELD_SPACE;
// The line types that count as roads, in the order they are inserted into the filter.
constexpr std::uint16_t gcPcodeFndrRoadTypes[] = {1,  2,  3,  4,  5,  6,  8,  9,  11, 10, 12, 7,
                                                  13, 14, 15, 16, 17, 18, 19, 22, 27, 44, 45, 46};

// A street name of the nearest road: the status of reading it and its two texts.
struct PcodeFndrName_t
{
    int status;
    char full[gcMdrLabelBuffer];
    char body[gcMdrLabelBuffer];
};

// What the finder's map gives: the street names of its nearest road and the finder's
// postcode text.
struct PcodeFndrMapInfo_t
{
    PcodeFndrName_t names[gcMdrPcodeFndrMaxLabels];
    std::uint32_t name_count;
    char pcode[gcMdrLabelBuffer];
};

// The nearest line of a road type within the box around the position, at the most detailed
// level. Level, search box and line-type filter are put back, whatever the search found.
int PcodeFndrNearestRoad(MDB_work_area_tag_type* map, const scposn_type& at,
                         MDB_nrst_linfo_type* nearest)
{
    const std::uint8_t level = map->search.rsltn_level;
    const MDB_dbl_bbox_type box = map->search.srch_bbox;
    const mpl::Filter_t filter = map->line_filter;
    (void)MDB_set_rsltn(map, gcPcodeFndrFinestBits, 0);
    MDB_set_srch_bbox(map, &at, gcPcodeFndrRoadRadius, 0);
    map->line_filter.clear();
    map->line_filter.make_inclusive();
    for (const std::uint16_t type : gcPcodeFndrRoadTypes)
        map->line_filter.insert(type);
    MDB_uline_type line{};
    MDB_init_line(&line, 0);
    const int status =
        MDB_get_nrst_lines(map, &at, &line, gcPcodeFndrLinePoints, nearest, 1, nullptr);
    mdb_free_ual(&line.ual);
    map->line_filter = filter;
    map->search.srch_bbox = box;
    map->search.rsltn_level = level;
    return status;
}

// The street label ids of the road from the link on: slots 0 to 3 of each link, moving to the
// road's next link after a fourth label, until an empty slot, the road's end or the limit.
int PcodeFndrStreetLabels(MDB_work_area_tag_type* map, std::uint32_t link,
                          std::uint32_t labels[gcMdrPcodeFndrMaxLabels], std::uint32_t* count)
{
    *count = 0;
    std::unique_ptr<mdb_uadr_hdr_type> address;
    while (link != gcPcodeFndrNone)
    {
        MDB_ulnk_hdr_type header{};
        header.link_id = link;
        int status = MDB_get_lnk_hdr(map, &header, 0);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        for (const MDB_ulnk_lbl_type& slot : header.labels)
        {
            if (slot.label == 0 || slot.label == gcPcodeFndrNone)
                return MDB_STATUS_SUCCESS;
            labels[(*count)++] = slot.label;
            if (*count == gcMdrPcodeFndrMaxLabels)
                return MDB_STATUS_SUCCESS;
        }
        if (mdb_adr_is_frmt2(map))
        {
            link = header.frmt2_ref;
            continue;
        }
        // The classic road names its next link in its address data.
        if (!address)
        {
            address.reset(new (std::nothrow) mdb_uadr_hdr_type());
            if (!address)
                return MDB_STATUS_LIMIT;
        }
        status = mdb_get_adr_hdr(map, &header, address.get(), nullptr, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        link = address->next_link;
    }
    return MDB_STATUS_SUCCESS;
}

// On the borrowed finder's map: the street names of the road nearest to the finder and the
// finder's postcode text.
int PcodeFndrReadMap(MDB_work_area_tag_type* map, const MDB_mdr_upcode_fndr_type& finder,
                     PcodeFndrMapInfo_t* info)
{
    scposn_type at{};
    std::uint32_t pcode = 0;
    std::uint8_t has_pcode = 0;
    int status = MDB_get_pcode_fndr_info(map, finder.fndr_ndx, finder.key_byte, &at, &pcode,
                                         &has_pcode, nullptr, 0, 0, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_nrst_linfo_type nearest{};
    status = PcodeFndrNearestRoad(map, at, &nearest);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (nearest.lbl_offset != gcPcodeFndrNone || nearest.lnk_id == gcPcodeFndrNone)
        return MDB_STATUS_NOTHING;
    std::uint32_t labels[gcMdrPcodeFndrMaxLabels];
    std::uint32_t count = 0;
    status = PcodeFndrStreetLabels(map, nearest.lnk_id, labels, &count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (count == 0 || !has_pcode)
        return MDB_STATUS_NOTHING;
    status = MDB_get_lbl_id_ex(map, &pcode, MDB_LBL_KIND_POSTCODE, info->pcode, sizeof info->pcode,
                               MDB_LBL_MAP_CODE_PAGE, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The names are read now, so that the rounds need not hold the map while they borrow maps.
    info->name_count = count;
    for (std::uint32_t k = 0; k < count; ++k)
    {
        PcodeFndrName_t& name = info->names[k];
        std::uint32_t label = labels[k];
        name.status = MDB_get_lbl_id_ex(map, &label, MDB_LBL_KIND_LABEL, name.full,
                                        sizeof name.full, gcPcodeFndrFullText, nullptr);
        if (name.status == MDB_STATUS_SUCCESS)
        {
            label = labels[k];
            name.status = MDB_get_lbl_id_ex(map, &label, MDB_LBL_KIND_LABEL, name.body,
                                            sizeof name.body, gcPcodeFndrBodyText, nullptr);
        }
    }
    return MDB_STATUS_SUCCESS;
}

// The index's record of the postcode text: the first that begins with it.
int PcodeFndrPcodeRecord(MDB_mdr_work_area_type* wa, const char* text, std::uint32_t* rnum)
{
    char name[gcMdrLabelBuffer];
    MDB_mdr_pcode_sws_type s{};
    s.hdr.name = name;
    s.hdr.name_size = sizeof name;
    s.hdr.options = MDB_MDR_SPL_MODE_EXACT;
    s.hdr.typed_len = static_cast<std::uint8_t>(
        std::min<std::uint32_t>(MDB_chr_coll_elem_cnt(&wa->srt_wa, text), 255));
    const int status = MDB_mdr_splfnd_nrst_pcode(wa, text, &s);
    if (status == MDB_STATUS_NOTHING || (status == MDB_STATUS_SUCCESS && s.rnum <= 0))
        return MDB_STATUS_FAILURE;
    *rnum = static_cast<std::uint32_t>(s.rnum);
    return status;
}

// One street name's round: its exact records in the index at the finder's state or country,
// their match list and the address search over the map set into the scratch list. A name the
// index does not hold exactly leaves the scratch list empty.
int PcodeFndrRound(MDB_mdr_work_area_type* wa, const PcodeFndrName_t& name,
                   const MDB_mdr_area_sel_type& selector, const char* number,
                   std::uint32_t pcode_rnum, MDB_mdr_ainfo_type* scratch,
                   std::uint16_t scratch_count, MDB_uline_type* line, std::uint16_t line_count,
                   MDB_ainfo_type* map_results, std::uint16_t map_count)
{
    mdb_mdr_clear_ainfos(scratch, scratch_count);
    if (name.status != MDB_STATUS_SUCCESS)
        return name.status;
    const std::uint8_t level =
        selector.kind == MDB_MDR_SEL_CNTRY ? gcMdrLevelCountry : gcMdrLevelState;
    std::int32_t body_first = 0, exact_first = 0;
    std::uint32_t body_count = 0, exact_count = 0;
    int status = mdb_mdr_find_street_matches(wa, 0, level, static_cast<std::int32_t>(selector.rnum),
                                             &body_first, &body_count, &exact_first, &exact_count,
                                             true, name.body, name.full);
    if (status == MDB_STATUS_NOTHING || (status == MDB_STATUS_SUCCESS && exact_count == 0))
        return MDB_STATUS_SUCCESS;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t capacity = std::max<std::uint32_t>(wa->map_tbl.count, 1);
    const std::unique_ptr<MDB_mdr_strt_mtch_type[]> entries(new (std::nothrow)
                                                                MDB_mdr_strt_mtch_type[capacity]);
    if (!entries)
        return MDB_STATUS_LIMIT;
    std::uint32_t entry_count = 0;
    status = MDB_mdr_get_street_mtch_list(wa, static_cast<std::uint32_t>(exact_first) + 1,
                                          entries.get(), &entry_count, capacity, nullptr, 0, true,
                                          &selector, true, nullptr);
    // A list as long as the member maps is full, not short.
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
        return status;
    // The round reports its own progress: the search over the map set stays silent.
    const MDB_srch_prg_cb_type callback = wa->prg_cb;
    wa->prg_cb = nullptr;
    status =
        MDB_mdr_adr_srch(wa, entries.get(), entry_count, number, &selector, pcode_rnum, scratch,
                         scratch_count, line, line_count, map_results, map_count, 1, nullptr, 0);
    wa->prg_cb = callback;
    return status;
}

// Hands the index's progress callback to the finder's map (and puts the map's own back after
// the rounds), borrowing the map for that moment only.
int PcodeFndrMapCallback(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum,
                         MDB_srch_prg_cb_type callback, void* user,
                         MDB_srch_prg_cb_type* saved_callback, void** saved_user)
{
    const int status = mdb_mdr_borrow_map(wa, map_rnum);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (saved_callback)
    {
        *saved_callback = wa->map_wa->search.progress;
        *saved_user = wa->map_wa->search.progress_user;
    }
    (void)MDB_set_srch_prg_cb(wa->map_wa, callback, user);
    mdb_mdr_release_map(wa);
    return MDB_STATUS_SUCCESS;
}
} // namespace

void mdb_mdr_merge_mdr_ainfos(MDB_mdr_ainfo_type* results, std::uint16_t count,
                              const MDB_mdr_ainfo_type* more, std::uint16_t more_count)
{
    mdb_mdr_merge_sorted(
        results, count, more, more_count,
        [](const MDB_mdr_ainfo_type& item) { return item.map_rnum == 0; },
        [](const MDB_mdr_ainfo_type& result, const MDB_mdr_ainfo_type& item)
        {
            return static_cast<std::int32_t>(item.ainfo.key) >
                           static_cast<std::int32_t>(result.ainfo.key)
                       ? MDB_mdr_merge_step_type::past
                       : MDB_mdr_merge_step_type::before;
        },
        [](const MDB_mdr_ainfo_type& item) { return item; });
}

int MDB_mdr_pcode_fndr_adr_srch(MDB_mdr_work_area_type* wa, const char* number,
                                std::uint32_t fndr_rnum, MDB_mdr_ainfo_type* results,
                                std::uint16_t result_count, MDB_mdr_ainfo_type* scratch,
                                std::uint16_t scratch_count, MDB_uline_type* line,
                                std::uint16_t line_count, MDB_ainfo_type* map_results,
                                std::uint16_t map_count)
{
    if (!wa || (!results && result_count) || (!scratch && scratch_count))
        return MDB_STATUS_FAILURE;
    mdb_mdr_clear_ainfos(results, result_count);
    if (scratch_count)
        std::memset(scratch, 0, sizeof(MDB_mdr_ainfo_type) * scratch_count);
    MDB_mdr_upcode_fndr_type finder;
    int status = MDB_mdr_get_pcode_fndr(wa, &finder, fndr_rnum);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const MDB_mdr_area_sel_type selector{finder.region, (wa->pcode_fndr_blk_tbl.flags & 0x20)
                                                            ? MDB_MDR_SEL_CNTRY
                                                            : MDB_MDR_SEL_STATE};
    PcodeFndrMapInfo_t info{};
    status = mdb_mdr_borrow_map(wa, finder.map_rnum);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    status = PcodeFndrReadMap(wa->map_wa, finder, &info);
    mdb_mdr_release_map(wa);
    std::uint32_t pcode_rnum = gcPcodeFndrNone;
    if (status == MDB_STATUS_SUCCESS)
        status = PcodeFndrPcodeRecord(wa, info.pcode, &pcode_rnum);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_srch_prg_cb_type map_callback = nullptr;
    void* map_user = nullptr;
    status = PcodeFndrMapCallback(wa, finder.map_rnum, wa->prg_cb, wa->prg_user, &map_callback,
                                  &map_user);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t names = info.name_count;
    for (std::uint32_t k = 0; k < names && status == MDB_STATUS_SUCCESS; ++k)
    {
        status = PcodeFndrRound(wa, info.names[k], selector, number, pcode_rnum, scratch,
                                scratch_count, line, line_count, map_results, map_count);
        if (status == MDB_STATUS_SUCCESS)
            mdb_mdr_merge_mdr_ainfos(results, result_count, scratch, scratch_count);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_mdr_srch_progress(wa, k + 1, names);
    }
    // The cached map keeps no callback of this search.
    const int restored =
        PcodeFndrMapCallback(wa, finder.map_rnum, map_callback, map_user, nullptr, nullptr);
    return status != MDB_STATUS_SUCCESS ? status : restored;
}
