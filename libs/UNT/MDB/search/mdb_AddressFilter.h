#pragma once
// The city, state, country and postcode filters of the address and intersection searches:
// whether a city passes one filter entry, whether some address range of a road link lies in
// a wanted place (and has a wanted postcode), and whether a link passes a whole filter.
// Statuses: 0, or the status of a reader (the link's address data, the city records).

#include <cstdint>

struct MDB_work_area_tag_type;
struct MDB_ulnk_hdr_type;
struct mdb_lnk_loc_type;

// One filter entry: an id (all ones: any place) and its kind (MDB_csc_kind_type: city,
// region (state) or country).
struct MDB_csc_type
{
    std::uint32_t id;
    std::uint8_t kind;
};

// *passes = 1 when the city (1-based) passes the entry.
[[nodiscard]] int mdb_city_has_csc(MDB_work_area_tag_type* work_area, std::uint32_t city,
                                   const MDB_csc_type* entry, std::uint8_t* passes);

// *qualifies = 1 when one address range of the link lies in the entry's place (any place
// when entry is null or its id all ones) and, when postcode is not all ones, has that
// postcode. At most 1024 ranges are looked at.
[[nodiscard]] int mdb_lnk_has_csc_pcode(MDB_work_area_tag_type* work_area,
                                        const MDB_ulnk_hdr_type* link, const MDB_csc_type* entry,
                                        std::uint32_t postcode, std::uint8_t* qualifies,
                                        const mdb_lnk_loc_type* location);

// *passes = 1 when the link passes one of the count entries and the postcode.
[[nodiscard]] int mdb_is_csc_match(MDB_work_area_tag_type* work_area, const MDB_csc_type* entries,
                                   std::uint32_t count, std::uint32_t postcode,
                                   const MDB_ulnk_hdr_type* link, const mdb_lnk_loc_type* location,
                                   std::uint8_t* passes);
