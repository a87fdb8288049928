/*
 * Encodes restriction records, their offset lists, transition modifiers and date-time lists as
 * bytes for the restriction areas of a graph. LinkRestr and HighRestr share the low 12 header bits
 * from NodRestrHead and add their own upper bits before the variable parts. The functions keep no
 * state, and the caller joins their results.
 */
#include "mapwriter/mdbw_NodRestr.h"

#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_LocalFields.h"

namespace mdbw
{
namespace
{
// Bits of a range bound by range type. Types 11 to 15 have no initializer and so are zero, like
// type 0: no bound is written for them.
constexpr unsigned kNodRestrRangeWidth[16] = {0, 24, 16, 8, 8, 16, 8, 8, 8, 16, 8};

// Header bits 0-7 and 8-11 of a record.
std::uint32_t NodRestrHead(const Restr_t& r)
{
    // Kinds from 16 up don't fit four bits, so 15 goes there and the rest into bits 4 to 7: kind
    // 18 gives 0x2F. Smaller kinds use those bits for the low part of sub: kind 2 with sub 0x35
    // gives 0x52, and the callers place the 3 higher up.
    const std::uint32_t code = r.kind >= 16 ? 15u | std::uint32_t{r.kind - 16u} << 4
                                            : std::uint32_t{r.kind} | (r.sub & 15u) << 4;
    return code | std::uint32_t{!r.dtm.empty()} << 8 | (r.header_access & 3u) << 9 |
           std::uint32_t{r.access.has_value()} << 11;
}

void NodRestrPut(Bytes_t& out, std::uint32_t value, unsigned n)
{
    for (unsigned i = 0; i < n; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
} // namespace

Bytes_t LinkRestr(const Restr_t& r)
{
    Bytes_t out;
    // Stored less one in five bits, so at most 32 nodes fit, and an empty list is written like a
    // single node.
    const std::uint32_t count =
        r.nodes.empty() ? 0 : static_cast<std::uint32_t>(r.nodes.size()) - 1;
    NodRestrPut(out,
                NodRestrHead(r) | std::uint32_t{r.both} << 12 | (count & 0x1F) << 13 |
                    (r.sub >> 4 & 0x3Fu) << 18,
                3);
    if (r.access)
        out.push_back(*r.access);
    for (const std::uint16_t n : r.nodes)
        NodRestrPut(out, n, 2);
    out.insert(out.end(), r.links.begin(), r.links.end());
    out.insert(out.end(), r.dtm.begin(), r.dtm.end());
    out.insert(out.end(), r.tail.begin(), r.tail.end());
    return out;
}

Bytes_t HighRestr(const Restr_t& r)
{
    Bytes_t out;
    NodRestrPut(out, NodRestrHead(r) | (r.sub >> 4 & 0xFFFu) << 12, 3);
    if (r.access)
        out.push_back(*r.access);
    out.insert(out.end(), r.dtm.begin(), r.dtm.end());
    // The size covers the tail alone; the date-time bytes ahead of it are not counted.
    const Bytes_t size = VarSize(static_cast<std::uint32_t>(r.tail.size()));
    out.insert(out.end(), size.begin(), size.end());
    out.insert(out.end(), r.tail.begin(), r.tail.end());
    return out;
}

Bytes_t RestrOffsets(const std::vector<std::uint32_t>& offsets, std::uint32_t area_size)
{
    // The top bit of the last entry marks the end of the list, so offsets must leave it free,
    // which is why one byte serves only up to 127. A last offset of 5 in one byte becomes 0x85.
    const unsigned width = area_size <= 127 ? 1 : area_size <= 32766 ? 2 : 3;
    Bytes_t out;
    for (std::size_t i = 0; i < offsets.size(); ++i)
        NodRestrPut(out, offsets[i] | (i + 1 == offsets.size() ? 1u << (8 * width - 1) : 0u),
                    width);
    return out;
}

Bytes_t TransMod(std::uint8_t type, std::uint16_t flags, const Bytes_t& value)
{
    Bytes_t out{type};
    NodRestrPut(out, flags, 2);
    out.insert(out.end(), value.begin(), value.end());
    return out;
}

Bytes_t DtmList(const std::vector<DtmEntry_t>& entries)
{
    LsbBits_t bits;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const DtmEntry_t& e = entries[i];
        // An only entry of range type 1 with an end and no times has the header 0x20 | 0x200 |
        // 0x8000 = 0x8220. range_type must stay below 16 or it spills into bit 9, and ext holds at
        // most 31 bytes for its count to be right.
        const std::uint32_t header =
            static_cast<std::uint32_t>(e.ext.size() & 0x1F) | std::uint32_t{e.range_type} << 5 |
            std::uint32_t{e.range_end.has_value()} << 9 |
            std::uint32_t{!e.start_time.empty()} << 10 | std::uint32_t{!e.end_time.empty()} << 11 |
            std::uint32_t{e.exclusion} << 12 | std::uint32_t{e.from_end} << 13 |
            std::uint32_t{i + 1 == entries.size()} << 15;
        bits.Put(header, 16);
        // The widths are multiples of 8, so each field starts on a byte boundary.
        const unsigned width = kNodRestrRangeWidth[e.range_type & 15];
        if (width != 0)
            bits.Put(e.range_start, width);
        if (e.range_end && width != 0)
            bits.Put(*e.range_end, width);
        for (const std::uint8_t b : e.start_time)
            bits.Put(b, 8);
        for (const std::uint8_t b : e.end_time)
            bits.Put(b, 8);
        for (const std::uint8_t b : e.ext)
            bits.Put(b, 8);
    }
    return bits.Bytes();
}
} // namespace mdbw
