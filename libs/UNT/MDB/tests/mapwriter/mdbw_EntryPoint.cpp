/*
 * Serialises entry-point blocks and exit-service records into packed bytes. EntryBlocks writes a
 * block's fixed-size entries first and then, if the block has a variable part, one bit stream for
 * all of its entries behind a length prefix. The first block's flags byte is not part of the
 * output, so a caller gets it from EntryBlockFlags and stores it elsewhere.
 */
#include "mapwriter/mdbw_EntryPoint.h"

#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_LocalFields.h"

namespace mdbw
{
std::uint8_t EntryBlockFlags(const EntryBlock_t& block, bool more)
{
    // The count has four bits, so a block can announce at most 15 entries.
    return static_cast<std::uint8_t>((block.entries.size() & 0x0F) | (block.labels ? 0x10 : 0) |
                                     (block.variable ? 0x20 : 0) | (more ? 0x40 : 0));
}

Bytes_t EntryBlocks(const std::vector<EntryBlock_t>& blocks, unsigned k)
{
    Bytes_t out;
    for (std::size_t b = 0; b < blocks.size(); ++b)
    {
        const EntryBlock_t& block = blocks[b];
        if (b > 0)
            out.push_back(EntryBlockFlags(block, b + 1 < blocks.size()));
        for (const Entry_t& e : block.entries)
        {
            // Latitude is 23-bit two's complement with the flag above it: -1 gives 0x7FFFFF, or
            // 0xFFFFFF with the flag.
            const std::uint32_t lat =
                (static_cast<std::uint32_t>(e.lat) & 0x7FFFFF) | (e.lat_flag ? 0x800000 : 0);
            for (std::uint32_t v : {static_cast<std::uint32_t>(e.lon) & 0xFFFFFF, lat})
                for (unsigned i = 0; i < 3; ++i)
                    out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
            if (block.labels)
            {
                const std::uint32_t v = (e.label & 0x3FFFFF) | std::uint32_t{e.label_kind} << 22;
                for (unsigned i = 0; i < 3; ++i)
                    out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
            }
        }
        if (!block.variable)
            continue;
        LsbBits_t bits;
        for (const Entry_t& e : block.entries)
        {
            // The code, the sub-entry mark and the sub-entries depend on this one condition, so
            // subs of an entry with label 0 or kind 3 are not written.
            const bool labelled = block.labels && e.label_kind != 3 && e.label != 0;
            if (labelled)
                bits.Put(e.code & 0x3Fu, 6).Put(e.subs.empty() ? 0 : 1, 1);
            bits.Put(e.has_value16 ? 1 : 0, 1).Put(e.has_options ? 1 : 0, 1);
            if (e.has_value16)
                bits.Put(e.value16, 16);
            if (e.has_options)
            {
                // The size counts the option flags byte as well: both values present give 1 + 1 +
                // 4 = 6.
                const unsigned size = 1 + (e.has_value8 ? 1 : 0) + (e.has_value32 ? 4 : 0);
                bits.PutVarSize(size).Put((e.has_value8 ? 1 : 0) | (e.has_value32 ? 2 : 0), 8);
                if (e.has_value8)
                    bits.Put(e.value8, 8);
                if (e.has_value32)
                    bits.Put(e.value32, 32);
            }
            if (k != 0)
                bits.Put(e.lon_extra, k).Put(e.lat_extra, k);
            if (labelled)
                for (std::size_t s = 0; s < e.subs.size(); ++s)
                    bits.Put((e.subs[s].label & 0x3FFFFF) | std::uint32_t{e.subs[s].kind} << 22 |
                                 std::uint32_t{e.subs[s].code & 0x3Fu} << 24 |
                                 (s + 1 == e.subs.size() ? 0x80000000u : 0),
                             32);
        }
        const Bytes_t part = bits.Bytes();
        const Bytes_t length = VarSize(static_cast<std::uint32_t>(part.size()));
        out.insert(out.end(), length.begin(), length.end());
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

void PutExitServices(Subfile_t& lbl, const std::vector<ExitService_t>& services, bool four_bytes)
{
    Bytes_t records;
    for (const ExitService_t& s : services)
    {
        records.push_back(static_cast<std::uint8_t>(s.reference));
        records.push_back(static_cast<std::uint8_t>(s.reference >> 8));
        records.push_back(
            static_cast<std::uint8_t>((s.reference >> 16 & 0x3F) | (s.last ? 0x80 : 0)));
        // The type takes the low five bits and the class the top three: class 2 with type 3 gives
        // 0x43.
        records.push_back(
            static_cast<std::uint8_t>((s.service_type & 0x1F) | s.service_class << 5));
        if (!four_bytes)
            records.push_back(s.extra);
    }
    PutLblTable(lbl, 142, records, four_bytes ? 4 : 5, four_bytes ? 2 : 0);
}
} // namespace mdbw
