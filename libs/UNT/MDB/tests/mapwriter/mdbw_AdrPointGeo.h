#pragma once
// Point-address coordinate data for tests: records written most significant bit first, the
// deltas as codes of a fixed-length huffman table (every symbol 0 to 2^bits - 1 coded by
// itself, as the canonical codes of equal length come out). Layout: docs/map-engine.md,
// "Address data of road links".

#include "mapwriter/mdbw_AdrHeader.h"
#include "mapwriter/mdbw_Huffman.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace mdbw
{
struct AdrPointOffset_t
{
    bool present = false;
    bool negative = false;
    std::optional<std::uint8_t> heading;
    std::uint32_t latitude = 0;
    std::optional<std::uint32_t> longitude;
};

struct AdrPointGeo_t
{
    // A new place width code (W = 1), or keep the last width.
    std::optional<std::uint32_t> width_code;
    // The place field's bits (as many as the width).
    std::uint32_t place = 0;
    AdrPointOffset_t first, second;
};

// The fixed-length table of symbols 0 to 2^bits - 1.
HuffmanCode_t AdrFixedHuffman(std::uint32_t bits);
// The coordinate data: var-size length in bytes, then the records.
Bytes_t AdrPointGeo(const std::vector<AdrPointGeo_t>& records, std::uint32_t symbol_bits);
} // namespace mdbw
