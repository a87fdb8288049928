/*
 * Encodes the adjacency lists of routing nodes and fits them into a graph. NodAdjLists turns links
 * into records, has NodAdjBytes pack each node's list into bits, and lays the graph out again
 * until the node ids used in the records match the ones that result. NodAdj1Bytes is a separate,
 * byte-based coding that the graph builder does not use.
 */
#include "mapwriter/mdbw_NodAdj.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace mdbw
{
namespace
{
// Packs values least significant bit first across byte borders. A byte is appended when its first
// bit is written, so the unused top bits of the last byte stay 0.
class NodAdjBits_t
{
public:
    void Put(std::uint64_t value, unsigned n)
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

// The count of low one bits in the first 4 bits tells the size: none for 7 value bits, then 10,
// 13, 16 and, with all four set, 20. The bits left over in that nibble hold the lowest value bits.
// So 301 is written as 5 (marker 1, low bits 1) and then 75 in 8 bits. Values from 2^20 up lose
// their high bits.
void NodAdjDist(NodAdjBits_t& bits, std::uint32_t v)
{
    if (v < 1u << 7)
    {
        bits.Put((v & 7) << 1, 4);
        bits.Put(v >> 3, 4);
    }
    else if (v < 1u << 10)
    {
        bits.Put(1 | (v & 3) << 2, 4);
        bits.Put(v >> 2, 8);
    }
    else if (v < 1u << 13)
    {
        bits.Put(3 | (v & 1) << 3, 4);
        bits.Put(v >> 1, 12);
    }
    else if (v < 1u << 16)
    {
        bits.Put(7, 4);
        bits.Put(v, 16);
    }
    else
    {
        bits.Put(15, 4);
        bits.Put(v, 20);
    }
}

void NodAdjNode(NodAdjBits_t& bits, const NodAdj_t& r, bool ext_refs)
{
    if (r.ext)
    {
        if (!ext_refs)
            throw std::invalid_argument("external reference in a list without them");
        // Bit 0 set marks an external index. It exists only in lists with external references,
        // which is why other lists reject one above.
        bits.Put(1u | std::uint32_t{*r.ext} << 1, 9);
        return;
    }
    const std::int64_t d = r.node_diff;
    unsigned k = 0;
    // Finds the smallest k for which the difference fits in k + 7 signed bits. k stops at 7, so
    // differences must lie within -8192 to 8191 or they are cut.
    while (k < 7 && (d < -(std::int64_t{1} << (k + 6)) || d >= (std::int64_t{1} << (k + 6))))
        ++k;
    const unsigned low_width = ext_refs ? 5 : 6;
    const auto raw = static_cast<std::uint32_t>(d) & ((1u << (k + 7)) - 1);
    // Bit 0 stays 0 for an internal node. A list without external references shifts that bit out
    // and uses the room for a sixth low bit. There a difference of 100 needs k = 1: the 9 bits
    // hold 1 and the low bits 36, and the remaining 1 follows in 2 bits.
    const std::uint32_t r10 = k << 1 | (raw & ((1u << low_width) - 1)) << 4;
    bits.Put(ext_refs ? r10 : r10 >> 1, 9);
    bits.Put(raw >> low_width, k + (ext_refs ? 2 : 1));
}
} // namespace

Bytes_t NodAdjBytes(const NodAdjList_t& list, std::uint8_t* node_flags)
{
    *node_flags =
        static_cast<std::uint8_t>((list.sequential ? 0x20 : 0) | (list.external_refs ? 0x40 : 0));
    NodAdjBits_t bits;
    const unsigned bw = list.half_bearings ? 4 : 8;
    const auto bearing = [&](const NodAdj_t& r)
    { bits.Put(r.bearing.value_or(0) >> (8 - bw), bw); };
    bool short_flags = false, fwd_seen = false;
    // 2 equals neither real direction, and records without a direction leave this unchanged, so a
    // change is measured against the last record that had one.
    std::uint8_t last_dir = 2;
    for (std::size_t i = 0; i < list.records.size(); ++i)
    {
        const NodAdj_t& r = list.records[i];
        const bool first = i == 0, last = i + 1 == list.records.size();
        std::uint32_t layout = 0;
        bool read_link = r.read_link, read_bearing = false, read_dist = false;
        if (list.sequential)
        {
            read_link = r.dir != 2 && (first || r.read_link);
            layout = r.dir == 2 ? 1u : (read_link ? 2u : 0u) | (r.dir == 1 ? 4u : 0u);
            // The bearing is left out only when the record shares the link and the direction of
            // the one before it.
            read_bearing = r.dir == 2 || read_link || r.dir != last_dir;
            read_dist = r.dir != 2;
        }
        else
        {
            // Among forward records only layout 7 (link and distance) has room for a bearing, so
            // one set on any other forward record is not written.
            if (r.dir == 1)
                layout = (read_link ? 6u : 4u) | (r.dist ? 1u : 0u);
            else if (r.dir == 0)
                layout = r.bearing ? 0u : 2u;
            else
                layout = r.bearing ? 1u : 3u;
            read_bearing = layout == 0 || layout == 1 || layout == 7;
            read_dist = layout == 5 || layout == 7;
            // The first record gives up layout bit 1 for the half-bearing mark, so that bit must
            // be recoverable from bit 2. Layouts 0, 1, 6 and 7 pass; 2 to 5 do not.
            if (first && (layout >> 1 & 1) != (layout >> 2 & 1))
                throw std::invalid_argument("layout cannot open a compact list");
        }
        std::uint32_t flags = layout << 4 | (last ? 0x80u : 0u);
        // Flags bit 5 is layout bit 1. A sequential list can spare it here because its first
        // record with a direction always stores the link.
        if (first)
            flags = (flags & ~0x20u) | (list.half_bearings ? 0x20u : 0u);
        // The short form keeps only the layout and the last mark; the level and flag3 of such a
        // record are not stored.
        if (short_flags)
            bits.Put(flags >> 4, 4);
        else
            bits.Put(flags | (r.level & 7u) | (r.flag3 ? 8u : 0u), 8);
        if (!list.sequential && r.flag3)
            short_flags = true;
        if (read_link)
        {
            bits.Put(r.link, 8);
            fwd_seen = false;
        }
        if (read_bearing)
            bearing(r);
        // The shape bit is written once per link, at the first forward record after the link was
        // stored, and later forward records on that link share it.
        if (list.sequential && r.dir == 1 && !fwd_seen)
            bits.Put(r.shape ? 1 : 0, 1);
        if (read_dist)
            NodAdjDist(bits, r.dist.value_or(0));
        if (r.dir != 2)
            NodAdjNode(bits, r, list.external_refs);
        if (list.sequential && r.flag3)
        {
            bits.Put(r.straight_t, 8);
            if ((r.straight_t & 0xE0) == 0)
                bits.Put(r.straight_b, 8);
        }
        static constexpr unsigned kOpt[4] = {0, 8, 16, 0};
        bits.Put(0, kOpt[list.opt_data & 3]);
        if ((list.opt_data & 3) == 3)
            bits.Put(0, 16); // a header of 0, then one byte
        if (r.dir == 1)
            fwd_seen = true;
        if (r.dir != 2)
            last_dir = r.dir;
    }
    return bits.Bytes();
}

std::uint8_t NodAdjSeqBearing(const NodNode2_t& from, const NodNode2_t& to)
{
    const double turns = std::atan2(double(to.lon) - from.lon, double(to.lat) - from.lat) /
                         (2 * 3.14159265358979323846);
    // North is 0 and east 0x40. Western bearings come out negative and wrap through the mask: -64
    // becomes 0xC0.
    return static_cast<std::uint8_t>(std::lround(turns * 256) & 0xFF);
}

std::uint32_t NodAdjSeqDist(const NodNode2_t& from, const NodNode2_t& to)
{
    // Semicircles: the longitude scaled by the cosine of the mean latitude, as the road lengths
    // are measured, so that an adjacency and its road agree away from the equator.
    const double lat = (double(from.lat) + to.lat) / 2 * 3.14159265358979323846 / 2147483648.0;
    const double dx = (double(to.lon) - from.lon) * std::cos(lat);
    // Offsets of 3000 and 4000 give 5000 / 256 = 19.5, stored as 20.
    return static_cast<std::uint32_t>(std::lround(std::hypot(dx, double(to.lat) - from.lat) / 256));
}

void NodAdjLists(NodGraph_t& graph, const std::vector<NodAdjLink_t>& links, bool sequential,
                 NodGraphLayout_t* layout)
{
    NodGraphLayout_t lay;
    NodGraphSection(graph, &lay, nullptr);
    // Each round appends ids taken from a provisional layout, so the caller's own external nodes
    // are kept and restored before the next one; otherwise stale ids would pile up.
    std::vector<std::vector<std::uint32_t>> given_ext;
    for (const NodBlock2_t& b : graph.blocks2)
        given_ext.push_back(b.ext_nodes);
    // The bound ends the loop even if the ids keep moving; the last layout is then used.
    for (int round = 0; round < 8; ++round)
    {
        for (std::size_t b = 0; b < graph.blocks2.size(); ++b)
            graph.blocks2[b].ext_nodes = given_ext[b];
        std::vector<std::vector<NodAdjList_t>> lists(graph.blocks2.size());
        for (std::size_t b = 0; b < graph.blocks2.size(); ++b)
            lists[b].resize(graph.blocks2[b].nodes.size());
        for (const NodAdjLink_t& l : links)
        {
            const std::uint32_t from_id = lay.node_ids[l.from_block][l.from];
            const std::uint32_t to_id = lay.node_ids[l.to_block][l.to];
            const NodNode2_t& a = graph.blocks2[l.from_block].nodes[l.from];
            const NodNode2_t& b = graph.blocks2[l.to_block].nodes[l.to];
            NodAdj_t fwd;
            fwd.dir = 1;
            fwd.read_link = true;
            fwd.link = l.link;
            fwd.level = l.level;
            if (sequential)
            {
                fwd.bearing = NodAdjSeqBearing(a, b);
                fwd.dist = NodAdjSeqDist(a, b);
            }
            // In a compact list the distance of 0 is what selects layout 7 instead of 6, and the
            // missing bearing is then written as 0.
            if (l.shape)
            {
                fwd.shape = true;
                fwd.dist = fwd.dist.value_or(0);
            }
            NodAdjList_t& from = lists[l.from_block][l.from];
            from.sequential = sequential;
            if (l.to_block != l.from_block)
            {
                auto& ext = graph.blocks2[l.from_block].ext_nodes;
                // Links to the same outside node share one entry. The index is stored in a byte,
                // so a block can address at most 256 external nodes.
                auto it = std::find(ext.begin(), ext.end(), to_id);
                if (it == ext.end())
                    it = ext.insert(ext.end(), to_id);
                fwd.ext = static_cast<std::uint8_t>(it - ext.begin());
                from.external_refs = true;
            }
            else
                fwd.node_diff = static_cast<std::int32_t>(to_id - from_id);
            from.records.push_back(fwd);
            const bool across = l.to_block != l.from_block;
            if (across && (l.to_link < 0 || !sequential))
                continue; // the other block's backward record needs the link's index there
            NodAdj_t back;
            back.dir = 0;
            // Link indexes are local to a block, so across blocks the receiving block's own index
            // is needed.
            back.link = across ? static_cast<std::uint8_t>(l.to_link) : l.link;
            back.bearing = static_cast<std::uint8_t>(0x80 + back.link);
            back.level = l.level;
            if (across)
            {
                auto& ext = graph.blocks2[l.to_block].ext_nodes;
                auto it = std::find(ext.begin(), ext.end(), from_id);
                if (it == ext.end())
                    it = ext.insert(ext.end(), from_id);
                back.ext = static_cast<std::uint8_t>(it - ext.begin());
                lists[l.to_block][l.to].external_refs = true;
            }
            else
                back.node_diff = static_cast<std::int32_t>(from_id - to_id);
            if (sequential)
            {
                back.read_link = true;
                back.bearing = NodAdjSeqBearing(b, a);
                back.dist = fwd.dist;
            }
            lists[l.to_block][l.to].sequential = sequential;
            lists[l.to_block][l.to].records.push_back(back);
        }
        // A compact list opens with a record that reads its link or its bearing.
        for (auto& block : lists)
            for (NodAdjList_t& list : block)
                std::stable_partition(list.records.begin(), list.records.end(),
                                      [](const NodAdj_t& r) { return r.dir == 1; });
        for (std::size_t b = 0; b < graph.blocks2.size(); ++b)
            for (std::size_t n = 0; n < lists[b].size(); ++n)
            {
                // Only bits 5 and 6 are replaced; the node's other flags survive every round.
                NodNode2_t& node = graph.blocks2[b].nodes[n];
                std::uint8_t flags = 0;
                node.tail = NodAdjBytes(lists[b][n], &flags);
                node.flags = static_cast<std::uint8_t>((node.flags & ~0x60u) | flags);
            }
        NodGraphLayout_t next;
        NodGraphSection(graph, &next, nullptr);
        // The differences and external ids just written came from the old ids, so they are right
        // only if the new layout yields the same ones.
        const bool settled = next.node_ids == lay.node_ids;
        lay = next;
        if (settled)
            break;
    }
    if (layout)
        *layout = lay;
}
Bytes_t NodAdj1Bytes(const std::vector<NodAdj1_t>& records, bool packed)
{
    Bytes_t out;
    constexpr std::size_t kNone = ~std::size_t{0};
    std::size_t half = kNone; // the packed byte whose high nibble is free
    for (std::size_t i = 0; i < records.size(); ++i)
    {
        const NodAdj1_t& r = records[i];
        const bool first = i == 0;
        std::uint32_t w = (r.level & 7u) | (r.dir & 1u) << 6;
        switch (r.form)
        {
        case 0:
            w |= (r.raw >> 8 & 3) << 3;
            break;
        case 1:
            w |= (r.raw >> 8 & 3) << 3 | 1u << 5;
            // High bits 3 together with the straightness bit would read as 7, the mark of the
            // forms that keep the whole distance outside the head.
            if ((r.raw >> 8 & 3) == 3)
                throw std::invalid_argument("short form with straightness: high bits 3");
            break;
        default:
            w |= 7u << 3;
        }
        // The first record always stores a link, which frees its bit 7 to announce packed
        // bearings.
        if (first ? packed : r.link.has_value())
            w |= 1u << 7;
        // Six bits hold an index up to 62. 63 is an escape, so index 70 puts 63 in the head and a
        // byte of 70 after it.
        if (r.ext)
            w |= 1u << 14 | std::min<std::uint32_t>(*r.ext, 0x3F) << 8;
        else
            w |= (static_cast<std::uint32_t>(r.node_diff) >> 8 & 0x3F) << 8;
        if (i + 1 == records.size())
            w |= 1u << 15;
        out.push_back(static_cast<std::uint8_t>(w));
        out.push_back(static_cast<std::uint8_t>(w >> 8));
        if (!r.ext)
            out.push_back(static_cast<std::uint8_t>(r.node_diff));
        else if (*r.ext >= 0x3F)
            out.push_back(*r.ext);
        if (first || r.link)
            out.push_back(r.link.value_or(0));
        // The top bits of the first distance byte tell the long forms apart: 0 for 15 bits, 10 for
        // 14 and 11 for 22. A raw 1000 in form 3 becomes 0xA8, 15.
        switch (r.form)
        {
        case 0:
        case 1:
            out.push_back(static_cast<std::uint8_t>(r.raw));
            break;
        case 2:
            out.push_back(static_cast<std::uint8_t>(r.raw & 0x7F));
            out.push_back(static_cast<std::uint8_t>(r.raw >> 7));
            break;
        case 3:
            out.push_back(static_cast<std::uint8_t>(0x80 | (r.raw & 0x3F)));
            out.push_back(static_cast<std::uint8_t>(r.raw >> 6));
            break;
        default:
            out.push_back(static_cast<std::uint8_t>(0xC0 | (r.raw & 0x3F)));
            out.push_back(static_cast<std::uint8_t>(r.raw >> 6));
            out.push_back(static_cast<std::uint8_t>(r.raw >> 14));
        }
        if (r.bearing && !packed)
            out.push_back(*r.bearing);
        else if (r.bearing && half != kNone)
        {
            // The second bearing of a pair goes back into the byte the first one opened, even when
            // other records' bytes lie between. 0x50 and then 0xA0 leave 0xA5 there, and the next
            // bearing opens a new byte.
            out[half] = static_cast<std::uint8_t>(out[half] | (*r.bearing & 0xF0));
            half = kNone;
        }
        else if (r.bearing)
        {
            half = out.size();
            out.push_back(static_cast<std::uint8_t>(*r.bearing >> 4));
        }
        // Appended whatever the form is, so the caller must fill it for forms 1, 2 and 4 and leave
        // it empty for the rest.
        out.insert(out.end(), r.straight.begin(), r.straight.end());
    }
    return out;
}

Bytes_t NodHex(const std::string& hex)
{
    Bytes_t out;
    std::string digits;
    for (const char c : hex)
        if (c != ' ')
            digits.push_back(c);
    // Pairs are formed after the spaces are gone, so spacing need not follow byte borders: "0 a1
    // b" gives 0x0A, 0x1B.
    if (digits.size() % 2 != 0)
        throw std::invalid_argument("odd number of hex digits");
    for (std::size_t i = 0; i < digits.size(); i += 2)
        out.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    return out;
}
} // namespace mdbw
