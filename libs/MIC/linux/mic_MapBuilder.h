#pragma once
// The map builder: fills a new, empty disk image with one partition holding the chosen maps'
// files, the map-set file "VANTRELL.VTL" and the files of the index, traffic and type
// builders; and the sizes the image's estimates count.

#include "DSK/dsk_Disk.h"
#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "TUI/tui_MessageBox.h"

#include <cstdint>
#include <string>
#include <vector>

namespace mic
{
class MapBuilder_t
{
public:
    // Does the whole work. Throws dsk::DiskFull_t when useEntireDisk is set and the files do
    // not fit the image's free sectors, glo::Terminate_t when cancelled between maps, and
    // glo::ExitThread_t after telling the user of a broken product installation, or quietly
    // when the image's medium goes away.
    MapBuilder_t(dsk::Disk_t& image, const thr::CancelRequested_t& cancel,
                 tui::MessageBoxIntf_t& box, const odb::Database_t& mapSet,
                 const std::vector<std::wstring>& indexFiles,
                 const std::vector<std::wstring>& trafficFiles,
                 const std::vector<std::wstring>& typeFiles, thr::Progress_t& progress,
                 bool includeDem, bool useEntireDisk, bool leaveOutRouting);
};

// Appends the size of each listed file that exists; missing files are skipped, and one that
// is not a regular file is fil::BadFile_t.
void GetFileSizes(std::vector<std::uint32_t>& sizes, const std::vector<std::wstring>& paths);
// Writes an estimate of the map-set file at the path, then appends the sizes of the maps'
// files by catalogue, the size of that file, and the sizes of the families' TYP files (one
// that is not a regular file or cannot be opened is not counted).
// glo::Exception_t when the path cannot be written, glo::OutOfRange_t for a file of 4 GiB.
void GetMapSizes(std::vector<std::uint32_t>& sizes, const odb::Database_t& mapSet,
                 const std::wstring& estimatePath, bool includeDem, bool leaveOutRouting);
} // namespace mic
