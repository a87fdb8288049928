/*
 * Turns one list of features into the tables that refer to it by 1-based position: the feature
 * records, the group lists and, on request, sub-class lists and a sparse prefix index.
 * MdrFeatTables writes them through the shared writer, and both kinds of list go through
 * MdrFeatList, so their run marks follow one rule. Nothing here sorts by name: run marks, index
 * keys and accelerator keys rely on the order given. MdrFeatAccel only returns bytes for the
 * caller to place, while MdrFeatTables sets the flag that goes with them.
 */
#include "mapwriter/mdbw_MdrFeat.h"

#include "UNT/MDB/index/mdb_MdrFeatFind.h"

#include <algorithm>
#include <utility>

namespace mdbw
{
namespace
{
// A list of feature record numbers (1-based) as records of `width` bytes, the top bit marking
// the first entry of each run of equal names.
Bytes_t MdrFeatList(const MdrFeatSpec_t& spec, const std::vector<std::uint32_t>& list,
                    unsigned width, const std::vector<std::uint8_t>* subtypes)
{
    Bytes_t out;
    // The mark shares the field with the number, so numbers must stay below it: width 1 gives 0x80
    // and leaves 1 to 127.
    const std::uint32_t top = width >= 4 ? 0x80000000u : 1u << (8 * width - 1);
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        // Compares with the previous list entry, not the previous feature, so a filtered or
        // reversed list still marks its own runs.
        const bool run =
            i == 0 || spec.features[list[i] - 1].name != spec.features[list[i - 1] - 1].name;
        if (subtypes)
            out.push_back((*subtypes)[i]);
        const Bytes_t r = MdrLe(list[i] | (run ? top : 0u), width);
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}
} // namespace

Bytes_t MdrFeatAccel(const MdrFeatSpec_t& spec)
{
    std::vector<std::pair<std::string, std::uint32_t>> entries;
    for (std::uint32_t i = 0; i < spec.features.size(); ++i)
    {
        const std::string key = spec.features[i].name.substr(0, 1);
        // Only the last key is compared: Alm, Ash, Birch give (A, 1) and (B, 3).
        if (entries.empty() || entries.back().first != key)
            entries.emplace_back(key, i + 1);
    }
    return MdrAccelTable(0x0001 | 0x6 | (3 << 3), entries);
}

void MdrFeatTables(MdrWriter_t& w, const MdrFeatSpec_t& spec,
                   const std::map<std::string, std::uint32_t>& offsets, unsigned map_width,
                   unsigned str_width)
{
    const auto count = static_cast<std::uint32_t>(spec.features.size());
    if (count == 0)
        return;
    std::uint32_t flags = 0x1 | 0x2 | 0x400 | spec.flags | (spec.accelerator ? 3u << 5 : 0u) |
                          spec.link_width << 14 | spec.extra_width << 17;
    const bool indirect = !spec.label_records.empty();
    // Bit 10 gives way to bit 11 because the info byte is left out of the records below.
    if (indirect)
        flags = (flags & ~0x400u) | 0x800;
    Bytes_t records;
    unsigned size = 0;
    for (const MdrSpellFeat_t& f : spec.features)
    {
        const std::uint32_t type = std::uint32_t{f.group} << 8 | f.subtype;
        // Bit 22 marks an indirection record number: 3 becomes 0x400003, while 0 leaves the whole
        // field 0.
        const std::uint32_t label = f.indirect != 0 ? 0x400000 | f.indirect : 0;
        // The field order and widths must agree with the flags above. A name without an offset
        // makes at() throw.
        const Bytes_t r =
            Concat({MdrLe(f.map, map_width), MdrLe(type, 3), MdrLe(label, 3), MdrLe(f.city, 2),
                    MdrLe(offsets.at(f.name), str_width), indirect ? Bytes_t{} : MdrLe(f.info, 1),
                    MdrLe(f.link, spec.link_width), MdrLe(0, spec.extra_width)});
        size = static_cast<unsigned>(r.size());
        records.insert(records.end(), r.begin(), r.end());
    }
    w.PutTable(167, records, static_cast<std::uint16_t>(size), flags);
    if (indirect)
    {
        Bytes_t labels;
        for (const Bytes_t& r : spec.label_records)
            labels.insert(labels.end(), r.begin(), r.end());
        w.PutTable(498, labels, static_cast<std::uint16_t>(spec.label_records.front().size()));
    }

    // Group lists: the groups in order, each its features in name order.
    std::map<std::uint8_t, std::vector<std::uint32_t>> groups;
    for (std::uint32_t i = 0; i < count; ++i)
        groups[spec.features[i].group].push_back(i + 1);
    if (spec.reverse_groups)
        for (auto& [group, list] : groups)
            std::reverse(list.begin(), list.end());
    // Sized for twice the count to keep the top bit free for the run mark: 200 features fit one
    // byte, but 200 already uses bit 7.
    const unsigned width = mdb_mdr_get_rnum_fld_sz(2 * count);
    Bytes_t headers;
    Bytes_t entries;
    std::uint32_t next = 1;
    for (const auto& [group, list] : groups)
    {
        // Stores the 1-based position of the group's first entry: groups of 3 and 2 features start
        // at 1 and 4.
        headers = Concat({headers, MdrLe(group, 1), MdrLe(next, 2)});
        std::vector<std::uint8_t> subtypes;
        for (std::uint32_t rnum : list)
            subtypes.push_back(spec.features[rnum - 1].subtype);
        entries = Concat({entries, MdrFeatList(spec, list, width, &subtypes)});
        next += static_cast<std::uint32_t>(list.size());
    }
    w.PutTable(141, headers, 3);
    w.Append(entries, 155);
    w.Put32(159, static_cast<std::uint32_t>(entries.size()));
    w.Put32(163, 0);

    if (spec.class_lists)
    {
        std::map<std::uint16_t, std::vector<std::uint32_t>> lists;
        for (std::uint32_t i = 0; i < count; ++i)
        {
            std::uint16_t code = 0;
            // Features whose group has no code are left out. Pairs that add up to the same code
            // share a list.
            if (mdb_mdr_get_feat_tcs(spec.features[i].group, &code) == 0)
                lists[static_cast<std::uint16_t>(code + spec.features[i].subtype)].push_back(i + 1);
        }
        Bytes_t flist;
        Bytes_t frecs;
        std::uint32_t start = 1;
        for (const auto& [code, list] : lists)
        {
            flist = Concat({flist, MdrLe(code, 2), MdrLe(start, width)});
            frecs = Concat({frecs, MdrFeatList(spec, list, width, nullptr)});
            start += static_cast<std::uint32_t>(list.size());
        }
        w.PutTable(258, flist, static_cast<std::uint16_t>(2 + width), width - 1);
        w.PutTable(272, frecs, static_cast<std::uint16_t>(width), width - 1);
    }

    if (spec.index_block != 0)
    {
        Bytes_t index;
        // A step of 3 over 7 features indexes records 1, 4 and 7. A step of 0 would never end,
        // hence the check above.
        for (std::uint32_t i = 0; i < count; i += spec.index_block)
        {
            std::string key = spec.features[i].name.substr(0, spec.index_prefix);
            // Pads short names with zero bytes so that entries keep one size.
            key.resize(spec.index_prefix, '\0');
            index.insert(index.end(), key.begin(), key.end());
            const Bytes_t r = MdrLe(i + 1, 4);
            index.insert(index.end(), r.begin(), r.end());
        }
        w.PutTable(181, index, static_cast<std::uint16_t>(spec.index_prefix + 4),
                   spec.index_prefix << 8);
    }
}
} // namespace mdbw
