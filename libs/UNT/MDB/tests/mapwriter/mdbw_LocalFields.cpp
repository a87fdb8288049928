/*
 * Encodes a local-field table and the record data that goes with it. Words and LocalFields walk
 * the same field list and count a rank along it, so the list's order ties size codes and presence
 * bits to their fields. LsbBits_t and AliasData produce bytes that can serve as the data of a
 * field.
 */
#include "mapwriter/mdbw_LocalFields.h"

#include <stdexcept>

namespace mdbw
{
void LocalFieldTable_t::Words(std::uint32_t words[5]) const
{
    for (unsigned i = 0; i < 5; ++i)
        words[i] = 0;
    words[0] = default_ha;
    words[1] = bitmap ? 1u << 29 : 0;
    words[3] = global;
    unsigned rank = 0;
    // The mask in word 1 goes by field number, the 2-bit size codes by rank: the first 16 in word
    // 2, the rest in word 4. Fields {3, 1} and {7, 3} give mask 0x44 and codes 0xD. List fields by
    // ascending number, or the ranks will not follow the mask's bits.
    for (const auto& [n, code] : fields)
    {
        words[1] |= 1u << (n - 1);
        words[rank < 16 ? 2 : 4] |= static_cast<std::uint32_t>(code & 3) << 2 * (rank % 16);
        ++rank;
    }
}

Bytes_t LocalFields(const LocalFieldTable_t& table,
                    const std::vector<std::pair<unsigned, Bytes_t>>& present)
{
    Bytes_t body;
    std::uint32_t presence = 0;
    unsigned rank = 0;
    std::size_t next = 0;
    for (const auto& [n, code] : table.fields)
    {
        // One cursor runs through present, so a field that is unknown, repeated or out of order
        // stops it, and one of the two order checks throws.
        if (next < present.size() && present[next].first == n)
        {
            const Bytes_t& data = present[next++].second;
            presence |= 1u << rank;
            if (code == 3)
                body = Concat({body, VarSize(static_cast<std::uint32_t>(data.size())), data});
            else if (data.size() != code + 1u)
                throw std::invalid_argument("local field of the wrong size");
            else
                body = Concat({body, data});
        }
        else if (!table.bitmap)
            throw std::invalid_argument("a field left out needs the presence bitmap");
        ++rank;
    }
    if (next != present.size())
        throw std::invalid_argument("local fields not in the table's order");
    if (!table.bitmap)
        return body;
    // The shortest bitmap form: 1 byte (7 bits), 2 (14), 3 (21) or 4 (29).
    Bytes_t bitmap;
    // The form depends on how many fields the table defines, not on how many are present. With
    // three fields, the first and third present, presence is 5 and the byte 0x0B.
    if (rank <= 7)
        bitmap = {static_cast<std::uint8_t>(presence << 1 | 1)};
    else if (rank <= 14)
        bitmap = Le16(presence << 2 | 2);
    else if (rank <= 21)
    {
        const std::uint32_t v = presence << 3 | 4;
        bitmap = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                  static_cast<std::uint8_t>(v >> 16)};
    }
    else
        bitmap = Le32(presence << 3);
    return Concat({bitmap, body});
}

LsbBits_t& LsbBits_t::Put(std::uint64_t value, unsigned width)
{
    for (unsigned i = 0; i < width; ++i)
        mBits.push_back(value >> i & 1);
    return *this;
}

LsbBits_t& LsbBits_t::PutVarSize(std::uint32_t value)
{
    // The number starts at the current bit, so its bytes may straddle byte boundaries.
    const Bytes_t bytes = VarSize(value);
    for (std::uint8_t b : bytes)
        Put(b, 8);
    return *this;
}

Bytes_t LsbBits_t::Bytes() const
{
    Bytes_t bytes((mBits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < mBits.size(); ++i)
        if (mBits[i])
            bytes[i / 8] |= static_cast<std::uint8_t>(1u << i % 8);
    return bytes;
}

Bytes_t AliasData(std::uint8_t own_lang, const std::vector<AliasEntry_t>& entries)
{
    Bytes_t data = {static_cast<std::uint8_t>((own_lang & 0x3F) | (entries.empty() ? 0 : 0x40))};
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const AliasEntry_t& e = entries[i];
        // Label 5, variant 1, language 2 as the sole entry gives 0x82400005. Wider values are
        // masked so that they cannot spill into the neighbouring bits.
        const std::uint32_t word =
            (e.label & 0x3FFFFF) | static_cast<std::uint32_t>(e.variant & 3) << 22 |
            static_cast<std::uint32_t>(e.lang & 0x3F) << 24 | (e.ha ? 1u << 30 : 0u) |
            (i + 1 == entries.size() ? 1u << 31 : 0u);
        data = Concat({data, Le32(word)});
    }
    return data;
}
} // namespace mdbw
