#pragma once
// Search indexes with address tables for the trimmer's tests, fuzz target and benchmark: a
// string table of street and city names, a street table, a city table and a city
// street-location table, postcodes and a street index, each record belonging to one of the
// source's maps, and the record-number lists of each map made from them.

#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_Srt.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mdrtest
{
// A street or street-location record: its map (1-based), its name (prefix part, 0x1E, body,
// 0x1C, suffix part), its affix byte and its label field.
struct AddrStreet_t
{
    std::uint32_t map = 1;
    std::string name;
    std::uint8_t affix = 0;
    std::uint32_t label = 0;
};

// A city: its map, its name, its index within the map and its first city street location.
struct AddrCity_t
{
    std::uint32_t map = 1;
    std::string name;
    std::uint32_t index = 1;
    std::uint32_t first_lloc = 0;
};

struct AddrSource_t
{
    std::uint32_t maps = 3;
    std::vector<AddrStreet_t> streets;
    // Bit 0: names by string; 0x20: affix bytes; 0x1C0 / 0x3E00: prior body flags.
    std::uint32_t street_flags = 0x1;
    // Raw body-flags values of the streets when street_flags carries a width.
    std::vector<std::uint32_t> street_body_flags;
    std::vector<AddrCity_t> cities;
    std::vector<AddrStreet_t> city_llocs;
    // City street locations that refer to streets (flag bit 11): map and street number, two
    // bytes each record; used when city_llocs is empty.
    std::vector<std::array<std::uint32_t, 2>> city_lloc_refs;
    // Postcodes: map and index; flags (bits 0-1: index bytes - 1).
    std::vector<std::array<std::uint32_t, 2>> pcodes;
    std::uint32_t pcode_flags = 0;
    // Street index entries: prefix and street number (of street_ndx_width bytes).
    std::vector<std::pair<std::string, std::uint32_t>> street_ndx;
    std::uint32_t street_ndx_flags = 0;
    std::uint32_t street_ndx_width = 2;
    std::string delimiters;
    mdbw::Bytes_t addr_formats;
    mdbw::Bytes_t prefix_tokens, prefix_text, japan_to_poi;
};

inline std::uint32_t AddrWidth(std::size_t count)
{
    std::uint32_t bytes = 0;
    for (std::size_t n = count; n != 0; n >>= 8)
        ++bytes;
    return bytes;
}

inline void AddrPut(mdbw::Bytes_t& out, std::uint32_t value, std::uint32_t width)
{
    const mdbw::Bytes_t le = mdbw::MdrLe(value, width);
    out.insert(out.end(), le.begin(), le.end());
}

// Letters, space and e-acute (0xE9, an e at the first level).
inline mdbw::SrtTable_t AddrSortTable()
{
    mdbw::SrtTable_t table;
    table.chars[' '] = {{{5, 1, 1, 0, 0}}};
    for (char c = 'a'; c <= 'z'; ++c)
    {
        const auto primary = static_cast<std::uint16_t>(10 + 2 * (c - 'a'));
        table.chars[static_cast<std::uint8_t>(c)] = {{{primary, 1, 1, 0, 0}}};
        table.chars[static_cast<std::uint8_t>(c - 32)] = {{{primary, 1, 2, 0, 0}}};
    }
    table.chars[0xE9] = {{{static_cast<std::uint16_t>(10 + 2 * ('e' - 'a')), 2, 1, 0, 0}}};
    return table;
}

inline mdbw::Bytes_t AddrSource(const AddrSource_t& s)
{
    mdbw::MdrWriter_t w;
    std::vector<mdbw::MdrMapRnums_t> maps(s.maps);
    for (std::uint32_t m = 0; m < s.maps; ++m)
        maps[m].id = 101 + m;
    // Names in the string table, each once.
    mdbw::Bytes_t strings{0};
    std::map<std::string, std::uint32_t> offsets;
    const auto string_at = [&](const std::string& name)
    {
        const auto it = offsets.find(name);
        if (it != offsets.end())
            return it->second;
        const auto at = static_cast<std::uint32_t>(strings.size());
        strings.insert(strings.end(), name.begin(), name.end());
        strings.push_back(0);
        offsets[name] = at;
        return at;
    };
    const std::uint32_t body_width = (s.street_flags >> 6) & 7;
    mdbw::Bytes_t streets;
    for (std::size_t i = 0; i < s.streets.size(); ++i)
    {
        const AddrStreet_t& st = s.streets[i];
        AddrPut(streets, st.map, 1);
        AddrPut(streets, st.label, 3);
        if (s.street_flags & 1)
            AddrPut(streets, string_at(st.name), 3);
        if (s.street_flags & 0x20)
            AddrPut(streets, st.affix, 1);
        AddrPut(streets, i < s.street_body_flags.size() ? s.street_body_flags[i] : 0, body_width);
        maps.at(st.map - 1).lists[2].push_back(static_cast<std::uint32_t>(i + 1));
    }
    mdbw::Bytes_t llocs;
    for (std::size_t i = 0; i < s.city_llocs.size(); ++i)
    {
        const AddrStreet_t& st = s.city_llocs[i];
        AddrPut(llocs, st.map, 1);
        AddrPut(llocs, st.label, 3);
        AddrPut(llocs, string_at(st.name), 3);
        if (s.street_flags & 0x20)
            AddrPut(llocs, st.affix, 1);
        maps.at(st.map - 1).lists[5].push_back(static_cast<std::uint32_t>(i + 1));
    }
    for (std::size_t i = 0; i < s.city_lloc_refs.size(); ++i)
    {
        AddrPut(llocs, s.city_lloc_refs[i][1], 2);
        maps.at(s.city_lloc_refs[i][0] - 1).lists[5].push_back(static_cast<std::uint32_t>(i + 1));
    }
    const std::size_t lloc_count = s.city_llocs.size() + s.city_lloc_refs.size();
    const std::uint32_t lloc_width =
        std::max<std::uint32_t>(AddrWidth(std::max(s.cities.size(), lloc_count)), 1);
    mdbw::Bytes_t cities;
    for (std::size_t i = 0; i < s.cities.size(); ++i)
    {
        const AddrCity_t& c = s.cities[i];
        AddrPut(cities, c.map, 1);
        AddrPut(cities, c.index, 1);
        AddrPut(cities, static_cast<std::uint32_t>(i + 1), 3);
        AddrPut(cities, 0, 2);
        AddrPut(cities, string_at(c.name), 3);
        AddrPut(cities, c.first_lloc, lloc_width);
        maps.at(c.map - 1).lists[3].push_back(static_cast<std::uint32_t>(i + 1));
    }
    const std::uint32_t pcode_width = (s.pcode_flags & 3) + 1;
    mdbw::Bytes_t pcodes;
    for (std::size_t i = 0; i < s.pcodes.size(); ++i)
    {
        AddrPut(pcodes, s.pcodes[i][0], 1);
        AddrPut(pcodes, s.pcodes[i][1], pcode_width);
        maps.at(s.pcodes[i][0] - 1).lists[4].push_back(static_cast<std::uint32_t>(i + 1));
    }
    const auto width = [](std::size_t n) { return static_cast<std::uint8_t>(AddrWidth(n)); };
    w.PutMapIds(maps, {0, 0, width(s.streets.size()), width(s.cities.size()),
                       width(s.pcodes.size()), width(lloc_count), 0, 0, 0});
    w.PutStrings(strings);
    // The street table's flags also say how the street locations' names are read.
    if (!s.streets.empty())
        w.PutTable(113, streets, static_cast<std::uint16_t>(streets.size() / s.streets.size()),
                   s.street_flags);
    else
        w.Put32(123, s.street_flags);
    if (!s.city_llocs.empty())
        w.PutTable(286, llocs, static_cast<std::uint16_t>(llocs.size() / s.city_llocs.size()),
                   0x1 | (s.street_flags & 0x20 ? 0x4 : 0));
    else if (!s.city_lloc_refs.empty())
        w.PutTable(286, llocs, 2, 0x800);
    if (!s.cities.empty())
        w.PutTable(85, cities, static_cast<std::uint16_t>(cities.size() / s.cities.size()), 0x10C);
    if (!s.pcodes.empty())
        w.PutTable(99, pcodes, static_cast<std::uint16_t>(1 + pcode_width), s.pcode_flags);
    if (!s.street_ndx.empty())
    {
        const std::uint32_t prefix = (s.street_ndx_flags >> 8) & 0xFF;
        mdbw::Bytes_t ndx;
        for (const auto& [key, street] : s.street_ndx)
        {
            std::string padded = key;
            padded.resize(prefix, '\0');
            ndx.insert(ndx.end(), padded.begin(), padded.end());
            AddrPut(ndx, street, s.street_ndx_width);
        }
        w.PutTable(127, ndx, static_cast<std::uint16_t>(prefix + s.street_ndx_width),
                   s.street_ndx_flags);
    }
    if (!s.delimiters.empty())
        w.PutDelimiters(s.delimiters);
    if (!s.addr_formats.empty())
        w.PutPhoneTable(624, s.addr_formats, 4, 0x55);
    if (!s.prefix_tokens.empty())
    {
        w.PutTable(426, s.prefix_tokens, 2, 0x7);
        w.PutSpan(440, s.prefix_text);
    }
    if (!s.japan_to_poi.empty())
        w.PutSpan(764, s.japan_to_poi);
    return w.Bytes();
}
} // namespace mdrtest
