/*
 * Builds a complete search index in memory from one specification and returns its bytes.
 * MdrSpellIndex first writes the map table, then collects all names into one string table, since
 * the width of a string offset must be known before a record can hold one. The place, street,
 * spelling and finder tables follow, sharing the name offsets and the map number width, and
 * MdrFeatTables adds the feature tables with the same values. Records refer to one another by
 * 1-based position in the specification's lists, so the order of those lists is part of the input.
 */
#include "mapwriter/mdbw_MdrSpell.h"

#include "mapwriter/mdbw_MdrJapan.h"

#include "UNT/MDB/index/mdb_Mdr.h"

#include <algorithm>
#include <map>
#include <utility>

namespace mdbw
{
namespace
{
// An accelerator of one-character keys over sorted names: each first character with the
// record number of its first name.
Bytes_t MdrSpellAccel(const std::vector<std::string>& names)
{
    std::vector<std::pair<std::string, std::uint32_t>> entries;
    for (std::uint32_t i = 0; i < names.size(); ++i)
    {
        // A new entry starts only when the first character changes, so equal first characters must
        // be adjacent. Alm, Ash, Birch give (A, 1) and (B, 3), and an empty list gives no entries.
        const std::string key = names[i].substr(0, 1);
        if (entries.empty() || entries.back().first != key)
            entries.emplace_back(key, i + 1);
    }
    // Plain, 4-byte record numbers, entries of key + 4 bytes, key length 1.
    return MdrAccelTable(0x0001 | 0x6 | (3 << 3), entries);
}
} // namespace

Bytes_t MdrSpellIndex(const MdrSpellSpec_t& spec)
{
    MdrWriter_t w;
    // With flags set, the map table also gets lists of the records that belong to a map, and the
    // ids run from 101. Without them it holds just the ids 1, 2, 3 and so on.
    if (spec.map_id_flags != 0)
    {
        std::vector<MdrMapRnums_t> ids(spec.maps);
        for (std::uint32_t m = 0; m < spec.maps; ++m)
            ids[m].id = 101 + m;
        // Map numbers are 1-based. A map of 0 or one beyond spec.maps makes at() throw instead of
        // filling a wrong list.
        for (std::uint32_t c = 1; c <= spec.cities.size(); ++c)
            ids.at(spec.cities[c - 1].map - 1).lists[3].push_back(c);
        for (std::uint32_t st = 1; st <= spec.streets.size(); ++st)
            ids.at(spec.streets[st - 1].map - 1).lists[2].push_back(st);
        // City locations all go to the first map, without a look at the city they name.
        for (std::uint32_t l = 1; l <= spec.city_llocs.size(); ++l)
            ids[0].lists[5].push_back(l);
        // A location holds a street number, so its map is found in two steps: location to street,
        // then street to map. The state locations below do the same.
        for (std::uint32_t l = 1; l <= spec.country_llocs.size(); ++l)
            ids.at(spec.streets.at(spec.country_llocs[l - 1] - 1).map - 1).lists[7].push_back(l);
        // Features, and the group records that name them (groups in order, each its
        // features in record order, as the feature tables are written).
        const std::vector<MdrSpellFeat_t>& feats = spec.feats.features;
        // Counts entries across all groups and must run in the order in which MdrFeatTables writes
        // them. Features of groups 2, 1, 2 give group entry 1 to feature 2, entry 2 to feature 1
        // and entry 3 to feature 3.
        std::uint32_t group_rnum = 0;
        // The counter is wider than the one-byte group, which could never reach 256 and end the
        // loop.
        for (std::uint32_t group = 0; group < 256; ++group)
        {
            std::vector<std::uint32_t> members;
            for (std::uint32_t k = 1; k <= feats.size(); ++k)
                if (feats[k - 1].group == group)
                    members.push_back(k);
            // Follows the same switch as MdrFeatTables; reversing in one place only would make the
            // map lists name the wrong group entries.
            if (spec.feats.reverse_groups)
                std::reverse(members.begin(), members.end());
            for (const std::uint32_t k : members)
            {
                ids.at(feats[k - 1].map - 1).lists[0].push_back(k);
                ids.at(feats[k - 1].map - 1).lists[1].push_back(++group_rnum);
            }
        }
        for (std::uint32_t l = 1; l <= spec.state_llocs.size(); ++l)
            ids.at(spec.streets.at(spec.state_llocs[l - 1] - 1).map - 1).lists[6].push_back(l);
        const auto width = [](std::size_t n) {
            return static_cast<std::uint8_t>(
                mdb_mdr_get_rnum_fld_sz(static_cast<std::uint32_t>(n)));
        };
        // The widths stand in the order of the list slots filled above, with 0 for slots 4 and 8,
        // which stay empty. Slots 0 and 1 share a width because a feature has exactly one group
        // entry.
        w.PutMapIds(ids,
                    {width(feats.size()), width(feats.size()), width(spec.streets.size()),
                     width(spec.cities.size()), 0, width(spec.city_llocs.size()),
                     width(spec.state_llocs.size()), width(spec.country_llocs.size()), 0},
                    12, spec.map_id_flags);
    }
    else
    {
        Bytes_t maps;
        for (std::uint32_t m = 1; m <= spec.maps; ++m)
        {
            const Bytes_t r = MdrLe(m, 4);
            maps.insert(maps.end(), r.begin(), r.end());
        }
        w.PutTable(29, maps, 4);
    }
    // The strings first, so that the offset width is known (4 bytes from 16 MiB on).
    MdrStrings_t strings;
    // Names are gathered with a placeholder offset first, so a text used by a city and a street
    // alike is added once and shared.
    std::map<std::string, std::uint32_t> offsets;
    for (const MdrSpellCity_t& c : spec.cities)
        offsets.emplace(c.name, 0);
    for (const MdrSpellStreet_t& st : spec.streets)
        offsets.emplace(st.name, 0);
    for (const std::vector<MdrSpellName_t>* spells : {&spec.country_spells, &spec.state_spells})
        for (const MdrSpellName_t& n : *spells)
            offsets.emplace(n.name, 0);
    for (const MdrSpellFeat_t& f : spec.feats.features)
        offsets.emplace(f.name, 0);
    for (const std::string& finder : spec.finders)
        offsets.emplace(finder, 0);
    for (const std::vector<MdrSpellArea_t>* areas : {&spec.countries, &spec.states})
        for (const MdrSpellArea_t& a : *areas)
            offsets.emplace(a.name, 0);
    for (auto& [text, offset] : offsets)
        offset = strings.Add(text);
    std::vector<std::uint32_t> city_offsets;
    // A city with own_string gets a further copy of its name, so equal names can carry different
    // offsets.
    for (const MdrSpellCity_t& c : spec.cities)
        city_offsets.push_back(c.own_string ? strings.Add(c.name) : offsets[c.name]);
    // The width is fixed here, so add strings above this line only: later ones could push offsets
    // past the 0xFFFFFF that 3 bytes hold.
    const unsigned str_width = strings.Bytes().size() >= 0x1000000 ? 4 : 3;
    const unsigned map_width = mdb_mdr_get_rnum_fld_sz(spec.maps);
    std::vector<std::string> city_names;
    std::vector<std::string> street_names;
    if (!spec.cities.empty())
    {
        std::uint32_t flags = 0x8 | 0x4 | 0x1000 | spec.city_flags;
        const unsigned lloc_width =
            mdb_mdr_get_rnum_fld_sz(static_cast<std::uint32_t>(spec.cities.size()));
        Bytes_t records;
        unsigned size = 0;
        for (std::size_t i = 0; i < spec.cities.size(); ++i)
        {
            const MdrSpellCity_t& c = spec.cities[i];
            // A label of 0 is replaced by 0x10. Bit 23 marks a group start, so such a city gets
            // 0x800010.
            const std::uint32_t label =
                (c.label != 0 ? c.label : 0x10) | (c.group_start ? 0x800000u : 0u);
            const std::uint32_t index = 1 + (c.mark ? 0x80u : 0u);
            Bytes_t r = Concat({MdrLe(c.map, map_width), MdrLe(index, 1), MdrLe(label, 3),
                                MdrLe(c.region, 2), MdrLe(city_offsets[i], str_width)});
            // Tests the same word that goes to the table, so the field is present exactly when its
            // flag is.
            if (flags & 0x100)
                r = Concat({r, MdrLe(c.lloc, lloc_width)});
            r = Concat({r, MdrLe(c.info, 1)});
            size = static_cast<unsigned>(r.size());
            records.insert(records.end(), r.begin(), r.end());
            // Names are kept in record order with duplicates, since the accelerator takes a
            // position in this list as the record number.
            city_names.push_back(c.name);
        }
        // The accelerator number is the table's place in the PutAccelerators list at the end: 1
        // for cities, 2 for streets.
        if (spec.accelerators)
            flags |= 1u << 5;
        w.PutTable(85, records, static_cast<std::uint16_t>(size), flags);
    }
    if (!spec.streets.empty())
    {
        std::uint32_t flags = 0x1 | spec.street_flags;
        // Bits 6 to 8 of the street flags give the affix width in bytes: 0x40 means 1.
        const unsigned affix_bytes = flags >> 6 & 7;
        Bytes_t records;
        unsigned size = 0;
        for (const MdrSpellStreet_t& s : spec.streets)
        {
            const std::uint32_t label = 0x20 + (s.run_start ? 0x800000u : 0u);
            Bytes_t r = Concat(
                {MdrLe(s.map, map_width), MdrLe(label, 3), MdrLe(offsets[s.name], str_width)});
            if (flags & 0x20)
                r = Concat({r, MdrLe(s.name_start, 1)});
            r = Concat({r, MdrLe(s.affix, affix_bytes)});
            size = static_cast<unsigned>(r.size());
            records.insert(records.end(), r.begin(), r.end());
            street_names.push_back(s.name);
        }
        if (spec.accelerators)
            flags |= 2u << 2;
        w.PutTable(113, records, static_cast<std::uint16_t>(size), flags);
    }
    if (!spec.city_llocs.empty())
    {
        Bytes_t records;
        // References take one byte, so they can name cities up to 255 only.
        for (std::uint32_t ref : spec.city_llocs)
        {
            const Bytes_t r = MdrLe(ref, 1);
            records.insert(records.end(), r.begin(), r.end());
        }
        w.PutTable(286, records, 1, 0x800 | spec.city_lloc_flags);
    }
    // These two words lie 10 bytes past 300 and 314, the places of the state and country location
    // tables written next. They stand alone when the matching list is empty.
    if (spec.no_state_tables)
        w.Put32(310, 0x800);
    if (spec.no_country_tables)
        w.Put32(324, 0x800);
    for (const auto& [at, refs] :
         {std::pair{314u, &spec.country_llocs}, std::pair{300u, &spec.state_llocs}})
        if (!refs->empty())
        {
            Bytes_t records;
            // The cast keeps the low byte only, so street numbers must not exceed 255.
            for (std::uint32_t ref : *refs)
                records.push_back(static_cast<std::uint8_t>(ref));
            w.PutTable(at, records, 1, 0x1000);
        }
    // Goes to the same place, 398, as the state spellings further down, so a specification fills
    // one of the two. This short form holds just a zero byte and the first city entry.
    if (!spec.state_city_starts.empty())
    {
        Bytes_t spells;
        for (std::uint32_t start : spec.state_city_starts)
            spells = Concat({spells, MdrLe(0, 1), MdrLe(start, 1)});
        w.PutTable(398, spells, 2, 0x4);
        Bytes_t ids;
        for (std::uint32_t city : spec.state_cities)
            ids = Concat({ids, MdrLe(city, 1)});
        w.PutTable(384, ids, 1);
    }
    if (!spec.street_index.empty())
    {
        // The longest key sets the length for the whole table and shorter ones are padded with
        // zero bytes. Keys of 2 and 5 characters give entries of 6 bytes, the last being the
        // street number.
        std::size_t length = 0;
        for (const auto& [key, street] : spec.street_index)
            length = std::max(length, key.size());
        Bytes_t entries;
        for (const auto& [key, street] : spec.street_index)
        {
            std::string padded = key;
            padded.resize(length, '\0');
            entries.insert(entries.end(), padded.begin(), padded.end());
            entries.push_back(static_cast<std::uint8_t>(street));
        }
        w.PutTable(127, entries, static_cast<std::uint16_t>(length + 1),
                   static_cast<std::uint32_t>(length) << 8);
    }
    if (!spec.countries.empty())
    {
        Bytes_t records;
        for (const MdrSpellArea_t& a : spec.countries)
            records = Concat({records, MdrLe(a.map, map_width), MdrLe(a.index, 2),
                              MdrLe(offsets[a.name], str_width)});
        // The size repeats the field widths above: 1 + 2 + 3 = 6 bytes with one-byte map numbers
        // and 3-byte offsets. A state record has 2 more for its country.
        w.PutTable(209, records, static_cast<std::uint16_t>(map_width + 2 + str_width));
    }
    if (!spec.states.empty())
    {
        Bytes_t records;
        for (const MdrSpellArea_t& a : spec.states)
            records = Concat({records, MdrLe(a.map, map_width), MdrLe(a.index, 2),
                              MdrLe(a.country, 2), MdrLe(offsets[a.name], str_width)});
        w.PutTable(195, records, static_cast<std::uint16_t>(map_width + 4 + str_width));
    }
    // Writes either kind of spelling table. The kinds share the leading fields and differ in the
    // optional ones, so a change to a field must be matched in the flags at the end.
    const auto spell_table = [&](const std::vector<MdrSpellName_t>& spells, bool country)
    {
        const unsigned alpha = mdb_mdr_get_rnum_fld_sz(static_cast<std::uint32_t>(
            country ? spec.country_alphas.size() : spec.state_alphas.size()));
        // Location fields are as wide as the kind's location table needs (and the first as
        // the spell table).
        const auto llocs = static_cast<std::uint32_t>(country ? spec.country_llocs.size()
                                                              : spec.state_llocs.size());
        // The field holds either a location or the record number of another spelling, so it takes
        // the wider of the two.
        const unsigned lloc =
            std::max<unsigned>(mdb_mdr_get_rnum_fld_sz(llocs),
                               mdb_mdr_get_rnum_fld_sz(static_cast<std::uint32_t>(spells.size())));
        const bool states = country && !spec.country_states.empty();
        Bytes_t records;
        unsigned size = 0;
        for (const MdrSpellName_t& n : spells)
        {
            // Bit 7 of the info byte picks the meaning of the shared field. Info 0x80 with lloc 5
            // stores 5; info 0 with primary 2 stores 2.
            const bool own = (n.info & 0x80) != 0;
            Bytes_t r = Concat({MdrLe(n.alpha, alpha), MdrLe(offsets[n.name], str_width),
                                MdrLe(own ? n.lloc : n.primary, lloc)});
            if (states)
                r = Concat({r, MdrLe(n.states, 1)});
            r = Concat({r, MdrLe(n.info, 1)});
            if (!country && !spec.state_finders.empty())
                r = Concat({r, MdrLe(n.finders, mdb_mdr_get_rnum_fld_sz(static_cast<std::uint32_t>(
                                                    spec.finders.size())))});
            // This second location field never holds a spelling number, so its width comes from
            // the location count alone.
            if (country)
                r = Concat({r, MdrLe(n.lloc2, mdb_mdr_get_rnum_fld_sz(llocs))});
            size = static_cast<unsigned>(r.size());
            records.insert(records.end(), r.begin(), r.end());
        }
        // Bit 0x80 differs by kind: it is fixed for countries, but for states it tells that the
        // finder field is there.
        const std::uint32_t flags =
            country ? 0x1 | 0x2 | (states ? 0x8 : 0) | 0x80 | 0x200
                    : 0x1 | 0x2 | 0x40 | (spec.state_finders.empty() ? 0 : 0x80);
        w.PutTable(country ? 412 : 398, records, static_cast<std::uint16_t>(size), flags);
    };
    if (!spec.state_alphas.empty())
    {
        Bytes_t records;
        for (const MdrSpellArea_t& a : spec.state_alphas)
            records = Concat({records, MdrLe(a.map, map_width), MdrLe(a.index, 2),
                              MdrLe(a.country, 2), MdrLe(a.label, 3)});
        w.PutTable(328, records, static_cast<std::uint16_t>(map_width + 7));
    }
    if (!spec.country_zones.empty())
    {
        // Both fields are sized by the number of country spellings, so zone and member must fit
        // that width.
        const unsigned width =
            mdb_mdr_get_rnum_fld_sz(static_cast<std::uint32_t>(spec.country_spells.size()));
        Bytes_t records;
        for (const auto& [zone, member] : spec.country_zones)
            records = Concat({records, MdrLe(zone, width), MdrLe(member, width)});
        w.PutPhoneTable(644, records, 2 * width, 3);
    }
    if (!spec.country_alphas.empty())
    {
        Bytes_t records;
        for (const MdrSpellArea_t& a : spec.country_alphas)
            records =
                Concat({records, MdrLe(a.map, map_width), MdrLe(a.index, 2), MdrLe(a.label, 3)});
        w.PutTable(342, records, static_cast<std::uint16_t>(map_width + 5));
    }
    if (!spec.country_states.empty())
    {
        Bytes_t ids;
        for (std::uint32_t state : spec.country_states)
            ids = Concat({ids, MdrLe(state, 1)});
        w.PutTable(370, ids, 1);
    }
    // Empty lists are skipped here because spell_table takes the record size from the records it
    // writes and would be left with 0.
    if (!spec.country_spells.empty())
        spell_table(spec.country_spells, true);
    if (!spec.state_spells.empty())
        spell_table(spec.state_spells, false);
    if (!spec.finders.empty())
    {
        const std::uint32_t block_bits = mdb_mdr_get_offset_bit_sz(1);
        MdrLsbBits_t records;
        for (const std::string& finder : spec.finders)
        {
            // All finders lie in block 0, the single block written below, and have a zero entry
            // byte. Their string offset takes 24 or 32 bits, depending on str_width.
            records.Put(0, block_bits);
            records.Put(0, 8);
            records.Put(offsets[finder], 8 * str_width);
        }
        const auto rec_bits = static_cast<std::uint16_t>(block_bits + 8 + 8 * str_width);
        w.PutBitTable(512, records.Bytes(),
                      rec_bits * static_cast<std::uint32_t>(spec.finders.size()), rec_bits, 0x1);
        const auto bits_for = [](std::size_t n)
        {
            // Counts the bits up to the highest one set: 0 needs 0, 1 needs 1 and 4 needs 3.
            std::uint32_t b = 0;
            while (n >> b)
                ++b;
            return b;
        };
        // The states come from whichever of the two forms was filled. Without states the region
        // field has no bits at all.
        const std::size_t states =
            spec.state_spells.empty() ? spec.state_city_starts.size() : spec.state_spells.size();
        const std::uint32_t map_bits = bits_for(spec.maps);
        const std::uint32_t region_bits = states == 0 ? 0 : bits_for(states);
        MdrLsbBits_t block;
        // The block names map 1, then a one-bit zero and region 0. With 4 maps and 3 states that
        // is 3 + 1 + 2 = 6 bits.
        block.Put(1, map_bits);
        block.Put(0, 1);
        block.Put(0, region_bits);
        const auto block_rec = static_cast<std::uint16_t>(map_bits + 1 + region_bits);
        w.PutBitTable(526, block.Bytes(), block_rec, block_rec);
        // The list is written inside this branch only, so state_finders needs finders to be filled
        // as well.
        if (!spec.state_finders.empty())
        {
            MdrLsbBits_t list;
            for (std::uint32_t finder : spec.state_finders)
                list.Put(finder, 8);
            w.PutBitTable(540, list.Bytes(),
                          8 * static_cast<std::uint32_t>(spec.state_finders.size()), 8);
        }
    }
    // Takes the offsets and widths fixed above, which is why the feature names were gathered with
    // the others.
    MdrFeatTables(w, spec.feats, offsets, map_width, str_width);
    // Records hold offsets within the string data, not places in the index, so the strings can be
    // written after the tables that use them.
    w.PutStrings(strings.Bytes());
    // The feature accelerator must be third, since the feature table flags name number 3. The city
    // and street ones are therefore written too, even when spec.accelerators is off.
    if (spec.feats.accelerator)
        w.PutAccelerators(
            {MdrSpellAccel(city_names), MdrSpellAccel(street_names), MdrFeatAccel(spec.feats)});
    else if (spec.accelerators)
        w.PutAccelerators({MdrSpellAccel(city_names), MdrSpellAccel(street_names)});
    return w.Bytes();
}
} // namespace mdbw
