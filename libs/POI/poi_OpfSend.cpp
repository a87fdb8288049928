#include "POI/poi_OpfSend.h"

#include "FIL/fil_File.h"
#include "ODX/odx_CopyFile.h"
#include "ODX/odx_DeviceXfer.h"
#include "ODX/odx_FileLocationIntf.h"
#include "ODX/odx_Identifiers.h"
#include "POI/poi_Exception.h"
#include "POI/poi_Localized.h"
#include "POI/poi_OpfFormat.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FilenamesOnDisk.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_VolumeEntry.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

namespace poi
{
namespace
{
const std::wstring gcOpfExtension = L"opf";
// Files and folders left unsearched, named one by one for each cause; the rest are counted.
constexpr std::size_t gcMaxNamedLeft = 10;

std::wstring SendFolderOf(const std::wstring& path)
{
    const std::size_t slash = path.rfind(L'/');
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// The path spelled as the disk spells it, as far as it exists: the longest part of it that is
// there, and the rest as given.
std::wstring DiskSpelling(const std::wstring& path, win::FilenamesOnDisk_t& spell)
{
    for (std::wstring there = path; !there.empty();)
    {
        try
        {
            return spell(there) + path.substr(there.size());
        }
        catch (const win::FileNotFound_t&)
        {
        }
        const std::wstring folder = SendFolderOf(there);
        if (folder == there)
            break;
        there = folder;
    }
    return path;
}

std::wstring DiskSpelling(const std::wstring& path)
{
    win::FilenamesOnDisk_t spell;
    return DiskSpelling(path, spell);
}

// The refusal names the work: "... cannot be loaded onto %1$@ yet." or "... removed from".
odx::DeviceXferIntf_t& DeviceFileAccess(odx::Device_t& device, const wchar_t* refusal,
                                        std::uint16_t line)
{
    if (!device.SupportsFileIntf())
        throw Exception_t(__FILE__, line, Localized(refusal, {device.DisplayName()}));
    return device.GetFileXferIntf();
}

// The folders custom POI files may be removed from, spelled as on the disk: the fixed one
// and the description's.
std::vector<std::wstring> PoiFolders(odx::Device_t& device, const odx::DeviceXferIntf_t& xfer)
{
    std::vector<std::wstring> folders = {
        DiskSpelling(xfer.AbsolutePath(odx::CustomPoiFolderPath()))};
    const std::wstring described = device.GetFileLocationIntf().LocationForXfer(
        odx::gcCustomPOI, odx::gcOPF, odx::CustomPoiFolderPath(), odx::gcCustomPoiDefaultName,
        odx::XferDirection_t::eToDevice);
    if (!described.empty())
        folders.push_back(DiskSpelling(xfer.AbsolutePath(SendFolderOf(described))));
    return folders;
}

// The existing files that may be custom POI files, as absolute paths without repeats.
std::vector<std::wstring> RemovalCandidates(odx::Device_t& device,
                                            const odx::DeviceXferIntf_t& xfer)
{
    std::vector<std::wstring> candidates;
    std::unordered_set<std::wstring> seen;
    // Each folder read once, however many files it holds.
    win::FilenamesOnDisk_t spell;
    for (const std::wstring& path : device.CustomPoiLocations())
    {
        // The default entry names a file that may not be there.
        if (!xfer.FileExists(path) || xfer.IsDirectory(path))
            continue;
        const std::wstring absolute = DiskSpelling(xfer.AbsolutePath(path), spell);
        if (seen.insert(absolute).second)
            candidates.push_back(absolute);
    }
    return candidates;
}

bool EndsWithOpf(const std::wstring& path)
{
    if (path.size() < 4)
        return false;
    std::wstring ending = path.substr(path.size() - 4);
    for (wchar_t& c : ending)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return ending == L"." + gcOpfExtension;
}

// The folder on this computer that holds the device's files: a mounted volume's root, or a
// device folder kept on disk; empty for a device reached through a protocol.
std::wstring LocalRoot(const odx::Device_t& device, const odx::DeviceXferIntf_t& xfer)
{
    if (std::wstring root = device.MountedVolumeRoot(); !root.empty())
        return root;
    return xfer.LocalRoot();
}

// Throws unless the device's files are still where they were: a mounted volume's root a
// mount point (odx::CheckVolume), a device folder kept on disk a folder, either the folder of
// the identity kept where one is.
void CheckStillThere(const odx::Device_t& device, const std::wstring& root, const KeptRoot_t& kept)
{
    if (!device.MountedVolumeRoot().empty())
        odx::CheckVolume(root, kept);
    else if (const KeptRoot_t now = root.empty() ? KeptRoot_t() : odx::RootIdentityOf(root);
             !root.empty() && (!now || (kept && !odx::SameRoot(*now, *kept))))
        throw Exception_t(
            __FILE__, __LINE__,
            Localized(L"The folder %1$@ of %2$@ is no longer there.",
                      {root.substr(0, root.find_last_not_of(L'/') + 1), device.DisplayName()}));
}

// The line for a file or folder below the POI folders whose name is not UTF-8 text, shown
// with its path; none for a folder the search for custom POI files would not enter, nor for
// a file of another kind.
std::wstring NotUtf8Line(const std::wstring& path, const std::wstring& name)
{
    if (!path.ends_with(L'/'))
        return EndsWithOpf(path)
                   ? Localized(L"%1$@ was left on the device: its name is not UTF-8 text; remove "
                               L"it by hand or rename it.",
                               {path})
                   : std::wstring();
    // A folder listed at depth n is entered while n is below the search's depth.
    if (static_cast<std::size_t>(std::count(name.begin(), name.end(), L'/')) >=
        odx::DeviceXfer_t::gcRecursiveFindDepth)
        return std::wstring();
    return Localized(L"%1$@ may hold custom POI files, which were left on the device: the "
                     L"folder's name is not UTF-8 text, so it was not searched; rename it, or "
                     L"remove them by hand.",
                     {path});
}

// The first few lines, one counting the rest.
std::wstring CappedLines(const std::vector<std::wstring>& lines, const wchar_t* more)
{
    std::wstring text;
    for (std::size_t i = 0; i < lines.size() && i < gcMaxNamedLeft; ++i)
        text += (text.empty() ? L"" : L"\n") + lines[i];
    if (lines.size() > gcMaxNamedLeft)
        text += L"\n" + Localized(more, {LocalizedCount(lines.size() - gcMaxNamedLeft)});
    return text;
}

std::wstring LinkLine(const std::wstring& path)
{
    return Localized(L"%1$@ is a link, which is neither followed nor replaced.", {path});
}

// What below the POI folders no search reaches, so that no removal can take it: the files
// and folders whose names are not UTF-8 text, which no wide path names, the folders below
// them that cannot be read, and the links that stand for a POI folder or a POI file, each
// group told by its first few and counted. The folders are reached from the root without
// following links.
std::wstring Unsearched(const std::wstring& root, const odx::DeviceXferIntf_t& xfer,
                        const std::vector<std::wstring>& folders)
{
    std::vector<std::wstring> notUtf8;
    std::vector<std::wstring> unread;
    std::vector<std::wstring> linked;
    std::set<std::wstring> seen;
    const auto link = [&](const std::wstring& path)
    {
        if (seen.insert(path).second)
            linked.push_back(LinkLine(path));
    };
    for (const std::wstring& folder : folders)
    {
        const std::wstring prefix = folder.ends_with(L'/') ? folder : folder + L"/";
        std::vector<std::wstring> names;
        std::vector<std::wstring> shut;
        std::vector<std::wstring> links;
        try
        {
            const win::VolumeEntry_t entry(win::NormalizePath(root), xfer.RelativePath(folder),
                                           false);
            if (entry.Kind() == win::EntryKind_t::eLink)
                link(entry.Path());
            if (entry.Kind() != win::EntryKind_t::eFolder)
                continue;
            win::ListFilesBelow(entry.OpenFolder().Get(), odx::DeviceXfer_t::gcRecursiveFindDepth,
                                win::SystemFolderNameIgnores(), &names, &shut, &links);
        }
        catch (const win::LinkRefused_t& error)
        {
            // A folder on the way is a link: named, since no search went past it.
            link(error.Path());
            continue;
        }
        catch (const glo::Exception_t&)
        {
            // Not there, or not reached: the search for the files to remove, which met it
            // first, told it.
            continue;
        }
        for (const std::wstring& name : links)
            if (EndsWithOpf(name))
                link(prefix + name);
        for (const std::wstring& name : names)
        {
            const std::wstring line = NotUtf8Line(prefix + name, name);
            if (!line.empty() && seen.insert(prefix + name).second)
                notUtf8.push_back(line);
        }
        for (const std::wstring& name : shut)
            if (seen.insert(prefix + name).second)
                unread.push_back(Localized(L"%1$@ could not be read: the custom POI files it "
                                           L"may hold were left on the device.",
                                           {prefix + name}));
    }
    std::wstring text;
    for (const std::wstring& group :
         {CappedLines(notUtf8, L"%1$@ more were left, their names not UTF-8 text either."),
          CappedLines(unread, L"%1$@ more folders could not be read either."),
          CappedLines(linked, L"%1$@ more links were left, neither followed nor replaced.")})
        if (!group.empty())
            text += (text.empty() ? L"" : L"\n") + group;
    return text;
}

bool MadeByUs(const std::wstring& path)
{
    try
    {
        return ReadOpfFile(path, true).mHeader.mCreator == gcOpfCreator;
    }
    catch (const glo::Exception_t&)
    {
        // Unreadable or foreign: not ours to delete.
        return false;
    }
}

// Removes the file when it is ours, once the device is still there (stillThere throws
// otherwise); the failure text, or empty.
std::wstring RemoveIfOurs(odx::DeviceXferIntf_t& xfer, const std::vector<std::wstring>& folders,
                          const std::wstring& path, odx::XferProgress_t& progress,
                          thr::CancelRequested_t& cancel, const std::function<void()>& stillThere)
{
    // Nothing is read or taken from another folder that came to stand at the device's place:
    // the removal ends at the first file after it came.
    stillThere();
    const bool inside =
        std::any_of(folders.begin(), folders.end(),
                    [&path](const std::wstring& folder) { return win::LiesInside(folder, path); });
    if (!inside)
        return Localized(L"%1$@ lies outside the device's POI folder and was not removed.", {path});
    xfer.ReceiveFileIfNeeded(path, progress, cancel);
    if (!MadeByUs(path))
        return std::wstring();
    // Nor from one that came while the file was read.
    stillThere();
    try
    {
        xfer.RemoveFile(path);
    }
    catch (const glo::Exception_t& error)
    {
        // One line: each run of line breaks in the reason becomes a space.
        std::wstring failure = Localized(L"%1$@ could not be removed.", {path});
        bool gap = false;
        for (const wchar_t c : L"\n" + win::CauseOf(error))
        {
            if (c != L'\n')
                failure += c;
            else if (!gap)
                failure += L' ';
            gap = c == L'\n';
        }
        return failure;
    }
    return std::wstring();
}
} // namespace

void SavePoi(const std::wstring& source, const std::wstring& base, const thr::CancelRequested_t&,
             odx::XferProgress_t& progress)
{
    const thr::CancelRequestedFunctor_t own(nullptr);
    odx::CopyFile(source, base + L"." + gcOpfExtension, progress, own);
}

void SendOpfFile(const std::wstring& temp, odx::Device_t& device, const std::wstring& name,
                 odx::XferProgress_t& progress, thr::CancelRequested_t& cancel)
{
    odx::DeviceXferIntf_t& xfer =
        DeviceFileAccess(device, L"Custom POI files cannot be loaded onto %1$@ yet.", __LINE__);
    const std::wstring location = CustomPoiLocation(device, name);
    if (const std::wstring root = device.MountedVolumeRoot(); !root.empty())
    {
        // Nothing is made on a volume that is gone.
        odx::CheckVolume(root);
        const std::wstring absolute = xfer.AbsolutePath(location);
        xfer.CreateDirectory(location);
        odx::CopyFile(temp, DiskSpelling(absolute), progress, cancel, root);
        return;
    }
    fil::File_t source(temp, fil::File_t::eRead, fil::File_t::eShareRead);
    const std::uint64_t size = source.Size();
    if (size >= odx::gcCopyLimit)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    progress.Phase(thr::TransferPhase_t::eFileCopy, static_cast<std::uint32_t>(size));
    xfer.SendFile(source, location, progress, cancel);
    if (cancel())
    {
        xfer.RemoveFile(location);
        throw glo::Terminate_t(__FILE__, __LINE__);
    }
}

std::wstring RemoveOpfFiles(odx::Device_t& device, odx::XferProgress_t& progress,
                            thr::CancelRequested_t& cancel, const KeptRoot_t& kept)
{
    odx::DeviceXferIntf_t& xfer =
        DeviceFileAccess(device, L"Custom POI files cannot be removed from %1$@ yet.", __LINE__);
    // A volume that is gone has nothing removed: that is no success. The device is the folder
    // first met, wherever its path leads later.
    const std::wstring root = LocalRoot(device, xfer);
    const KeptRoot_t identity = kept || root.empty() ? kept : odx::RootIdentityOf(root);
    CheckStillThere(device, root, identity);
    const std::vector<std::wstring> folders = PoiFolders(device, xfer);
    const std::vector<std::wstring> candidates = RemovalCandidates(device, xfer);
    progress.Phase(thr::TransferPhase_t::eFinalizing,
                   static_cast<std::uint32_t>(candidates.size()));
    std::wstring failures;
    for (const std::wstring& path : candidates)
    {
        if (cancel())
            throw glo::Terminate_t(__FILE__, __LINE__);
        const std::wstring failure = RemoveIfOurs(xfer, folders, path, progress, cancel,
                                                  [&] { CheckStillThere(device, root, identity); });
        if (!failure.empty())
            failures += (failures.empty() ? L"" : L"\n") + failure;
        progress.Increment(1);
    }
    if (const std::wstring left = root.empty() ? std::wstring() : Unsearched(root, xfer, folders);
        !left.empty())
        failures += (failures.empty() ? L"" : L"\n") + left;
    // A volume that went during the removal took with it what the removal seemed to find or
    // remove: a file missing from it reads as nothing there.
    CheckStillThere(device, root, identity);
    return failures;
}

PoiListing_t CustomPoiFiles(odx::Device_t& device)
{
    PoiListing_t listing;
    if (!device.SupportsFileIntf())
        return listing;
    const odx::DeviceXferIntf_t& xfer = device.GetFileXferIntf();
    // A volume that is gone would list nothing, as if it held nothing.
    const std::wstring root = LocalRoot(device, xfer);
    if (!root.empty())
        listing.root = odx::RootIdentityOf(root);
    CheckStillThere(device, root, listing.root);
    listing.files = RemovalCandidates(device, xfer);
    CheckStillThere(device, root, listing.root);
    return listing;
}

std::vector<std::wstring> FilesSeenGone(odx::Device_t& device, const PoiListing_t& listing)
{
    odx::DeviceXferIntf_t& xfer =
        DeviceFileAccess(device, L"Custom POI files cannot be removed from %1$@ yet.", __LINE__);
    const std::wstring root = LocalRoot(device, xfer);
    CheckStillThere(device, root, listing.root);
    std::vector<std::wstring> gone;
    for (const std::wstring& file : listing.files)
    {
        if (root.empty())
        {
            // The protocol's own record of the device's files, kept as each is removed.
            if (!xfer.FileExists(file))
                gone.push_back(file);
            continue;
        }
        try
        {
            // Gone only where its folder is reached and does not hold it: a folder missing on
            // the way, or one that cannot be read, tells nothing of the file. The listing
            // spelled it as the disk does: a look by that name alone, which reads no folder.
            const win::VolumeEntry_t entry(win::NormalizePath(root), xfer.RelativePath(file), false,
                                           win::Spelling_t::eExact);
            if (entry.Kind() == win::EntryKind_t::eMissing)
                gone.push_back(file);
        }
        catch (const glo::Exception_t&)
        {
        }
    }
    CheckStillThere(device, root, listing.root);
    return gone;
}

std::wstring CustomPoiLocation(odx::Device_t& device, const std::wstring& name)
{
    const std::wstring location = device.CustomPoiLocation(name);
    if (location.empty())
        throw Exception_t(
            __FILE__, __LINE__,
            Localized(L"%1$@ does not name a place for custom POI files.", {device.DisplayName()}));
    return location;
}

bool CheckIfFileExists(const std::wstring& path)
{
    return win::FileExists(path + L"." + gcOpfExtension);
}

bool CheckIfFileExistsOnDevice(const std::wstring& name, const DevicePtr_t& device)
{
    if (device.Get() == nullptr || !device->SupportsFileIntf())
        return false;
    try
    {
        return device->GetFileXferIntf().FileExists(CustomPoiLocation(*device, name));
    }
    catch (const glo::Exception_t&)
    {
        // A location outside the device names no file on it.
        return false;
    }
}
} // namespace poi
