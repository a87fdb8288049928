#pragma once
// JNX files and the geographic database: importing a file as one overlay whose data stays in
// a local copy, exporting an overlay's file, queries on an overlay's file, and compaction of
// overlays whose tiles are separate image files into one JNX file each.
//
// Paths are joined directly: folders end in "/". A name that becomes part of a path (the
// supplemental record's name, an overlay's name) is made one safe file-name component and
// the path is checked to stay inside its folder.

#include "ODB/overlays/odb_JnxOverlayData.h"
#include "ODB/overlays/odb_OverlayIds.h"

#include "GLO/glo_Optional.h"
#include "THR/thr_PhasedProgress.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace odb
{
class Database_t;
}

namespace thr
{
class Progress_t;
}

namespace jnx
{
// Imports the file as a new overlay whose file path is the local path (the source is copied
// there when nothing is there yet; a different file already there makes the copy go to a
// unique name beside it). The key is the display name made unique, else the source's base
// name, which must be free. Never throws: unknown when the import failed.
glo::Optional_t<odb::JnxOverlayDataId_t>
ImportJnxFile(const std::wstring& sourcePath, odb::Database_t& database,
              const std::wstring& localPath, const glo::Optional_t<std::wstring>& displayName);
// Folder + the file's supplemental name + ".jnx"; empty text when the file cannot be read or
// its name gives no usable file name. Never throws.
std::wstring ImportJnxFilePath(const std::wstring& jnxFilePath, const std::wstring& folder);
// Folder + the key's name + ".jnx". Throws glo::InvalidInput_t when the name gives no usable
// file name.
std::wstring JnxFileExportPath(const odb::JnxOverlayDataId_t& key, const std::wstring& folder);
// Copies the overlay's file to the path (nothing without a file path) and reads the copy
// whole: copy errors and the reader's exceptions pass.
void WriteJnxFile(const odb::JnxOverlayData_t& overlay, const std::wstring& path);

// The overlay must have a file path (glo::Assert). A file that cannot be read gives true,
// true and false.
bool HasFailedDownloads(const odb::JnxOverlayData_t& overlay);
bool HasUnsupportedFileVersion(const odb::JnxOverlayData_t& overlay,
                               const std::set<unsigned int>& supportedVersions);
bool JnxFileVersion(const odb::JnxOverlayData_t& overlay, unsigned int& version);

// Whether an overlay of the database has no file path.
bool LegacyFilesFound(odb::Database_t& database);
// Writes each overlay without a file path into folder + its name + ".jnx" and links it to
// that file. Throws win::InsufficientDiskSpace_t when a target's volume lacks the space
// (1000 bytes plus each tile's image size and 232 bytes); an overlay that fails otherwise
// keeps its tiles and makes the result false. A tile folder is removed only when it is the
// tiles' own folder, strictly below the workspace (docs/jnx-files.md).
bool CompactJnxData(odb::Database_t& database, const std::wstring& folder,
                    thr::PhasedProgressBase_t<std::wstring>& phases, thr::Progress_t& overall);
// The free-space test of the compaction: win::SufficientSpaceOnVolume, unless a test puts
// another in its place (an empty function restores it).
using SpaceCheck_t = std::function<bool(std::uint64_t bytes, const std::wstring& path)>;
void SetSpaceCheck(const SpaceCheck_t& check);
} // namespace jnx
