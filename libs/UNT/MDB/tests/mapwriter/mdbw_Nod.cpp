/*
 * Builds the bytes of one routing record and places the finished section in the NOD subfile.
 * NodRoadRecord writes the parts in a fixed order and copies the guidance as it stands, so
 * NodGuidance3 has to run first when a road carries guidance of size code 3. PutNodRoadData then
 * takes the joined bytes and stores where they landed and how long they are.
 */
#include "mapwriter/mdbw_Nod.h"

#include "mapwriter/mdbw_Huffman.h"

#include <stdexcept>

namespace mdbw
{
Bytes_t NodRoadRecord(const NodRoad_t& road)
{
    Bytes_t r;
    // Guidance bytes are dropped when the size code is 0 and neither block is on, since the record
    // then ends after the node part.
    const bool extra = road.guidance_size != 0 || road.with_blocks[0] || road.with_blocks[1];
    r.push_back(static_cast<std::uint8_t>((road.nodes.empty() ? 0 : 1) |
                                          (road.speed_class & 7) << 1 | (road.road_class & 7) << 4 |
                                          (extra ? 0x80 : 0)));
    if (!road.nodes.empty())
    {
        for (unsigned i = 0; i < 3; ++i)
            r.push_back(static_cast<std::uint8_t>(road.first_node >> (8 * i)));
        const std::size_t h = road.nodes.size();
        r.push_back(static_cast<std::uint8_t>(h));
        r.push_back(static_cast<std::uint8_t>(h >> 8));
        // Rounded up to whole bytes: 10 segment points take 2 bytes, and point 9 is bit 1 of the
        // second.
        Bytes_t bitmap((h + 7) / 8, 0);
        for (std::size_t i = 0; i < h; ++i)
            if (road.nodes[i])
                bitmap[i / 8] = static_cast<std::uint8_t>(bitmap[i / 8] | 1u << (i % 8));
        r.insert(r.end(), bitmap.begin(), bitmap.end());
    }
    if (!extra)
        return r;
    r.push_back(static_cast<std::uint8_t>((road.with_blocks[0] ? 1 : 0) |
                                          (road.with_blocks[1] ? 2 : 0) |
                                          (road.guidance_size & 3) << 2));
    for (unsigned b = 0; b < 2; ++b)
        if (road.with_blocks[b])
        {
            const Bytes_t size = VarSize(static_cast<std::uint32_t>(road.blocks[b].size()));
            r.insert(r.end(), size.begin(), size.end());
            r.insert(r.end(), road.blocks[b].begin(), road.blocks[b].end());
        }
    r.insert(r.end(), road.guidance.begin(), road.guidance.end());
    return r;
}

Bytes_t NodGuidance3(std::uint8_t index_bits, std::uint8_t entry_size, std::uint8_t attributes,
                     const std::vector<std::pair<std::uint16_t, std::uint8_t>>& entries,
                     bool count_word)
{
    // Both widths are stored less their minimum, in 3 and 2 bits, so a value outside these ranges
    // would spill into the neighbouring descriptor field.
    if (index_bits < 3 || index_bits > 10 || entry_size < 1 || entry_size > 4)
        throw std::invalid_argument("bad guidance descriptor");
    Bytes_t body;
    const std::uint32_t descriptor = (index_bits - 3u) | (entry_size - 1u) << 3 |
                                     (count_word ? 0x20u : 0u) | std::uint32_t{attributes} << 6;
    body.push_back(static_cast<std::uint8_t>(descriptor));
    body.push_back(static_cast<std::uint8_t>(descriptor >> 8));
    if (count_word)
    {
        const std::uint32_t word = static_cast<std::uint32_t>(entries.size()) << 1 | 1;
        body.push_back(static_cast<std::uint8_t>(word));
        body.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    if (entry_size == 4)
        body.push_back(4);
    for (const auto& [index, bits] : entries)
    {
        // The index is not masked, so it must be below 2^index_bits. With 4 index bits, index 5
        // and attribute bits 3 give 0x35.
        const std::uint32_t value = index | std::uint32_t{bits} << index_bits;
        for (unsigned i = 0; i < entry_size; ++i)
            body.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    Bytes_t out = VarSize(static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

void PutNodRoadData(Subfile_t& nod, const Bytes_t& data)
{
    nod.PutPosition(37, nod.Append(data));
    nod.Put32(41, static_cast<std::uint32_t>(data.size()));
}
} // namespace mdbw
