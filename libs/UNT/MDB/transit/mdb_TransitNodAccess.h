#pragma once
// The access records of a routing graph (NOD): one per station entrance, tying it to a road
// node and the link it joins. Statuses: 0 success; 1 an index outside the table, or a read
// failure of the file layer. Nothing here allocates or throws.

#include "UNT/MDB/core/mdb_Hooks.h"

#include <cstdint>

// Where a map's access-record table lies in its NOD file.
struct _rte_entrance_record_type
{
    MDB_file_hndl_type file;
    std::uint32_t start;
    std::uint32_t size;
    std::uint16_t rec_size;
    // Bits 0-1: bytes of the length field (0: the length is 1 << the record's length code);
    // bits 2-3: bytes of the link position, less one.
    std::uint8_t hdr_flags;
};

struct _rte_nod_access_record_type
{
    // Bit 0 joins the road network through an adjacency; bit 1 side; bits 2-3 direction;
    // bits 4-5 length code.
    std::uint8_t flags;
    std::uint32_t node_ofs;
    std::uint8_t heading;
    // Access link length.
    std::uint32_t length;
    // Offset along the link.
    std::uint32_t position;
    // The last field, shifted left by 8.
    std::uint32_t last;
};

// Record index (from 0) of the table; its entrance number is index + 1.
[[nodiscard]] int read_nod_access_record(std::uint32_t index,
                                         const _rte_entrance_record_type* table,
                                         _rte_nod_access_record_type* record);

struct MDB_rte_nod_wa_type;
// The access-record table of the routing graph open in the work area (the NOD extension's
// reference table: offset, length, record size and layout flags). 3 when the map has none.
[[nodiscard]] int rte_get_entrance_table(const MDB_rte_nod_wa_type* wa,
                                         _rte_entrance_record_type* table);
