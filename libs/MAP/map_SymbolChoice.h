#pragma once
// The image a map point is drawn and listed with: its composed image when the symbol list has
// one, else by its marine light data, the map's own local symbol, the rules of map series 29
// and 31, and the default style table (map_SymbolTables.h). Any thread may choose; the list
// given is normally the calling thread's (map::ImageBroadcaster()->GetMapImageList()).

#include "MAP/map_ImageList.h"

#include "MPL/core/mpl_Features.h"

#include "GDI/gdi_Geometry.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>

namespace mpl
{
class Map_t;
}

namespace map
{
// An index of the point-symbol list. What the map throws (a closed map halts) passes on.
std::int32_t LookupSymbolImage(const mpl::Map_t& map, const mpl::Point_t& point, ImageList_t& list);

// A point's symbol: its index and the list's item of that index.
class Symbol_t
{
public:
    Symbol_t(const mpl::Map_t& map, const mpl::Point_t& point, ImageList_t& list);

    std::int32_t Index() const { return mIndex; }
    const glo::SmartPtr_t<gdi::DynamicImageListItem_t>& Item() const { return mItem; }
    // The image's size; a symbol without item halts.
    gdi::Size_t Size() const;

private:
    ImageList_t& mList;
    std::int32_t mIndex;
    glo::SmartPtr_t<gdi::DynamicImageListItem_t> mItem;
};
} // namespace map
