/*
 * Stores a column index as a compact binary file and reads it back. The writer puts out version,
 * depth, a uniform flag, the common size if uniform, and then one record per column; the reader
 * expects the same order, so a change of layout concerns both functions and the version number.
 * The reader checks the content against the size of the recording and fills index only at the end,
 * so a result of false leaves the caller's index as it was.
 */
#include "SNR/snr_IndexFile.h"

#include "FIL/fil_CachedReadFile.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_SpecialFolders.h"
#include "WIN/win_WPath.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace snr
{
namespace
{
constexpr std::uint32_t scIndexFileVersion = 4;
constexpr std::uint64_t scPageCount = 12;
constexpr std::uint32_t scMaxDataSize = 65535;

// Lowest byte first, whatever the platform: 0x0104 becomes 04 01 00 00.
void Put32(std::string& bytes, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
}

std::uint32_t Get32(const unsigned char* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// All n bytes, or false at the end of the file.
bool ReadExactly(fil::CachedReadFile_t& file, unsigned char* bytes, std::uint64_t n)
{
    return file.Read(bytes, n) == n;
}
} // namespace

const std::wstring& SonarIndexPath()
{
    static const std::wstring path = win::ApplicationCachePath(L"SonarIndex");
    return path;
}

std::wstring IndexFilePath(const std::wstring& recording, std::uint32_t recordingDate)
{
    // The base name is appended directly to the folder path; base name A1 and date 7 give A1_7.
    return SonarIndexPath() + win::WPath_t(recording).Base() + L"_" +
           std::to_wstring(recordingDate);
}

std::string IndexFileBytes(const FileIndex_t& index)
{
    std::string bytes;
    Put32(bytes, scIndexFileVersion);
    const double depth = index.GetMaxDrawnBottomDepth();
    std::uint64_t depthBits = 0;
    // Copies the bits of the double, so the depth comes back exactly.
    std::memcpy(&depthBits, &depth, sizeof depth);
    Put32(bytes, static_cast<std::uint32_t>(depthBits));
    Put32(bytes, static_cast<std::uint32_t>(depthBits >> 32));
    const bool uniform = index.UniformSize();
    bytes.push_back(uniform ? 1 : 0);
    if (uniform)
    {
        // The second number tells an unknown common size from a common size of 0.
        const bool known = index.CommonDataSize().IsKnown();
        Put32(bytes, known ? index.CommonDataSize().Value() : 0);
        bytes.append({known ? '\1' : '\0', '\0', '\0', '\0'});
    }
    for (const auto& [channel, entries] : index.Channels())
    {
        for (const FileIndexEntry_t& entry : entries)
        {
            // The column type is not stored; the reader derives it from the offset. A record has
            // 12 bytes, or 16 with its own size, so two columns with a common size make a file of
            // 21 + 24 = 45 bytes.
            Put32(bytes, channel);
            Put32(bytes, entry.Offset());
            Put32(bytes, entry.Time());
            if (!uniform)
                Put32(bytes, entry.Size());
        }
    }
    return bytes;
}

void WriteIndexFile(const std::wstring& path, const FileIndex_t& index)
{
    win::SafeReplaceBytes(path, IndexFileBytes(index));
}

bool ReadIndexFile(const std::wstring& path, std::uint64_t recordingSize, FileIndex_t& index)
{
    if (!win::FileExists(path))
        return false;
    fil::CachedReadFile_t file(path, scPageCount);
    // The first 13 bytes are in both layouts; the other 8 follow only when the uniform flag is
    // set.
    unsigned char head[21];
    if (!ReadExactly(file, head, 13) || Get32(head) != scIndexFileVersion)
        return false;
    double depth = 0.0;
    const std::uint64_t depthBits = Get32(head + 4) | std::uint64_t{Get32(head + 8)} << 32;
    std::memcpy(&depth, &depthBits, sizeof depth);
    const bool uniform = (head[12] & 1) != 0;
    glo::Optional_t<std::uint32_t> common;
    if (uniform)
    {
        if (!ReadExactly(file, head + 13, 8))
            return false;
        if (head[17] != 0)
            common.Value(Get32(head + 13));
    }
    const std::uint64_t recordSize = uniform ? 12 : 16;
    const std::uint64_t bytes = file.Size() - file.CurrentPosition();
    const std::uint64_t chunkArea =
        recordingSize > gcRsdHeaderRegionSize ? recordingSize - gcRsdHeaderRegionSize : 0;
    // Each data column needs at least one smallest chunk after the header region, so a recording
    // no longer than that region allows none.
    const std::uint64_t maxDataRecords = chunkArea / gcMinChunkSize;
    // Written as a negation so that NaN fails too. A uniform file without a common size may hold
    // no records, as their size would be undefined.
    if (!(depth >= 0.0) || bytes % recordSize != 0 ||
        bytes / recordSize > maxDataRecords + gcMaxPaddingColumns ||
        (common.IsKnown() && common.Value() > scMaxDataSize) ||
        (uniform && !common.IsKnown() && bytes != 0))
        return false;

    // One read for all records: their count is bounded above.
    std::vector<unsigned char> records(bytes);
    if (!ReadExactly(file, records.data(), bytes))
        return false;
    ChannelIndex_t channels;
    auto channel = channels.end();
    std::uint64_t dataRecords = 0;
    std::uint64_t paddingRecords = 0;
    for (const unsigned char* record = records.data(); record != records.data() + bytes;
         record += recordSize)
    {
        const std::uint32_t id = Get32(record);
        const std::uint32_t offset = Get32(record + 4);
        // With a common size the entries carry 0, and the size is kept in common.
        const std::uint32_t size = uniform ? 0 : Get32(record + 12);
        // An offset equal to the header region size is refused, one equal to recordingSize is
        // accepted. The data count rises only for offsets in range.
        if (offset == 0)
            ++paddingRecords;
        else if (offset <= gcRsdHeaderRegionSize || offset > recordingSize ||
                 ++dataRecords > maxDataRecords)
            return false;
        if (paddingRecords > gcMaxPaddingColumns || size > scMaxDataSize)
            return false;
        // The map is searched only when the id changes; an id that comes back later continues its
        // earlier list.
        if (channel == channels.end() || channel->first != id)
            channel = channels.try_emplace(id).first;
        channel->second.emplace_back(offset, Get32(record + 8), size,
                                     offset == 0 ? PaddingColumn : DataColumn);
    }
    index.Assign(std::move(channels), depth, uniform, common);
    return true;
}
} // namespace snr
