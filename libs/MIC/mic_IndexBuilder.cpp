/*
 * Writes the search index files of each map family into a freshly made temporary folder and keeps
 * their paths for the image. The constructor groups the tiles by family, then BuildFamilyIndex
 * trims the family's MDR, extracts a matching sort table and builds the MD2 from the MDR just
 * written. One TrimProgress_t is shared by all families and reaches TrimProgressCallback as an
 * untyped pointer, carrying both the progress state and the cancellation test.
 */
#include "MIC/mic_IndexBuilder.h"

#include "MIC/MDR/md2_Builder.h"
#include "MIC/MDR/mdr_Exception.h"
#include "MIC/MDR/mdr_Trimmer.h"
#include "MIC/mic_FamilyMaps.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "MPL/databases/mpl_MapsDataFactory.h"
#include "MPL/directory/mpl_MapDirectory.h"
#include "MPL/factory/mpl_MdrMapCache.h"
#include "TDB/tdb_ProductDir.h"
#include "WIN/win_Delay.h"
#include "WIN/win_Event.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_SpecialFolders.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace mic
{
namespace
{
constexpr int gcIndexFolderRetries = 10;
constexpr std::uint32_t gcIndexFolderRetryDelay = 100;

// Removes the folder with its contents. The path is taken without its final "/": with it, a
// link planted in the folder's place would be followed and its target emptied.
bool IndexFolderRemoved(const std::wstring& folder)
{
    // A folder that does not exist is no error for remove_all, so a first run counts as removed.
    std::error_code error;
    std::filesystem::remove_all(win::FsPath(folder).parent_path(), error);
    return !error;
}

bool IndexFolderMade(const std::wstring& folder)
{
    // mkdir fails if anything already has this name, a link included, so success means that the
    // folder is new and empty.
    return ::mkdir(glo::Utf8(folder).c_str(), 0700) == 0;
}

// The name without its extension.
std::wstring IndexStem(const std::wstring& name)
{
    return win::WidePath(win::FsPath(name).stem());
}

glo::Exception_t IndexTrimFailure(const mdr::Exception_t& failure)
{
    return glo::Exception_t(failure.File().c_str(), failure.Line(), std::string(failure.what()), "",
                            false);
}

// Trims the family's index into the folder and adds what it writes to the paths.
void BuildFamilyIndex(std::uint16_t familyId, const std::vector<std::uint32_t>& tiles,
                      const std::wstring& folder, const thr::CancelRequested_t& cancel,
                      TrimProgress_t& context, std::vector<std::wstring>& paths)
{
    const tdb::Family_t& family = tdb::ProductDir().FindFamily(familyId);
    // A family without an MDR path is passed over and adds no files.
    if (!family.mMdrPath.IsKnown())
        return;
    const mpl::MapsDatabase_t container = mpl::MapsDataFactory().OpenMdrDatabase(family, cancel);
    const std::vector<std::wstring> directories = container.FindAllDirectories();
    // The calls to front() below need at least one directory.
    if (directories.empty())
        throw glo::Exception_t(__FILE__, __LINE__, L"The map family's index has no directory", "",
                               false);
    const std::wstring name = FamilyFileName(familyId);
    {
        // The inner block destroys the trimmer and its directory before the written MDR is opened
        // again for the MD2 build.
        const mpl::MapDirectory_t directory(familyId, container, directories.front());
        mdr::Trimmer_t trimmer(directory.WorkArea());
        // Added before the trim because the trimmer takes its output path from paths.back().
        paths.push_back(folder + name + L".MDR");
        // The context is shared, and the previous family may have left this true.
        context.secondHalf = false;
        try
        {
            trimmer.TrimMdr(paths.back(), tiles, &IndexBuilder_t::TrimProgressCallback, &context);
        }
        catch (const mdr::Exception_t& failure)
        {
            throw IndexTrimFailure(failure);
        }
    }
    // Brings the display to the halfway mark even if the trimmer's last report was lower.
    context.progress.Completed(100);

    const std::wstring directoryStem = IndexStem(directories.front());
    const std::vector<std::wstring> sorts = container.FindAllSort();
    // The sort table belongs to the directory with the same stem, compared with case: I01.SRT goes
    // with I01.MDR. Without a match the family gets no .SRT file and the work goes on.
    const auto sort =
        std::find_if(sorts.begin(), sorts.end(),
                     [&](const std::wstring& s) { return IndexStem(s) == directoryStem; });
    if (sort != sorts.end())
    {
        paths.push_back(folder + name + L".SRT");
        container.ExtractFile(*sort, paths.back());
    }

    try
    {
        // Opens the output folder itself as a database, so the MD2 is built from the trimmed MDR
        // and not from the family's full one.
        const mpl::MapsDatabase_t built = mpl::MapsDataFactory().OpenMapsDatabase(folder);
        const mpl::MapDirectory_t index(familyId, built, name + L".MDR");
        md2::builder_t builder(index.WorkArea());
        context.secondHalf = true;
        const std::wstring md2 = folder + name + L".MD2";
        builder.build(md2, &IndexBuilder_t::TrimProgressCallback, &context);
        // Listed only once the build has returned, so a failed MD2 is not handed on to the image.
        paths.push_back(md2);
    }
    catch (const mdr::Exception_t&)
    {
        // The family goes without its companion index.
    }
}
} // namespace

std::wstring PrepareBuilderFolder(const std::wstring& tempFolder, const std::wstring& name)
{
    // The name is appended directly, so tempFolder must already end in a separator.
    std::wstring folder = tempFolder + name + L"/";
    if (!IndexFolderRemoved(folder))
    {
        folder = tempFolder + name + L"2/";
        if (!IndexFolderRemoved(folder))
            throw win::FileError_t(__FILE__, __LINE__, folder);
    }
    const win::Event_t never(0, true, false, nullptr);
    // Up to eleven attempts with ten delays between them; the eleventh failure throws.
    for (int attempt = 0; !IndexFolderMade(folder); ++attempt)
    {
        if (attempt == gcIndexFolderRetries)
            throw win::FileError_t(__FILE__, __LINE__, folder);
        const win::Delay_t<win::FileError_t> delay(gcIndexFolderRetryDelay, never);
    }
    return folder;
}

IndexBuilder_t::IndexBuilder_t(thr::Progress_t& progress, const thr::CancelRequested_t& cancel,
                               const odb::Database_t& mapSet)
{
    // Gathered before the folder is touched, so a cancellation here leaves the earlier folder as
    // it was.
    const FamilyMaps_t families(mapSet, cancel);
    // Each family runs through the same scale of 200 again, 100 for the trim and 100 for the MD2.
    progress.Total(200);
    progress.Completed(0);
    TrimProgress_t context{progress, cancel};
    const std::wstring folder = PrepareBuilderFolder(win::AppTempPath(), L"OdxIndexBuilder");
    for (const auto& [familyId, tiles] : families)
        BuildFamilyIndex(familyId, tiles, folder, cancel, context, mPaths);
    mpl::MdrMapCacheShutdown();
}

IndexBuilder_t::~IndexBuilder_t()
{
    // Only the listed files go; the folder stays until PrepareBuilderFolder removes it on a later
    // run.
    for (const std::wstring& path : mPaths)
        win::RemoveFile(path);
}

bool IndexBuilder_t::TrimProgressCallback(unsigned char percent, void* context)
{
    TrimProgress_t& trim = *static_cast<TrimProgress_t*>(context);
    // In the second half 40 percent is shown as 140; the highest value, 200, still fits an
    // unsigned char.
    const auto shown = static_cast<unsigned char>(trim.secondHalf ? percent + 100 : percent);
    if (shown != trim.lastReported)
    {
        trim.progress.Completed(shown);
        trim.lastReported = shown;
    }
    // Tested on every call, even when the percentage has not changed. Cancelling leaves by
    // exception through the trimmer or builder, not by returning false.
    if (trim.cancel())
        throw glo::Terminate_t(__FILE__, __LINE__);
    return true;
}
} // namespace mic
