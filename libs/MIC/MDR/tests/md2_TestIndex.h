#pragma once
// Trimmed search indexes for the MD2 builder's tests and benchmark, made with the engine
// tests' MDR writer: maps, cities, city, state and country street-location records (plain
// records with their names in the string table, or city blocks of references into the state
// records), state and country spell records giving each one's first record, and features.
// Also a reader of the MD2 files the builder writes.

#include "mapwriter/mdbw_Mdr.h"

#include "UNT/MDB/index/mdb_Mdr.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace md2test
{
using mdbw::Bytes_t;

struct City_t
{
    City_t(std::string n, std::uint32_t f = 0, bool start = false,
           std::vector<std::uint32_t> entries = {}, std::uint32_t owner = 0)
        : name(std::move(n)), first(f), block_start(start), block(std::move(entries)), state(owner)
    {
    }
    std::string name;
    // Its first city street-location record (plain form); 0: none.
    std::uint32_t first = 0;
    // Bit 23 of its name field: it starts a block.
    bool block_start = false;
    // Block form: its block, as entries relative to its state's first record (each as wide as
    // the state's record count needs), and its state spell record.
    std::vector<std::uint32_t> block;
    std::uint32_t state = 0;
};

struct Lloc_t
{
    Lloc_t(std::string n, bool m = true) : name(std::move(n)), marker(m) {}
    std::string name;
    // Bit 23 of its label field: it begins a new street body.
    bool marker = true;
};

struct Spec_t
{
    std::vector<std::uint32_t> map_ids = {0x01020304};
    // 0: no label section (no string table; no names can be read).
    bool label_section = true;
    std::vector<City_t> cities;
    // City table flag bit 4: cities mark block starts.
    bool marks_block_starts = false;
    std::vector<Lloc_t> city_llocs;
    // City street-location flag bit 1: records carry the new-body marker.
    bool city_markers = false;
    // The block form: city blocks refer into the state records.
    bool block_form = false;
    std::vector<Lloc_t> state_llocs;
    bool state_markers = false;
    // First state (country) street-location record of each spell record; 0: none.
    std::vector<std::uint32_t> state_starts;
    std::vector<Lloc_t> cntry_llocs;
    std::vector<std::uint32_t> cntry_starts;
    // Feature names by label: features with one label share one string.
    std::vector<std::string> feature_labels;
    std::vector<std::uint32_t> features;
};

inline std::uint8_t RnumWidth(std::size_t count)
{
    return mdb_mdr_get_rnum_fld_sz(static_cast<std::uint32_t>(count));
}

// The index file that s describes.
inline Bytes_t IndexFile(const Spec_t& s)
{
    using mdbw::Concat;
    using mdbw::MdrLe;
    mdbw::MdrWriter_t w;
    mdbw::MdrStrings_t strings;
    Bytes_t maps;
    for (const std::uint32_t id : s.map_ids)
    {
        const Bytes_t r = MdrLe(id, 4);
        maps.insert(maps.end(), r.begin(), r.end());
    }
    w.PutTable(29, maps, 4);
    const auto string_of = [&](const std::string& text)
    { return s.label_section ? strings.Add(text) : 0u; };
    const auto lloc_table = [&](std::uint32_t at, const std::vector<Lloc_t>& llocs, bool markers)
    {
        Bytes_t records;
        for (const Lloc_t& l : llocs)
        {
            const Bytes_t r = Concat(
                {MdrLe(1, 1), MdrLe(l.marker ? 0x800000 : 0, 3), MdrLe(string_of(l.name), 3)});
            records.insert(records.end(), r.begin(), r.end());
        }
        w.PutTable(at, records, 7, 0x1 | (markers ? 0x2 : 0));
    };
    // Street names are read from the string table (street flag bit 0).
    w.PutTable(113, {}, 7, 0x1);
    lloc_table(300, s.state_llocs, s.state_markers);
    lloc_table(314, s.cntry_llocs, false);
    const auto spell_table =
        [&](std::uint32_t at, const std::vector<std::uint32_t>& starts, std::size_t llocs)
    {
        Bytes_t records;
        const std::uint8_t width = RnumWidth(llocs);
        for (const std::uint32_t start : starts)
        {
            const Bytes_t r = Concat({MdrLe(0, 1), MdrLe(start, width)});
            records.insert(records.end(), r.begin(), r.end());
        }
        w.PutTable(at, records, static_cast<std::uint16_t>(1 + width), 0x2);
    };
    spell_table(398, s.state_starts, s.state_llocs.size());
    spell_table(412, s.cntry_starts, s.cntry_llocs.size());

    Bytes_t cities;
    if (!s.block_form)
    {
        lloc_table(286, s.city_llocs, s.city_markers);
        const std::uint8_t width = RnumWidth(std::max(s.cities.size(), s.city_llocs.size()));
        for (std::size_t i = 0; i < s.cities.size(); ++i)
        {
            const City_t& c = s.cities[i];
            const Bytes_t r = Concat({MdrLe(1, 1), MdrLe(static_cast<std::uint32_t>(i % 256), 1),
                                      MdrLe(c.block_start ? 0x800000 : 0, 3),
                                      MdrLe(string_of(c.name), 3), MdrLe(c.first, width)});
            cities.insert(cities.end(), r.begin(), r.end());
        }
        w.PutTable(85, cities, static_cast<std::uint16_t>(8 + width),
                   0x8 | 0x100 | (s.marks_block_starts ? 0x10 : 0));
    }
    else
    {
        // Each block-start city's entries, whole bytes, least significant bit first.
        Bytes_t blocks;
        std::vector<std::uint32_t> positions;
        for (const City_t& c : s.cities)
        {
            positions.push_back(static_cast<std::uint32_t>(blocks.size()));
            std::uint64_t bits = 0;
            unsigned used = 0;
            std::uint32_t width = 0;
            if (!c.block.empty())
            {
                const std::uint32_t start = s.state_starts.at(c.state - 1);
                std::uint32_t end = static_cast<std::uint32_t>(s.state_llocs.size()) + 1;
                for (std::size_t n = c.state; n < s.state_starts.size(); ++n)
                    if (s.state_starts[n] != 0)
                    {
                        end = s.state_starts[n];
                        break;
                    }
                width = mdb_mdr_get_offset_bit_sz(end - start);
            }
            for (const std::uint32_t entry : c.block)
            {
                bits |= std::uint64_t{entry} << used;
                used += width;
                while (used >= 8)
                {
                    blocks.push_back(static_cast<std::uint8_t>(bits));
                    bits >>= 8;
                    used -= 8;
                }
            }
            if (used > 0)
                blocks.push_back(static_cast<std::uint8_t>(bits));
        }
        const std::uint8_t pos_width = RnumWidth(blocks.size());
        const std::uint8_t spell_width = RnumWidth(s.state_starts.size());
        for (std::size_t i = 0; i < s.cities.size(); ++i)
        {
            const City_t& c = s.cities[i];
            const Bytes_t r =
                Concat({MdrLe(1, 1), MdrLe(static_cast<std::uint32_t>(i % 256), 1),
                        MdrLe(c.block_start ? 0x800000 : 0, 3), MdrLe(string_of(c.name), 3),
                        MdrLe(positions[i], pos_width), MdrLe(c.state, spell_width)});
            cities.insert(cities.end(), r.begin(), r.end());
        }
        w.PutTable(85, cities, static_cast<std::uint16_t>(8 + pos_width + spell_width),
                   0x8 | 0x10 | 0x400 | 0x800);
        w.PutTable(286, blocks, 1, 0x60000);
    }

    std::vector<std::uint32_t> label_offsets;
    for (const std::string& label : s.feature_labels)
        label_offsets.push_back(string_of(label));
    Bytes_t features;
    for (const std::uint32_t label : s.features)
    {
        const Bytes_t r = Concat(
            {MdrLe(1, 1), MdrLe(0x2F03, 3), MdrLe(label, 3), MdrLe(label_offsets.at(label), 3)});
        features.insert(features.end(), r.begin(), r.end());
    }
    w.PutTable(167, features, 10, 0x2);
    if (s.label_section)
        w.PutStrings(strings.Bytes());
    return w.Bytes();
}

// An MD2 file taken apart.
struct Md2File_t
{
    Bytes_t bytes;

    std::uint32_t U32(std::size_t at) const
    {
        return bytes.at(at) | std::uint32_t{bytes.at(at + 1)} << 8 |
               std::uint32_t{bytes.at(at + 2)} << 16 | std::uint32_t{bytes.at(at + 3)} << 24;
    }
    std::uint32_t U16(std::size_t at) const
    {
        return bytes.at(at) | std::uint32_t{bytes.at(at + 1)} << 8;
    }
    // A descriptor: offset, size, record size, flags (the bit tables': offset, size, 0).
    std::vector<std::uint32_t> Descriptor(std::size_t at, bool bits = false) const
    {
        if (bits)
            return {U32(at), U32(at + 4), U32(at + 8)};
        return {U32(at), U32(at + 4), U32(at + 8), U32(at + 12)};
    }
    Bytes_t Table(std::size_t at) const
    {
        const std::uint32_t offset = U32(at);
        const std::uint32_t size = U32(at + 4);
        if (std::size_t{offset} + size > bytes.size())
            throw std::out_of_range("MD2 table past the file");
        return Bytes_t(bytes.begin() + offset, bytes.begin() + offset + size);
    }
    // A bit table as '0' and '1', bit 0 first.
    std::string Bits(std::size_t at) const
    {
        std::string text;
        for (const std::uint8_t b : Table(at))
            for (int i = 0; i < 8; ++i)
                text += (b >> i & 1) != 0 ? '1' : '0';
        return text;
    }
    // u32 records (the city table: two per city).
    std::vector<std::uint32_t> Words(std::size_t at) const
    {
        const Bytes_t t = Table(at);
        std::vector<std::uint32_t> words;
        for (std::size_t i = 0; i + 4 <= t.size(); i += 4)
            words.push_back(t[i] | std::uint32_t{t[i + 1]} << 8 | std::uint32_t{t[i + 2]} << 16 |
                            std::uint32_t{t[i + 3]} << 24);
        return words;
    }
    // Accelerator entries: the three prefix bytes and the index.
    std::vector<std::pair<std::string, std::uint32_t>> Accel(std::size_t at) const
    {
        const Bytes_t t = Table(at);
        std::vector<std::pair<std::string, std::uint32_t>> entries;
        for (std::size_t i = 0; i + 7 <= t.size(); i += 7)
            entries.emplace_back(std::string(t.begin() + i, t.begin() + i + 3),
                                 t[i + 3] | std::uint32_t{t[i + 4]} << 8 |
                                     std::uint32_t{t[i + 5]} << 16 | std::uint32_t{t[i + 6]} << 24);
        return entries;
    }
};
} // namespace md2test
