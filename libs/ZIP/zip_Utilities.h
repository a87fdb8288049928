#pragma once
// Helpers shared by the archive writer and reader.
#include <minizip/zip.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace zip
{
class ProgressMonitorIntf_t;

// The comment of every archive written here: its entry file names are percent-encoded.
inline const std::string cGlobalCommentDecodeUrls = "Decode Filenames";

// What an archive, or a gzip text, may unpack to unless the caller says otherwise.
inline constexpr std::uint64_t gcDefaultSizeCap = 4ULL << 30;
// How many entries an archive may hold unless the caller says otherwise.
inline constexpr std::uint32_t gcDefaultEntryCap = 10000;

// Pairs of (source file, folder inside the archive).
using FileList_t = std::vector<std::pair<std::wstring, std::wstring>>;

// Appends the files below the folder whose names match the pattern, each with its folder
// inside the archive (the archive folder followed by its folder below the directory); files
// first, then the subfolders depth first, all in listing order. Stops when the monitor
// reports a cancel. A folder reached again through a symbolic link is not entered twice.
void GetAllFilesInDirectory(ProgressMonitorIntf_t* monitor, FileList_t& files,
                            const std::wstring& directory, const std::wstring& folder,
                            const std::wstring& pattern);

// A copy without one final "/" or "\".
std::wstring RemoveTrailingSlash(const std::wstring& text);

// The MS-DOS date and time word of local wall-clock fields (month 1 to 12), seconds in
// two-second steps. Dates before 1980 become 1980-01-01 00:00:00, dates after 2107 the
// last second of 2107: the word has no room for either.
unsigned long DosDateTime(const std::tm& local);

// The file's modification time in local time: the broken-down fields and the MS-DOS word.
// Throws zip::InvalidFileException_t when the file is missing.
void GetFileTime(const std::wstring& path, tm_zip& time, unsigned long& dosDate);

// The text in the system's narrow encoding, kept in out; answers its characters, or nullptr
// when noneIfEmpty is set and the text is empty.
const char* ConvertString(std::string& out, const std::wstring& in, bool noneIfEmpty);
} // namespace zip
