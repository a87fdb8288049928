#pragma once
// Restriction data of the test routing graph: date/time modifier lists (bit streams written
// least significant bit first) and the restriction records that carry them.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <optional>

namespace mdbw
{
// One stored date/time modifier; times are their stored bytes (one, or two with bit 7).
struct DtmEntry_t
{
    std::uint8_t range_type = 0;
    std::uint32_t range_start = 0;
    std::optional<std::uint32_t> range_end;
    Bytes_t start_time, end_time;
    bool exclusion = false, from_end = false;
    // The extension as stored (its length goes into the header).
    Bytes_t ext;
};

// A list of entries, the last one flagged, padded to whole bytes.
Bytes_t DtmList(const std::vector<DtmEntry_t>& entries);
} // namespace mdbw
