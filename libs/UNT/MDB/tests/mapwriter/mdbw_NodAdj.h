#pragma once
// Format-2 adjacency lists, for the tests, the fuzz target and the benchmark: each record as it
// is stored (direction, link, bearing, distance, node reference, level), laid out in the
// sequential or the compact coding with the flags the readers expect, and a builder that
// gives every node of a NodGraph_t the list of its links in either coding.

#include "mapwriter/mdbw_NodGraph.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mdbw
{
struct NodAdj_t
{
    std::uint8_t dir = 1; // 0 backward, 1 forward, 2 none
    // Written when read_link is set (always for the first record of a sequential list).
    bool read_link = false;
    std::uint8_t link = 0;
    // Written where the coding reads a bearing (8 bits, or the top 4 with half bearings).
    std::optional<std::uint8_t> bearing;
    // The stored distance (before the NOD's distance shift); sequential lists always store one.
    std::optional<std::uint32_t> dist;
    bool shape = false; // sequential lists
    // The other node: a difference from this node's id, or an external id's index.
    std::int32_t node_diff = 0;
    std::optional<std::uint8_t> ext;
    std::uint8_t level = 0;
    // Full flags byte bit 3: compact lists switch to 4-bit flags after it; sequential lists
    // give the straight-line byte t (and the byte after it when t AND 0xe0 is 0).
    bool flag3 = false;
    std::uint8_t straight_t = 0, straight_b = 0;
};

struct NodAdjList_t
{
    bool sequential = false;
    bool external_refs = false;
    bool half_bearings = false;
    // NOD flag bits 3-4: optional data after each record (written as zeros).
    std::uint8_t opt_data = 0;
    std::vector<NodAdj_t> records;
};

// The list's bytes; the node flag bits (5 sequential, 6 external references) go to flags.
Bytes_t NodAdjBytes(const NodAdjList_t& list, std::uint8_t* node_flags);

// A link of a graph from node `from` to node `to` (indexes into the block's nodes, both in
// block 0 unless stated) with its index in the from node's block.
struct NodAdjLink_t
{
    std::uint32_t from_block = 0, from = 0, to_block = 0, to = 0;
    std::uint8_t link = 0;
    std::uint8_t level = 0;
    // The road from the from node to the to node carries shape points (the forward record's
    // shape flag; a compact list then stores a distance of 0).
    bool shape = false;
    // The link's index in the to node's block when the link has a record there too (a to node
    // in another block, sequential lists only): the to node then gets its backward record, with
    // an external reference to the from node.
    std::int16_t to_link = -1;
};

// Gives every node of the graph the list of its links: at the from node a forward record, at
// the to node a backward record (a to node in another block is an external reference and gets
// a backward record only when the link names its index there, to_link). Compact lists store no
// distance in forward records (bearing and length come from the positions) and give backward
// records the bearing 0x80 + link; sequential lists store each record's link, bearing (seq_bearing)
// and distance (seq_dist, before the NOD's distance shift of 8). Node ids depend on the list
// lengths, so the lists are written until the layout settles.
void NodAdjLists(NodGraph_t& graph, const std::vector<NodAdjLink_t>& links, bool sequential,
                 NodGraphLayout_t* layout);
// What a sequential list stores for a link: the compass bearing from `from` to `to` in 1/256
// turns, and the straight length in units of 2^8, both rounded.
// A format-1 adjacency record as stored. The target is internal (a node difference of 14
// bits) or external (an index into the block's external nodes). The distance form: 0 short
// (10 bits), 1 short with a straightness byte, 2 long (15 bits) with straightness, 3 long
// (14 bits) without, 4 wide (22 bits) with straightness.
struct NodAdj1_t
{
    std::uint8_t level = 0;
    std::uint8_t dir = 1;
    std::int32_t node_diff = 0;
    std::optional<std::uint8_t> ext;
    // Written when set; the first record always carries one.
    std::optional<std::uint8_t> link;
    std::uint32_t raw = 0;
    std::uint8_t form = 0;
    // Written when set (a record that starts a section); with packed bearings the top nibble.
    std::optional<std::uint8_t> bearing;
    // The straightness byte(s) as stored, for the forms that announce them.
    Bytes_t straight;
};
// The list; packed: bearings two to a byte (the first record's head bit 7).
Bytes_t NodAdj1Bytes(const std::vector<NodAdj1_t>& records, bool packed);

// Bytes from hex digits; spaces are skipped (format-1 lists and worked examples as tables).
Bytes_t NodHex(const std::string& hex);

std::uint8_t NodAdjSeqBearing(const NodNode2_t& from, const NodNode2_t& to);
std::uint32_t NodAdjSeqDist(const NodNode2_t& from, const NodNode2_t& to);
} // namespace mdbw
