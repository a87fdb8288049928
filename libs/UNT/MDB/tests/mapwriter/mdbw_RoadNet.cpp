/*
 * Turns a description of nodes, links, bans and accesses into one complete map per tile.
 * RoadNetPlans first shares out nodes and links among the maps, because a node's border state
 * depends on its use in other maps. RoadNetMap then writes each map: RoadNetCells groups the links
 * into subdivisions, the roads are written once to learn their ids, RoadNetGraph builds the
 * routing graph from those ids, and the roads are written again with the graph's node ids. Three
 * numberings run side by side: description indexes, places within a map, and ids in the written
 * data. A description that cannot be written throws std::invalid_argument.
 */
#include "mapwriter/mdbw_RoadNet.h"

#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_MapInfo.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_NodAccess.h"
#include "mapwriter/mdbw_NodAdj.h"
#include "mapwriter/mdbw_NodLinks.h"
#include "mapwriter/mdbw_NodRestr.h"
#include "mapwriter/mdbw_NrstTile.h"
#include "mapwriter/mdbw_Tile.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace mdbw
{
namespace
{
constexpr std::uint32_t kRoadNetNone = 0xFFFFFFFFu;
// The link records a NOD block holds at most.
constexpr std::uint32_t kRoadNetBlockLinks = 255;
// The classic routing record's pointer: 3 bytes (size code 2).
constexpr std::uint8_t kRoadNetPointerCode = 2;
// The lines a subdivision holds at most: a road's line reference gives the line's index in its
// subdivision (from 1) in one byte.
constexpr std::uint32_t kRoadNetCellLines = 255;

std::uint8_t RoadNetLineType(const RoadLink_t& l)
{
    static constexpr std::uint8_t kByClass[8] = {6, 5, 4, 3, 2, 2, 2, 2};
    // A line type given in the description wins, and 0 means choose by class: class 0 gives 6,
    // class 3 gives 3, class 4 and above give 2.
    return l.line_type != 0 ? l.line_type : kByClass[l.road_class & 7];
}

// The straight length of a link in 24-bit units, the longitude scaled by the cosine of the mean
// latitude.
std::uint32_t RoadNetLength(const RoadNode_t& a, const RoadNode_t& b)
{
    // There are 2^23 units to 180 degrees, so a mean latitude of 0x200000 is 45 degrees. At 60
    // degrees the cosine halves the longitude part: 1000 units east count as 500.
    const double lat = (double(a.lat) + b.lat) / 2 * 180.0 / 8388608.0;
    const double dx = (double(b.lon) - a.lon) * std::cos(lat * 3.14159265358979323846 / 180);
    return static_cast<std::uint32_t>(std::lround(std::hypot(dx, double(b.lat) - a.lat)));
}

// What one map holds: its nodes (description indexes, ascending), its links, and per node
// whether it is a border node.
struct RoadNetPlan_t
{
    std::vector<std::uint32_t> nodes;
    std::vector<std::uint32_t> links;
    // The inverse of `nodes`: local[nodes[i]] == i, and kRoadNetNone for a description node this
    // map does not use.
    std::vector<std::uint32_t> local; // per description node its place in `nodes`
    std::vector<bool> border;
};

std::uint32_t RoadNetLinkTile(const RoadNet_t& net, const RoadLink_t& l)
{
    // A negative tile means the link goes into the map of its from node.
    return l.tile >= 0 ? static_cast<std::uint32_t>(l.tile) : net.nodes.at(l.from).tile;
}

// Works in two passes: the first collects the maps that use each node, its own map first and then
// those of its links, and the second gives each map its nodes. If node 5 belongs to map 0 and a
// link of map 1 ends there, used[5] is {0, 1}, so both maps list the node and each that is not a
// base map marks it as border. A node stays in its own map even without links there.
std::vector<RoadNetPlan_t> RoadNetPlans(const RoadNet_t& net)
{
    const std::size_t n = net.nodes.size();
    std::vector<RoadNetPlan_t> plans(net.tiles.size());
    // The maps each node is used in.
    std::vector<std::vector<std::uint32_t>> used(n);
    for (std::uint32_t i = 0; i < n; ++i)
    {
        if (net.nodes[i].tile >= net.tiles.size())
            throw std::invalid_argument("a node of no map");
        used[i].push_back(net.nodes[i].tile);
    }
    for (std::uint32_t k = 0; k < net.links.size(); ++k)
    {
        const RoadLink_t& l = net.links[k];
        if (l.from >= n || l.to >= n || l.from == l.to)
            throw std::invalid_argument("a link needs two nodes");
        const std::uint32_t t = RoadNetLinkTile(net, l);
        if (t >= net.tiles.size())
            throw std::invalid_argument("a link of no map");
        plans[t].links.push_back(k);
        for (const std::uint32_t v : {l.from, l.to})
            if (std::find(used[v].begin(), used[v].end(), t) == used[v].end())
                used[v].push_back(t);
    }
    for (std::uint32_t t = 0; t < plans.size(); ++t)
    {
        RoadNetPlan_t& p = plans[t];
        p.local.assign(n, kRoadNetNone);
        for (std::uint32_t i = 0; i < n; ++i)
            if (std::find(used[i].begin(), used[i].end(), t) != used[i].end())
            {
                p.local[i] = static_cast<std::uint32_t>(p.nodes.size());
                p.nodes.push_back(i);
                // In a base map no node becomes a border node, not even one the description marks
                // as such.
                p.border.push_back(!net.tiles[t].base &&
                                   (used[i].size() > 1 || net.nodes[i].border));
            }
    }
    return plans;
}

// The lines of the map in subdivisions of at most cell_lines (and at most 255) lines each: the
// map's links sorted into a grid by their midpoints. Each cell lists its links.
std::vector<std::vector<std::uint32_t>> RoadNetCells(const RoadNet_t& net, const RoadNetPlan_t& p)
{
    std::vector<std::vector<std::uint32_t>> cells;
    if (p.links.empty())
        return cells;
    const auto mid = [&](std::uint32_t k, bool lat)
    {
        const RoadNode_t& a = net.nodes[net.links[k].from];
        const RoadNode_t& b = net.nodes[net.links[k].to];
        // The sum is taken in 64 bits so that two large coordinates cannot overflow before the
        // halving.
        return lat ? (std::int64_t{a.lat} + b.lat) / 2 : (std::int64_t{a.lon} + b.lon) / 2;
    };
    std::int64_t lo[2] = {INT64_MAX, INT64_MAX}, hi[2] = {INT64_MIN, INT64_MIN};
    for (const std::uint32_t k : p.links)
        for (int axis = 0; axis < 2; ++axis)
        {
            lo[axis] = std::min(lo[axis], mid(k, axis == 1));
            hi[axis] = std::max(hi[axis], mid(k, axis == 1));
        }
    const std::uint32_t most = std::clamp<std::uint32_t>(net.cell_lines, 1, kRoadNetCellLines);
    // The least number of cells that could hold the links, rounded up: 300 links at 255 a cell
    // want 2, and the search below starts at side 2, the square root rounded up.
    const std::size_t wanted = (p.links.size() + most - 1) / most;
    // The grid's side grows until the cells are small enough in count and extent.
    for (std::uint32_t side = static_cast<std::uint32_t>(std::ceil(std::sqrt(double(wanted))));;
         ++side)
    {
        cells.assign(std::size_t{side} * side, {});
        const auto at = [&](std::int64_t v, int axis)
        {
            // The added 1 keeps the largest midpoint inside the last cell and avoids a division by
            // zero when all midpoints agree. With lo 0, hi 9 and side 2 the span is 10, so 4 falls
            // in cell 0 and 9 in cell 1.
            const std::int64_t span = hi[axis] - lo[axis] + 1;
            return static_cast<std::uint32_t>((v - lo[axis]) * side / span);
        };
        for (const std::uint32_t k : p.links)
            cells[std::size_t{at(mid(k, true), 1)} * side + at(mid(k, false), 0)].push_back(k);
        bool fits = true;
        for (const auto& c : cells)
        {
            std::int64_t min[2] = {INT64_MAX, INT64_MAX}, max[2] = {INT64_MIN, INT64_MIN};
            for (const std::uint32_t k : c)
                for (const std::uint32_t v : {net.links[k].from, net.links[k].to})
                {
                    min[0] = std::min<std::int64_t>(min[0], net.nodes[v].lon);
                    max[0] = std::max<std::int64_t>(max[0], net.nodes[v].lon);
                    min[1] = std::min<std::int64_t>(min[1], net.nodes[v].lat);
                    max[1] = std::max<std::int64_t>(max[1], net.nodes[v].lat);
                }
            // The extent limit keeps the half sizes computed in RoadNetMap within 16 bits: the
            // largest extent, 0xFFFB, gives 0x7FFD + 2 = 0x7FFF. An empty cell must skip this
            // test, since its min and max still hold their starting values and their difference
            // would overflow.
            fits = fits && c.size() <= most &&
                   (c.empty() || (max[0] - min[0] < 0xFFFC && max[1] - min[1] < 0xFFFC));
        }
        if (fits)
            break;
        // Some inputs fit no grid: a single link longer than the extent limit, or more links with
        // one common midpoint than a cell may hold. Without this stop the side would grow forever.
        if (side > 0x400)
            throw std::invalid_argument("a map too large for its subdivisions");
    }
    // The remaining cells keep their order, south to north and west to east within a row. Their
    // places in this list become subdivision numbers, so the order must not change afterwards.
    cells.erase(std::remove_if(cells.begin(), cells.end(), [](const auto& c) { return c.empty(); }),
                cells.end());
    return cells;
}

// The routing graph's blocks: nodes in map order, a new block when the nodes or the link records
// (a link in each block of its two nodes) would not fit.
std::vector<std::uint32_t> RoadNetBlocks(const RoadNet_t& net, const RoadNetPlan_t& p)
{
    // A link counts at both of its nodes, although it takes only one record when both lie in the
    // same block. The sum is therefore an upper bound on the block's records, never too low.
    std::vector<std::uint32_t> degree(p.nodes.size(), 0);
    for (const std::uint32_t k : p.links)
    {
        ++degree[p.local[net.links[k].from]];
        ++degree[p.local[net.links[k].to]];
    }
    std::vector<std::uint32_t> block(p.nodes.size(), 0);
    std::uint32_t b = 0, nodes = 0, records = 0;
    for (std::size_t i = 0; i < p.nodes.size(); ++i)
    {
        if (degree[i] > kRoadNetBlockLinks)
            throw std::invalid_argument("a node of too many links");
        // A block takes at least one node, whatever block_nodes says. With 100 records counted, a
        // node of 160 links would make 260, over 255, and so starts the next block.
        if (nodes != 0 && (nodes >= net.block_nodes || records + degree[i] > kRoadNetBlockLinks))
        {
            ++b;
            nodes = records = 0;
        }
        block[i] = b;
        ++nodes;
        records += degree[i];
    }
    return block;
}

// The routing graph of one map and where its links went.
struct RoadNetGraph_t
{
    NodGraph_t graph;
    NodGraphLayout_t layout;
    std::vector<std::uint32_t> block;    // per map node
    std::vector<std::uint32_t> in_block; // per map node its index in its block
    std::vector<std::uint32_t> node_id;  // per map node
};

// The link index of the map's link between two nodes in the records of block b (-1: none).
int RoadNetLinkIndex(const std::vector<std::vector<std::pair<std::uint32_t, std::uint8_t>>>& at,
                     std::uint32_t b, std::uint32_t link)
{
    for (const auto& [k, index] : at[b])
        if (k == link)
            return index;
    return -1;
}

// `net_ids` is indexed by description link and must already hold the ids of this map's roads.
// `tile` must be the element of net.tiles itself and not a copy, because its index is worked out
// from its address.
RoadNetGraph_t RoadNetGraph(const RoadNet_t& net, const RoadTile_t& tile, const RoadNetPlan_t& p,
                            const std::vector<std::uint32_t>& net_ids)
{
    RoadNetGraph_t out;
    out.block = RoadNetBlocks(net, p);
    // Block numbers rise with the nodes' order, so the last node's block gives the count.
    const std::uint32_t blocks = p.nodes.empty() ? 0 : out.block.back() + 1;
    out.in_block.resize(p.nodes.size());
    std::vector<std::uint32_t> count(blocks, 0);
    for (std::size_t i = 0; i < p.nodes.size(); ++i)
        out.in_block[i] = count[out.block[i]]++;

    // Link records: in the from node's block, and again in the to node's when that differs.
    std::vector<std::vector<NodLink2_t>> records(blocks);
    std::vector<std::vector<std::pair<std::uint32_t, std::uint8_t>>> index_of(blocks);
    std::vector<NodAdjLink_t> adj;
    for (const std::uint32_t k : p.links)
    {
        const RoadLink_t& l = net.links[k];
        const std::uint32_t a = p.local[l.from], b = p.local[l.to];
        const std::uint32_t fb = out.block[a], tb = out.block[b];
        NodLink2_t r;
        r.ref = net_ids[k];
        // Speed class in bits 0-2, one-way in bit 3, road class in bits 4-6: speed 3, one-way,
        // class 2 gives 3 + 8 + 0x20 = 0x2B.
        r.head = static_cast<std::uint8_t>((l.speed_class & 7) | (l.one_way ? 8 : 0) |
                                           (l.road_class & 7) << 4);
        const auto put = [&](std::uint32_t blk)
        {
            // The index fits one byte because RoadNetBlocks allows at most 255 records in a block.
            const auto i = static_cast<std::uint8_t>(records[blk].size());
            records[blk].push_back(r);
            index_of[blk].emplace_back(k, i);
            return i;
        };
        NodAdjLink_t e;
        e.from_block = fb;
        e.from = out.in_block[a];
        e.to_block = tb;
        e.to = out.in_block[b];
        e.link = put(fb);
        e.level = l.level;
        if (tb != fb)
            e.to_link = put(tb);
        adj.push_back(e);
    }

    // Restriction records: per block of a via node, its records and each via node's offsets.
    struct Ban_t
    {
        // Nodes are places in the map, in the order from, via, to; the two links are record
        // indexes in the via node's block.
        std::uint32_t via, block;
        std::uint32_t nodes[3];
        std::uint8_t links[2];
    };
    std::vector<Ban_t> bans;
    for (const RoadBan_t& ban : net.bans)
    {
        // A map that does not use the via node leaves the ban out. Each map that does use it must
        // hold both links of the ban, or the search below throws.
        if (ban.via >= p.local.size() || p.local[ban.via] == kRoadNetNone)
            continue;
        const std::uint32_t v = p.local[ban.via];
        Ban_t b{v, out.block[v], {}, {}};
        const std::uint32_t ends[2][2] = {{ban.from, ban.via}, {ban.via, ban.to}};
        for (int j = 0; j < 2; ++j)
        {
            int found = -1;
            for (const std::uint32_t k : p.links)
            {
                const RoadLink_t& l = net.links[k];
                // The link may be described in either direction; of several links between the same
                // two nodes, the first in description order is taken. The via node is one of its
                // ends, so the via's block has a record of it.
                if ((l.from == ends[j][0] && l.to == ends[j][1]) ||
                    (l.from == ends[j][1] && l.to == ends[j][0]))
                {
                    found = RoadNetLinkIndex(index_of, b.block, k);
                    break;
                }
            }
            if (found < 0)
                throw std::invalid_argument("a ban over links that do not meet");
            b.links[j] = static_cast<std::uint8_t>(found);
        }
        for (int j = 0; j < 3; ++j)
        {
            // A node number out of range has already failed the link search above, so these
            // lookups stay within `local`.
            const std::uint32_t node = j == 0 ? ban.from : j == 1 ? ban.via : ban.to;
            if (p.local[node] == kRoadNetNone)
                throw std::invalid_argument("a ban over a node of another map");
            b.nodes[j] = p.local[node];
        }
        bans.push_back(b);
    }

    // The map's access records (description order) and each node's entrance list.
    const auto tile_index = static_cast<std::uint32_t>(&tile - net.tiles.data());
    std::vector<const RoadAccess_t*> accesses;
    std::map<std::uint32_t, std::vector<std::uint32_t>> entrances;
    // An access goes only into the map that owns its node, not into other maps that share the node
    // at their border. The entrance lists hold places in `accesses`, so the table written later
    // must keep this order.
    for (const RoadAccess_t& a : net.accesses)
        if (a.node < net.nodes.size() && net.nodes[a.node].tile == tile_index)
        {
            entrances[p.local[a.node]].push_back(static_cast<std::uint32_t>(accesses.size()));
            accesses.push_back(&a);
        }
    // The restriction offsets and the entrance list are both stored in the node's `after` bytes,
    // so a node can carry only one of them.
    for (const Ban_t& b : bans)
        if (entrances.count(b.via) != 0)
            throw std::invalid_argument("a ban at a node with entrances");

    // Restriction records name nodes by their stored references, which follow the layout: the
    // records keep their sizes, so the second round's layout is the first's.
    std::vector<std::vector<std::uint16_t>> refs(bans.size(), std::vector<std::uint16_t>(3, 0));
    // The first round writes zero references and learns the layout, the second writes the real
    // ones and finds them unchanged, which ends the loop. Without bans there is nothing to compare
    // and one round is enough.
    for (int round = 0; round < 4; ++round)
    {
        NodGraph_t& g = out.graph;
        // Each round starts from an empty graph, so nothing from the previous round is left to be
        // added to.
        g = NodGraph_t{};
        g.nod_flags = tile.nod_flags;
        g.access_mask = 0x3FF;
        g.blocks2.resize(blocks);
        for (std::size_t i = 0; i < p.nodes.size(); ++i)
        {
            NodBlock2_t& blk = g.blocks2[out.block[i]];
            const RoadNode_t& rn = net.nodes[p.nodes[i]];
            if (blk.nodes.empty())
            {
                // The block's own position is that of its first node.
                blk.lat = rn.lat * 256;
                blk.lon = rn.lon * 256;
            }
            NodNode2_t node;
            node.lat = rn.lat * 256;
            node.lon = rn.lon * 256;
            node.extra = p.border[i];
            blk.nodes.push_back(node);
        }
        for (std::uint32_t b = 0; b < blocks; ++b)
        {
            // Absolute references as wide as the block's largest (8 bits at least).
            std::uint32_t widest = 0;
            for (const NodLink2_t& r : records[b])
                widest = std::max(widest, r.ref);
            // The width beyond 8 bits is stored from bit 2 on: a largest reference of 0x1234 needs
            // 13 bits, giving (13 - 8) << 2 = 0x14.
            g.blocks2[b].flags = static_cast<std::uint16_t>(
                (std::max<unsigned>(std::bit_width(widest), 8) - 8) << 2);
            NodPutLinks2(g.blocks2[b], records[b], false);
            NodPutLinkTypes(g.blocks2[b], {{3, 0}}, 2);
        }
        std::vector<Bytes_t> areas(blocks);
        std::map<std::uint32_t, std::vector<std::uint32_t>> offsets;
        for (std::size_t i = 0; i < bans.size(); ++i)
        {
            Restr_t r;
            r.kind = 6;
            r.nodes = refs[i];
            r.links = {bans[i].links[0], bans[i].links[1]};
            Bytes_t& area = areas[bans[i].block];
            // The offset is taken before the record is appended, so the first record of a block is
            // at 0 and the next one at the first one's size.
            offsets[bans[i].via].push_back(static_cast<std::uint32_t>(area.size()));
            const Bytes_t bytes = LinkRestr(r);
            area.insert(area.end(), bytes.begin(), bytes.end());
        }
        for (std::uint32_t b = 0; b < blocks; ++b)
            if (!areas[b].empty())
            {
                g.blocks2[b].restr_width = areas[b].size() < 0x100 ? 1 : 2;
                g.blocks2[b].restr = areas[b];
            }
        // This has to wait until all records are in their areas, because the offset lists are
        // written with the area's final size.
        for (const auto& [via, list] : offsets)
        {
            NodNode2_t& node = g.blocks2[out.block[via]].nodes[out.in_block[via]];
            node.flags |= 0x10;
            node.after =
                RestrOffsets(list, static_cast<std::uint32_t>(areas[out.block[via]].size()));
        }
        for (const auto& [node, list] : entrances)
        {
            NodNode2_t& n = g.blocks2[out.block[node]].nodes[out.in_block[node]];
            n.flags |= 0x80;
            n.after = NodEntranceList(list, accesses.size() < 0x100 ? 1 : 2);
        }
        // The node ids come out of this call, so the references below can be worked out only at
        // the end of a round.
        NodAdjLists(g, adj, true, &out.layout);
        out.node_id.resize(p.nodes.size());
        for (std::size_t i = 0; i < p.nodes.size(); ++i)
            out.node_id[i] = out.layout.node_ids[out.block[i]][out.in_block[i]];
        // A node of the via's block by its offset before the block, another by its place among
        // the block's external nodes.
        std::vector<std::vector<std::uint16_t>> next = refs;
        for (std::size_t i = 0; i < bans.size(); ++i)
            for (int j = 0; j < 3; ++j)
            {
                const std::uint32_t node = bans[i].nodes[j], b = bans[i].block;
                if (out.block[node] == b)
                {
                    // With the block at 0x120 and the node at 0x100, back is 0x20 and the
                    // reference 0x8020. The top bit marks a node of the same block, so the
                    // distance must stay below 0x8000. A node after the block would wrap to a huge
                    // unsigned value and be refused too.
                    const std::uint32_t back = out.layout.block_ids[b] - out.node_id[node];
                    if (back >= 0x8000)
                        throw std::invalid_argument("a ban's node too far from its block");
                    next[i][j] = static_cast<std::uint16_t>(0x8000 | back);
                }
                else
                {
                    const auto& ext = g.blocks2[b].ext_nodes;
                    const auto it = std::find(ext.begin(), ext.end(), out.node_id[node]);
                    if (it == ext.end())
                        throw std::invalid_argument("a ban's node without a link to the via");
                    // The place is stored with the top bit clear, so the third external node gives
                    // 2.
                    next[i][j] = static_cast<std::uint16_t>(it - ext.begin());
                }
            }
        if (next == refs)
            break;
        refs = next;
    }
    if (!accesses.empty())
    {
        std::vector<NodAccessRecord_t> records;
        // Written after the rounds, as the records need the final node ids, and in the order the
        // entrance lists count them.
        for (const RoadAccess_t* a : accesses)
            records.push_back(
                {a->flags, out.node_id[p.local[a->node]], a->heading, a->length, a->position, 0});
        // Lengths of one byte, positions of two.
        out.graph.ext_tbl_flags = 0x05;
        out.graph.ext_tbl = NodAccessTable(records, 0x05, &out.graph.ext_tbl_rec_size);
    }
    for (std::size_t i = 0; i < p.nodes.size(); ++i)
        if (p.border[i])
        {
            const RoadNode_t& rn = net.nodes[p.nodes[i]];
            // Each border node is also listed by position together with its final id.
            out.graph.edges.push_back({rn.lat * 256, rn.lon * 256, out.node_id[i]});
        }
    return out;
}

RoadMap_t RoadNetMap(const RoadNet_t& net, const RoadTile_t& spec, const RoadNetPlan_t& p)
{
    RoadMap_t m;
    m.spec = spec;
    if (m.spec.name.empty())
    {
        char name[16];
        // The name is the last eight decimal digits of the map id, padded with zeros: 42 gives
        // 00000042 and 123456789 gives 23456789.
        std::snprintf(name, sizeof name, "%08u", static_cast<unsigned>(spec.map_id % 100000000));
        m.spec.name = name;
    }
    // Both lists are indexed by the description, so nodes and links outside this map keep
    // kRoadNetNone. Without a routing graph no node gets an id.
    m.node_id.assign(net.nodes.size(), kRoadNetNone);
    m.link_id.assign(net.links.size(), kRoadNetNone);

    // Labels: one per distinct name.
    LabelArea_t labels;
    std::map<std::string, std::uint32_t> label_of;
    for (const std::uint32_t k : p.links)
    {
        const std::string& name = net.links[k].name;
        if (!name.empty() && label_of.count(name) == 0)
            label_of[name] = labels.Add(EightBitLabel(name));
    }

    // The lines, subdivision by subdivision; each road's line reference follows from its place.
    const std::vector<std::vector<std::uint32_t>> cells = RoadNetCells(net, p);
    std::vector<std::uint32_t> line_ref(net.links.size(), 0);
    for (std::size_t c = 0; c < cells.size(); ++c)
        for (std::size_t i = 0; i < cells[c].size(); ++i)
            line_ref[cells[c][i]] = static_cast<std::uint32_t>((c + 2) << 16 | (i + 1));

    // The roads (their records do not depend on node ids: routing records are of fixed size).
    const auto roads = [&](const std::vector<std::uint32_t>& first_node, Bytes_t* data)
    {
        NetRoads_t out(0);
        *data = {0};
        for (const std::uint32_t k : p.links)
        {
            const RoadLink_t& l = net.links[k];
            NetRoad_t road;
            road.labels = {{l.name.empty() ? 0u : label_of[l.name]}};
            road.length = RoadNetLength(net.nodes[l.from], net.nodes[l.to]);
            road.special = l.special;
            road.lines = {{line_ref[k]}};
            if (spec.graph)
            {
                NodRoad_t record;
                record.road_class = l.road_class;
                record.speed_class = l.speed_class;
                // The first pass has no node ids yet and stores 0. The record's size does not
                // change, so the pointers and road ids of both passes agree.
                record.first_node = first_node.empty() ? 0 : first_node[p.local[l.from]];
                record.nodes = {true, true};
                road.rte_size_code = kRoadNetPointerCode;
                road.rte_pointer = static_cast<std::uint32_t>(data->size());
                road.road_kind = l.kind;
                const Bytes_t bytes = NodRoadRecord(record);
                data->insert(data->end(), bytes.begin(), bytes.end());
            }
            m.link_id[k] = out.Add(road);
            // An id below bit 22 stays clear of the 0x800000 bit that is set beside it in the map
            // lines.
            if (m.link_id[k] >= 1u << 22)
                throw std::invalid_argument("a map of too many roads");
        }
        return out;
    };
    Bytes_t data;
    // This pass exists for m.link_id, which the graph's link records need. With a graph, its roads
    // and data are then replaced by those of the second pass, so the two always belong together.
    NetRoads_t net_roads = roads({}, &data);
    RoadNetGraph_t graph;
    if (spec.graph)
    {
        graph = RoadNetGraph(net, spec, p, m.link_id);
        net_roads = roads(graph.node_id, &data);
        for (std::size_t i = 0; i < p.nodes.size(); ++i)
            m.node_id[p.nodes[i]] = graph.node_id[i];
    }

    std::vector<NrstCell_t> rgn;
    for (const auto& c : cells)
    {
        NrstCell_t cell;
        std::int32_t w = INT32_MAX, e = INT32_MIN, s = INT32_MAX, n = INT32_MIN;
        for (const std::uint32_t k : c)
        {
            const RoadLink_t& l = net.links[k];
            const RoadNode_t& a = net.nodes[l.from];
            const RoadNode_t& b = net.nodes[l.to];
            w = std::min({w, a.lon, b.lon});
            e = std::max({e, a.lon, b.lon});
            s = std::min({s, a.lat, b.lat});
            n = std::max({n, a.lat, b.lat});
            // Lines are added in the same order in which line_ref numbered them; a different order
            // here would make the roads point at the wrong lines.
            cell.lines.push_back(
                {RoadNetLineType(l), 0x800000 | m.link_id[k], {{a.lon, a.lat}, {b.lon, b.lat}}});
        }
        cell.lon = static_cast<std::int32_t>((std::int64_t{w} + e) / 2);
        cell.lat = static_cast<std::int32_t>((std::int64_t{s} + n) / 2);
        // The extra 2 makes up for the halves rounded down: from 0 to 5 the centre is 2 and the
        // half width 4, which reaches 6.
        cell.half_width = static_cast<std::uint16_t>((std::int64_t{e} - w) / 2 + 2);
        cell.half_height = static_cast<std::uint16_t>((std::int64_t{n} - s) / 2 + 2);
        rgn.push_back(cell);
    }
    if (rgn.empty())
        throw std::invalid_argument("a map without links");
    if (!spec.clip.empty())
    {
        NrstCell_t cell;
        std::int32_t w = INT32_MAX, e = INT32_MIN, s = INT32_MAX, n = INT32_MIN;
        for (const auto& [lon, lat] : spec.clip)
        {
            w = std::min(w, lon);
            e = std::max(e, lon);
            s = std::min(s, lat);
            n = std::max(n, lat);
        }
        cell.lon = static_cast<std::int32_t>((std::int64_t{w} + e) / 2);
        cell.lat = static_cast<std::int32_t>((std::int64_t{s} + n) / 2);
        cell.half_width = static_cast<std::uint16_t>((std::int64_t{e} - w) / 2 + 2);
        cell.half_height = static_cast<std::uint16_t>((std::int64_t{n} - s) / 2 + 2);
        cell.areas.push_back({75, 1, spec.clip});
        // The clip polygon gets a cell of its own after all line cells, so the subdivision numbers
        // already stored in the roads stay valid.
        rgn.push_back(cell);
    }
    TileValues_t v = NrstTileValues(rgn);
    v.map_id = spec.map_id;
    // Family in the upper 16 bits and the low byte of the series in bits 8-15: family 7 and series
    // 3 give 0x00070300. The whole series is stored in the level records below.
    v.family = std::uint32_t{spec.family} << 16 | std::uint32_t{spec.series & 0xFFu} << 8;
    v.net = true;
    m.tile = MakeTile(v);
    m.north = v.north;
    m.east = v.east;
    m.south = v.south;
    m.west = v.west;
    // The series code in a per-level record beyond the map's levels, whose first byte (a
    // level's display bits) no level reads.
    PutLevelRecords(
        m.tile.Get("TRE"),
        {{0, 0},
         {0, 0},
         {static_cast<std::uint8_t>(spec.series), static_cast<std::uint8_t>(spec.series >> 8)}},
        2);
    Subfile_t& net_file = m.tile.Get("NET");
    PutNetRoads(net_file, net_roads);
    std::vector<std::pair<std::uint32_t, std::uint8_t>> table;
    for (const std::uint32_t k : p.links)
        table.emplace_back(m.link_id[k], 0);
    // The pairs are put in ascending order of road id.
    std::sort(table.begin(), table.end());
    PutNetRoadTable(net_file, table);
    // NET flags bit 0: the road kind is in the routing record's pointer flags.
    net_file.Put32(63, 1);
    if (!label_of.empty())
        PutLabelArea(m.tile.Get("LBL"), labels, 9);
    if (spec.graph)
    {
        Subfile_t nod = NodGraphSubfile(graph.graph);
        // `data` must come from the same pass as the roads written to NET, since their pointers
        // are offsets into it.
        PutNodRoadData(nod, data);
        m.tile.subfiles.push_back(nod);
    }
    return m;
}
} // namespace

std::vector<RoadMap_t> WriteRoadNet(const RoadNet_t& net)
{
    // All plans are made before the first map is written, and the maps come back in the order of
    // net.tiles.
    const std::vector<RoadNetPlan_t> plans = RoadNetPlans(net);
    std::vector<RoadMap_t> maps;
    for (std::size_t t = 0; t < net.tiles.size(); ++t)
        maps.push_back(RoadNetMap(net, net.tiles[t], plans[t]));
    return maps;
}
} // namespace mdbw
