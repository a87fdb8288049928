/*
 * Turns an in-memory description of a routing graph into the bytes of a NOD subfile.
 * NodGraphSection does the main work: for each block it writes the node records, pads to the block
 * alignment and writes the block header, noting ids and offsets in the layout. NodGraphSubfile
 * puts that section, the border-node tables and the optional extension tables into the body and
 * stores their positions and sizes in the header. In format 2 the flag bits that announce optional
 * parts are worked out from the same fields as the parts, so a change to one needs the other. The
 * helpers here write integers least significant byte first.
 */
#include "mapwriter/mdbw_NodGraph.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace mdbw
{
namespace
{
// Bits appended least significant first.
class NodGraphBits_t
{
public:
    // A new byte starts whenever mBit reaches a multiple of 8, so fields run across byte
    // boundaries and the unused high bits of the last byte stay zero. Putting 5 in 3 bits and then
    // 1 in 6 bits gives 0x0D, 0x00. n must not exceed 32, the width of the shifted value.
    void Put(std::uint32_t value, unsigned n)
    {
        for (unsigned i = 0; i < n; ++i, ++mBit)
        {
            if (mBit % 8 == 0)
                mBytes.push_back(0);
            if (value >> i & 1)
                mBytes.back() = static_cast<std::uint8_t>(mBytes.back() | 1u << (mBit % 8));
        }
    }
    const Bytes_t& Bytes() const { return mBytes; }

private:
    Bytes_t mBytes;
    std::uint64_t mBit = 0;
};

// Keeps the low `bytes` bytes and drops the rest without a check: 0x01020304 in 3 bytes gives 04
// 03 02.
void NodGraphPut(Bytes_t& out, std::uint32_t value, unsigned bytes)
{
    for (unsigned i = 0; i < bytes; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void NodGraphAppend(Bytes_t& out, const Bytes_t& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// Pads with zeros to a multiple of 2^shift, which lets an offset be stored as offset >> shift
// without loss. With shift 4, 18 bytes grow to 32; a size already on the boundary stays.
void NodGraphAlign(Bytes_t& out, std::uint8_t shift)
{
    while (out.size() % (std::uint64_t{1} << shift) != 0)
        out.push_back(0);
}

// Two's complement range of a field: 12 bits take -2048 to 2047.
bool NodGraphFits(std::int64_t value, unsigned bits)
{
    return value >= -(std::int64_t{1} << (bits - 1)) && value < (std::int64_t{1} << (bits - 1));
}

// The values form one bit stream with no padding between rows; just its end is filled up to a
// byte. Their number is not checked against rows and mask, so the caller must supply them all.
Bytes_t NodGraphRows(const NodRowTable_t& t)
{
    Bytes_t out{t.rows, t.bits};
    NodGraphPut(out, t.mask, 2);
    NodGraphBits_t bits;
    for (const std::uint32_t v : t.values)
        bits.Put(v, t.bits);
    NodGraphAppend(out, bits.Bytes());
    return out;
}

// t is the number of leading position bits the map keeps, 24 to 31. The position is stored as a
// difference from the block's, so b must be the block whose header follows this node.
Bytes_t NodGraphNode2(const NodNode2_t& n, const NodBlock2_t& b, unsigned t)
{
    // Longitude and latitude delta widths in bits, indexed by coding. The totals never decrease
    // (24, 24, 24, 32, 32, 32, 40), so the first coding that fits is also the smallest.
    static constexpr unsigned kWidths[7][2] = {{12, 12}, {8, 16},  {16, 8}, {16, 16},
                                               {12, 20}, {20, 12}, {20, 20}};
    // Differences the short way round, as the engine adds them (a block may straddle the
    // 180-degree meridian).
    const auto diff = [](std::int32_t a, std::int32_t b)
    {
        // Unsigned subtraction wraps without undefined behaviour: 0x80000010 less 0x7FFFFFF0 gives
        // 0x20, not a huge negative number.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) -
                                         static_cast<std::uint32_t>(b));
    };
    const std::int64_t dlon = std::int64_t{diff(n.lon, b.lon)} >> (32 - t);
    const std::int64_t dlat = std::int64_t{diff(n.lat, b.lat)} >> (32 - t);
    unsigned coding = n.coding;
    // With dlon 100 and dlat 3000, coding 0 fails because 3000 exceeds 2047, and coding 1 (8 and
    // 16 bits) is taken. A coding given as 0 to 6 skips this search, and Put then keeps just the
    // low bits of each delta.
    if (coding == 7)
    {
        static constexpr unsigned kOrder[7] = {0, 1, 2, 3, 4, 5, 6};
        for (const unsigned c : kOrder)
            if (NodGraphFits(dlon, kWidths[c][0]) && NodGraphFits(dlat, kWidths[c][1]))
            {
                coding = c;
                break;
            }
        if (coding == 7)
            throw std::invalid_argument("node too far from its block");
    }
    Bytes_t out{static_cast<std::uint8_t>(coding | (n.extra ? 8 : 0) | (n.flags & 0xF0))};
    if (coding < 7)
    {
        NodGraphBits_t bits;
        bits.Put(static_cast<std::uint32_t>(dlon), kWidths[coding][0]);
        bits.Put(static_cast<std::uint32_t>(dlat), kWidths[coding][1]);
        // The extra bits continue each coordinate below the t bits already covered, down to bit 4.
        // At t = 24 that is four bits (7 to 4), at t = 27 one; from t = 28 on nothing is left to
        // add.
        if (n.extra && t <= 27)
        {
            const std::uint32_t mask = (1u << (28 - t)) - 1;
            bits.Put(static_cast<std::uint32_t>(n.lon) >> 4 & mask, 28 - t);
            bits.Put(static_cast<std::uint32_t>(n.lat) >> 4 & mask, 28 - t);
        }
        NodGraphAppend(out, bits.Bytes());
    }
    NodGraphAppend(out, n.tail);
    NodGraphAppend(out, n.after);
    return out;
}

// Writes the fixed header, then the optional parts in a fixed order. The extensions nest: B is
// reached only through A, and C only through B, so parts set under an extension that is off are
// not written.
Bytes_t NodGraphHeader2(const NodBlock2_t& b, std::uint16_t link_type_rec_size)
{
    // The mask clears the bits that depend on other fields, so the caller's flags can't announce a
    // part that is absent.
    std::uint16_t flags = b.flags & 0x67FC;
    if (!b.link_words.empty())
        flags |= 1u << 11;
    flags |= b.restr_width & 3;
    if (b.link_flag_mask)
        flags |= 1u << 12;
    if (b.ext_a)
        flags |= 1u << 15;
    Bytes_t out;
    NodGraphPut(out, flags, 2);
    NodGraphPut(out, static_cast<std::uint32_t>(b.lon), 4);
    NodGraphPut(out, static_cast<std::uint32_t>(b.lat), 4);
    NodGraphPut(out, b.link_ref_base, 4);
    NodGraphPut(out, b.link_rec_bits, 2);
    out.push_back(b.n_links);
    out.push_back(static_cast<std::uint8_t>(b.ext_nodes.size()));
    out.push_back(b.n_link_types);
    if (!b.link_words.empty())
        out.push_back(static_cast<std::uint8_t>(b.link_words.size()));
    Bytes_t links = b.link_records;
    // Pads or cuts the records to the length that count and width imply, because the parts behind
    // them have no position of their own. Three links of 50 bits take (150 + 7) / 8 = 19 bytes.
    links.resize((std::uint64_t{b.n_links} * b.link_rec_bits + 7) / 8);
    NodGraphAppend(out, links);
    for (const std::uint32_t id : b.ext_nodes)
        NodGraphPut(out, id, 3);
    Bytes_t types = b.link_types;
    types.resize(std::uint64_t{b.n_link_types} * link_type_rec_size);
    NodGraphAppend(out, types);
    for (const std::uint16_t w : b.link_words)
        NodGraphPut(out, w, 2);
    if (b.restr_width != 0)
    {
        NodGraphPut(out, static_cast<std::uint32_t>(b.restr.size()), b.restr_width);
        NodGraphAppend(out, b.restr);
    }
    if (b.link_flag_mask)
        out.push_back(*b.link_flag_mask);
    if (!b.ext_a)
        return out;
    // Extension C has no switch of its own: either of its two parts turns it on.
    const bool ext_c = b.ext_d || b.link_flag_mask3;
    out.push_back(static_cast<std::uint8_t>((b.prfrd_rows ? 1 : 0) | (b.ext_a_bits & 0x3E) |
                                            (b.link_flag_mask2 ? 0x40 : 0) | (b.ext_b ? 0x80 : 0)));
    if (b.prfrd_rows)
    {
        // Rows and bits are stored less one, so a count of zero can't be expressed here; bit 0 of
        // the byte above marks the table's absence.
        out.push_back(static_cast<std::uint8_t>(b.prfrd_rows - 1));
        out.push_back(static_cast<std::uint8_t>(b.prfrd_bits - 1));
        NodGraphPut(out, b.prfrd_mask, 4);
        NodGraphBits_t bits;
        // Rows without a given value are written as zero, so the table has its full number of
        // rows.
        for (std::uint32_t r = 0; r < b.prfrd_rows; ++r)
            bits.Put(r < b.prfrd_values.size() ? b.prfrd_values[r] : 0,
                     std::min<unsigned>(b.prfrd_bits, 32));
        Bytes_t rows = bits.Bytes();
        rows.resize((std::uint64_t{b.prfrd_rows} * b.prfrd_bits + 7) / 8);
        NodGraphAppend(out, rows);
    }
    if (b.link_flag_mask2)
        out.push_back(*b.link_flag_mask2);
    if (!b.ext_b)
        return out;
    // The parts below don't follow the bit order: the vehicle modifiers of bit 5 come before the
    // elevation bases of bits 2 to 4.
    out.push_back(static_cast<std::uint8_t>((b.blk_restr_width & 3) | (b.elev_base0 ? 4 : 0) |
                                            (b.elev_base1 ? 8 : 0) | (b.elev_base2 ? 0x10 : 0) |
                                            (b.veh_mods ? 0x20 : 0) | (b.two_bit_field ? 0x40 : 0) |
                                            (ext_c ? 0x80 : 0)));
    if (b.blk_restr_width != 0)
    {
        NodGraphPut(out, static_cast<std::uint32_t>(b.blk_restr.size()), b.blk_restr_width);
        NodGraphAppend(out, b.blk_restr);
    }
    if (b.veh_mods)
        NodGraphAppend(out, NodGraphRows(*b.veh_mods));
    if (b.elev_base0)
        NodGraphPut(out, *b.elev_base0, 2);
    if (b.elev_base1)
        out.push_back(static_cast<std::uint8_t>(*b.elev_base1));
    if (b.elev_base2)
        NodGraphPut(out, *b.elev_base2, 2);
    if (!ext_c)
        return out;
    out.push_back(static_cast<std::uint8_t>((b.ext_d ? 1 : 0) | (b.link_flag_mask3 ? 0x10 : 0)));
    if (b.ext_d)
        out.push_back(*b.ext_d);
    if (b.link_flag_mask3)
        out.push_back(*b.link_flag_mask3);
    // Bit 0 of ext_d promises a table, so one is written even when act_markers is unset: four zero
    // bytes for rows, bits and mask. Markers without that bit are left out.
    if (b.ext_d && (*b.ext_d & 1))
        NodGraphAppend(out, NodGraphRows(b.act_markers.value_or(NodRowTable_t{})));
    return out;
}

// dist becomes the record's first byte. The fixed part is 5 bytes, or 6 when wide, and
// NodGraphSection counts on exactly these sizes when it works out offsets beforehand.
Bytes_t NodGraphNode1(const NodNode1_t& n, const NodBlock1_t& b, std::uint8_t dist)
{
    // The block's low byte is cleared first, so the delta is the difference of the two top 24-bit
    // values: 0x1234 against 0x10FF gives 0x234 >> 8 = 2.
    const std::int64_t dlon = (std::int64_t{n.lon} - (b.lon & ~0xFF)) >> 8;
    const std::int64_t dlat = (std::int64_t{n.lat} - (b.lat & ~0xFF)) >> 8;
    if (!NodGraphFits(dlon, n.wide ? 16 : 12) || !NodGraphFits(dlat, n.wide ? 16 : 12))
        throw std::invalid_argument("format-1 node too far from its block");
    Bytes_t out{dist, static_cast<std::uint8_t>((n.flags & 0x1F) | (n.wide ? 0x20 : 0) |
                                                (n.has_adj ? 0x40 : 0))};
    if (n.wide)
    {
        NodGraphPut(out, static_cast<std::uint32_t>(dlon), 2);
        NodGraphPut(out, static_cast<std::uint32_t>(dlat), 2);
    }
    else
        NodGraphPut(out,
                    (static_cast<std::uint32_t>(dlon) & 0xFFF) |
                        (static_cast<std::uint32_t>(dlat) & 0xFFF) << 12,
                    3);
    NodGraphAppend(out, n.tail);
    return out;
}

Bytes_t NodGraphHeader1(const NodBlock1_t& b, std::uint16_t link_rec_size)
{
    Bytes_t out{static_cast<std::uint8_t>((b.flags & 0x1C) | (b.restr_width & 3))};
    NodGraphPut(out, static_cast<std::uint32_t>(b.lon) >> 8, 3);
    NodGraphPut(
        out, (static_cast<std::uint32_t>(b.lat) >> 8 & 0x7FFFFF) | (b.lat_bit23 ? 0x800000 : 0), 3);
    out.push_back(b.n_links);
    out.push_back(static_cast<std::uint8_t>(b.ext_nodes.size()));
    Bytes_t links = b.link_records;
    links.resize(std::uint64_t{b.n_links} * link_rec_size);
    NodGraphAppend(out, links);
    for (const std::uint32_t id : b.ext_nodes)
        NodGraphPut(out, id, 3);
    if (b.restr_width != 0)
    {
        NodGraphPut(out, static_cast<std::uint32_t>(b.restr.size()), b.restr_width);
        NodGraphAppend(out, b.restr);
    }
    // The low bytes come last, after the variable parts, and in the order of their flag bits.
    if (b.flags & 4)
        out.push_back(static_cast<std::uint8_t>(b.lon));
    if (b.flags & 8)
        out.push_back(static_cast<std::uint8_t>(b.lat));
    if (b.flags & 0x10)
        out.push_back(b.extra);
    return out;
}
} // namespace

// Both layout and locations may be null. A given layout is cleared first, and its outer lists get
// one entry per block, also for a block without nodes, so they share the block's index.
Bytes_t NodGraphSection(const NodGraph_t& g, NodGraphLayout_t* layout, Bytes_t* locations)
{
    NodGraphLayout_t own;
    NodGraphLayout_t& l = layout ? *layout : own;
    l = {};
    Bytes_t sec;
    const unsigned t = 24 + (g.precision & 7);
    if (g.format2)
        for (const NodBlock2_t& b : g.blocks2)
        {
            l.node_ids.emplace_back();
            l.node_offsets.emplace_back();
            for (const NodNode2_t& n : b.nodes)
            {
                // Padding comes before the offset is noted; otherwise the id, which is the offset
                // shifted right, would lose its low bits. With node_shift 2, a size of 13 becomes
                // 16 and the id 4.
                NodGraphAlign(sec, g.node_shift);
                l.node_offsets.back().push_back(static_cast<std::uint32_t>(sec.size()));
                l.node_ids.back().push_back(static_cast<std::uint32_t>(sec.size() >> g.node_shift));
                NodGraphAppend(sec, NodGraphNode2(n, b, t));
            }
            NodGraphAlign(sec, g.blk_shift);
            l.block_ids.push_back(static_cast<std::uint32_t>(sec.size() >> g.blk_shift));
            NodGraphAppend(sec, NodGraphHeader2(b, g.link_type_rec_size));
        }
    else
        for (const NodBlock1_t& b : g.blocks1)
        {
            // The nodes' offsets first: their first byte counts the blocks to their header.
            std::uint64_t at = sec.size();
            std::vector<std::uint64_t> offsets;
            for (const NodNode1_t& n : b.nodes)
            {
                while (at % (std::uint64_t{1} << g.node_shift) != 0)
                    ++at;
                offsets.push_back(at);
                // Has to match the length NodGraphNode1 returns; if the two drift apart, the noted
                // offsets no longer point at the records.
                at += (n.wide ? 6 : 5) + n.tail.size();
            }
            while (at % (std::uint64_t{1} << g.blk_shift) != 0)
                ++at;
            const std::uint64_t blk_id = at >> g.blk_shift;
            l.node_ids.emplace_back();
            l.node_offsets.emplace_back();
            for (std::size_t i = 0; i < b.nodes.size(); ++i)
            {
                NodGraphAlign(sec, g.node_shift);
                // The header starts after the node's record, so its unit number is at least one
                // higher and the subtraction can't wrap. With blk_shift 6, a node at 10 and a
                // header at 128 give 2 - 0 - 1 = 1.
                const std::uint64_t dist = blk_id - (offsets[i] >> g.blk_shift) - 1;
                if (dist > 255)
                    throw std::invalid_argument("format-1 node too far from its block");
                l.node_offsets.back().push_back(static_cast<std::uint32_t>(offsets[i]));
                l.node_ids.back().push_back(static_cast<std::uint32_t>(offsets[i] >> g.node_shift));
                NodGraphAppend(sec, NodGraphNode1(b.nodes[i], b, static_cast<std::uint8_t>(dist)));
            }
            NodGraphAlign(sec, g.blk_shift);
            l.block_ids.push_back(static_cast<std::uint32_t>(blk_id));
            NodGraphAppend(sec, NodGraphHeader1(b, g.fmt1_link_rec_size));
        }
    if (locations)
    {
        locations->clear();
        for (const std::uint32_t id : l.block_ids)
        {
            Bytes_t rec;
            NodGraphPut(rec, id, g.lctn_width);
            // Fills the record with zeros behind the id, or cuts it when the record size is
            // smaller than the id width.
            rec.resize(g.lctn_rec_size);
            NodGraphAppend(*locations, rec);
        }
    }
    return sec;
}

namespace
{
// Extra precision bits per coordinate of a format-2 border record.
unsigned NodEdgeExtraBits(const NodGraph_t& g)
{
    return std::max(4u, g.precision & 7u);
}

std::uint16_t NodEdgeRecSize(const NodGraph_t& g)
{
    if (g.edge_rec_size != 0)
        return g.edge_rec_size;
    // Nine bytes hold two 3-byte coordinates and a 3-byte node id. Format 2 adds both coordinates'
    // extra bits rounded up to bytes: 4 bits each make 10 bytes in all, 5 bits each make 11.
    return static_cast<std::uint16_t>(9 + (g.format2 ? (2 * NodEdgeExtraBits(g) + 7) / 8 : 0));
}

// Takes the nodes by value because it sorts them, by longitude and then latitude as signed
// full-precision values. The first nine bytes are written unconditionally, so a record size set by
// the caller must be at least 9.
Bytes_t NodEdgeTable(const NodGraph_t& g, std::vector<NodEdgeNode_t> nodes)
{
    std::sort(nodes.begin(), nodes.end(),
              [](const NodEdgeNode_t& a, const NodEdgeNode_t& b)
              { return a.lon != b.lon ? a.lon < b.lon : a.lat < b.lat; });
    const std::uint16_t size = NodEdgeRecSize(g);
    const unsigned n = NodEdgeExtraBits(g);
    Bytes_t out;
    for (const NodEdgeNode_t& e : nodes)
    {
        Bytes_t rec(size, 0);
        const auto lon = static_cast<std::uint32_t>(e.lon), lat = static_cast<std::uint32_t>(e.lat);
        for (unsigned i = 0; i < 3; ++i)
        {
            rec[i] = static_cast<std::uint8_t>(lon >> (8 + 8 * i));
            rec[3 + i] = static_cast<std::uint8_t>(lat >> (8 + 8 * i));
            rec[6 + i] = static_cast<std::uint8_t>(e.node_id >> (8 * i));
        }
        if (g.format2 && size > 9)
        {
            const std::uint32_t mask = (1u << n) - 1;
            // Takes the n bits just below the top 24 of each coordinate, longitude in the lower
            // half. With n = 4, low bytes 0xA0 and 0x70 give 0x7A.
            const std::uint32_t extra =
                ((lon & 0xFF) >> (8 - n) & mask) | ((lat & 0xFF) >> (8 - n) & mask) << n;
            for (unsigned i = 0; i < (2 * n + 7) / 8 && 9 + i < size; ++i)
                rec[9 + i] = static_cast<std::uint8_t>(extra >> (8 * i));
        }
        out.insert(out.end(), rec.begin(), rec.end());
    }
    return out;
}

// Stores the position at `at` and the byte size four bytes later. An empty table leaves both
// fields untouched.
void NodEdgePut(Subfile_t& nod, std::uint32_t at, const Bytes_t& table)
{
    if (table.empty())
        return;
    nod.PutPosition(at, nod.Append(table));
    nod.Put32(at + 4, static_cast<std::uint32_t>(table.size()));
}
} // namespace

Subfile_t NodGraphSubfile(const NodGraph_t& g, NodGraphLayout_t* layout)
{
    Subfile_t nod("NOD", 127);
    // Precision owns bits 10 to 12, so these are cleared from the caller's flags; precision 5
    // contributes 0x1400.
    nod.Put32(29, std::uint32_t{g.precision & 7u} << 10 | (g.nod_flags & ~0x1C00u));
    nod.Put8(33, g.blk_shift);
    nod.Put8(34, g.node_shift);
    nod.Put16(35, g.fmt1_link_rec_size);
    Bytes_t locations;
    const Bytes_t section = NodGraphSection(g, layout, &locations);
    const auto size = static_cast<std::uint32_t>(section.size());
    // The two formats use different header fields, and just format 2 stores the location table.
    if (g.format2)
    {
        nod.PutPosition(103, nod.Append(section));
        nod.Put32(107, size);
        nod.Put16(111, g.link_type_rec_size);
        nod.PutPosition(113, nod.Append(locations));
        nod.Put32(117, static_cast<std::uint32_t>(locations.size()));
        nod.Put16(121, g.lctn_rec_size);
        nod.Put32(123, g.lctn_width - 1u);
    }
    else
    {
        nod.PutPosition(21, nod.Append(section));
        nod.Put32(25, size);
    }
    NodEdgePut(nod, 49, NodEdgeTable(g, g.edges));
    nod.Put16(57, NodEdgeRecSize(g));
    nod.Put8(59, g.edge_hi_lvl & 7u);
    NodEdgePut(nod, 63, NodEdgeTable(g, g.edges_hi));
    Bytes_t extension(34, 0);
    for (unsigned i = 0; i < 4; ++i)
        extension[4 + i] = static_cast<std::uint8_t>(g.ext_tbl_len >> (8 * i));
    extension[8] = static_cast<std::uint8_t>(g.ext_tbl_rec_size);
    extension[9] = static_cast<std::uint8_t>(g.ext_tbl_rec_size >> 8);
    const auto put_ext = [&extension](std::uint32_t at, std::uint32_t value)
    {
        for (unsigned i = 0; i < 4; ++i)
            extension[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    if (!g.ext_tbl.empty())
    {
        const std::uint32_t place = nod.Append(g.ext_tbl);
        // place counts from the start of the body, so the header and the extension are added by
        // hand. For a header of 127 bytes, place 100 becomes 127 + 34 + 100 = 261. This needs the
        // extension's size to stay fixed from here on.
        put_ext(0, nod.HeaderLength() + static_cast<std::uint32_t>(extension.size()) + place);
        put_ext(4, static_cast<std::uint32_t>(g.ext_tbl.size()));
        extension[10] = g.ext_tbl_flags;
    }
    if (!g.nod_restr.empty())
    {
        // The body follows the header and this extension.
        const std::uint32_t place = nod.Append(g.nod_restr);
        put_ext(14, nod.HeaderLength() + static_cast<std::uint32_t>(extension.size()) + place);
        put_ext(18, static_cast<std::uint32_t>(g.nod_restr.size()));
    }
    extension[26] = static_cast<std::uint8_t>(g.access_mask);
    extension[27] = static_cast<std::uint8_t>(g.access_mask >> 8);
    put_ext(30, g.restr_field_widths);
    nod.Put16(47, static_cast<std::uint32_t>(extension.size()));
    nod.SetTrailer(extension);
    return nod;
}

// per_block must be at least 1, since the outer loop advances by it. Five nodes with per_block 2
// give blocks of 2, 2 and 1.
NodGraph_t NodGraphBlocks(const std::vector<NodRoadNode_t>& nodes, std::uint32_t per_block,
                          std::uint8_t precision)
{
    NodGraph_t g;
    g.precision = precision;
    const unsigned t = 24 + (precision & 7);
    // Mask of the bits below the precision: 0xFF at precision 0, 0x1F at precision 3. With them
    // cleared in the block, NodGraphNode2's shift drops just the node's own low bits.
    const std::uint32_t low = (1u << (32 - t)) - 1;
    for (std::size_t i = 0; i < nodes.size(); i += per_block)
    {
        NodBlock2_t b;
        b.lat = static_cast<std::int32_t>(static_cast<std::uint32_t>(nodes[i].lat) & ~low);
        b.lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(nodes[i].lon) & ~low);
        for (std::size_t k = i; k < nodes.size() && k < i + per_block; ++k)
        {
            NodNode2_t n;
            n.lat = nodes[k].lat;
            n.lon = nodes[k].lon;
            b.nodes.push_back(n);
        }
        g.blocks2.push_back(std::move(b));
    }
    return g;
}
} // namespace mdbw
