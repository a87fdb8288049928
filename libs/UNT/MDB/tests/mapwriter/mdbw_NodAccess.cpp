/*
 * Serializes access records and entrance lists as little-endian bytes without padding. Both
 * functions put their numbers through NodAccessPutLe, which drops whatever does not fit in the
 * given width, so the caller has to choose widths that hold the largest value.
 */
#include "mapwriter/mdbw_NodAccess.h"

#include <stdexcept>

namespace mdbw
{
namespace
{
void NodAccessPutLe(Bytes_t& out, std::uint32_t value, std::uint32_t bytes)
{
    for (std::uint32_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
} // namespace

Bytes_t NodAccessTable(const std::vector<NodAccessRecord_t>& records, std::uint8_t hdr_flags,
                       std::uint16_t* rec_size)
{
    // The fixed fields take 8 bytes (1 + 3 + 1 + 3). Flags of 6 give a 2-byte length and a 2-byte
    // position, so records of 12 bytes.
    const std::uint32_t length_bytes = hdr_flags & 3u;
    const std::uint32_t position_bytes = (hdr_flags >> 2 & 3u) + 1;
    *rec_size = static_cast<std::uint16_t>(8 + length_bytes + position_bytes);
    Bytes_t out;
    for (const NodAccessRecord_t& r : records)
    {
        NodAccessPutLe(out, r.flags, 1);
        NodAccessPutLe(out, r.node_id, 3);
        NodAccessPutLe(out, r.heading, 1);
        NodAccessPutLe(out, r.length, length_bytes);
        NodAccessPutLe(out, r.position, position_bytes);
        NodAccessPutLe(out, r.last, 3);
    }
    return out;
}

Bytes_t NodEntranceList(const std::vector<std::uint32_t>& indexes, std::uint32_t width)
{
    if (indexes.size() > 255)
        throw std::invalid_argument("too many entrances for one node");
    Bytes_t out;
    const auto n = static_cast<std::uint32_t>(indexes.size());
    if (n < 31)
        out.push_back(static_cast<std::uint8_t>(n));
    else
    {
        // 31 marks the escape: 40 entrances are written as 31, 9, and exactly 31 as 31, 0.
        out.push_back(31);
        out.push_back(static_cast<std::uint8_t>(n - 31));
    }
    for (const std::uint32_t i : indexes)
        NodAccessPutLe(out, i, width);
    return out;
}
} // namespace mdbw
