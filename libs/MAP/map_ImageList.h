#pragma once
// The point-symbol list handed to map drawing and listing: the built-in point symbols and the
// images composed for points of the current product (map_ImageListImpl.h). Each thread gets
// its own from map::ImageBroadcaster() (map_ImageBroadcaster.h).

#include "MAP/map_ImageListImpl.h"

#include "GLO/glo_Optional.h"
#include "GLO/glo_SmartPtr.h"

#include <memory>

namespace map
{
class ImageList_t
{
public:
    // Loads the 292 built-in point symbols.
    ImageList_t();
    ImageList_t(const ImageList_t&) = delete;
    ImageList_t& operator=(const ImageList_t&) = delete;
    virtual ~ImageList_t();

    glo::Optional_t<unsigned long> DynamicSymbolIndex(const mpl::Map_t& map,
                                                      const mpl::Point_t& point);
    // Under the list's read lock; an empty pointer past the end.
    glo::SmartPtr_t<gdi::DynamicImageListItem_t> ImageItem(unsigned long index) const;
    const gdi::DynamicImageList_t& List() const;

private:
    std::unique_ptr<ImageListImpl_t> mImpl;
};
} // namespace map
