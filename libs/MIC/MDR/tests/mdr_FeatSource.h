#pragma once
// A version-1 search index of three maps with features (names in the string table, header and
// group tables, a feature index), phone-number finders with an index and area codes, and state
// and country tables (alpha, spell, the state and country records naming them) for the
// trimmer's feature, phone, state and country tests, the fuzz target and the benchmark.

#include "mapwriter/mdbw_MdrFeat.h"

#include "UNT/MDB/index/mdb_Mdr.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mdrtest
{
struct FeatSource_t
{
    // Features per map: map m (1-3) owns features whose names begin with its letters.
    std::uint32_t features_per_map = 3;
    bool phones = true;
    bool states = true;
    bool countries = true;
};

// The phone layout: field 1 of 8 bits, the map number in 2 bits and field 7 in 6: 16 bits.
constexpr std::uint32_t kFeatPhoneLayout = 8 << 5 | 2 << 24;
constexpr std::uint32_t kFeatPhoneBits = 16;

// Phone records (value, map): the third map owns the second and the fourth.
inline const std::vector<std::array<std::uint32_t, 2>>& FeatPhones()
{
    static const std::vector<std::array<std::uint32_t, 2>> phones = {
        {0x11, 1}, {0x22, 3}, {0x33, 2}, {0x44, 3}};
    return phones;
}

inline mdbw::Bytes_t FeatSourceBytes(const FeatSource_t& o = {})
{
    mdbw::MdrWriter_t w;
    mdbw::MdrStrings_t strings;
    // Features in name order: name k of map m is letter ('A' + 3k + m - 1) repeated.
    mdbw::MdrFeatSpec_t spec;
    for (std::uint32_t k = 0; k < o.features_per_map; ++k)
        for (std::uint32_t m = 1; m <= 3; ++m)
        {
            mdbw::MdrSpellFeat_t f;
            const auto letter = static_cast<char>('A' + (3 * k + m - 1) % 26);
            f.name = std::string(4, letter) + std::to_string(k);
            f.map = m;
            f.group = static_cast<std::uint8_t>(2 + k % 2);
            f.subtype = static_cast<std::uint8_t>(m == 3 ? 1 : 0);
            spec.features.push_back(f);
        }
    std::map<std::string, std::uint32_t> offsets;
    for (const mdbw::MdrSpellFeat_t& f : spec.features)
        offsets[f.name] = strings.Add(f.name);
    const std::uint32_t state_names[2] = {strings.Add("AA STATE"), strings.Add("BB STATE")};
    const std::uint32_t country_names[2] = {strings.Add("XLAND"), strings.Add("YLAND")};
    spec.index_block = 2;
    mdbw::MdrFeatTables(w, spec, offsets, 1, 3);

    // Record numbers: each feature's group record (groups in order, names in order in each).
    std::vector<mdbw::MdrMapRnums_t> maps(3);
    std::map<std::uint8_t, std::vector<std::uint32_t>> groups;
    for (std::uint32_t i = 0; i < spec.features.size(); ++i)
        groups[spec.features[i].group].push_back(i + 1);
    std::vector<std::uint32_t> group_rnum(spec.features.size() + 1);
    std::uint32_t next = 1;
    for (const auto& entry : groups)
        for (const std::uint32_t f : entry.second)
            group_rnum[f] = next++;
    for (std::uint32_t m = 0; m < 3; ++m)
        maps[m].id = 101 + m;
    for (std::uint32_t i = 0; i < spec.features.size(); ++i)
    {
        const std::uint32_t m = spec.features[i].map - 1;
        maps[m].lists[0].push_back(i + 1);
        maps[m].lists[1].push_back(group_rnum[i + 1]);
    }
    for (mdbw::MdrMapRnums_t& map : maps)
        std::sort(map.lists[1].begin(), map.lists[1].end());
    const auto width = static_cast<std::uint8_t>(spec.features.empty() ? 0 : 1);
    w.PutMapIds(maps, {width, width, 0, 0, 0, 0, 0, 0, 0});

    if (o.phones)
    {
        std::vector<std::uint8_t> bits;
        for (const auto& p : FeatPhones())
        {
            bits.push_back(static_cast<std::uint8_t>(p[0]));
            bits.push_back(static_cast<std::uint8_t>(p[1] | (p[0] & 0x3F) << 2));
        }
        w.PutPhoneTable(568, bits, kFeatPhoneBits, kFeatPhoneLayout);
        // Entries name records 1-4, the end (5) and nothing (0).
        w.PutPhoneTable(584, {1, 2, 3, 4, 5, 0}, 1, 0);
        w.Put32(616, 0);
        // The second set: records of maps 3 and 2; its index names both and the end.
        w.Append({0x55, 3, 0x66, 2}, 732);
        w.Put32(736, 4);
        w.Append({1, 2, 3}, 740);
        w.Put32(744, 3);
        w.PutPhoneTable(748, {0x31, 0x32, 0x33, 0x34}, 2, 7);
    }
    // States: map 1 and 2 name "AA STATE" of "XLAND", map 3 "BB STATE" of "YLAND" (of no
    // country without country tables).
    if (o.states)
    {
        mdbw::Bytes_t states, alpha;
        const std::uint32_t country = o.countries ? 1 : 0;
        for (std::uint32_t m = 1; m <= 3; ++m)
        {
            const std::uint32_t s = m == 3 ? 1 : 0;
            states = mdbw::Concat({states, mdbw::MdrLe(m, 1), mdbw::MdrLe(1, 2),
                                   mdbw::MdrLe(country, 2), mdbw::MdrLe(state_names[s], 3)});
            alpha = mdbw::Concat({alpha, mdbw::MdrLe(m, 1), mdbw::MdrLe(1, 2),
                                  mdbw::MdrLe(country, 2), mdbw::MdrLe(0x100 + m, 3)});
        }
        w.PutTable(195, states, 8);
        w.PutTable(328, alpha, 8);
        // Spellings: "AA STATE" (alpha 1-2), "BB STATE" (alpha 3).
        w.PutTable(398, {1, 3}, 1, 0);
    }
    else
        w.Put32(310, 0x800);
    if (o.countries)
    {
        mdbw::Bytes_t countries, alpha;
        for (std::uint32_t m = 1; m <= 3; ++m)
        {
            const std::uint32_t c = m == 3 ? 1 : 0;
            countries = mdbw::Concat({countries, mdbw::MdrLe(m, 1), mdbw::MdrLe(1, 2),
                                      mdbw::MdrLe(country_names[c], 3)});
            alpha = mdbw::Concat(
                {alpha, mdbw::MdrLe(m, 1), mdbw::MdrLe(1, 2), mdbw::MdrLe(0x200 + m, 3)});
        }
        w.PutTable(209, countries, 6);
        w.PutTable(342, alpha, 6);
        w.PutTable(412, {1, 3}, 1, 0);
    }
    else
        w.Put32(324, 0x800);
    w.PutStrings(strings.Bytes());
    return w.Bytes();
}
} // namespace mdrtest
