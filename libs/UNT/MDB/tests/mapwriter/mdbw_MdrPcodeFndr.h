#pragma once
// Search indexes for the address search through a postcode finder: one state whose streets
// lie in its state street-location table, the state's alpha records, postcodes on strings of
// their own, and postcode finders (one block each) that point into the finder section of a
// member map. Every table is small enough for one-byte record numbers.

#include "mapwriter/mdbw_Mdr.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace mdbw
{
struct MdrPcodeFndrStreet_t
{
    std::uint32_t map = 1;
    // The street's label id in its member map.
    std::uint32_t label = 0;
    std::string name;
};

struct MdrPcodeFndrPcode_t
{
    std::uint32_t map = 1;
    // The postcode's 1-based index in its member map.
    std::uint32_t index = 1;
    std::string text;
};

struct MdrPcodeFndrFinder_t
{
    std::uint32_t map = 1;
    // The record's offset in the map's finder section and the entry of the record.
    std::uint32_t offset = 0;
    std::uint8_t entry = 0;
};

struct MdrPcodeFndrSpec_t
{
    std::uint32_t maps = 1;
    // The state's streets in name order (state street locations 1 on).
    std::vector<MdrPcodeFndrStreet_t> streets;
    // In text order.
    std::vector<MdrPcodeFndrPcode_t> pcodes;
    std::vector<MdrPcodeFndrFinder_t> finders;
    // The state's index in each member map that has it: (map, state index), by map.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> state_maps;
};

// The index; the finders' region is the state (state spell record 1). Map k has map id k.
Bytes_t MdrPcodeFndrIndex(const MdrPcodeFndrSpec_t& spec);
} // namespace mdbw
