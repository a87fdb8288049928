#include "MAP/map_ImageListImpl.h"

#include "MAP/map_ColorReplacementTable.h"
#include "MAP/map_DisplaySettings.h"
#include "MAP/map_SymbolRecolour.h"
#include "MAP/map_SymbolTables.h"

#include "MPL/map/mpl_CustomDrawTypes.h"
#include "MPL/map/mpl_CustomDrawTypesCache.h"
#include "MPL/map/mpl_Map.h"

#include "GDI/gdi_DibSection.h"
#include "GDI/gdi_ImageResource.h"
#include "UNT/MDB/tile/mdb_PointInfo.h"
#include "WIN/win_ResourceId.h"

#include <string>
#include <tuple>
#include <vector>

namespace map
{
namespace
{
constexpr unsigned long gcListMaxSide = 24;
constexpr float gcDangerMaxSide = 32;
constexpr std::uint16_t gcMarineLight = 0x0101;
constexpr std::uint16_t gcMarineBuoy = 0x0102;
constexpr std::uint16_t gcIsolatedDanger = 0x0104;
constexpr std::uint8_t gcIsolatedDangerClass = 9;
constexpr std::uint32_t gcNoBrand = 0xFFFFFFFF;

// "Points/0" ... "Points/162", then "Points/noaa/1" ... "Points/noaa/129".
const std::vector<win::ResourceId_t>& MapImageIds()
{
    static const std::vector<win::ResourceId_t> ids = []
    {
        std::vector<win::ResourceId_t> made;
        for (unsigned long i = 0; i < gcBuiltInSymbolImages; ++i)
            made.emplace_back(i <= 162 ? L"Points/" + std::to_wstring(i)
                                       : L"Points/noaa/" + std::to_wstring(i - 162),
                              std::wstring());
        return made;
    }();
    return ids;
}

// The base symbol of a light or buoy by the navaid convention set at this moment.
std::int32_t MarineSymbol(const mpl::Point_t& point)
{
    const std::uint16_t type = point.main.type;
    const std::uint8_t subtype = point.main.subtype;
    return DisplaySettings().NavaidType() != NavaidNoaa ? LookupIALASymbolImage(type, subtype)
                                                        : LookupNoaaSymbolImage(type, subtype);
}

// The calling thread's custom draw types of the product. The per-thread cache behind it keeps
// its objects until the process ends, so it is asked once per product and thread, not for
// every point drawn.
mpl::CustomDrawTypes_t* ThreadCustomDrawTypes(std::uint32_t productId)
{
    thread_local std::uint32_t tProductId = 0;
    thread_local mpl::CustomDrawTypes_t* tTypes = nullptr;
    if (tTypes == nullptr || tProductId != productId)
    {
        tTypes = mpl::CustomDrawTypes(productId);
        tProductId = productId;
    }
    return tTypes;
}

bool IsDangerRecord(const mpl::Point_t& point)
{
    return point.aux.cls == gcIsolatedDangerClass;
}

// Dangers of an isolated-danger record get no image for these subtypes.
bool DangerComposed(const mpl::Point_t& point)
{
    const std::uint8_t subtype = point.main.subtype;
    if (subtype == 0x0A)
        return true;
    if (!IsDangerRecord(point))
        return false;
    switch (subtype)
    {
    case 3:
    case 6:
    case 9:
    case 11:
    case 12:
    case 14:
        return false;
    default:
        return true;
    }
}

// TYP pixels carry transparency in their top byte (0 opaque): alpha 255 - a, with the colour
// premultiplied by it, as every pixel of a bitmap is.
std::uint32_t TypPixel(std::uint32_t pixel)
{
    const std::uint32_t alpha = 255 - (pixel >> 24);
    const auto premultiplied = [alpha](std::uint32_t component)
    { return (component * alpha + 127) / 255; };
    return alpha << 24 | premultiplied(pixel >> 16 & 0xFF) << 16 |
           premultiplied(pixel >> 8 & 0xFF) << 8 | premultiplied(pixel & 0xFF);
}
} // namespace

bool ImageListImpl_t::Danger_t::operator<(const Danger_t& other) const
{
    return std::tie(symbol, code) < std::tie(other.symbol, other.code);
}

ImageListImpl_t::CustomDrawPointKey_t::CustomDrawPointKey_t(std::uint16_t familyId,
                                                            const mpl::Map_t& map,
                                                            const mpl::Point_t& point)
    : family(familyId), type(point.main.type), subtype(point.main.subtype), brand(gcNoBrand)
{
    // The brand stays none when the engine cannot read it.
    static_cast<void>(MDB_get_brand_id(&map.WorkArea(), &point.main, &brand));
}

bool ImageListImpl_t::CustomDrawPointKey_t::operator<(const CustomDrawPointKey_t& other) const
{
    return std::tie(family, brand, type, subtype) <
           std::tie(other.family, other.brand, other.type, other.subtype);
}

ImageListImpl_t::Navaid_t::Navaid_t(std::int32_t symbolIndex, const mpl::Map_t& map,
                                    const mpl::Point_t& point)
    : navaid(map, point), symbol(symbolIndex)
{
}

bool ImageListImpl_t::Navaid_t::operator<(const Navaid_t& other) const
{
    return navaid.LessThan(other.navaid);
}

ImageListImpl_t::ImageListImpl_t()
    : gdi::DynamicImageList_t(gcListMaxSide, gcListMaxSide, MapImageIds().data(),
                              gcBuiltInSymbolImages, gdi::gcPngResourceType)
{
}

ImageListImpl_t::~ImageListImpl_t()
{
    mBuoys.clear();
    mDangers.clear();
    mCustom.clear();
    mNavaids.clear();
}

void ImageListImpl_t::ChangeProduct(std::uint32_t productId)
{
    if (mProductId.load() == productId)
        return;
    mProductId.store(productId);
    mBuoys.clear();
    mDangers.clear();
    mCustom.clear();
    mNavaids.clear();
    ShrinkImpl(gcBuiltInSymbolImages);
}

template <class Key_t, class Compose_t>
glo::Optional_t<unsigned long>
ImageListImpl_t::Composed(std::map<Key_t, std::int32_t>& images, const Key_t& key,
                          std::uint32_t productId, const glo::Optional_t<gdi::Size_t>& maxSize,
                          const Compose_t& compose)
{
    win::SmartReadWriteMutex_t lock(mMutex, false);
    if (mProductId.load() == productId)
    {
        const auto found = images.find(key);
        if (found != images.end())
            return static_cast<unsigned long>(found->second);
    }
    lock.Promote();
    // Another thread may have changed the product, or added the image, meanwhile.
    ChangeProduct(productId);
    const auto found = images.find(key);
    if (found != images.end())
        return static_cast<unsigned long>(found->second);
    glo::AutoPtr<gdi::CoreGraphicsImage_t> image = compose();
    if (image.get() == nullptr)
        return {};
    const unsigned long index = AddImpl(image, maxSize);
    images.emplace(key, static_cast<std::int32_t>(index));
    return index;
}

const gdi::CoreGraphicsImage_t& ImageListImpl_t::BaseImage(std::int32_t symbol) const
{
    return ItemImpl(static_cast<unsigned long>(symbol))->Image();
}

glo::Optional_t<unsigned long> ImageListImpl_t::DynamicSymbolIndex(const mpl::Map_t& map,
                                                                   const mpl::Point_t& point)
{
    const std::uint32_t productId = map.ProductId();
    if (mProductId.load() != productId)
    {
        win::SmartReadWriteMutex_t lock(mMutex, true);
        ChangeProduct(productId);
    }
    const glo::Optional_t<unsigned long> custom = CustomSymbol(map, point, productId);
    if (custom.IsKnown())
        return custom;
    switch (point.main.type)
    {
    case gcMarineLight:
        return map.HasLocalNavaid(point) ? Light(map, point, productId)
                                         : glo::Optional_t<unsigned long>();
    case gcMarineBuoy:
        return point.main.subtype == 0x17 || point.main.subtype == 0x18
                   ? glo::Optional_t<unsigned long>()
                   : Buoy(map, point, productId);
    case gcIsolatedDanger:
        return DangerComposed(point) ? Danger(map, point, productId)
                                     : glo::Optional_t<unsigned long>();
    default:
        return {};
    }
}

glo::Optional_t<unsigned long> ImageListImpl_t::CustomSymbol(const mpl::Map_t& map,
                                                             const mpl::Point_t& point,
                                                             std::uint32_t productId)
{
    mpl::CustomDrawTypes_t* const types = ThreadCustomDrawTypes(productId);
    if (types == nullptr || !types->IsOpen())
        return {};
    mpl::CustomDrawPoint_t info;
    types->GetPointInfo(point, map, MaxWidth(), MaxHeight(), info);
    if (!info.IsCustomDrawn())
        return {};
    const CustomDrawPointKey_t key(static_cast<std::uint16_t>(productId >> 16), map, point);
    return Composed(mCustom, key, productId, glo::Optional_t<gdi::Size_t>(),
                    [types, &info]
                    {
                        unsigned int width = 0, height = 0;
                        info.GetSize(width, height);
                        // The size comes from the product's data: a symbol that is empty or larger
                        // than any point symbol gets no image, and nothing is allocated for it.
                        if (width == 0 || height == 0 || width * height > gcMaxCustomSymbolPixels)
                            return glo::AutoPtr<gdi::CoreGraphicsImage_t>();
                        std::vector<std::uint32_t> typPixels(std::size_t{width} * height);
                        if (!types->GetPointSymbol(info, typPixels.data()))
                            return glo::AutoPtr<gdi::CoreGraphicsImage_t>();
                        gdi::DibSection_t pixels;
                        pixels.Create(width, height);
                        for (std::size_t i = 0; i < typPixels.size(); ++i)
                            *pixels[i] = TypPixel(typPixels[i]);
                        return glo::AutoPtr<gdi::CoreGraphicsImage_t>(
                            new gdi::CoreGraphicsImage_t(pixels.GetImage()));
                    });
}

glo::Optional_t<unsigned long>
ImageListImpl_t::Light(const mpl::Map_t& map, const mpl::Point_t& point, std::uint32_t productId)
{
    const Navaid_t key(MarineSymbol(point), map, point);
    return Composed(mNavaids, key, productId, glo::Optional_t<gdi::Size_t>(),
                    [this, &key]
                    {
                        const ColorReplacementTable_t::LightColors_t& light =
                            ColorReplacementTable().LightColors(key.navaid.LightColor());
                        return RecolourImage(BaseImage(key.symbol), [&light](std::uint32_t pixel)
                                             { return LightPixel(pixel, light); });
                    });
}

glo::Optional_t<unsigned long>
ImageListImpl_t::Buoy(const mpl::Map_t& map, const mpl::Point_t& point, std::uint32_t productId)
{
    std::uint8_t buoyColour = point.aux.buoy.code;
    std::uint8_t lightColour = point.aux.buoy.pattern;
    if (map.HasLocalNavaid(point))
    {
        const mpl::Navaid_t navaid(map, point);
        buoyColour = navaid.BuoyColor();
        lightColour = navaid.LightColor();
    }
    const Buoy_t key{MarineSymbol(point), buoyColour, lightColour};
    return Composed(
        mBuoys, key, productId, glo::Optional_t<gdi::Size_t>(),
        [this, &key]
        {
            const ColorReplacementTable_t& table = ColorReplacementTable();
            const ColorReplacementTable_t::LightColors_t& light =
                table.LightColors(key.lightColour);
            const ColorReplacementTable_t::BouyColors_t& buoy = table.BouyColors(key.buoyColour);
            return RecolourImage(BaseImage(key.symbol), [&light, &buoy](std::uint32_t pixel)
                                 { return BuoyPixel(pixel, light, buoy); });
        });
}

glo::Optional_t<unsigned long>
ImageListImpl_t::Danger(const mpl::Map_t& map, const mpl::Point_t& point, std::uint32_t productId)
{
    std::int32_t symbol = 0;
    std::uint32_t local = 0;
    if (map.GetLocalPointSymbol(point, local))
        symbol = LookupOverrideSymbolImage(local);
    if (symbol == 0)
        symbol = LookupDefaultSymbolImage(point.main.type, point.main.subtype);
    const std::uint8_t code = IsDangerRecord(point) ? point.aux.danger.depth_kind : 0;
    const Danger_t key{symbol, code};
    return Composed(mDangers, key, productId,
                    glo::Optional_t<gdi::Size_t>(gdi::Size_t(gcDangerMaxSide, gcDangerMaxSide)),
                    [this, &key]
                    {
                        return RecolourImage(BaseImage(key.symbol), [&key](std::uint32_t pixel)
                                             { return DangerPixel(pixel, key.code, key.symbol); });
                    });
}
} // namespace map
