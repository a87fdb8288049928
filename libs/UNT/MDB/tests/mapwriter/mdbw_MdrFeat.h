#pragma once
// The feature tables of the tests' search indexes: the feature table (names in the string
// table), the feature header and group tables with run marks, the sub-class lists of the type
// codes, the feature index and the features' accelerator. Layout choices: docs/map-engine.md
// ("Features, finders, countries and Japanese addresses across a map set").

#include "mapwriter/mdbw_Mdr.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mdbw
{
struct MdrSpellFeat_t
{
    std::string name;
    std::uint32_t map = 1;
    std::uint8_t group = 2;
    std::uint8_t subtype = 0;
    // City field (2 bytes): bit 15 marks an index city record number.
    std::uint32_t city = 0;
    // Info byte: own-name flag (0x80), neutral (0x40), language (bits 0-5).
    std::uint8_t info = 0x80;
    // Link field: the source number of the feature it links to, 0 for a target.
    std::uint32_t link = 0;
    // The label indirection record the label field names; 0: none.
    std::uint32_t indirect = 0;
};

struct MdrFeatSpec_t
{
    // In name order.
    std::vector<MdrSpellFeat_t> features;
    // Extra feature table flags (0x10: city fields name index cities).
    std::uint32_t flags = 0;
    // Accelerator table 3 of one-character keys.
    bool accelerator = false;
    // Sub-class lists of every type code that a group and sub-type make.
    bool class_lists = false;
    // A feature index with an entry every index_block features, prefixes of index_prefix bytes.
    std::uint32_t index_block = 0;
    std::uint32_t index_prefix = 2;
    // Widths of the link field and of an extra value (zero) behind it; 0: none.
    std::uint32_t link_width = 0;
    std::uint32_t extra_width = 0;
    // Label indirection records (table 498, all of one size): with them the feature table
    // has flag bit 11 and no flags byte.
    std::vector<Bytes_t> label_records;
    // Group records list each group's features in reverse record order.
    bool reverse_groups = false;
};

// Writes the tables; offsets holds every feature name's string offset.
void MdrFeatTables(MdrWriter_t& w, const MdrFeatSpec_t& spec,
                   const std::map<std::string, std::uint32_t>& offsets, unsigned map_width,
                   unsigned str_width);
// The accelerator of the features (one-character keys).
Bytes_t MdrFeatAccel(const MdrFeatSpec_t& spec);
} // namespace mdbw
