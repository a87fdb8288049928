/*
 * Answers questions about named trails from several open databases at once. MDB_init_named_trail
 * fills the slots of a work area that the other calls read and MDB_close_named_trail empties. The
 * searches go through the slots in turn and join the slot number to the id stored in the file; the
 * calls for one trail take such an id, find its database through TrailSlotDb and mask it back to
 * the stored id. The search by box narrows first by the trails' own boxes, then by segment
 * origins.
 */
#include "UNT/MDB/sql/mdb_NamedTrail.h"

#include "GLO/glo_Assert.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/sql/mdb_NamedTrailQuery.h"
#include "UNT/MDB/sql/mdb_SqlLookup.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace mdb
{
// Turns two longitude edges, which may lie outside 32 bits after widening, into bounds for a
// query. A plain box from 2147480000 to 2147490000 spans 10000; its east edge wraps to
// -2147477296, below the west edge, so the range comes back split.
TrailLonRange_t TrailLonRange(std::int64_t west, std::int64_t east, bool crosses)
{
    constexpr std::int64_t circle = std::int64_t{1} << 32;
    const std::int64_t span = east - west + (crosses ? circle : 0);
    // From this span on the range holds every 32-bit longitude. Without the early return, a span
    // of the full circle plus 10 would wrap into the small range from w to w + 10.
    if (span >= circle - 1)
        return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                false};
    const auto wrapped = [](std::int64_t lon)
    { return static_cast<std::int32_t>(static_cast<std::uint32_t>(lon)); };
    const std::int32_t w = wrapped(west);
    const std::int32_t e = wrapped(east);
    return {w, e, w > e};
}

// Both forms take west and then east as two parameters, so the bind positions do not depend on the
// form. A split range needs OR, since no longitude lies both above its west and below its east.
const char* TrailLonTest(const TrailLonRange_t& range)
{
    return range.split ? "( org_pnt_lon >= ? OR org_pnt_lon <= ? )" : "org_pnt_lon BETWEEN ? AND ?";
}
} // namespace mdb

namespace
{
// 1000 m in semicircles on an equator of 40 075 016.6856 m.
constexpr double gcTrailSegMargin = 107173.18796639713;

const char* const gcTrailBoxQuery =
    "SELECT DISTINCT id, min_lat, max_lat, min_lon, max_lon FROM trails";
// Read by column position: MDB_get_trail_info takes 0 to 4, and MDB_get_trail_icon takes the icon
// length from 5.
const char* const gcTrailInfoQuery =
    "SELECT id, difficult, color, name, description, icon FROM trails WHERE id = ?";
const char* const gcTrailIconQuery = "SELECT icon FROM trails WHERE id = ?";
const char* const gcTrailBboxQuery =
    "SELECT min_lat, min_lon, max_lat, max_lon FROM trails WHERE id = ?";
// A backslash in the pattern makes the next character literal.
const char* const gcTrailNameQuery = "SELECT DISTINCT id FROM trails WHERE name LIKE ? ESCAPE '\\'";
// The condition must stay equal to that of gcTrailLinkQuery, so that the total from a sizing call
// matches the number of ids the listing yields.
const char* const gcTrailLinkCountQuery =
    "SELECT COUNT(DISTINCT trail_id) FROM trail_segs WHERE map_id = ? AND link_id = ?"
    " AND org_node_id = ? AND dst_node_id = ?";
const char* const gcTrailLinkQuery =
    "SELECT DISTINCT trail_id FROM trail_segs WHERE map_id = ? AND link_id = ?"
    " AND org_node_id = ? AND dst_node_id = ?";

// The nearest segment origin in the box of each candidate trail of a file that has one, in
// one query rather than one a trail. The stored ids enter the query as the digits the program
// writes for them.
std::string TrailDistanceQuery(const mdb::TrailLonRange_t& range,
                               const std::vector<std::uint32_t>& storedIds)
{
    // A named parameter used several times counts once, so longitude is parameter 0, latitude 1,
    // and the question marks are 2 to 5. The squared distance is enough for sorting, so no root is
    // taken.
    std::string query =
        std::string("SELECT trail_id, MIN( ( org_pnt_lon - @ORI_LON_TRAIL_DIST )*( org_pnt_lon - "
                    "@ORI_LON_TRAIL_DIST ) + ( org_pnt_lat - @ORI_LAT_TRAIL_DIST )*( "
                    "org_pnt_lat - @ORI_LAT_TRAIL_DIST ) ) FROM trail_segs WHERE ") +
        mdb::TrailLonTest(range) + " AND org_pnt_lat BETWEEN ? AND ? AND trail_id IN (";
    for (std::size_t i = 0; i < storedIds.size(); ++i)
        query += (i == 0 ? "" : ",") + std::to_string(storedIds[i]);
    return query + ") GROUP BY trail_id";
}

// Selects by the origin of a segment only, which is why the caller widens the box. The parameters
// are trail, west, east, south, north.
std::string TrailSegsQuery(const mdb::TrailLonRange_t& range)
{
    return std::string("SELECT map_id, link_id, trail_id, org_node_id, dst_node_id, org_pnt_lat,"
                       " org_pnt_lon, dst_pnt_lat, dst_pnt_lon FROM trail_segs"
                       " WHERE trail_id = ? AND ") +
           mdb::TrailLonTest(range) + " AND org_pnt_lat BETWEEN ? AND ?";
}

struct TrailCandidate_t
{
    std::uint32_t id;
    std::int64_t distance;
};

bool TrailBindLink(SQL_stmt_struct* statement, std::uint32_t map, std::uint32_t link,
                   std::uint32_t org, std::uint32_t dst)
{
    return SQL_bind_uint32(statement, 0, map) == SQL_STATUS_OK &&
           SQL_bind_uint32(statement, 1, link) == SQL_STATUS_OK &&
           SQL_bind_uint32(statement, 2, org) == SQL_STATUS_OK &&
           SQL_bind_uint32(statement, 3, dst) == SQL_STATUS_OK;
}

// The candidates of one slot whose boxes overlap the box; false when the query did not run.
bool TrailBoxCandidates(SQL_dbhndl_struct* db, std::uint32_t slot, const MDB_bbox_type* box,
                        std::vector<std::uint32_t>& candidates)
{
    const mdb::TrailStatement_t trails(db, gcTrailBoxQuery);
    if (!trails.Prepared())
        return false;
    while (SQL_step(trails) == SQL_STATUS_ROW)
    {
        // Latitudes first: most trails of a file lie north or south of a search box, and
        // their longitudes need not be read.
        const std::int32_t south = SQL_read_sint32(trails, 1);
        const std::int32_t north = SQL_read_sint32(trails, 2);
        if (north < box->south || box->north < south)
            continue;
        // Members are filled as north, east, south, west, hence max_lon (column 4) before min_lon
        // (column 3).
        const MDB_bbox_type trailBox{north, SQL_read_sint32(trails, 4), south,
                                     SQL_read_sint32(trails, 3)};
        std::uint8_t overlap = 0;
        MDB_bbxs_ovrlp(&trailBox, box, &overlap);
        if (overlap)
            candidates.push_back(mdb::TrailIdOfSlot(slot, SQL_read_uint32(trails, 0)));
    }
    return true;
}

// Keeps the candidates of one slot that have a segment origin in the box, with the squared
// distance of the nearest one, in the order of the candidates.
void TrailKeepNearest(SQL_dbhndl_struct* db, const MDB_bbox_type* box, const scposn_type* position,
                      const std::vector<std::uint32_t>& candidates,
                      std::vector<TrailCandidate_t>& kept)
{
    const mdb::TrailLonRange_t range =
        mdb::TrailLonRange(box->west, box->east, box->west > box->east);
    std::vector<std::uint32_t> storedIds;
    storedIds.reserve(candidates.size());
    for (const std::uint32_t id : candidates)
        storedIds.push_back(id & mdb::gcTrailLowIdMask);
    // DISTINCT in the box query covers whole rows, so an id can come back with two different
    // boxes. std::unique drops only neighbours, hence the sort: 9, 4, 9 becomes 4, 9.
    std::sort(storedIds.begin(), storedIds.end());
    storedIds.erase(std::unique(storedIds.begin(), storedIds.end()), storedIds.end());
    const mdb::TrailStatement_t nearest(db, TrailDistanceQuery(range, storedIds).c_str());
    if (!nearest.Prepared() || SQL_bind_sint32(nearest, 0, position->lon) != SQL_STATUS_OK ||
        SQL_bind_sint32(nearest, 1, position->lat) != SQL_STATUS_OK ||
        SQL_bind_sint32(nearest, 2, range.west) != SQL_STATUS_OK ||
        SQL_bind_sint32(nearest, 3, range.east) != SQL_STATUS_OK ||
        SQL_bind_sint32(nearest, 4, box->south) != SQL_STATUS_OK ||
        SQL_bind_sint32(nearest, 5, box->north) != SQL_STATUS_OK)
        return;
    std::unordered_map<std::uint32_t, std::int64_t> distances;
    // A trail without an origin in the box has no row here and so drops out in the loop below.
    while (SQL_step(nearest) == SQL_STATUS_ROW)
        if (!SQL_is_null(nearest, 1))
            distances.emplace(SQL_read_uint32(nearest, 0), SQL_read_sint64(nearest, 1));
    // Going through candidates instead of the map gives a fixed order, which decides between equal
    // distances in the later stable sort.
    for (const std::uint32_t id : candidates)
    {
        const auto found = distances.find(id & mdb::gcTrailLowIdMask);
        if (found != distances.end())
            kept.push_back({id, found->second});
    }
}

// The widened box edge, formed in double precision and cut toward zero.
std::int64_t TrailWidened(std::int32_t edge, double margin)
{
    // A double holds every 32-bit edge exactly, and the result needs 64 bits: 2147483647 plus the
    // margin gives 2147590820.
    return static_cast<std::int64_t>(std::trunc(static_cast<double>(edge) + margin));
}
} // namespace

int MDB_init_named_trail(MDB_named_trail_wa_type* wa)
{
    if (wa == nullptr)
        return 1;
    // Clears every slot before anything can fail, so that closing after a failure meets no stale
    // handle. An area still open must be closed first, as its handles are overwritten here.
    std::memset(wa->dbs, 0, sizeof wa->dbs);
    wa->count = 0;
    std::uint32_t files = 0;
    if (!SQL_get_num_db_by_class(SQL_DB_CLASS_NAMED_TRAILS, &files) || files == 0)
        return 3;
    std::uint32_t index = 0;
    // The capacity is tested first, so files beyond MDB_NAMED_TRAIL_MAX_DBS are left out without
    // an error.
    while (wa->count < MDB_NAMED_TRAIL_MAX_DBS &&
           SQL_get_next_db_by_class(SQL_DB_CLASS_NAMED_TRAILS, &index))
    {
        SQL_dbhndl_struct* db = nullptr;
        if (!MDB_open_db_idx(index, &db))
        {
            // This handle is not in the area yet, so it is closed on its own. One file that does
            // not open fails the whole call, and the files opened before it are closed again.
            SQL_close(&db);
            MDB_close_named_trail(wa);
            return 1;
        }
        // The position in dbs becomes the slot part of a trail id, so an id holds only while the
        // area has the same files in the same order.
        wa->dbs[wa->count] = {db, index};
        ++wa->count;
    }
    if (wa->count == 0)
    {
        MDB_close_named_trail(wa);
        return 3;
    }
    return 0;
}

int MDB_close_named_trail(MDB_named_trail_wa_type* wa)
{
    if (wa == nullptr)
        return 1;
    int status = 0;
    for (unsigned slot = 0; slot < wa->count && slot < MDB_NAMED_TRAIL_MAX_DBS; ++slot)
    {
        if (wa->dbs[slot].db == nullptr && status == 0)
            status = 1;
        SQL_close(&wa->dbs[slot].db);
        wa->dbs[slot].db_idx = 0;
    }
    // A handle at or past count means that count and slots disagree; it is closed and reported as
    // 1.
    if (status == 0)
        for (unsigned slot = wa->count; slot < MDB_NAMED_TRAIL_MAX_DBS; ++slot)
            if (wa->dbs[slot].db != nullptr)
            {
                SQL_close(&wa->dbs[slot].db);
                wa->dbs[slot].db_idx = 0;
                status = 1;
            }
    wa->count = 0;
    return status;
}

std::uint8_t MDB_named_trail_is_open(const MDB_named_trail_wa_type* wa)
{
    return wa != nullptr && wa->count > 0 ? 1 : 0;
}

int MDB_find_named_trail_ids(const MDB_named_trail_wa_type* wa, const MDB_bbox_type* box,
                             const scposn_type* position, std::uint32_t* ids,
                             std::uint32_t capacity, std::uint32_t* count)
{
    // *count is not written when the arguments are refused, unlike in the searches by name and by
    // link.
    if (ids == nullptr || box == nullptr || position == nullptr || count == nullptr ||
        !MDB_named_trail_is_open(wa))
        return 1;
    bool ran = false;
    std::vector<TrailCandidate_t> kept;
    try
    {
        kept.reserve(100);
        std::vector<std::uint32_t> candidates;
        for (std::uint32_t slot = 0; slot < wa->count; ++slot)
        {
            candidates.clear();
            if (!TrailBoxCandidates(wa->dbs[slot].db, slot, box, candidates))
                continue;
            ran = true;
            if (!candidates.empty())
                TrailKeepNearest(wa->dbs[slot].db, box, position, candidates, kept);
        }
    }
    catch (const std::bad_alloc&)
    {
        *count = 0;
        return 2;
    }
    // Each slot was read on its own, so the results are sorted together before the cut to
    // capacity: with 25 kept and room for 10, the ten nearest of all files are stored. Equal
    // distances stay in slot order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const TrailCandidate_t& a, const TrailCandidate_t& b)
                     { return a.distance < b.distance; });
    const std::uint32_t stored =
        static_cast<std::uint32_t>(std::min<std::size_t>(capacity, kept.size()));
    for (std::uint32_t i = 0; i < stored; ++i)
        ids[i] = kept[i].id;
    *count = stored;
    return ran ? 0 : 1;
}

// The pattern goes to LIKE unchanged, so wildcards come from the caller: %lake% finds the word
// anywhere in a name. Ids come in slot order, and later slots are not searched once the array is
// full. With capacity 0 no query runs, and that counts as success.
int MDB_find_trails_by_name(const MDB_named_trail_wa_type* wa, const char* pattern,
                            std::uint32_t* ids, std::uint32_t capacity, std::uint32_t* count)
{
    if (count == nullptr)
        return 1;
    *count = 0;
    if (ids == nullptr || pattern == nullptr || !MDB_named_trail_is_open(wa))
        return 1;
    bool ran = false;
    for (std::uint32_t slot = 0; slot < wa->count && *count < capacity; ++slot)
    {
        const mdb::TrailStatement_t byName(wa->dbs[slot].db, gcTrailNameQuery);
        if (!byName.Prepared() || SQL_bind_text_utf8(byName, 0, pattern) != SQL_STATUS_OK)
            continue;
        ran = true;
        while (*count < capacity && SQL_step(byName) == SQL_STATUS_ROW)
            ids[(*count)++] = mdb::TrailIdOfSlot(slot, SQL_read_uint32(byName, 0));
    }
    return ran || capacity == 0 ? 0 : 1;
}

// Counts first and lists second. With capacity 0 or no array, *count is the total, so a caller can
// size its array; otherwise it is the number stored. Slots with 2 and 3 trails give 5, but 4 with
// capacity 4. A link matches only with its two nodes in the given order.
int MDB_find_trails_by_link(const MDB_named_trail_wa_type* wa, std::uint32_t map_id,
                            std::uint32_t link_id, std::uint32_t org_node_id,
                            std::uint32_t dst_node_id, std::uint32_t* ids, std::uint32_t capacity,
                            std::uint32_t* count)
{
    if (count == nullptr)
        return 1;
    *count = 0;
    if (!MDB_named_trail_is_open(wa))
        return 1;
    bool ran = false;
    for (std::uint32_t slot = 0; slot < wa->count; ++slot)
    {
        const mdb::TrailStatement_t counted(wa->dbs[slot].db, gcTrailLinkCountQuery);
        if (!counted.Prepared() ||
            !TrailBindLink(counted, map_id, link_id, org_node_id, dst_node_id))
            continue;
        ran = true;
        if (SQL_step(counted) == SQL_STATUS_ROW)
            *count += SQL_read_uint32(counted, 0);
    }
    if (!ran)
        return 1;
    if (capacity == 0 || ids == nullptr)
        return 0;
    *count = 0;
    for (std::uint32_t slot = 0; slot < wa->count && *count < capacity; ++slot)
    {
        const mdb::TrailStatement_t listed(wa->dbs[slot].db, gcTrailLinkQuery);
        if (!listed.Prepared() || !TrailBindLink(listed, map_id, link_id, org_node_id, dst_node_id))
            continue;
        while (*count < capacity && SQL_step(listed) == SQL_STATUS_ROW)
            ids[(*count)++] = mdb::TrailIdOfSlot(slot, SQL_read_uint32(listed, 0));
    }
    return 0;
}

// info->id is the id stored in the file, without the slot, so the caller must keep trail_id for
// further calls. A trail with no row also returns 0; both lengths are then 0 and the other fields
// are unchanged.
int MDB_get_trail_info(const MDB_named_trail_wa_type* wa, std::uint32_t trail_id,
                       MDB_trail_type* info)
{
    if (info == nullptr)
        return 1;
    info->name_len = 0;
    info->desc_len = 0;
    SQL_dbhndl_struct* const db = mdb::TrailSlotDb(wa, trail_id);
    if (db == nullptr)
        return 1;
    const mdb::TrailStatement_t row(db, gcTrailInfoQuery);
    if (!row.Prepared() ||
        SQL_bind_uint32(row, 0, trail_id & mdb::gcTrailLowIdMask) != SQL_STATUS_OK)
        return 1;
    if (SQL_step(row) == SQL_STATUS_ROW)
    {
        info->id = SQL_read_uint32(row, 0);
        info->difficulty = SQL_read_uint32(row, 1);
        info->color = SQL_read_uint32(row, 2);
        info->name_len = copy_sql_string(SQL_read_text_utf8(row, 3), info->name, sizeof info->name);
        info->desc_len = copy_sql_string(SQL_read_text_utf8(row, 4), info->desc, sizeof info->desc);
    }
    return 0;
}

// Serves as a size query and as a read. *icon_size, if given, is set whatever the outcome, and a
// size of 0 stops after that. A buffer that is too small gives 2: an icon of 4096 bytes with size
// 1024 copies nothing and reports 4096.
int MDB_get_trail_icon(const MDB_named_trail_wa_type* wa, std::uint32_t trail_id, void* destination,
                       std::uint32_t size, std::uint32_t* icon_size)
{
    int status = 1;
    std::uint32_t length = 0;
    SQL_dbhndl_struct* const db = trail_id != 0 ? mdb::TrailSlotDb(wa, trail_id) : nullptr;
    if (db != nullptr)
    {
        const mdb::TrailStatement_t row(db, gcTrailInfoQuery);
        if (row.Prepared() &&
            SQL_bind_uint32(row, 0, trail_id & mdb::gcTrailLowIdMask) == SQL_STATUS_OK)
        {
            status = 0;
            if (SQL_step(row) == SQL_STATUS_ROW)
                length = SQL_read_blob_len(row, 5);
        }
    }
    if (icon_size != nullptr)
        *icon_size = length;
    if (status != 0 || size == 0)
        return status;
    if (size < length)
        return 2;
    if (destination == nullptr || length == 0)
        return 0;
    const mdb::TrailStatement_t icon(db, gcTrailIconQuery);
    if (icon.Prepared() &&
        SQL_bind_uint32(icon, 0, trail_id & mdb::gcTrailLowIdMask) == SQL_STATUS_OK &&
        SQL_step(icon) == SQL_STATUS_ROW)
    {
        // Never more than this read holds, should the file have changed since the first.
        const void* bytes = SQL_read_blob(icon, 0);
        const std::uint32_t held = std::min(length, SQL_read_blob_len(icon, 0));
        if (bytes != nullptr)
            std::memcpy(destination, bytes, held);
    }
    return 0;
}

// Unlike in MDB_get_trail_info, a trail with no row is a failure here, and box is then left
// unwritten.
int MDB_get_trail_bbox(const MDB_named_trail_wa_type* wa, std::uint32_t trail_id,
                       MDB_bbox_type* box)
{
    SQL_dbhndl_struct* const db = mdb::TrailSlotDb(wa, trail_id);
    if (db == nullptr || box == nullptr)
        return 1;
    const mdb::TrailStatement_t row(db, gcTrailBboxQuery);
    if (!row.Prepared() ||
        SQL_bind_uint32(row, 0, trail_id & mdb::gcTrailLowIdMask) != SQL_STATUS_OK ||
        SQL_step(row) != SQL_STATUS_ROW)
        return 1;
    box->south = SQL_read_sint32(row, 0);
    box->west = SQL_read_sint32(row, 1);
    box->north = SQL_read_sint32(row, 2);
    box->east = SQL_read_sint32(row, 3);
    return 0;
}

int MDB_iterate_trail_segs(const MDB_named_trail_wa_type* wa, std::uint32_t trail_id,
                           MDB_trail_seg_cb_type callback, void* user, const MDB_bbox_type* box)
{
    SQL_dbhndl_struct* const db = mdb::TrailSlotDb(wa, trail_id);
    if (db == nullptr || callback == nullptr || box == nullptr)
        return 1;
    // The query tests only where a segment begins, so the box grows by the margin to catch those
    // that start just outside and run into it. Crossing is judged on the original edges: west
    // 100000 and east 50000 widen to -7173 and 157173, which alone would look like a small plain
    // box, but with the flag become the whole circle.
    const mdb::TrailLonRange_t range =
        mdb::TrailLonRange(TrailWidened(box->west, -gcTrailSegMargin),
                           TrailWidened(box->east, gcTrailSegMargin), box->west > box->east);
    const mdb::TrailStatement_t segs(db, TrailSegsQuery(range).c_str());
    if (!segs.Prepared() ||
        SQL_bind_uint32(segs, 0, trail_id & mdb::gcTrailLowIdMask) != SQL_STATUS_OK ||
        SQL_bind_sint32(segs, 1, range.west) != SQL_STATUS_OK ||
        SQL_bind_sint32(segs, 2, range.east) != SQL_STATUS_OK ||
        SQL_bind_row_id(segs, 3, TrailWidened(box->south, -gcTrailSegMargin)) != SQL_STATUS_OK ||
        SQL_bind_row_id(segs, 4, TrailWidened(box->north, gcTrailSegMargin)) != SQL_STATUS_OK)
        return 1;
    while (SQL_step(segs) == SQL_STATUS_ROW)
    {
        // Filled in the column order of TrailSegsQuery. The segment lives for one call, so the
        // callback must copy what it wants to keep; returning 0 ends the walk, and the result is
        // still 0.
        const MDB_trail_seg_type segment{
            SQL_read_uint32(segs, 0), SQL_read_uint32(segs, 1), SQL_read_uint32(segs, 2),
            SQL_read_uint32(segs, 3), SQL_read_uint32(segs, 4), SQL_read_sint32(segs, 5),
            SQL_read_sint32(segs, 6), SQL_read_sint32(segs, 7), SQL_read_sint32(segs, 8)};
        if (callback(&segment, user) == 0)
            break;
    }
    return 0;
}

// Copies whole UTF-8 characters only and returns the byte length of the source, not of the copy,
// so a caller can see that text was cut. Three ASCII letters and a two-byte character in a field
// of size 5 leave the three letters and return 5.
std::uint32_t copy_sql_string(const char* text, char* field, std::uint32_t size)
{
    glo::Assert(size > 0, __FILE__, __LINE__);
    if (text == nullptr)
    {
        field[0] = '\0';
        return 0;
    }
    const std::size_t length = std::strlen(text);
    std::size_t at = 0;
    while (at < length)
    {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t bytes = lead < 0x80   ? 1
                                  : lead < 0xC0 ? 0
                                  : lead < 0xE0 ? 2
                                  : lead < 0xF0 ? 3
                                                : 4;
        // A continuation byte cannot begin a character; a sequence must be whole.
        if (bytes == 0 || bytes > length - at)
            break;
        bool whole = true;
        for (std::size_t i = 1; i < bytes; ++i)
            whole = whole && (static_cast<unsigned char>(text[at + i]) & 0xC0) == 0x80;
        // The >= keeps one byte free for the terminator. A broken sequence ends the copy, and the
        // characters before it are kept.
        if (!whole || at + bytes >= size)
            break;
        at += bytes;
    }
    std::memcpy(field, text, at);
    field[at] = '\0';
    return static_cast<std::uint32_t>(length);
}
