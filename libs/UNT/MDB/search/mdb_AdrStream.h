#pragma once
// The bit-packed house-number range stream of a link (and, with the point flag, its
// point-address ranges): one item per call, each a pair of ranges (side A, side B), an item
// without numbers, or the end. Bits are taken least significant first through a window
// refilled from a buffered byte reader that stands on the stream's first byte; the state
// (set up by the address header reader) bounds the bytes read to the stream's length.
// Statuses: 0, 1 a field wider than 32 bits, or the byte reader's status. A stream that runs
// out ends: every later call succeeds with end_of_stream set and no numbers.

#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/tile/mdb_AddressTypes.h"

#include <cstdint>

struct MDB_work_area_tag_type;

// The next bit_count (0-32) bits, least significant first. With no bits left at all the
// target is left as it is; bits missing at the stream's end read 0.
[[nodiscard]] int get_sbits(mdb_strm_state_type* state, mdb_fbuf_type* reader,
                            std::uint32_t* target, std::uint32_t bit_count);
// A skip or length field read with a descriptor (width, negated or two's complement).
[[nodiscard]] int get_sw_field(mdb_strm_state_type* state, mdb_fbuf_type* reader,
                               std::int32_t* target, std::uint8_t descriptor);

// Reads one item. point is 0 for house-number streams, 1 for point-address streams.
[[nodiscard]] int mdb_get_nxt_anum_rng(MDB_work_area_tag_type* work_area,
                                       mdb_strm_state_type* state, mdb_fbuf_type* reader,
                                       std::uint8_t point);

// Turns a stored range (end one step past the last number) into inclusive ends of the parity.
void make_ends_inclusive(std::uint8_t parity, std::int32_t* start, std::int32_t* end);
// The house numbers between a and b inclusive with the parity; other parities leave *count.
void mdb_get_point_addr_rng_cnt(std::int32_t a, std::int32_t b, std::uint8_t parity,
                                std::int32_t* count);

// Reads a point-address stream up to the end of the next group: whether side A and side B have
// point addresses (numbers with units), and (when trail is given) whether the group ended on
// a unit-range (trail) marker.
[[nodiscard]] int mdb_get_next_point_addr(MDB_work_area_tag_type* work_area, mdb_fbuf_type* reader,
                                          mdb_strm_state_type* state, std::uint8_t* a_has_points,
                                          std::uint8_t* b_has_points, std::uint8_t* trail);
// Reads items up to the next trail marker or the stream's end.
[[nodiscard]] int mdb_get_next_point_addr_trail(MDB_work_area_tag_type* work_area,
                                                mdb_fbuf_type* reader, mdb_strm_state_type* state);
