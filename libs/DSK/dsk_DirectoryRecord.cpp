#include "DSK/dsk_DirectoryRecord.h"

#include "BIN/bin_memstream.h"
#include "GLO/glo_Exception.h"

#include <algorithm>

namespace dsk
{
namespace
{
constexpr std::size_t gcRecordNameBytes = 8;
constexpr std::size_t gcRecordExtensionBytes = 3;
constexpr std::size_t gcRecordFillBytes = 14;
constexpr std::uint16_t gcRecordNoBlock = 0xFFFF;

// The bytes up to the first space.
std::string RecordNamePart(const std::uint8_t* bytes, std::size_t size)
{
    const auto end = std::find(bytes, bytes + size, std::uint8_t{' '});
    return std::string(bytes, end);
}

void RecordCheckNamePart(const std::string& part, std::size_t size)
{
    const bool printable = std::all_of(part.begin(), part.end(),
                                       [](char c) {
                                           return static_cast<unsigned char>(c) > 0x20 &&
                                                  static_cast<unsigned char>(c) < 0x7F;
                                       });
    if (part.size() > size || !printable)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"Name cannot be stored in a directory record");
}
} // namespace

std::size_t DirRecordsNeeded(std::size_t blocks)
{
    const std::size_t records =
        std::max<std::size_t>(1, (blocks + DirectoryRecord_t::mcBlocksPerRecord - 1) /
                                     DirectoryRecord_t::mcBlocksPerRecord);
    if (records > DirectoryRecord_t::mcMaxRecords)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"File needs more than 255 directory records");
    return records;
}

DirectoryRecord_t DirectoryRecord_t::Parse(const std::uint8_t* bytes)
{
    DirectoryRecord_t record;
    bin::imemstream in(bytes);
    std::uint8_t inUse = 0;
    std::uint8_t name[gcRecordNameBytes + gcRecordExtensionBytes];
    in >> inUse;
    record.mInUse = inUse == 1;
    if (!record.mInUse)
        return record;
    in.BinInput(name, sizeof name);
    in >> record.mSize >> record.mFlags >> record.mPart;
    in.ignore(gcRecordFillBytes);
    record.mName = RecordNamePart(name, gcRecordNameBytes);
    if (name[gcRecordNameBytes] != ' ')
        record.mName += "." + RecordNamePart(name + gcRecordNameBytes, gcRecordExtensionBytes);
    for (std::size_t i = 0; i < mcBlocksPerRecord; ++i)
    {
        std::uint16_t block = 0;
        in >> block;
        if (block == gcRecordNoBlock)
            break;
        record.mBlocks.push_back(block);
    }
    return record;
}

void DirectoryRecord_t::Write(std::uint8_t* bytes) const
{
    std::fill(bytes, bytes + mcSize, std::uint8_t{0xFF});
    if (mBlocks.empty())
    {
        bytes[0] = 0;
        return;
    }
    if (mBlocks.size() > mcBlocksPerRecord)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"More than 240 blocks in a directory record");
    const std::size_t dot = mName.find('.');
    const std::string base = mName.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : mName.substr(dot + 1);
    RecordCheckNamePart(base, gcRecordNameBytes);
    RecordCheckNamePart(extension, gcRecordExtensionBytes);
    std::string name = base;
    name.resize(gcRecordNameBytes, ' ');
    name += extension;
    name.resize(gcRecordNameBytes + gcRecordExtensionBytes, ' ');
    bin::omemstream out(bytes);
    out << std::uint8_t{1};
    out.write(name.data(), static_cast<std::uint32_t>(name.size()));
    out << mSize << mFlags << mPart;
    out.seekp(32);
    for (std::uint16_t block : mBlocks)
        out << block;
}
} // namespace dsk
