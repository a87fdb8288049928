/*
 * Decides whether a map image may be overwritten, and plans the update of a device's maps to the
 * latest product versions. The planning credits the sizes of replaced images to the free spaces,
 * has the new maps split over those spaces, then subtracts the images and the additional files.
 * Each step relies on the balance the one before it left, so their order matters. Removals are
 * only listed here, not carried out.
 */
#include "ODX/odx_MapSetPlanning.h"

#include "ODX/odx_DeviceXferIntf.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_MapImageServices.h"
#include "ODX/odx_PreprogrammedWarning.h"

#include "DSK/dsk_Disk.h"
#include "DSK/dsk_Exception.h"
#include "FIL/fil_Exception.h"
#include "GLO/glo_Exception.h"
#include "TDB/tdb_ProductDir.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_DebugServer.h"

#include <utility>

namespace odx
{
namespace
{
constexpr std::size_t gcOverwriteImageCache = 8;

// The two warnings; true after Yes to both.
bool OverwriteWarningsAccepted(tui::MessageBoxIntf_t& box)
{
    // A No here ends the matter without the second question.
    if (box.Ask(PreprogrammedEraseText(), gcEraseQuestionStyle) == gcEraseAnswerNo)
        return false;
    return box.Ask(PreprogrammedCautionText(), gcEraseQuestionStyle) != gcEraseAnswerNo;
}

// An image indexed for planning: the installed product's version.
struct PlannedImage_t
{
    // Points into the caller's list of infos, which must stay unchanged while the index is in use.
    const ImgFileInfo_t* info = nullptr;
    std::uint16_t version = 0;
};

// Gives the image's size back to its space and lists it for removal, when it is not
// factory-made and its space is known.
void PlanRemoval(const ImgFileInfo_t& info,
                 std::map<win::UniqueDeviceId_t, std::uint64_t>& freeSpaces, ImgFileInfos_t& remove)
{
    if (info.mPreprogrammed)
        return;
    const auto space = freeSpaces.find(info.mDeviceId);
    if (space == freeSpaces.end())
        return;
    // The credit must come before the split, which takes its capacities from these balances.
    space->second += info.mSize;
    remove.push_back(info);
}

// The spaces in the order the split fills them: the first as it comes, then the device's
// own memories at the end and a card in the first place (the first moving to the end).
std::vector<std::pair<win::UniqueDeviceId_t, std::uint64_t>>
PlanSpaceOrder(const std::map<win::UniqueDeviceId_t, std::uint64_t>& freeSpaces)
{
    if (freeSpaces.size() > 2)
        win::Log(L"WARNING: more than two device spaces passed in, ordering of volume spaces "
                 L"may be arbitrary.");
    std::vector<std::pair<win::UniqueDeviceId_t, std::uint64_t>> ordered;
    for (const auto& space : freeSpaces)
    {
        // Say the map yields the device's memory A and then a card B, whose unit id is unknown:
        // the list goes from A to A, A and then to B, A. If the card comes first, the memory is
        // simply appended, again giving card, memory.
        if (ordered.empty() || space.first.mUnitId.IsKnown())
            ordered.push_back(space);
        else
        {
            ordered.push_back(ordered.front());
            ordered.front() = space;
        }
    }
    return ordered;
}
} // namespace

bool IsOkToOverwriteMapSet(DeviceXferIntf_t& xfer, tui::MessageBoxIntf_t& box,
                           const std::wstring& path)
{
    if (!xfer.FileExists(path))
        return true;
    try
    {
        bool preprogrammed = false;
        {
            // The inner block lets go of the disk and its medium before the user is asked
            // anything.
            const thr::CancelRequestedFunctor_t never(nullptr);
            glo::SmartPtr_t<dsk::Media_t> medium = xfer.MediaPointer(path, true, L"", never);
            const dsk::Disk_t disk(medium, gcOverwriteImageCache);
            preprogrammed = disk.IsPreprogrammed();
        }
        return !preprogrammed || OverwriteWarningsAccepted(box);
    }
    catch (const FileNotFound_t&)
    {
        return true;
    }
    catch (const dsk::BadStream_t&)
    {
        return true;
    }
    catch (const dsk::BadImageHeader_t&)
    {
        return true;
    }
    catch (const glo::CommunicationsError_t&)
    {
        // An existing file that could not be read may still be factory-made, so this case and the
        // next do not return but go on to the questions below.
        win::Log(L"Could not read the map image " + path + L" before overwriting it.");
    }
    catch (const fil::FileError_t&)
    {
        win::Log(L"Could not read the map image " + path + L" before overwriting it.");
    }
    catch (const glo::Exception_t&)
    {
        return true;
    }
    try
    {
        return OverwriteWarningsAccepted(box);
    }
    catch (const glo::Exception_t&)
    {
        return true;
    }
}

bool BuildTransferDbForLatestDeviceProducts(
    std::uint32_t unitId, Device_t& device, const ImgFileInfos_t& infos,
    const tdb::VersionedProducts_t& products,
    std::map<win::UniqueDeviceId_t, std::uint64_t>& freeSpaces,
    std::vector<std::uint32_t>& productIds, ImgFileInfos_t& remove, odb::Database_t& transfer)
{
    const tdb::ProductDir_t& directory = tdb::ProductDir();
    std::multimap<std::wstring, PlannedImage_t> images;
    for (const ImgFileInfo_t& info : infos)
    {
        // An image with several products, or none, cannot be assigned to one version. It neither
        // counts as an install nor gets removed.
        if (info.mProducts.size() != 1)
            continue;
        const auto installed = directory.Products().find(info.mProducts.begin()->first);
        if (installed == directory.Products().end())
            continue;
        // The key is the versioned product name, looked up below with the names in products. A
        // multimap is needed because one product may have several images, also of different
        // versions.
        images.emplace(tdb::GetVersionedProductName(installed->second),
                       PlannedImage_t{&info, installed->second.mVersion.Value()});
    }
    // Only the ids start afresh; the removal list and the transfer database are added to.
    productIds.clear();

    for (const auto& [name, versions] : products)
    {
        const glo::Optional_t<unsigned int> latestId =
            versions.LatestVersionProductIdForUnitId(unitId);
        if (!latestId.IsKnown())
            continue;
        const tdb::Product_t& latest = directory.FindProduct(latestId.Value());
        const std::uint16_t latestVersion = latest.mVersion.Value();
        ImgFileInfos_t current;
        const auto [first, last] = images.equal_range(name);
        for (auto at = first; at != last; ++at)
        {
            // With a latest version of 300, an image of 200 is planned for removal, one of 300 is
            // collected, and one of 400 is left alone and does not count towards the install.
            if (at->second.version < latestVersion)
                PlanRemoval(*at->second.info, freeSpaces, remove);
            else if (at->second.version == latestVersion)
                current.push_back(*at->second.info);
        }
        // Older images were already planned for removal above, even when the product is skipped
        // here. Factory-made images of the latest version count towards the full install.
        if (ImgFilesAreFullInstallOfProduct(current, latest))
            continue;
        // A partial install is replaced as a whole: its images go, except those PlanRemoval leaves
        // out, and all maps of the product are transferred.
        for (const ImgFileInfo_t& info : current)
            PlanRemoval(info, freeSpaces, remove);
        AddMapsInProductToDb(latest, transfer);
        productIds.push_back(latest.mId);
    }

    // Must follow the loop, since the spaces are copied here with the removals credited.
    std::vector<std::pair<win::UniqueDeviceId_t, std::uint64_t>> ordered =
        PlanSpaceOrder(freeSpaces);
    std::vector<std::uint64_t> capacities;
    for (const auto& space : ordered)
        capacities.push_back(space.second);
    std::vector<SplitImage_t> split;
    if (!SplitNMapDatabase(transfer, capacities, split))
    {
        win::Log(L"WARNING: failure inside map database split when checking transfer DB size, "
                 L"ignoring results.");
        // The removals stay credited in freeSpaces on this way out.
        return false;
    }
    bool fits = true;
    for (const SplitImage_t& image : split)
    {
        // No space could take this image. The loop goes on, so the images that do have a place are
        // still subtracted.
        if (!image.mCapacityIndex.IsKnown())
        {
            fits = false;
            continue;
        }
        if (image.mCapacityIndex.Value() >= ordered.size())
            continue;
        // The index counts positions in the ordered list, not in the map, so it is turned back
        // into a device id first.
        const auto space = freeSpaces.find(ordered[image.mCapacityIndex.Value()].first);
        if (space == freeSpaces.end())
            continue;
        // The sizes are unsigned: subtracting 50 from 40 would wrap round to a huge free space.
        if (space->second < image.mSize)
        {
            space->second = 0;
            win::Log(L"WARNING: IMG sizes are bigger than the device they're supposed to fit on.  "
                     L"Makes no sense.");
            fits = false;
        }
        else
            space->second -= image.mSize;
    }
    if (!fits)
        return false;

    const std::uint64_t extras = AdditionalFilesSizeEstimate(transfer, device);
    if (extras == 0)
        return true;
    for (auto& [id, free] : freeSpaces)
    {
        // The additional files must fit into one space together, the first in map order with room.
        // For 30 bytes and spaces of 20 and 50, the second drops to 20; two spaces of 20 fail
        // although they add up to 40.
        if (free >= extras)
        {
            free -= extras;
            return true;
        }
    }
    return false;
}
} // namespace odx
