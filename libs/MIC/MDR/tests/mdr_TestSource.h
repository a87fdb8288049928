#pragma once
// Search indexes for the trimmer's tests, fuzz target and benchmark, made with the engine
// tests' MDR writer: three member maps with record-number blocks, feature-list tables and
// optionally a city table (without name strings, so the trimmer refuses it) to give the city
// record numbers their width.

#include "mapwriter/mdbw_Mdr.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace mdrtest
{
struct SourceOptions_t
{
    std::uint16_t header_length = 772;
    // Map-id records of 12 bytes carry a second block (the second country-location list).
    std::uint16_t map_rec_size = 12;
    std::uint32_t map_flags = 1;
    std::uint16_t block_length = 70;
    // Records of the city table (4 bytes each); 0 leaves it out.
    std::uint32_t cities = 0;
    // The city list of each map, where given, in place of the interleaved one.
    std::vector<std::vector<std::uint32_t>> city_lists;
    bool no_state_tables = false;
    bool no_country_tables = false;
    // Maps and their ids (101, 102, ... unless given).
    std::uint32_t maps = 3;
    std::vector<std::uint32_t> map_ids;
    // Features of each map: a feature table of 6-byte records (flags feature_flags) and a
    // feature index whose flags say one block per 1024 features.
    std::uint32_t features_per_map = 0;
    std::uint32_t feature_flags = 0;
    // Further tables a test adds before the index is finished.
    std::function<void(mdbw::MdrWriter_t&)> extra;
};

// The feature-list records of list kind 2 (type, ..., sub-type last): four of six bytes.
inline mdbw::Bytes_t TestFlist2()
{
    return {0x2A, 0, 0, 0, 0, 0x05, 0x01, 0, 0, 0, 0, 0x00,
            0x2B, 0, 0, 0, 0, 0x07, 0x2A, 0, 0, 0, 0, 0x06};
}

inline mdbw::Bytes_t TestSource(const SourceOptions_t& o = {})
{
    mdbw::MdrWriter_t w(o.header_length);
    std::vector<mdbw::MdrMapRnums_t> maps(o.maps);
    for (std::uint32_t m = 0; m < o.maps; ++m)
    {
        maps[m].id = m < o.map_ids.size() ? o.map_ids[m] : 100 + m + 1;
        // Cities of map m: m+1, m+4, m+7, ... (interleaved between maps, out of order).
        for (std::uint32_t c = o.cities == 0 ? 0 : m + 1; c != 0 && c <= o.cities; c += 3)
            maps[m].lists[3].insert(maps[m].lists[3].begin(), c);
        if (m < o.city_lists.size())
            maps[m].lists[3] = o.city_lists[m];
        maps[m].lists[5] = {m + 1};
        maps[m].lists[6] = {m + 1, m + 2};
        maps[m].lists[7] = {1};
        maps[m].second_cntry = {2, 3};
        for (std::uint32_t k = 0; k < o.features_per_map; ++k)
            maps[m].lists[0].push_back(1 + m + k * o.maps);
        maps[m].lists[1] = maps[m].lists[0];
    }
    const std::uint32_t features = o.maps * o.features_per_map;
    const std::uint8_t feature_width = features == 0 ? 0 : (features < 256 ? 1 : 2);
    const std::uint8_t city_width = o.cities == 0 ? 0 : (o.cities < 256 ? 1 : 2);
    w.PutMapIds(maps, {feature_width, feature_width, 0, city_width, 0, 0, 0, 0, 0}, o.map_rec_size,
                o.map_flags, o.block_length);
    if (features != 0)
    {
        w.PutTable(167, mdbw::Bytes_t(6u * features, 0x22), 6, o.feature_flags);
        w.PutTable(181, {}, 0, 1);
    }
    if (o.cities != 0)
        w.PutTable(85, mdbw::Bytes_t(4u * o.cities, 0x11), 4);
    w.PutTable(43, {0x10, 0, 0x11, 0}, 2);
    w.PutTable(57, {0x20, 0x21, 0x22}, 1);
    w.PutTable(71, TestFlist2(), 6);
    w.PutTable(470, {0x14, 0x09, 0x0B, 0x03}, 2);
    w.PutTable(484, {0x0A, 0x0B}, 1);
    if (o.no_state_tables)
        w.Put32(310, 0x800);
    if (o.no_country_tables)
        w.Put32(324, 0x800);
    if (o.extra)
        o.extra(w);
    return w.Bytes();
}
} // namespace mdrtest
