// An adventure's map imagery: custom maps (KML overlays) brought in from the KMZ files of the
// package folder and checked against the limits of publishing, and its satellite imagery
// (JNX overlays, "Corvaine imagery" to the user).

#include "ADV/adv_Adventure.h"

#include "ADV/adv_CustomMapLimits.h"
#include "ADV/adv_PackageNames.h"
#include "GDI/gdi_CoreGraphicsImage.h"
#include "GDI/gdi_Exception.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_NoCaseCompare.h"
#include "GLO/glo_String.h"
#include "KML/kml_Utilities.h"
#include "ODB/operations/odb_Merge.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_FoundFile.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PackageFolder.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"
#include "WIN/win_WPath.h"

#include <filesystem>
#include <list>
#include <sstream>
#include <string>
#include <system_error>

namespace adv
{
namespace
{
std::wstring WarningText(const wchar_t* key)
{
    // The key is part of the resource id, so the phrases passed by GetCustomMapWarnings must stay
    // the same as the keys of the resources.
    return win::WResourceString_t(win::ResourceId_t(key, L"ADV"), __FILE__, __LINE__).Str();
}

bool IsJpegPath(const std::wstring& path)
{
    // The type is judged by the file name, letter case ignored: "Map.JPG" passes and "map.png"
    // does not.
    const glo::WNoCaseEqualTo_t equal;
    const std::wstring extension = win::WPath_t(path).Extension();
    return equal(extension, L".jpg") || equal(extension, L".jpeg");
}

// A regular file itself, not a link to one: a package's own KMZ files only.
bool IsRegularFileNotLink(const std::wstring& path)
{
    // With the error code a missing or unreachable file raises nothing: its type is then not
    // regular, and the answer is false.
    std::error_code error;
    return std::filesystem::symlink_status(win::FsPath(path), error).type() ==
           std::filesystem::file_type::regular;
}
} // namespace

CustomMapFaults_t CheckCustomMap(std::size_t imageCount, const odb::GroundOverlayMap_t& images,
                                 const thr::CancelRequested_t* cancel)
{
    CustomMapFaults_t faults;
    // The count is the caller's, not images.size(), so the limit applies to what the map lists.
    // The limit itself is allowed: 100 overlays pass, 101 do not.
    faults.mTooManyImages = imageCount > gcMaxCustomMapImageCount;
    for (const auto& [id, image] : images)
    {
        if (cancel != nullptr && (*cancel)())
            throw glo::Terminate_t(__FILE__, __LINE__);
        const std::wstring path = image.ImagePath();
        try
        {
            const gdi::Size_t size = gdi::ImageDimensions(path);
            // Each side is widened before the multiplication: 70000 by 70000 is 4,900,000,000,
            // more than 32 bits can hold.
            const auto pixels =
                static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height);
            // Only the product counts, not the shape: 2048 by 512 is exactly the limit and passes,
            // 1025 by 1024 is over it.
            if (pixels > gcMaxCustomMapImagePixels)
                faults.mTooManyPixels = true;
            if (!IsJpegPath(path))
                faults.mWrongType = true;
            // A broken limit does not end the loop, so the faults of all images are gathered and
            // one map can report several kinds.
            if (win::FileSize(path) > gcMaxCustomMapImageFileSize)
                faults.mFileTooLarge = true;
        }
        catch (const gdi::InvalidImage_t&)
        {
            // When the dimensions cannot be read, the type and file size of that image are not
            // tested, and the loop goes on with the next image. Other exceptions leave the
            // function.
            faults.mUnreadableImage = true;
        }
    }
    return faults;
}

// Imports the KMZ files lying directly in the package folder, one at a time. Each goes into a
// database of its own, which is then merged into the adventure's. Entries that fail a test are
// skipped, and the scan goes on.
void Adventure_t::UpdateDatabaseFromKmzFiles()
{
    const glo::WNoCaseEqualTo_t equal;
    for (win::FoundFile_t entry(win::NormalizePath(mRootFolderPath + L"/*")); entry.IsValid();
         ++entry)
    {
        if (entry.IsDirectory())
            continue;
        const std::wstring name = entry.Name();
        // Joined without a separator, so mRootFolderPath has to end in one. The search pattern
        // above adds its own slash and relies on NormalizePath.
        const std::wstring path = mRootFolderPath + name;
        const win::WPath_t parts(path);
        if (!equal(parts.Extension(), L".kmz"))
            continue;
        // "..\x.kmz" would reach the x.kmz beside the package.
        if (!win::NamesOnlyItself(name))
        {
            win::Log(L"The KMZ file " + path + L" is not imported: its name holds a backslash.\n");
            continue;
        }
        if (!IsRegularFileNotLink(path))
        {
            win::Log(L"The KMZ file " + path +
                     L" is not imported: it is a link or not a regular file.\n");
            continue;
        }
        // Its folders would be named ".", ".." or nothing: it has no folder of its own to
        // unpack into.
        if (parts.Base().find_first_not_of(L'.') == std::wstring::npos)
        {
            win::Log(L"The KMZ file " + path + L" is not imported: its name is only dots.\n");
            continue;
        }
        // A fresh database for each file shows whether this file brought anything, and an import
        // that throws halfway leaves mDatabase without its partial content.
        odb::Database_t imported = EmptyDatabase();
        // The import clears and unpacks into "<base>/" of the destination: both folders are
        // reached without following a link, and the inner one is left to the import to make.
        const std::wstring folder = gcPackageKmlOverlaysFolder + parts.Base() + L"/";
        // For "Trail.kmz" the folder ends in "Trail/" and the entry passed here in "Trail/Trail",
        // where the import unpacks. This has to come before the import, which clears that place.
        win::PackageEntry(mRootFolderPath, folder + parts.Base(), true);
        kml::ImportImageryAndUserData(path, odb::gcKmlOverlaysFolder, imported,
                                      win::NormalizePath(mRootFolderPath + folder));
        if (imported.empty())
            continue;
        odb::MergeDatabase(imported, mDatabase, true);
        // Sent once for each file that brought something, after its merge, so observers find the
        // new content already in the database.
        mBroadcaster.DatabaseUpdated(*this);
    }
}

std::list<std::wstring> Adventure_t::GetCustomMapWarnings() const
{
    std::list<std::wstring> warnings;
    for (auto overlay = mDatabase.kovl_begin(); overlay != mDatabase.kovl_end(); ++overlay)
    {
        // The null request means that this check cannot be cancelled, however many images have to
        // be read.
        const CustomMapFaults_t faults = CheckCustomMap(
            overlay->second.size(), mDatabase.GovlsFromKovl(overlay->second), nullptr);
        // This is Publishable() written out, so a map gets a line exactly when Publishable() is
        // false.
        if (!faults.BreaksLimit() && !faults.mUnreadableImage)
            continue;
        std::wostringstream line;
        line << L"- " << overlay->first.Name() << L": ";
        // Empty before the first text and ", " after it. The lambda changes it by reference, so a
        // map with two faults reads "- name: first, second".
        const wchar_t* separator = L"";
        const auto add = [&](bool raised, const wchar_t* key)
        {
            if (!raised)
                return;
            line << separator << WarningText(key);
            separator = L", ";
        };
        // The order of these calls is the order of the texts within a line.
        add(faults.mTooManyImages, L"Too many images");
        add(faults.mTooManyPixels, L"Image has too many pixels");
        add(faults.mWrongType, L"Incorrect image type");
        add(faults.mFileTooLarge, L"Image file is too large");
        add(faults.mUnreadableImage, L"Image cannot be read");
        warnings.push_back(line.str());
    }
    return warnings;
}

bool Adventure_t::HasCorvaineImage() const
{
    return mDatabase.jovl_size() != 0;
}

std::vector<std::wstring> Adventure_t::CorvaineImageDetails() const
{
    // One entry for each JNX overlay, in the database's order; empty when HasCorvaineImage is
    // false.
    std::vector<std::wstring> details;
    for (auto overlay = mDatabase.jovl_begin(); overlay != mDatabase.jovl_end(); ++overlay)
        details.push_back(L"Image Name: " + overlay->first.Name() + L"\nProvider: " +
                          overlay->second.ProviderName() + L"\n");
    return details;
}
} // namespace adv
