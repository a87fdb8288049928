#include "MAP/map_ImageList.h"

namespace map
{
ImageList_t::ImageList_t() : mImpl(std::make_unique<ImageListImpl_t>()) {}

ImageList_t::~ImageList_t() = default;

glo::Optional_t<unsigned long> ImageList_t::DynamicSymbolIndex(const mpl::Map_t& map,
                                                               const mpl::Point_t& point)
{
    return mImpl->DynamicSymbolIndex(map, point);
}

glo::SmartPtr_t<gdi::DynamicImageListItem_t> ImageList_t::ImageItem(unsigned long index) const
{
    return mImpl->ImageItem(index);
}

const gdi::DynamicImageList_t& ImageList_t::List() const
{
    return *mImpl;
}
} // namespace map
