/*
 * Serialises line records, road-reference blocks and refinement streams into byte vectors. The
 * functions share no state: each builds its result from its arguments, with multi-byte numbers low
 * byte first and bit fields filled from the low bit up. Sizes and counts are checked where a
 * length or count field could not hold them, and std::invalid_argument is thrown then.
 */
#include "mapwriter/mdbw_Lines.h"

#include "mapwriter/mdbw_Huffman.h"

#include <stdexcept>

namespace mdbw
{
Bytes_t ShapeRecord(std::uint8_t type, std::uint32_t label_field, std::int16_t dlon,
                    std::int16_t dlat, const Bytes_t& stream, bool two_byte_length)
{
    if (stream.empty() || stream.size() > 0x10000)
        throw std::invalid_argument("shape stream of 1 to 65536 bytes");
    // The field stores the size less one, so a stream of 256 bytes gives 255 and still fits one
    // byte, while 257 bytes give 256 and force the second. This is also why an empty stream is
    // refused.
    const std::size_t length = stream.size() - 1;
    const bool two = two_byte_length || length > 0xFF;
    Bytes_t out = {static_cast<std::uint8_t>((type & 0x7F) | (two ? 0x80 : 0)),
                   static_cast<std::uint8_t>(label_field),
                   static_cast<std::uint8_t>(label_field >> 8),
                   static_cast<std::uint8_t>(label_field >> 16),
                   static_cast<std::uint8_t>(dlon),
                   static_cast<std::uint8_t>(static_cast<std::uint16_t>(dlon) >> 8),
                   static_cast<std::uint8_t>(dlat),
                   static_cast<std::uint8_t>(static_cast<std::uint16_t>(dlat) >> 8),
                   static_cast<std::uint8_t>(length)};
    if (two)
        out.push_back(static_cast<std::uint8_t>(length >> 8));
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}
} // namespace mdbw

namespace mdbw
{
Bytes_t RoadRefBlock(const RoadRefBlock_t& b)
{
    // The codes index this table directly, so each must be 0 to 3.
    constexpr unsigned widths[4] = {0, 4, 8, 10};
    Bytes_t body = {static_cast<std::uint8_t>(b.codes[0] | b.codes[1] << 2 | b.codes[2] << 4)};
    for (unsigned k = 0; k < b.index_bytes; ++k)
        body.push_back(static_cast<std::uint8_t>(b.link_block >> (8 * k)));
    const std::size_t counts[3] = {b.ones.size(), b.twos.size(), b.tens.size()};
    std::uint32_t field = 0;
    unsigned bits = 0;
    for (unsigned k = 0; k < 3; ++k)
    {
        const unsigned w = widths[b.codes[k]];
        if (w == 0 && counts[k] != 0)
            throw std::invalid_argument("entries without a count width");
        if (w != 0)
        {
            // Counts are stored less one: a 4-bit width takes 1 to 16 entries as 0 to 15, and a
            // list with a width cannot be empty. The three widths add up to at most 30 bits, so
            // field does not overflow.
            if (counts[k] == 0 || counts[k] > (1u << w))
                throw std::invalid_argument("road-reference count outside its width");
            field |= static_cast<std::uint32_t>(counts[k] - 1) << bits;
        }
        bits += w;
    }
    for (unsigned k = 0; k < (bits + 7) / 8; ++k)
        body.push_back(static_cast<std::uint8_t>(field >> (8 * k)));
    body.insert(body.end(), b.ones.begin(), b.ones.end());
    for (const auto& [link, feature] : b.twos)
    {
        body.push_back(link);
        body.push_back(feature);
    }
    Bytes_t packed((b.tens.size() * 10 + 7) / 8);
    for (std::size_t i = 0; i < b.tens.size(); ++i)
    {
        // The link index fills the low 8 bits and the feature index less one the top 2: (5, 3)
        // becomes 0x205, stored as 05 02. Entries follow without padding, so two take 20 bits, or
        // 3 bytes.
        const std::uint32_t v = b.tens[i].first | static_cast<std::uint32_t>(b.tens[i].second - 1)
                                                      << 8;
        for (unsigned k = 0; k < 10; ++k)
            if (v >> k & 1)
                packed[(i * 10 + k) / 8] |= static_cast<std::uint8_t>(1u << ((i * 10 + k) % 8));
    }
    body.insert(body.end(), packed.begin(), packed.end());
    Bytes_t out;
    // The low bits of the first byte tell the form: 1 for one byte, binary 10 for two. A body of
    // 200 bytes gives 22 03.
    if (body.size() < 0x80)
        out.push_back(static_cast<std::uint8_t>(body.size() << 1 | 1));
    else if (body.size() < 0x4000)
    {
        out.push_back(static_cast<std::uint8_t>(body.size() << 2 | 2));
        out.push_back(static_cast<std::uint8_t>(body.size() >> 6));
    }
    else
        throw std::invalid_argument("road-reference block too long");
    out.insert(out.end(), body.begin(), body.end());
    return out;
}
} // namespace mdbw

namespace mdbw
{
Bytes_t ExtraEntry(const Bytes_t& data)
{
    return Concat({VarSize(static_cast<std::uint32_t>(data.size())), data});
}

Bytes_t FixedRefinement(const std::vector<std::pair<std::int32_t, std::int32_t>>& deltas,
                        unsigned bits)
{
    Bytes_t out;
    unsigned at = 0;
    // The extra bit is the sign. With bits = 3, the pair (1, -2) packs to E1, and the marker -8
    // and the closing byte add 08 00. The marker stands where a longitude would, so no longitude
    // may equal -2^bits.
    const unsigned width = bits + 1;
    const auto put = [&out, &at, width](std::int32_t value)
    {
        for (unsigned i = 0; i < width; ++i, ++at)
        {
            if (at % 8 == 0)
                out.push_back(0);
            if (static_cast<std::uint32_t>(value) >> i & 1)
                out.back() |= static_cast<std::uint8_t>(1u << at % 8);
        }
    };
    for (const auto& [lon, lat] : deltas)
    {
        put(lon);
        put(lat);
    }
    put(-(std::int32_t{1} << bits));
    // A value is read only when whole bytes hold it: one more byte lets the marker be read.
    out.push_back(0);
    return out;
}
} // namespace mdbw
