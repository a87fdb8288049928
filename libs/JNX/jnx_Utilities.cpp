#include "JNX/jnx_Utilities.h"

#include "JNX/jnx_Exception.h"
#include "JNX/jnx_File.h"

#include "ODB/database/odb_Database.h"
#include "ODB/overlays/odb_JnxTile.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "THR/thr_Progress.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_MD5Sum.h"
#include "WIN/win_PathContainment.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_WPath.h"

#include <exception>
#include <filesystem>

namespace jnx
{
namespace
{
constexpr wchar_t gcJnxExtension[] = L".jnx";
// The bytes a compacted file needs besides its tiles, and per tile besides its image.
constexpr std::uint64_t gcCompactBaseBytes = 1000;
constexpr std::uint64_t gcCompactTileBytes = 232;

SpaceCheck_t& SpaceCheck()
{
    static SpaceCheck_t check;
    return check;
}

bool SufficientSpace(std::uint64_t bytes, const std::wstring& path)
{
    return SpaceCheck() ? SpaceCheck()(bytes, path) : win::SufficientSpaceOnVolume(bytes, path);
}

// Folder + the name as one file-name component + ".jnx", checked to stay in the folder.
// Throws glo::InvalidInput_t when nothing usable is left of the name.
std::wstring JnxPathInFolder(const std::wstring& folder, const std::wstring& name)
{
    std::wstring clean = win::RemoveInvalidFilenameCharacters(name, glo::Optional_t<wchar_t>());
    clean.erase(0, clean.find_first_not_of(L'.'));
    if (clean.empty())
        throw glo::InvalidInput_t(L"No file name is left of " + name, __FILE__, __LINE__);
    return odb::CheckedInside(folder, folder + odb::FileNameOf(clean, gcJnxExtension));
}

bool SamePath(const std::wstring& a, const std::wstring& b)
{
    return win::LiesInside(a, b) && win::LiesInside(b, a);
}

// Whether the two files hold the same bytes.
bool SameContents(const std::wstring& a, const std::wstring& b)
{
    return win::FileSize(a) == win::FileSize(b) && win::CreateMD5Sum(a) == win::CreateMD5Sum(b);
}

// The folders of the workspace that hold other data: a tile folder never holds one of them.
const wchar_t* const gcWorkspaceFolders[] = {
    odb::gcJnxOverlaysFolder,   odb::gcKmlOverlaysFolder,    odb::gcGeotaggedPhotosFolder,
    odb::gcRecordedSonarFolder, odb::gcActivityImagesFolder, odb::gcOcsOverlaysFolder};

// Whether everything in the folder is a regular file that is one of the tiles' images: the
// folder is the tiles' own, holding nothing of the user's or of another overlay.
bool HoldsOnlyTheTiles(const std::wstring& tileFolder, const odb::Database_t::JnxTileMap_t& tiles)
{
    namespace fs = std::filesystem;
    std::set<std::string> images;
    for (const auto& tile : tiles)
    {
        const std::wstring& image = tile.second.ImagePath();
        const std::size_t slash = image.rfind(L'/');
        if (slash != std::wstring::npos && image.compare(0, slash + 1, tileFolder) == 0)
            images.insert(glo::Utf8(image.substr(slash + 1)));
    }
    std::error_code error;
    for (fs::directory_iterator entry(win::FsPath(tileFolder), error), end; !error && entry != end;
         entry.increment(error))
        if (!entry->is_regular_file(error) || entry->is_symlink(error) ||
            images.count(entry->path().filename().string()) == 0)
            return false;
    return !error;
}

// A folder of legacy tile images may go when it lies strictly below the folder tile images
// are kept under, is no symbolic link itself, holds neither the JNX folder nor another
// folder of the workspace, and holds nothing but the overlay's tile images.
bool IsRemovableTileFolder(const std::wstring& tileFolder, const std::wstring& jnxFolder,
                           const odb::Database_t::JnxTileMap_t& tiles)
{
    const std::wstring& root = odb::JnxTile_t::RelativePathRoot();
    std::error_code error;
    std::filesystem::path own = win::FsPath(tileFolder);
    if (!own.has_filename())
        own = own.parent_path();
    if (!win::DirectoryExists(tileFolder) || std::filesystem::is_symlink(own, error) ||
        !win::LiesStrictlyInside(root, tileFolder) || win::LiesInside(tileFolder, jnxFolder))
        return false;
    for (const wchar_t* folder : gcWorkspaceFolders)
        if (win::LiesInside(tileFolder, root + folder))
            return false;
    return HoldsOnlyTheTiles(tileFolder, tiles);
}

// The counts an overlay record keeps of a file's tiles: all, complete and failed.
struct TileCounts_t
{
    std::int32_t all = 0;
    std::int32_t complete = 0;
    std::int32_t failed = 0;
};

TileCounts_t CountTiles(const File_t& file)
{
    TileCounts_t counts;
    for (const auto& level : file.Tiles())
    {
        for (const auto& entry : level.second)
        {
            const glo::SmartPtr_t<TileInfo_t>& info = entry.second->info;
            ++counts.all;
            if (info.Get() == nullptr)
            {
                ++counts.complete;
                continue;
            }
            if (info->state < gcDownloadQueued || info->state > gcDownloadCompleted)
                throw InvalidFileException_t(__FILE__, __LINE__, file.Path());
            if (info->state == gcDownloadCompleted)
                ++counts.complete;
            else if (info->state == gcDownloadFailed)
                ++counts.failed;
        }
    }
    return counts;
}

// Compacts one overlay; false when it has no tiles.
bool CompactOverlay(odb::Database_t& database, const odb::JnxOverlayDataId_t& key,
                    const std::wstring& folder, thr::PhasedProgressBase_t<std::wstring>& phases)
{
    const auto stored = database.jovl_find(key);
    glo::Assert(stored != database.jovl_end(), __FILE__, __LINE__);
    odb::JnxOverlayData_t overlay = stored->second;
    const std::wstring target = JnxPathInFolder(folder, overlay.NameText());
    odb::Database_t::JnxTileMap_t tiles;
    database.JdtsFromJovl(overlay, tiles);
    phases.Phase(win::WResourceString_t(win::ResourceId_t(L"Migrating %1$@...", L"CRL_Common"),
                                        __FILE__, __LINE__)
                     .Replace(key.Name(), __FILE__, __LINE__),
                 static_cast<std::uint32_t>(tiles.size()));
    if (tiles.empty())
        return false;

    if (win::FileExists(target))
        phases.Increment(static_cast<std::uint32_t>(tiles.size()));
    else
    {
        std::uint64_t needed = gcCompactBaseBytes;
        for (const auto& tile : tiles)
            needed += tile.second.ImageFileSize() + gcCompactTileBytes;
        win::EnsureValidPath(target);
        if (!SufficientSpace(needed, target))
            throw win::InsufficientDiskSpace_t(__FILE__, __LINE__, needed);
        File_t file(0, 4, overlay);
        for (const odb::JnxTileId_t& id : overlay.TileIds())
        {
            const auto tile = tiles.find(id);
            glo::Assert(tile != tiles.end(), __FILE__, __LINE__);
            file.AddTile(tile->second);
        }
        file.WriteMigration(target, phases);
    }
    overlay.TileIds(odb::JnxOverlayData_t::TileIds_t());
    overlay.JnxFilePath(target);
    database.jovl_update_with_compact_version(key, overlay);

    const std::wstring& imagePath = tiles.begin()->second.ImagePath();
    const std::wstring tileFolder = imagePath.substr(0, imagePath.rfind(L'/') + 1);
    if (IsRemovableTileFolder(tileFolder, folder, tiles))
        win::RemoveFolderAndContents(tileFolder);
    return true;
}
} // namespace

glo::Optional_t<odb::JnxOverlayDataId_t>
ImportJnxFile(const std::wstring& sourcePath, odb::Database_t& database,
              const std::wstring& localPath, const glo::Optional_t<std::wstring>& displayName)
{
    try
    {
        std::wstring local = localPath;
        if (win::FileExists(local) && !SamePath(sourcePath, local) &&
            !SameContents(sourcePath, local))
        {
            const win::WPath_t parts(local);
            local = parts.Folder() + win::UniqueFileName(parts.BaseExtension(), local,
                                                         glo::Optional_t<unsigned long>());
        }
        // Read first, so that a file that is refused leaves no copy behind.
        File_t file;
        file.Read(sourcePath);
        if (!win::FileExists(local))
        {
            win::EnsureValidPath(local);
            if (!win::CopyFile(sourcePath, local))
                return glo::Optional_t<odb::JnxOverlayDataId_t>();
        }

        odb::JnxOverlayDataId_t key(odb::Name_t(win::WPath_t(sourcePath).Base()));
        if (displayName.IsKnown())
        {
            key = odb::JnxOverlayDataId_t(odb::Name_t(displayName.Value()));
            database.jovl_unique_key(key);
        }
        const TileCounts_t counts = CountTiles(file);
        const SupplementalInfo_t& info = file.Supplemental();
        const odb::JnxOverlayData_t overlay(
            local, info.name, info.providerName, info.thirdText, info.fourthText, info.value16,
            file.Box(), info.providerLayers, info.subscriptionType, false, counts.all,
            counts.complete, counts.failed, file.DrawOrder());
        database.jovl_insert(key, overlay);
        database.transaction_complete();
        return key;
    }
    catch (const std::exception&)
    {
        return glo::Optional_t<odb::JnxOverlayDataId_t>();
    }
}

std::wstring ImportJnxFilePath(const std::wstring& jnxFilePath, const std::wstring& folder)
{
    try
    {
        File_t file;
        file.Read(jnxFilePath);
        return JnxPathInFolder(folder, file.Supplemental().name);
    }
    catch (const std::exception&)
    {
        return std::wstring();
    }
}

std::wstring JnxFileExportPath(const odb::JnxOverlayDataId_t& key, const std::wstring& folder)
{
    return JnxPathInFolder(folder, key.Name());
}

void WriteJnxFile(const odb::JnxOverlayData_t& overlay, const std::wstring& path)
{
    if (!overlay.JnxFilePath().IsKnown())
        return;
    win::EnsureValidPath(path);
    if (!win::CopyFile(overlay.JnxFilePath().Value(), path))
        throw win::FileError_t(__FILE__, __LINE__, path);
    File_t copy;
    copy.Read(path);
}

bool HasFailedDownloads(const odb::JnxOverlayData_t& overlay)
{
    glo::Assert(overlay.JnxFilePath().IsKnown(), __FILE__, __LINE__);
    try
    {
        File_t file;
        file.Read(overlay.JnxFilePath().Value());
        return file.HasFailedDownloads();
    }
    catch (const FileException_t&)
    {
        return true;
    }
}

bool HasUnsupportedFileVersion(const odb::JnxOverlayData_t& overlay,
                               const std::set<unsigned int>& supportedVersions)
{
    glo::Assert(overlay.JnxFilePath().IsKnown(), __FILE__, __LINE__);
    try
    {
        File_t file;
        file.Read(overlay.JnxFilePath().Value());
        return supportedVersions.count(file.Version()) == 0;
    }
    catch (const FileException_t&)
    {
        return true;
    }
}

bool JnxFileVersion(const odb::JnxOverlayData_t& overlay, unsigned int& version)
{
    glo::Assert(overlay.JnxFilePath().IsKnown(), __FILE__, __LINE__);
    try
    {
        File_t file;
        file.ReadHeader(overlay.JnxFilePath().Value(), false);
        version = file.Version();
        return true;
    }
    catch (const FileException_t&)
    {
        return false;
    }
}

bool LegacyFilesFound(odb::Database_t& database)
{
    for (auto overlay = database.jovl_begin(); overlay != database.jovl_end(); ++overlay)
        if (!overlay->second.JnxFilePath().IsKnown())
            return true;
    return false;
}

void SetSpaceCheck(const SpaceCheck_t& check)
{
    SpaceCheck() = check;
}

bool CompactJnxData(odb::Database_t& database, const std::wstring& folder,
                    thr::PhasedProgressBase_t<std::wstring>& phases, thr::Progress_t& overall)
{
    win::DebugServer().PrintStr("jnx::CompactDownloadedJnxData begin.\n");
    std::vector<odb::JnxOverlayDataId_t> keys;
    for (auto overlay = database.jovl_begin(); overlay != database.jovl_end(); ++overlay)
        if (!overlay->second.JnxFilePath().IsKnown())
            keys.push_back(overlay->first);
    overall.Total(static_cast<std::uint32_t>(keys.size()));
    bool result = true;
    for (const odb::JnxOverlayDataId_t& key : keys)
    {
        try
        {
            if (!CompactOverlay(database, key, folder, phases))
                result = false;
        }
        catch (const win::InsufficientDiskSpace_t&)
        {
            throw;
        }
        catch (const std::exception&)
        {
            result = false;
        }
        overall.Increment(1);
    }
    win::DebugServer().PrintStr("jnx::CompactDownloadedJnxData end.\n");
    return result;
}
} // namespace jnx
