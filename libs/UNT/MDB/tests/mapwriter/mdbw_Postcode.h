#pragma once
// Postcode finder records (LBL 334) for the tests and the fuzzer: a bit stream written most
// significant bit first, with counts and deltas coded by a canonical huffman code.

#include "mapwriter/mdbw_Huffman.h"
#include "mapwriter/mdbw_Subfile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mdbw
{
class MsbBits_t
{
public:
    MsbBits_t& Put(std::uint64_t value, unsigned width);
    MsbBits_t& PutCode(const HuffmanCode_t& code, std::uint32_t symbol);
    // Zero bits to the next byte boundary.
    MsbBits_t& Pad();
    std::size_t Size() const { return mBits.size(); }
    Bytes_t Bytes() const;

private:
    std::vector<bool> mBits;
};

struct PostcodeEntry_t
{
    // Table-0 6-bit characters (capital letters and digits), c of them.
    std::string chars;
    // From the entry before, in units of 256 (the first entry's are not written).
    std::int32_t dlon = 0, dlat = 0;
    // Extended part: values A and B, corrections (units of 256), further 1-byte sub-entries.
    std::uint32_t a = 0, b = 0;
    std::int32_t clon = 0, clat = 0;
    unsigned extra_subs = 0;
};

struct PostcodeRecord_t
{
    bool flag = false;
    // 0-based postcode index and its width in bits.
    std::uint32_t index = 0;
    unsigned index_width = 1;
    // Characters per entry.
    unsigned chars = 0;
    // The first entry's position in 24-bit units.
    std::int32_t lon = 0, lat = 0;
    // 0 a sign bit per delta, 2 all positive, 3 all negative.
    unsigned lon_mode = 0, lat_mode = 0;
    std::vector<PostcodeEntry_t> entries;
};

// The record; flags as the section's flags word (bits 8-13 for the extended part).
Bytes_t PostcodeRecord(const HuffmanCode_t& code, const PostcodeRecord_t& record,
                       std::uint32_t flags);
// The section (LBL 334: offset, size, flags).
void PutPostcodeFinder(Subfile_t& lbl, const Bytes_t& section, std::uint32_t flags);
} // namespace mdbw
