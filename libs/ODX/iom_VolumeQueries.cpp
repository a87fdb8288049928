/*
 * Sorts the mounted volumes by asking the volume source afresh at each query, so no list is kept
 * between calls. Removable disks are split by whether a description file is found on them, which
 * means a search of each disk's files. The two volume-to-volume queries take both halves of that
 * split and pair them by USB location.
 */
#include "ODX/iom_VolumeQueries.h"
#include "GLO/glo_ReportError.h"
#include "ODX/odx_DeviceXfer.h"

#include <algorithm>
#include <cwctype>

namespace iom
{
namespace
{
const std::wstring gcDescriptionFolder = L"Orvelt/";
const std::wstring gcDescriptionName = L"OrveltDevice.xml";

// The four-iterator form of equal also compares the lengths, so a name that is only the beginning
// of the other does not match.
bool NoCaseEqual(const std::wstring& a, const std::wstring& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

std::vector<Disk_t> RemovableDisks()
{
    std::vector<Disk_t> disks = VolumeSource().Volumes();
    std::erase_if(disks, [](const Disk_t& disk) { return !disk.removable || disk.path.empty(); });
    return disks;
}

std::vector<Disk_t> Described(bool described)
{
    std::vector<Disk_t> disks = RemovableDisks();
    std::erase_if(disks, [described](const Disk_t& disk)
                  { return IsOrveltMassStorage(disk) != described; });
    return disks;
}

// The disks of the second list on the USB device of the disk at the path in the first.
std::vector<Disk_t> OnSameDevice(const std::wstring& path, const std::vector<Disk_t>& from,
                                 const std::vector<Disk_t>& to)
{
    // The path is rebuilt with exactly one final "/", so a disk at "/media/user/CARD" and one at
    // "/media/user/CARD/" both match the argument "/media/user/CARD/". An argument without the
    // final "/" matches nothing.
    const auto disk = std::find_if(from.begin(), from.end(),
                                   [&path](const Disk_t& candidate)
                                   { return GetOrveltDevicePath(candidate) + L"/" == path; });
    // An empty location must stop here: it would equal the empty location of every other disk that
    // has none, and unrelated disks would be paired.
    if (disk == from.end() || disk->usbLocation.empty())
        return {};
    std::vector<Disk_t> found;
    std::copy_if(to.begin(), to.end(), std::back_inserter(found),
                 [&disk](const Disk_t& candidate)
                 { return candidate.usbLocation == disk->usbLocation; });
    return found;
}
} // namespace

std::map<std::wstring, std::wstring> FindAllRemovableVolumes()
{
    std::map<std::wstring, std::wstring> volumes;
    for (const Disk_t& disk : RemovableDisks())
    {
        const std::wstring name = GetOrveltDeviceName(disk);
        if (!name.empty())
            volumes[disk.path] = name;
    }
    return volumes;
}

std::vector<Disk_t> FindAllOrveltDevices()
{
    return Described(true);
}

glo::Optional_t<Disk_t> FindFirstOrveltDevice()
{
    const std::vector<Disk_t> disks = FindAllOrveltDevices();
    return disks.empty() ? glo::Optional_t<Disk_t>() : glo::Optional_t<Disk_t>(disks.front());
}

std::vector<Disk_t> FindAllRemovableMedia()
{
    return Described(false);
}

bool IsOrveltMassStorage(const Disk_t& disk)
{
    return disk.removable && !GetOrveltDeviceXMLPath(disk).empty();
}

std::wstring GetOrveltDevicePath(const Disk_t& disk)
{
    std::wstring path = disk.path;
    // The root "/" is kept as it is, since removing its only character would leave no path.
    if (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    return path;
}

std::wstring GetOrveltDeviceXMLPath(const Disk_t& disk)
{
    if (disk.path.empty())
        return std::wstring();
    try
    {
        const odx::DeviceXfer_t xfer(disk.path, disk.name);
        std::vector<std::wstring> found;
        // The "*" also lets through names with something in front, such as "OldOrveltDevice.xml",
        // so the last component of each hit is compared below.
        xfer.FindFiles(gcDescriptionFolder + L"*" + gcDescriptionName, found);
        for (const std::wstring& path : found)
        {
            const std::wstring absolute = xfer.AbsolutePath(path);
            // Without a "/" find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
            // compared.
            if (NoCaseEqual(absolute.substr(absolute.find_last_of(L'/') + 1), gcDescriptionName))
                return absolute;
        }
    }
    catch (...)
    {
        // A failure while searching, whatever its type, is reported and then counts as no
        // description file, so IsOrveltMassStorage answers false and the disk is listed among the
        // plain media.
        glo::ReportCaughtException(__FILE__, __LINE__);
    }
    return std::wstring();
}

std::wstring GetOrveltDeviceName(const Disk_t& disk)
{
    if (!disk.name.empty())
        return disk.name;
    const std::wstring path = GetOrveltDevicePath(disk);
    for (const std::wstring prefix : {L"/media/", L"/run/media/"})
    {
        if (!path.starts_with(prefix))
            continue;
        // For "/media/user/CARD" the search starts at 7, finds the "/" at 11 and returns "CARD"
        // from 12. "/media/CARD" has no user folder, so the whole path is returned.
        const std::size_t user = path.find(L'/', prefix.size());
        if (user != std::wstring::npos && user + 1 < path.size())
            return path.substr(user + 1);
    }
    return path;
}

std::vector<Disk_t> FindAllMediaForDeviceAtVolume(const std::wstring& path)
{
    return OnSameDevice(path, FindAllOrveltDevices(), FindAllRemovableMedia());
}

std::vector<Disk_t> FindAllMStorsForMediaAtVolume(const std::wstring& path)
{
    return OnSameDevice(path, FindAllRemovableMedia(), FindAllOrveltDevices());
}
} // namespace iom
