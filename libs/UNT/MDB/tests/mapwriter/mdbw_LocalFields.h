#pragma once
// Local-field tables and the local fields of extended records (docs/map-engine.md, "Auxiliary
// features, local fields and marine data"), and the bit-packed and variable-size pieces their
// contents are made of.

#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mdbw
{
// A table of one feature kind: the defined fields (numbers 1-29) with their size codes (0-2
// fixed 1-3 bytes, 3 variable size), whether records start with a presence bitmap, the global
// fields word and, for points, the default housing-area type.
struct LocalFieldTable_t
{
    std::vector<std::pair<unsigned, std::uint8_t>> fields;
    bool bitmap = false;
    std::uint32_t global = 0;
    std::uint8_t default_ha = 0;

    // The five table words after offset and size.
    void Words(std::uint32_t words[5]) const;
};

// The local fields of one record: the given fields (number, data) in field order; a defined
// field not given is absent (which needs the bitmap). Variable-size data gets its size prefix.
Bytes_t LocalFields(const LocalFieldTable_t& table,
                    const std::vector<std::pair<unsigned, Bytes_t>>& present);

// Bits written least significant first.
class LsbBits_t
{
public:
    LsbBits_t& Put(std::uint64_t value, unsigned width);
    // A var-size number in the bit stream.
    LsbBits_t& PutVarSize(std::uint32_t value);
    Bytes_t Bytes() const;

private:
    std::vector<bool> mBits;
};

// An alias field's data: the own label's language, then entries (label id, variant, language,
// housing-area flag); the last entry carries the end bit.
struct AliasEntry_t
{
    std::uint32_t label;
    std::uint8_t variant;
    std::uint8_t lang;
    bool ha = false;
};
Bytes_t AliasData(std::uint8_t own_lang, const std::vector<AliasEntry_t>& entries);
} // namespace mdbw
