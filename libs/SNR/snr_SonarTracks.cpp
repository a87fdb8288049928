/*
 * Builds a track from a recording by sampling positions along its longest channel, then stores it
 * under a unique key with the recording's path. Index and reader are made before the database is
 * touched, so a recording that fails to open leaves no track behind.
 */
#include "SNR/snr_SonarTracks.h"

#include "ODB/database/odb_Database.h"
#include "SNR/snr_FileInfo.h"
#include "SNR/snr_SonarRecordingReader.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PathNames.h"
#include "WIN/win_WPath.h"

namespace snr
{
namespace
{
constexpr unsigned scSearchDepth = 50;
const wchar_t* const scRecordingExtension = L".RSD";

odb::TrackId_t AddTrack(odb::Database_t& database, const FileInfo_t& info,
                        SonarRecordingReader_t& reader, const std::wstring& path)
{
    odb::Track_t track;
    const std::uint64_t n = info.ColumnCount(info.LongestChannel());
    // Rounding up keeps the samples within the limit: 1,999 columns give step 1 and 1,999 samples,
    // 2,000 give step 2 and 1,000, and 3,999 give step 2 and 2,000.
    const std::uint64_t step = n / gcSonarSampleLimit + 1;
    for (std::uint64_t column = 0; column < n; column += step)
    {
        const glo::Optional_t<geo::Position_t> position =
            reader.Position(static_cast<unsigned>(column));
        if (position.IsKnown())
            track.push_back(odb::Trackpoint_t(position.Value()));
    }
    odb::TrackId_t key = database.trk_unique_key(win::WPath_t(path).Base());
    key.Type(odb::TrackType_t::SonarTrack);
    track.SonarFileName(path);
    database.trk_insert(key, track);
    return key;
}
} // namespace

odb::TrackId_t AddTrackFromSonar(odb::Database_t& database, const std::wstring& path)
{
    const FileInfo_t info(path);
    SonarRecordingReader_t reader(info);
    return AddTrack(database, info, reader, path);
}

odb::TrackId_t AddTrackFromSonar(odb::Database_t& database, win::Descriptor_t file,
                                 const std::wstring& path)
{
    // The index borrows the descriptor; ownership passes to the reader on the next line. The order
    // matters, since after the release there is nothing left to lend.
    const FileInfo_t info(file.Get(), path);
    SonarRecordingReader_t reader(info, file.Release());
    return AddTrack(database, info, reader, path);
}

void InsertSonarTracks(odb::Database_t& database, const std::wstring& folder)
{
    if (!win::DirectoryExists(folder))
        return;
    for (const std::wstring& path :
         win::RecursiveFindFile(folder, std::wstring(scRecordingExtension), scSearchDepth,
                                win::SystemFolderNameIgnores()))
        AddTrackFromSonar(database, path);
}
} // namespace snr
