#pragma once
// The classes of map features: three process-wide tables that sort the (type, subtype) pairs
// the map engine reports for areas, lines and points into a few numbered classes. A pair is
// keyed (type << 16) | subtype; a pair without a row of its own takes the row of (type, 0),
// and a type without either the class one past the highest (NoEntry).

#include <cstdint>
#include <map>
#include <span>

namespace map
{
// One row of a table: class, type, subtype.
struct FeatureTypeRow_t
{
    std::uint32_t mClass;
    std::uint16_t mType;
    std::uint8_t mSubtype;
};

namespace detail
{
// The key to class map of one table; of two rows with one key the later holds.
class FeatureTypeTable_t
{
protected:
    explicit FeatureTypeTable_t(std::span<const FeatureTypeRow_t> rows);
    std::uint32_t Find(std::uint16_t type, std::uint8_t subtype, std::uint32_t noEntry) const;

private:
    std::map<std::uint32_t, std::uint32_t> mClasses;
};
} // namespace detail

class MapAreas_t : private detail::FeatureTypeTable_t
{
public:
    enum AreaType_t : std::uint32_t
    {
        NoEntry = 55
    };

    MapAreas_t();
    AreaType_t Lookup(std::uint16_t type, std::uint8_t subtype) const;
    // The rows in table order (the keys 0x4a and 0x8d appear twice, both times class 22).
    static std::span<const FeatureTypeRow_t> LookupArray();
};

class MapLines_t : private detail::FeatureTypeTable_t
{
public:
    enum LineType_t : std::uint32_t
    {
        // Land contours of the minor, intermediate and major contour filters.
        MinorContour = 21,
        IntermediateContour = 22,
        MajorContour = 23,
        // Depth contours of the same three steps.
        MinorDepthContour = 24,
        IntermediateDepthContour = 25,
        MajorDepthContour = 26,
        // The marine depth contour, type 0x43.
        MarineDepthContour = 39,
        NoEntry = 47
    };

    MapLines_t();
    LineType_t Lookup(std::uint16_t type, std::uint8_t subtype) const;
    static std::span<const FeatureTypeRow_t> LookupArray();
};

class MapPoints_t : private detail::FeatureTypeTable_t
{
public:
    // Classes 1 to 13 are the city types (0x01 to 0x0d, and the subtypes of 0x114).
    enum PointType_t : std::uint32_t
    {
        Navaid = 17,
        TideCurrentStation = 19,
        Sounding = 31,
        ContourLabel = 37,
        FishingPoint = 38,
        NoEntry = 40
    };

    MapPoints_t();
    PointType_t Lookup(std::uint16_t type, std::uint8_t subtype) const;
    static std::span<const FeatureTypeRow_t> LookupArray();
};

// The process-wide tables, built on first use; any thread may read them.
const MapAreas_t& MapAreas();
const MapLines_t& MapLines();
const MapPoints_t& MapPoints();
} // namespace map
