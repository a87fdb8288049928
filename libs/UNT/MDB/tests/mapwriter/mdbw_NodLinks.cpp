/*
 * Packs link records and link-type entries into the byte fields of a format-2 block, which the
 * section writer later copies out. A record's layout depends on the block's flags, masks and
 * tables, so these must be final before NodPutLinks2 runs; changing them afterwards leaves records
 * that no longer match the header.
 */
#include "mapwriter/mdbw_NodLinks.h"

#include <algorithm>
#include <bit>

namespace mdbw
{
namespace
{
// Width taken from the count itself, not from the highest index: 3 gives 2 bits, 4 gives 3, and 0
// or 1 gives 1.
unsigned NodLinksBitLength(std::uint32_t n)
{
    return n < 2 ? 1u : static_cast<unsigned>(std::bit_width(n));
}

std::vector<bool> NodLinksRecord(const NodBlock2_t& b, const NodLink2_t& l, bool rush_hour)
{
    std::vector<bool> out;
    // Takes 64 bits because a reference field can be up to 31 + 8 = 39 bits wide, too far to shift
    // a 32-bit value.
    const auto put = [&out](std::uint64_t value, unsigned n)
    {
        for (unsigned i = 0; i < n; ++i)
            out.push_back(value >> i & 1);
    };
    const unsigned w = (b.flags >> 2 & 31) + 8u, dw = b.flags >> 7 & 15u;
    put(l.head | std::uint32_t{l.head_high} << 8, 12);
    const bool relative = l.head_high & 1;
    // Both forms fill w bits together: with w = 20 and dw = 6, a relative link has 14 bits of
    // reference and 6 of distance. dw must not exceed w, as the subtraction is unsigned.
    put(l.ref, relative ? w - dw : w);
    if (relative)
        put(l.node_dist, dw);
    if (!b.link_words.empty())
        put(l.link_word_ndx, NodLinksBitLength(static_cast<std::uint32_t>(b.link_words.size())));
    if (rush_hour)
        put(l.rush_hour, 6);
    const unsigned coding = b.flags >> 13 & 3;
    if (coding != 0)
        put(l.speed_cat, coding == 3 ? 4 : 3);
    // One bit per set mask bit, so a mask of 0x16 takes three; no mask takes none.
    put(l.flags1, static_cast<unsigned>(std::popcount(b.link_flag_mask.value_or(0))));
    if (b.ext_a && b.prfrd_rows)
        put(l.prfrd_row, (b.ext_a_bits >> 1 & 7) + 1u);
    put(l.flags2, static_cast<unsigned>(std::popcount(b.link_flag_mask2.value_or(0))));
    if (b.veh_mods && b.veh_mods->rows)
        put(l.veh_mod_row, NodLinksBitLength(b.veh_mods->rows));
    if (b.two_bit_field)
        put(l.two_bit, 2);
    if (b.ext_a_bits >> 5 & 1)
        put(l.link_byte, 8);
    put(l.flags3, static_cast<unsigned>(
                      std::popcount(static_cast<std::uint8_t>(b.link_flag_mask3.value_or(0) & 7))));
    if (b.act_markers && b.act_markers->rows)
        put(l.act_row, NodLinksBitLength(b.act_markers->rows));
    return out;
}
} // namespace

void NodPutLinks2(NodBlock2_t& b, const std::vector<NodLink2_t>& links, bool rush_hour)
{
    std::vector<std::vector<bool>> records;
    // Starts at 1, so a block without links still gets a nonzero record width.
    std::size_t width = 1;
    for (const NodLink2_t& l : links)
    {
        records.push_back(NodLinksRecord(b, l, rush_hour));
        width = std::max(width, records.back().size());
    }
    b.n_links = static_cast<std::uint8_t>(links.size());
    b.link_rec_bits = static_cast<std::uint16_t>(width);
    b.link_records.assign((width * links.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < records.size(); ++i)
        for (std::size_t k = 0; k < records[i].size(); ++k)
            if (records[i][k])
            {
                // Records follow each other without byte alignment, and shorter ones keep zeros up
                // to the width. At width 50, bit 3 of record 1 is bit 53: byte 6, bit 5.
                const std::size_t bit = i * width + k;
                b.link_records[bit / 8] =
                    static_cast<std::uint8_t>(b.link_records[bit / 8] | 1u << (bit % 8));
            }
}

void NodPutLinkTypes(NodBlock2_t& b,
                     const std::vector<std::pair<std::uint8_t, std::uint8_t>>& types,
                     std::uint16_t rec_size)
{
    b.n_link_types = static_cast<std::uint8_t>(types.size());
    b.link_types.clear();
    for (const auto& [type, first] : types)
    {
        b.link_types.push_back(type);
        b.link_types.push_back(first);
        // Zeros fill the entry after its two bytes, so rec_size must be at least 2.
        b.link_types.resize(b.link_types.size() + rec_size - 2, 0);
    }
}
} // namespace mdbw
