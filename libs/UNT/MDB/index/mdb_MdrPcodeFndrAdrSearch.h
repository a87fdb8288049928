#pragma once
// The address search through a postcode finder of a map set: the road nearest to the finder's
// position in its member map gives the street names (up to 24); each name is looked up in the
// index within the finder's state or country, and the address search over the map set
// (mdb_MdrAdrSearch.h) runs for it with the finder's postcode. The results of all names are
// merged into one list in key order (keys compared as signed values).
//
// The member map is borrowed for the nearest-road step and given back before the rounds, so
// that the rounds' own borrowing never nests; its level, search box and line-type filter are
// restored. Statuses as in mdb_Mdr.h: 3 no road near the finder, a nearest line that is not a
// road link, a road without street names, a finder without postcode label; 1 a postcode the
// index does not hold; 4 stopped by the progress callback. A failing round ends the search with
// its status; the results merged so far stay.

#include "UNT/MDB/index/mdb_MdrAdrSearch.h"

#include <cstdint>

// The most street names taken from the nearest road.
constexpr std::uint32_t gcMdrPcodeFndrMaxLabels = 24;

// Merges an address search's list (ending at its first unused slot) into the results, both
// in key order: an unused first slot takes a plain copy; otherwise each entry goes before the
// first slot, after the previous one of this list, whose key is not smaller (keys compared
// signed), and an entry finding none ends the merge.
void mdb_mdr_merge_mdr_ainfos(MDB_mdr_ainfo_type* results, std::uint16_t count,
                              const MDB_mdr_ainfo_type* more, std::uint16_t more_count);

[[nodiscard]] int MDB_mdr_pcode_fndr_adr_srch(MDB_mdr_work_area_type* wa, const char* number,
                                              std::uint32_t fndr_rnum, MDB_mdr_ainfo_type* results,
                                              std::uint16_t result_count,
                                              MDB_mdr_ainfo_type* scratch,
                                              std::uint16_t scratch_count, MDB_uline_type* line,
                                              std::uint16_t line_count, MDB_ainfo_type* map_results,
                                              std::uint16_t map_count);
