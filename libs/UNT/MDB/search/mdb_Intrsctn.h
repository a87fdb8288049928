#pragma once
// Where two named streets cross in one open map. Each street's links come from the street
// index (by the street-body text of its label); the links of the two streets are paired, the
// lines of each pair tested for shared shape points (and, when asked, crossing segments), and
// each crossing gets the city and postcode of the address data of the street with more links.
// The results are kept ordered by a sort key (smaller is better), one per crossing point.
// Statuses: 0 (also when nothing was found: the first result then has label id all ones), 2 no
// memory for the box table, 3 no street index, 4 stopped by the progress callback, or a reader
// status. The search works at the most detailed level and restores the caller's level.

#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/search/mdb_AddressFilter.h"
#include "UNT/MDB/tile/mdb_AddressTypes.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <cstdint>

// The wanted crossing.
struct MDB_dsrd_int_type
{
    std::uint32_t street1_label;
    std::uint32_t street2_label;
    // Filter entries (may be null) and their number.
    const MDB_csc_type* entries;
    std::uint32_t entry_count;
    // All ones for any.
    std::uint32_t postcode;
    // 0x1: street 1's label must be the exact one for the best key; 0x2 likewise street 2.
    std::uint8_t flags;
};

// One street's side of a crossing.
struct MDB_iinfo_side_type
{
    // Travel direction code of its line at the crossing (10 for a two-way line).
    std::uint8_t dir;
    // Label slot by which its link was found.
    std::uint8_t slot;
    // The crossing line's index among the link's lines as read.
    std::uint16_t line_index;
    std::uint32_t label;
    std::uint32_t link;
};

// One result; all 0xFF bytes when empty (label all ones, key 255).
struct MDB_iinfo_type
{
    MDB_iinfo_side_type street1;
    MDB_iinfo_side_type street2;
    std::uint32_t city;
    std::uint16_t state;
    std::uint16_t country;
    std::uint32_t postcode;
    scposn_type posn;
    // The house-number list that gave the city (0: the city list).
    std::uint8_t list;
    // 1 when the city matched on the other side of the road.
    std::uint8_t other_side;
    std::uint8_t key;
    std::uint8_t spare;
};

// Bit 31 of the length argument: crossings of segments as well as shared shape points.
constexpr std::uint32_t gcMdbIntSegments = 0x80000000u;
// One 16-byte entry of the caller's link cache per inner-street link: north, south, east,
// west (upper 24 bits each, least significant byte first), flags (0x1 passed the filter, 0x2
// the box is filled), a reserved byte and the label slot. The caller zeroes it before the
// first search of a street pair.
constexpr std::uint32_t gcMdbIntCacheEntry = 16;

[[nodiscard]] int MDB_intrsctn_srch(MDB_work_area_tag_type* work_area,
                                    const MDB_dsrd_int_type* desired, MDB_uline_type* line1,
                                    MDB_uline_type* line2, std::uint16_t rsltn,
                                    MDB_iinfo_type* iinfo, std::uint32_t length,
                                    std::uint8_t* cache, std::uint32_t cache_size);

// The city and postcode of a link's address data at node stretch n (n - 1 also qualifies at a
// node), with the filter entries and the postcode; *found = 1 on a match.
[[nodiscard]] int match_address(MDB_work_area_tag_type* work_area, mdb_uadr_hdr_type* address,
                                const MDB_ulnk_hdr_type* link, const mdb_lnk_loc_type* location,
                                const MDB_csc_type* entries, std::uint32_t count,
                                std::uint32_t postcode, bool need, std::uint32_t n, bool at_node,
                                MDB_iinfo_type* iinfo, std::uint8_t* found);
// The same, 3 instead of 0 when nothing matched.
[[nodiscard]] int mdb_match_address(MDB_work_area_tag_type* work_area, mdb_uadr_hdr_type* address,
                                    const MDB_ulnk_hdr_type* link, const mdb_lnk_loc_type* location,
                                    const MDB_csc_type* entries, std::uint32_t count,
                                    std::uint32_t postcode, std::uint32_t n, bool at_node,
                                    MDB_iinfo_type* iinfo);

// 1 when each link carries the label by which the other was found (one road, two names).
std::uint8_t lnks_have_mtch_lbls(const MDB_ulnk_hdr_type* a, const MDB_ulnk_hdr_type* b,
                                 std::uint8_t slot_a, std::uint8_t slot_b);
// The sort key of a result (0-15, smaller better).
std::uint8_t dtrmn_int_skey(const MDB_dsrd_int_type* desired, const MDB_iinfo_type* iinfo);
// Inserts a result by its key, one per crossing position (an equal key keeps the older one).
void insert_iinfo(const MDB_iinfo_type* result, std::uint32_t length, MDB_iinfo_type* iinfo,
                  std::uint8_t key);
