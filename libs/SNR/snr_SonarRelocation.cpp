/*
 * Plans the move of sonar recordings into one folder: each track outside it is given a file name
 * built from its recording's date, and the database is updated at once, while the copies are
 * merely listed. Names are settled against both the files already in the folder and the names
 * handed out earlier in the same call.
 */
#include "GLO/glo_ReportError.h"
#include "ODB/database/odb_Database.h"
#include "SNR/snr_FileInfo.h"
#include "SNR/snr_SonarTracks.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_WPath.h"

#include <set>
#include <vector>

namespace snr
{
namespace
{
const wchar_t* const scFileNamePrefix = L"Sonar_";

// Both files exist and hold the same recording; any failure counts as different.
bool SameRecording(const std::wstring& source, const std::wstring& target)
{
    // Opening either recording may throw. Reporting a difference then makes the caller try the
    // next counter instead of sharing a file that could not be compared.
    try
    {
        return win::FileExists(source) && win::FileExists(target) &&
               FileInfo_t(source) == FileInfo_t(target);
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        return false;
    }
}

// The name with a counter in front of its extension: "Sonar_1338552000_1.RSD".
std::wstring Numbered(const std::wstring& name, unsigned counter)
{
    if (counter == 0)
        return name;
    const win::WPath_t parts(name);
    return parts.Base() + L"_" + std::to_wstring(counter) + parts.Extension();
}
} // namespace

std::wstring UniqueSonarFileName(const std::wstring& path)
{
    try
    {
        const FileInfo_t info(path);
        return scFileNamePrefix + std::to_wstring(info.RecordingDate().Get()) +
               win::WPath_t(path).Extension();
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        return std::wstring();
    }
}

SonarTransferList_t RelocateSonarPathsAndPrepareTransfer(odb::Database_t& database,
                                                         const std::wstring& targetFolder)
{
    // The loop below erases and updates tracks, so the keys are gathered before it starts.
    std::vector<odb::TrackId_t> keys;
    for (auto track = database.trk_begin(); track != database.trk_end(); ++track)
        if (track->first.IsSonar() && track->second.SonarFileName().IsKnown())
            keys.push_back(track->first);

    SonarTransferList_t transfers;
    std::map<std::wstring, std::wstring> given; // target to source, in this call
    for (const odb::TrackId_t& key : keys)
    {
        odb::Track_t track = database.trk_find(key)->second;
        const std::wstring source = track.SonarFileName().Value();
        // Searching backwards from position 0 tests for a prefix. The folder's closing slash
        // matters: "D:/Data/" does not match "D:/Database/a.RSD".
        if (source.rfind(targetFolder, 0) == 0)
            continue;
        const std::wstring name = UniqueSonarFileName(source);
        if (name.empty())
        {
            database.trk_erase(key);
            continue;
        }
        // A target another recording of this call has, or a different file holds, is taken.
        std::wstring target;
        bool copy = true;
        // Counter 0 tries the plain name, then "_1", "_2" and so on follow until a name is free or
        // already stands for this recording.
        for (unsigned counter = 0;; ++counter)
        {
            target = targetFolder + Numbered(name, counter);
            const auto taken = given.find(target);
            if (taken != given.end())
            {
                // Two tracks of one recording share a single target name.
                if (taken->second != source)
                    continue;
                break;
            }
            if (!win::FileExists(target))
                break;
            if (SameRecording(source, target))
            {
                copy = false;
                break;
            }
        }
        // Recorded even when no copy is needed, so that another source in this call cannot claim
        // the name.
        given[target] = source;
        track.SonarFileName(target);
        database.trk_update(key, track);
        if (copy)
            transfers[key] = {source, target};
    }
    return transfers;
}
} // namespace snr
