#pragma once
// The fixed records of an ADM file: the 15-byte file header, the 10-byte footer with the byte
// sum, and the list headers (22 bytes for waypoint lists, 30 for route and track lists).
// Readers check the marker of each record (adm::InvalidFileFormat_t).

#include "ADM/adm_Descriptor.h"
#include "FIL/fil_FileIntf.h"

#include <cstdint>

namespace adm
{
// The list kinds of the file header.
enum ListKind_t : std::uint8_t
{
    eUserWaypoints = 0,
    eProximityWaypoints = 1,
    eRoutes = 2,
    eTracks = 3
};

inline constexpr std::uint32_t gcFileHeaderSize = 15;
inline constexpr std::uint32_t gcFileFooterSize = 10;
inline constexpr std::uint32_t gcWptListHeaderSize = 22;
inline constexpr std::uint32_t gcItemListHeaderSize = 30;
inline constexpr std::uint32_t gcFormatVersion = 100;
// Versions from this one on are refused (adm::VersionMismatch_t).
inline constexpr std::uint32_t gcFirstUnreadableVersion = 200;

class FileHeaderRecord_t
{
public:
    FileHeaderRecord_t(std::uint32_t footerOffset, std::uint8_t listKind)
        : mFooterOffset(footerOffset), mListKind(listKind)
    {
    }
    // Reads 15 bytes at the current position.
    explicit FileHeaderRecord_t(fil::FileIntf_t& file);
    void Write(fil::FileIntf_t& file) const;

    std::uint32_t mFooterOffset;
    std::uint8_t mListKind;
    std::uint32_t mListOffset = gcFileHeaderSize;
    std::uint32_t mVersion = gcFormatVersion;
};

class FileFooterRecord_t
{
public:
    explicit FileFooterRecord_t(std::uint32_t byteSum) : mByteSum(byteSum) {}
    // Reads 10 bytes at offset.
    FileFooterRecord_t(fil::FileIntf_t& file, std::uint32_t offset);
    void Write(fil::FileIntf_t& file) const;

    std::uint32_t mSize = gcFileFooterSize;
    std::uint32_t mByteSum;
};

// The sum of the first count bytes of the file, each unsigned, wrapping at 32 bits; read in
// chunks of at most 256 bytes from offset 0.
std::uint32_t ByteSum(fil::FileIntf_t& file, std::uint32_t count);

class WptListHeaderRecord_t
{
public:
    // The header of a list at offset: the table behind it, the records behind the table.
    WptListHeaderRecord_t(std::uint32_t offset, const DescriptorTable_t& table,
                          std::uint32_t count);
    // Reads 22 bytes at offset.
    WptListHeaderRecord_t(fil::FileIntf_t& file, std::uint32_t offset);
    void Write(fil::FileIntf_t& file) const;

    std::uint32_t mTotalSize;
    std::uint32_t mTableOffset;
    std::uint32_t mTableCount;
    std::uint32_t mFirstRecordOffset;
    std::uint32_t mRecordCount;
};

// The header of a list of records with items: routes with their points, tracks with theirs.
class ItemListHeaderRecord_t
{
public:
    ItemListHeaderRecord_t(std::uint32_t offset, std::uint32_t totalSize,
                           const DescriptorTable_t& headerTable, const DescriptorTable_t& itemTable,
                           std::uint32_t count);
    // Reads 30 bytes at offset.
    ItemListHeaderRecord_t(fil::FileIntf_t& file, std::uint32_t offset);
    void Write(fil::FileIntf_t& file) const;

    std::uint32_t mTotalSize;
    std::uint32_t mHeaderTableOffset;
    std::uint32_t mHeaderTableCount;
    std::uint32_t mItemTableOffset;
    std::uint32_t mItemTableCount;
    std::uint32_t mFirstRecordOffset;
    std::uint32_t mRecordCount;
};

class RteListHeaderRecord_t : public ItemListHeaderRecord_t
{
public:
    using ItemListHeaderRecord_t::ItemListHeaderRecord_t;
};

class TrkListHeaderRecord_t : public ItemListHeaderRecord_t
{
public:
    using ItemListHeaderRecord_t::ItemListHeaderRecord_t;
};
} // namespace adm
