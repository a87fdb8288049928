/*
 * Reads the lines and areas of a map's subdivisions, by id or as a filtered walk over lines. An id
 * holds the subdivision in its upper 16 bits, flags for the extended and road reference kinds, and
 * a record number in its low 12 bits. Basic records have variable length, so a record is found by
 * scanning from the section cursor or a checkpoint, then unpacked and refined by an optional
 * second stream. The walk keeps its place in the search state's line cursor and takes basic lines,
 * road references and extended lines of a subdivision in turn. Cursors and checkpoints belong to
 * the loaded subdivision, so loading comes first.
 */
#include "UNT/MDB/tile/mdb_Lines.h"

#include "UNT/MDB/core/mdb_Hooks.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_VarSize.h"
#include "UNT/MDB/tile/mdb_Aux.h"
#include "UNT/MDB/tile/mdb_FeatureTypes.h"
#include "UNT/MDB/tile/mdb_LinesRoadRefs.h"
#include "UNT/MDB/tile/mdb_Subdivision.h"
#include "UNT/MDB/tile/mdb_TypeFilter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// Largest file position the readers accept, as mdb_fread and mdb_fseek are given a signed 32-bit
// offset.
constexpr std::uint32_t gcLinesMaxOffset = 0x7FFFFFFF;
// Records 1, 17, 33 and so on are remembered, so a seek to a remembered stretch scans at most 16
// records.
constexpr std::uint32_t gcLinesCheckpointStep = 16;
// Region filter entries the line cache keeps.
constexpr std::uint16_t gcLinesRegionCapacity = 64;

std::int32_t LinesAddShifted(std::int32_t base, std::int32_t delta, std::uint32_t shift)
{
    // The sum is unsigned so that a negative delta can be shifted and an overflow wraps round.
    // With shift 8, a delta of -2 moves the base by -512.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(base) +
                                     (static_cast<std::uint32_t>(delta) << shift));
}

int LinesLoad(MDB_work_area_tag_type* wa, std::uint16_t subdiv)
{
    // Subdivisions count from 1; 0 in an id or cursor means that none is chosen.
    if (subdiv == 0)
        return MDB_STATUS_FAILURE;
    return mdb_load_subdiv(wa, subdiv);
}

// Bytes of the loaded subdivision's RGN data (data offsets).
int LinesReadRgn(MDB_work_area_tag_type* wa, std::uint32_t at, void* destination,
                 std::uint32_t count)
{
    // Both bounds are computed in 64 bits, so a large offset cannot wrap round and pass. The first
    // keeps the read inside the subdivision's data, the second inside the file offsets mdb_fread
    // can take.
    if (std::uint64_t{at} + count > wa->subdiv.rgn_length)
        return MDB_STATUS_FAILURE;
    const std::uint64_t position =
        std::uint64_t{wa->rgn.rgn_data_offset} + wa->subdiv.rgn_offset + at;
    if (position + count > gcLinesMaxOffset)
        return MDB_STATUS_FAILURE;
    return mdb_fread(wa->rgn.rgn_file, static_cast<std::int32_t>(position), destination, count,
                     nullptr);
}

MDB_section_checkpoints_type& LinesCheckpoints(MDB_work_area_tag_type* wa, std::uint8_t section)
{
    // Any section other than the lines gets the area checkpoints, so just the line and area
    // sections may be passed here.
    return section == MDB_SECTION_LINES ? wa->line_checkpoints : wa->area_checkpoints;
}

// Places the section cursor where the scan to record `number` starts: the cursor itself when
// it lies at or before the record, else the nearest checkpoint at or before it, else the
// section's start.
void LinesSeek(MDB_work_area_tag_type* wa, std::uint8_t section, std::uint32_t number)
{
    MDB_rgn_section_type& sec = wa->subdiv.sections[section];
    const MDB_section_checkpoints_type& marks = LinesCheckpoints(wa, section);
    std::uint32_t best_number = 1;
    std::uint32_t best_offset = sec.start;
    if (marks.subdiv == wa->tre.subdiv_number && marks.count != 0)
    {
        // Falls back to the last checkpoint when the scan has not got as far as the wanted one.
        // Record 40 with two checkpoints gives min(39 / 16, 1) = 1, so the scan starts at record
        // 17. The number must be at least 1.
        const std::uint32_t k =
            std::min<std::uint32_t>((number - 1) / gcLinesCheckpointStep, marks.count - 1u);
        best_number = k * gcLinesCheckpointStep + 1;
        best_offset = marks.offset[k];
    }
    // The cursor is kept when it lies between the checkpoint and the record, which lets a read in
    // order continue without scanning again.
    if (sec.next_number <= number && sec.next_number >= best_number && sec.next_number != 0)
        return;
    sec.next_number = static_cast<std::uint16_t>(best_number);
    sec.next_offset = best_offset;
}

// Records where record `number` starts when it is a checkpoint (they are met in order).
void LinesMark(MDB_work_area_tag_type* wa, std::uint8_t section, std::uint32_t number,
               std::uint32_t offset)
{
    MDB_section_checkpoints_type& marks = LinesCheckpoints(wa, section);
    // Checkpoints of another subdivision are dropped here, those of the extra-resolution stream
    // included. LinesExtraEntry makes no such test itself and relies on this call having been made
    // for the current subdivision.
    if (marks.subdiv != wa->tre.subdiv_number)
    {
        marks.subdiv = wa->tre.subdiv_number;
        marks.count = 0;
        marks.extra_count = 0;
        marks.extra_next_number = 0;
    }
    if ((number - 1) % gcLinesCheckpointStep != 0)
        return;
    const std::uint32_t k = (number - 1) / gcLinesCheckpointStep;
    // Only the next missing checkpoint is added, so the table has no gaps and a repeated scan adds
    // nothing twice. Once it is full, seeks to later records start from its last entry.
    if (k == marks.count && k < sizeof marks.offset / sizeof marks.offset[0])
    {
        marks.offset[k] = offset;
        ++marks.count;
    }
}

// Finds entry `number` of the loaded subdivision's extra-resolution stream of the section:
// its data's RGN position and size. Every entry must lie inside the stream (else 1).
int LinesExtraEntry(MDB_work_area_tag_type* wa, std::uint8_t section, std::uint32_t number,
                    std::uint32_t* at, std::uint32_t* size)
{
    // An entry is a variable-length size followed by that many data bytes, and entry n belongs to
    // record n of the section. Reaching one means stepping over those before it, starting at the
    // nearest checkpoint.
    const bool lines = section == MDB_SECTION_LINES;
    const std::uint8_t slot = lines ? MDB_AUX_EXTRA2 : MDB_AUX_EXTRA3;
    const std::uint32_t length = wa->subdiv.aux.length[slot];
    const std::uint64_t base =
        std::uint64_t{wa->rgn.ext_values2[lines ? 3 : 4]} + wa->subdiv.aux.offset[slot];
    MDB_section_checkpoints_type& marks = LinesCheckpoints(wa, section);
    std::uint32_t n = 1;
    std::uint32_t offset = 0;
    if (marks.extra_count != 0)
    {
        const std::uint32_t k =
            std::min<std::uint32_t>((number - 1) / gcLinesCheckpointStep, marks.extra_count - 1u);
        n = k * gcLinesCheckpointStep + 1;
        offset = marks.extra_offset[k];
    }
    // The place after the last entry found is used when it is nearer than the checkpoint but not
    // past the wanted entry. Refining records in order thus reads one entry per record.
    if (marks.extra_next_number != 0 && marks.extra_next_number <= number &&
        marks.extra_next_number >= n)
    {
        n = marks.extra_next_number;
        offset = marks.extra_next_offset;
    }
    for (;; ++n)
    {
        const std::uint32_t k = (n - 1) / gcLinesCheckpointStep;
        if ((n - 1) % gcLinesCheckpointStep == 0 && k == marks.extra_count &&
            k < sizeof marks.extra_offset / sizeof marks.extra_offset[0])
            marks.extra_offset[marks.extra_count++] = offset;
        // A stream that ends before the wanted entry is a failure, not an end of data, because
        // records without refinement still have an entry of size 0.
        if (offset >= length || base + offset + 4 > gcLinesMaxOffset)
            return MDB_STATUS_FAILURE;
        std::uint8_t raw[4] = {};
        // Near the end of the stream fewer than 4 bytes are read and the rest stay 0, so the size
        // field never takes in bytes beyond the stream.
        const int status = mdb_fread(
            wa->rgn.rgn_file, static_cast<std::int32_t>(base + offset), raw,
            static_cast<std::uint16_t>(std::min<std::uint32_t>(4, length - offset)), nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t field = mdb_var_sz_len(raw[0]);
        const std::uint32_t value = mdb_var_sz_value(
            raw[0] | static_cast<std::uint32_t>(raw[1]) << 8 |
            static_cast<std::uint32_t>(raw[2]) << 16 | static_cast<std::uint32_t>(raw[3]) << 24);
        // With offset 20, a 1-byte size field and a size of 7, the data starts at 21 and the next
        // entry at 28.
        const std::uint64_t next = std::uint64_t{offset} + field + value;
        if (next > length)
            return MDB_STATUS_FAILURE;
        if (n == number)
        {
            *at = static_cast<std::uint32_t>(base + offset + field);
            *size = value;
            marks.extra_next_number = static_cast<std::uint16_t>(n + 1);
            marks.extra_next_offset = static_cast<std::uint32_t>(next);
            return MDB_STATUS_SUCCESS;
        }
        offset = static_cast<std::uint32_t>(next);
    }
}

// Refines the decoded points of record `number` by its extra-resolution entry. An empty
// entry, or a subdivision without the stream, leaves the points as decoded.
int LinesRefine(MDB_work_area_tag_type* wa, std::uint8_t section, std::uint32_t number,
                mdb_ual_type_tag* r)
{
    if (wa->subdiv.aux.length[section == MDB_SECTION_LINES ? MDB_AUX_EXTRA2 : MDB_AUX_EXTRA3] == 0)
        return MDB_STATUS_SUCCESS;
    std::uint32_t at = 0;
    std::uint32_t size = 0;
    const int status = LinesExtraEntry(wa, section, number, &at, &size);
    if (status != MDB_STATUS_SUCCESS || size == 0)
        return status;
    return mdb_refine_points(wa, at, size, r, true);
}

void LinesBoxOfPoint(mdb_ual_type_tag* r, const scposn_type& p)
{
    // The box members run north, east, south, west, so the latitude comes first in both halves.
    r->box = {p.lat, p.lon, p.lat, p.lon};
}

// The line or area named by the walk's cursor passes the box test of the search window.
bool LinesInWindow(const MDB_work_area_tag_type* wa, const mdb_ual_type_tag* r)
{
    return mdb_bbox_in_search_bbox(&r->box, &wa->search.srch_bbox) != 0;
}

int LinesReadBasic(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap)
{
    mdb_ual_type_tag& r = line->ual;
    const std::uint32_t id = r.id;
    const int status = mdb_get_basic_ual(wa, static_cast<std::uint16_t>(id >> 16),
                                         MDB_SECTION_LINES, id & 0xFFF, cap, &r);
    // MDB_STATUS_LIMIT is included because the label is already read when unpacking the points
    // fails with it.
    if (status == MDB_STATUS_SUCCESS || status == MDB_STATUS_LIMIT)
    {
        const std::uint32_t raw = r.label;
        // Bit 23 tells a link id from a label. 0x800123 gives link 0x123 and a label of all ones;
        // 0x000123 gives label 0x123 and leaves the link id unset.
        if (raw & 0x800000)
        {
            line->link_id = raw & 0x3FFFFF;
            r.label = 0xFFFFFFFF;
        }
        else
            r.label = raw & 0x3FFFFF;
    }
    // Bit 6 of the type byte is the one-way flag: 0x46 becomes type 6 with one_way 1. After a read
    // that failed before the header, both are 0 from MDB_init_line.
    line->one_way = (r.type >> 6) & 1;
    r.type &= 0x3F;
    return status;
}

// Single-line read of a basic or extended id.
int LinesRead(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
              MDB_aux_info_tag_type* aux)
{
    // The id is passed by value and so survives the reset of the line that holds it.
    MDB_init_line(line, line->ual.id);
    if (aux)
        *aux = {};
    if (line->ual.id & gcMdbLineExtended)
        return mdb_aux_get_common(wa, &wa->aux.lines, &line->ual, cap, aux, &wa->aux.line_extra, 0);
    return LinesReadBasic(wa, line, cap);
}

// Lets the routing graph's reader fetch the shape of the road reference the cursor has read.
int LinesFetchRoadRef(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                      MDB_aux_info_tag_type* aux, MDB_uline_optional_info_type* info)
{
    const std::uint32_t id = line->ual.id;
    MDB_init_line(line, id);
    if (aux)
        *aux = {};
    // Only the count is reset; a block allocated earlier stays with info for reuse.
    if (info)
        info->count = 0;
    // The road reference cursor must already stand on the entry, since only the line and its id
    // are handed over here.
    return mdb_seams().fetch_link_geo_feature_frmt2(wa, line, cap, info);
}

// Road reference `index` of the walk's subdivision: the next entry when the cursor has just
// read the one before, else by its number.
int LinesNextRoadRef(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                     MDB_aux_info_tag_type* aux, MDB_uline_optional_info_type* info,
                     std::uint32_t cursor)
{
    const auto subdiv = static_cast<std::uint16_t>(cursor >> 16);
    int status = LinesLoad(wa, subdiv);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t index = cursor & 0xFFF;
    const MDB_road_ref_cursor_type& c = wa->road_ref;
    // Stepping to the next entry is possible only in the same subdivision and straight after the
    // entry before. Any other position, such as after a read by id in between, is looked up by
    // number.
    status = c.subdiv == subdiv && c.number + 1 == index ? mdb_get_nxt_road_ref(wa)
                                                         : mdb_get_road_ref(wa, index);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    line->ual.id = cursor;
    return LinesFetchRoadRef(wa, line, cap, aux, info);
}

// The next line of the walk; the line filter is the active filter.
int LinesNext(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
              MDB_aux_info_tag_type* aux, MDB_uline_optional_info_type* info)
{
    // The loop first moves the cursor, then reads the record it names. A cursor of 0 asks for the
    // next region, and one with record number 0 asks for the start of the section its flags name.
    // Records that the filter or the window rejects just start another round.
    MDB_search_state_type& s = wa->search;
    const bool single = s.single_subdiv != 0;
    for (;;)
    {
        std::uint32_t cursor = s.line_cursor;
        auto subdiv = static_cast<std::uint16_t>(cursor >> 16);
        std::uint32_t number = cursor & 0xFFF;
        // The number is counted up within its 12 bits, so 0x00050FFF becomes 0x00050000 and does
        // not run into the flags. The test for number 0 below catches that.
        if (subdiv != 0 && number != 0)
            cursor = (cursor & ~0xFFFu) | ((number + 1) & 0xFFF);
        else
        {
            if (subdiv == 0)
            {
                // In a search of a single subdivision a cursor of 0 is the end, as there is no
                // further region to go to.
                if (single)
                    return MDB_STATUS_NOTHING;
                const int status = mdb_get_nxt_rgn(wa, s.rsltn_level);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
                subdiv = wa->tre.subdiv_number;
                cursor = static_cast<std::uint32_t>(subdiv) << 16;
            }
            const int status = LinesLoad(wa, subdiv);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // Each empty section passes on to the next within this same round, so a subdivision
            // with only extended lines goes straight to them.
            if ((cursor & (gcMdbLineExtended | gcMdbLineRoadRef)) == 0 &&
                wa->subdiv.sections[MDB_SECTION_LINES].length == 0)
                cursor |= gcMdbLineRoadRef;
            if ((cursor & gcMdbLineRoadRef) != 0)
            {
                // Block 0 is fetched to learn whether there are road references at all. Nothing
                // there moves on to the extended lines, while any other status is an error and
                // ends the call.
                const int first = wa->subdiv.sections[MDB_SECTION_ROAD_REFS].length == 0
                                      ? MDB_STATUS_NOTHING
                                      : mdb_get_road_ref_blk(wa, 0);
                if (first != MDB_STATUS_SUCCESS && first != MDB_STATUS_NOTHING)
                    return first;
                if (first == MDB_STATUS_NOTHING)
                    cursor = (cursor & 0xFFFF0000u) | gcMdbLineExtended;
            }
            // Extended lines: none in the map or the subdivision ends it.
            if ((cursor & gcMdbLineExtended) != 0 &&
                (!(wa->tre.ext_ofs_flags & 2) || !wa->subdiv.aux.loaded ||
                 wa->subdiv.aux.length[MDB_AUX_LINES] == 0))
            {
                s.line_cursor = 0;
                if (single)
                    return MDB_STATUS_NOTHING;
                continue;
            }
            cursor |= 1;
        }
        // Stored before the record is read, so the next round or call goes on with the record
        // after it even when this one is filtered out or fails.
        s.line_cursor = cursor;
        if ((cursor & 0xFFF) == 0)
        {
            // More records than ids: the rest of the section is never named.
            s.line_cursor =
                (cursor & gcMdbLineExtended)
                    ? 0
                    : (cursor & 0xFFFF0000u) |
                          ((cursor & gcMdbLineRoadRef) ? gcMdbLineExtended : gcMdbLineRoadRef);
            continue;
        }
        if (cursor & gcMdbLineRoadRef)
        {
            const int status = LinesNextRoadRef(wa, line, cap, aux, info, cursor);
            if (status == MDB_STATUS_NOTHING)
            {
                s.line_cursor = (cursor & 0xFFFF0000u) | gcMdbLineExtended;
                continue;
            }
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // The window test is left out for a single subdivision, whose lines are all handed out
            // whatever their box.
            if (single || LinesInWindow(wa, &line->ual))
            {
                if (aux)
                    *aux = {};
                return MDB_STATUS_SUCCESS;
            }
            continue;
        }
        line->ual.id = cursor;
        const int status = LinesRead(wa, line, cap, aux);
        // The section ends are tested after the read but before its status, so the cursor moves on
        // even when the last record was filtered out. Without that order the walk would ask for a
        // record past the end.
        const MDB_rgn_section_type& sec = wa->subdiv.sections[MDB_SECTION_LINES];
        if (cursor & gcMdbLineExtended)
        {
            // After the last extended line the subdivision is done.
            if (mdb_aux_section_done(&wa->aux.lines))
                s.line_cursor = 0;
        }
        else if (wa->tre.subdiv_number == (cursor >> 16) &&
                 sec.next_offset >= sec.start + sec.length)
            s.line_cursor = (cursor & 0xFFFF0000u) | gcMdbLineRoadRef;
        if (status == MDB_STATUS_NOTHING)
            continue;
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (single || LinesInWindow(wa, &line->ual))
            return MDB_STATUS_SUCCESS;
    }
}
} // namespace

int mdb_refine_points(MDB_work_area_tag_type* wa, std::uint32_t at, std::uint32_t size,
                      mdb_ual_type_tag* r, bool grow_box)
{
    // Needs the points already decoded from the basic record. Mode 1 corrects them in place by a
    // stream of deltas, and mode 0 unpacks a finer line from the first point on and overwrites the
    // coarse one.
    const std::uint32_t m = wa->subdiv.precision;
    const std::uint32_t mode = wa->rgn.ext_values32[0] & 0xFF;
    mdb_fseek(wa->rgn.rgn_file, static_cast<std::int32_t>(at), 0);
    if (mode == 1)
    {
        MDB_unpck_er_dlts_ws_type ers = {};
        ers.bits = static_cast<std::uint8_t>(m);
        ers.bytes_left = size;
        ers.work_area = wa;
        if (mdb_unpck_nbit_er_dlts(&ers, &r->points) == 0)
            return MDB_STATUS_LIMIT;
        r->box = {ers.north, ers.east, ers.south, ers.west};
        return MDB_STATUS_SUCCESS;
    }
    if (mode != 0)
        return MDB_STATUS_FAILURE;
    MDB_unpck_dlts_ws_type ws = {};
    // The finer stream has the precision bits on top of the subdivision's own: 20 bits and a
    // precision of 2 are unpacked at 22.
    ws.bits = static_cast<std::uint8_t>(wa->subdiv.bits + m);
    ws.bytes_left = static_cast<std::int32_t>(size);
    ws.start_lat = r->points.items[0].lat;
    ws.start_lon = r->points.items[0].lon;
    ws.work_area = wa;
    MDB_posn_list_type fine = {};
    const std::uint32_t k = mdb_unpck_dlts(&ws, &fine, 0, 0);
    const std::uint32_t n = r->points.count;
    // Copies no more than the smaller count, as the target is only known to hold n points. The
    // temporary list is freed before the result is judged, so no return leaks it.
    std::copy_n(fine.items, std::min(k, n), r->points.items);
    mdb_posn_list_free(&fine);
    if (k == 0)
        return MDB_STATUS_LIMIT;
    // A finer line that is exactly one point shorter drops the last coarse point. When it is
    // shorter still, the coarse points after it are kept: 5 fine points of 10 leave points 6 to 10
    // as they were.
    if (k + 1 == n)
        r->points.count = k;
    // The finer box replaces the old one when it covers every point kept. Otherwise the two are
    // joined, so that the remaining coarse points stay inside.
    if (!grow_box || k >= r->points.count)
        r->box = {ws.north, ws.east, ws.south, ws.west};
    else
        r->box = {std::max(r->box.north, ws.north), std::max(r->box.east, ws.east),
                  std::min(r->box.south, ws.south), std::min(r->box.west, ws.west)};
    return MDB_STATUS_SUCCESS;
}

void mdb_init_ual(mdb_ual_type_tag* r, std::uint32_t id, std::uint8_t kind)
{
    if (kind != gcMdbUalLine && kind != gcMdbUalArea)
        std::abort();
    // The point buffer is carried over the reset with its capacity, so repeated reads use it
    // again. The list must therefore be valid, zeroed at least, before the first call.
    const MDB_posn_list_type points = r->points;
    *r = {};
    mdb_init_lcl_flds(&r->lcl, kind);
    r->id = id;
    r->label = 0xFFFFFFFF;
    r->extra = 0xFFFFFFFF;
    // As a signed value this is -0x40000001, one below the lowest latitude BoundingBox accepts, so
    // an unread feature has an empty box.
    r->box.north = r->box.south = static_cast<std::int32_t>(0xBFFFFFFF);
    r->points = points;
    r->points.count = 0;
}

void mdb_free_ual(mdb_ual_type_tag* r)
{
    mdb_posn_list_free(&r->points);
}

int MDB_ual_copy(mdb_ual_type_tag* destination, const mdb_ual_type_tag* source)
{
    if (!destination || !source)
        return MDB_STATUS_FAILURE;
    if (destination == source)
        return MDB_STATUS_SUCCESS;
    // Copies the points into the destination's own buffer, which grows only when too small. If
    // that fails, the destination is left as it was and still owns its old buffer.
    MDB_posn_list_type points = destination->points;
    const std::uint32_t n = source->points.count;
    if (points.capacity < n)
    {
        void* grown = std::realloc(points.items, sizeof(scposn_type) * n);
        if (!grown)
            return MDB_STATUS_LIMIT;
        points.items = static_cast<scposn_type*>(grown);
        points.capacity = n;
    }
    if (n != 0)
        std::memcpy(points.items, source->points.items, sizeof(scposn_type) * n);
    points.count = n;
    *destination = *source;
    // The assignment above also copied the source's list; putting the own one back keeps the two
    // features from sharing, and later freeing, one buffer.
    destination->points = points;
    return MDB_STATUS_SUCCESS;
}

geo::Box_t mdb_ual_type_tag::BoundingBox() const
{
    // The unset box (0xBFFFFFFF, below the south pole) and one that does not hold a point.
    if (box.north < box.south || box.south < -0x40000000 || box.north > 0x40000000)
        return geo::Box_t();
    return box;
}

void MDB_init_line(MDB_uline_type* line, std::uint32_t id)
{
    // Clears the line's own fields and leaves the rest to mdb_init_ual, which keeps the point
    // buffer. Link and feature ids of all ones mean not known.
    line->lead = 0;
    line->one_way = 0;
    line->reserved = 0;
    line->node_info = 0;
    line->routing_attr = 0;
    line->routing_bytes[0] = line->routing_bytes[1] = 0;
    line->link_id = 0xFFFFFFFF;
    line->geo_feature_id = 0xFFFFFFFF;
    mdb_init_ual(&line->ual, id, gcMdbUalLine);
}

void MDB_uline_optional_info_init(MDB_uline_optional_info_type* info)
{
    // Must come before the first fetch of node info, which takes any block that is not null as its
    // own. It frees nothing, so it is not a way to empty an info in use.
    info->count = 0;
    info->block = nullptr;
}

MDB_uline_node_info_type*
MDB_uline_optional_info_set_fetch_node_info(MDB_uline_optional_info_type* info)
{
    if (!info)
        std::abort();
    // Allocated on first use with zeroed entries, and the same block is returned from then on. The
    // result is null when memory runs out, and info remains its owner.
    if (!info->block)
        info->block = new (std::nothrow) MDB_uline_node_info_type[gcMdbNodeInfoEntries]();
    return info->block;
}

void MDB_uline_optional_info_free(MDB_uline_optional_info_type* info)
{
    delete[] info->block;
    info->block = nullptr;
    info->count = 0;
}

int mdb_get_basic_ual(MDB_work_area_tag_type* wa, std::uint16_t subdiv, std::uint8_t section,
                      std::uint32_t number, std::uint16_t cap, mdb_ual_type_tag* r)
{
    // The wanted record is reached by reading the headers before it, each of which gives the
    // length of its record. A good scan leaves the cursor on the record after the wanted one.
    int status = LinesLoad(wa, subdiv);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_rgn_section_type& sec = wa->subdiv.sections[section];
    // Number 0 has to be turned away here, because the checkpoint arithmetic subtracts 1 from it.
    if (sec.length == 0 || number == 0)
        return MDB_STATUS_NOTHING;
    const std::uint32_t end = sec.start + sec.length;
    LinesSeek(wa, section, number);
    std::uint8_t head[10] = {};
    std::uint32_t header = 0;
    std::uint32_t stream_length = 0;
    for (;;)
    {
        const std::uint32_t at = sec.next_offset;
        // Ending exactly at the section's end means there is no such record. A rest too short for
        // a header is a failure instead.
        if (at >= end)
            return MDB_STATUS_NOTHING;
        if (at + 9 > end)
            return MDB_STATUS_FAILURE;
        status = LinesReadRgn(wa, at, head, std::min<std::uint32_t>(10, end - at));
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Bit 7 of the first byte says that the stream length takes two bytes, which makes the
        // header 10 bytes long.
        header = head[0] & 0x80 ? 10 : 9;
        if (at + header > end)
            return MDB_STATUS_FAILURE;
        // The stored length is one less than the stream's. A header byte of 12 means 13 bytes, so
        // the whole record takes 9 + 13 = 22.
        stream_length =
            head[8] + (header == 10 ? static_cast<std::uint32_t>(head[9]) << 8 : 0u) + 1;
        if (std::uint64_t{at} + header + stream_length > end)
            return MDB_STATUS_FAILURE;
        // Marked only after the bounds tests, so a checkpoint never points at a damaged record. On
        // a failure above, the cursor also stays on that record.
        LinesMark(wa, section, sec.next_number, at);
        sec.next_offset = at + header + stream_length;
        if (sec.next_number++ == number)
            break;
    }
    const std::uint32_t stream_at = sec.next_offset - stream_length;
    const std::uint32_t raw = head[1] | static_cast<std::uint32_t>(head[2]) << 8 |
                              static_cast<std::uint32_t>(head[3]) << 16;
    r->type = head[0] & 0x7F;
    r->label = raw;
    const bool is_line = section == MDB_SECTION_LINES;
    // Tested before any point is unpacked, which keeps rejected records cheap. The cursor has
    // already passed the record, so the walk can simply go on.
    if (const mpl::Filter_t* filter = wa->search.active_filter;
        filter && !filter->has(is_line ? r->type & 0x3F : r->type, 0))
        return MDB_STATUS_NOTHING;
    // The top bit of cap is not part of the point count. A count of 0 asks for type and label
    // only, and 1 for the first point without unpacking the stream.
    const std::uint16_t wanted = cap & 0x7FFF;
    if (wanted == 0)
        return MDB_STATUS_SUCCESS;
    // Header deltas count in units of the subdivision's resolution: with 24 bits the shift is 8,
    // so a delta of 3 lies 768 from the centre. Longitude is stored before latitude.
    const std::uint32_t shift = 32u - wa->subdiv.bits;
    const scposn_type first = {
        LinesAddShifted(wa->subdiv.centre.lat, static_cast<std::int16_t>(head[6] | head[7] << 8),
                        shift),
        LinesAddShifted(wa->subdiv.centre.lon, static_cast<std::int16_t>(head[4] | head[5] << 8),
                        shift)};
    if (wanted == 1)
    {
        // Appended, not assigned, so the list must come in empty, as mdb_init_ual leaves it.
        status = mdb_posn_list_append(&r->points, first);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        LinesBoxOfPoint(r, first);
        return MDB_STATUS_SUCCESS;
    }
    const std::uint64_t position =
        std::uint64_t{wa->rgn.rgn_data_offset} + wa->subdiv.rgn_offset + stream_at;
    if (position + stream_length > gcLinesMaxOffset)
        return MDB_STATUS_FAILURE;
    mdb_fseek(wa->rgn.rgn_file, static_cast<std::int32_t>(position), 0);
    MDB_unpck_dlts_ws_type ws = {};
    ws.bits = wa->subdiv.bits;
    // For a line with both top label bits set, the stream carries an extra bit, and cap chooses
    // whether it goes into the latitude.
    if (is_line && (raw & 0xC00000) == 0xC00000)
        ws.flags = gcMdbDltExtraBit | (cap & gcMdbCapExtraInLat ? gcMdbDltExtraInLat : 0);
    ws.bytes_left = static_cast<std::int32_t>(stream_length);
    ws.start_lat = first.lat;
    ws.start_lon = first.lon;
    ws.work_area = wa;
    r->points.count = 0;
    const std::uint32_t n = mdb_unpck_dlts(&ws, &r->points, 0, 0);
    if (n == 0 || r->points.count == 0)
        return MDB_STATUS_LIMIT;
    r->box = {ws.north, ws.east, ws.south, ws.west};
    if (wa->subdiv.precision != 0)
    {
        status = LinesRefine(wa, section, number, r);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // Cut only after refining, which compares the full point counts. The box still covers the
    // whole line even when fewer points are returned.
    r->points.count = std::min<std::uint32_t>(r->points.count, wanted);
    r->extra_flag = ws.extra_flag;
    return MDB_STATUS_SUCCESS;
}

int MDB_get_1st_line(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                     MDB_aux_info_tag_type* aux)
{
    return MDB_get_1st_line_ex(wa, line, cap, aux, nullptr);
}

int MDB_get_1st_line_ex(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                        MDB_aux_info_tag_type* aux, MDB_uline_optional_info_type* info)
{
    if (!wa || !line)
        return MDB_STATUS_FAILURE;
    MDB_search_state_type& s = wa->search;
    // When no type of the filter occurs in the map, the search ends here and its state is not
    // reset.
    if (!mdb_filter_in_flist(wa, &wa->line_filter, &wa->tre.line_types, &wa->tre.ext_line_types,
                             gcLinesRegionCapacity, &s.line_flist_cache))
        return MDB_STATUS_NOTHING;
    const std::uint32_t mask = mdb_bld_rgn_fltr_mask(wa, &s.line_flist_cache, &wa->line_filter);
    int status = mdb_reset_srch_wa(wa);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Stored after the reset, so the walk starts with the mask of this filter whatever the reset
    // did to the search state.
    s.region_mask = mask;
    status = mdb_start_single_subdiv(wa, &s.line_cursor);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return MDB_get_nxt_line_ex(wa, line, cap, aux, info);
}

int MDB_get_nxt_line(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                     MDB_aux_info_tag_type* aux)
{
    return MDB_get_nxt_line_ex(wa, line, cap, aux, nullptr);
}

int MDB_get_nxt_line_ex(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                        MDB_aux_info_tag_type* aux, MDB_uline_optional_info_type* info)
{
    if (!wa || !line)
        return MDB_STATUS_FAILURE;
    // The filter is active only during the walk and is cleared on each way out of it, so that
    // later reads by id are not filtered.
    wa->search.active_filter = &wa->line_filter;
    const int status = LinesNext(wa, line, cap, aux, info);
    wa->search.active_filter = nullptr;
    return status;
}

int MDB_get_line(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                 MDB_aux_info_tag_type* aux)
{
    return MDB_get_line_ex(wa, line, cap, aux, nullptr);
}

int MDB_get_line_ex(MDB_work_area_tag_type* wa, MDB_uline_type* line, std::uint16_t cap,
                    MDB_aux_info_tag_type* aux, MDB_uline_optional_info_type* info)
{
    if (!wa || !line)
        return MDB_STATUS_FAILURE;
    // A line asked for by id is returned whatever its type, so no filter may be active.
    wa->search.active_filter = nullptr;
    if (line->ual.id & gcMdbLineRoadRef)
    {
        const auto subdiv = static_cast<std::uint16_t>(line->ual.id >> 16);
        int status = LinesLoad(wa, subdiv);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_get_road_ref(wa, line->ual.id & 0xFFF);
        if (status != MDB_STATUS_SUCCESS)
        {
            // A failed lookup still hands back a reset line that keeps its id, with no data left
            // from an earlier read.
            MDB_init_line(line, line->ual.id);
            if (aux)
                *aux = {};
            return status;
        }
        // The shape is fetched with the resolution level of the line's own subdivision, as an id
        // may name one of another level than the search. The search's level is put back whether or
        // not the fetch succeeds.
        const std::uint8_t level = wa->search.rsltn_level;
        wa->search.rsltn_level = wa->subdiv.level;
        status = LinesFetchRoadRef(wa, line, cap, aux, info);
        wa->search.rsltn_level = level;
        return status;
    }
    return LinesRead(wa, line, cap, aux);
}
