#include "mapwriter/mdbw_Net.h"

#include "mapwriter/mdbw_Huffman.h"

#include <algorithm>
#include <stdexcept>

namespace mdbw
{
namespace
{
void NetPut24(Bytes_t& bytes, std::uint32_t value)
{
    for (unsigned i = 0; i < 3; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Whether the record's prefix has an extension byte (flags bit 7).
bool NetExtension(const NetRoad_t& road)
{
    return road.nibbles || road.value_width != 0 || road.adr_flags_byte || road.adr_sides_reversed;
}

// The prefix in file order (lowest address first): values, nibbles, extension, label info.
Bytes_t NetPrefix(const NetRoad_t& road)
{
    Bytes_t prefix;
    const std::size_t n = road.labels.size();
    const bool extension = NetExtension(road);
    if (road.value_width != 0)
    {
        std::uint64_t packed = 0;
        for (std::size_t i = 0; i < n; ++i)
            packed |= std::uint64_t{road.labels[i].value} << (i * road.value_width);
        for (std::size_t b = 0; b < (road.value_width * n + 7) / 8; ++b)
            prefix.push_back(static_cast<std::uint8_t>(packed >> (8 * b)));
    }
    if (road.nibbles)
    {
        const auto nibble = [&](std::size_t i) { return i < n ? road.labels[i].nibble & 0xF : 0; };
        prefix.push_back(static_cast<std::uint8_t>(nibble(0) | nibble(1) << 4));
        if (n > 2)
            prefix.push_back(static_cast<std::uint8_t>(nibble(2) | nibble(3) << 4));
    }
    if (extension)
        prefix.push_back(static_cast<std::uint8_t>(
            (road.nibbles ? 1 : 0) | (road.value_width / 2) << 2 |
            (road.adr_flags_byte ? 0x10 : 0) | (road.adr_sides_reversed ? 0x20 : 0)));
    if (road.label_info >= 0)
        prefix.push_back(static_cast<std::uint8_t>(road.label_info));
    return prefix;
}

Bytes_t NetRecord(const NetRoad_t& road)
{
    if (road.labels.empty() || road.labels.size() > 4 || road.lines.empty())
        throw std::invalid_argument("a road has 1 to 4 labels and a level group");
    Bytes_t record;
    for (std::size_t i = 0; i < road.labels.size(); ++i)
    {
        const NetLabel_t& l = road.labels[i];
        NetPut24(record, (l.label & 0x3FFFFF) | (l.net_id >= 0 ? 0x400000u : 0u) |
                             (i + 1 == road.labels.size() ? 0x800000u : 0u));
        if (l.net_id >= 0)
            NetPut24(record, static_cast<std::uint32_t>(l.net_id));
    }
    const bool extension = NetExtension(road);
    record.push_back(static_cast<std::uint8_t>(
        (road.wide_counts ? 0x01 : 0) | (road.special ? 0x02 : 0) |
        (road.label_info < 0 ? 0x04 : 0) | (road.address || !road.address_data.empty() ? 0x10 : 0) |
        (road.rte_size_code != 0 ? 0x40 : 0) | (extension ? 0x80 : 0)));
    NetPut24(record, road.length);
    for (std::size_t g = 0; g < road.lines.size(); ++g)
    {
        const bool last = g + 1 == road.lines.size();
        const std::size_t n = road.lines[g].size();
        if (road.wide_counts)
        {
            record.push_back(static_cast<std::uint8_t>(n));
            record.push_back(static_cast<std::uint8_t>((n >> 8 & 0x7F) | (last ? 0x80 : 0)));
        }
        else
            record.push_back(static_cast<std::uint8_t>((n & 0x7F) | (last ? 0x80 : 0)));
    }
    for (const std::vector<std::uint32_t>& group : road.lines)
        for (std::uint32_t line : group)
        {
            record.push_back(static_cast<std::uint8_t>(line));
            record.push_back(static_cast<std::uint8_t>(line >> 16));
            record.push_back(static_cast<std::uint8_t>(line >> 24));
        }
    record.insert(record.end(), road.address_data.begin(), road.address_data.end());
    if (road.rte_size_code != 0)
    {
        record.push_back(static_cast<std::uint8_t>(road.rte_size_code | road.road_kind << 2));
        for (unsigned i = 0; i < road.rte_size_code + 1u; ++i)
            record.push_back(static_cast<std::uint8_t>(road.rte_pointer >> (8 * i)));
    }
    return record;
}
} // namespace

NetRoads_t::NetRoads_t(std::uint8_t shift) : mShift(shift) {}

std::uint32_t NetRoads_t::Add(const NetRoad_t& road)
{
    const Bytes_t prefix = NetPrefix(road);
    const std::size_t unit = std::size_t{1} << mShift;
    // The record starts on a multiple of the unit, its prefix just below it.
    std::size_t start = mData.size() + prefix.size();
    start = (start + unit - 1) / unit * unit;
    mData.resize(start - prefix.size(), 0);
    mData.insert(mData.end(), prefix.begin(), prefix.end());
    const Bytes_t record = NetRecord(road);
    mData.insert(mData.end(), record.begin(), record.end());
    return static_cast<std::uint32_t>(start >> mShift);
}

void PutNetRoads(Subfile_t& net, const NetRoads_t& roads)
{
    net.PutPosition(21, net.Append(roads.Data()));
    net.Put32(25, static_cast<std::uint32_t>(roads.Data().size()));
    net.Put8(29, roads.Shift());
    net.Put8(53, 1);
    net.Put8(54, 0);
}

void PutNetLinkTable(Subfile_t& net, const std::vector<std::uint32_t>& link_ids, std::uint8_t shift)
{
    Bytes_t records;
    for (std::uint32_t link : link_ids)
    {
        Bytes_t record(std::max<std::size_t>(std::size_t{1} << shift, 5), 0);
        record[2] = static_cast<std::uint8_t>(link);
        record[3] = static_cast<std::uint8_t>(link >> 8);
        record[4] = static_cast<std::uint8_t>(link >> 16 & 0x3F);
        records.insert(records.end(), record.begin(), record.end());
    }
    net.PutPosition(30, net.Append(records));
    net.Put32(34, static_cast<std::uint32_t>(records.size()));
    net.Put8(38, shift);
}

void PutNetRoadTable(Subfile_t& net,
                     const std::vector<std::pair<std::uint32_t, std::uint8_t>>& entries)
{
    Bytes_t records;
    for (const auto& [link, slot] : entries)
        NetPut24(records, (link & 0x3FFFFF) | std::uint32_t{slot & 3u} << 22);
    net.PutPosition(39, net.Append(records));
    net.Put32(43, static_cast<std::uint32_t>(records.size()));
    net.Put16(47, 3);
}

void PutNetLinkBlocks(Subfile_t& net, const std::vector<std::uint32_t>& first_links,
                      std::uint8_t width)
{
    Bytes_t entries;
    for (std::uint32_t link : first_links)
        for (unsigned i = 0; i < width; ++i)
            entries.push_back(static_cast<std::uint8_t>(link >> (8 * i)));
    net.PutPosition(86, net.Append(entries));
    net.Put32(90, static_cast<std::uint32_t>(entries.size()));
    net.Put16(94, width);
    net.Put32(96, width - 1u);
}

namespace
{
void NetPutBits(Bytes_t& bytes, std::uint64_t at, std::uint32_t value, unsigned width)
{
    for (unsigned k = 0; k < width; ++k, ++at)
    {
        if (bytes.size() <= at / 8)
            bytes.resize(at / 8 + 1, 0);
        if (value >> k & 1)
            bytes[at / 8] = static_cast<std::uint8_t>(bytes[at / 8] | 1u << (at % 8));
    }
}
} // namespace

std::uint32_t NetLinks2_t::Add(const NetLink2_t& l)
{
    const std::size_t unit = std::size_t{1} << mShift;
    mData.resize((mData.size() + unit - 1) / unit * unit, 0);
    const auto id = static_cast<std::uint32_t>(mData.size() >> mShift);
    const bool second = !l.nibbles.empty() || l.value_width != 0 || l.reference >= 0 ||
                        !l.blocks[0].empty() || !l.blocks[1].empty() || l.guidance_size != 0;
    Bytes_t r;
    r.push_back(static_cast<std::uint8_t>((l.labels.empty() ? 0 : 1) | (l.address.empty() ? 0 : 2) |
                                          (l.road_flag4 ? 4 : 0) | (l.road_flag1 ? 8 : 0) |
                                          (l.road_flag3 ? 0x10 : 0) | (second ? 0x20 : 0) |
                                          (l.class_bit ? 0x40 : 0)));
    for (std::size_t i = 0; i < l.labels.size(); ++i)
        NetPut24(r, (l.labels[i].first & 0x3FFFFF) | (l.labels[i].second ? 0x400000u : 0u) |
                        (i + 1 == l.labels.size() ? 0x800000u : 0u));
    if (!l.address.empty())
    {
        const Bytes_t size = VarSize(static_cast<std::uint32_t>(l.address.size()));
        r.insert(r.end(), size.begin(), size.end());
        r.insert(r.end(), l.address.begin(), l.address.end());
    }
    if (second)
    {
        r.push_back(static_cast<std::uint8_t>(
            (l.nibbles.empty() ? 0 : 1) | (l.value_width & 6) | (l.reference >= 0 ? 8 : 0) |
            (l.blocks[0].empty() ? 0 : 0x10) | (l.blocks[1].empty() ? 0 : 0x20) |
            (l.guidance_size & 3) << 6));
        Bytes_t run;
        for (std::size_t i = 0; i < l.nibbles.size(); ++i)
            NetPutBits(run, i * 4, l.nibbles[i], 4);
        r.insert(r.end(), run.begin(), run.end());
        run.clear();
        for (std::size_t i = 0; l.value_width != 0 && i < l.values.size(); ++i)
            NetPutBits(run, i * l.value_width, l.values[i], l.value_width);
        r.insert(r.end(), run.begin(), run.end());
        if (l.reference >= 0)
            NetPut24(r, static_cast<std::uint32_t>(l.reference));
        for (const Bytes_t& block : l.blocks)
            if (!block.empty())
            {
                const Bytes_t size = VarSize(static_cast<std::uint32_t>(block.size()));
                r.insert(r.end(), size.begin(), size.end());
                r.insert(r.end(), block.begin(), block.end());
            }
        r.insert(r.end(), l.guidance.begin(), l.guidance.end());
    }
    mData.insert(mData.end(), r.begin(), r.end());
    return id;
}

void PutNetLinks2(Subfile_t& net, const NetLinks2_t& links)
{
    net.PutPosition(67, net.Append(links.Data()));
    net.Put32(71, static_cast<std::uint32_t>(links.Data().size()));
    net.Put8(75, links.Shift());
}

void PutNetBitRoadTable(Subfile_t& net, std::uint16_t record_bits,
                        const std::vector<std::vector<std::pair<std::uint32_t, unsigned>>>& entries)
{
    Bytes_t bytes;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        std::uint64_t at = std::uint64_t{i} * record_bits;
        for (const auto& [value, width] : entries[i])
        {
            NetPutBits(bytes, at, value, width);
            at += width;
        }
        bytes.resize((std::uint64_t{i + 1} * record_bits + 7) / 8, 0);
    }
    net.PutPosition(76, net.Append(bytes));
    net.Put32(80, static_cast<std::uint32_t>(bytes.size()));
    net.Put16(84, record_bits);
}
} // namespace mdbw
