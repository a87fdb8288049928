#pragma once
// Named trails: SQLite files of database class 13 listing trails (name, description,
// difficulty, colour, icon, bounding box in table `trails`) and the road links each follows
// (table `trail_segs`). A work area borrows the connection of every trail file registered on
// the calling thread (mdb_SqlLookup.h) into its slots and answers over all of them at once.
//
// A trail id is the slot in bits 24-31 and the low 24 bits of the trail's `id` in that file.
// Coordinates are semicircles. Statuses: 0 success; 1 a bad argument, a closed work area, an
// id whose slot is not in use, or no query that could be run; 2 a destination too small or no
// memory; 3 no trail file. Boxes may cross the 180-degree meridian (east below west). Nothing
// here throws; the connections stay owned by their files.

#include "GEO/geo_MapEngineTypes.h"
#include "UNT/MDB/sql/mdb_Sql.h"

#include <cstdint>

inline constexpr unsigned MDB_NAMED_TRAIL_MAX_DBS = 64;
inline constexpr unsigned MDB_TRAIL_NAME_SIZE = 151;
inline constexpr unsigned MDB_TRAIL_DESC_SIZE = 302;

struct MDB_named_trail_db_type
{
    SQL_dbhndl_struct* db; // borrowed
    std::uint32_t db_idx;
};

// Slots 0 to count - 1 in use, in database-index order.
struct MDB_named_trail_wa_type
{
    MDB_named_trail_db_type dbs[MDB_NAMED_TRAIL_MAX_DBS];
    std::uint8_t count;
};

struct MDB_trail_type
{
    std::uint32_t id; // as stored
    std::uint32_t difficulty;
    std::uint32_t color;
    // Full byte lengths of the stored texts, also when the copies were cut.
    std::uint32_t name_len;
    std::uint32_t desc_len;
    char name[MDB_TRAIL_NAME_SIZE];
    char desc[MDB_TRAIL_DESC_SIZE];
};

struct MDB_trail_seg_type
{
    std::uint32_t map_id;
    std::uint32_t link_id;
    std::uint32_t trail_id; // as stored
    std::uint32_t org_node_id;
    std::uint32_t dst_node_id;
    std::int32_t org_lat;
    std::int32_t org_lon;
    std::int32_t dst_lat;
    std::int32_t dst_lon;
};

// Answers non-zero to go on, 0 to stop.
using MDB_trail_seg_cb_type = int (*)(const MDB_trail_seg_type* segment, void* user);

// Borrows every registered trail file (at most 64): 0; 1 when one cannot be borrowed (nothing
// stays borrowed); 3 when there is none.
[[nodiscard]] int MDB_init_named_trail(MDB_named_trail_wa_type* wa);
// Gives back every slot; 1 when a slot in use had no connection or one beyond the count had.
int MDB_close_named_trail(MDB_named_trail_wa_type* wa);
std::uint8_t MDB_named_trail_is_open(const MDB_named_trail_wa_type* wa);

// Trails whose box overlaps the box and that have a segment origin inside it, nearest origin
// to the reference position first (squared semicircle distance); at most capacity ids.
[[nodiscard]] int MDB_find_named_trail_ids(const MDB_named_trail_wa_type* wa,
                                           const MDB_bbox_type* box, const scposn_type* position,
                                           std::uint32_t* ids, std::uint32_t capacity,
                                           std::uint32_t* count);
// Trails whose name matches the LIKE pattern (the caller adds the wildcards; a backslash makes
// the next character literal), file by file.
[[nodiscard]] int MDB_find_trails_by_name(const MDB_named_trail_wa_type* wa, const char* pattern,
                                          std::uint32_t* ids, std::uint32_t capacity,
                                          std::uint32_t* count);
// Trails with a segment on exactly that link in that direction. With capacity 0 or no id
// buffer the count is the number of such trails and nothing is stored.
[[nodiscard]] int MDB_find_trails_by_link(const MDB_named_trail_wa_type* wa, std::uint32_t map_id,
                                          std::uint32_t link_id, std::uint32_t org_node_id,
                                          std::uint32_t dst_node_id, std::uint32_t* ids,
                                          std::uint32_t capacity, std::uint32_t* count);
// The trail's record; a missing trail is 0 with both lengths 0.
[[nodiscard]] int MDB_get_trail_info(const MDB_named_trail_wa_type* wa, std::uint32_t trail_id,
                                     MDB_trail_type* info);
// The icon's size in *icon_size; with size 0 only that. 2 when size is below the icon's.
[[nodiscard]] int MDB_get_trail_icon(const MDB_named_trail_wa_type* wa, std::uint32_t trail_id,
                                     void* destination, std::uint32_t size,
                                     std::uint32_t* icon_size);
// The trail's stored box; 1 also when the trail is not found.
[[nodiscard]] int MDB_get_trail_bbox(const MDB_named_trail_wa_type* wa, std::uint32_t trail_id,
                                     MDB_bbox_type* box);
// Each segment of the trail whose origin lies in the box widened by 1 km on every side.
[[nodiscard]] int MDB_iterate_trail_segs(const MDB_named_trail_wa_type* wa, std::uint32_t trail_id,
                                         MDB_trail_seg_cb_type callback, void* user,
                                         const MDB_bbox_type* box);

// Copies whole UTF-8 characters of the text into the field of size bytes (> 0) while they fit
// with a terminator, and terminates the copy; returns the byte length of the whole text. The
// copy ends at the first malformed character (a continuation byte where a character should
// begin, or a sequence cut short); nothing past the text's terminator is read. A null text
// gives an empty field and 0.
std::uint32_t copy_sql_string(const char* text, char* field, std::uint32_t size);
