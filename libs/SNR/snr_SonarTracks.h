#pragma once
// Sonar recordings as tracks of a database: a sonar track has the track type 1 and the full
// path of its recording as its sonar file name. Paths use "/"; folder arguments end in "/".

#include "ODB/tracks/odb_TrackId.h"
#include "WIN/win_Descriptor.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace odb
{
class Database_t;
}

namespace snr
{
// Track key to (source path, target path).
using SonarTransferList_t = std::map<odb::TrackId_t, std::pair<std::wstring, std::wstring>>;

// Columns of a recording's longest channel sampled for track points, at most.
inline constexpr std::uint32_t gcSonarSampleLimit = 2000;

// Imports the recording as a sonar track named after its base name (made unique) with the
// positions of evenly spaced columns, and returns its key. Throws what opening the recording
// throws (snr::BadRsdFile_t, fil::FileError_t, ...) before anything is inserted.
odb::TrackId_t AddTrackFromSonar(odb::Database_t& database, const std::wstring& path);
// As above, reading the recording from the descriptor open for reading (which it takes over),
// as the caller checked it; the path names it and becomes the track's sonar file name.
odb::TrackId_t AddTrackFromSonar(odb::Database_t& database, win::Descriptor_t file,
                                 const std::wstring& path);
// Imports every ".RSD" file (any letter case) below the folder, 50 levels deep, skipping the
// system folders; nothing when there is no such folder. An import that throws ends the scan.
void InsertSonarTracks(odb::Database_t& database, const std::wstring& folder);
// Points every sonar track whose recording lies outside the target folder at a new name in
// it and lists the copies the caller must make. A track whose recording cannot be read is
// erased. A name already given to another recording in this call, or naming a file that
// differs from the recording, gets a counter ("Sonar_1338552000_1.RSD"); a target file equal
// to the recording needs no copy.
SonarTransferList_t RelocateSonarPathsAndPrepareTransfer(odb::Database_t& database,
                                                         const std::wstring& targetFolder);
// "Sonar_", the recording date in seconds since 1970 and the path's extension; empty when the
// recording cannot be read. Never throws.
std::wstring UniqueSonarFileName(const std::wstring& path);
// Erases every sonar track; the recordings are not touched.
void RemoveSonarTracks(odb::Database_t& database);
} // namespace snr
