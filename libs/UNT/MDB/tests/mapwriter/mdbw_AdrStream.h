#pragma once
// House-number range streams for tests: bits written least significant first, codes and
// fields exactly as the stream stores them. Layout: docs/map-engine.md, "Address data of road
// links".

#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <optional>

namespace mdbw
{
// Bits packed least significant first into bytes.
class AdrLsbBits_t
{
public:
    void Put(std::uint32_t value, std::uint32_t bits);
    const Bytes_t& Bytes() const { return mBytes; }
    std::uint32_t BitCount() const { return mBits; }

private:
    Bytes_t mBytes;
    std::uint32_t mBits = 0;
};

// A field's width and sign mode: 0 unsigned, 1 a negated magnitude, 2 two's complement
// (one bit wider than the width).
struct AdrField_t
{
    std::uint32_t width;
    std::uint32_t mode = 0;
};

struct AdrStreamSpec_t
{
    // Point-address streams: 20-bit header, wider codes, a group bit after each range.
    bool point = false;
    AdrField_t skip{5};
    AdrField_t length{4};
    std::uint32_t start = 0;
    // Write the start number long: the map's house-number width in bits (0: short form with
    // the narrowest width that holds it).
    std::uint32_t long_start_bits = 0;
};

// How side B's length is given in a range of both sides.
enum class AdrLengthB_t
{
    Value,
    LastOfB,
    SameAsA,
};

class AdrStream_t
{
public:
    explicit AdrStream_t(const AdrStreamSpec_t& spec);

    // A parity code; in point streams optionally new formats and a new label mask of
    // label_bits bits.
    void Parity(std::uint32_t a, std::uint32_t b, std::optional<std::uint8_t> format_a = {},
                std::optional<std::uint8_t> format_b = {},
                std::optional<std::uint32_t> label_mask = {}, std::uint32_t label_bits = 0);
    // A width code for the next range only.
    void Width(bool length, AdrField_t field);
    // A skip code with the stored value (items without numbers: value + 1).
    void Skip(std::uint32_t value);
    // A range while one side is unnumbered: no skip written for nullopt (skip 0), no length
    // for nullopt (the last length of A).
    void RangeOne(std::optional<std::int32_t> skip, std::optional<std::int32_t> length,
                  bool complete = true);
    // A range of both sides. copy: 0 none, 1 cursor A into B, 2 cursor B into A (side B then
    // takes side A's skip). A nullopt skip is 0, a nullopt length of A the last of A.
    void RangeBoth(std::optional<std::int32_t> skip_a, std::optional<std::int32_t> length_a,
                   std::optional<std::int32_t> skip_b, AdrLengthB_t length_b_kind,
                   std::int32_t length_b = 0, std::uint32_t copy = 0, bool complete = true);
    // Raw bits (damaged streams).
    void Raw(std::uint32_t value, std::uint32_t bits) { mBits.Put(value, bits); }

    const Bytes_t& Bytes() const { return mBits.Bytes(); }

private:
    void Field(std::int32_t value, const AdrField_t& field);
    void EndRange(bool complete);

    AdrStreamSpec_t mSpec;
    AdrLsbBits_t mBits;
    AdrField_t mSkip, mLength;
};
} // namespace mdbw
