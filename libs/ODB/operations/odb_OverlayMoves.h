#pragma once
// Paths of overlay files in their folders, and moving the overlay files of a database to
// another folder. Moves copy: the old files stay. Overlay names become file and folder names
// only through FileNameOf, and every new path must stay inside its folder.

#include "ODB/database/odb_Database.h"
#include "ODB/database/odb_Observer.h"
#include "ODB/overlays/odb_JnxOverlayData.h"
#include "ODB/overlays/odb_KmlOverlayData.h"
#include "ODB/overlays/odb_OverlayIds.h"

#include <string>
#include <utility>

namespace odb
{
// drive + folder + "/" + the id's name + extension, normalised.
std::wstring JnxFilePath(const JnxOverlayDataId_t& id, const std::wstring& drive,
                         const std::wstring& folder, const std::wstring& extension);
// drive + folder + "/" + the id's name + "/", normalised.
std::wstring KmlOverlayPath(const KmlOverlayDataId_t& id, const std::wstring& drive,
                            const std::wstring& folder);
// The data's folder path up to the first occurrence of the id's name and "/"; the whole path
// when that does not occur.
std::wstring KmlOverlayFolderPath(const KmlOverlayDataId_t& id, const KmlOverlayData_t& data);

// Copies the JNX file to the new path, making its folder. On success: true and a copy of
// the data naming the new path; else false and an empty record.
std::pair<bool, JnxOverlayData_t> MoveJnx(const JnxOverlayData_t& data, const std::wstring& oldPath,
                                          const std::wstring& newPath);

// A KML overlay and its ground overlays with the paths of their copies.
struct MovedKmlOverlay_t
{
    bool moved = false;
    KmlOverlayData_t data;
    GroundOverlayMap_t govls;
};

// Copies the ground overlays' KML files and images into the new folder (which ends in "/"),
// keeping the sub-folders they had below the old one. A file that fails to copy keeps its
// old path. Nothing moves when the data's folder is already the new one.
MovedKmlOverlay_t MoveKmlOverlay(const KmlOverlayData_t& data, const GroundOverlayMap_t& govls,
                                 const std::wstring& oldFolder, const std::wstring& newFolder);

// Moves every JNX file into the folder part of newFolder, named after its overlay, and
// stores the new paths (journaled). Any failure ends the walk; true when an overlay was
// moved before.
bool MoveJovl(Database_t& database, const std::wstring& newFolder);
// Moves every KML overlay into newRoot/<name>/ and stores the new paths (journaled). Any
// failure ends the walk; true when an overlay was moved before.
bool MoveKovl(Database_t& database, const std::wstring& newRoot);
} // namespace odb
