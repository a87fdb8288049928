/*
 * Converts the fixed records between file bytes and fields, one value after another in the order
 * of the format, and computes the byte sum of the footer. Each reading constructor mirrors the
 * Write of its class, so a change of order or width must be made in both and in the size
 * constants. Records that are found by an offset are checked to lie within the file before the
 * seek. The list headers built for writing work out their table and record offsets from the offset
 * the header itself will have.
 */
#include "ADM/adm_FileRecords.h"

#include "ADM/adm_Exception.h"
#include "ADM/adm_Fields.h"

#include <algorithm>
#include <array>

namespace adm
{
namespace
{
constexpr std::uint16_t gcHeaderMarker = 0;
constexpr std::uint16_t gcFooterMarker = 1;
constexpr std::uint16_t gcListMarker = 2;
constexpr std::uint32_t gcSumChunk = 256;

// The marker takes two bytes, which count in the record sizes: 2 + 4 + 1 + 4 + 4 = 15 for the file
// header, 2 + 5 * 4 = 22 for a waypoint list header.
void ReadMarker(fil::FileIntf_t& file, std::uint16_t marker)
{
    if (ReadValue<std::uint16_t>(file) != marker)
        throw InvalidFileFormat_t(__FILE__, __LINE__);
}

// Seeks to a record of size bytes at offset, which must lie whole within the file.
void SeekToRecord(fil::FileIntf_t& file, std::uint32_t offset, std::uint32_t size)
{
    // The size takes part in the check, not just the offset: a 10-byte footer at offset 95 of a
    // 100-byte file is refused.
    RequireRecords(file, offset, 1, size);
    SeekWithin(file, offset);
}
} // namespace

FileHeaderRecord_t::FileHeaderRecord_t(fil::FileIntf_t& file)
{
    ReadMarker(file, gcHeaderMarker);
    // Only the marker is checked here; offsets, list kind and version are taken as stored, and
    // judging them is up to the caller.
    mFooterOffset = ReadValue<std::uint32_t>(file);
    mListKind = ReadValue<std::uint8_t>(file);
    mListOffset = ReadValue<std::uint32_t>(file);
    mVersion = ReadValue<std::uint32_t>(file);
}

void FileHeaderRecord_t::Write(fil::FileIntf_t& file) const
{
    WriteValue(file, gcHeaderMarker);
    WriteValue(file, mFooterOffset);
    WriteValue(file, mListKind);
    WriteValue(file, mListOffset);
    WriteValue(file, mVersion);
}

FileFooterRecord_t::FileFooterRecord_t(fil::FileIntf_t& file, std::uint32_t offset)
{
    SeekToRecord(file, offset, gcFileFooterSize);
    ReadMarker(file, gcFooterMarker);
    // The stored size is kept as read and not compared with gcFileFooterSize.
    mSize = ReadValue<std::uint32_t>(file);
    mByteSum = ReadValue<std::uint32_t>(file);
}

void FileFooterRecord_t::Write(fil::FileIntf_t& file) const
{
    WriteValue(file, gcFooterMarker);
    WriteValue(file, mSize);
    WriteValue(file, mByteSum);
}

// Moves the file position: it ends count bytes from the start, wherever it was before. A count of
// 0 gives sum 0.
std::uint32_t ByteSum(fil::FileIntf_t& file, std::uint32_t count)
{
    SeekWithin(file, 0);
    std::array<unsigned char, gcSumChunk> chunk{};
    std::uint32_t sum = 0;
    while (count > 0)
    {
        // The smaller value keeps the last read from passing count: 600 bytes are read as 256, 256
        // and 88.
        const std::uint32_t n = std::min(count, gcSumChunk);
        ReadExact(file, chunk.data(), n);
        for (std::uint32_t i = 0; i < n; ++i)
            sum += chunk[i];
        count -= n;
    }
    return sum;
}

// A table entry takes 4 bytes. For a list at offset 15 with 3 fields, 20 data bytes per record and
// 2 records, the table is at 37, the first record at 49 and the total size is 22 + 12 + 40 = 74.
// The text widths must be final before this call, because they are part of the data size.
// mFirstRecordOffset uses mTableOffset, so the members must stay declared in that order.
WptListHeaderRecord_t::WptListHeaderRecord_t(std::uint32_t offset, const DescriptorTable_t& table,
                                             std::uint32_t count)
    : mTotalSize(gcWptListHeaderSize + 4 * table.size() + count * table.GetDataSize()),
      mTableOffset(offset + gcWptListHeaderSize), mTableCount(table.size()),
      mFirstRecordOffset(mTableOffset + 4 * table.size()), mRecordCount(count)
{
}

WptListHeaderRecord_t::WptListHeaderRecord_t(fil::FileIntf_t& file, std::uint32_t offset)
{
    SeekToRecord(file, offset, gcWptListHeaderSize);
    ReadMarker(file, gcListMarker);
    mTotalSize = ReadValue<std::uint32_t>(file);
    mTableOffset = ReadValue<std::uint32_t>(file);
    mTableCount = ReadValue<std::uint32_t>(file);
    mFirstRecordOffset = ReadValue<std::uint32_t>(file);
    mRecordCount = ReadValue<std::uint32_t>(file);
}

void WptListHeaderRecord_t::Write(fil::FileIntf_t& file) const
{
    WriteValue(file, gcListMarker);
    WriteValue(file, mTotalSize);
    WriteValue(file, mTableOffset);
    WriteValue(file, mTableCount);
    WriteValue(file, mFirstRecordOffset);
    WriteValue(file, mRecordCount);
}

// The total size is passed in because records with items differ in length. With 3 header fields
// and 6 item fields at offset 15, the tables are at 45 and 57 and the first record at 81. Each
// offset builds on the one before, so the declaration order of the members matters.
ItemListHeaderRecord_t::ItemListHeaderRecord_t(std::uint32_t offset, std::uint32_t totalSize,
                                               const DescriptorTable_t& headerTable,
                                               const DescriptorTable_t& itemTable,
                                               std::uint32_t count)
    : mTotalSize(totalSize), mHeaderTableOffset(offset + gcItemListHeaderSize),
      mHeaderTableCount(headerTable.size()),
      mItemTableOffset(mHeaderTableOffset + 4 * headerTable.size()),
      mItemTableCount(itemTable.size()),
      mFirstRecordOffset(mItemTableOffset + 4 * itemTable.size()), mRecordCount(count)
{
}

ItemListHeaderRecord_t::ItemListHeaderRecord_t(fil::FileIntf_t& file, std::uint32_t offset)
{
    SeekToRecord(file, offset, gcItemListHeaderSize);
    ReadMarker(file, gcListMarker);
    mTotalSize = ReadValue<std::uint32_t>(file);
    mHeaderTableOffset = ReadValue<std::uint32_t>(file);
    mHeaderTableCount = ReadValue<std::uint32_t>(file);
    mItemTableOffset = ReadValue<std::uint32_t>(file);
    mItemTableCount = ReadValue<std::uint32_t>(file);
    mFirstRecordOffset = ReadValue<std::uint32_t>(file);
    mRecordCount = ReadValue<std::uint32_t>(file);
}

void ItemListHeaderRecord_t::Write(fil::FileIntf_t& file) const
{
    WriteValue(file, gcListMarker);
    WriteValue(file, mTotalSize);
    WriteValue(file, mHeaderTableOffset);
    WriteValue(file, mHeaderTableCount);
    WriteValue(file, mItemTableOffset);
    WriteValue(file, mItemTableCount);
    WriteValue(file, mFirstRecordOffset);
    WriteValue(file, mRecordCount);
}
} // namespace adm
