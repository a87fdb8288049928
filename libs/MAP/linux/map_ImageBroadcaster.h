#pragma once
// The images of map drawing: every thread's own point-symbol list and road-shield list, made on
// the thread's first request, and one list of trail icons for all threads. A thread's lists
// stay until the process ends: nothing removes them when the thread ends, and a later thread
// given the same id gets them.

#include "MAP/map_ImageList.h"
#include "MAP/map_TrailImageList.h"

#include "GDI/gdi_ImageList.h"
#include "THR/thr_ThreadLocalCache.h"

namespace map
{
// The road shields: "Shields/0" to "Shields/8", each loaded on its first use. Used by one
// thread; it takes no lock.
class RoadShieldImages_t : public gdi::ImageList_t
{
public:
    RoadShieldImages_t();
};

class ImageBroadcaster_t
{
public:
    ImageBroadcaster_t() = default;
    ImageBroadcaster_t(const ImageBroadcaster_t&) = delete;
    ImageBroadcaster_t& operator=(const ImageBroadcaster_t&) = delete;

    // The calling thread's point-symbol list; its first request loads the built-in symbols.
    ImageList_t& GetMapImageList();
    const ImageList_t& GetMapImageList() const;
    // The calling thread's road shields, none loaded on its first request.
    const RoadShieldImages_t& GetRoadIconImageList() const;
    TrailImageList_t& GetTrailImageList() { return mTrailIcons; }

private:
    thr::ThreadLocalCache_t<ImageList_t> mMapImages;
    thr::ThreadLocalCache_t<RoadShieldImages_t> mRoadShields;
    TrailImageList_t mTrailIcons;
};

// Made on the first call from any thread, destroyed at exit with every thread's lists.
ImageBroadcaster_t* ImageBroadcaster();
} // namespace map
