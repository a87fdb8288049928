/*
 * Packs road-sign indexes and labels into little-endian byte blocks. SignListBody writes a shape
 * byte, an optional byte count and fixed-size entries. SignTextBody calls SignTextRecord for each
 * text and collects the results behind a key table, whose offsets it takes as the records grow.
 * The functions share no state between calls.
 */
#include "mapwriter/mdbw_RoadSign.h"

#include "mapwriter/mdbw_Huffman.h"

#include <stdexcept>

namespace mdbw
{
namespace
{
void RoadSignPutLe(Bytes_t& out, std::uint64_t value, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
} // namespace

Bytes_t SignListBody(const SignListShape_t& shape, const std::vector<SignEntry_t>& entries)
{
    const unsigned w1 = 2u << shape.ndx_code, w2 = 2u << shape.dest_code;
    const unsigned w3 = shape.txt_field ? 2 : 0;
    const unsigned packed = (w1 + w2 + w3 + 7) / 8;
    Bytes_t list;
    for (const SignEntry_t& e : entries)
    {
        // ndx takes the low w1 bits and dest_ndx the next w2. Neither is masked, so each must fit
        // its width. With both width codes 1, ndx 3 and dest_ndx 5 pack into the one byte 0x53.
        std::uint64_t bits = e.ndx | std::uint64_t{e.dest_ndx} << w1;
        if (w1 + w2 + w3 > 32)
            bits |= std::uint64_t{e.txt_ndx >> 2 & 3u} << 32;
        else
            bits |= std::uint64_t{e.txt_ndx >> 2 & 3u} << (w1 + w2);
        RoadSignPutLe(list, bits, packed);
        // txt_ndx is split: its bits 2-3 go above the two indexes, its bits 0-1 into bits 22-23 of
        // the link field.
        RoadSignPutLe(list, (e.dest_link & 0x3FFFFF) | std::uint32_t{e.txt_ndx & 3u} << 22, 3);
    }
    Bytes_t body = {static_cast<std::uint8_t>(shape.ndx_code | shape.dest_code << 2 |
                                              (shape.txt_field ? 0x10 : 0) |
                                              (shape.count_bytes ? 0x20 : 0))};
    if (shape.count_bytes)
    {
        const std::size_t n = list.size();
        // The count covers the entries' bytes alone, and bit 0 of its first byte tells that a
        // second one follows: 12 gives 0x18, 200 gives 0x91 0x01.
        if (n >= 128 || shape.two_count)
        {
            body.push_back(static_cast<std::uint8_t>((n & 127) << 1 | 1));
            body.push_back(static_cast<std::uint8_t>(n >> 7));
        }
        else
            body.push_back(static_cast<std::uint8_t>(n << 1));
    }
    body.insert(body.end(), list.begin(), list.end());
    return body;
}

Bytes_t SignTextRecord(const SignText_t& text)
{
    Bytes_t body = {0};
    for (unsigned g = 0; g < 4; ++g)
    {
        if (text.groups[g].empty())
            continue;
        // Groups have no count: bit 23 on the last label ends one, and an empty group is known by
        // its clear mask bit.
        body[0] = static_cast<std::uint8_t>(body[0] | 1u << g);
        for (std::size_t i = 0; i < text.groups[g].size(); ++i)
        {
            const SignLabel_t& l = text.groups[g][i];
            const std::uint32_t e = (l.value & 0x3FFFFF) | (l.alt ? 1u << 22 : 0) |
                                    (i + 1 == text.groups[g].size() ? 1u << 23 : 0);
            RoadSignPutLe(body, e, 3);
        }
    }
    if (!text.languages.empty())
    {
        body[0] |= 0x10;
        for (std::size_t i = 0; i < text.languages.size(); ++i)
            body.push_back(static_cast<std::uint8_t>((text.languages[i] & 0x3F) |
                                                     (i + 1 == text.languages.size() ? 0x40 : 0)));
    }
    return Concat({VarSize(static_cast<std::uint32_t>(body.size())), body});
}

Bytes_t SignTextBody(std::uint8_t key_code, std::uint8_t offset_code, bool wide_count,
                     const std::vector<std::pair<std::uint16_t, std::vector<SignText_t>>>& keys)
{
    const unsigned wk = 2u << key_code, wo = 2u << offset_code;
    const unsigned entry = (wk + wo + 7) / 8;
    Bytes_t table, records;
    for (const auto& [key, texts] : keys)
    {
        if (wo < 32 && records.size() >> wo != 0)
            throw std::invalid_argument("sign text offset too wide");
        // Offsets count from the first record, behind the table. With 8-bit fields, key 5 at
        // offset 20 is stored as 05 14.
        RoadSignPutLe(table, key | std::uint64_t{records.size()} << wk, entry);
        for (const SignText_t& t : texts)
        {
            const Bytes_t r = SignTextRecord(t);
            records.insert(records.end(), r.begin(), r.end());
        }
    }
    Bytes_t body = {
        static_cast<std::uint8_t>(key_code | offset_code << 2 | (wide_count ? 0x10 : 0))};
    RoadSignPutLe(body, keys.size(), wide_count ? 2 : 1);
    return Concat({body, table, records});
}
} // namespace mdbw
