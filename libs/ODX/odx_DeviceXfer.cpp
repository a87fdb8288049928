#include "ODX/odx_DeviceXfer.h"

#include "FIL/fil_CachedReadFile.h"
#include "FIL/fil_Exception.h"
#include "FIL/fil_File.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "MPL/media/mpl_FileMedia.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_UserDataTransfer.h"
#include "ODX/odx_WriteAccess.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_Error.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_VolumeEntry.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace odx
{
namespace
{
const std::wstring gcDeviceXferTable = L"ODX";
const std::wstring gcFileDidNotExist = L"File did not exist";

wchar_t AsciiLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

bool AsciiNoCaseEqual(const std::wstring& a, std::size_t at, const std::wstring& b)
{
    return a.size() >= at + b.size() &&
           std::equal(b.begin(), b.end(), a.begin() + static_cast<std::ptrdiff_t>(at),
                      [](wchar_t x, wchar_t y) { return AsciiLower(x) == AsciiLower(y); });
}

bool EndsWithNoCase(const std::wstring& text, const std::wstring& suffix)
{
    return text.size() >= suffix.size() &&
           AsciiNoCaseEqual(text, text.size() - suffix.size(), suffix);
}

std::wstring XferText(const std::wstring& text)
{
    return win::WResourceString_t(win::ResourceId_t(text, gcDeviceXferTable), __FILE__, __LINE__)
        .Str();
}

CommunicationsError_t Missing(std::uint16_t line)
{
    return CommunicationsError_t(__FILE__, line, XferText(gcFileDidNotExist));
}

CommunicationsError_t NoSpaceError(const char* file, std::uint16_t line, const std::wstring& device)
{
    return CommunicationsError_t(file, line, NoSpaceText(device));
}

CommunicationsError_t ReplacedFileLostError(const char* file, std::uint16_t line,
                                            const std::wstring& path, const std::wstring& device,
                                            const std::wstring& cause)
{
    const win::WResourceString_t text(
        win::ResourceId_t(L"The file %1$@ could not be written to %2$@. There was room for it "
                          L"only in place of the file of that name, which had to be removed "
                          L"first: that file is gone.",
                          gcDeviceXferTable),
        __FILE__, __LINE__);
    const std::wstring lost = text.Replace({path, device}, __FILE__, __LINE__);
    return CommunicationsError_t(file, line, cause.empty() ? lost : lost + L"\n\n" + cause);
}

CommunicationsError_t NotAFile(std::uint16_t line, const std::wstring& path)
{
    return CommunicationsError_t(__FILE__, line, XferText(L"Not a file: ") + path);
}

// Reads the source from its position in blocks into the descriptor, adding each block to the
// progress. A cancel seen after a read throws glo::Terminate_t: the copy is not complete.
void CopyBlocks(fil::FileIntf_t& source, int target, const std::wstring& targetPath,
                thr::Progress_t& progress, const thr::CancelRequested_t& cancel)
{
    std::vector<char> block(DeviceXfer_t::gcBlockSize);
    for (auto count = source.Read(block.data(), block.size()); count != 0;
         count = source.Read(block.data(), block.size()))
    {
        if (cancel())
            throw glo::Terminate_t(__FILE__, __LINE__);
        win::WriteAll(target, std::string_view(block.data(), static_cast<std::size_t>(count)),
                      targetPath);
        progress.Increment(static_cast<std::uint32_t>(count));
    }
}
} // namespace

glo::Optional_t<std::wstring> ResolvedBelowRoot(const std::wstring& rest)
{
    std::vector<std::wstring> names;
    std::size_t start = rest.starts_with(L'/') ? 1 : 0;
    while (start < rest.size())
    {
        const std::size_t slash = std::min(rest.find(L'/', start), rest.size());
        const std::wstring name = rest.substr(start, slash - start);
        if (name == L"..")
        {
            if (names.empty())
                return {};
            names.pop_back();
        }
        else if (!name.empty() && name != L".")
            names.push_back(name);
        start = slash + 1;
    }
    std::wstring joined = rest.starts_with(L'/') ? L"/" : L"";
    for (std::size_t i = 0; i < names.size(); ++i)
        joined += (i == 0 ? L"" : L"/") + names[i];
    if (!names.empty() && (rest.ends_with(L'/') || rest.ends_with(L"/.") || rest.ends_with(L"/..")))
        joined += L'/';
    return joined;
}

bool StartsWithNoCase(const std::wstring& text, const std::wstring& prefix)
{
    return AsciiNoCaseEqual(text, 0, prefix);
}

namespace
{
// Whether the path begins with the root as the system mounted it (ASCII letter case ignored).
bool BeginsWithRoot(const std::wstring& path, const std::wstring& root)
{
    return path.size() >= root.size() && StartsWithNoCase(path, root);
}

// What follows the root in a path below it, backslashes read as separators ("/./" and "//"
// collapsed); one "/" at the start is dropped where the root ends in one, which it joins.
std::wstring RestAfterRoot(const std::wstring& root, std::wstring rest)
{
    std::replace(rest.begin(), rest.end(), L'\\', L'/');
    rest = win::NormalizePath(rest);
    if (root.ends_with(L'/') && rest.starts_with(L'/'))
        rest.erase(0, 1);
    return rest;
}
} // namespace

std::wstring JoinedBelowRoot(const std::wstring& root, const std::wstring& path,
                             const std::wstring& device)
{
    // The root is the folder the system mounted the volume at, taken as it stands: a
    // backslash in it is a character of its names (an ext4 label may hold one), never a
    // separator that would lead to another folder.
    const bool below = BeginsWithRoot(path, root);
    std::wstring rest;
    if (below)
        rest = RestAfterRoot(root, path.substr(root.size()));
    else
    {
        rest = win::NormalizePath(path);
        if (!path.empty() && (path[0] == L'/' || path[0] == L'\\'))
            rest.erase(0, 1);
    }
    const glo::Optional_t<std::wstring> inside = ResolvedBelowRoot(rest);
    if (!inside.IsKnown())
        throw OutsideRootError(__FILE__, __LINE__, path, device);
    return (below ? path.substr(0, root.size()) : root) + inside.Value();
}

CommunicationsError_t OutsideRootError(const char* file, std::uint16_t line,
                                       const std::wstring& path, const std::wstring& device)
{
    const win::WResourceString_t text(
        win::ResourceId_t(L"The path %1$@ leads outside the Orvelt device %2$@.",
                          gcDeviceXferTable),
        __FILE__, __LINE__);
    return CommunicationsError_t(file, line, text.Replace({path, device}, __FILE__, __LINE__));
}

CommunicationsError_t WriteProtectedError(const char* file, std::uint16_t line,
                                          const std::wstring& path, const std::wstring& device)
{
    const win::WResourceString_t text(
        win::ResourceId_t(L"The file %1$@ could not be written.\n\nPlease check to make sure "
                          L"that the Orvelt device %2$@ is not write-protected.",
                          gcDeviceXferTable),
        __FILE__, __LINE__);
    return CommunicationsError_t(file, line, text.Replace({path, device}, __FILE__, __LINE__));
}

DeviceXfer_t::DeviceXfer_t(const std::wstring& root, const std::wstring& displayName)
    : mRoot(root), mDisplayName(displayName)
{
}

std::wstring DeviceXfer_t::AbsolutePath(const std::wstring& path) const
{
    return JoinedBelowRoot(mRoot, path, mDisplayName);
}

std::wstring DeviceXfer_t::RelativePath(const std::wstring& absolute) const
{
    return BeginsWithRoot(absolute, mRoot) ? RestAfterRoot(mRoot, absolute.substr(mRoot.size()))
                                           : win::NormalizePath(absolute);
}

CommunicationsError_t LinkRefusedError(const char* file, std::uint16_t line,
                                       const std::wstring& path, const std::wstring& device)
{
    const win::WResourceString_t text(
        win::ResourceId_t(L"The path %1$@ on the Orvelt device %2$@ is a link or leads through "
                          L"one. Links on a device are not followed.",
                          gcDeviceXferTable),
        __FILE__, __LINE__);
    return CommunicationsError_t(file, line, text.Replace({path, device}, __FILE__, __LINE__));
}

win::VolumeEntry_t DeviceXfer_t::Entry(const std::wstring& path, bool makeFolders) const
{
    // The absolute path begins with the root as given.
    return win::VolumeEntry_t(mRoot, AbsolutePath(path).substr(mRoot.size()), makeFolders);
}

std::optional<win::VolumeEntry_t> DeviceXfer_t::Reachable(const std::wstring& path) const
{
    try
    {
        return Entry(path);
    }
    catch (const win::FileNotFound_t&)
    {
        return std::nullopt;
    }
    catch (const win::FileError_t&)
    {
        return std::nullopt;
    }
}

std::optional<win::VolumeEntry_t> DeviceXfer_t::Walked(const std::wstring& path) const
{
    std::optional<win::VolumeEntry_t> entry;
    try
    {
        entry.emplace(Entry(path));
    }
    catch (const win::FileNotFound_t&)
    {
        return std::nullopt;
    }
    catch (const win::LinkRefused_t&)
    {
        throw LinkRefusedError(__FILE__, __LINE__, AbsolutePath(path), mDisplayName);
    }
    catch (const win::FileError_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, win::CauseOf(error));
    }
    if (entry->Kind() == win::EntryKind_t::eMissing)
        return std::nullopt;
    return entry;
}

win::VolumeEntry_t DeviceXfer_t::ExistingEntry(const std::wstring& path) const
{
    std::optional<win::VolumeEntry_t> entry = Walked(path);
    if (!entry)
        throw Missing(__LINE__);
    return std::move(*entry);
}

win::Descriptor_t DeviceXfer_t::OpenFile(const win::VolumeEntry_t& entry, std::uint64_t& size,
                                         bool writable) const
{
    try
    {
        return entry.OpenFile(size, writable);
    }
    catch (const win::LinkRefused_t&)
    {
        throw LinkRefusedError(__FILE__, __LINE__, entry.Path(), mDisplayName);
    }
    catch (const win::FileNotFound_t&)
    {
        throw Missing(__LINE__);
    }
    catch (const win::FileError_t&)
    {
        throw NotAFile(__LINE__, entry.Path());
    }
}

void WriteOnVolume(const std::wstring& absolute, const std::wstring& device,
                   const std::function<void()>& write)
{
    try
    {
        if (!IsWritable(absolute))
            throw win::FileWriteProtectError_t(__FILE__, __LINE__, absolute);
        write();
    }
    catch (const win::FileWriteProtectError_t&)
    {
        throw WriteProtectedError(__FILE__, __LINE__, absolute, device);
    }
    catch (const win::LinkRefused_t&)
    {
        throw LinkRefusedError(__FILE__, __LINE__, absolute, device);
    }
    catch (const win::DiskFullError_t&)
    {
        throw NoSpaceError(__FILE__, __LINE__, device);
    }
    catch (const win::FileError_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, win::FailureCause(error));
    }
    catch (const win::FileNotFound_t& error)
    {
        // The volume's root is gone: nothing is made in its place, and the folder missing is
        // told.
        std::wstring folder = error.Path();
        while (folder.size() > 1 && folder.ends_with(L'/'))
            folder.pop_back();
        throw CommunicationsError_t(
            __FILE__, __LINE__,
            win::FailureCause(win::FileError_t(
                __FILE__, __LINE__, error.Path(), ENOENT,
                win::FileRefusal_t(win::FileAction_t::eOpen, win::RefusedPlace_t::eFolder,
                                   win::RefusalWhy_t::eNotKnown, folder))));
    }
    catch (const fil::FileError_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, win::CauseOf(error));
    }
    catch (const glo::FileError_t&)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, std::wstring());
    }
}

void DeviceXfer_t::Write(const std::wstring& absolute, const std::function<void()>& write) const
{
    WriteOnVolume(absolute, mDisplayName, write);
}

void DeviceXfer_t::CreateDirectory(const std::wstring& path) const
{
    const std::wstring absolute = AbsolutePath(path);
    Write(absolute,
          [&]
          {
              const win::VolumeEntry_t entry = Entry(path, true);
              // A path ending in "/" names a folder: that one is made too.
              if (absolute.ends_with(L'/'))
                  entry.MakeFolder();
          });
}

std::wstring DeviceXfer_t::DisplayName() const
{
    return mDisplayName;
}

bool DeviceXfer_t::FileExists(const std::wstring& path) const
{
    const std::optional<win::VolumeEntry_t> entry = Reachable(path);
    return entry && entry->Kind() != win::EntryKind_t::eMissing;
}

bool DeviceXfer_t::FileExists(const std::wstring& path, const thr::CancelRequested_t&) const
{
    return FileExists(path);
}

bool DeviceXfer_t::IsDirectory(const std::wstring& path) const
{
    const std::optional<win::VolumeEntry_t> entry = Reachable(path);
    return entry && entry->Kind() == win::EntryKind_t::eFolder;
}

std::uint64_t DeviceXfer_t::FileSize(const std::wstring& path) const
{
    std::uint64_t size = 0;
    OpenFile(ExistingEntry(path), size);
    return size;
}

std::uint64_t DeviceXfer_t::DirectorySize(const std::wstring& path) const
{
    const std::optional<win::VolumeEntry_t> entry = Reachable(path);
    if (!entry || entry->Kind() != win::EntryKind_t::eFolder)
        return 0;
    try
    {
        return win::SizeBelow(entry->OpenFolder().Get());
    }
    catch (const win::FileError_t&)
    {
        return 0;
    }
}

void DeviceXfer_t::Find(const std::wstring& pattern, unsigned depth,
                        std::vector<std::wstring>& found) const
{
    const std::wstring absolute = AbsolutePath(pattern);
    const std::wstring& root = mRoot;
    const std::size_t star = absolute.find(L'*', root.size());
    if (star == std::wstring::npos)
    {
        if (FileExists(pattern))
            found.push_back(pattern);
        return;
    }
    // The text before the "*" up to its last "/" is the folder; what follows that "/" must
    // begin the rest of the path, the text after the "*" must end it.
    const std::wstring before = absolute.substr(root.size(), star - root.size());
    const std::size_t slash = before.rfind(L'/');
    const std::wstring folder = slash == std::wstring::npos ? L"" : before.substr(0, slash + 1);
    const std::wstring start = before.substr(folder.size());
    const std::wstring ending = absolute.substr(star + 1);
    const bool anyEnding = ending.empty() || ending == L".*";
    const std::optional<win::VolumeEntry_t> entry = Reachable(folder);
    if (!entry || entry->Kind() != win::EntryKind_t::eFolder)
        return;
    // The folder as spelled on disk, below the root: the start of every device path found.
    const std::wstring spelled = entry->Path().substr(std::min(root.size(), entry->Path().size()));
    const win::Descriptor_t listed = entry->OpenFolder();
    for (const std::wstring& file :
         win::ListFilesBelow(listed.Get(), depth, win::SystemFolderNameIgnores()))
        if (StartsWithNoCase(file, start) && (anyEnding || EndsWithNoCase(file, ending)))
            found.push_back(spelled + file);
}

void DeviceXfer_t::FindFiles(const std::wstring& pattern, std::vector<std::wstring>& found) const
{
    Find(pattern, gcFindDepth, found);
}

void DeviceXfer_t::RecursiveFindFiles(const std::wstring& pattern,
                                      std::vector<std::wstring>& found) const
{
    Find(pattern, gcRecursiveFindDepth, found);
}

void DeviceXfer_t::RecursiveFindFiles(const std::wstring& pattern, const thr::CancelRequested_t&,
                                      std::vector<std::wstring>& found) const
{
    RecursiveFindFiles(pattern, found);
}

std::uint64_t DeviceXfer_t::FreeSpace() const
{
    try
    {
        return win::GetFreeDiskSpace(mRoot);
    }
    catch (const win::Error_t&)
    {
        return 0;
    }
    catch (const win::FileNotFound_t&)
    {
        return 0;
    }
}

std::uint64_t DeviceXfer_t::FreeSpace(const std::wstring& path) const
{
    const std::optional<win::VolumeEntry_t> entry = Reachable(path);
    return FreeSpace() + (entry ? entry->Freed() : 0);
}

glo::SmartPtr_t<dsk::Media_t> DeviceXfer_t::MediaPointer(const std::wstring& path, bool readOnly,
                                                         const std::wstring&,
                                                         const thr::CancelRequested_t& cancel) const
{
    const std::optional<win::VolumeEntry_t> entry = Walked(path);
    if (!entry)
        throw FileNotFound_t(__FILE__, __LINE__, L"");
    // As for every other read: a link (which could lead off the volume) or anything but a
    // regular file is no image.
    std::uint64_t size = 0;
    win::Descriptor_t file = OpenFile(*entry, size, !readOnly);
    try
    {
        return glo::SmartPtr_t<dsk::Media_t>(
            new mpl::FileMedia_t(file.Release(), entry->Path(), readOnly, cancel));
    }
    catch (const fil::FileError_t&)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, L"");
    }
}

glo::Time_t DeviceXfer_t::ModificationDate(const std::wstring& path) const
{
    return ExistingEntry(path).Status().modified;
}

bool DeviceXfer_t::ModificationDate(const std::wstring& path, const glo::Time_t& time) const
{
    return ExistingEntry(path).SetModified(time);
}

glo::Time_t DeviceXfer_t::CreationDate(const std::wstring& path) const
{
    return ExistingEntry(path).Status().created;
}

bool DeviceXfer_t::CreationDate(const std::wstring& path, const glo::Time_t&) const
{
    ExistingEntry(path);
    return false;
}

void DeviceXfer_t::ReceiveFile(const std::wstring& devicePath, const std::wstring& localPath,
                               XferProgress_t& progress, thr::CancelRequested_t& cancel) const
{
    const win::VolumeEntry_t entry = ExistingEntry(devicePath);
    std::uint64_t size = 0;
    win::Descriptor_t file = OpenFile(entry, size);
    try
    {
        fil::File_t source;
        source.Open(file.Release(), entry.Path(), fil::File_t::eRead);
        // The progress counts in 32 bits: a larger file fills the bar before its end.
        const std::uint64_t total =
            std::min<std::uint64_t>(size + 2, std::numeric_limits<std::uint32_t>::max());
        progress.Phase(thr::TransferPhase_t::eFileCopy, static_cast<std::uint32_t>(total));
        win::EnsureValidPath(localPath);
        win::SafeReplace(localPath, [&](int target)
                         { CopyBlocks(source, target, localPath, progress, cancel); });
    }
    catch (const fil::FileError_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, win::CauseOf(error));
    }
    catch (const win::FileError_t& error)
    {
        throw CommunicationsError_t(__FILE__, __LINE__, win::CauseOf(error));
    }
}

void DeviceXfer_t::ReceiveFileIfNeeded(const std::wstring&, XferProgress_t&,
                                       thr::CancelRequested_t&) const
{
}

void DeviceXfer_t::RemoveFile(const std::wstring& path) const
{
    const std::wstring absolute = AbsolutePath(path);
    Write(absolute,
          [&]
          {
              // Nothing when nothing is there; a link on the way is refused.
              try
              {
                  Entry(path).Remove();
              }
              catch (const win::FileNotFound_t&)
              {
              }
          });
}

void DeviceXfer_t::RemoveFolderAndContents(const std::wstring& path) const
{
    const std::wstring absolute = AbsolutePath(path);
    Write(absolute,
          [&]
          {
              // Nothing when nothing is there; a link on the way is refused.
              try
              {
                  Entry(path).RemoveWithContents();
              }
              catch (const win::FileNotFound_t&)
              {
              }
          });
}

void DeviceXfer_t::SendFile(fil::File_t& source, const std::wstring& path, XferProgress_t& progress,
                            thr::CancelRequested_t& cancel) const
{
    CreateDirectory(path);
    const std::wstring absolute = AbsolutePath(path);
    const std::uint64_t size = source.Size() - std::min(source.Size(), source.CurrentPosition());
    Write(absolute,
          [&]
          {
              const win::VolumeEntry_t entry = Entry(path, true);
              std::uint64_t free = FreeSpace();
              // A send ended in its middle may have left its hidden file beside the name,
              // holding the room the new file needs: the write would remove it, but the room
              // is counted first.
              if (size > free)
              {
                  entry.RemoveLeftovers();
                  free = FreeSpace();
              }
              // What removing the old file gives back is asked only when it is needed.
              if (size > free && size > free + entry.Freed())
                  throw NoSpaceError(__FILE__, __LINE__, mDisplayName);
              if (size <= free)
                  entry.Replace([&](int target)
                                { CopyBlocks(source, target, entry.Path(), progress, cancel); });
              else
                  SendInPlace(source, entry, progress, cancel);
          });
}

void DeviceXfer_t::SendInPlace(fil::File_t& source, const win::VolumeEntry_t& entry,
                               XferProgress_t& progress, thr::CancelRequested_t& cancel) const
{
    // The new file fits only where the old one is: the old one goes first, and whatever
    // stops the copy after that is told as the loss of the old file, never as a plain
    // cancel or an empty failure. The new file is written as a replacement with nothing left
    // to replace (a hidden file renamed over the name when whole), so that no end, SIGKILL
    // included, leaves a cut file under the name.
    entry.Remove();
    try
    {
        entry.Replace([&](int target)
                      { CopyBlocks(source, target, entry.Path(), progress, cancel); });
    }
    catch (const glo::Exception_t& error)
    {
        // The hidden file is gone whatever happened; the loss of the old one is what to tell,
        // then what stopped the copy unless the user did.
        const bool cancelled = dynamic_cast<const glo::Terminate_t*>(&error) != nullptr;
        const std::wstring cause = cancelled ? std::wstring() : win::CauseOf(error);
        throw ReplacedFileLostError(__FILE__, __LINE__, entry.Path(), mDisplayName, cause);
    }
}

glo::SmartPtr_t<fil::FileIntf_t> DeviceXfer_t::OpenReadOnlyFile(const std::wstring& path) const
{
    const std::optional<win::VolumeEntry_t> entry = Reachable(path);
    if (!entry)
        return glo::SmartPtr_t<fil::FileIntf_t>();
    try
    {
        std::uint64_t size = 0;
        win::Descriptor_t file = entry->OpenFile(size);
        auto* cached = new fil::CachedReadFile_t();
        const glo::SmartPtr_t<fil::FileIntf_t> owner(cached);
        cached->Open(file.Release(), entry->Path());
        return owner;
    }
    catch (const win::FileError_t&)
    {
        return glo::SmartPtr_t<fil::FileIntf_t>();
    }
    catch (const win::FileNotFound_t&)
    {
        return glo::SmartPtr_t<fil::FileIntf_t>();
    }
    catch (const fil::FileError_t&)
    {
        return glo::SmartPtr_t<fil::FileIntf_t>();
    }
}

win::Descriptor_t DeviceXfer_t::OpenFileForReading(const std::wstring& path, XferProgress_t&,
                                                   thr::CancelRequested_t&) const
{
    std::uint64_t size = 0;
    return OpenFile(ExistingEntry(path), size);
}
} // namespace odx
