/*
 * Turns packed transit records into adjacency steps: from a stop to other stops or access points,
 * from an entrance to its stop, and, through the routing graph, from access points and roads. A
 * step is decoded, filtered by the query, given a wait from its timetable or from the transfer
 * minutes, and then appended to the caller's array. Timetables are unpacked into frequency entries
 * and a sorted list of minutes, which the rte_sched functions search. The same segment walk and
 * timetable reader also serve the search for the next departure from a stop over seven days.
 * Segment walks keep their place in an iterator that must be started with first set.
 */
#include "UNT/MDB/transit/mdb_TransitAdj.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/transit/mdb_TransitRoad.h"

#include <algorithm>

namespace
{
// Segment flags.
constexpr std::uint32_t kSegToAccess = 1;
// The step is made on foot: its travel is computed from the two positions unless kSegKeepStored is
// set.
constexpr std::uint32_t kSegWalk = 2;
// Only with this flag does the sched field count as a timetable reference; otherwise the caller
// gets gcMdbMultiNone.
constexpr std::uint32_t kSegTimetable = 4;
// Ends the list after this segment, which is itself still returned.
constexpr std::uint32_t kSegLast = 8;
// The stored time of a ride is in seconds; without the flag it is in minutes and gets multiplied
// by 60.
constexpr std::uint32_t kSegSeconds = 0x10;
constexpr std::uint32_t kSegKeepStored = 0x20;

// The raw fields of one segment in stored order. target is a record number counted from 1, with 0
// ending the list, and strand is used only when the target is a stop.
struct TransitSegFields_t
{
    std::uint32_t flags, target, strand, mode, time, sched;
};

// The segment at position (a file offset) of the section at section_off.
int TransitReadSegment(const _MDB_multi_nod_wa_type* wa, std::uint32_t section_off,
                       std::uint32_t section_size, std::uint32_t position, TransitSegFields_t* seg)
{
    _mdb_mmr_bitbuf_user_hndl_type handle;
    mdb_fbitbuf_tag_type reader;
    const std::uint16_t c = wa->seg_codes;
    int status = mdb_mmr_open_reader(wa, section_off, section_size, position - section_off, &handle,
                                     &reader);
    // The fields have no offsets of their own, so they must be read in exactly this order. The
    // third argument of mdb_mmr_get_coded is the position in seg_codes of the two bits that give
    // the field's width.
    if (status != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_bytes(&reader, 1, &seg->flags)) != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_coded(&reader, c, 0, &seg->target)) != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_coded(&reader, c, 7, &seg->strand)) != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_bytes(&reader, 1, &seg->mode)) != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_coded(&reader, c, 2, &seg->time)) != MDB_STATUS_SUCCESS)
        return status;
    return mdb_mmr_get_coded(&reader, c, 5, &seg->sched);
}

// The size of one segment in bytes, equal for the whole section because the widths come from the
// shared codes. It must agree with the reads in TransitReadSegment, or the walk would step to the
// wrong place.
std::uint32_t TransitSegSize(std::uint16_t codes)
{
    // The 2 is for the flags and mode bytes; each coded field takes its two-bit code plus one
    // byte. Codes 5 give target and time 2 bytes each, strand and sched 1 each, so 8 bytes in all.
    return 2 + (codes & 3u) + 1 + (codes >> 7 & 3u) + 1 + (codes >> 2 & 3u) + 1 +
           (codes >> 5 & 3u) + 1;
}

// The access flags as adjacency marks.
std::uint16_t TransitAccessMarks(std::uint16_t access)
{
    // Bits 6 to 8 move to bits 1 to 3, bit 5 to bit 4, bit 1 to bit 6 and bit 0 to bit 7. Access
    // flags 0x61, for example, become 0x92. Bit 0 of the result stays clear.
    return static_cast<std::uint16_t>((access >> 6 & 7u) << 1 | (access >> 5 & 1u) << 4 |
                                      (access >> 1 & 1u) << 6 | (access & 1u) << 7);
}

// A times list entry kept in ascending order without duplicates.
int TransitKeepTime(std::uint16_t minute, std::uint16_t* times, std::uint32_t* count)
{
    std::uint16_t* end = times + *count;
    std::uint16_t* at = std::lower_bound(times, end, minute);
    // Tested before the limit, so a minute already present succeeds even when the list is full.
    if (at != end && *at == minute)
        return MDB_STATUS_SUCCESS;
    if (*count == gcRteMaxSchedules)
        return MDB_STATUS_LIMIT;
    // Opens a gap by moving the later minutes up by one. The limit test above keeps end inside the
    // array, which needs room for gcRteMaxSchedules minutes. Adding 420 to 400, 450 gives 400,
    // 420, 450.
    std::copy_backward(at, end, end + 1);
    *at = minute;
    ++*count;
    return MDB_STATUS_SUCCESS;
}
} // namespace

// Decodes one segment for each call. A call with first set finds the start of the stop's list;
// later calls go on from iter->position and no longer read stop. The direction must stay the same
// during a walk, because the section bounds are chosen again on each call. MDB_STATUS_NOTHING is
// the normal end, and *adj and *sched_ref are only complete on success.
int get_next_adjacency_segment(const _MDB_multi_nod_wa_type* wa, std::uint8_t first,
                               const _MDB_multi_stop_node_type* stop, std::uint8_t backwards,
                               std::int32_t cos_lat, RTE_multimodal_seg_iter_type* iter,
                               _RTE_multimodal_adj_type* adj, std::uint32_t* sched_ref)
{
    const std::uint32_t section_off = backwards ? wa->rev_seg_off : wa->fwd_seg_off;
    const std::uint32_t section_size = backwards ? wa->rev_seg_size : wa->fwd_seg_size;
    if (first)
    {
        const std::uint32_t list = backwards ? stop->rev_seg : stop->fwd_seg;
        iter->stop_pos = {stop->lat, stop->lon};
        // A stop's list is relative to the section, while position is an absolute file offset. A
        // list that is absent or starts outside the section becomes an empty walk.
        iter->position = list == gcMdbMultiNone || section_size == 0 || list >= section_size
                             ? gcMdbMultiNone
                             : section_off + list;
    }
    if (iter->position == gcMdbMultiNone)
        return MDB_STATUS_NOTHING;
    // Segments stay inside their section: one running past it ends the list.
    const std::uint32_t size = TransitSegSize(wa->seg_codes);
    // The sums are made in 64 bits so that offsets near the 32-bit limit can't wrap and pass the
    // test.
    if (std::uint64_t{iter->position} + size > std::uint64_t{section_off} + section_size)
    {
        iter->position = gcMdbMultiNone;
        return MDB_STATUS_NOTHING;
    }
    TransitSegFields_t seg{};
    int status = TransitReadSegment(wa, section_off, section_size, iter->position, &seg);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The iterator moves on before the target is looked up, so the step to return no longer
    // depends on position.
    iter->position = seg.flags & kSegLast ? gcMdbMultiNone : iter->position + size;
    if (seg.target == 0)
    {
        iter->position = gcMdbMultiNone;
        return MDB_STATUS_NOTHING;
    }
    *adj = {};
    if (seg.flags & kSegToAccess)
    {
        _RTE_multi_access_node_type access{};
        // Targets count from 1, so one is taken off before scaling: target 3 with records of 20
        // bytes reads offset 40.
        status = rte_get_access_info_by_offset(wa, (seg.target - 1) * wa->access_rec_size, &access);
        // An access point without a stop is still a place to walk to.
        if (status != MDB_STATUS_SUCCESS && access.access_id == 0)
            return status;
        adj->kind = RTE_MULTIMODAL_ACCESS;
        adj->node_id = access.access_id;
        adj->map_id = access.map_id;
        adj->line_id = gcMdbMultiNone;
        adj->lat = access.lat;
        adj->lon = access.lon;
    }
    else
    {
        _MDB_multi_stop_node_type target{};
        if ((status = RTE_get_stop_info_by_offset(wa, (seg.target - 1) * wa->stop_rec_size,
                                                  &target)) != MDB_STATUS_SUCCESS)
            return status;
        adj->kind = RTE_MULTIMODAL_STOP;
        adj->node_id = target.stop_id;
        adj->map_id = target.map_id;
        adj->line_id = seg.strand;
        adj->lat = target.lat;
        adj->lon = target.lon;
    }
    adj->mode = static_cast<std::uint8_t>(seg.mode);
    adj->next_departure = -1;
    adj->travel = seg.time;
    // Walks and rides treat the stored time differently. A walk gets the octagonal distance
    // between the stop and the target, or the stored value as it is; a ride always ends up in
    // seconds, so a stored 7 without kSegSeconds becomes 420.
    if (seg.flags & kSegWalk)
    {
        adj->side = 1;
        if (!(seg.flags & kSegKeepStored))
        {
            const scposn_type to{adj->lat, adj->lon};
            adj->travel = rte_octagonal_distance(cos_lat, &iter->stop_pos, &to);
        }
    }
    else if (!(seg.flags & kSegSeconds))
    {
        adj->travel = seg.time * 60;
    }
    adj->flags = static_cast<std::uint16_t>(gcRteMultimodalBothWays | adj->side);
    *sched_ref = seg.flags & kSegTimetable ? seg.sched : gcMdbMultiNone;
    return MDB_STATUS_SUCCESS;
}

// The step from an entrance to the stop it belongs to, found through the access record's stop_ofs.
// It fails with the status of whichever of the two lookups failed, leaving *adj untouched.
int get_adjacency_access(const _MDB_multi_nod_wa_type* wa, std::uint32_t access_id,
                         std::uint32_t map_id, _RTE_multimodal_adj_type* adj)
{
    _RTE_multi_access_node_type access{};
    int status = RTE_get_access_info(wa, access_id, map_id, &access);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    _MDB_multi_stop_node_type stop{};
    if ((status = RTE_get_stop_info_by_offset(wa, access.stop_ofs, &stop)) != MDB_STATUS_SUCCESS)
        return status;
    *adj = {};
    adj->kind = RTE_MULTIMODAL_STOP;
    adj->node_id = stop.stop_id;
    adj->map_id = stop.map_id;
    // Without a line, TransitStopWait charges no line, company or system change for this step.
    adj->line_id = gcMdbMultiNone;
    adj->lat = stop.lat;
    adj->lon = stop.lon;
    adj->mode = gcRteMultimodalWalkMode;
    adj->next_departure = -1;
    // The walk is stored twice on purpose of use: travel serves callers that want the plain
    // length, and walk_a is what RTE_get_multimodal_adjs converts to seconds when it has a
    // context.
    adj->walk_a = access.access_walk;
    adj->travel = access.access_walk;
    adj->flags = static_cast<std::uint16_t>(gcRteMultimodalBothWays |
                                            TransitAccessMarks(access.access_flags));
    return MDB_STATUS_SUCCESS;
}

// Unpacks one timetable for one weekday, keeping only departures that can still matter: at or
// after minute forwards, at or before it backwards. Both arrays need room for gcRteMaxSchedules
// items. MDB_STATUS_NOTHING means the timetable doesn't run that day, while success can still
// leave both counts at 0. On MDB_STATUS_LIMIT the items gathered so far are valid and counted.
int read_adjacency_schedules(const _MDB_multi_nod_wa_type* wa, std::uint32_t sched_ref,
                             std::uint8_t backwards, std::uint8_t day_bit, std::uint16_t minute,
                             _rte_interval_frequency* intervals, std::uint32_t* interval_count,
                             std::uint16_t* times, std::uint32_t* time_count)
{
    *interval_count = *time_count = 0;
    if (wa->sched_off == 0)
        return MDB_STATUS_FAILURE;
    _mdb_mmr_bitbuf_user_hndl_type handle;
    mdb_fbitbuf_tag_type reader;
    std::uint32_t flags = 0, days = 0, n1 = 0, n2 = 0;
    int status =
        mdb_mmr_open_reader(wa, wa->sched_off, wa->sched_size, sched_ref, &handle, &reader);
    if (status != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_bytes(&reader, 1, &flags)) != MDB_STATUS_SUCCESS ||
        (status = mdb_mmr_get_bytes(&reader, 1, &days)) != MDB_STATUS_SUCCESS)
        return status;
    // The days byte covers the whole timetable, so a wrong day ends here without decoding; the
    // masks further down narrow single entries and groups.
    if (!(days & day_bit))
        return MDB_STATUS_NOTHING;
    // A count byte is present only when its flag is set. Reading it regardless would shift
    // everything after it.
    if ((flags & 1 && (status = mdb_mmr_get_bytes(&reader, 1, &n1)) != MDB_STATUS_SUCCESS) ||
        (flags & 2 && (status = mdb_mmr_get_bytes(&reader, 1, &n2)) != MDB_STATUS_SUCCESS))
        return status;
    for (std::uint32_t i = 0; i < n1; ++i)
    {
        std::uint32_t mask = 0, word = 0;
        if ((status = mdb_mmr_get_bytes(&reader, 1, &mask)) != MDB_STATUS_SUCCESS ||
            (status = mdb_mmr_get_bytes(&reader, 4, &word)) != MDB_STATUS_SUCCESS)
            return status;
        // The word packs start in bits 0 to 10, the number of trips in bits 11 to 21 and the
        // headway in the top 10 bits. Start 360 with 10 trips every 15 minutes is stored as
        // 62935400.
        const std::uint32_t start = word & 0x7FF;
        const std::uint32_t count = word >> 11 & 0x7FF;
        const std::uint32_t headway = word >> 22;
        // Skipped only after its five bytes have been read, so the reader stands at the next
        // entry.
        if (!(mask & day_bit) || count == 0)
            continue;
        // Forwards the last trip decides, backwards the first. Trips from 360 to 495 are dropped
        // for minute 500 forwards but kept backwards, where 495 is the answer.
        const bool keep = backwards ? start <= minute : start + (count - 1) * headway >= minute;
        if (!keep)
            continue;
        if (*interval_count == gcRteMaxSchedules)
            return MDB_STATUS_LIMIT;
        intervals[(*interval_count)++] = {static_cast<std::uint16_t>(start),
                                          static_cast<std::uint16_t>(headway),
                                          static_cast<std::uint16_t>(count)};
    }
    if (n2 == 0)
        return MDB_STATUS_SUCCESS;
    // The block length is read and not needed.
    std::uint32_t block = 0;
    // Has to be read all the same, since the groups start right behind it.
    if ((status = mdb_mmr_get_var_sz(&reader, &block)) != MDB_STATUS_SUCCESS)
        return status;
    for (std::uint32_t g = 0; g < n2; ++g)
    {
        std::uint32_t mask = 0, k = 0;
        if ((status = mdb_mmr_get_bytes(&reader, 1, &mask)) != MDB_STATUS_SUCCESS ||
            (status = mdb_mmr_get_bytes(&reader, 1, &k)) != MDB_STATUS_SUCCESS)
            return status;
        // Minutes are stored in pairs of 12 bits each, three bytes to a pair. With an odd k the
        // last one stands alone in two bytes.
        for (std::uint32_t i = 0; i < k; i += 2)
        {
            std::uint32_t m[2] = {};
            std::uint32_t n = 2;
            if (i + 1 == k)
            {
                n = 1;
                status = mdb_mmr_get_bytes(&reader, 2, &m[0]);
            }
            else
            {
                std::uint32_t packed = 0;
                status = mdb_mmr_get_bytes(&reader, 3, &packed);
                // b1 is the lowest byte of packed, and the two halves of b2 are shared out between
                // the minutes. Bytes 0x19, 0x01, 0xA4 give 0x190 and 0x1A4, which are 400 and 420.
                const std::uint32_t b1 = packed & 0xFF, b2 = packed >> 8 & 0xFF, b3 = packed >> 16;
                m[0] = b1 << 4 | b2 >> 4;
                m[1] = (b2 & 0x0F) << 8 | b3;
            }
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // The day mask is tested here and not before the reads, so a group for other days is
            // still consumed. TransitKeepTime merges the groups into the one ascending list that
            // rte_sched_get_best_tod needs.
            for (std::uint32_t j = 0; j < n && (mask & day_bit); ++j)
                if ((backwards ? m[j] <= minute : m[j] >= minute) &&
                    (status = TransitKeepTime(static_cast<std::uint16_t>(m[j]), times,
                                              time_count)) != MDB_STATUS_SUCCESS)
                    return status;
        }
    }
    return MDB_STATUS_SUCCESS;
}

// Orders by node, line and mode, and only then by cost. rte_multimodal_dedupe relies on this:
// equal steps become neighbours with the cheapest in front.
int cmp_RTE_multimodal_adj(const _RTE_multimodal_adj_type* a, const _RTE_multimodal_adj_type* b)
{
    if (a->node_id != b->node_id)
        return a->node_id < b->node_id ? -1 : 1;
    if (a->line_id != b->line_id)
        return a->line_id < b->line_id ? -1 : 1;
    if (a->mode != b->mode)
        return a->mode < b->mode ? -1 : 1;
    // The 64-bit sum keeps a large travel plus wait from wrapping to a small cost.
    const std::uint64_t ca = std::uint64_t{a->travel} + a->wait;
    const std::uint64_t cb = std::uint64_t{b->travel} + b->wait;
    return ca < cb ? -1 : ca > cb ? 1 : 0;
}

// Keeps the cheapest step of each node, line and mode and returns the new count. Of two such steps
// costing 300 and 240 the one of 240 stays; at equal cost the stable sort keeps the one appended
// first. The array is reordered, and what lies beyond the returned count is no longer meaningful.
std::uint32_t rte_multimodal_dedupe(_RTE_multimodal_adj_type* adjs, std::uint32_t count)
{
    std::stable_sort(adjs, adjs + count,
                     [](const _RTE_multimodal_adj_type& a, const _RTE_multimodal_adj_type& b)
                     { return cmp_RTE_multimodal_adj(&a, &b) < 0; });
    const auto end =
        std::unique(adjs, adjs + count,
                    [](const _RTE_multimodal_adj_type& a, const _RTE_multimodal_adj_type& b) {
                        return a.node_id == b.node_id && a.line_id == b.line_id && a.mode == b.mode;
                    });
    return static_cast<std::uint32_t>(end - adjs);
}

namespace
{
// The line, company and system of a strand.
struct TransitLineOf_t
{
    // gcMdbMultiNone here means that no line was looked up, which TransitStopWait tests before
    // comparing.
    std::uint32_t line_ref = gcMdbMultiNone;
    std::uint32_t company_ref = gcMdbMultiNone;
    std::uint32_t system_ref = gcMdbMultiNone;
};

int TransitReadLineOf(const _MDB_multi_nod_wa_type* wa, std::uint32_t strand_ofs,
                      TransitLineOf_t* out)
{
    MDB_multi_strand_type strand;
    MDB_multi_line_info_type line;
    // Two lookups in a row: the strand names its line, and the line names its company and system.
    // *out is written only when both succeed.
    int status = RTE_get_strand_info(strand_ofs, wa, &strand, nullptr);
    if (status != MDB_STATUS_SUCCESS ||
        (status = MDB_get_multi_line_info(strand.line_ref, wa, &line)) != MDB_STATUS_SUCCESS)
        return status;
    *out = {strand.line_ref, line.company_ref, line.system_ref};
    return MDB_STATUS_SUCCESS;
}

// Minutes of a change from the current line to another: companies of one system, or systems.
std::uint32_t TransitChangeMinutes(const RTE_multimodal_transfer_ctx* ctx,
                                   const TransitLineOf_t& from, const TransitLineOf_t& to)
{
    // The system is compared first and its minutes stand alone: a change of system doesn't add the
    // company minutes as well.
    if (from.system_ref != to.system_ref)
        return ctx->system_transfer_time;
    return from.company_ref != to.company_ref ? ctx->company_transfer_time : 0;
}

// The wait at a stop reached without a timetable, in seconds.
int TransitStopWait(const _MDB_multi_nod_wa_type* wa, const RTE_multimodal_transfer_ctx* ctx,
                    const TransitLineOf_t& current, const _RTE_multimodal_adj_type& adj,
                    std::uint32_t* wait)
{
    // No line yet means the traveller is only now boarding, so just the entry time counts.
    if (ctx->line == gcMdbMultiNone)
    {
        *wait = ctx->entry_time * 60u;
        return MDB_STATUS_SUCCESS;
    }
    // ctx->line and adj.line_id are strand offsets, so this is staying on the same strand. Another
    // strand of the same line is handled further down.
    if (adj.line_id == ctx->line)
    {
        *wait = ctx->same_line_stop_time * 60u;
        return MDB_STATUS_SUCCESS;
    }
    std::uint32_t minutes = ctx->entry_exit_time;
    // Without both lines known, the wait is the entry and exit time alone. Otherwise changes are
    // added on top: with 4 minutes for entry and exit and 2 for another company of the same
    // system, the wait is 6 minutes or 360 seconds.
    if (adj.line_id != gcMdbMultiNone && current.line_ref != gcMdbMultiNone)
    {
        TransitLineOf_t next;
        const int status = TransitReadLineOf(wa, adj.line_id, &next);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (next.line_ref == current.line_ref)
            minutes += ctx->same_line_stop_time;
        minutes += TransitChangeMinutes(ctx, current, next);
    }
    *wait = minutes * 60u;
    return MDB_STATUS_SUCCESS;
}

// The best departure of a timetabled ride (sched_ref) at the query's minute and day: the ride's
// first and next departure and the wait before it, transfer minutes included. Backwards the
// ride must arrive by the query's minute, so its travel and the transfer minutes are taken off
// the minute searched for. 3 when the ride has no such departure that day.
int TransitTimedRide(const _MDB_multi_nod_wa_type* wa, const RTE_multimodal_adj_query* query,
                     const RTE_multimodal_transfer_ctx* ctx, const TransitLineOf_t& current,
                     std::uint32_t sched_ref, _RTE_multimodal_adj_type* adj)
{
    const std::uint8_t back = query->backwards;
    // Rounded up to whole minutes, as timetables count in minutes: 61 seconds take 2.
    const std::uint32_t ride = (adj->travel + 59) / 60;
    std::uint32_t w = query->minute;
    if (back)
    {
        // Tested before the subtraction because w is unsigned. A ride that would have to start
        // before midnight is no departure of this day.
        if (ride > w)
            return MDB_STATUS_NOTHING;
        w -= ride;
    }
    if (ctx && ctx->entry_exit_time != 0 && ctx->line != gcMdbMultiNone &&
        adj->line_id != ctx->line)
    {
        TransitLineOf_t next;
        const int status = TransitReadLineOf(wa, adj->line_id, &next);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        std::uint32_t change = TransitChangeMinutes(ctx, current, next);
        // The entry and exit time is charged only for a different line; another strand of the same
        // line adds nothing here.
        if (next.line_ref != current.line_ref)
            change += ctx->entry_exit_time;
        if (back)
        {
            if (change > w)
                return MDB_STATUS_NOTHING;
            w -= change;
        }
        else
        {
            w += change;
        }
    }
    // The day must be 1 to 7 before it is used as a shift below, and w must fit the 16-bit minute
    // it is cast to.
    if (query->day < 1 || query->day > 7 || w > 0xFFFF)
        return MDB_STATUS_NOTHING;
    _rte_interval_frequency intervals[gcRteMaxSchedules];
    std::uint16_t times[gcRteMaxSchedules];
    std::uint32_t ni = 0, nt = 0;
    const auto minute = static_cast<std::uint16_t>(w);
    const int status = read_adjacency_schedules(wa, sched_ref, back,
                                                static_cast<std::uint8_t>(1u << (query->day - 1)),
                                                minute, intervals, &ni, times, &nt);
    // A full list still holds the nearest departures.
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT)
        return status;
    std::uint16_t best = 0, wait = 0, next = 0, unused = 0;
    if (ni + nt == 0 || rte_sched_get_best_time(intervals, static_cast<std::uint8_t>(ni), times,
                                                static_cast<std::uint8_t>(nt), back, minute, &best,
                                                &wait) != MDB_STATUS_SUCCESS)
        return MDB_STATUS_NOTHING;
    // Searching from one minute after best keeps the same departure from being found twice.
    const bool has_next =
        best < 0xFFFF && rte_sched_get_best_time(intervals, static_cast<std::uint8_t>(ni), times,
                                                 static_cast<std::uint8_t>(nt), 0,
                                                 static_cast<std::uint16_t>(best + 1), &next,
                                                 &unused) == MDB_STATUS_SUCCESS;
    // Forwards, minute 600 with 5 transfer minutes searches from 605; a departure at 612 has wait
    // 7 and a total of 12. Backwards, a ride of 25 minutes and the same transfer search from 570;
    // a departure at 560 has wait 10 and a total of 600 + 10 - 570 - 25 = 15. The transfer is thus
    // part of the total both ways, the ride never.
    const std::uint32_t total = back ? query->minute + wait - w - ride : w - query->minute + wait;
    adj->first_departure = best * 60u;
    // Minutes become seconds here, the unit that travel has for rides, so that the two can be
    // added as a cost.
    adj->wait = total * 60;
    adj->next_departure = has_next ? next * 60 : -1;
    adj->day = query->day;
    return MDB_STATUS_SUCCESS;
}

// Without a query everything passes. A null want_line or want_target sets no condition.
bool TransitAdjWanted(const RTE_multimodal_adj_query* query, const _RTE_multimodal_adj_type& adj)
{
    if (!query)
        return true;
    // The mode is bounded first because it is used as the shift count into mode_mask.
    if (adj.mode >= 16 || !(query->mode_mask >> adj.mode & 1))
        return false;
    if (query->want_line && *query->want_line != adj.line_id)
        return false;
    return !query->want_target || *query->want_target == adj.node_id;
}

// Appends one step, making room by dropping duplicates when the array is full.
int TransitAppend(const _RTE_multimodal_adj_type& adj, _RTE_multimodal_adj_type* adjs,
                  std::uint32_t capacity, std::uint32_t* count)
{
    // Duplicates are removed only when space runs out, so a result that fitted may still contain
    // them. MDB_STATUS_LIMIT means that capacity distinct steps are held and this one was not
    // added.
    if (*count == capacity)
    {
        *count = rte_multimodal_dedupe(adjs, *count);
        if (*count == capacity)
            return MDB_STATUS_LIMIT;
    }
    adjs[(*count)++] = adj;
    return MDB_STATUS_SUCCESS;
}
} // namespace

// Collects the steps leading away from one node; its kind selects which source is read. Null query
// means all steps without timetables, and null ctx means no transfer waits and walks left
// unconverted. On an error or on MDB_STATUS_LIMIT the steps gathered so far stay in adjs with
// *count set.
int RTE_get_multimodal_adjs(const RTE_multimodal_adj_source* source,
                            const RTE_multimodal_node_type* node,
                            const RTE_multimodal_adj_query* query,
                            const RTE_multimodal_transfer_ctx* ctx, _RTE_multimodal_adj_type* adjs,
                            std::uint32_t capacity, std::uint32_t* count)
{
    *count = 0;
    if (capacity == 0)
        return MDB_STATUS_LIMIT;
    const _MDB_multi_nod_wa_type* wa = source->transit;
    const bool open = wa && wa->file;
    const bool segments = !query || query->want_segments;
    const bool accesses = !query || query->want_accesses;
    const bool nod_access = !query || query->want_nod_access;
    const bool entrances = !query || query->want_entrances;
    const std::uint8_t backwards = query ? query->backwards : 0;
    // Stops and entrances are read from the transit data, the rest from the routing graph.
    if (node->kind == RTE_MULTIMODAL_STOP || node->kind == RTE_MULTIMODAL_ENTRANCE ? !open
                                                                                   : !source->nod)
        return MDB_STATUS_NOTHING;
    int status = MDB_STATUS_SUCCESS;
    TransitLineOf_t current;
    // The current line is the same for every step, so it is read once here. With an entry and exit
    // time of 0 it stays unknown, and TransitStopWait then adds no change minutes.
    if (open && ctx && ctx->line != gcMdbMultiNone && segments && ctx->entry_exit_time != 0 &&
        (status = TransitReadLineOf(wa, ctx->line, &current)) != MDB_STATUS_SUCCESS)
        return status;
    // Walking steps take their time from the mode's speed; without a context they keep metres.
    auto walk = [ctx](_RTE_multimodal_adj_type& step)
    {
        if (!ctx)
            return;
        // A mode outside the speed table falls back to the entry at index 2.
        const RTE_multimodal_speed_type& s =
            ctx->speeds[step.mode < gcRteMultimodalModes ? step.mode : 2];
        step.travel = rte_multimodal_walk_seconds(step.walk_a + step.walk_b, s.speed, s.factor);
    };

    _RTE_multimodal_adj_type adj{};
    std::uint32_t sched = gcMdbMultiNone;
    // The common end of every step: filter, wait, append. It reads sched by reference, so it sees
    // the reference belonging to the segment decoded last. A return of success can also mean that
    // the step was dropped.
    auto finish = [&](_RTE_multimodal_adj_type& step) -> int
    {
        // Filtering comes first, which saves the timetable and line reads for steps nobody wants.
        if (!TransitAdjWanted(query, step))
            return MDB_STATUS_SUCCESS;
        if (step.kind == RTE_MULTIMODAL_STOP && sched != gcMdbMultiNone && query &&
            query->want_schedules)
        {
            const int ride_status = TransitTimedRide(wa, query, ctx, current, sched, &step);
            // A ride that doesn't run at the wanted time is left out, and the walk over the other
            // segments goes on.
            if (ride_status == MDB_STATUS_NOTHING)
                return MDB_STATUS_SUCCESS;
            if (ride_status != MDB_STATUS_SUCCESS)
                return ride_status;
        }
        else if (ctx && step.kind == RTE_MULTIMODAL_STOP)
        {
            const int wait_status = TransitStopWait(wa, ctx, current, step, &step.wait);
            if (wait_status != MDB_STATUS_SUCCESS)
                return wait_status;
        }
        return TransitAppend(step, adjs, capacity, count);
    };
    if (node->kind == RTE_MULTIMODAL_STOP && segments)
    {
        _MDB_multi_stop_node_type stop{};
        if ((status = RTE_get_stop_info(wa, node->id, node->map_id, &stop)) != MDB_STATUS_SUCCESS)
            return status;
        RTE_multimodal_seg_iter_type iter{};
        // Each call overwrites adj and sched, so a step must be finished before the next one is
        // fetched. The loop should end with MDB_STATUS_NOTHING; other codes are passed on.
        for (std::uint8_t first = 1;
             (status = get_next_adjacency_segment(wa, first, &stop, backwards, source->cos_lat,
                                                  &iter, &adj, &sched)) == MDB_STATUS_SUCCESS;
             first = 0)
            if ((status = finish(adj)) != MDB_STATUS_SUCCESS)
                return status;
        if (status != MDB_STATUS_NOTHING)
            return status;
        sched = gcMdbMultiNone;
    }
    if (node->kind == RTE_MULTIMODAL_ENTRANCE && accesses)
    {
        status = get_adjacency_access(wa, node->id, node->map_id, &adj);
        if (status == MDB_STATUS_SUCCESS)
        {
            // Has to run before finish, because the appended copy is not touched again and its
            // cost is compared when duplicates are dropped.
            walk(adj);
            status = finish(adj);
        }
        // An entrance without a usable stop is not an error; the empty count turns into
        // MDB_STATUS_NOTHING at the end.
        if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
            return status;
    }
    if (node->kind == RTE_MULTIMODAL_ACCESS && nod_access)
    {
        _RTE_multimodal_adj_type steps[2];
        std::uint32_t n = 0;
        status = rte_get_nod_access_steps(source->nod, node->id, steps, &n);
        if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
            return status;
        for (std::uint32_t i = 0; i < n; ++i)
        {
            walk(steps[i]);
            if ((status = finish(steps[i])) != MDB_STATUS_SUCCESS)
                return status;
        }
    }
    if (node->kind == RTE_MULTIMODAL_ROAD && entrances && source->road)
    {
        RTE_multimodal_entrance_iter_type iter{};
        for (std::uint8_t first = 1;
             (status = get_next_adjacency_entrance(source->nod, first, source->block, source->road,
                                                   source->adj_end, source->factor, &iter, &adj)) ==
             MDB_STATUS_SUCCESS;
             first = 0)
        {
            walk(adj);
            if ((status = finish(adj)) != MDB_STATUS_SUCCESS)
                return status;
        }
        if (status != MDB_STATUS_NOTHING)
            return status;
    }
    return *count == 0 ? MDB_STATUS_NOTHING : MDB_STATUS_SUCCESS;
}

// Moves *date and *time to the next timetabled departure from the stop, optionally only towards
// one target or on one line. The shortest wait over all matching segments wins. Both values are
// written only on success, so the caller's time survives a failure or MDB_STATUS_NOTHING.
int RTE_get_multi_adj_next_time(const _MDB_multi_nod_wa_type* wa, date_type* date, time_type* time,
                                std::uint32_t stop_id, std::uint32_t map_id,
                                const std::uint32_t* target, const std::uint32_t* line)
{
    if (mdb_get_day_of_week(date) == 0 || time->hours < 0 || time->hours > 23 ||
        time->minutes > 59 || time->seconds > 59)
        return MDB_STATUS_FAILURE;
    _MDB_multi_stop_node_type stop{};
    int status = RTE_get_stop_info(wa, stop_id, map_id, &stop);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A started minute counts as the next one.
    date_type when_date = *date;
    time_type when = *time;
    if (when.seconds != 0)
    {
        when.seconds = 0;
        // The offset can carry past midnight, so 23:59:30 becomes 00:00 of the next day. That is
        // why the weekday is taken only afterwards, from when_date.
        mdb_offset_date_time(&when_date, &when, 1);
    }
    const std::uint32_t now = static_cast<std::uint32_t>(when.hours) * 60 + when.minutes;
    const std::uint8_t today = mdb_get_day_of_week(&when_date);
    std::uint32_t least = UINT32_MAX;
    RTE_multimodal_seg_iter_type iter{};
    _RTE_multimodal_adj_type adj{};
    std::uint32_t sched = gcMdbMultiNone;
    for (std::uint8_t first = 1;
         (status = get_next_adjacency_segment(wa, first, &stop, 0, 0, &iter, &adj, &sched)) ==
         MDB_STATUS_SUCCESS;
         first = 0)
    {
        if (sched == gcMdbMultiNone || (target && *target != adj.node_id) ||
            (line && *line != adj.line_id))
            continue;
        // The given day from now, then up to six following days from midnight.
        for (std::uint32_t d = 0; d < 7; ++d)
        {
            const std::uint32_t from = d == 0 ? std::min<std::uint32_t>(now, 0xFFFF) : 0;
            // The minutes from now until midnight at the start of day d. From 23:00, now is 1380
            // and base is 60 for the next day; a departure there at 06:00 has wait 360, so 420
            // minutes in all.
            const std::uint32_t base = d == 0 ? 0 : 1440 * d - std::min<std::uint32_t>(now, 1440);
            // Weekdays run from 1 to 7 and wrap: with today 7, the following day is (7 - 1 + 1) %
            // 7 + 1 = 1.
            const auto day = static_cast<std::uint8_t>((today - 1 + d) % 7 + 1);
            _rte_interval_frequency intervals[gcRteMaxSchedules];
            std::uint16_t times[gcRteMaxSchedules];
            std::uint32_t ni = 0, nt = 0;
            status = read_adjacency_schedules(
                wa, sched, 0, static_cast<std::uint8_t>(1u << (day - 1)),
                static_cast<std::uint16_t>(from), intervals, &ni, times, &nt);
            // MDB_STATUS_NOTHING is no error here: the timetable rests on this day, both counts
            // are 0 and the next day is tried.
            if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_LIMIT &&
                status != MDB_STATUS_NOTHING)
                return status;
            std::uint16_t best = 0, wait = 0;
            if (ni + nt == 0 || rte_sched_get_best_time(intervals, static_cast<std::uint8_t>(ni),
                                                        times, static_cast<std::uint8_t>(nt), 0,
                                                        static_cast<std::uint16_t>(from), &best,
                                                        &wait) != MDB_STATUS_SUCCESS)
                continue;
            least = std::min(least, base + wait);
            // Later days of the same segment can only wait longer, so the search goes on with the
            // next segment.
            break;
        }
    }
    // The loop condition sets status again for each segment, so this is the outcome of the walk
    // and not of a timetable read.
    if (status != MDB_STATUS_NOTHING)
        return status;
    if (least == UINT32_MAX)
        return MDB_STATUS_NOTHING;
    // Counted from the rounded time and not from the caller's, since least was measured from
    // there.
    mdb_offset_date_time(&when_date, &when, least);
    *date = when_date;
    *time = when;
    return MDB_STATUS_SUCCESS;
}
