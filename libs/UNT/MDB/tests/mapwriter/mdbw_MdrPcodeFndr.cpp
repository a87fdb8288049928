#include "mapwriter/mdbw_MdrPcodeFndr.h"

#include "mapwriter/mdbw_MdrJapan.h"

namespace mdbw
{
namespace
{
// Bits that hold n.
std::uint32_t MdrPcodeFndrBits(std::uint32_t n)
{
    std::uint32_t b = 0;
    while (n >> b)
        ++b;
    return b;
}
} // namespace

Bytes_t MdrPcodeFndrIndex(const MdrPcodeFndrSpec_t& spec)
{
    MdrWriter_t w;
    // Map ids as the record numbers, so that a family's map index can list them.
    Bytes_t maps;
    for (std::uint32_t m = 1; m <= spec.maps; ++m)
        maps = Concat({maps, MdrLe(m, 4)});
    w.PutTable(29, maps, 4);
    MdrStrings_t strings;
    Bytes_t streets;
    Bytes_t llocs;
    for (std::size_t k = 0; k < spec.streets.size(); ++k)
    {
        const MdrPcodeFndrStreet_t& s = spec.streets[k];
        streets =
            Concat({streets, MdrLe(s.map, 1), MdrLe(s.label, 3), MdrLe(strings.Add(s.name), 3)});
        llocs.push_back(static_cast<std::uint8_t>(k + 1));
    }
    w.PutTable(113, streets, 7, 0x1);
    // Compact references to the street table.
    w.PutTable(300, llocs, 1, 0x1000);
    Bytes_t alphas;
    for (const auto& [map, index] : spec.state_maps)
        alphas = Concat({alphas, MdrLe(map, 1), MdrLe(index, 2), MdrLe(1, 2), MdrLe(0, 3)});
    w.PutTable(328, alphas, 8);
    // The one state: its first alpha record and its first street location.
    w.PutTable(398, Concat({MdrLe(1, 1), MdrLe(1, 1)}), 2, 0x2);
    Bytes_t pcodes;
    for (const MdrPcodeFndrPcode_t& p : spec.pcodes)
        pcodes =
            Concat({pcodes, MdrLe(p.map, 1), MdrLe(p.index, 1), MdrLe(strings.Add(p.text), 3)});
    w.PutTable(99, pcodes, 5, 0x4);
    if (!spec.finders.empty())
    {
        const auto count = static_cast<std::uint32_t>(spec.finders.size());
        // Finder k in block k: block number and key byte.
        const std::uint32_t block_bits = mdb_mdr_get_offset_bit_sz(count);
        MdrLsbBits_t records;
        for (std::uint32_t k = 0; k < count; ++k)
        {
            records.Put(k, block_bits);
            records.Put(spec.finders[k].entry, 8);
        }
        const auto rec_bits = static_cast<std::uint16_t>(block_bits + 8);
        w.PutBitTable(512, records.Bytes(), rec_bits * count, rec_bits);
        // Blocks: map, 16-bit finder index (flags 15), region (state spell record).
        const std::uint32_t map_bits = MdrPcodeFndrBits(spec.maps);
        MdrLsbBits_t blocks;
        for (const MdrPcodeFndrFinder_t& f : spec.finders)
        {
            blocks.Put(f.map, map_bits);
            blocks.Put(f.offset, 16);
            blocks.Put(1, 1);
        }
        const auto block_rec = static_cast<std::uint16_t>(map_bits + 16 + 1);
        w.PutBitTable(526, blocks.Bytes(), block_rec * count, block_rec, 15);
    }
    w.PutStrings(strings.Bytes());
    return w.Bytes();
}
} // namespace mdbw
