/*
 * Encodes point groups and the bit streams they carry. LplGroup builds everything after the size
 * field first, trying each entry at growing flag widths through LplEntry, and then puts the lead
 * byte and size in front. The stream is copied as given, so it has to be prepared beforehand with
 * LplPositionStream, while the house-number helpers append to a bit list such as an entry's
 * attributes. LplSubtype must use the same count test as LplGroup, or the record's subtype would
 * disagree with its data.
 */
#include "mapwriter/mdbw_Lpl.h"

#include "mapwriter/mdbw_Huffman.h"

#include <algorithm>
#include <stdexcept>

namespace mdbw
{
namespace
{
// Bits gathered least significant first.
struct LplBitList_t
{
    std::vector<bool> bits;
    void Put(std::uint32_t value, unsigned width)
    {
        for (unsigned i = 0; i < width; ++i)
            bits.push_back((value >> i & 1) != 0);
    }
    Bytes_t Bytes(std::size_t from = 0) const
    {
        Bytes_t out((bits.size() - from + 7) / 8, 0);
        for (std::size_t i = from; i < bits.size(); ++i)
            if (bits[i])
                out[(i - from) / 8] |= static_cast<std::uint8_t>(1u << ((i - from) % 8));
        return out;
    }
};

std::uint32_t LplNumberWidth(std::uint8_t attributes)
{
    // The low two bits select a number width of 4, 6, 8 or 10 bits.
    return 4 + 2 * (attributes & 3u);
}

// A small var-size field of the flag width holding value and flags.
Bytes_t LplSmallVarSize(std::uint32_t value, std::uint32_t flags, unsigned flag_width)
{
    // The low bits of the first byte mark the form: 0 leaves 5 bits for the value, binary 01 a
    // byte and 11 twelve bits. Value 10 with flags 3 at width 2 gives 0x56.
    if (flag_width == 2)
        return {static_cast<std::uint8_t>(value << 3 | (flags & 3) << 1)};
    if (flag_width == 6)
        return {static_cast<std::uint8_t>((flags & 0x3F) << 2 | 1),
                static_cast<std::uint8_t>(value)};
    const std::uint32_t word = value << 4 | (flags >> 6 & 0xF);
    return {static_cast<std::uint8_t>((flags & 0x3F) << 2 | 3), static_cast<std::uint8_t>(word),
            static_cast<std::uint8_t>(word >> 8)};
}

// An entry with the flag width f; its body's size must fit the field.
Bytes_t LplEntry(const LplEntry_t& e, std::uint32_t width, unsigned f, bool* fits)
{
    // The logical bits after the flags: the number's W bits (most significant first), then the
    // attributes.
    LplBitList_t logical;
    if (e.number)
        for (std::uint32_t i = width; i-- > 0;)
            logical.bits.push_back((*e.number >> i & 1) != 0);
    for (const auto& [value, w] : e.attributes)
        logical.Put(value, w);
    // Two flag bits tell text and number, which leaves f - 2 for logical bits. A number that does
    // not fit there continues in whole bytes ahead of the text or label: 10 bits at f = 6 put 4 in
    // the flags and take one extra byte, whose 4 spare bits hold the first attributes.
    std::uint32_t pending = f - 2;
    std::uint32_t extra = 0;
    if (e.number && pending < width)
    {
        extra = (width - f + 9) / 8;
        pending += 8 * extra;
    }
    // Pads with zeros so that the two loops below can index every flag and extra-byte bit, even
    // when the entry has few attributes or none.
    logical.bits.resize(std::max<std::size_t>(logical.bits.size(), pending), false);
    std::uint32_t flag_bits = 0;
    for (unsigned i = 0; i < f - 2; ++i)
        flag_bits |= (logical.bits[i] ? 1u : 0u) << i;
    Bytes_t body;
    for (std::uint32_t k = 0; k < extra; ++k)
    {
        std::uint8_t byte = 0;
        for (unsigned i = 0; i < 8; ++i)
            if (logical.bits[f - 2 + 8 * k + i])
                byte |= static_cast<std::uint8_t>(1u << i);
        body.push_back(byte);
    }
    LplBitList_t rest;
    if (e.text)
        body.insert(body.end(), e.text->begin(), e.text->end());
    else
        rest.Put(e.label, 22);
    // After a text these bits start on a new byte; after a label id they follow its 22 bits
    // directly, so 5 left-over bits make 27 in all, or 4 bytes.
    for (std::size_t i = pending; i < logical.bits.size(); ++i)
        rest.bits.push_back(logical.bits[i]);
    const Bytes_t tail = rest.Bytes();
    body.insert(body.end(), tail.begin(), tail.end());
    // When the body reaches the limit, the size field is cut short and the caller must drop the
    // returned bytes.
    const std::uint32_t limit = f == 2 ? 32 : f == 6 ? 256 : 4096;
    *fits = body.size() < limit;
    const std::uint32_t flags = (e.text ? 1u : 0u) | (e.number ? 2u : 0u) | flag_bits << 2;
    return Concat({LplSmallVarSize(static_cast<std::uint32_t>(body.size()), flags, f), body});
}
} // namespace

Bytes_t LplGroup(const LplGroup_t& g)
{
    const std::uint8_t attributes = g.attributes.value_or(0);
    const std::uint32_t width = LplNumberWidth(attributes);
    Bytes_t rest =
        g.wide_line ? Le16(g.line_index) : Bytes_t{static_cast<std::uint8_t>(g.line_index)};
    // The count is stored less one, so a group needs at least one entry.
    if (g.count_byte || g.entries.size() > 31)
        rest.push_back(static_cast<std::uint8_t>(g.entries.size() - 1));
    if (g.attributes)
        rest.push_back(*g.attributes);
    for (const LplEntry_t& e : g.entries)
    {
        // The narrowest form that fits wins. The entry is rebuilt for each width because wider
        // flags take logical bits out of the body.
        for (const unsigned f : {2u, 6u, 10u})
        {
            bool fits = false;
            const Bytes_t entry = LplEntry(e, width, f, &fits);
            if (fits)
            {
                rest.insert(rest.end(), entry.begin(), entry.end());
                break;
            }
            if (f == 10)
                throw std::invalid_argument("LPL name entry too long");
        }
    }
    rest.insert(rest.end(), g.types.begin(), g.types.end());
    rest.insert(rest.end(), g.stream.begin(), g.stream.end());
    const std::uint8_t lead =
        static_cast<std::uint8_t>(g.lead_top << 5 | (g.wide_line ? 2 : 0) | (g.attributes ? 4 : 0));
    return Concat({{lead}, VarSize(static_cast<std::uint32_t>(rest.size())), rest});
}

std::uint8_t LplSubtype(const LplGroup_t& g)
{
    return g.count_byte || g.entries.size() > 31 ? 31
                                                 : static_cast<std::uint8_t>(g.entries.size() - 1);
}

Bytes_t LplPositionStream(const LplBits_t& bits)
{
    std::vector<bool> order;
    // Each value goes in top bit first, then the bytes are reversed for the backward reader. The
    // 12-bit value 0xABC packs to AB C0 and is stored as C0 AB, so the zero padding sits in the
    // low bits of the first stored byte.
    for (const auto& [value, width] : bits)
        for (unsigned i = width; i-- > 0;)
            order.push_back((value >> i & 1) != 0);
    Bytes_t reversed((order.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < order.size(); ++i)
        if (order[i])
            reversed[i / 8] |= static_cast<std::uint8_t>(0x80u >> (i % 8));
    return Bytes_t(reversed.rbegin(), reversed.rend());
}

void LplHouseOffset(LplBits_t& bits, std::uint32_t offset)
{
    // The leading bits form a prefix code shared with the two functions below: 0, 10 and 110 for
    // offsets, 1110 for a label and 1111 for none. Offset 300 gives 10 and then 12 bits. Beyond
    // 65535 just the low 16 bits reach the stream.
    if (offset < 256)
        bits.insert(bits.end(), {{0, 1}, {offset, 8}});
    else if (offset < 4096)
        bits.insert(bits.end(), {{1, 1}, {0, 1}, {offset, 12}});
    else
        bits.insert(bits.end(), {{1, 1}, {1, 1}, {0, 1}, {offset, 16}});
}

void LplHouseLabel(LplBits_t& bits, std::uint32_t label)
{
    bits.insert(bits.end(), {{7, 3}, {0, 1}, {label, 22}});
}

void LplHouseNone(LplBits_t& bits)
{
    bits.push_back({15, 4});
}
} // namespace mdbw
