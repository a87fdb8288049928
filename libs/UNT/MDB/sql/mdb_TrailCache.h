#pragma once
// The router's cache of one named trail: whether a road link lies on the trail, answered from
// square tiles of the trail's segments kept in a buffer the router supplies. A tile covers
// 2^19 semicircles (about 0.044 degrees) of latitude and of longitude from its south-west
// corner (corner included, corner + 2^19 excluded) and holds the segments whose origin lies in
// it; a new tile costs one query; when the buffer or the 255-entry tile table is full, the
// least recently used tile is dropped. Nothing here allocates or throws.
//
// Buffer layout (docs/map-engine.md): a 1032-byte header (buffer size, use counter, tile count,
// pad, 255 tile offsets), then the tiles packed in table order, each a 20-byte head (corner
// latitude, corner longitude, last-use stamp, record count, record offset) and its 16-byte
// records. Offsets are 32-bit from the buffer's start. The buffer must be aligned for 32-bit
// values and is the caller's; the cache never frees it.

#include "UNT/MDB/sql/mdb_NamedTrail.h"

#include <cstdint>

inline constexpr std::uint32_t RTE_PTRAIL_HEADER_SIZE = 1032;
inline constexpr std::uint32_t RTE_PTRAIL_TILE_HEAD_SIZE = 20;
inline constexpr std::uint32_t RTE_PTRAIL_MAX_TILES = 255;
inline constexpr std::int32_t RTE_PTRAIL_TILE_SPAN = 1 << 19;

// One segment of the trail in a tile.
struct MDB_trail_adj_type
{
    std::uint32_t map_id;
    std::uint32_t link_id;
    std::uint32_t org_node_id;
    std::uint32_t dst_node_id;
};

struct RTE_ptrail_wa_type
{
    std::uint8_t* buffer; // the caller's
    std::uint32_t trail_id;
    MDB_named_trail_wa_type trails;
};

// 1 for trail id 0, a null buffer or one below 1032 bytes (nothing is opened); otherwise sets
// the buffer up empty and returns the status of MDB_init_named_trail (0, 1 or 3).
[[nodiscard]] int RTE_ptrail_open_wa(RTE_ptrail_wa_type* wa, void* buffer,
                                     std::uint32_t buffer_size, std::uint32_t trail_id);
// Gives back the trail files; the status of MDB_close_named_trail. The buffer is not touched.
int RTE_ptrail_close_wa(RTE_ptrail_wa_type* wa);
// *answer 1 when the trail has a segment of that link of that map between the two nodes, in
// either direction, in the tile holding the position (the router gives node A's). 0, or a
// non-zero status with the answer 0 (1: no room for the tile even with every other dropped).
[[nodiscard]] int RTE_ptrail_adj_is_ptrail(RTE_ptrail_wa_type* wa, std::uint32_t map_id,
                                           std::uint32_t node_a, std::uint32_t node_b,
                                           std::uint32_t link_id, std::int32_t lat,
                                           std::int32_t lon, std::uint8_t* answer);
// The trail's segments with the origin in the box (edges included; a box whose east is below
// its west crosses the meridian), ordered by map, link, origin and destination node; at most
// capacity of them. 1 when the files are closed, the record array null, the trail's slot not
// in use or the query cannot be run (count 0).
[[nodiscard]] int MDB_find_trail_adjs(const MDB_named_trail_wa_type* trails,
                                      const MDB_bbox_type* box, std::uint32_t trail_id,
                                      MDB_trail_adj_type* records, std::uint32_t capacity,
                                      std::uint32_t* count);
