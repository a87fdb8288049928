#include "ODX/odx_CopyFile.h"

#include "FIL/fil_Exception.h"
#include "FIL/fil_File.h"
#include "GLO/glo_Exception.h"
#include "ODX/linux/iom_MountInfo.h"
#include "ODX/odx_Exception.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FoundFile.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_VolumeEntry.h"

#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace odx
{
namespace
{
const std::wstring gcTable = L"ODX_mac";

// The texts of a copy in the words of where it goes: onto a device (a volume root given), or
// into a folder of the computer. Where a text has a place (%1$@), the destination's path or,
// for the space, its folder goes there.
struct Words_t
{
    const wchar_t* notFound;
    const wchar_t* sourceNotFound;
    const wchar_t* noSpace;
    const wchar_t* cannotDelete;
    const wchar_t* cannotCreate;
    const wchar_t* cannotCopy;
    const wchar_t* oldFileGone;
};

const Words_t gcDeviceWords = {
    L"The device could not be found.  Please confirm that the device is plugged in and turned "
    L"on and try again.",
    L"There was a problem opening the file to be transferred to the device.",
    L"There is not enough free space on the device to continue with the update.",
    L"There was a problem deleting a pre-existing file on the device.",
    L"There was a problem creating a file on the device.  Please confirm that the device is "
    L"plugged in and turned on and try again.",
    L"There was a problem copying a file to the device.  Please confirm that the device is "
    L"plugged in and turned on and try again.",
    L"The file %1$@ could not be written to the device. There was room for it only in place of "
    L"the file of that name, which had to be removed first: that file is gone.",
};

const Words_t gcFolderWords = {
    L"The folder for %1$@ could not be found.",
    L"There was a problem opening the file to be saved.",
    L"There is not enough free space in the folder %1$@ to save the file.",
    L"There was a problem deleting the file %1$@ that was there before.",
    L"There was a problem creating the file %1$@.",
    L"There was a problem writing the file %1$@.",
    L"The file %1$@ could not be written. There was room for it only in place of the file of "
    L"that name, which had to be removed first: that file is gone.",
};

const Words_t& WordsFor(const std::optional<std::wstring>& volumeRoot)
{
    return volumeRoot ? gcDeviceWords : gcFolderWords;
}

const std::wstring gcOutsideDevice = L"The file %1$@ does not lie on the device.";

FreeSpaceQuery_t& FreeSpaceQuery()
{
    static FreeSpaceQuery_t query;
    return query;
}

MountPointCheck_t& MountPointCheck()
{
    static MountPointCheck_t check;
    return check;
}

// Set by a quit of the program, read by the copies of any thread.
std::atomic<bool> gQuitting{false};

// The text with the value in its place, if it has one.
std::wstring Localized(const std::wstring& text, const std::wstring& value)
{
    const win::WResourceString_t localized(win::ResourceId_t(text, gcTable), __FILE__, __LINE__);
    if (text.find(L"%1$@") == std::wstring::npos)
        return localized.Str();
    return localized.Replace(value, __FILE__, __LINE__);
}

// The failure's text, then its cause (when there is one) after an empty line.
Exception_t Failure(std::uint16_t line, const std::wstring& text, const std::wstring& value,
                    const std::wstring& cause = std::wstring())
{
    const std::wstring worded = Localized(text, value);
    return Exception_t(__FILE__, line, cause.empty() ? worded : worded + L"\n\n" + cause);
}

std::uint64_t FreeSpace(const std::wstring& folder)
{
    return FreeSpaceQuery() ? FreeSpaceQuery()(folder) : win::GetFreeDiskSpace(folder);
}

bool MountedAt(const std::wstring& folder)
{
    return MountPointCheck() ? MountPointCheck()(folder) : IsMountPoint(folder);
}

std::wstring FolderOf(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos)
        return L".";
    return slash == 0 ? L"/" : path.substr(0, slash);
}

// The nearest folder on the way up from the path that exists; empty when a file is in the
// way.
std::wstring NearestExisting(std::wstring path)
{
    while (!win::DirectoryExists(path))
    {
        if (win::FileExists(path) || path == L"/")
            return std::wstring();
        path = FolderOf(path);
    }
    return path;
}

Exception_t OutsideDevice(std::uint16_t line, const std::wstring& destination)
{
    return Exception_t(
        __FILE__, line,
        win::WResourceString_t(win::ResourceId_t(gcOutsideDevice, gcTable), __FILE__, __LINE__)
            .Replace(destination, __FILE__, __LINE__));
}

// Step 1: the place the destination goes to.
void CheckDevice(const std::wstring& destination, const std::optional<std::wstring>& volumeRoot)
{
    const Words_t& words = WordsFor(volumeRoot);
    const bool absolute =
        destination.starts_with(L'/') && destination.size() > 1 && !destination.ends_with(L'/');
    if (!absolute)
        throw Failure(__LINE__, words.notFound, destination);
    if (volumeRoot)
    {
        CheckVolume(*volumeRoot);
        if (!win::LiesStrictlyInside(*volumeRoot, destination))
            throw OutsideDevice(__LINE__, destination);
    }
    if (NearestExisting(FolderOf(destination)).empty())
        throw Failure(__LINE__, words.notFound, destination);
}

// Where the copy goes: on a volume, the entry walked to from its root without following links
// (win_VolumeEntry.h), whose folder every later step uses; in a folder of the computer, the
// path.
class Destination_t
{
public:
    // Makes the folders on the way.
    Destination_t(const std::wstring& path, const std::optional<std::wstring>& volumeRoot)
        : mPath(path)
    {
        if (!volumeRoot)
        {
            win::EnsureValidPath(path);
            return;
        }
        std::wstring root = *volumeRoot;
        while (root.size() > 1 && root.ends_with(L'/'))
            root.pop_back();
        const std::filesystem::path below = win::FsPath(path).lexically_relative(win::FsPath(root));
        // Inside only once links are resolved: the walk would refuse it anyway.
        if (below.empty() || *below.begin() == "..")
            throw OutsideDevice(__LINE__, path);
        mEntry.emplace(root.ends_with(L'/') ? root : root + L"/", win::WidePath(below), true);
    }

    win::EntryKind_t Kind() const
    {
        if (mEntry)
            return mEntry->Kind();
        std::error_code error;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(win::FsPath(mPath), error)))
            return win::EntryKind_t::eLink;
        if (win::IsDirectory(mPath))
            return win::EntryKind_t::eFolder;
        return win::FileExists(mPath) ? win::EntryKind_t::eFile : win::EntryKind_t::eMissing;
    }
    // What removing the old file gives back to the volume.
    std::uint64_t Freed() const { return mEntry ? mEntry->Freed() : win::FreedByRemoving(mPath); }
    void Replace(const win::FileWriter_t& writer) const
    {
        if (mEntry)
            mEntry->Replace(writer);
        else
            win::SafeReplace(mPath, writer);
    }
    // What copies of the name that ended without their end left beside it.
    void RemoveLeftovers() const
    {
        if (mEntry)
            mEntry->RemoveLeftovers();
        else
            win::RemoveLeftovers(mPath);
    }
    void Remove() const
    {
        if (mEntry)
            mEntry->Remove();
        else
            win::RemoveFile(mPath);
    }
    const std::wstring& Path() const { return mPath; }

private:
    std::wstring mPath;
    std::optional<win::VolumeEntry_t> mEntry;
};

using Write_t = std::function<void(const char* data, std::size_t count)>;

// Whether a quit takes the copy back before its next pass.
enum class AtQuit_t
{
    eTakeBack,
    eFinish
};

// The copy loop: the cancel test, then one pass of up to a chunk, until a short read.
void CopyChunks(fil::File_t& source, const Write_t& write, XferProgress_t& progress,
                const thr::CancelRequested_t& cancel, AtQuit_t atQuit)
{
    std::vector<char> chunk(gcCopyChunk);
    for (;;)
    {
        if (cancel() || (atQuit == AtQuit_t::eTakeBack && gQuitting))
            throw glo::Terminate_t(__FILE__, __LINE__);
        const auto count = static_cast<std::size_t>(source.Read(chunk.data(), chunk.size()));
        write(chunk.data(), count);
        progress.Increment(static_cast<std::uint32_t>(count));
        if (count < chunk.size())
            return;
    }
}

// The old file stays until the new one is complete.
void CopyBeside(fil::File_t& source, const Destination_t& destination, const Words_t& words,
                XferProgress_t& progress, const thr::CancelRequested_t& cancel)
{
    const std::wstring& path = destination.Path();
    destination.Replace(
        [&](int target)
        {
            try
            {
                CopyChunks(
                    source,
                    [&](const char* data, std::size_t count)
                    { win::WriteAll(target, std::string_view(data, count), path); },
                    progress, cancel, AtQuit_t::eTakeBack);
            }
            catch (const glo::Terminate_t&)
            {
                throw;
            }
            catch (const glo::Exception_t& error)
            {
                throw Failure(__LINE__, words.cannotCopy, path, win::CauseOf(error));
            }
        });
}

// Space only after the old file is gone: delete it, then write the new file as a copy beside
// does (a hidden file renamed over the name when whole), with no old file left to keep. Once
// the old file is gone, whatever stops the copy (a cancel included) is told as its loss, with
// the cause; a quit no longer stops it, since stopping could only lose the file. A failure
// removes what was written.
void CopyInPlace(fil::File_t& source, const Destination_t& destination, bool replaces,
                 const Words_t& words, XferProgress_t& progress,
                 const thr::CancelRequested_t& cancel)
{
    const std::wstring& path = destination.Path();
    // Before the old file goes, a quit still leaves it whole.
    if (gQuitting)
        throw glo::Terminate_t(__FILE__, __LINE__);
    if (replaces)
    {
        try
        {
            destination.Remove();
        }
        catch (const glo::Exception_t& error)
        {
            throw Failure(__LINE__, words.cannotDelete, path, win::CauseOf(error));
        }
    }
    // Until the writer runs, what fails is the making of the new file.
    bool writing = false;
    try
    {
        destination.Replace(
            [&](int target)
            {
                writing = true;
                CopyChunks(
                    source,
                    [&](const char* data, std::size_t count)
                    { win::WriteAll(target, std::string_view(data, count), path); },
                    progress, cancel, AtQuit_t::eFinish);
            });
    }
    catch (const glo::Terminate_t&)
    {
        if (!replaces)
            throw;
        throw Failure(__LINE__, words.oldFileGone, path);
    }
    catch (const glo::Exception_t& error)
    {
        const wchar_t* failure =
            replaces ? words.oldFileGone : (writing ? words.cannotCopy : words.cannotCreate);
        throw Failure(__LINE__, failure, path, win::CauseOf(error));
    }
}
} // namespace

void CopyFile(const std::wstring& source, const std::wstring& destination, XferProgress_t& progress,
              const thr::CancelRequested_t& cancel, const std::optional<std::wstring>& volumeRoot)
{
    const Words_t& words = WordsFor(volumeRoot);
    CheckDevice(destination, volumeRoot);

    // The source's folder is searched for its name without regard to case.
    const win::FoundFile_t found(source);
    if (!found.IsValid() || found.IsDirectory())
        throw Failure(__LINE__, words.sourceNotFound, source);
    const std::wstring sourcePath = FolderOf(source) + L"/" + found.Name();
    const std::uint64_t size = win::FileSize(sourcePath);
    if (size >= gcCopyLimit)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    if (win::IsDirectory(destination))
        throw Failure(__LINE__, words.cannotCreate, destination);

    const Destination_t target(destination, volumeRoot);
    const win::EntryKind_t kind = target.Kind();
    if (kind == win::EntryKind_t::eFolder)
        throw Failure(__LINE__, words.cannotCreate, destination);
    if (kind == win::EntryKind_t::eLink)
        throw win::LinkRefused_t(__FILE__, __LINE__, destination);
    const bool replaces = kind != win::EntryKind_t::eMissing;
    std::uint64_t free = FreeSpace(FolderOf(destination));
    // A copy ended in its middle may have left the room beside the name; the write would
    // remove that, but the room is counted first.
    if (size > free)
    {
        target.RemoveLeftovers();
        free = FreeSpace(FolderOf(destination));
    }
    // What removing the old file gives back is asked only when it is needed.
    if (size > free && free + target.Freed() < size)
        throw Failure(__LINE__, words.noSpace, FolderOf(destination));

    fil::File_t input;
    try
    {
        input.Open(sourcePath, fil::File_t::eRead, fil::File_t::eShareRead);
    }
    catch (const fil::FilePermissionError_t&)
    {
        throw win::FileError_t(__FILE__, __LINE__, sourcePath, EACCES,
                               {win::FileAction_t::eRead, win::RefusedPlace_t::eSource});
    }
    catch (const glo::Exception_t&)
    {
        throw glo::FileError_t(__FILE__, __LINE__, sourcePath);
    }

    progress.Phase(thr::TransferPhase_t::eFileCopy, static_cast<std::uint32_t>(size));
    if (size <= free)
        CopyBeside(input, target, words, progress, cancel);
    else
        CopyInPlace(input, target, replaces, words, progress, cancel);
}

void EndCopiesForQuit()
{
    gQuitting = true;
}

void CheckVolume(const std::wstring& volumeRoot, const std::optional<RootIdentity_t>& kept)
{
    if (!win::DirectoryExists(volumeRoot) || !MountedAt(volumeRoot))
        throw Failure(__LINE__, gcDeviceWords.notFound, volumeRoot);
    if (kept)
        if (const std::optional<RootIdentity_t> now = RootIdentityOf(volumeRoot);
            !now || !SameRoot(*now, *kept))
            throw Failure(__LINE__, gcDeviceWords.notFound, volumeRoot);
}

FreeSpaceQuery_t SetFreeSpaceQuery(FreeSpaceQuery_t query)
{
    return std::exchange(FreeSpaceQuery(), std::move(query));
}

MountPointCheck_t SetMountPointCheck(MountPointCheck_t check)
{
    return std::exchange(MountPointCheck(), std::move(check));
}

bool IsMountPoint(const std::wstring& folder)
{
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(win::FsPath(folder), error);
    if (error)
        return false;
    // Another file system than the parent's, or a root (whose ".." is itself, as inside a
    // chroot, whose root no line of the table names).
    struct stat here = {};
    struct stat parent = {};
    if (::stat(resolved.c_str(), &here) != 0 || ::stat((resolved / "..").c_str(), &parent) != 0)
        return false;
    if (here.st_dev != parent.st_dev || here.st_ino == parent.st_ino)
        return true;
    // A bind mount keeps its file system: the table names it.
    std::ifstream table("/proc/self/mountinfo");
    for (std::string line; std::getline(table, line);)
    {
        const std::optional<iom::MountEntry_t> entry = iom::ParseMountInfoLine(line);
        if (entry && std::filesystem::path(entry->mountPoint) == resolved)
            return true;
    }
    return false;
}
} // namespace odx
