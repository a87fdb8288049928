#pragma once
// Address range matching and result ordering: the address result record, the search key that
// orders results (smaller is better), the rating of a range's two sides, the city test of a
// result, the ordered insertion into a result list and the point address a number designates.
// Statuses: 0, or the status of a city record reader. Nothing here allocates or throws.
//
// Below or above a range, the numeric distance is measured from the range's start a and end b
// as stored, not from its lower and upper ends: on a descending range (a > b) the distance of a
// number below the range is taken from its far end. This only changes the ranking and is kept
// as the maps expect it.

#include "UNT/MDB/search/mdb_AddressFilter.h"
#include "UNT/MDB/tile/mdb_AddressNumber.h"

#include <cstdint>

struct MDB_work_area_tag_type;
struct mdb_strm_state_type;
struct mdb_fbuf_type;

// Bits of the search key, from the most significant: not a point address, postcode differs,
// city (state, country) differs, number not matched exactly, format differs, street name not
// exact, near (compass) format, and the numeric distance in bits 0-23.
constexpr std::uint32_t gcMdbKeyNotPoint = 1u << 30;
constexpr std::uint32_t gcMdbKeyPostcode = 1u << 29;
constexpr std::uint32_t gcMdbKeyCity = 1u << 28;
constexpr std::uint32_t gcMdbKeyInexact = 1u << 27;
constexpr std::uint32_t gcMdbKeyFormat = 1u << 26;
constexpr std::uint32_t gcMdbKeyName = 1u << 25;
constexpr std::uint32_t gcMdbKeyNearFormat = 1u << 24;
constexpr std::uint32_t gcMdbKeyDistance = 0x00FFFFFF;
// The key of an empty result slot.
constexpr std::uint32_t gcMdbKeyEmpty = 0x7FFFFFFF;

// What the caller asks the address search for.
struct MDB_dsrd_adr_type
{
    // The house number as typed (zero-terminated; null counts as empty).
    const char* number;
    // Label id of the street; all ones: search the link list instead.
    std::int32_t street_label;
    // City, state or country entries; may be null.
    const MDB_csc_type* cities;
    std::uint32_t city_count;
    // 1-based postcode index; all ones: none.
    std::int32_t postcode;
    // Link id in bits 0-23, the link's label number in bits 29-31.
    const std::uint32_t* links;
    std::uint8_t link_count;
    // Nonzero: results whose street name matches in full sort first.
    std::uint8_t exact_name;
};

// The desired address as the search holds it.
struct dsrd_adr_type
{
    MDB_dsrd_adr_type caller;
    mdb_adr_fmt_nmbr_type numbers[4];
    std::uint8_t number_count;
    // Set for a link whose street name matches the desired one exactly.
    std::uint8_t exact_name;
};

// One address result.
struct MDB_ainfo_type
{
    // All ones marks an empty slot.
    std::int32_t number;
    std::int32_t street_label;
    // 1-based; all ones none.
    std::int32_t city;
    std::uint16_t state;
    std::uint16_t country;
    // Kind in the top two bits, city in the low 30 bits; all ones none.
    std::uint32_t extra_cities[7];
    std::int32_t postcode;
    // Semicircles; the longitude holds the range index while the search runs.
    std::int32_t lat, lon;
    // The matching range, both ends inclusive.
    std::int32_t range_start, range_end;
    std::int32_t link;
    // Point addresses: the point's index on the link; else the distance of the address from
    // the start of its range along the link.
    std::int32_t point_or_dist;
    // All ones: none.
    std::uint16_t range_index;
    std::uint8_t label_number;
    // 0: the house-number stream; n: the n-th alternate-format range of the item.
    std::uint8_t alternate;
    // 0 side A, 1 side B.
    std::uint8_t side;
    // 0 none, 1 even, 2 odd, 3 all.
    std::uint8_t parity;
    std::uint8_t format;
    std::uint32_t key;
    // Label of a point address with a text suffix; all ones none.
    std::int32_t label;
    std::int32_t trail_start;
    std::int32_t trail_format;
};

// The empty result: empty key, range index and label all ones, zeros elsewhere.
void mdb_clear_ainfo(MDB_ainfo_type* result);
// An empty slot of the caller's list: the empty result with number all ones.
void mdb_clear_ainfo_slot(MDB_ainfo_type* result);

// Rates the result against the desired numbers: sets its number and returns (and stores) its
// key.
std::uint32_t dtrmn_adr_skey(const dsrd_adr_type* desired, MDB_ainfo_type* result);

// Whether the result lies in the entry's place; *via_extra gets the index (0-6) of the extra
// city reference that matched, or 0xFF.
bool is_csc_in_address(const MDB_ainfo_type* result, const MDB_csc_type* entry,
                       std::uint8_t* via_extra);

// Rates the range just read from state for both sides: a and b come prefilled with city,
// postcode, street label, label number and side; *best gets 0 (a) or 1 (b).
[[nodiscard]] int get_adr_range_info(MDB_work_area_tag_type* work_area,
                                     const dsrd_adr_type* desired, const mdb_strm_state_type* state,
                                     std::uint8_t with_format, MDB_ainfo_type* a, MDB_ainfo_type* b,
                                     std::uint8_t* best);

// Inserts the record into the list of n results ordered by key (equal keys after the ones
// there), unless pass 0 and the number is inexact, or it duplicates an entry ahead of it.
// Returns whether it was inserted.
bool insert_ainfo(MDB_ainfo_type* list, std::uint32_t n, MDB_ainfo_type record,
                  std::uint16_t range_index, std::uint8_t pass);

// The index on the link of the point address the desired number designates in the result's
// point-address range; first_a and first_b are the first point indexes of the two sides.
void mdb_get_point_adr_match_idx(const MDB_ainfo_type* result, const dsrd_adr_type* desired,
                                 std::int32_t first_a, std::int32_t first_b, bool exact,
                                 std::int32_t* index);

// The point results of a side whose point addresses carry no units: the result itself, or,
// for numbers with a letter, one copy per point address of the side (side_points of them, at
// most capacity), numbers stepping from the range start and point indexes from the result's.
// They replace the used entries of out when their key is below best_key and follow them when
// it is equal. Returns 1 for a side without numbers, else 0.
int get_non_trail_matches(const MDB_ainfo_type* result, std::int32_t side_points,
                          std::uint32_t best_key, MDB_ainfo_type* out, std::uint32_t* used,
                          std::uint32_t capacity);

// Reads the next group of a point-address stream that holds house numbers, passing over
// unit-range (trail) groups. *found is false once the stream has ended; the state's item
// complete flag tells whether the group closes its range of the link.
[[nodiscard]] int mdb_get_next_point_addr_group(MDB_work_area_tag_type* work_area,
                                                mdb_fbuf_type* reader, mdb_strm_state_type* state,
                                                bool* found);
