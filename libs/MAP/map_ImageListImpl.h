#pragma once
// The map point symbols: the 292 built-in images (index 0 "Points/0" ... 162 "Points/162", 163
// "Points/noaa/1" ... 291 "Points/noaa/129") and the images composed for points whose look
// depends on the map's data: points drawn by the product's custom draw types (a TYP symbol or
// a brand image), marine lights (type 0x0101) recoloured by the light, buoys (0x0102) by the
// buoy and its light, and isolated dangers (0x0104) masked by their danger code. Composed
// images belong to one product at a time: a point of another product drops them all.
//
// The list is guarded by the base's read-write lock and may be shared by threads, though each
// thread normally has its own (map_ImageList.h).

#include "MPL/core/mpl_Features.h"
#include "MPL/map/mpl_Navaid.h"

#include "GDI/gdi_DynamicImageList.h"
#include "GLO/glo_Optional.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <tuple>

namespace mpl
{
class Map_t;
}

namespace map
{
// The built-in images, kept when composed ones are dropped.
inline constexpr unsigned long gcBuiltInSymbolImages = 292;
// The largest custom symbol composed, in pixels; a larger one gets no image.
inline constexpr unsigned long gcMaxCustomSymbolPixels = 128 * 128;

class ImageListImpl_t : public gdi::DynamicImageList_t
{
public:
    struct Buoy_t
    {
        std::int32_t symbol;
        std::uint8_t buoyColour;
        std::uint8_t lightColour;
        // Inline: every buoy's look-up compares keys.
        bool operator<(const Buoy_t& other) const
        {
            return std::tie(symbol, buoyColour, lightColour) <
                   std::tie(other.symbol, other.buoyColour, other.lightColour);
        }
    };

    struct Danger_t
    {
        std::int32_t symbol;
        std::uint8_t code;
        bool operator<(const Danger_t& other) const;
    };

    struct CustomDrawPointKey_t
    {
        // The point's brand through the map's engine (0xFFFFFFFF: none).
        CustomDrawPointKey_t(std::uint16_t family, const mpl::Map_t& map,
                             const mpl::Point_t& point);
        bool operator<(const CustomDrawPointKey_t& other) const;

        std::uint16_t family;
        std::uint16_t type;
        std::uint8_t subtype;
        std::uint32_t brand;
    };

    // Ordered by the navaid record alone (its reference, then its light colour): lights of one
    // record share an image whatever their base symbol.
    struct Navaid_t
    {
        Navaid_t(std::int32_t symbol, const mpl::Map_t& map, const mpl::Point_t& point);
        bool operator<(const Navaid_t& other) const;

        mpl::Navaid_t navaid;
        std::int32_t symbol;
    };

    // Loads the 292 built-in images; at most 24 × 24 for brand images.
    ImageListImpl_t();
    ~ImageListImpl_t() override;

    // The index of the point's composed image, composed on its first request; unknown for a
    // point that gets none. A navaid record that cannot be read throws mpl::MdbException_t, a
    // bitmap without memory gdi::RenderFailed_t; nothing is stored then.
    glo::Optional_t<unsigned long> DynamicSymbolIndex(const mpl::Map_t& map,
                                                      const mpl::Point_t& point);

    // The product whose composed images the list holds (0 at first).
    std::uint32_t ProductId() const { return mProductId.load(); }

private:
    // Drops the composed images when the product is another; the caller holds the write lock.
    void ChangeProduct(std::uint32_t productId);
    // The image of the key: found under the read lock, else composed and added under the write
    // lock (unless another thread added it meanwhile). A composition that gives no image leaves
    // the key unknown.
    template <class Key_t, class Compose_t>
    glo::Optional_t<unsigned long>
    Composed(std::map<Key_t, std::int32_t>& images, const Key_t& key, std::uint32_t productId,
             const glo::Optional_t<gdi::Size_t>& maxSize, const Compose_t& compose);
    glo::Optional_t<unsigned long> CustomSymbol(const mpl::Map_t& map, const mpl::Point_t& point,
                                                std::uint32_t productId);
    glo::Optional_t<unsigned long> Light(const mpl::Map_t& map, const mpl::Point_t& point,
                                         std::uint32_t productId);
    glo::Optional_t<unsigned long> Buoy(const mpl::Map_t& map, const mpl::Point_t& point,
                                        std::uint32_t productId);
    glo::Optional_t<unsigned long> Danger(const mpl::Map_t& map, const mpl::Point_t& point,
                                          std::uint32_t productId);
    // The built-in image of the index, taken under a lock the caller holds.
    const gdi::CoreGraphicsImage_t& BaseImage(std::int32_t symbol) const;

    // Read before the lock to skip it when the product is the same.
    std::atomic<std::uint32_t> mProductId{0};
    std::map<Buoy_t, std::int32_t> mBuoys;
    std::map<Danger_t, std::int32_t> mDangers;
    std::map<CustomDrawPointKey_t, std::int32_t> mCustom;
    std::map<Navaid_t, std::int32_t> mNavaids;
};
} // namespace map
