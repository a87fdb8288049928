/*
 * Reads region update files front to back, refusing damaged ones by exception. OpenRegionFile
 * leaves the stream just after the header, ready for repeated ReadRegionRecord calls. Between
 * those calls the caller must consume the record's data, as ReadRegionList does by skipping it.
 */
#include "ODX/odx_RegionFile.h"

#include "BIN/bin_record.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_RegularFile.h"

#include <fcntl.h>

#include <array>
#include <cstdint>
#include <string>

namespace odx
{
namespace
{
constexpr std::array<char, 4> gcRegionFileMagic = {'Z', 't', 'W', 'v'};
constexpr std::uint16_t gcRegionFileVersion = 100;
constexpr char gcDescriptionRecord = 'D';
constexpr char gcRegionRecord = 'R';

// File and line come from the caller, so the exception names the check that failed rather than
// this helper.
void Check(bool condition, const char* file, std::uint16_t line)
{
    if (!condition)
        throw BadRegionFile_t(file, line);
}
} // namespace

BadRegionFile_t::BadRegionFile_t(const char* file, std::uint16_t line)
    : glo::CommunicationsError_t(file, line, std::wstring())
{
}

RegionTranferFailure_t::RegionTranferFailure_t(const char* file, std::uint16_t line)
    : glo::CommunicationsError_t(file, line, std::wstring())
{
}

void OpenRegionFile(bin::ifstream& in, const std::wstring& path)
{
    // Through the descriptor that was checked, so that what is read is a regular file reached
    // through no link at its end (a named pipe would block the read for ever).
    std::uint64_t size = 0;
    win::Descriptor_t file(win::OpenRegularFile(path, size, O_NOFOLLOW));
    Check(file.Get() >= 0, __FILE__, __LINE__);
    // Release hands the descriptor over to the stream, so the local object no longer closes it.
    in.open(file.Release(), path);
    Check(in.is_open() && !in.bad(), __FILE__, __LINE__);
    ReadRegionFileHeader(in);
}

void ReadRegionFileHeader(bin::istream& in)
{
    // Rewinding lets ReadRegionList run on a stream whose header was already read by
    // OpenRegionFile.
    in.seekg(0);
    Check(!in.fail(), __FILE__, __LINE__);
    std::array<char, 4> magic{};
    in.read(magic.data(), magic.size());
    Check(!in.fail() && in.gcount() == magic.size(), __FILE__, __LINE__);
    // Thrown directly because Check can only raise the base type, and callers can tell a foreign
    // file from a damaged one by the derived type.
    if (magic != gcRegionFileMagic)
        throw BadRegionFileSignature_t(__FILE__, __LINE__);
    std::uint16_t version = 0;
    in >> version;
    Check(!in.fail() && version == gcRegionFileVersion, __FILE__, __LINE__);
    bin::record_t description(gcDescriptionRecord);
    in >> description;
    Check(!in.fail() && description.Type() == gcDescriptionRecord, __FILE__, __LINE__);
    std::uint16_t descriptionVersion = 0;
    description >> descriptionVersion;
    Check(!description.fail() && descriptionVersion == gcRegionFileVersion, __FILE__, __LINE__);
}

std::optional<RegionRecord_t> ReadRegionRecord(bin::istream& in)
{
    for (;;)
    {
        Check(!in.fail(), __FILE__, __LINE__);
        // The end is accepted only between records; a few stray bytes fail the read below instead.
        if (in.RemainingSize() == 0)
            return std::nullopt;
        std::uint32_t length = 0;
        char type = 0;
        in >> length >> type;
        Check(!in.fail(), __FILE__, __LINE__);
        if (type != gcRegionRecord)
        {
            // A length of 500 with 200 bytes left is refused here; skipping blindly would make a
            // truncated file look properly finished.
            Check(length <= in.RemainingSize(), __FILE__, __LINE__);
            if (length > 0)
                in.ignore(length);
            continue;
        }
        RegionRecord_t record;
        in >> record.region >> record.delay >> record.size;
        // Size is compared after the three fields are read, so it covers data alone: with 1000
        // bytes left, 1000 passes and 1001 throws.
        Check(!in.fail() && record.size <= in.RemainingSize() && record.delay <= gcMaxRegionDelay,
              __FILE__, __LINE__);
        return record;
    }
}

std::vector<RegionRecord_t> ReadRegionList(bin::istream& in)
{
    ReadRegionFileHeader(in);
    std::vector<RegionRecord_t> regions;
    while (const std::optional<RegionRecord_t> record = ReadRegionRecord(in))
    {
        // Moves to the next record's length field; otherwise region data would be parsed as a
        // record. Repeated regions are all listed, and a bad record throws away the whole list.
        if (record->size > 0)
            in.ignore(record->size);
        regions.push_back(*record);
    }
    return regions;
}
} // namespace odx
