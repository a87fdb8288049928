/*
 * Trims the traffic table of each family in the map set and remembers the path of each file that
 * was written. The trimmer reports through a static callback, whose context carries the progress,
 * the cancellation and the last percentage from the constructor. Destroying the builder deletes
 * the remembered files, so it must outlive their use.
 */
#include "MIC/mic_TrafficBuilder.h"

#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_Trimmer.h"
#include "MIC/mic_FamilyMaps.h"
#include "MIC/mic_IndexBuilder.h"

#include "FIL/fil_Exception.h"
#include "GLO/glo_Exception.h"
#include "MPL/map/mpl_TrafficMessaging.h"
#include "TDB/tdb_ProductDir.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_SpecialFolders.h"

namespace mic
{
TrafficBuilder_t::TrafficBuilder_t(thr::Progress_t& progress, const thr::CancelRequested_t& cancel,
                                   const odb::Database_t& mapSet)
{
    const FamilyMaps_t families(mapSet, cancel);
    progress.Total(100);
    progress.Completed(0);
    TrimProgress_t context{progress, cancel};
    std::wstring folder;
    for (const auto& [familyId, tiles] : families)
    {
        const tdb::Family_t& family = tdb::ProductDir().FindFamily(familyId);
        if (!family.mTrfPath.IsKnown() || !win::FileExists(family.mTrfPath.Value()))
            continue;
        try
        {
            mpl::TrafficMessaging_t table(family.mTrfPath.Value());
            // Prepared once, when the first table has been opened: preparing empties the folder,
            // and doing so again would delete the tables already trimmed.
            if (folder.empty())
                folder = PrepareBuilderFolder(win::AppTempPath(), L"OdxTrafficBuilder");
            const std::wstring path = folder + FamilyFileName(familyId) + L".TRF";
            // Each trim reports from 0 again, so the last family's final percentage must not
            // suppress a report.
            context.lastReported = 0;
            trf::Trimmer_t trimmer(table.WorkArea());
            trimmer.TrimTrf(path, tiles, &TrafficBuilder_t::TrimProgressCallback, &context);
            if (!trimmer.NothingWritten())
                mPaths.push_back(path);
        }
        catch (const trf::Assert_t& failure)
        {
            throw glo::Exception_t(failure.File().c_str(), failure.Line(), failure.Message(), "",
                                   false);
        }
        catch (const fil::FileNotFound_t&)
        {
            // A table gone since it was listed: the family goes without.
        }
    }
}

TrafficBuilder_t::~TrafficBuilder_t()
{
    for (const std::wstring& path : mPaths)
        win::RemoveFile(path);
}

bool TrafficBuilder_t::TrimProgressCallback(unsigned char percent, void* context)
{
    TrimProgress_t& trim = *static_cast<TrimProgress_t*>(context);
    // Repeated percentages are not passed on; a first report of 0 is dropped too, as the context
    // starts at 0.
    if (percent != trim.lastReported)
    {
        trim.progress.Completed(percent);
        trim.lastReported = percent;
    }
    // Asked on every call, even when the percentage has not changed.
    if (trim.cancel())
        throw glo::Terminate_t(__FILE__, __LINE__);
    return true;
}
} // namespace mic
