#pragma once
// Region update files for serial-protocol devices (little-endian):
//
//   "ZtWv" | version (u16, 100) | records framed as bin::record_t to the end of the file
//   'D': version (u16, 100), the rest of the body unread; always the first record
//   'R': region (u16), delay (u32, milliseconds, at most gcMaxRegionDelay), size (u32), then
//        size bytes of data, read straight from the file whatever the record's length says;
//        region 0 is passed over
//   other types are skipped by their length.
//
// Every size is checked against the bytes the file holds before it is used.

#include "BIN/bin_ifstream.h"
#include "BIN/bin_istream.h"
#include "GLO/glo_Exception.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace odx
{
// The update file is unreadable or not a region update file.
class BadRegionFile_t : public glo::CommunicationsError_t
{
public:
    BadRegionFile_t(const char* file, std::uint16_t line);
};

// The file begins with four bytes other than "ZtWv": no region update file at all.
class BadRegionFileSignature_t : public BadRegionFile_t
{
public:
    using BadRegionFile_t::BadRegionFile_t;
};

// A region upload reported failure.
class RegionTranferFailure_t : public glo::CommunicationsError_t
{
public:
    RegionTranferFailure_t(const char* file, std::uint16_t line);
};

// The longest wait a record may ask for after its region, in milliseconds (ten minutes): a
// unit prepares a region in seconds, and a larger delay is damage.
inline constexpr std::uint32_t gcMaxRegionDelay = 600000;

struct RegionRecord_t
{
    std::uint16_t region = 0;
    std::uint32_t delay = 0;
    std::uint32_t size = 0;

    bool operator==(const RegionRecord_t&) const = default;
};

// Opens the file, a regular file reached through no link at its end, and reads its header
// records; BadRegionFile_t when it cannot be opened so or the header is not that of a region
// update file (BadRegionFileSignature_t for a wrong signature).
void OpenRegionFile(bin::ifstream& in, const std::wstring& path);
// Reads the header records from the start of the stream; BadRegionFile_t as above.
void ReadRegionFileHeader(bin::istream& in);
// Reads up to the next 'R' record and leaves the stream at its data; nothing at the end of
// the file. BadRegionFile_t for a record cut short, a size beyond the bytes present or a
// delay beyond gcMaxRegionDelay.
std::optional<RegionRecord_t> ReadRegionRecord(bin::istream& in);
// Checks the whole file from the start, data passed over, and lists its regions in order.
std::vector<RegionRecord_t> ReadRegionList(bin::istream& in);
} // namespace odx
