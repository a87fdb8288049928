#pragma once
// MAR subfiles for the tests: a 37-byte header, a table of 92-byte layer headers and, per
// layer, its node, adjacency, back-reference, vertex group, vertex, radius and bridge tables.
// Positions are absolute, so the bytes are made for the place the subfile takes in its file.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace mdbw
{
struct MarNode_t
{
    std::uint32_t first_adj = 0, first_bk = 0;
    // A bit offset into the radius data, or every bit of its field set: no list.
    std::uint32_t radius_offset = 0;
    bool no_radius = false;
    bool flag = false;
};

struct MarAdjacency_t
{
    // Node index + 1 (0: none) of the two ends.
    std::uint32_t first = 0, second = 0;
    // Vertex references: in-group index in the low bits, group index above.
    std::uint32_t vertex1 = 0, vertex2 = 0;
};

struct MarVertex_t
{
    std::uint32_t lat_offset = 0, lon_offset = 0;
    bool flag = false;
};

struct MarGroup_t
{
    // Units of 16 semicircles.
    std::int32_t base_lon = 0, base_lat = 0;
    std::vector<MarVertex_t> vertices;
};

struct MarLayer_t
{
    std::int32_t depth = 0;
    std::uint32_t flag_mode = 0;
    std::vector<MarNode_t> nodes;
    std::vector<MarAdjacency_t> adjacencies;
    std::vector<std::uint32_t> back_refs;
    std::vector<MarGroup_t> groups;
    std::uint32_t vertex_rec_size = 4;
    std::uint8_t in_group_bits = 4, group_bits = 4;
    // Entries of radius lists (nullopt: no value), each list packed from bit 0 of its own byte.
    std::vector<std::vector<std::optional<std::uint32_t>>> radius_lists;
    std::uint8_t radius_bits = 4, radius_scale = 55;
    // Keys ascending; heights of height_width bytes.
    std::vector<std::pair<std::uint32_t, std::uint64_t>> bridges;
    std::uint32_t height_width = 2;
};

struct MarValues_t
{
    std::uint16_t version = 1;
    // 0: no layers can be counted.
    std::uint32_t layer_rec_size = 92;
    std::vector<MarLayer_t> layers;
};

Bytes_t MarBytes(const MarValues_t& values, std::uint32_t base);
// Appended to an OMP container in slot 49, or beside separate files as base + ".MAR".
void AddMarToOmp(Bytes_t& omp, const MarValues_t& values);
void AddMarFile(std::map<std::string, Bytes_t>& files, const std::string& base,
                const MarValues_t& values);
} // namespace mdbw
