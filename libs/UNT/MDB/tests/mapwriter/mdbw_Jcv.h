#pragma once
// JCV junction-view files for tests: maps, links with one or two path lists, paths with their
// steps and image levels, resources (masked), point lists and image dimensions. Layout:
// docs/map-engine.md ("Junction views").

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace mdbw
{
// One bit field of a path's step data.
struct JcvBits_t
{
    std::uint32_t value;
    unsigned width;
};

// A step choosing adjacency index of a node with count adjacencies (no bits for one).
JcvBits_t JcvChoose(std::uint32_t index, std::uint32_t count);
// A last step given as a link index at the node, with its direction.
JcvBits_t JcvByIndex(std::uint8_t link_index, std::uint8_t direction);
// An explicit continuation: 32 bits of map id, 24 bits of node.
std::vector<JcvBits_t> JcvContinue(std::uint32_t map_id, std::uint32_t node);

struct JcvLevel_t
{
    // An index into the file's resources (written as that resource's index); beyond them,
    // the value written as it is.
    std::uint32_t resource = 0;
    // 0 day, 1 night.
    std::uint8_t day_night = 0;
    std::uint8_t language = 0;
    // Ends its group; the writer also ends the list's last group.
    bool last = false;
    // Index of a point list of the file (-1: none), referenced in the low bits of the extra
    // field; further extra bits above the reference.
    int point_list = -1;
    std::uint32_t extra = 0;
    // Secondary stream: the dimension index and the variant.
    std::uint32_t dimension = 0;
    std::uint32_t variant = 0;
};

struct JcvPath_t
{
    std::uint32_t entry_node = 0;
    std::uint8_t direction = 0;
    bool has_position = false;
    // 28-bit values (semicircles / 16).
    std::uint32_t lat28 = 0, lon28 = 0;
    // The step count (every field of a continuation counts once per continuation) and the
    // step fields in order.
    std::uint8_t step_count = 0;
    std::vector<JcvBits_t> steps;
    bool last_by_index = false;
    std::uint8_t extra_width = 0;
    std::vector<JcvLevel_t> levels;
    // Secondary data: bits per entry (descriptor bits 0-7, without the dimension index),
    // whether each entry names a dimension, and the variant width.
    bool secondary = false;
    std::uint8_t secondary_bits = 0;
    bool dimension_index = false;
    std::uint8_t variant_width = 0;
    // Header bits set besides the written ones (bit 14).
    std::uint32_t more_header = 0;
    // Stated record length beyond the written bytes (0: exact).
    std::uint32_t record_padding = 0;
    // Written as the step data size instead of the real one (tests of damaged paths).
    std::optional<std::uint32_t> steps_size;
};

struct JcvLink_t
{
    std::uint32_t link_id = 0;
    std::vector<JcvPath_t> first, second;
    // The flag field (default: bit 0 when first, bit 3 when second, the path header width).
    std::optional<std::uint32_t> flags;
    // Path header width in bytes (1-4).
    std::uint8_t header_width = 2;
};

struct JcvMap_t
{
    std::uint32_t map_id = 0;
    std::uint32_t link_id_base = 0;
    // Sorted by link id.
    std::vector<JcvLink_t> links;
};

struct JcvPoint_t
{
    std::uint16_t x, y;
    std::uint8_t flag;
};

struct JcvPointList_t
{
    std::uint32_t skipped = 0;
    std::vector<JcvPoint_t> points;
};

struct JcvSpec_t
{
    std::uint16_t header_length = 108;
    std::uint16_t version = 1;
    std::string signature = "ORVELT JCV";
    std::string identity = "JCV-FILE-001";
    // Sorted by map id.
    std::vector<JcvMap_t> maps;
    // Width in bytes of a link's flag field (1-4) and of a map's link-id-bits field.
    std::uint8_t flag_width = 1;
    std::uint8_t link_id_bits_width = 1;
    std::vector<Bytes_t> resources;
    std::uint8_t resource_shift = 0;
    std::uint8_t mask = 0;
    // Stated instead of the real values (tests of damaged headers).
    std::optional<std::uint32_t> resource_base, resource_count;
    // Dimension records (width, height) and their size (at least 8; more is padding).
    std::vector<std::pair<std::uint32_t, std::uint32_t>> dimensions;
    std::uint16_t dimension_size = 8;
    // Point lists and their layout.
    std::vector<JcvPointList_t> point_lists;
    std::uint8_t point_ref_bits = 0;
    std::uint8_t point_header_size = 2, point_record_size = 3;
    std::uint8_t point_skip_width = 4, point_count_width = 8;
    std::uint8_t point_x_width = 8, point_y_width = 8, point_flag_width = 1;
    std::uint8_t kept80 = 0, kept81 = 0;
};

Bytes_t JcvFile(const JcvSpec_t& spec);

// Where JcvFile put things.
struct JcvPlaces_t
{
    std::uint32_t map_table, link_data, path_data, resources, point_table, dimension_table, end;
};
JcvPlaces_t JcvFilePlaces(const JcvSpec_t& spec);
// The index of each resource: its offset from the base in units of 2^shift.
std::vector<std::uint32_t> JcvResourceIndexes(const JcvSpec_t& spec);
} // namespace mdbw
