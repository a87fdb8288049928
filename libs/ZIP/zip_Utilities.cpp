/*
 * Gathers the files to archive, trims folder names, and turns times and text into the forms
 * minizip takes. The directory walk is recursive and carries a set of the real folder paths
 * already seen, which ends cycles of links. The time conversion reads a file's modification time
 * once and derives both the separate fields and the packed MS-DOS word from it.
 */
#include "ZIP/zip_Utilities.h"

#include "GLO/glo_String.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FileTimes.h"
#include "WIN/win_FoundFile.h"
#include "ZIP/zip_Exception.h"
#include "ZIP/zip_ProgressMonitor.h"

#include <filesystem>
#include <set>

namespace zip
{
namespace
{
using Visited_t = std::set<std::filesystem::path>;

// 1980-01-01 00:00:00 and 2107-12-31 23:59:58.
constexpr unsigned long gcFirstDosTime = (1UL + 32UL * 1) << 16;
// The upper half holds day + 32 * month + 512 * (year - 1980), where 127 is the most that seven
// bits can hold; the lower half holds seconds / 2 + 32 * minutes + 2048 * hours, so 29 stands for
// second 58.
constexpr unsigned long gcLastDosTime =
    ((31UL + 32UL * 12 + 512UL * 127) << 16) | (29UL + 32UL * 59 + 2048UL * 23);

bool Cancelled(ProgressMonitorIntf_t* monitor)
{
    return monitor && monitor->CancellationPending();
}

bool IsDots(const std::wstring& name)
{
    return name == L"." || name == L"..";
}

// False when the walk was cancelled.
bool Walk(ProgressMonitorIntf_t* monitor, FileList_t& files, const std::wstring& root,
          const std::wstring& current, const std::wstring& archiveFolder,
          const std::wstring& pattern, Visited_t& visited)
{
    std::error_code error;
    const std::filesystem::path real =
        std::filesystem::canonical(glo::string(current, win::Utf8Encoding()), error);
    // A folder that cannot be resolved is passed over like one seen before; true lets the walk go
    // on with its neighbours.
    if (error || !visited.insert(real).second)
        return true;

    for (win::FoundFile_t found(current + L"/" + pattern); found.IsValid(); ++found)
    {
        if (Cancelled(monitor))
            return false;
        const std::wstring name = found.Name();
        if (IsDots(name) || found.IsDirectory())
            continue;
        const std::wstring path = current + L"/" + name;
        // With the root "/data", the file "/data/a/x.txt" gives "a/x.txt" and the folder "a/". For
        // a file directly in the root rfind finds nothing, npos + 1 wraps to 0 and the folder
        // stays empty.
        const std::wstring relative = path.substr(root.size() + 1);
        const std::wstring relativeFolder = relative.substr(0, relative.rfind(L'/') + 1);
        files.emplace_back(path, archiveFolder.empty() ? relativeFolder
                                                       : archiveFolder + L"/" + relativeFolder);
    }
    // Lists with "*" instead of the pattern, so a subfolder whose own name does not match is still
    // searched.
    for (win::FoundFile_t found(current + L"/*"); found.IsValid(); ++found)
    {
        if (Cancelled(monitor))
            return false;
        if (!found.IsDirectory() || IsDots(found.Name()))
            continue;
        if (!Walk(monitor, files, root, current + L"/" + found.Name(), archiveFolder, pattern,
                  visited))
            return false;
    }
    return true;
}
} // namespace

void GetAllFilesInDirectory(ProgressMonitorIntf_t* monitor, FileList_t& files,
                            const std::wstring& directory, const std::wstring& folder,
                            const std::wstring& pattern)
{
    if (directory.empty())
        return;
    // The walk cuts paths at root.size() + 1, which counts on a root without its final separator.
    const std::wstring root = RemoveTrailingSlash(directory);
    Visited_t visited;
    Walk(monitor, files, root, root, RemoveTrailingSlash(folder), pattern, visited);
}

std::wstring RemoveTrailingSlash(const std::wstring& text)
{
    if (!text.empty() && (text.back() == L'/' || text.back() == L'\\'))
        return text.substr(0, text.size() - 1);
    return text;
}

unsigned long DosDateTime(const std::tm& local)
{
    const int year = local.tm_year + 1900;
    if (year < 1980)
        return gcFirstDosTime;
    if (year > 2107)
        return gcLastDosTime;
    // 15 March 2024 gives 15 + 32 * 3 + 512 * 44 = 22639.
    const unsigned long date = static_cast<unsigned long>(local.tm_mday) +
                               32UL * static_cast<unsigned long>(local.tm_mon + 1) +
                               512UL * static_cast<unsigned long>(year - 1980);
    // 13:45:31 gives 15 + 32 * 45 + 2048 * 13 = 28079; the odd second is lost.
    const unsigned long time = static_cast<unsigned long>(local.tm_sec / 2) +
                               32UL * static_cast<unsigned long>(local.tm_min) +
                               2048UL * static_cast<unsigned long>(local.tm_hour);
    return (date << 16) | time;
}

void GetFileTime(const std::wstring& path, tm_zip& time, unsigned long& dosDate)
{
    if (!win::FileExists(path))
        throw InvalidFileException_t(__FILE__, __LINE__, path);
    const std::tm local = win::FileModificationDate(path).Local();
    time.tm_sec = static_cast<uInt>(local.tm_sec);
    time.tm_min = static_cast<uInt>(local.tm_min);
    time.tm_hour = static_cast<uInt>(local.tm_hour);
    time.tm_mday = static_cast<uInt>(local.tm_mday);
    time.tm_mon = static_cast<uInt>(local.tm_mon);
    // This field gets the full year, such as 2024, while DosDateTime takes the std::tm form and
    // adds 1900 itself.
    time.tm_year = static_cast<uInt>(local.tm_year + 1900);
    dosDate = DosDateTime(local);
}

const char* ConvertString(std::string& out, const std::wstring& in, bool noneIfEmpty)
{
    out = glo::string(in, win::SystemEncoding());
    if (noneIfEmpty && out.empty())
        return nullptr;
    // The pointer leads into out and holds only until that string is changed or destroyed.
    return out.c_str();
}
} // namespace zip
