/*
 * Sorts the mounted removable volumes into maps of path to name, by whether the caller may reach
 * them and whether their device description can be read. One search fills the maps of a single
 * shared object; later calls, whatever set they pass, return at once until Clear. A factory has to
 * be set before that search to take part in it.
 */
#include "ODX/odx_Drives.h"
#include "GLO/glo_Assert.h"
#include "ODX/iom_VolumeQueries.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_OrveltDeviceFileFactory.h"
#include "WIN/win_Error.h"

namespace odx
{
const std::wstring gcOrveltDeviceXmlRelativePath = L"Orvelt/OrveltDevice.xml";
const std::wstring gcOrveltDeviceFileName = L"OrveltDevice.XML";

namespace
{
std::wstring WithSlash(std::wstring path)
{
    // The result ends in exactly one slash: /Volumes/A and /Volumes/A// both give /Volumes/A/,
    // while the root stays /.
    while (path.size() > 1 && path.back() == L'/')
        path.pop_back();
    return path == L"/" ? path : path + L"/";
}

bool Accessible(const std::set<std::wstring>& accessible, const std::wstring& volume)
{
    if (accessible.empty())
        return true;
    // With a slash ending both sides, allowing /Volumes/A admits /Volumes/A/B but not /Volumes/AB.
    const std::wstring path = WithSlash(volume);
    for (const std::wstring& allowed : accessible)
        if (path.starts_with(WithSlash(allowed)))
            return true;
    return false;
}
} // namespace

std::wstring OrveltDeviceFilePath(const std::wstring& volumePath)
{
    return volumePath + gcOrveltDeviceXmlRelativePath;
}

std::wstring OrveltDeviceFileOnDisk(const std::wstring& volumePath)
{
    return iom::GetOrveltDeviceXMLPath({volumePath, volumePath, true, ""});
}

void Drives_t::Find(const std::set<std::wstring>& accessible)
{
    if (mFound)
        return;
    for (const auto& [path, name] : iom::FindAllRemovableVolumes())
    {
        if (name.empty())
            glo::Assert_t(__FILE__, __LINE__);
        if (!Accessible(accessible, path))
        {
            mSetAside[path] = name;
            continue;
        }
        const std::wstring description = OrveltDeviceFileOnDisk(path);
        if (description.empty())
        {
            mPlainMedia[path] = name;
            continue;
        }
        try
        {
            static const OrveltDeviceFileFactory_t readers;
            (mFactory != nullptr ? *mFactory : readers).GetDeviceFile(description);
            // Reached only when the description opened without an exception; a volume whose
            // reading ends in win::Error_t enters no map.
            mDeviceVolumes[path] = name;
        }
        catch (const InvalidOrveltDeviceFile_t&)
        {
            mInvalidDevices[path] = name;
        }
        catch (const win::Error_t&)
        {
        }
    }
    // Set last, so a search cut short by an exception runs again on the next call.
    mFound = true;
}

void Drives_t::Clear()
{
    mFound = false;
    mDeviceVolumes.clear();
    mPlainMedia.clear();
    mOtherMedia.clear();
    mInvalidDevices.clear();
    mSetAside.clear();
}

const Drives_t::Volumes_t& Drives_t::InvalidMassStorage()
{
    Find({});
    return mInvalidDevices;
}

Drives_t& Drives()
{
    static Drives_t drives;
    return drives;
}
} // namespace odx
