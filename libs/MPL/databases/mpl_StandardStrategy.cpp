/*
 * Serves the bundle file-system type from ordinary folders and IMG images on disk, and registers
 * the standard strategies with both factories. Product and base-map requests go through one
 * lookup, which turns a folder and an image name into a folder database or an image database. A
 * map directory is opened from the full path its family lists. Side files are opened only when
 * they lie inside a folder that the product directory mentions.
 */
#include "MPL/databases/mpl_StandardStrategy.h"

#include "MPL/databases/mpl_CoverageStrategy.h"
#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/databases/mpl_ImgMapsDatabase.h"
#include "MPL/databases/mpl_MapsDataFactory.h"
#include "MPL/databases/mpl_MapsDatabaseNames.h"
#include "MPL/databases/mpl_ProductFileFactory.h"
#include "MPL/databases/mpl_TimeZoneMapStrategy.h"

#include "FIL/fil_CachedReadFile.h"
#include "FIL/fil_Exception.h"
#include "FIL/fil_Path.h"
#include "TDB/tdb_ProductDir.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PathContainment.h"

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

namespace mpl
{
namespace
{
namespace fs = std::filesystem;

bool StrategyIsFolder(const fs::path& path)
{
    // The error_code form makes a missing or unreadable path answer false instead of throwing.
    // symlink_status does not follow links, so a link to a folder is not taken for a folder.
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

bool StrategyIsFile(const fs::path& path)
{
    // As with folders, a link is judged as a link, so one that points to a regular file answers
    // false.
    std::error_code error;
    return fs::is_regular_file(fs::symlink_status(path, error));
}

// The folders of the installed products and base maps, and those that hold a family's files.
std::vector<std::wstring> StrategyInstalledFolders()
{
    std::vector<std::wstring> folders;
    for (const auto& [id, product] : tdb::ProductDir().Products())
        for (const std::wstring* folder : {&product.mProductPath, &product.mBaseMapPath})
            if (!folder->empty())
                folders.push_back(*folder);
    for (const auto& [id, family] : tdb::ProductDir().Families())
    {
        // A copy, so the paths added below do not end up in the product directory's own list.
        std::vector<std::wstring> files = family.mPointAddressFiles;
        for (const glo::Optional_t<std::wstring>* named :
             {&family.mMdrPath, &family.mIdxPath, &family.mTrfPath, &family.mTypPath,
              &family.mJunctionViewPath, &family.mAuxPath})
            if (named->IsKnown())
                files.push_back(named->Value());
        for (const std::wstring& named : files)
            if (win::FsPath(named).has_parent_path())
                folders.push_back(win::WidePath(win::FsPath(named).parent_path()));
    }
    return folders;
}
} // namespace

MapsDatabase_t OpenImageInFolder(const std::wstring& folder, const std::wstring& image)
{
    // Without an image name the folder itself is the database.
    if (image.empty())
        return MapsDatabase_t(new FolderMapsDatabase_t(folder));
    // Checked before anything is looked up on disk, so a name such as "../other" or "sub/a" cannot
    // lead out of the folder.
    if (!IsPlainFileName(image))
        throw fil::FileNotFound_t(__FILE__, __LINE__, fil::PathInFolder(image, folder));
    const std::wstring path = fil::PathInFolder(image, folder);
    // A subfolder of that name wins over an image file beside it.
    if (StrategyIsFolder(win::FsPath(path)))
        return MapsDatabase_t(new FolderMapsDatabase_t(path));
    // The exact name is tried first, so "maps" looks for "maps", "maps.img" and "maps.IMG" in that
    // order, and a name that already has its extension matches at once.
    for (const std::wstring& file : {path, path + L".img", path + L".IMG"})
        if (StrategyIsFile(win::FsPath(file)))
            return MapsDatabase_t(ImgMapsDatabase_t::OpenImage(file));
    throw fil::FileNotFound_t(__FILE__, __LINE__, path);
}

MapsDatabase_t BundleMapsDbStrategy_t::OpenMapsDatabase(const tdb::Product_t& product,
                                                        const std::wstring& image,
                                                        const std::wstring&) const
{
    return OpenImageInFolder(product.mProductPath, image);
}

MapsDatabase_t BundleMapsDbStrategy_t::OpenMapsDatabase(const tdb::Product_t& product,
                                                        const std::wstring& image,
                                                        const std::wstring& name,
                                                        glo::AutoPtr<dsk::MediaPrompterIntf_t>&,
                                                        const thr::CancelRequested_t&) const
{
    // A folder on a fixed disk never asks for its medium: the prompter stays with the caller.
    return OpenMapsDatabase(product, image, name);
}

MapsDatabase_t BundleMapsDbStrategy_t::OpenMapsDatabase(const std::wstring& path) const
{
    return MapsDatabase_t(new FolderMapsDatabase_t(path));
}

MapsDatabase_t BundleMapsDbStrategy_t::OpenMdrDatabase(const tdb::Family_t& family,
                                                       const thr::CancelRequested_t&) const
{
    // With no path to report, the exception carries the family's name.
    if (!family.mMdrPath.IsKnown())
        throw fil::FileNotFound_t(__FILE__, __LINE__, family.mName);
    const std::wstring& path = family.mMdrPath.Value();
    // The listed path is taken as it stands: either a folder or an image file, with no extension
    // tried.
    if (StrategyIsFolder(win::FsPath(path)))
        return MapsDatabase_t(new FolderMapsDatabase_t(path));
    if (!StrategyIsFile(win::FsPath(path)))
        throw fil::FileNotFound_t(__FILE__, __LINE__, path);
    return MapsDatabase_t(ImgMapsDatabase_t::OpenImage(path));
}

MapsDatabase_t BundleMapsDbStrategy_t::OpenBaseMapDatabase(const tdb::Product_t& product,
                                                           const std::wstring& name) const
{
    // The base map's name plays the part of the image, so an empty name opens the base-map folder
    // itself.
    return OpenImageInFolder(product.mBaseMapPath, name);
}

glo::SmartPtr_t<fil::FileIntf_t>
BundleProductFileStrategy_t::OpenProductFile(const std::wstring& path) const
{
    bool inside = false;
    // The file test comes first, so the folder list is built only for a regular file that exists.
    // One enclosing folder is enough.
    if (StrategyIsFile(win::FsPath(path)))
        for (const std::wstring& folder : StrategyInstalledFolders())
            inside = inside || win::LiesStrictlyInside(folder, path);
    // A missing file, a link and a file outside the installed folders all get the same exception,
    // so the caller cannot tell them apart.
    if (!inside)
        throw fil::FileNotFound_t(__FILE__, __LINE__, path);
    return glo::SmartPtr_t<fil::FileIntf_t>(
        new fil::CachedReadFile_t(path, fil::CachedReadFile_t::gcDefaultPages));
}

void RegisterStandardStrategies()
{
    static std::once_flag registered;
    // A second run would append every strategy again. Concurrent callers wait here until the first
    // run is done, and if that run throws, the flag stays unset and the next call starts over.
    std::call_once(
        registered,
        []
        {
            glo::AutoPtr<OpenMapsDbStrategyIntf_t> maps(new BundleMapsDbStrategy_t());
            MapsDataFactory().AddOpenMapsDbStrategy(maps);
            glo::AutoPtr<LoadProductInfoStrategyIntf_t> coverage(new CoverageStrategy_t());
            MapsDataFactory().AddLoadProductInfoStrategy(coverage);
            glo::AutoPtr<OpenTimeZoneMapStrategyIntf_t> zones(new TimeZoneMapStrategy_t());
            MapsDataFactory().AddOpenTimeZoneMapStrategy(zones);
            glo::AutoPtr<OpenProductFileStrategyIntf_t> files(new BundleProductFileStrategy_t());
            ProductFileFactory().AddOpenProductFileStrategy(files);
        });
}
} // namespace mpl
