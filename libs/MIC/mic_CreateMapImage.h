#pragma once
// The build of one device map image: size and space checks, the index, traffic and type
// builders, and the map builder filling a new disk image in a host file.

#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"
#include "TUI/tui_MessageBox.h"

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <string>

namespace mic
{
// Told as the build moves from one phase to the next.
class MapImagePhaseChangeIntf_t
{
public:
    virtual ~MapImagePhaseChangeIntf_t() = default;
    virtual void BuildingMdr() = 0;
    virtual void BuildingTrf() = 0;
    virtual void BuildingImg() = 0;
};

// Builds the image of the map set into the existing file at imagePath. On a normal return
// the image is complete and closed. When the map set cannot fit (over 4 GiB, the free space
// of the image's volume, the destination's available space) or the computer runs out of
// memory, the user is told through the box and glo::ExitThread_t follows; the file must then
// be discarded. glo::Terminate_t when cancelled inside a builder; the builders' other errors
// pass unchanged.
void CreateMapImage(tui::MessageBoxIntf_t& box, thr::Progress_t& progress,
                    const thr::CancelRequested_t& cancel, MapImagePhaseChangeIntf_t& phases,
                    const std::wstring& imagePath, const odb::Database_t& mapSet,
                    const std::wstring& destinationName,
                    const glo::Optional_t<std::uint64_t>& availableSpace,
                    const glo::Optional_t<std::wstring>& partNumber, bool includeDem,
                    bool useEntireDisk, bool leaveOutRouting);

// The volume the path lies on, named for the user: the mount point of its folder, or the
// folder itself when none is found.
std::wstring ImageVolumeName(const std::wstring& imagePath);
} // namespace mic
