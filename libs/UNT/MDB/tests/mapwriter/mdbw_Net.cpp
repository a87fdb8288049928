#include "mapwriter/mdbw_Net.h"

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

// The prefix in file order (lowest address first): values, nibbles, extension, label info.
Bytes_t NetPrefix(const NetRoad_t& road)
{
    Bytes_t prefix;
    const std::size_t n = road.labels.size();
    const bool extension = road.nibbles || road.value_width != 0;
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
        prefix.push_back(
            static_cast<std::uint8_t>((road.nibbles ? 1 : 0) | (road.value_width / 2) << 2));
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
    const bool extension = road.nibbles || road.value_width != 0;
    record.push_back(
        static_cast<std::uint8_t>((road.wide_counts ? 0x01 : 0) | (road.special ? 0x02 : 0) |
                                  (road.label_info < 0 ? 0x04 : 0) | (road.address ? 0x10 : 0) |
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
} // namespace mdbw
