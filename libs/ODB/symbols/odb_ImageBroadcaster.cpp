/*
 * Gives each thread its own image lists: waypoint lists sit in a map keyed by thread id under one
 * mutex, direction and folder lists in thread-local caches. A waypoint list is looked up, built on
 * a miss and then stored. A reset, or a symbol swap that succeeded, empties the map and advances a
 * generation counter, against which a build in progress is checked.
 */
#include "ODB/symbols/odb_ImageBroadcaster.h"

#include "WIN/win_Thread.h"

namespace odb
{
namespace
{
constexpr unsigned long gcFolderImageCount = 17;
constexpr unsigned long gcDirectionImageCount = 14;
constexpr wchar_t gcListImageType[] = L"tiff";
} // namespace

FolderImageList_t::FolderImageList_t()
    : gdi::ImageList_t(L"folder_", std::wstring(), gcFolderImageCount, gcListImageType)
{
}

DirectionImages_t::DirectionImages_t()
    : gdi::ImageList_t(L"directions_", std::wstring(), gcDirectionImageCount, gcListImageType)
{
}

std::shared_ptr<WaypointImages_t> ImageBroadcaster_t::WaypointImageList() const
{
    const std::uint32_t thread = win::GetThreadId();
    std::uint64_t generation = 0;
    {
        const std::lock_guard<std::mutex> lock(mWaypointMutex);
        const auto found = mWaypointImageCache.find(thread);
        if (found != mWaypointImageCache.end())
            return found->second;
        generation = mWaypointGeneration;
    }
    // Built outside the lock: other threads go on meanwhile.
    auto list = std::make_shared<WaypointImages_t>();
    const std::lock_guard<std::mutex> lock(mWaypointMutex);
    // A reset between the two locks has advanced the counter, say from 3 to 4. The list may then
    // show the folder as it was before, so this caller gets it but it is not cached.
    if (generation == mWaypointGeneration)
        mWaypointImageCache[thread] = list;
    return list;
}

std::shared_ptr<const WaypointImages_t> ImageBroadcaster_t::GetWaypointImageList() const
{
    return WaypointImageList();
}

bool ImageBroadcaster_t::ChangeWaypointImageListSymbol(Symbol_t first, Symbol_t second)
{
    const bool changed = WaypointImageList()->ChangeCustomSymbolId(first, second);
    if (changed)
        ResetWaypointImageList();
    return changed;
}

void ImageBroadcaster_t::ResetWaypointImageList()
{
    // Declared outside the locked block, so the lists that nobody else holds are destroyed after
    // the mutex is released.
    std::map<std::uint32_t, std::shared_ptr<WaypointImages_t>> dropped;
    {
        const std::lock_guard<std::mutex> lock(mWaypointMutex);
        dropped.swap(mWaypointImageCache);
        ++mWaypointGeneration;
    }
}

const DirectionImages_t& ImageBroadcaster_t::GetDirectionImageList() const
{
    return mDirectionImageCache.GetInstance();
}

const FolderImageList_t& ImageBroadcaster_t::GetFolderImageList() const
{
    return mFolderImageCache.GetInstance();
}

ImageBroadcaster_t& ImageBroadcaster()
{
    static ImageBroadcaster_t theImageBroadcaster;
    return theImageBroadcaster;
}
} // namespace odb
