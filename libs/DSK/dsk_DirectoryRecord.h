#pragma once
// One 512-byte record of a directory file: a file's name, size, flags and up to 240 of its
// block numbers. A file of B blocks takes DirRecordsNeeded(B) records; record k lists blocks
// 240k to 240k + 239 and carries part number k.

#include <cstdint>
#include <string>
#include <vector>

namespace dsk
{
class DirectoryRecord_t
{
public:
    static constexpr std::size_t mcSize = 512;
    static constexpr std::size_t mcBlocksPerRecord = 240;
    static constexpr std::size_t mcMaxRecords = 255;
    static constexpr std::uint8_t mcDirectory = 0x01;
    static constexpr std::uint8_t mcReadOnly = 0x02;

    // Parses 512 bytes. A record whose first byte is not 1 is empty (InUse() false). The name
    // is the name bytes up to the first space and, unless the extension starts with a space,
    // "." and the extension bytes up to their first space. Block numbers run up to the first
    // 0xFFFF or 240 of them.
    static DirectoryRecord_t Parse(const std::uint8_t* bytes);
    // Writes 512 bytes: an empty record (0, then 511 bytes 0xFF) when the block list is empty,
    // else a record in use. glo::OutOfRange_t for a name whose base exceeds 8 bytes or whose
    // extension exceeds 3, a byte outside 0x21 to 0x7E in either, or more than 240 blocks.
    void Write(std::uint8_t* bytes) const;

    bool InUse() const { return mInUse; }

    bool mInUse = false;
    // "NAME.EXT", "NAME", or empty for a root directory's own records; ASCII.
    std::string mName;
    std::uint32_t mSize = 0;
    std::uint8_t mFlags = 0;
    std::uint8_t mPart = 0;
    std::vector<std::uint16_t> mBlocks;
};

// max(1, ceil(blocks / 240)); glo::OutOfRange_t above 255 records (61,200 blocks).
std::size_t DirRecordsNeeded(std::size_t blocks);
} // namespace dsk
