#pragma once
// The point-address table of a map family's point-address side files ("ORVELT SID" containers
// of content type 1, format 1): for each map, for each of its road links, where the link's
// point-address block lies in the side file. Every offset of the table counts from the
// payload's start (the container's content header offset). Statuses: 0, 1 bad data, 3 no side
// file has the map (or its table is switched off), or a host status.

#include "UNT/MDB/sidefiles/mdb_Sid.h"

#include <cstdint>

struct mdb_apt_adr_srch_wa_type
{
    MDB_sid_wa_type sid;
    // The point-address header words h0-h7: h1 the highest map record, h3 the map table, h5
    // the base of the link tables, h6 the length and h7 the offset of the address data.
    std::uint32_t header[8];
    // All ones when none.
    std::uint32_t map_id;
    // The map's link table, relative to h5, and its header length plus 4.
    std::uint32_t link_table_offset;
    std::uint32_t link_table_header_length;
    // Bytes of a link entry (1-7) and the base added to every entry.
    std::uint8_t entry_width;
    std::uint32_t base;
};

void mdb_apt_init_adr_srch_wa(mdb_apt_adr_srch_wa_type* work_area);
void mdb_apt_init_wa(mdb_apt_adr_srch_wa_type* work_area);
// Finds the side file of the family that holds the map's link table and keeps it open.
[[nodiscard]] int mdb_apt_open_adr_srch_wa(std::uint32_t map_id,
                                           mdb_apt_adr_srch_wa_type* work_area);
int mdb_apt_close_adr_srch_wa(mdb_apt_adr_srch_wa_type* work_area);
int mdb_apt_close_wa(mdb_apt_adr_srch_wa_type* work_area);
// The block offset of link i (relative to h7; 0 no block).
[[nodiscard]] int mdb_apt_get_link_address_data_offset(mdb_apt_adr_srch_wa_type* work_area,
                                                       std::uint32_t link, std::uint32_t* offset);
// Opens side file handle `sid` of the family; 3 when it is no point-address file.
[[nodiscard]] int mdb_apt_open_wa(MDB_sid_hndl_type sid, mdb_apt_adr_srch_wa_type* work_area);
// The first and the next point-address side file of the family: 0, or 3 when none is left.
[[nodiscard]] int mdb_apt_iterate_first(MDB_sid_hndl_type* sid);
[[nodiscard]] int mdb_apt_iterate_next(MDB_sid_hndl_type* sid);

// The record readers.
[[nodiscard]] int mdb_apt_read_packed_header(mdb_apt_adr_srch_wa_type* work_area);
// The flags word, the base and (when given) M + 4 of the map's link table.
[[nodiscard]] int
mdb_apt_read_packed_link_data_offset_table_header(mdb_apt_adr_srch_wa_type* work_area,
                                                  std::uint32_t* flags, std::uint32_t* base,
                                                  std::uint32_t* header_length);
// Map table record `index`: its map id and link-table offset.
[[nodiscard]] int mdb_apt_read_packed_map_link_table_offset(mdb_apt_adr_srch_wa_type* work_area,
                                                            std::uint32_t index,
                                                            std::uint32_t* map_id,
                                                            std::uint32_t* offset);
// Binary search of the map table for the work area's map id: 0 with the map's link-table
// offset kept, 3 when the map is not there.
[[nodiscard]] int mdb_apt_get_link_offset_table_offset(mdb_apt_adr_srch_wa_type* work_area);
