#pragma once
// Search indexes for the type-ahead tests, the fuzz target and the benchmark: a map table, a
// city table, a street table and the feature tables (names in the index's string table, sorted by
// the caller), optionally with run marks, affix fields and an accelerator of one-character keys.

#include "mapwriter/mdbw_Mdr.h"
#include "mapwriter/mdbw_MdrFeat.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mdbw
{
struct MdrSpellCity_t
{
    std::string name;
    std::uint32_t map = 1;
    // Info byte: own-name flag (0x80), neutral (0x40), language (bits 0-5).
    std::uint8_t info = 0x80;
    // Region reference: a state index, or 0x4000 | a country index.
    std::uint16_t region = 0;
    // First street location (city flag bit 8); 0: none.
    std::uint32_t lloc = 0;
    bool mark = false;
    // Group start (bit 23 of the map label; city flag bit 4).
    bool group_start = false;
    // The label id of its name in its map; 0: 0x10.
    std::uint32_t label = 0;
    // Its name from a copy of its own in the string table (another label number).
    bool own_string = false;
};

struct MdrSpellStreet_t
{
    std::string name;
    std::uint32_t map = 1;
    // Run start of equal names (bit 23 of the map label; street flag bit 1).
    bool run_start = false;
    // Affix field: group flag (bit 0), prefix code (bits 1..P), suffix code above.
    std::uint32_t affix = 0;
    std::uint8_t name_start = 0;
};

// A country (map, country index) or a state (map, state index, its country index) and its name;
// an alpha record's label is the label id of the name in its map.
struct MdrSpellArea_t
{
    std::uint32_t map = 1;
    std::uint32_t index = 0;
    std::uint32_t country = 0;
    std::string name;
    std::uint32_t label = 0;
};

// An entry of the country or state spell table: its name (in the string table), its info byte
// (own-name 0x80, neutral 0x40, language in bits 0-5), for another name the spell position of
// the primary one, its street-location references and (countries) the start of its states in
// the country state table.
struct MdrSpellName_t
{
    std::string name;
    std::uint8_t info = 0x80;
    std::uint32_t primary = 0;
    std::uint32_t lloc = 0;
    std::uint32_t lloc2 = 0;
    std::uint32_t states = 0;
    // Its first record in the alpha table.
    std::uint32_t alpha = 1;
    // (States) the start of its finders in the state postcode finder list; 0: none.
    std::uint32_t finders = 0;
};

struct MdrSpellSpec_t
{
    std::uint32_t maps = 5;
    // A map-id table (ids 101, 102, ...) with record-number blocks instead of the plain map
    // table: each map lists its features and their group records, its cities, its streets and
    // the state and country street locations of its streets, map 1 the city street locations
    // too. Its flags (bit 1: version-2 layout) are
    // these.
    std::uint32_t map_id_flags = 0;
    // The state (country) location flags say the index has no state (country) tables (bit 11).
    bool no_state_tables = false;
    bool no_country_tables = false;
    std::vector<MdrSpellCity_t> cities;
    std::vector<MdrSpellStreet_t> streets;
    // Extra city flags (0x10 groups, 0x100 street locations, 0x200 mark bit).
    std::uint32_t city_flags = 0;
    // Extra street flags (0x2 run marks, affix bytes in bits 6-8, prefix bits in 9-13, 0x20
    // name starts).
    std::uint32_t street_flags = 0;
    // City street-location table: 1-byte records, each a street record number (its flags:
    // 0x800 compact references to the street table).
    std::vector<std::uint32_t> city_llocs;
    // Further flags of the city street-location table (bits 12-14: its accelerator number).
    std::uint32_t city_lloc_flags = 0;
    // Country street-location table: 1-byte records, each a street record number (its flags:
    // 0x1000 references to the street table).
    std::vector<std::uint32_t> country_llocs;
    // State street-location table, the same way.
    std::vector<std::uint32_t> state_llocs;
    // State spell records (one per start: their city list start, 1-based) and the state city
    // table (city record numbers).
    std::vector<std::uint32_t> state_city_starts;
    std::vector<std::uint32_t> state_cities;
    // Street name index: name prefixes (padded with NULs to the longest) and the first street
    // of each block (1 byte).
    std::vector<std::pair<std::string, std::uint32_t>> street_index;
    // Country and state tables (sorted by map and index; names in the string table).
    std::vector<MdrSpellArea_t> countries;
    std::vector<MdrSpellArea_t> states;
    // Accelerators of one-character keys: table 1 for the cities, 2 for the streets.
    bool accelerators = false;
    // Country and state spell tables (in name order) and the country state table (state spell
    // positions by country).
    std::vector<MdrSpellName_t> country_spells;
    std::vector<MdrSpellName_t> state_spells;
    std::vector<std::uint32_t> country_states;
    // State alpha records (map, state index, its country index, label).
    std::vector<MdrSpellArea_t> state_alphas;
    // Country alpha records (map, country index, label).
    std::vector<MdrSpellArea_t> country_alphas;
    // Country zone records: the zone country's and the member's country spell positions.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> country_zones;
    // Postcode finders (names in name order), all in block 0 of member map 1, and the state
    // postcode finder list (finder record numbers by state, 8 bits each).
    std::vector<std::string> finders;
    std::vector<std::uint32_t> state_finders;
    // Features and their tables (their accelerator is table 3).
    MdrFeatSpec_t feats;
};

// The index; its city table has a region field and an info byte.
Bytes_t MdrSpellIndex(const MdrSpellSpec_t& spec);
} // namespace mdbw
