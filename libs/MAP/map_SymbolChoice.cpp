#include "MAP/map_SymbolChoice.h"

#include "MAP/map_SymbolTables.h"

#include "MPL/map/mpl_Map.h"

#include <array>

namespace map
{
namespace
{
constexpr std::uint16_t gcChoiceMarineLight = 0x101;
constexpr std::uint8_t gcMarineLightClass = 7;
// A light with sectors, and the image of a light colour code beyond the row.
constexpr std::int32_t gcSectorLight = 117;
constexpr std::int32_t gcUnknownLight = 1;
constexpr std::array<std::int32_t, 9> gcLightColourRow = {1,   115, 116, 117, 118,
                                                          119, 138, 139, 140};

// The symbols of map series 29 and 31; 0 when the type goes on to the default table.
std::int32_t SeriesSymbol(std::uint16_t type, std::uint8_t subtype)
{
    switch (type)
    {
    case 0x12:
        return 223;
    case 0x1d:
        if (subtype <= 3 || subtype == 6)
            return 258;
        if (subtype == 4 || subtype == 5 || subtype == 7 || subtype == 8)
            return 192;
        return 0;
    case 0x107:
        return subtype == 3 ? 270 : subtype == 13 ? 232 : 0;
    case 0x108:
        return 222;
    default:
        return 0;
    }
}
} // namespace

std::int32_t LookupSymbolImage(const mpl::Map_t& map, const mpl::Point_t& point, ImageList_t& list)
{
    const glo::Optional_t<unsigned long> dynamic = list.DynamicSymbolIndex(map, point);
    if (dynamic.IsKnown())
        return static_cast<std::int32_t>(dynamic.Value());
    const std::uint16_t type = point.main.type;
    const std::uint8_t subtype = point.main.subtype;
    if (type == gcChoiceMarineLight && point.aux.cls == gcMarineLightClass)
    {
        if (point.aux.light.sector_pos != 0)
            return gcSectorLight;
        const std::uint8_t code = point.aux.light.colour;
        return code < gcLightColourRow.size() ? gcLightColourRow[code] : gcUnknownLight;
    }
    std::uint32_t local = 0;
    if (map.GetLocalPointSymbol(point, local))
        if (const std::int32_t image = LookupOverrideSymbolImage(local); image != 0)
            return image;
    // The map's series is read through the engine (a map copy does not share what another
    // read): only for the few types that have a symbol of the series.
    if (const std::int32_t image = SeriesSymbol(type, subtype); image != 0)
    {
        const std::uint16_t series = map.Series();
        if (series == 29 || series == 31)
            return image;
    }
    return LookupDefaultSymbolImage(type, subtype);
}

// The item comes from the list the index was chosen with: an index of the calling thread's
// list may name another image in any other list.
Symbol_t::Symbol_t(const mpl::Map_t& map, const mpl::Point_t& point, ImageList_t& list)
    : mList(list), mIndex(LookupSymbolImage(map, point, list)),
      mItem(mList.ImageItem(static_cast<unsigned long>(mIndex)))
{
}

gdi::Size_t Symbol_t::Size() const
{
    return mItem->Size();
}
} // namespace map
