#pragma once
// The steps that leave a node of the transit search (its adjacencies): from the transit data
// the ride and walking segments of a stop and the stop a station entrance leads to, from the
// routing graph (mdb_TransitRoad.h) the road nodes of an access point and the entrances of a
// road node; the timetable of a ride, their order and de-duplication, and walking times. Statuses:
// 0 success; 1 a read failure (passed on from the record readers); 2 a fixed capacity reached; 3
// nothing (there). Nothing here allocates or throws.

#include "GEO/geo_MapEngineTypes.h"
#include "UNT/MDB/core/mdb_Calendar.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"
#include "UNT/MDB/graph/mdb_RteUtil.h"
#include "UNT/MDB/sidefiles/mdb_MmrRecords.h"
#include "UNT/MDB/transit/mdb_RteSched.h"

#include <cstdint>

// Adjacency kinds.
enum : std::uint8_t
{
    RTE_MULTIMODAL_ENTRANCE = 0,
    RTE_MULTIMODAL_ACCESS = 1,
    RTE_MULTIMODAL_STOP = 2,
    RTE_MULTIMODAL_ROAD = 3,
};
constexpr std::uint8_t gcRteMultimodalWalkMode = 1;
// Direction (flags bits 8-9) of a step that can be taken both ways.
constexpr std::uint16_t gcRteMultimodalBothWays = 2 << 8;
constexpr std::uint32_t gcRteMaxSchedules = 64;
// A departure minute meaning none.
constexpr std::uint16_t gcRteNoDeparture = 1440;

// One step out of a node.
struct _RTE_multimodal_adj_type
{
    // Stop id, access id within its map, entrance or road node number; -1 none.
    std::uint32_t node_id;
    // Strand of a ride or road link id; -1 none.
    std::uint32_t line_id;
    std::uint32_t map_id;
    // Seconds (a walking segment read without a reference position: as stored).
    std::uint32_t travel;
    // Seconds of the day.
    std::uint32_t first_departure;
    // Seconds of the day; -1 none that day.
    std::int32_t next_departure;
    // Seconds.
    std::uint32_t wait;
    // Metres.
    std::uint32_t walk_a;
    std::uint32_t walk_b;
    std::int32_t lat, lon;
    std::uint8_t mode;
    // 1-7.
    std::uint8_t day;
    std::uint8_t kind;
    std::uint8_t side;
    // Bit 0 side; bits 1-3, 6, 7 marks from the access flags (bits 6-8, 1, 0); bit 4 access
    // flags bit 5; bits 8-9 direction.
    std::uint16_t flags;
};
static_assert(sizeof(_RTE_multimodal_adj_type) == 52);

// Where a stop's segment list stands between calls.
struct RTE_multimodal_seg_iter_type
{
    // File offset of the next segment; -1 when the list has ended.
    std::uint32_t position;
    // The stop's position, the reference of walking transfers.
    scposn_type stop_pos;
};

// The next segment of the stop's forward list (reverse list when backwards): a ride or walk
// to a stop (kind 2, line = strand) or to an access point (kind 1, no line), with the
// target's id, map and position, direction 2. A walking transfer (side 1) not marked to keep
// its stored value takes the octagonal distance in metres from the stop (cos_lat: cosine of
// the reference latitude, 31 fraction bits); other times are in seconds. *sched_ref gets the
// ride's schedule reference or -1. first: start at the stop. 3 when the list has ended, the
// stop has none, or backwards reading finds no reverse section.
[[nodiscard]] int get_next_adjacency_segment(const _MDB_multi_nod_wa_type* wa, std::uint8_t first,
                                             const _MDB_multi_stop_node_type* stop,
                                             std::uint8_t backwards, std::int32_t cos_lat,
                                             RTE_multimodal_seg_iter_type* iter,
                                             _RTE_multimodal_adj_type* adj,
                                             std::uint32_t* sched_ref);

// The stop an access point leads to: kind 2, no line, walking mode, both ways, the access
// flags as marks and the access walk in metres (walk_a and travel).
[[nodiscard]] int get_adjacency_access(const _MDB_multi_nod_wa_type* wa, std::uint32_t access_id,
                                       std::uint32_t map_id, _RTE_multimodal_adj_type* adj);

// The departures of a timetable on a day (day_bit: bit d-1 for day d) that are not before
// (backwards: not after) minute: intervals whose last (backwards: first) departure qualifies,
// and listed minutes in ascending order without duplicates. 3 when the timetable has no
// service that day; 2 when more than 64 intervals or minutes would be kept.
[[nodiscard]] int read_adjacency_schedules(const _MDB_multi_nod_wa_type* wa,
                                           std::uint32_t sched_ref, std::uint8_t backwards,
                                           std::uint8_t day_bit, std::uint16_t minute,
                                           _rte_interval_frequency* intervals,
                                           std::uint32_t* interval_count, std::uint16_t* times,
                                           std::uint32_t* time_count);

// By node_id, line_id (unsigned), mode, then travel + wait, least first: <0, 0, >0.
int cmp_RTE_multimodal_adj(const _RTE_multimodal_adj_type* a, const _RTE_multimodal_adj_type* b);
// Sorts and keeps the cheapest of each run of equal target, line and mode; the new count.
std::uint32_t rte_multimodal_dedupe(_RTE_multimodal_adj_type* adjs, std::uint32_t count);

// Seconds to walk metres at a speed (cm/s with factor 100), rounded half up; 0 speed: 0.
constexpr std::uint32_t rte_multimodal_walk_seconds(std::uint32_t metres, std::uint32_t speed,
                                                    std::uint32_t factor)
{
    return speed == 0 ? 0
                      : static_cast<std::uint32_t>((2ull * factor * metres + 1) / (2ull * speed));
}

// The node whose steps are listed: a stop (kind 2, its stop id), a station entrance (kind 0,
// the access id of its map), an access point (kind 1, the same id: its NOD access record is
// the one before it) or a road node (kind 3, its node id in the source's routing graph).
struct RTE_multimodal_node_type
{
    std::uint32_t id;
    std::uint32_t map_id;
    std::uint8_t kind;
};

// Where the steps are read: the transit data (stops and entrances) and, for road nodes and
// access points, the routing graph of the node's map, with the road node read into block and
// road, where its adjacency list ends (null: found when needed) and the estimate of positions
// along a heading (null: a joining point takes its road node's position).
struct RTE_multimodal_adj_source
{
    const _MDB_multi_nod_wa_type* transit;
    // Cosine of the reference latitude, 31 fraction bits (walking transfers).
    std::int32_t cos_lat;
    MDB_rte_nod_wa_type* nod = nullptr;
    MDB_rte_node_block_type* block = nullptr;
    const MDB_rte_node_info_type* road = nullptr;
    const std::uint32_t* adj_end = nullptr;
    const RTE_position_factor_type* factor = nullptr;
};

// What the caller wants: modes (bit per mode), the families (rides of a stop, the stop of an
// entrance, the road nodes of an access point, the entrances of a road node), the reverse
// lists (arrive-by), and optionally one target and one strand (a road link for road steps
// and entrances). With want_schedules, timetabled rides get the best departure at minute (of
// the day) on day (1-7): forwards the first one the traveller can take, backwards the last one
// that arrives in time.
struct RTE_multimodal_adj_query
{
    std::uint16_t mode_mask;
    std::uint16_t minute;
    std::uint8_t day;
    std::uint8_t want_schedules;
    std::uint8_t want_segments;
    std::uint8_t want_accesses;
    std::uint8_t backwards;
    const std::uint32_t* want_target;
    const std::uint32_t* want_line;
    std::uint8_t want_nod_access;
    std::uint8_t want_entrances;
};

// Walking speed of a mode: cm/s, with the distance factor (100: centimetres per metre).
struct RTE_multimodal_speed_type
{
    std::uint32_t speed;
    std::uint32_t factor;
};
constexpr std::uint32_t gcRteMultimodalModes = 11;
// The standard speeds of the modes in miles an hour (one mile an hour is 45800 / 1024 cm/s).
constexpr std::uint32_t gcRteMultimodalStandardMph[gcRteMultimodalModes] = {50, 3,  40, 45, 80, 80,
                                                                            25, 35, 45, 35, 35};

// The traveller's situation: the strand ridden (-1 none) and transfer times in minutes.
struct RTE_multimodal_transfer_ctx
{
    std::uint32_t line;
    std::uint16_t entry_exit_time;
    std::uint16_t entry_time;
    std::uint16_t company_transfer_time;
    std::uint16_t system_transfer_time;
    std::uint16_t same_line_stop_time;
    RTE_multimodal_speed_type speeds[gcRteMultimodalModes];
};

// The steps out of the node (query null: every family, forwards), at most capacity: when the
// array fills, duplicates (same target, line and mode) are dropped keeping the cheapest, and
// 2 is returned when it is still full. With a transfer context, walks take their time from
// the mode's speed and stops reached get the transfer wait. 3 when there is no step at all;
// read failures pass on.
[[nodiscard]] int RTE_get_multimodal_adjs(const RTE_multimodal_adj_source* source,
                                          const RTE_multimodal_node_type* node,
                                          const RTE_multimodal_adj_query* query,
                                          const RTE_multimodal_transfer_ctx* ctx,
                                          _RTE_multimodal_adj_type* adjs, std::uint32_t capacity,
                                          std::uint32_t* count);

// Moves *date and *time forward to the next departure from the stop (only rides to target and
// on strand line when they are given), looking at most seven days ahead. 3 when no ride of the
// stop departs in that week; 1 for a date or time that does not exist.
[[nodiscard]] int RTE_get_multi_adj_next_time(const _MDB_multi_nod_wa_type* wa, date_type* date,
                                              time_type* time, std::uint32_t stop_id,
                                              std::uint32_t map_id, const std::uint32_t* target,
                                              const std::uint32_t* line);
