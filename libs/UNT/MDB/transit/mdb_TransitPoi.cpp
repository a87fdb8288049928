/*
 * Answers transit questions about a map point: which stop it is, which rides leave it and which
 * lines they belong to. The point reference becomes a POI key, a binary search over the map's
 * stops turns the key into a stop id, the adjacency reader lists the rides from that stop, sorting
 * leaves one per next stop and strand, and the strands are resolved to lines. A further query
 * lists the station entrances of a road node. Each count output is zeroed before any work, so it
 * is valid on early returns, and no state is kept between calls.
 */
#include "UNT/MDB/transit/mdb_TransitPoi.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_LocalFields.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>

namespace
{
// Distinct strands looked at for one stop's lines.
constexpr std::uint32_t kTransitPoiMaxStrands = 256;
// Rides read from one stop, and departures looked at for one point's lines.
constexpr std::uint32_t kTransitPoiMaxRides = 128;
// Twice kTransitPoiMaxRides, so the rides read from one stop always fit.
constexpr std::uint32_t kTransitPoiMaxDepartures = 256;

// Context handed through the binary search to its comparison. stop points at the caller's record
// and serves as scratch for every probe, so its content is the last record probed.
struct TransitPoiSearch_t
{
    const _MDB_multi_nod_wa_type* wa;
    _MDB_multi_map_table_type map;
    std::uint32_t key;
    _MDB_multi_stop_node_type* stop;
};

mdb_bscf_rslt_type TransitPoiCompareStop(void* context, std::int32_t index)
{
    auto* s = static_cast<TransitPoiSearch_t*>(context);
    // The index counts from the map's first stop, while stop ids count from the start of the whole
    // section. With 12-byte records, stop_start 240 and index 3 the offset is 276 and the stop id
    // 276 / 12 + 1 = 24.
    const std::uint32_t offset =
        s->map.stop_start + static_cast<std::uint32_t>(index) * s->wa->stop_rec_size;
    if (mdb_mmr_read_stop(s->wa, offset, s->stop) != MDB_STATUS_SUCCESS)
        return static_cast<mdb_bscf_rslt_type>(MDB_STATUS_NOTHING);
    s->stop->map_id = s->map.map_id;
    s->stop->stop_id = offset / s->wa->stop_rec_size + 1;
    if (s->key == s->stop->poi_key)
        return MDB_BSCF_MATCH;
    return s->key < s->stop->poi_key ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
}

// The label of the map point (its alias in the user's language when it has one).
int TransitPoiLabel(MDB_work_area_tag_type* map_wa, std::uint32_t point_ref, std::uint32_t* lbl)
{
    // The output is untouched when the point cannot be read, so callers preset it to
    // gcMdbMultiNone.
    MDB_upnt_type point;
    MDB_init_pnt(&point, point_ref);
    int status = MDB_get_pnt(map_wa, &point, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *lbl = static_cast<std::uint32_t>(point.label);
    const std::int32_t aliases = mdb_lcl_aliases(&point.lcl);
    // The point's own label is already stored here and is the final answer when there are no
    // aliases to choose from.
    if (point.label < 0 || aliases < 0)
        return MDB_STATUS_SUCCESS;
    // The alias lookup also reports a number, which is not needed here.
    std::uint32_t number = 0;
    return mdb_get_alias_lang_idx(map_wa, aliases, *lbl, lbl, &number);
}

std::uint32_t TransitPoiMinute(const time_type& t)
{
    // A started minute counts as a whole one: 08:59:30 gives 540, the same as 09:00:00.
    return static_cast<std::uint32_t>(t.hours * 60 + t.minutes + (t.seconds != 0 ? 1 : 0));
}
} // namespace

int RTE_get_stop_info_by_poi(const _MDB_multi_nod_wa_type* wa, std::uint32_t poi_key,
                             std::uint32_t map_id, _MDB_multi_stop_node_type* stop)
{
    *stop = {};
    TransitPoiSearch_t search{wa, {}, poi_key, stop};
    bool listed = false;
    // The loop stops before reading another map record once the map is listed, so search.map still
    // describes the wanted map afterwards.
    for (std::uint32_t i = 0; i < wa->map_count && !listed; ++i)
    {
        const int status = MDB_get_multimodal_map_info(wa, &search.map, i);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        listed = search.map.map_id == map_id;
    }
    // Besides the obvious misses, this keeps the division by the record size and the subtraction
    // from stop_size below valid: a start beyond the section would wrap the unsigned difference.
    if (!listed || wa->stop_rec_size == 0 || search.map.stop_start >= wa->stop_size)
        return MDB_STATUS_NOTHING;
    // The range is cut to the section, so that a damaged map record cannot widen the search.
    const std::uint32_t bytes =
        std::min(search.map.stop_bytes, wa->stop_size - search.map.stop_start);
    // Only whole records are searched: 30 bytes of 12-byte records give last = 1, and fewer than
    // 12 bytes give last = -1, an empty range.
    const auto last = static_cast<std::int32_t>(bytes / wa->stop_rec_size) - 1;
    std::int32_t position = 0;
    if (mdb_binary_search(TransitPoiCompareStop, &search, 0, last, &position) == 0)
        return MDB_STATUS_NOTHING;
    // The last probe need not be the first match: read that one.
    return TransitPoiCompareStop(&search, position) == MDB_BSCF_MATCH ? MDB_STATUS_SUCCESS
                                                                      : MDB_STATUS_NOTHING;
}

int compare_poi_adjs(const MDB_multi_stop_poi_adj_type* a, const MDB_multi_stop_poi_adj_type* b)
{
    // The order has two purposes: departures of the same stop and strand become neighbours, and
    // within such a group the latest comes first. mdb_multi_keep_latest_departures depends on
    // both.
    if (a->stop_id != b->stop_id)
        return a->stop_id < b->stop_id ? -1 : 1;
    if (a->strand_ofs != b->strand_ofs)
        return a->strand_ofs < b->strand_ofs ? -1 : 1;
    // Packs a date into one number that grows with time, such as 20240305 for 5 March 2024.
    const auto date = [](const date_type& d) { return d.year * 10000 + d.month * 100 + d.day; };
    if (date(a->dep_date) != date(b->dep_date))
        return date(a->dep_date) > date(b->dep_date) ? -1 : 1;
    const std::uint32_t ma = TransitPoiMinute(a->dep_time), mb = TransitPoiMinute(b->dep_time);
    return ma > mb ? -1 : ma < mb ? 1 : 0;
}

std::uint32_t mdb_multi_keep_latest_departures(MDB_multi_stop_poi_adj_type* adjs,
                                               std::uint32_t count)
{
    std::stable_sort(adjs, adjs + count,
                     [](const MDB_multi_stop_poi_adj_type& a, const MDB_multi_stop_poi_adj_type& b)
                     { return compare_poi_adjs(&a, &b) < 0; });
    // std::unique keeps the first of each run, which is the latest after the sort: departures at
    // 09:30 and 08:10 on one day to the same stop by the same strand leave the one at 09:30.
    // Entries past the returned count must not be used.
    const auto end =
        std::unique(adjs, adjs + count,
                    [](const MDB_multi_stop_poi_adj_type& a, const MDB_multi_stop_poi_adj_type& b)
                    { return a.stop_id == b.stop_id && a.strand_ofs == b.strand_ofs; });
    return static_cast<std::uint32_t>(end - adjs);
}

int mdb_multi_lines_of_departures(const _MDB_multi_nod_wa_type* wa,
                                  const MDB_multi_stop_poi_adj_type* adjs, std::uint32_t adj_count,
                                  MDB_multi_line_info_type* lines, std::uint32_t capacity,
                                  std::uint32_t* count)
{
    *count = 0;
    if (capacity == 0)
        return MDB_STATUS_LIMIT;
    // Works in two passes: the distinct strand offsets are gathered first, in ascending order, so
    // that each strand is read from the file once however many departures use it.
    std::uint32_t strands[kTransitPoiMaxStrands];
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < adj_count; ++i)
    {
        std::uint32_t* at = std::lower_bound(strands, strands + n, adjs[i].strand_ofs);
        if (at != strands + n && *at == adjs[i].strand_ofs)
            continue;
        // Too many distinct strands end the call before any line is read, so the count is still 0.
        if (n == kTransitPoiMaxStrands)
            return MDB_STATUS_LIMIT;
        // Opens a gap at the insertion point. The limit check above guarantees room for the
        // element moved to index n.
        std::copy_backward(at, strands + n, strands + n + 1);
        *at = adjs[i].strand_ofs;
        ++n;
    }
    MDB_multi_link_info_type link;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const int status = MDB_get_multi_link_info(strands[i], wa, &link);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        MDB_multi_line_info_type* end = lines + *count;
        // Several strands can belong to one line, so the output is searched by line_ref, and it
        // has to stay sorted after each insertion for this to work.
        MDB_multi_line_info_type* at = std::lower_bound(
            lines, end, link.line_ref,
            [](const MDB_multi_line_info_type& l, std::uint32_t ref) { return l.line_ref < ref; });
        // A line already listed is not a new one, however full the array is.
        if (at != end && at->line_ref == link.line_ref)
            continue;
        if (*count == capacity)
            return MDB_STATUS_LIMIT;
        std::copy_backward(at, end, end + 1);
        at->line_ref = link.line_ref;
        at->kind = link.kind;
        at->flags = link.flags;
        std::copy(std::begin(link.extra), std::end(link.extra), at->extra);
        std::copy(std::begin(link.names), std::end(link.names), at->names);
        at->extra_name = link.extra_name;
        at->company_ref = link.company_ref;
        at->system_ref = link.system_ref;
        ++*count;
    }
    return MDB_STATUS_SUCCESS;
}

int MDB_get_multi_stop_for_poi(MDB_work_area_tag_type* map_wa, std::uint32_t point_ref,
                               const _MDB_multi_nod_wa_type* wa, MDB_multi_stop_poi_type* stop)
{
    *stop = {};
    // Set apart from the zero fill, because 0 would read as a label.
    stop->lbl = gcMdbMultiNone;
    _MDB_multi_stop_node_type found{};
    const int status = RTE_get_stop_info_by_poi(wa, mdb_mmr_poi_key_from_ref(point_ref),
                                                map_wa->id.map_id, &found);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    stop->stop_id = found.stop_id;
    stop->lat = found.lat;
    stop->lon = found.lon;
    stop->point_ref = point_ref;
    // The stop's fields are complete by now, so a label that cannot be read changes only the
    // returned status.
    return TransitPoiLabel(map_wa, point_ref, &stop->lbl);
}

int MDB_get_multi_node_info(MDB_work_area_tag_type* map_wa, std::uint32_t id, std::uint32_t map_id,
                            const _MDB_multi_nod_wa_type* wa, MDB_multi_node_info_type* info,
                            std::uint8_t access)
{
    *info = {};
    info->id = id;
    info->lbl = gcMdbMultiNone;
    std::uint32_t poi_key = 0;
    if (access)
    {
        _RTE_multi_access_node_type point{};
        const int status = RTE_get_access_info(wa, id, map_id, &point);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        poi_key = point.poi_key;
        info->lat = point.lat;
        info->lon = point.lon;
        info->access_flags = static_cast<std::uint16_t>(point.access_flags & 0x1FF);
    }
    else
    {
        _MDB_multi_stop_node_type stop{};
        const int status = RTE_get_stop_info(wa, id, map_id, &stop);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        poi_key = stop.poi_key;
        info->lat = stop.lat;
        info->lon = stop.lon;
    }
    // The stop or access record holds a POI key, which is turned back into a point reference.
    // map_id only selects that record; the point is read through map_wa, which therefore must have
    // the same map open.
    info->point_ref = mdb_mmr_ref_from_poi_key(poi_key);
    return TransitPoiLabel(map_wa, info->point_ref, &info->lbl);
}

void mdb_multi_stop_transfer_ctx(RTE_multimodal_transfer_ctx* ctx)
{
    *ctx = {};
    ctx->line = gcMdbMultiNone;
    // One mile an hour is 45800 / 1024 cm/s, truncated.
    for (std::uint32_t m = 0; m < gcRteMultimodalModes; ++m)
        ctx->speeds[m] = {gcRteMultimodalStandardMph[m] * 45800 / 1024, 100};
}

int MDB_get_multi_stop_adj(const _MDB_multi_nod_wa_type* wa, MDB_work_area_tag_type* map_wa,
                           std::uint32_t stop_id, MDB_multi_stop_poi_adj_type* adjs,
                           std::uint32_t capacity, std::uint32_t* count, const date_type* date,
                           const time_type* time)
{
    *count = 0;
    RTE_multimodal_transfer_ctx ctx;
    mdb_multi_stop_transfer_ctx(&ctx);
    RTE_multimodal_adj_query query{};
    query.mode_mask = 0xFFFF;
    query.want_segments = 1;
    // Both are needed; a date or a time alone is treated as no time at all.
    const bool timed = date && time;
    if (timed)
    {
        query.want_schedules = 1;
        // Minutes since midnight with a started minute rounded up, so 08:15:20 asks from minute
        // 496, which is 08:16. Negative hours count as 0.
        query.minute = static_cast<std::uint16_t>(std::max<std::int16_t>(time->hours, 0) * 60 +
                                                  time->minutes + (time->seconds != 0 ? 1 : 0));
        query.day = mdb_get_day_of_week(date);
    }
    const RTE_multimodal_adj_source source{wa, 0};
    const RTE_multimodal_node_type node{stop_id, map_wa->id.map_id, RTE_MULTIMODAL_STOP};
    _RTE_multimodal_adj_type rides[kTransitPoiMaxRides];
    std::uint32_t n = 0;
    const int status =
        RTE_get_multimodal_adjs(&source, &node, &query, &ctx, rides, kTransitPoiMaxRides, &n);
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
        return status;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        const _RTE_multimodal_adj_type& ride = rides[i];
        // Skipped before the capacity check, so that far nodes of other kinds take no room in the
        // output.
        if (ride.kind != RTE_MULTIMODAL_STOP)
            continue;
        if (*count == capacity)
            return MDB_STATUS_LIMIT;
        MDB_multi_stop_poi_adj_type& out = adjs[(*count)++];
        out.stop_id = ride.node_id;
        out.map_id = ride.map_id;
        out.lat = ride.lat;
        out.lon = ride.lon;
        // For a ride, line_id carries the strand's offset, the value mdb_multi_lines_of_departures
        // later reads the line by.
        out.strand_ofs = ride.line_id;
        if (timed)
        {
            out.dep_date = *date;
            out.dep_time = {};
            // first_departure is in seconds from midnight of the given date, hence the cleared
            // time as the base. Rounded up to minutes, 29710 becomes 496, or 08:16, and 90000
            // becomes 1500, or 01:00 on the next day.
            mdb_offset_date_time(&out.dep_date, &out.dep_time, (ride.first_departure + 59) / 60);
        }
    }
    return *count == 0 ? MDB_STATUS_NOTHING : MDB_STATUS_SUCCESS;
}

int MDB_get_multi_stop_poi_adj(const _MDB_multi_nod_wa_type* wa, MDB_work_area_tag_type* map_wa,
                               std::uint32_t point_ref, MDB_multi_stop_poi_adj_type* adjs,
                               std::uint32_t capacity, std::uint32_t* count, const date_type* date,
                               const time_type* time)
{
    *count = 0;
    MDB_multi_stop_poi_type stop{};
    int status = MDB_get_multi_stop_for_poi(map_wa, point_ref, wa, &stop);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // capacity applies to the rides before they are reduced: ten rides to four next stops need ten
    // slots, although fewer entries may remain.
    status = MDB_get_multi_stop_adj(wa, map_wa, stop.stop_id, adjs, capacity, count, date, time);
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
        return status;
    *count = mdb_multi_keep_latest_departures(adjs, *count);
    // A limit status is passed on after the reduction, so the caller gets a usable list and still
    // learns that rides were left out.
    return status;
}

int MDB_get_multi_stop_poi_lines(const _MDB_multi_nod_wa_type* wa, MDB_work_area_tag_type* map_wa,
                                 std::uint32_t point_ref, MDB_multi_line_info_type* lines,
                                 std::uint32_t capacity, std::uint32_t* count,
                                 const date_type* date, const time_type* time)
{
    *count = 0;
    if (capacity == 0)
        return MDB_STATUS_LIMIT;
    // The nothrow form yields null when memory is short, which is reported as a status, and the
    // owner frees the array on every return path.
    const std::unique_ptr<MDB_multi_stop_poi_adj_type[]> departures(
        new (std::nothrow) MDB_multi_stop_poi_adj_type[kTransitPoiMaxDepartures]);
    if (!departures)
        return MDB_STATUS_FAILURE;
    std::uint32_t n = 0;
    const int status = MDB_get_multi_stop_poi_adj(wa, map_wa, point_ref, departures.get(),
                                                  kTransitPoiMaxDepartures, &n, date, time);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return mdb_multi_lines_of_departures(wa, departures.get(), n, lines, capacity, count);
}

int MDB_get_multi_node_entrances(MDB_rte_nod_wa_type* wa, std::uint32_t node_id,
                                 MDB_adj_node_info_type* adjs, std::uint8_t, std::uint32_t* count)
{
    *count = 0;
    MDB_rte_node_block_type block{};
    MDB_rte_node_info_type road{};
    road.node_id = node_id;
    // The road node has to be read first, because the adjacency source below points at this block
    // and node information. Both are locals that must stay alive until the adjacencies are read.
    int status = MDB_get_node_info(wa, &block, &road);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // No transit work area is given: the entrances come from the routing graph alone.
    RTE_multimodal_adj_source source{nullptr, 0};
    source.nod = wa;
    source.block = &block;
    source.road = &road;
    RTE_multimodal_adj_query query{};
    query.mode_mask = 0xFFFF;
    query.want_entrances = 1;
    const RTE_multimodal_node_type at{node_id, wa->map_id, RTE_MULTIMODAL_ROAD};
    _RTE_multimodal_adj_type found[gcMdbMaxAccessAdjs];
    status =
        RTE_get_multimodal_adjs(&source, &at, &query, nullptr, found, gcMdbMaxAccessAdjs, count);
    // Runs whatever the status is, so every entry covered by the count is converted.
    for (std::uint32_t i = 0; i < *count; ++i)
    {
        adjs[i] = MDB_adj_node_info_type{};
        adjs[i].node_id = found[i].node_id;
        // For an entrance, line_id holds the street link, not a strand as it does for rides.
        adjs[i].link_ref = found[i].line_id;
        adjs[i].dist = found[i].travel;
        adjs[i].prfrd_mask = 0;
        adjs[i].link_ndx = 0xFF;
    }
    return status;
}
