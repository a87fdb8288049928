/*
 * Builds a search index in memory from a description of levels, finder blocks and finders and
 * returns its bytes. JapanSource writes the maps with their record-number lists first, then each
 * level as a bit stream with a directory entry that gives its place and layout, then the blocks
 * and finders. JapanPutRec writes a record by the widths in JapanWidths_t, while RecBits and the
 * two layout words tell a reader those same widths, so they must change together.
 */
#pragma once
// Search indexes with Japanese address levels and postcode finder tables for the trimmer's
// tests, fuzz seeds and benchmark: levels of any field widths (map, parents, child reference
// and count, flags, position pair, X, Y, Z and raw rest bits) behind a level directory, and
// finder blocks and finders with their record-number lists, over maps 101, 102, ...

#include "MIC/MDR/mdr_Header.h"
#include "mapwriter/mdbw_MdrJapan.h"

#include <algorithm>

#include <array>
#include <cstdint>
#include <vector>

namespace mdrtest
{
struct JapanWidths_t
{
    std::uint32_t map = 3, parent = 0, pos = 0, ref = 8, count = 8, flags = 10, x = 8, y = 8, z = 0,
                  rest = 0;
    bool parent_a = false, parent_b = false;

    // Sums what JapanPutRec writes for one record. The parent width counts once for each parent in
    // use and pos counts twice; the defaults give 3 + 8 + 8 + 10 + 8 + 8 = 45 bits.
    std::uint32_t RecBits() const
    {
        return map + (parent_a ? parent : 0) + (parent_b ? parent : 0) + ref + count + flags +
               2 * pos + x + y + z + rest;
    }
    // Each width has six bits here, so 64 or more would spill into the next field. The defaults
    // give 3 | 8 << 18 | 10 << 24 = 0x0A200003. The rest bits are in neither word and show only in
    // RecBits.
    std::uint32_t WordA() const
    {
        return map | parent << 6 | pos << 12 | ref << 18 | flags << 24 |
               (parent_b ? 1u << 30 : 0u) | (parent_a ? 1u << 31 : 0u);
    }
    std::uint32_t WordB() const { return count | x << 11 | y << 17 | z << 23; }
};

struct JapanRec_t
{
    std::uint32_t map = 1, ref = 0, count = 0, flags = 0, x = 0, y = 0;
    std::uint32_t parent_a = 0, parent_b = 0, q1 = 0, q2 = 0, z = 0, rest = 0;
};

struct JapanLevel_t
{
    JapanWidths_t w;
    std::vector<JapanRec_t> recs;
};

struct JapanSource_t
{
    std::uint32_t maps = 4;
    std::vector<JapanLevel_t> levels;
    // Directory record size (20 and further bytes) and the levels of its second part (728).
    std::uint32_t dir_rec = 20;
    std::uint32_t second_part = 0;
    std::uint32_t dir_flags = 0;
    // Postcode finder blocks: map, value, spell reference; then the finders: block index (0-
    // based), value, extra bit, and the map whose list holds them.
    std::uint32_t blk_flags = 0;
    std::uint32_t blk_rest = 0;
    std::vector<std::array<std::uint32_t, 3>> blocks;
    std::uint32_t fndr_flags = 0;
    std::vector<std::array<std::uint32_t, 4>> finders;
    std::uint32_t state_spells = 0;
};

// Bits needed to hold n, at least one: 0 and 1 give 1, 4 gives 3, 256 gives 9. The limit of 32
// ends the loop before a shift by the full width of the type, which is undefined.
inline std::uint32_t JapanTestBits(std::uint32_t n)
{
    std::uint32_t bits = 1;
    while (bits < 32 && (n >> bits) != 0)
        ++bits;
    return bits;
}

inline void JapanPutRec(mdbw::MdrLsbBits_t& bits, const JapanWidths_t& w, const JapanRec_t& r)
{
    bits.Put(r.map, w.map);
    if (w.parent_a)
        bits.Put(r.parent_a, w.parent);
    if (w.parent_b)
        bits.Put(r.parent_b, w.parent);
    bits.Put(r.ref, w.ref);
    bits.Put(r.count, w.count);
    bits.Put(r.flags, w.flags);
    bits.Put(r.q1, w.pos);
    bits.Put(r.q2, w.pos);
    bits.Put(r.x, w.x);
    bits.Put(r.y, w.y);
    bits.Put(r.z, w.z);
    // Written in pieces of at most 32 bits, with the same value for each: a rest of 40 becomes 32
    // and then 8.
    for (std::uint32_t left = w.rest; left > 0; left -= std::min<std::uint32_t>(left, 32))
        bits.Put(r.rest, std::min<std::uint32_t>(left, 32));
}

inline mdbw::Bytes_t JapanSource(const JapanSource_t& s)
{
    mdbw::MdrWriter_t w;
    std::vector<mdbw::MdrMapRnums_t> maps(s.maps);
    for (std::uint32_t m = 0; m < s.maps; ++m)
        maps[m].id = 101 + m;
    // Finder record numbers and map numbers both count from 1; at() throws for map 0 or a map
    // beyond s.maps.
    for (std::size_t i = 0; i < s.finders.size(); ++i)
        maps.at(s.finders[i][3] - 1).lists[8].push_back(static_cast<std::uint32_t>(i + 1));
    const auto width = static_cast<std::uint8_t>(s.finders.size() < 256 ? 1 : 2);
    w.PutMapIds(maps, {0, 0, 0, 0, 0, 0, 0, 0, width});
    mdbw::Bytes_t directory;
    for (std::size_t l = 0; l < s.levels.size(); ++l)
    {
        const JapanLevel_t& level = s.levels[l];
        mdbw::MdrLsbBits_t bits;
        for (const JapanRec_t& r : level.recs)
            JapanPutRec(bits, level.w, r);
        const std::uint32_t place = w.Append(bits.Bytes());
        directory =
            mdbw::Concat({directory, mdbw::MdrLe(mdr::gcMdrHdrSize + place, 4),
                          mdbw::MdrLe(static_cast<std::uint32_t>(bits.Bytes().size()), 4),
                          mdbw::MdrLe(level.w.RecBits(), 4), mdbw::MdrLe(level.w.WordA(), 4),
                          mdbw::MdrLe(level.w.WordB(), 4)});
        // Further directory bytes that name their level.
        for (std::uint32_t k = 20; k < s.dir_rec; ++k)
            directory.push_back(static_cast<std::uint8_t>(0xA0 + l));
    }
    if (!s.levels.empty())
    {
        w.PutPhoneTable(600, directory, s.dir_rec, s.dir_flags);
        // The directory is stored whole and divided only by the two lengths: five levels with
        // second_part 2 and 20-byte entries give 60 and 40. second_part must not exceed the number
        // of levels, or the subtraction wraps.
        const auto first = static_cast<std::uint32_t>(s.levels.size() - s.second_part);
        w.Put32(604, first * s.dir_rec);
        w.Put32(728, s.second_part * s.dir_rec);
    }
    if (s.state_spells != 0)
        w.PutTable(398, mdbw::Bytes_t(4u * s.state_spells, 0), 4);
    if (!s.blocks.empty())
    {
        const std::uint32_t value_width = (s.blk_flags & 0x1F) + 1;
        const std::uint32_t spell_width = JapanTestBits(s.state_spells);
        // Counted in bits: 4 maps, blk_flags 7 and no state spellings give 3 + 8 + 1 = 12, and the
        // next block follows without padding.
        const std::uint32_t rec = JapanTestBits(s.maps) + value_width + spell_width + s.blk_rest;
        mdbw::MdrLsbBits_t bits;
        for (const auto& [map, value, spell] : s.blocks)
        {
            bits.Put(map, JapanTestBits(s.maps));
            bits.Put(value, value_width);
            bits.Put(spell, spell_width);
            bits.Put(0x5A5A5A5A, s.blk_rest);
        }
        w.PutBitTable(526, bits.Bytes(), rec * static_cast<std::uint32_t>(s.blocks.size()),
                      static_cast<std::uint16_t>(rec), s.blk_flags);
        // Indexes start at 0, so the highest is one less than the count: 4 blocks need 2 bits, not
        // 3.
        const std::uint32_t index_width =
            JapanTestBits(static_cast<std::uint32_t>(s.blocks.size() - 1));
        const std::uint32_t frec = index_width + 8 + ((s.fndr_flags & 2) != 0 ? 1 : 0);
        mdbw::MdrLsbBits_t fbits;
        for (const auto& f : s.finders)
        {
            fbits.Put(f[0], index_width);
            fbits.Put(f[1], 8);
            if ((s.fndr_flags & 2) != 0)
                fbits.Put(f[2], 1);
        }
        w.PutBitTable(512, fbits.Bytes(), frec * static_cast<std::uint32_t>(s.finders.size()),
                      static_cast<std::uint16_t>(frec), s.fndr_flags);
    }
    return w.Bytes();
}
} // namespace mdrtest
