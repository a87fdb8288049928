#pragma once
// The routing graph's access records (one per station entrance) and the entrance lists of
// road nodes, for the tests, the fuzz target and the benchmark, laid out as docs/transit.md
// gives them: the table goes to NodGraph_t::ext_tbl, a node's list to its NodNode2_t::after
// (with node flag bit 7 set).

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <vector>

namespace mdbw
{
struct NodAccessRecord_t
{
    // Bit 0 joins through a link, bit 1 side, bits 2-3 direction, bits 4-5 length code.
    std::uint8_t flags = 0;
    std::uint32_t node_id = 0;
    std::uint8_t heading = 0;
    std::uint32_t length = 0;
    std::uint32_t position = 0;
    std::uint32_t last = 0;
};

// The table with layout flags hdr_flags (bits 0-1 bytes of the length, bits 2-3 bytes of the
// position less one); *rec_size gets the record size.
Bytes_t NodAccessTable(const std::vector<NodAccessRecord_t>& records, std::uint8_t hdr_flags,
                       std::uint16_t* rec_size);
// A node's extended information holding only its entrance list: the count (escaped above 30)
// and the record indexes of `width` bytes.
Bytes_t NodEntranceList(const std::vector<std::uint32_t>& indexes, std::uint32_t width);
} // namespace mdbw
