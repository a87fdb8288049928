#pragma once
// Canonical huffman tables in the RGN record form, and an encoder of symbol strings, for the
// tests and the benchmark. Codes are given as (symbol, code length) pairs; the writer assigns
// canonical codes shortest first, in the order given within one length.

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace mdbw
{
struct HuffmanSpec_t
{
    std::vector<std::pair<std::uint32_t, std::uint8_t>> codes;
    std::uint8_t lookup_bits = 0;
    std::uint8_t width = 8;
    bool bit_packed = false;
    bool repeats_flag = false;
};

class HuffmanCode_t
{
public:
    explicit HuffmanCode_t(const HuffmanSpec_t& spec);

    // The table record: var-size length, flags, L, N, W, S, code table, lookup table, symbols.
    Bytes_t Record() const;
    // The codes of the symbols, most significant bit first, zero-padded to whole bytes; the
    // count of code bits in *bits when asked.
    Bytes_t Encode(const std::vector<std::uint32_t>& symbols, std::uint32_t* bits = nullptr) const;
    std::uint8_t MaxLength() const { return mMaxLength; }

private:
    struct Code_t
    {
        std::uint32_t symbol;
        std::uint8_t length;
        std::uint32_t code;
    };
    HuffmanSpec_t mSpec;
    std::vector<Code_t> mCodes; // canonical order
    std::uint8_t mMaxLength = 0;
};

// A var-size number as the map files store it.
Bytes_t VarSize(std::uint32_t value);
} // namespace mdbw
