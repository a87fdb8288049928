#pragma once
// The image lists that drawing code of the geographic data uses, one set per thread: the
// waypoint symbol images, the folder icons ("folder_0" to "folder_16") and the direction
// arrows ("directions_0" to "directions_13"). A list is never handed to another thread.

#include "ODB/symbols/odb_Symbol.h"
#include "ODB/symbols/odb_WaypointImages.h"

#include "GDI/gdi_ImageList.h"
#include "THR/thr_ThreadLocalCache.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace odb
{
class FolderImageList_t : public gdi::ImageList_t
{
public:
    FolderImageList_t();
};

class DirectionImages_t : public gdi::ImageList_t
{
public:
    DirectionImages_t();
};

class ImageBroadcaster_t
{
public:
    ImageBroadcaster_t() = default;
    ImageBroadcaster_t(const ImageBroadcaster_t&) = delete;
    ImageBroadcaster_t& operator=(const ImageBroadcaster_t&) = delete;

    // The calling thread's list, built on its first call and after every drop. The caller's
    // pointer keeps the list alive when the lists are dropped meanwhile. Throws
    // gdi::InvalidImage_t when a custom symbol file is not a readable image; the next call
    // tries again.
    std::shared_ptr<const WaypointImages_t> GetWaypointImageList() const;
    // Swaps two custom symbols' files (500 to 563), then drops every thread's waypoint list.
    // False, with files and lists unchanged, when a rename fails.
    bool ChangeWaypointImageListSymbol(Symbol_t first, Symbol_t second);
    // Drops every thread's waypoint list: the next call reads the folder again.
    void ResetWaypointImageList();

    const DirectionImages_t& GetDirectionImageList() const;
    const FolderImageList_t& GetFolderImageList() const;

private:
    std::shared_ptr<WaypointImages_t> WaypointImageList() const;

    mutable std::mutex mWaypointMutex;
    mutable std::map<std::uint32_t, std::shared_ptr<WaypointImages_t>> mWaypointImageCache;
    // Counts the drops, so that a list built across a drop is not kept.
    mutable std::uint64_t mWaypointGeneration = 0;
    thr::ThreadLocalCache_t<DirectionImages_t> mDirectionImageCache;
    thr::ThreadLocalCache_t<FolderImageList_t> mFolderImageCache;
};

// The one broadcaster of the process, made on the first call.
ImageBroadcaster_t& ImageBroadcaster();
} // namespace odb
