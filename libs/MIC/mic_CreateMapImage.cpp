/*
 * Refuses a map set that is too large, then builds the side files and packs everything into one
 * disk image in a host file. CreateMapImage runs the steps in order: ImageCheckSizes yields an
 * estimate, the three builders hold lists of file paths, and ImageFill hands those lists to
 * MapBuilder_t. The estimate is carried to the end because a failed fill quotes it too. Failures
 * explained to the user end in ImageGiveUp, which leaves by exception.
 */
#include "MIC/mic_CreateMapImage.h"

#include "MIC/linux/mic_MapBuilder.h"
#include "MIC/mic_IndexBuilder.h"
#include "MIC/mic_SizeEstimate.h"
#include "MIC/mic_TrafficBuilder.h"
#include "MIC/mic_TypeBuilder.h"

#include "DSK/dsk_Disk.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_Geometry.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "MPL/media/mpl_FileMedia.h"
#include "ODX/odx_CopyFile.h"
#include "ODX/odx_ExcessText.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_ResourceString.h"

#include <filesystem>
#include <limits>
#include <new>

namespace mic
{
namespace
{
// 4,294,967,295 bytes, held in 64 bits so that a larger available space can be compared with it
// before any narrowing.
constexpr std::uint64_t gcImageLimit = std::numeric_limits<std::uint32_t>::max();

std::wstring ImageText(const wchar_t* key)
{
    return win::WResourceString_t(win::ResourceId_t(key, L"ODX"), __FILE__, __LINE__).Str();
}

std::wstring ImageText(const wchar_t* key, const std::wstring& value)
{
    return win::WResourceString_t(win::ResourceId_t(key, L"ODX"), __FILE__, __LINE__)
        .Replace(value, __FILE__, __LINE__);
}

// Callers count on this not returning: after it they would go on with an unset estimate or a
// placeholder geometry.
[[noreturn]] void ImageGiveUp(tui::MessageBoxIntf_t& box, const std::wstring& text)
{
    box.Ask(text, tui::gcStyleWarning);
    throw glo::ExitThread_t();
}

std::wstring ImageFreeSpaceText(const std::wstring& where)
{
    return ImageText(
        L"There is not enough free disk space on %1$@.\nPlease free up some space and try again.",
        where);
}

// The geometry's bound: the available space when it is below the largest image.
std::uint32_t ImageGeometryLimit(const glo::Optional_t<std::uint64_t>& availableSpace)
{
    // The cast loses nothing, since the value is below the 32-bit maximum: 1,000,000,000 is
    // returned as it is, while 8,000,000,000 or an unknown space gives 4,294,967,295.
    if (availableSpace.IsKnown() && availableSpace.Value() < gcImageLimit)
        return static_cast<std::uint32_t>(availableSpace.Value());
    return static_cast<std::uint32_t>(gcImageLimit);
}

// Two places need room: the host volume that receives the image file, and the destination if its
// space is known. The estimate is an out parameter because ImageFill needs it for its own message.
void ImageCheckSizes(tui::MessageBoxIntf_t& box, const std::wstring& imagePath,
                     const odb::Database_t& mapSet,
                     const glo::Optional_t<std::uint64_t>& availableSpace, bool includeDem,
                     bool leaveOutRouting, std::uint32_t& estimate)
{
    try
    {
        estimate = GetSizeEstimate(mapSet, includeDem, leaveOutRouting);
    }
    catch (const dsk::ExceededMaxDiskSize_t&)
    {
        ImageGiveUp(box, ImageText(L"The map set is larger than 4 GB.  %1$@ only supports sending "
                                   L"map sets less than 4 GB in size. \nPlease select fewer maps "
                                   L"and try again.",
                                   win::AppMetaData().ProductName()));
    }
    const std::uint32_t mapsSize = GetMapsSize(mapSet, includeDem, leaveOutRouting);
    // The host volume is measured against the whole estimate; free space exactly equal to it
    // passes.
    if (win::GetFreeDiskSpacePath(imagePath) < estimate)
        ImageGiveUp(box, ImageFreeSpaceText(ImageVolumeName(imagePath)));
    // The destination is tested against the size from GetMapsSize, though the message quotes the
    // estimate. Passing here does not rule out dsk::DiskFull_t during the fill.
    if (availableSpace.IsKnown() && availableSpace.Value() < mapsSize)
        ImageGiveUp(box, odx::ExcessText(estimate, availableSpace.Value()));
}

void ImageFill(tui::MessageBoxIntf_t& box, thr::Progress_t& progress,
               const thr::CancelRequested_t& cancel, const std::wstring& imagePath,
               const odb::Database_t& mapSet, const std::wstring& destinationName,
               const glo::Optional_t<std::uint64_t>& availableSpace,
               const glo::Optional_t<std::wstring>& partNumber, bool includeDem, bool useEntireDisk,
               bool leaveOutRouting, std::uint32_t estimate, const IndexBuilder_t& index,
               const TrafficBuilder_t& traffic, const TypeBuilder_t& types)
{
    glo::SmartPtr_t<dsk::Media_t> medium(new mpl::FileMedia_t(imagePath, false, cancel));
    // A placeholder that lets the real geometry be assigned inside the try block; the handler does
    // not return, so Disk_t is not built with it.
    dsk::Geometry_t geometry(1, 1, 1);
    try
    {
        geometry = dsk::LargestGeometryFittingIn(ImageGeometryLimit(availableSpace));
    }
    catch (const glo::OutOfRange_t&)
    {
        ImageGiveUp(box, ImageFreeSpaceText(destinationName));
    }
    glo::SmartPtr_t<dsk::Disk_t> image(new dsk::Disk_t(medium, 1, geometry, false));
    if (partNumber.IsKnown())
        image->PartNumber(partNumber.Value());
    try
    {
        // The constructor does all the work, so the temporary is dropped at once. The files behind
        // the three path lists must still exist at this point.
        MapBuilder_t(*image, cancel, box, mapSet, index.Paths(), traffic.Paths(), types.Paths(),
                     progress, includeDem, useEntireDisk, leaveOutRouting);
    }
    catch (const dsk::DiskFull_t&)
    {
        // Without an available space the image's own size is what did not suffice.
        const std::uint64_t room =
            availableSpace.IsKnown() ? availableSpace.Value() : geometry.Sectors() * 512;
        // With no known available space, an image of 8,192 sectors would be reported as 8,192 *
        // 512 = 4,194,304 bytes of room.
        ImageGiveUp(box, odx::ExcessText(estimate, room));
    }
    catch (const std::bad_alloc&)
    {
        ImageGiveUp(box, ImageText(L"There is not enough memory available on your PC. Please try "
                                   L"selecting fewer maps; or increase the amount of virtual or "
                                   L"physical memory."));
    }
    // Reached only after a complete fill; an exception skips it, which is why the file is then of
    // no use to the caller.
    image->Close();
}
} // namespace

void CreateMapImage(tui::MessageBoxIntf_t& box, thr::Progress_t& progress,
                    const thr::CancelRequested_t& cancel, MapImagePhaseChangeIntf_t& phases,
                    const std::wstring& imagePath, const odb::Database_t& mapSet,
                    const std::wstring& destinationName,
                    const glo::Optional_t<std::uint64_t>& availableSpace,
                    const glo::Optional_t<std::wstring>& partNumber, bool includeDem,
                    bool useEntireDisk, bool leaveOutRouting)
{
    std::uint32_t estimate = 0;
    // Comes before the builders so that a set that cannot fit is refused without the long index
    // work.
    ImageCheckSizes(box, imagePath, mapSet, availableSpace, includeDem, leaveOutRouting, estimate);

    phases.BuildingMdr();
    const mpl::MapFactory_t factory = mpl::MapFactory();
    // Must outlive ImageFill: the destructor deletes the index files that the image is filled
    // from. As a local it also removes them when a later step throws.
    const IndexBuilder_t index(progress, cancel, mapSet);
    phases.BuildingTrf();
    const TrafficBuilder_t traffic(progress, cancel, mapSet);
    // Takes no progress object and has no phase of its own, so it runs while the traffic phase is
    // still announced.
    const TypeBuilder_t types(cancel, mapSet);
    phases.BuildingImg();
    ImageFill(box, progress, cancel, imagePath, mapSet, destinationName, availableSpace, partNumber,
              includeDem, useEntireDisk, leaveOutRouting, estimate, index, traffic, types);
}

// Climbs from the file's folder towards the root until a mount point is met. With a volume mounted
// at /media/stick, /media/stick/maps/a.img tries /media/stick/maps first, then returns
// /media/stick.
std::wstring ImageVolumeName(const std::wstring& imagePath)
{
    std::error_code error;
    // Links are resolved first, so the climb follows the real location. On an error the path comes
    // back empty instead of throwing, and the loop is skipped.
    const std::filesystem::path folder =
        std::filesystem::weakly_canonical(win::FsPath(imagePath), error).parent_path();
    for (std::filesystem::path at = folder; !at.empty(); at = at.parent_path())
    {
        if (odx::IsMountPoint(win::WidePath(at)))
            return win::WidePath(at);
        // The root is its own parent, so without this test the loop would not end there.
        if (at == at.parent_path())
            break;
    }
    return win::WidePath(folder);
}
} // namespace mic
