#include "MIC/mic_TrafficBuilder.h"

#include "MIC/TRF/trf_Assert.h"
#include "MIC/TRF/trf_Trimmer.h"
#include "MIC/mic_FamilyMaps.h"
#include "MIC/mic_IndexBuilder.h"

#include "FIL/fil_Exception.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "MPL/mpl_HostFiles.h"
#include "TDB/tdb_ProductDir.h"
#include "UNT/MDB/mdb_Trf.h"
#include "UNT/MDB/mdb_WorkArea.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_SpecialFolders.h"

#include <filesystem>

namespace mic
{
namespace
{
// A traffic table opened by the engine through the host's file hooks.
class TrafficTable_t
{
public:
    explicit TrafficTable_t(const std::wstring& path)
    {
        const std::filesystem::path file(glo::Utf8(path));
        mpl::InstallHostFileHooks();
        mHost.prefix = glo::FromUtf8(file.parent_path().string() + "/");
        TRF_init_work_area(&mWorkArea);
        if (TRF_open(&mWorkArea, file.filename().string().c_str(), &mHost) != 0)
        {
            TRF_close(&mWorkArea);
            throw fil::FileNotFound_t(__FILE__, __LINE__, path);
        }
    }
    ~TrafficTable_t() { TRF_close(&mWorkArea); }
    TrafficTable_t(const TrafficTable_t&) = delete;
    TrafficTable_t& operator=(const TrafficTable_t&) = delete;

    TRF_wa_type& WorkArea() { return mWorkArea; }

private:
    MDB_user_hndl_type_struct mHost;
    TRF_wa_type mWorkArea;
};
} // namespace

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
            TrafficTable_t table(family.mTrfPath.Value());
            if (folder.empty())
                folder = PrepareBuilderFolder(win::AppTempPath(), L"OdxTrafficBuilder");
            const std::wstring path = folder + FamilyFileName(familyId) + L".TRF";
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
    if (percent != trim.lastReported)
    {
        trim.progress.Completed(percent);
        trim.lastReported = percent;
    }
    if (trim.cancel())
        throw glo::Terminate_t(__FILE__, __LINE__);
    return true;
}
} // namespace mic
