#include "mapwriter/mdbw_NodRestr.h"

#include "mapwriter/mdbw_LocalFields.h"

namespace mdbw
{
namespace
{
constexpr unsigned kNodRestrRangeWidth[16] = {0, 24, 16, 8, 8, 16, 8, 8, 8, 16, 8};
}

Bytes_t DtmList(const std::vector<DtmEntry_t>& entries)
{
    LsbBits_t bits;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const DtmEntry_t& e = entries[i];
        const std::uint32_t header =
            static_cast<std::uint32_t>(e.ext.size() & 0x1F) | std::uint32_t{e.range_type} << 5 |
            std::uint32_t{e.range_end.has_value()} << 9 |
            std::uint32_t{!e.start_time.empty()} << 10 | std::uint32_t{!e.end_time.empty()} << 11 |
            std::uint32_t{e.exclusion} << 12 | std::uint32_t{e.from_end} << 13 |
            std::uint32_t{i + 1 == entries.size()} << 15;
        bits.Put(header, 16);
        const unsigned width = kNodRestrRangeWidth[e.range_type & 15];
        if (width != 0)
            bits.Put(e.range_start, width);
        if (e.range_end && width != 0)
            bits.Put(*e.range_end, width);
        for (const std::uint8_t b : e.start_time)
            bits.Put(b, 8);
        for (const std::uint8_t b : e.end_time)
            bits.Put(b, 8);
        for (const std::uint8_t b : e.ext)
            bits.Put(b, 8);
    }
    return bits.Bytes();
}
} // namespace mdbw
