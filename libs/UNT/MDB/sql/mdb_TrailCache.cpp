/*
 * Answers whether a road link belongs to a named trail by scanning one tile of trail segments held
 * in the caller's buffer. A look-up searches the tile table for the position; on a miss it runs a
 * query that writes the segments straight behind the last tile, dropping old tiles until there is
 * room. Adding and dropping both rely on the tiles lying packed in table order, because the end of
 * the last tile is taken as the start of the free space. The work area has to be opened first,
 * since that clears the header these steps read and opens the trail files the query needs.
 */
#include "UNT/MDB/sql/mdb_TrailCache.h"

#include "UNT/MDB/sql/mdb_NamedTrailQuery.h"

#include <cstring>
#include <string>

namespace
{
// Header fields of the arena.
constexpr std::uint32_t gcPtrailSizeAt = 0;
constexpr std::uint32_t gcPtrailCounterAt = 4;
// The tile count is the single byte at this offset, with three pad bytes behind it, which is why
// the table stops at 255 entries.
constexpr std::uint32_t gcPtrailTilesAt = 8;
constexpr std::uint32_t gcPtrailTableAt = 12;
// Fields of a tile head.
constexpr std::uint32_t gcPtrailLatAt = 0;
constexpr std::uint32_t gcPtrailLonAt = 4;
constexpr std::uint32_t gcPtrailStampAt = 8;
constexpr std::uint32_t gcPtrailRecordsAt = 12;
constexpr std::uint32_t gcPtrailFirstAt = 16;
constexpr std::uint32_t gcPtrailRecordSize = sizeof(MDB_trail_adj_type);

// 12 + 4 * 255 = 1032: the table ends exactly where the first tile begins.
static_assert(gcPtrailTableAt + 4 * RTE_PTRAIL_MAX_TILES == RTE_PTRAIL_HEADER_SIZE);
// Tile sizes are 20 + 16 * n, so with the header's 1032 bytes each tile and record starts on a
// multiple of 4, as the query's record pointer needs.
static_assert(gcPtrailRecordSize == 16);

// Fields are copied in and out with memcpy, so the byte buffer is not accessed through an integer
// pointer.
std::uint32_t PtrailGet(const std::uint8_t* buffer, std::uint32_t at)
{
    std::uint32_t value;
    std::memcpy(&value, buffer + at, sizeof value);
    return value;
}

void PtrailPut(std::uint8_t* buffer, std::uint32_t at, std::uint32_t value)
{
    std::memcpy(buffer + at, &value, sizeof value);
}

std::uint32_t PtrailTile(const std::uint8_t* buffer, std::uint32_t index)
{
    return PtrailGet(buffer, gcPtrailTableAt + 4 * index);
}

// The first byte behind the tile's records.
std::uint32_t PtrailTileEnd(const std::uint8_t* buffer, std::uint32_t tile)
{
    // A tile at 1032 with 3 records has its first record at 1052 and ends at 1052 + 3 * 16 = 1100.
    return PtrailGet(buffer, tile + gcPtrailFirstAt) +
           PtrailGet(buffer, tile + gcPtrailRecordsAt) * gcPtrailRecordSize;
}

bool PtrailTileHolds(const std::uint8_t* buffer, std::uint32_t tile, std::int32_t lat,
                     std::int32_t lon)
{
    // In 64 bits: the last tile before the meridian ends at 2^31.
    const std::int64_t south = static_cast<std::int32_t>(PtrailGet(buffer, tile + gcPtrailLatAt));
    const std::int64_t west = static_cast<std::int32_t>(PtrailGet(buffer, tile + gcPtrailLonAt));
    return south <= lat && lat < south + RTE_PTRAIL_TILE_SPAN && west <= lon &&
           lon < west + RTE_PTRAIL_TILE_SPAN;
}

// The tile of the table that holds the position, or RTE_PTRAIL_MAX_TILES.
std::uint32_t PtrailFindTile(const std::uint8_t* buffer, std::int32_t lat, std::int32_t lon)
{
    const std::uint32_t tiles = buffer[gcPtrailTilesAt];
    for (std::uint32_t index = 0; index < tiles; ++index)
        if (PtrailTileHolds(buffer, PtrailTile(buffer, index), lat, lon))
            return index;
    // Not a valid index, as the table's indices run from 0 to 254.
    return RTE_PTRAIL_MAX_TILES;
}

// Marks the tile as the one used last. The counter moves on after each stamp, so stamps differ
// until it wraps at 2^32.
void PtrailStamp(std::uint8_t* buffer, std::uint32_t tile)
{
    const std::uint32_t counter = PtrailGet(buffer, gcPtrailCounterAt);
    PtrailPut(buffer, tile + gcPtrailStampAt, counter);
    PtrailPut(buffer, gcPtrailCounterAt, counter + 1);
}

// Drops the least recently used tile (the first of equals) and moves the later ones down over
// it, so that the free space stays one block at the end.
void PtrailEvict(std::uint8_t* buffer)
{
    // At least one tile must be present, or tiles - 1 below wraps around; the caller checks the
    // count first.
    const std::uint32_t tiles = buffer[gcPtrailTilesAt];
    const std::uint32_t counter = PtrailGet(buffer, gcPtrailCounterAt);
    std::uint32_t oldest = 0;
    std::uint32_t oldestAge = 0;
    for (std::uint32_t index = 0; index < tiles; ++index)
    {
        // The unsigned difference stays right when the counter has wrapped: counter 2 and stamp
        // 0xFFFFFFFF give age 3, where comparing the stamps themselves would take that tile for
        // the newest.
        const std::uint32_t age =
            counter - PtrailGet(buffer, PtrailTile(buffer, index) + gcPtrailStampAt);
        if (index == 0 || age > oldestAge)
        {
            oldest = index;
            oldestAge = age;
        }
    }
    const std::uint32_t start = PtrailTile(buffer, oldest);
    const std::uint32_t gap = PtrailTileEnd(buffer, start) - start;
    // Taken before the move, while the last tile's offset and head are still valid. If the last
    // tile is the one dropped, the move has length 0 and the loop below does nothing.
    const std::uint32_t end = PtrailTileEnd(buffer, PtrailTile(buffer, tiles - 1));
    std::memmove(buffer + start, buffer + start + gap, end - start - gap);
    for (std::uint32_t index = oldest; index + 1 < tiles; ++index)
    {
        // Both the table entry and the record offset in the tile's head count from the buffer's
        // start, so each shrinks by the gap. The head is read at its new place, which the memmove
        // has already filled.
        const std::uint32_t moved = PtrailTile(buffer, index + 1) - gap;
        PtrailPut(buffer, gcPtrailTableAt + 4 * index, moved);
        PtrailPut(buffer, moved + gcPtrailFirstAt,
                  PtrailGet(buffer, moved + gcPtrailFirstAt) - gap);
    }
    PtrailPut(buffer, gcPtrailTableAt + 4 * (tiles - 1), 0);
    buffer[gcPtrailTilesAt] = static_cast<std::uint8_t>(tiles - 1);
}

// PtrailAddTile's answer when the table or the buffer has no room for one more tile.
constexpr int gcPtrailNoRoom = -1;

// Fills a new tile for the corner behind the last one: 0 with its index, a query's status, or
// gcPtrailNoRoom.
int PtrailAddTile(RTE_ptrail_wa_type* wa, std::int32_t cornerLat, std::int32_t cornerLon,
                  std::uint32_t& index)
{
    std::uint8_t* const buffer = wa->buffer;
    const std::uint32_t tiles = buffer[gcPtrailTilesAt];
    if (tiles == RTE_PTRAIL_MAX_TILES)
        return gcPtrailNoRoom;
    const std::uint32_t size = PtrailGet(buffer, gcPtrailSizeAt);
    const std::uint32_t start =
        tiles == 0 ? RTE_PTRAIL_HEADER_SIZE : PtrailTileEnd(buffer, PtrailTile(buffer, tiles - 1));
    // Cannot wrap: a tile gets only as many records as fit, so its end is at most the buffer size.
    if (size - start < RTE_PTRAIL_TILE_HEAD_SIZE)
        return gcPtrailNoRoom;
    const std::uint32_t first = start + RTE_PTRAIL_TILE_HEAD_SIZE;
    PtrailPut(buffer, start + gcPtrailLatAt, static_cast<std::uint32_t>(cornerLat));
    PtrailPut(buffer, start + gcPtrailLonAt, static_cast<std::uint32_t>(cornerLon));
    PtrailPut(buffer, start + gcPtrailRecordsAt, 0);
    PtrailPut(buffer, start + gcPtrailFirstAt, first);
    // East and north wrap at the meridian (a box crossing it); the span is a power of two.
    const auto plusSpan = [](std::int32_t edge)
    {
        // Added as unsigned, because signed overflow is undefined. The last corner before the
        // meridian, 2^31 - 2^19, becomes -2^31 here, so east falls below west and the query treats
        // the box as crossing.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(edge) +
                                         static_cast<std::uint32_t>(RTE_PTRAIL_TILE_SPAN));
    };
    const MDB_bbox_type box{plusSpan(cornerLat), plusSpan(cornerLon), cornerLat, cornerLon};
    std::uint32_t found = 0;
    // The query writes directly into the free space. The capacity is in whole records: 40 free
    // bytes take 2.
    const int status = MDB_find_trail_adjs(&wa->trails, &box, wa->trail_id,
                                           reinterpret_cast<MDB_trail_adj_type*>(buffer + first),
                                           (size - first) / gcPtrailRecordSize, &found);
    if (status != 0)
        return status;
    PtrailPut(buffer, start + gcPtrailRecordsAt, found);
    // Table entry, stamp and count are written only after the query has succeeded, so a failed one
    // leaves the new tile outside the table and the others as they were.
    PtrailPut(buffer, gcPtrailTableAt + 4 * tiles, start);
    PtrailStamp(buffer, start);
    buffer[gcPtrailTilesAt] = static_cast<std::uint8_t>(tiles + 1);
    index = tiles;
    return 0;
}

// The longitude test between the two halves depends on whether the range is split at the meridian,
// so the text is put together for each call.
const char* const gcPtrailAdjsQueryHead =
    "SELECT map_id, link_id, org_node_id, dst_node_id FROM trail_segs"
    " WHERE org_pnt_lat >= ? AND org_pnt_lat <= ? AND ";
const char* const gcPtrailAdjsQueryTail =
    " AND trail_id = ? ORDER BY map_id, link_id, org_node_id, dst_node_id";
} // namespace

int RTE_ptrail_open_wa(RTE_ptrail_wa_type* wa, void* buffer, std::uint32_t buffer_size,
                       std::uint32_t trail_id)
{
    if (wa == nullptr || trail_id == 0 || buffer == nullptr || buffer_size < RTE_PTRAIL_HEADER_SIZE)
        return 1;
    wa->buffer = static_cast<std::uint8_t*>(buffer);
    // Zeroing the header sets use counter and tile count to 0. The bytes behind it need no
    // clearing, as a tile's head is written before it is read.
    std::memset(wa->buffer, 0, RTE_PTRAIL_HEADER_SIZE);
    PtrailPut(wa->buffer, gcPtrailSizeAt, buffer_size);
    wa->trail_id = trail_id;
    return MDB_init_named_trail(&wa->trails);
}

int RTE_ptrail_close_wa(RTE_ptrail_wa_type* wa)
{
    return wa == nullptr ? 1 : MDB_close_named_trail(&wa->trails);
}

int RTE_ptrail_adj_is_ptrail(RTE_ptrail_wa_type* wa, std::uint32_t map_id, std::uint32_t node_a,
                             std::uint32_t node_b, std::uint32_t link_id, std::int32_t lat,
                             std::int32_t lon, std::uint8_t* answer)
{
    // The answer is cleared before the other checks, so that an error leaves 0 in it.
    if (answer == nullptr)
        return 1;
    *answer = 0;
    if (wa == nullptr || wa->buffer == nullptr)
        return 1;
    std::uint8_t* const buffer = wa->buffer;
    std::uint32_t index = PtrailFindTile(buffer, lat, lon);
    if (index != RTE_PTRAIL_MAX_TILES)
        PtrailStamp(buffer, PtrailTile(buffer, index));
    else
    {
        // Rounded toward minus infinity, so that the tile holds the position in every quadrant.
        const std::int32_t cornerLat = lat & ~(RTE_PTRAIL_TILE_SPAN - 1);
        const std::int32_t cornerLon = lon & ~(RTE_PTRAIL_TILE_SPAN - 1);
        // Ends because each round adds the tile, returns or drops one tile, and an empty table
        // that still has no room returns 1.
        for (;;)
        {
            const int status = PtrailAddTile(wa, cornerLat, cornerLon, index);
            if (status == 0)
                break;
            if (status != gcPtrailNoRoom)
                return status;
            if (buffer[gcPtrailTilesAt] == 0)
                return 1;
            PtrailEvict(buffer);
        }
    }
    const std::uint32_t tile = PtrailTile(buffer, index);
    const std::uint32_t first = PtrailGet(buffer, tile + gcPtrailFirstAt);
    const std::uint32_t records = PtrailGet(buffer, tile + gcPtrailRecordsAt);
    // A tile without records is kept like the others, so further questions about an area off the
    // trail find it and cost no query.
    for (std::uint32_t i = 0; i < records; ++i)
    {
        MDB_trail_adj_type record;
        std::memcpy(&record, buffer + first + i * gcPtrailRecordSize, sizeof record);
        if (record.map_id == map_id && record.link_id == link_id &&
            ((record.org_node_id == node_a && record.dst_node_id == node_b) ||
             (record.org_node_id == node_b && record.dst_node_id == node_a)))
        {
            *answer = 1;
            break;
        }
    }
    return 0;
}

int MDB_find_trail_adjs(const MDB_named_trail_wa_type* trails, const MDB_bbox_type* box,
                        std::uint32_t trail_id, MDB_trail_adj_type* records, std::uint32_t capacity,
                        std::uint32_t* count)
{
    if (count == nullptr)
        return 1;
    *count = 0;
    SQL_dbhndl_struct* const db = mdb::TrailSlotDb(trails, trail_id);
    if (db == nullptr || records == nullptr || box == nullptr)
        return 1;
    const mdb::TrailLonRange_t range =
        mdb::TrailLonRange(box->west, box->east, box->west > box->east);
    const std::string query =
        std::string(gcPtrailAdjsQueryHead) + mdb::TrailLonTest(range) + gcPtrailAdjsQueryTail;
    const mdb::TrailStatement_t adjs(db, query.c_str());
    // The placeholders are numbered across the joined text: 0 and 1 latitude, 2 and 3 the
    // longitude test, 4 the trail. The bound trail id is masked, because its high bits select the
    // database slot and are not part of the id stored in the file.
    if (!adjs.Prepared() || SQL_bind_sint32(adjs, 0, box->south) != SQL_STATUS_OK ||
        SQL_bind_sint32(adjs, 1, box->north) != SQL_STATUS_OK ||
        SQL_bind_sint32(adjs, 2, range.west) != SQL_STATUS_OK ||
        SQL_bind_sint32(adjs, 3, range.east) != SQL_STATUS_OK ||
        SQL_bind_uint32(adjs, 4, trail_id & mdb::gcTrailLowIdMask) != SQL_STATUS_OK)
        return 1;
    // The capacity is tested before the step, so no row is fetched that has no place.
    while (*count < capacity && SQL_step(adjs) == SQL_STATUS_ROW)
    {
        const MDB_trail_adj_type record{SQL_read_uint32(adjs, 0), SQL_read_uint32(adjs, 1),
                                        SQL_read_uint32(adjs, 2), SQL_read_uint32(adjs, 3)};
        // Copied as bytes, since the array may be raw space in the tile buffer at which no record
        // objects were created.
        std::memcpy(records + *count, &record, sizeof record);
        ++*count;
    }
    return 0;
}
