#include "ADV/adv_PackagePhotos.h"

#include "ADV/adv_PackageNames.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODB/workspace/odb_ImageFile.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PackageFolder.h"
#include "WIN/win_VolumeEntry.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace adv
{
namespace
{
// The path with "." and ".." taken out by its text alone: a photo path is judged by what it
// names, and the walk then refuses any link on the way.
std::wstring Resolved(const std::wstring& path)
{
    return win::WidePath(win::FsPath(path).lexically_normal());
}

void LogSkipped(const std::wstring& photoPath, const std::wstring& why)
{
    win::Log(L"The photo " + photoPath + L" is skipped: " + why + L"\n");
}
} // namespace

PackagePhotos_t::PackagePhotos_t(const std::wstring& rootFolder, const std::wstring& photosFolder)
    : PackagePhotos_t(rootFolder + L"/" + gcPackagePhotosFolder)
{
    const std::wstring resolved = Resolved(photosFolder + L"/");
    if (std::find(mFolders.begin(), mFolders.end(), resolved) == mFolders.end())
        mFolders.push_back(resolved);
}

PackagePhotos_t::PackagePhotos_t(const std::wstring& folder) : mFolders{Resolved(folder + L"/")} {}

bool PackagePhotos_t::Find(const std::wstring& photoPath, Place_t& place) const
{
    const std::wstring resolved = Resolved(photoPath);
    for (const std::wstring& folder : mFolders)
    {
        if (resolved.size() <= folder.size() || !resolved.starts_with(folder))
            continue;
        // The walk starts in the folder's parent, so that a link in the folder's own place is
        // refused too.
        place.mFolder = folder.substr(0, folder.size() - 1);
        place.mPath = resolved.substr(folder.size() - 1);
        return true;
    }
    return false;
}

bool PackagePhotos_t::Read(const std::wstring& photoPath, std::vector<unsigned char>& bytes) const
{
    Place_t place;
    if (!Find(photoPath, place))
    {
        LogSkipped(photoPath, L"it lies outside the package's folder for it");
        return false;
    }
    try
    {
        std::uint64_t size = 0;
        const win::Descriptor_t file = win::PackageEntry(place.mFolder, place.mPath).OpenFile(size);
        if (odb::ReadImageFile(file.Get(), size, bytes))
            return true;
        LogSkipped(photoPath, L"it cannot be read whole within " +
                                  std::to_wstring(odb::gcMaxImageFileBytes) + L" bytes");
    }
    catch (const win::FileNotFound_t&)
    {
        // A photo that is not there is no photo of the package's to name.
    }
    catch (const glo::Exception_t& e)
    {
        LogSkipped(photoPath, e.Reason());
    }
    return false;
}

void PackagePhotos_t::Replace(const std::wstring& photoPath,
                              const std::vector<unsigned char>& bytes) const
{
    Place_t place;
    if (!Find(photoPath, place))
        throw win::FileError_t(__FILE__, __LINE__, photoPath);
    win::ReplacePackageFile(
        place.mFolder, place.mPath,
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
} // namespace adv
