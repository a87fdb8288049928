#include "UNT/MDB/tile/mdb_Points.h"

#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_Aux.h"
#include "UNT/MDB/tile/mdb_FeatureTypes.h"
#include "UNT/MDB/tile/mdb_FeatureTypesIndex.h"
#include "UNT/MDB/tile/mdb_Subdivision.h"
#include "UNT/MDB/tile/mdb_TypeFilter.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint32_t gcPointsMaxOffset = 0x7FFFFFFF;
// Region filter entries the point cache keeps.
constexpr std::uint16_t gcPointsRegionCapacity = 64;

std::int32_t PointsAddShifted(std::int32_t base, std::int32_t delta, std::uint32_t shift)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) +
                                     (static_cast<std::uint32_t>(delta) << shift));
}

// Reads bytes of the loaded subdivision's RGN data (data offsets), through a read-ahead
// buffer that never reaches past the subdivision's data.
int PointsReadRgn(MDB_work_area_tag_type* wa, std::uint32_t at, void* destination,
                  std::uint16_t count)
{
    MDB_subdiv_type& sd = wa->subdiv;
    if (std::uint64_t{at} + count > sd.rgn_length)
        return MDB_STATUS_FAILURE;
    if (at < sd.buffer_start || at + count > sd.buffer_start + sd.buffer_length)
    {
        const std::uint32_t n = std::min<std::uint32_t>(sizeof sd.buffer, sd.rgn_length - at);
        const std::uint64_t position = std::uint64_t{wa->rgn.rgn_data_offset} + sd.rgn_offset + at;
        if (position + n > gcPointsMaxOffset)
            return MDB_STATUS_FAILURE;
        sd.buffer_length = 0;
        const int status = mdb_fread(wa->rgn.rgn_file, static_cast<std::int32_t>(position),
                                     sd.buffer, static_cast<std::uint16_t>(n), nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        sd.buffer_start = at;
        sd.buffer_length = static_cast<std::uint16_t>(n);
    }
    std::memcpy(destination, sd.buffer + (at - sd.buffer_start), count);
    return MDB_STATUS_SUCCESS;
}

// The point's refinement, when its subdivision has a refinement width.
int PointsRefine(MDB_work_area_tag_type* wa, std::uint32_t number, MDB_upnt_type* p)
{
    const std::uint32_t v = wa->subdiv.precision;
    if (v == 0)
        return MDB_STATUS_SUCCESS;
    const std::uint32_t width = v + 1;
    const std::uint64_t first_bit = std::uint64_t{number - 1} * 2 * width;
    if (first_bit + 2 * width > std::uint64_t{wa->subdiv.aux.length[MDB_AUX_EXTRA1]} * 8)
        return MDB_STATUS_FAILURE;
    const std::uint64_t at = std::uint64_t{wa->rgn.ext_values2[0]} +
                             wa->subdiv.aux.offset[MDB_AUX_EXTRA1] + first_bit / 8;
    const std::uint32_t bytes = static_cast<std::uint32_t>((first_bit % 8 + 2 * width + 7) / 8);
    if (at + bytes > gcPointsMaxOffset)
        return MDB_STATUS_FAILURE;
    std::uint8_t raw[3] = {};
    const int status = mdb_fread(wa->rgn.rgn_file, static_cast<std::int32_t>(at), raw,
                                 static_cast<std::uint16_t>(bytes), nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t packed = (raw[0] | static_cast<std::uint32_t>(raw[1]) << 8 |
                                  static_cast<std::uint32_t>(raw[2]) << 16) >>
                                 (first_bit % 8);
    const auto take = [width](std::uint32_t value)
    { return static_cast<std::int32_t>(value << (32 - width)) >> (32 - width); };
    const std::int32_t dlon = take(packed & ((1u << width) - 1));
    const std::int32_t dlat = take(packed >> width & ((1u << width) - 1));
    p->lon = PointsAddShifted(p->lon, dlon, 8 - v);
    p->lat = PointsAddShifted(p->lat, dlat, 8 - v);
    return MDB_STATUS_SUCCESS;
}

// Reads point `number` of the loaded subdivision's basic or information section; 3 when the
// subdivision has no such point.
int PointsReadRecord(MDB_work_area_tag_type* wa, std::uint32_t number, MDB_upnt_type* p)
{
    MDB_rgn_section_type& basic = wa->subdiv.sections[MDB_SECTION_POINTS];
    MDB_rgn_section_type& info = wa->subdiv.sections[MDB_SECTION_SECOND_POINTS];
    const std::uint32_t n = basic.length / 8;
    std::uint8_t record[9] = {};
    if (number == 0)
        return MDB_STATUS_FAILURE;
    if (number == 1)
    {
        info.next_number = 1;
        info.next_offset = info.start;
    }
    bool with_info = false;
    if (number <= n)
    {
        const int status = PointsReadRgn(wa, basic.start + (number - 1) * 8, record, 8);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        basic.next_number = static_cast<std::uint16_t>(number + 1);
        basic.next_offset = basic.start + number * 8;
    }
    else
    {
        with_info = true;
        const std::uint32_t k = number - n;
        // Forward from the cursor; a number behind it restarts at the section's start.
        if (k < info.next_number)
        {
            info.next_number = 1;
            info.next_offset = info.start;
        }
        const std::uint32_t end = info.start + info.length;
        for (;;)
        {
            if (info.next_offset >= end)
                return MDB_STATUS_NOTHING;
            if (info.next_offset + 8 > end)
                return MDB_STATUS_FAILURE;
            int status = PointsReadRgn(wa, info.next_offset, record, 8);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            std::uint32_t size = 8;
            if (record[3] & 0x80)
            {
                if (info.next_offset + 9 > end)
                    return MDB_STATUS_FAILURE;
                if (info.next_number == k)
                {
                    status = PointsReadRgn(wa, info.next_offset + 8, record + 8, 1);
                    if (status != MDB_STATUS_SUCCESS)
                        return status;
                }
                size = 9;
            }
            info.next_offset += size;
            if (info.next_number++ == k)
                break;
        }
    }
    const std::uint32_t value = mdb_le(record + 1, 2) | (record[3] & 0x3Fu) << 16;
    p->type = record[0];
    if (with_info && (record[3] & 0x40))
        p->info_offset = static_cast<std::int32_t>(value);
    else
        p->label = static_cast<std::int32_t>(value);
    if (with_info && (record[3] & 0x80))
        p->subtype = record[8] & 0x3F;
    const std::uint32_t shift = 32u - wa->subdiv.bits;
    p->lon = PointsAddShifted(wa->subdiv.centre.lon,
                              static_cast<std::int16_t>(mdb_le(record + 4, 2)), shift);
    p->lat = PointsAddShifted(wa->subdiv.centre.lat,
                              static_cast<std::int16_t>(mdb_le(record + 6, 2)), shift);
    return PointsRefine(wa, number, p);
}

int PointsGet(MDB_work_area_tag_type* wa, MDB_upnt_type* p, MDB_aux_info_tag_type* aux)
{
    MDB_init_pnt(p, p->id);
    if (aux)
        *aux = {};
    const auto subdiv = static_cast<std::uint16_t>(p->id >> 16);
    int status = mdb_load_subdiv(wa, subdiv);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (p->id & gcMdbPntExtended)
        return mdb_aux_get_pnt(wa, p, aux);
    return PointsReadRecord(wa, p->id & 0xFFF, p);
}

// Whether the loaded subdivision has an extended point section.
bool PointsHasExtended(const MDB_work_area_tag_type* wa)
{
    return wa->subdiv.aux.loaded && wa->subdiv.aux.length[MDB_AUX_POINTS] != 0;
}

bool PointsIndexMode(const MDB_work_area_tag_type* wa)
{
    const mpl::Filter_t& f = wa->point_filter;
    return f.size() != 0 && f.size() < wa->search.index_threshold && mdb_pti_exists(wa);
}

// Whether the walk returns a basic or information point: it lies in the search window and its
// type passes the point filter.
bool PointsWanted(const MDB_work_area_tag_type* wa, const MDB_subdiv_point_type& point)
{
    const scposn_type position = {point.lat, point.lon};
    return mdb_pnt_in_search_bbox(&position, &wa->search.srch_bbox) &&
           wa->point_filter.has(point.type, point.subtype);
}

// The next point of the walk; the point filter is the active filter.
int PointsNext(MDB_work_area_tag_type* wa, MDB_upnt_type* p, MDB_aux_info_tag_type* aux)
{
    MDB_search_state_type& s = wa->search;
    const bool single = s.single_subdiv != 0;
    const bool index_mode = PointsIndexMode(wa);
    for (;;)
    {
        std::uint16_t subdiv = static_cast<std::uint16_t>(s.point_cursor >> 16);
        std::uint32_t number = s.point_cursor & 0xFFF;
        std::uint32_t extended = s.point_cursor & gcMdbPntExtended;
        int status = MDB_STATUS_SUCCESS;
        if (subdiv == 0)
        {
            if (single)
                return MDB_STATUS_NOTHING;
            status = mdb_get_nxt_rgn(wa, s.rsltn_level);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            subdiv = wa->tre.subdiv_number;
            number = 0;
            extended = 0;
            mdb_pti_reset_sws(&s.pti_sws);
            s.index_range_end = 0;
        }
        status = mdb_load_subdiv(wa, subdiv);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        std::uint32_t offset = 0;
        bool at_offset = false;
        if (index_mode)
        {
            if (number == 0 || number >= (s.index_range_end & 0xFFF))
            {
                std::uint32_t first = static_cast<std::uint32_t>(subdiv) << 16;
                std::uint32_t last = first;
                status = mdb_pti_get_next_point_range(wa, &wa->point_filter, &s.pti_sws, &first,
                                                      &last, &offset);
                if (status == MDB_STATUS_NOTHING)
                {
                    s.point_cursor = 0;
                    if (single)
                        return MDB_STATUS_NOTHING;
                    continue;
                }
                if (status != MDB_STATUS_SUCCESS)
                    return status;
                // Runs of extended points are passed over (their reader comes later).
                if (first & gcMdbPntExtended)
                {
                    s.point_cursor = static_cast<std::uint32_t>(subdiv) << 16;
                    continue;
                }
                number = first & 0xFFF;
                s.index_range_end = last;
                s.index_type = s.pti_sws.type;
                s.index_subtype = s.pti_sws.subtype;
                at_offset = true;
            }
            else
                ++number;
        }
        else if (number == 0)
        {
            if (!extended && (wa->subdiv.kinds & 3) == 0)
                extended = PointsHasExtended(wa) ? gcMdbPntExtended : 0;
            if (!extended && (wa->subdiv.kinds & 3) == 0)
            {
                s.point_cursor = 0;
                if (single)
                    return MDB_STATUS_NOTHING;
                continue;
            }
            number = 1;
        }
        else
            ++number;
        // The points an earlier walk decoded that this one would pass over are passed over
        // undecoded; those decoded first are added.
        MDB_subdiv_points_type* list = nullptr;
        if (!extended && !index_mode)
        {
            // Basic records are 8 bytes, information records 8 or 9.
            const MDB_rgn_section_type* sections = wa->subdiv.sections;
            const std::uint32_t room =
                std::min<std::uint32_t>(0xFFF, (sections[MDB_SECTION_POINTS].length +
                                                sections[MDB_SECTION_SECOND_POINTS].length) /
                                                   8);
            list = mdb_subdiv_points(wa, subdiv, room);
            if (list && !single)
                while (number <= list->points.size() && !PointsWanted(wa, list->points[number - 1]))
                    ++number;
        }
        if (number > 0xFFF)
        {
            s.point_cursor = 0;
            if (single)
                return MDB_STATUS_NOTHING;
            continue;
        }
        s.point_cursor = static_cast<std::uint32_t>(subdiv) << 16 | extended | number;
        p->id = s.point_cursor;
        status = at_offset ? MDB_get_pnt_at_offset(wa, p, aux, offset) : PointsGet(wa, p, aux);
        if (status == MDB_STATUS_SUCCESS && list && number == list->points.size() + 1 &&
            list->points.size() < list->points.capacity())
            list->points.push_back({p->lat, p->lon, p->type, p->subtype});
        const bool section_done = extended && mdb_aux_section_done(&wa->aux.points);
        if (status == MDB_STATUS_NOTHING && !extended && !index_mode && PointsHasExtended(wa))
        {
            // The basic and information points are done: on to the extended ones.
            s.point_cursor = static_cast<std::uint32_t>(subdiv) << 16 | gcMdbPntExtended;
            continue;
        }
        if (status == MDB_STATUS_NOTHING && (!extended || section_done))
        {
            // No such point: the subdivision is done.
            s.point_cursor = 0;
            if (single)
                return MDB_STATUS_NOTHING;
            continue;
        }
        // An extended point filtered out: the walk goes on after it.
        if (status == MDB_STATUS_NOTHING)
            continue;
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (index_mode && (p->type != (s.index_type & 0xFF) || p->subtype != s.index_subtype))
            continue;
        // The extended reader has passed its points through the filter already.
        if (!extended && !wa->point_filter.has(p->type, p->subtype))
            continue;
        const scposn_type position = {p->lat, p->lon};
        if (single || mdb_pnt_in_search_bbox(&position, &s.srch_bbox))
            return MDB_STATUS_SUCCESS;
    }
}
} // namespace

void MDB_init_pnt(MDB_upnt_type* p, std::uint32_t id)
{
    *p = {};
    mdb_init_lcl_flds(&p->lcl, gcMdbLclPoint);
    p->id = id;
    p->label = -1;
    p->lat = static_cast<std::int32_t>(0xBFFFFFFF);
    p->info_offset = -1;
    p->ext_value1 = -1;
}

int MDB_get_1st_pnt(MDB_work_area_tag_type* wa, MDB_upnt_type* p, MDB_aux_info_tag_type* aux)
{
    if (!wa || !p)
        return MDB_STATUS_FAILURE;
    MDB_search_state_type& s = wa->search;
    if (!mdb_filter_in_flist(wa, &wa->point_filter, &wa->tre.point_types, &wa->tre.ext_point_types,
                             gcPointsRegionCapacity, &s.point_flist_cache))
        return MDB_STATUS_NOTHING;
    const std::uint32_t mask = mdb_bld_rgn_fltr_mask(wa, &s.point_flist_cache, &wa->point_filter);
    int status = mdb_reset_srch_wa(wa);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    s.region_mask = mask;
    mdb_pti_reset_sws(&s.pti_sws);
    status = mdb_start_single_subdiv(wa, &s.point_cursor);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return MDB_get_nxt_pnt(wa, p, aux);
}

int MDB_get_nxt_pnt(MDB_work_area_tag_type* wa, MDB_upnt_type* p, MDB_aux_info_tag_type* aux)
{
    if (!wa || !p)
        return MDB_STATUS_FAILURE;
    wa->search.active_filter = &wa->point_filter;
    const int status = PointsNext(wa, p, aux);
    wa->search.active_filter = nullptr;
    return status;
}

int MDB_get_pnt(MDB_work_area_tag_type* wa, MDB_upnt_type* p, MDB_aux_info_tag_type* aux)
{
    if (!wa || !p)
        return MDB_STATUS_FAILURE;
    const int status = PointsGet(wa, p, aux);
    if (status == MDB_STATUS_SUCCESS && !(p->id & gcMdbPntExtended) && wa->search.active_filter &&
        !wa->search.active_filter->has(p->type, p->subtype))
        return MDB_STATUS_NOTHING;
    return status;
}

int MDB_get_pnt_at_offset(MDB_work_area_tag_type* wa, MDB_upnt_type* p, MDB_aux_info_tag_type* aux,
                          std::uint32_t section_offset)
{
    if (!wa || !p)
        return MDB_STATUS_FAILURE;
    const int status = mdb_load_subdiv(wa, static_cast<std::uint16_t>(p->id >> 16));
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t number = p->id & 0xFFF;
    MDB_rgn_section_type& info = wa->subdiv.sections[MDB_SECTION_SECOND_POINTS];
    const std::uint32_t n = wa->subdiv.sections[MDB_SECTION_POINTS].length / 8;
    if (!(p->id & gcMdbPntExtended) && number > n)
    {
        if (section_offset > info.length)
            return MDB_STATUS_FAILURE;
        info.next_number = static_cast<std::uint16_t>(number - n);
        info.next_offset = info.start + section_offset;
    }
    return MDB_get_pnt(wa, p, aux);
}

int MDB_get_road_exit_list(MDB_work_area_tag_type* wa, MDB_ex_rd_type* exits)
{
    if (!wa || !exits)
        return MDB_STATUS_FAILURE;
    const MDB_tbl_desc_type& highways = wa->lbl.highway_tbl;
    exits->road_label = -1;
    exits->first_exit = -1;
    exits->exit_count = 0;
    const std::uint32_t k = exits->highway;
    if (k == 0 || k > highways.count || highways.rec_size < 6)
        return MDB_STATUS_NOTHING;
    const bool last = k == highways.count;
    const std::uint64_t at = highways.offset + std::uint64_t{k - 1} * highways.rec_size;
    if (at + highways.rec_size + 6 > gcPointsMaxOffset)
        return MDB_STATUS_FAILURE;
    std::uint8_t records[2][6] = {};
    for (unsigned r = 0; r < (last ? 1u : 2u); ++r)
    {
        const int status =
            mdb_fread(wa->lbl.lbl_file, static_cast<std::int32_t>(at + r * highways.rec_size),
                      records[r], 6, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    const auto field = [](const std::uint8_t* b)
    { return static_cast<std::int32_t>(mdb_le(b, 2) | (b[2] & 0x3Fu) << 16); };
    exits->road_label = field(records[0]);
    exits->first_exit = field(records[0] + 3);
    const std::int32_t end =
        last ? static_cast<std::int32_t>(wa->lbl.exit_tbl.count) + 1 : field(records[1] + 3);
    exits->exit_count = static_cast<std::int16_t>(end - exits->first_exit);
    return MDB_STATUS_SUCCESS;
}
