/*
 * The first constructor leaves the subcategory list empty; the second copies the given list, so
 * later changes to the caller's vector do not reach the entry.
 */
#include "MAP/map_DisplayFeature.h"

namespace map
{
DisplayFeature_t::DisplayFeature_t(DisplayFeatureType_t type, mpl::Items_t item,
                                   const std::wstring& name, int imageIndex, bool value)
    : mType(type), mItem(item), mName(name), mImageIndex(imageIndex), mValue(value)
{
}

DisplayFeature_t::DisplayFeature_t(DisplayFeatureType_t type, mpl::Items_t item,
                                   const std::vector<DisplayFeature_t>& subTypes,
                                   const std::wstring& name, int imageIndex, bool value)
    : mType(type), mItem(item), mSubTypes(subTypes), mName(name), mImageIndex(imageIndex),
      mValue(value)
{
}
} // namespace map
