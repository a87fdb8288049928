/*
 * Serialises layers of nodes, adjacencies and vertices into one MAR byte block. MarBytes reserves
 * the header and all layer headers first, then encodes each layer's tables, appends them to the
 * end and fills in that layer's header with their positions. Field widths follow from the table
 * sizes, so the radius data and the counts are worked out before any record is written. The two
 * Add functions differ in the base they pass, which is added to every stored position.
 */
#include "mapwriter/mdbw_Mar.h"

namespace mdbw
{
namespace
{
constexpr std::uint32_t gcMarwLayerSize = 92;
constexpr std::uint32_t gcMarwOmpSlot = 49;

// Writes value low byte first and grows the buffer when the field ends past it, so writing at
// bytes.size() appends.
void MarwPut(Bytes_t& bytes, std::size_t at, std::uint64_t value, unsigned width)
{
    if (bytes.size() < at + width)
        bytes.resize(at + width);
    for (unsigned i = 0; i < width; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void MarwAppend(Bytes_t& bytes, std::uint64_t value, unsigned width)
{
    MarwPut(bytes, bytes.size(), value, width);
}

// Bytes needed to hold n itself, not just n - 1: 255 gives 1, 256 gives 2. References stored as
// index + 1 therefore fit, since the largest equals the count.
unsigned MarwWidth(std::uint64_t n)
{
    return n < 256 ? 1 : n <= 0xFFFF ? 2 : n <= 0xFFFFFF ? 3 : 4;
}

// Each entry is a presence bit followed, when set, by radius_bits value bits, lowest first. With
// radius_bits 4, the list {5, nullopt} gives the bits 1, 1 0 1 0, 0 and so the single byte 0x0B.
// An empty list gives no bytes.
Bytes_t MarwRadiusList(const MarLayer_t& layer,
                       const std::vector<std::optional<std::uint32_t>>& list)
{
    Bytes_t bytes;
    std::uint64_t bit = 0;
    const auto put = [&](std::uint32_t value)
    {
        // A new byte is started only when a bit is about to go into it, so a list that ends on a
        // byte boundary gets no spare byte.
        if (bit % 8 == 0)
            bytes.push_back(0);
        bytes.back() = static_cast<std::uint8_t>(bytes.back() | (value & 1) << (bit % 8));
        ++bit;
    };
    for (const auto& entry : list)
    {
        put(entry ? 1 : 0);
        for (unsigned b = 0; entry && b < layer.radius_bits; ++b)
            put(*entry >> b & 1);
    }
    return bytes;
}

Bytes_t MarwRadiusData(const MarLayer_t& layer)
{
    Bytes_t data;
    for (const auto& list : layer.radius_lists)
    {
        const Bytes_t bytes = MarwRadiusList(layer, list);
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    return data;
}
} // namespace

Bytes_t MarBytes(const MarValues_t& v, std::uint32_t base)
{
    Bytes_t out(37, 0);
    MarwPut(out, 0, 37, 2);
    const std::string signature = "ORVELT MAR";
    std::copy(signature.begin(), signature.end(), out.begin() + 2);
    MarwPut(out, 12, v.version, 2);
    MarwPut(out, 14, 2000, 2);
    const std::size_t table = out.size();
    MarwPut(out, 21, base + table, 4);
    MarwPut(out, 25, v.layer_rec_size, 4);
    MarwPut(out, 29, v.layers.size() * gcMarwLayerSize, 4);
    out.resize(table + v.layers.size() * gcMarwLayerSize, 0);
    for (std::size_t i = 0; i < v.layers.size(); ++i)
    {
        const MarLayer_t& l = v.layers[i];
        const Bytes_t radius = MarwRadiusData(l);
        const std::uint64_t adjacencies = l.adjacencies.size(), back_refs = l.back_refs.size();
        // The radius width is taken from a bit count because nodes store bit offsets: 31 bytes of
        // data (248 bits) need one byte, 32 bytes (256 bits) need two.
        const unsigned adj_w = MarwWidth(adjacencies), bk_w = MarwWidth(back_refs),
                       radius_w = MarwWidth(radius.size() * 8ull);
        const unsigned node_w = MarwWidth(l.nodes.size());
        const unsigned ref_w = (l.in_group_bits + l.group_bits + 7u) / 8;

        Bytes_t nodes, adjs, bks, groups, vertices, bridges;
        for (const MarNode_t& n : l.nodes)
        {
            std::uint64_t fields[3] = {n.first_adj, n.first_bk,
                                       n.no_radius ? ~0ull : std::uint64_t{n.radius_offset}};
            const unsigned widths[3] = {adj_w, bk_w, radius_w};
            // The node field whose top bit carries the flag: radius offset, first adjacency or
            // first back-reference for modes 1, 2 and 3. Other modes store no flag.
            const int carrier = l.flag_mode == 1   ? 2
                                : l.flag_mode == 2 ? 0
                                : l.flag_mode == 3 ? 1
                                                   : -1;
            for (int f = 0; f < 3; ++f)
            {
                std::uint64_t value = fields[f] & ((1ull << (8 * widths[f])) - 1);
                if (f == carrier)
                {
                    const std::uint64_t top = 1ull << (8 * widths[f] - 1);
                    // The flag replaces the top bit even of a no_radius value: in mode 1 a
                    // two-byte field holds 0x7FFF without the flag and 0xFFFF with it.
                    value = (value & ~top) | (n.flag ? top : 0);
                }
                MarwAppend(nodes, value, widths[f]);
            }
        }
        for (const MarAdjacency_t& a : l.adjacencies)
        {
            MarwAppend(adjs, a.first, node_w);
            MarwAppend(adjs, a.second, node_w);
            MarwAppend(adjs, a.vertex1, ref_w);
            MarwAppend(adjs, a.vertex2, ref_w);
        }
        for (const std::uint32_t b : l.back_refs)
            MarwAppend(bks, b, adj_w);
        // Latitude and longitude share the record equally, with the flag above them: 4 bytes give
        // 15 bits each and the flag in bit 30. The offsets are not masked, so they must fit in
        // n_bits.
        const unsigned n_bits = (l.vertex_rec_size * 8 - 1) / 2;
        for (const MarGroup_t& g : l.groups)
        {
            // Byte offset of the group's first vertex, taken before its vertices are added: after
            // one group of three 4-byte vertices, the next starts at 12.
            MarwAppend(groups, vertices.size(), 4);
            MarwAppend(groups, static_cast<std::uint32_t>(g.base_lon), 4);
            MarwAppend(groups, static_cast<std::uint32_t>(g.base_lat), 4);
            for (const MarVertex_t& x : g.vertices)
                MarwAppend(vertices,
                           x.lat_offset | std::uint64_t{x.lon_offset} << n_bits |
                               std::uint64_t{x.flag} << (2 * n_bits),
                           l.vertex_rec_size);
        }
        for (const auto& [key, height] : l.bridges)
        {
            MarwAppend(bridges, key, node_w);
            MarwAppend(bridges, height, l.height_width);
        }

        const std::size_t r = table + i * gcMarwLayerSize;
        MarwPut(out, r, static_cast<std::uint32_t>(l.depth), 4);
        MarwPut(out, r + 4, l.flag_mode, 4);
        // The order here is the order of the layer header's fields: five descriptors of 12 bytes
        // fill r + 8 to r + 67.
        const std::pair<const Bytes_t*, std::uint32_t> tables[] = {
            {&nodes, adj_w + bk_w + radius_w},
            {&vertices, l.vertex_rec_size},
            {&groups, 12},
            {&adjs, 2 * node_w + 2 * ref_w},
            {&bks, adj_w},
        };
        std::size_t at = r + 8;
        for (const auto& [bytes, rec_size] : tables)
        {
            // The position is taken just before the table is appended, so it names the table's
            // first byte.
            MarwPut(out, at, base + out.size(), 4);
            MarwPut(out, at + 4, rec_size, 4);
            MarwPut(out, at + 8, bytes->size(), 4);
            out.insert(out.end(), bytes->begin(), bytes->end());
            at += 12;
        }
        // Radius data has no record size, so its descriptor is 8 bytes long and the bridge
        // descriptor follows at r + 76.
        MarwPut(out, r + 68, base + out.size(), 4);
        MarwPut(out, r + 72, radius.size(), 4);
        out.insert(out.end(), radius.begin(), radius.end());
        MarwPut(out, r + 76, base + out.size(), 4);
        MarwPut(out, r + 80, node_w + l.height_width, 4);
        MarwPut(out, r + 84, bridges.size(), 4);
        out.insert(out.end(), bridges.begin(), bridges.end());
        out[r + 88] = l.in_group_bits;
        out[r + 89] = l.group_bits;
        out[r + 90] = l.radius_bits;
        out[r + 91] = l.radius_scale;
    }
    return out;
}

void AddMarToOmp(Bytes_t& omp, const MarValues_t& values)
{
    // Rounds the start up to a multiple of 16: a container of 33 bytes is padded to 48. This has
    // to come before base is taken, because the stored positions depend on it.
    omp.resize((omp.size() + 15) / 16 * 16, 0);
    const auto base = static_cast<std::uint32_t>(omp.size());
    MarwPut(omp, gcMarwOmpSlot, base, 4);
    const Bytes_t bytes = MarBytes(values, base);
    omp.insert(omp.end(), bytes.begin(), bytes.end());
}

void AddMarFile(std::map<std::string, Bytes_t>& files, const std::string& base,
                const MarValues_t& values)
{
    files[base + ".MAR"] = MarBytes(values, 0);
}
} // namespace mdbw
