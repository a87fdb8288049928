#pragma once
// What lies at or near a position over a list of open maps: the area under the centre in draw
// order with the transparent areas there, the nearest points found by growing passes, the
// named lines near the centre (roads by street address, contours by height or depth), and the
// crossings of named roads, at the centre or the one a traveller on a road meets next.
//
// Distances and radii are in semicircles, as the map engine measures them; heights and
// depths in metres. A Nearest_t is a value: its searches are const and cache nothing, but
// each changes the search state of the map it visits until that map's search ends (also by
// an exception), so a map must not be used by another thread during a search.

#include "MAP/map_NearestMapAccess.h"

#include "MPL/core/mpl_Features.h"
#include "MPL/filter/mpl_Filter.h"
#include "MPL/map/mpl_Map.h"

#include "GEO/geo_Box.h"
#include "GEO/geo_Position.h"
#include "GLO/glo_Optional.h"
#include "UNT/MDB/core/mdb_ObjectId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace map
{
class Nearest_t
{
public:
    // One map of a search and the kinds of feature searched in it.
    struct MapInfo_t
    {
        MapInfo_t(const mpl::Map_t& map, bool areas, bool lines, bool points);

        mpl::Map_t map;
        bool areas;
        bool lines;
        bool points;
    };

    // The identity of a found feature.
    struct FeatureInfo_t
    {
        FeatureInfo_t();
        // The identifier stays at its default.
        FeatureInfo_t(unsigned int index, const glo::Optional_t<mpl::Map_t>& map,
                      unsigned short type, unsigned char subtype,
                      const glo::Optional_t<mdb_ual_type_tag>& area);

        std::uint32_t index = 0xFFFFFFFFu;
        glo::Optional_t<mpl::Map_t> map;
        std::uint16_t type = 0;
        std::uint8_t subtype = 0;
        // All bits set: none.
        MDB_omap_id_type identifier;
        glo::Optional_t<mdb_ual_type_tag> area;
    };

    struct NearestArea_t
    {
        std::wstring name;
        glo::Optional_t<double> height;
        glo::Optional_t<double> depth;
        FeatureInfo_t feature;
        mpl::Area_t area;
    };

    struct NearestPoint_t
    {
        // Equal names and equal positions; nothing else counts.
        bool operator==(const NearestPoint_t& other) const;

        std::wstring name;
        std::uint32_t distance = 0;
        mpl::Point_t point;
        glo::Optional_t<double> height;
        glo::Optional_t<double> depth;
        FeatureInfo_t feature;
    };

    struct NearestLine_t
    {
        std::wstring name;
        geo::Position_t nearestPosition;
        std::uint32_t distance = 0;
        bool hasAddress = false;
        glo::Optional_t<double> height;
        glo::Optional_t<double> depth;
        FeatureInfo_t feature;
        mpl::Line_t line;
        MDB_nrst_linfo_type nearestLine{};
        std::uint32_t mapId = 0;
        // For records with an address: the street's label and the chosen side's numbers.
        std::wstring street;
        glo::Optional_t<MDB_nrst_adrs_side_type> address;
    };

    struct NearestIntersection_t
    {
        // Each name once, the first road's first.
        std::vector<std::wstring> roadNames;
        geo::Position_t position;
        std::uint32_t distance = 0;
        // Of the first road.
        FeatureInfo_t feature;
        // True: the first road begins at the crossing; false: it ends there; unknown: the
        // crossing lies inside it.
        glo::Optional_t<bool> firstRoadEnd;
        // The road names joined by " and ".
        std::wstring name;
    };

    // access: the map calls (tests give their own); it must outlive the object.
    Nearest_t(const geo::Circle_t& circle, const std::vector<MapInfo_t>& maps,
              unsigned char resolution, const NearestMapAccess_t& access = NearestMapAccess());

    // The map calls the searches make.
    const NearestMapAccess_t& Access() const { return *mAccess; }

    // The area in front under the centre (the first hit of the draw order over all maps),
    // then the transparent areas there map by map (none when the first map's product has its
    // own draw order). An empty filter means every type; another must be inclusive.
    std::vector<NearestArea_t> NearestAreaList(const mpl::Filter_t& filter) const;
    // The points of the filter's types whose labels contain the name, nearest passes first;
    // the search goes on one pass after maxCount points are found, so the list may hold
    // more. The radius must be below 2^31.
    std::vector<NearestPoint_t> NearestPointList(const mpl::Filter_t& filter,
                                                 const std::wstring& name,
                                                 unsigned short maxCount) const;
    // The nearest of the point list of at most 25 a map and pass; the first of equal
    // distances; the default record when there is none.
    NearestPoint_t NearestPoint(const mpl::Filter_t& filter, const std::wstring& name) const;

    // The named lines near the centre, 25 a map at most, each name once (the first wins).
    std::vector<NearestLine_t> NearestLineList(bool withAddresses,
                                               const mpl::Filter_t& filter) const;
    // The nearest line of any type; the default record when there is none.
    NearestLine_t NearestLine(bool withAddresses) const;
    // The nearest crossing of named roads at the centre; of several maps the last with one.
    glo::Optional_t<NearestIntersection_t> NearestIntersection() const;
    // The crossing near the position, within twice the radius, whose other named road best
    // crosses the heading (degrees clockwise from north); that road comes first.
    glo::Optional_t<NearestIntersection_t> NearestIntersection(const NearestLine_t& line,
                                                               const geo::Position_t& position,
                                                               double heading) const;

private:
    // The engine's object identifier of the kind; the engine refusing the input halts.
    static MDB_omap_id_type ObjectId(std::uint8_t kind, const MDB_bld_omap_id_input_type& input);
    std::wstring GetAreaName(const mpl::Area_t& area, const mpl::Map_t& map) const;
    NearestArea_t MakeArea(const mpl::Map_t& map, const mpl::Area_t& area) const;
    NearestPoint_t MakePoint(const mpl::Map_t& map, const mpl::Point_t& point,
                             std::uint32_t distance) const;
    NearestIntersection_t
    BuildNearestIntersection(const mpl::Map_t& map,
                             const std::vector<MDB_nrst_xinfo_type>& crossing) const;

    std::vector<MapInfo_t> mMaps;
    geo::Circle_t mCircle;
    std::uint8_t mResolution;
    const NearestMapAccess_t* mAccess;
};

// The bearing from a to b in semicircles clockwise from north (0 north, 2^30 east), by the
// engine's fixed-point cosine and arc tangent.
std::int32_t LineBearing(const geo::Position_t& a, const geo::Position_t& b);
// How badly the road from a to b crosses the heading (radians): 0 square, about pi/2 along it;
// a road leaving to the right of the heading scores 0.261799 less (may go below 0).
double CalculateXRoadDelta(double heading, const geo::Position_t& a, const geo::Position_t& b);
} // namespace map
