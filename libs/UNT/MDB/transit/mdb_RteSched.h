#pragma once
// Nearest departure of a transit line at a stop: from frequency entries (first departure,
// headway, number of trips), from a sorted list of departure times, or from both. Forwards the
// first departure at or after the wanted time, backwards the last one at or before it. Times
// of day are minutes after midnight (0 to 1439; 1440 means none). Statuses: 0 a departure was
// found, 3 none. Nothing here allocates.

#include "UNT/MDB/core/mdb_BinarySearch.h"

#include <cstdint>

constexpr std::uint16_t gcRteSchedNoTime = 1440;
constexpr std::uint8_t gcRteSchedNoEntry = 255;

// One frequency entry: departures start + k * headway for k = 0 .. trips - 1 (headway 0: one
// departure at start; trips 0: no departure).
struct _rte_interval_frequency
{
    std::uint16_t start;
    std::uint16_t headway;
    std::uint16_t trips;
};

// What compare_time_of_days looks for: the wanted time in a list of times of day.
struct rte_sched_tod_key_type
{
    const std::uint16_t* times;
    std::uint16_t t;
};

// The compare callback of mdb_binary_search over rte_sched_tod_key_type: match when the entry
// equals the wanted time, before when the entry is later, after when it is earlier.
mdb_bscf_rslt_type compare_time_of_days(void* context, std::int32_t index);

// The best departure of the entries: *index_out the entry's index (255 none), *time_out the
// departure, *wait_out its distance from t (1440 each when none).
[[nodiscard]] int rte_sched_get_best_interval(const _rte_interval_frequency* entries,
                                              std::uint8_t count, std::uint8_t backward,
                                              std::uint16_t t, std::uint8_t* index_out,
                                              std::uint16_t* time_out, std::uint16_t* wait_out);

// The best departure of a list sorted ascending.
[[nodiscard]] int rte_sched_get_best_tod(const std::uint16_t* times, std::uint8_t count,
                                         std::uint8_t backward, std::uint16_t t,
                                         std::uint16_t* time_out, std::uint16_t* wait_out);

// The best departure of the entries and the list together: a list departure replaces the
// entries' one when its wait is strictly smaller. When the entries give a departure and the
// list gives none, the answer is 3 with the entries' departure left in the outputs (callers
// take 3 as no departure).
[[nodiscard]] int rte_sched_get_best_time(const _rte_interval_frequency* entries,
                                          std::uint8_t entry_count, const std::uint16_t* times,
                                          std::uint8_t time_count, std::uint8_t backward,
                                          std::uint16_t t, std::uint16_t* time_out,
                                          std::uint16_t* wait_out);
