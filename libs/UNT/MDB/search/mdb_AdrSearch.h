#pragma once
// The address search on one map: every road link of the street (found in the street index by
// its label, or given as a list of links) is read range by range, each range side and each
// point address the number designates is rated with the search key (mdb_AdrMatch.h), and the
// best n results come back in key order with their positions on the links. Statuses: 0 done
// (the list may be empty), 1 an inconsistent street index, 2 a temporary list could not be
// allocated, 3 the map has no street index, 4 stopped by the work area's progress callback,
// or a reader's status (results already listed stay). Nothing here throws.
//
// The line buffer holds the lines of result links while positions are computed; line_size is
// the point cap of each line read (at most 0x7FFF), passed to the line readers with bit 15
// set so that range boundaries come marked in the latitudes' lowest bits.

#include "UNT/MDB/search/mdb_AdrMatch.h"

#include <cstdint>

struct MDB_work_area_tag_type;
struct MDB_uline_type;

// The optional map collector: 8-byte entries of a map word (the map id, bit 31 set when the
// number was not matched exactly) and a city, sorted and unique. Entries are counted from the
// front up to the first zero map word, at most size / 8 of them, and added only while a whole
// entry still fits.
std::uint32_t mdb_adr_collector_count(const std::uint32_t* collector, std::uint32_t size);
// Adds the entry at its sorted place unless it is there or the collector is full; returns
// whether it was added.
bool mdb_adr_collector_add(std::uint32_t* collector, std::uint32_t size, std::uint32_t map_word,
                           std::uint32_t city);

// full_label 0 finds the streets whose body name equals the desired street's; 1 those whose
// full name begins with the desired street's full name.
[[nodiscard]] int MDB_adr_srch(MDB_work_area_tag_type* work_area, const MDB_dsrd_adr_type* desired,
                               MDB_uline_type* line, std::uint16_t line_size, MDB_ainfo_type* out,
                               std::uint32_t n, std::uint8_t full_label, std::uint32_t* collector,
                               std::uint32_t collector_size);
