/*
 * Hands out map images through one process-wide broadcaster, whose getters defined here pass each
 * request on to a per-thread cache.
 */
#include "MAP/linux/map_ImageBroadcaster.h"

#include "GDI/gdi_ImageResource.h"

namespace map
{
namespace
{
constexpr unsigned long gcRoadShields = 9;
} // namespace

RoadShieldImages_t::RoadShieldImages_t()
    : gdi::ImageList_t(std::wstring(), L"Shields", gcRoadShields, gdi::gcPngResourceType)
{
}

ImageList_t& ImageBroadcaster_t::GetMapImageList()
{
    return mMapImages.GetInstance();
}

const ImageList_t& ImageBroadcaster_t::GetMapImageList() const
{
    return mMapImages.GetInstance();
}

const RoadShieldImages_t& ImageBroadcaster_t::GetRoadIconImageList() const
{
    return mRoadShields.GetInstance();
}

ImageBroadcaster_t* ImageBroadcaster()
{
    // A function-local static, so concurrent first calls still construct just one object.
    static ImageBroadcaster_t broadcaster;
    return &broadcaster;
}
} // namespace map
