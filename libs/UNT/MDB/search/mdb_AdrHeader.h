#pragma once
// The address data of a road link: which postcodes and cities lie on each side of its ranges,
// where its house-number streams lie, its extra cities, the street names of its ranges and its
// point addresses. mdb_get_adr_hdr unpacks it in either form (format 1: byte fields; format 2:
// variable-size fields read most significant bit first); the list readers then walk the lists.
// Every length and count is checked against the data that holds it: damaged data gives 1,
// never a read outside it. Statuses: 0, 1 bad data, or a host read status.

#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/tile/mdb_AddressTypes.h"

#include <cstdint>

struct MDB_work_area_tag_type;
struct MDB_ulnk_hdr_type;
struct mdb_lnk_loc_type;
struct mdb_apt_adr_srch_wa_type;

// Reads the link's address data. location (or null: looked up in the street index) gives
// format 2 its default city and postcode; points (or null) lets format 2 follow the link's
// reference into the point-address side file. link and address may share memory.
[[nodiscard]] int mdb_get_adr_hdr(MDB_work_area_tag_type* work_area, const MDB_ulnk_hdr_type* link,
                                  mdb_uadr_hdr_type* address, const mdb_lnk_loc_type* location,
                                  mdb_apt_adr_srch_wa_type* points);

// The next item of a list: its two values (all ones: none). The reader stands on the list's
// next unread byte (started at the list's position).
[[nodiscard]] int mdb_get_nxt_list_item(mdb_list_state_type* list, mdb_fbuf_type* reader);

// The next range's label mask (15 once the list runs out).
[[nodiscard]] int mdb_get_nxt_lbl_mask(mdb_lbl_amask_state_type* masks, mdb_fbuf_type* reader,
                                       std::uint8_t label_count);

// Whether the map's link address data is in format 2.
bool mdb_adr_is_frmt2(const MDB_work_area_tag_type* work_area);

// A city reference of an extra city list's value: kind in the top two bits, the city in the
// low 30; all ones when the value means none.
std::uint32_t mdb_adr_extra_city_ref(const mdb_extra_city_list_type& list, std::int32_t value);
