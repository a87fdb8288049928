#include "mapwriter/mdbw_NatGuid.h"

#include "mapwriter/mdbw_LocalFields.h"

namespace mdbw
{
Bytes_t NgLabelList(unsigned label_bits, unsigned language_bits,
                    const std::vector<std::pair<std::uint32_t, std::uint8_t>>& entries)
{
    LsbBits_t bits;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        if (i != 0)
            bits.Put(entries[i].first, label_bits);
        bits.Put(entries[i].second, language_bits).Put(i + 1 == entries.size() ? 1 : 0, 1);
    }
    return bits.Bytes();
}

std::uint32_t NgPrepWidths_t::Word() const
{
    return (offset - 1) << 4 | (count - 1) << 9 | (text - 1) << 12 | (language - 1) << 22 |
           (aux - 1) << 25;
}

NgPrepTable_t NgPrepTable(const NgPrepWidths_t& w, unsigned record_bits,
                          const std::vector<std::vector<NgPrepEntry_t>>& prepositions,
                          const std::vector<std::pair<std::size_t, std::uint32_t>>& bad_offsets)
{
    LsbBits_t index, entries;
    std::uint32_t at = 0;
    const unsigned entry_bits = w.text + w.language + w.aux;
    for (std::size_t p = 0; p < prepositions.size(); ++p)
    {
        std::uint32_t offset = at;
        for (const auto& [which, bad] : bad_offsets)
            if (which == p)
                offset = bad;
        index.Put(offset, w.offset).Put(prepositions[p].size(), w.count);
        index.Put(0, record_bits - w.offset - w.count);
        for (const NgPrepEntry_t& e : prepositions[p])
            entries.Put(e.text_id, w.text).Put(e.language, w.language).Put(e.aux, w.aux);
        // Each preposition's entries start on a byte.
        const std::uint32_t bits = static_cast<std::uint32_t>(prepositions[p].size()) * entry_bits;
        entries.Put(0, (8 - bits % 8) % 8);
        at += (bits + 7) / 8;
    }
    NgPrepTable_t t;
    const Bytes_t i = index.Bytes();
    t.index_size = static_cast<std::uint32_t>(i.size());
    t.entry_offset = t.index_size;
    t.bytes = Concat({i, entries.Bytes()});
    t.record_bits = record_bits;
    t.widths = w.Word();
    return t;
}

void PutNgPrepTable(Subfile_t& lbl, const NgPrepTable_t& t)
{
    const std::uint32_t place = lbl.Append(t.bytes);
    lbl.PutPosition(596, place);
    lbl.Put32(600, t.index_size);
    lbl.Put16(604, t.record_bits);
    lbl.Put32(606, t.widths);
    lbl.PutPosition(610, place + t.entry_offset);
}
} // namespace mdbw
