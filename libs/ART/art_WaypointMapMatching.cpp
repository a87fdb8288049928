/*
 * Carries a waypoint's map feature over to another map. UpdateWaypointMapMatching compares the map
 * ids, searches a small circle around the waypoint, and lets Match take the first suitable hit of
 * the waypoint's kind. Match reads the old ids to choose what to search for and then overwrites
 * them, so the search must come before any setter. The entry position is looked up last, by a
 * feature id that must by then belong to the map being routed on.
 */
#include "ART/art_WaypointMapMatching.h"

#include "MAP/map_Nearest.h"
#include "MAP/map_PresetFilters.h"
#include "UNT/MDB/core/mdb_ObjectId.h"

#include <vector>

namespace art
{
namespace
{
// The search circle around the waypoint (about 15 m) and its resolution; the points a map
// gives at most.
constexpr std::int32_t gcMatchRadius = 1607;
constexpr std::uint8_t gcMatchResolution = 24;
constexpr unsigned short gcMatchPoints = 25;
constexpr std::uint8_t gcAddressIdKind = 13;

// The ids' type with their subtype, or every subtype for subtype 0.
mpl::Filter_t IdsFilter(const odb::MapIds_t& ids)
{
    mpl::Filter_t filter(mpl::Filter_t::Inclusive);
    if (ids.FeatureSubtype() == 0)
        filter.insert(ids.FeatureType());
    else
        filter.insert(ids.FeatureType(), ids.FeatureSubtype());
    return filter;
}

odb::MapIds_t FeatureIds(const map::Nearest_t::FeatureInfo_t& feature)
{
    return odb::MapIds_t(feature.type, feature.subtype, feature.index, feature.identifier);
}

// Ids of a feature without type and index.
odb::MapIds_t ExtendedIds(const MDB_omap_id_type& identifier)
{
    return odb::MapIds_t(0, 0, odb::MapIds_t::gcNone, identifier);
}

// The address id of the line at the position.
MDB_omap_id_type AddressId(const map::Nearest_t::NearestLine_t& line,
                           const geo::Position_t& position)
{
    MDB_bld_omap_id_input_type input{};
    input.map_id = line.mapId;
    input.obj.lat = position.Lat().Value();
    input.obj.lon = position.Lon().Value();
    input.obj.object_index = static_cast<std::int32_t>(line.feature.index);
    // Zeroed beforehand, because the engine's status is dropped: a build that fails without
    // writing leaves an all-zero id.
    MDB_omap_id_type id{};
    (void)MDB_bld_omap_id(gcAddressIdKind, &id, &input);
    return id;
}

// The search of the waypoint's kind: whether it found something suitable (and rewrote the
// waypoint from it; each setter stamps the waypoint).
bool Match(const map::Nearest_t& nearest, odb::WaypointType_t::Type_t type,
           odb::Waypoint_t& waypoint)
{
    switch (type)
    {
    case odb::WaypointType_t::MapPoint:
        for (const map::Nearest_t::NearestPoint_t& point : nearest.NearestPointList(
                 IdsFilter(waypoint.DestinationMapIds()), std::wstring(), gcMatchPoints))
        {
            if (!point.feature.map.IsKnown())
                continue;
            waypoint.DestinationMapIds(FeatureIds(point.feature));
            waypoint.Position(scposn_type{point.point.main.lat, point.point.main.lon});
            return true;
        }
        return false;
    case odb::WaypointType_t::MapArea:
        for (const map::Nearest_t::NearestArea_t& area :
             nearest.NearestAreaList(IdsFilter(waypoint.DestinationMapIds())))
        {
            if (!area.feature.map.IsKnown())
                continue;
            waypoint.DestinationMapIds(FeatureIds(area.feature));
            return true;
        }
        return false;
    case odb::WaypointType_t::MapIntersection:
    {
        // A crossing is stored by its identifier alone, in the shaping ids; the destination ids
        // stay as they were.
        const glo::Optional_t<map::Nearest_t::NearestIntersection_t> crossing =
            nearest.NearestIntersection();
        if (!crossing.IsKnown())
            return false;
        waypoint.ShapingMapIds(ExtendedIds(crossing.Value().feature.identifier));
        waypoint.Position(crossing.Value().position);
        return true;
    }
    case odb::WaypointType_t::MapAddress:
        for (const map::Nearest_t::NearestLine_t& line :
             nearest.NearestLineList(true, map::AllLineFilter()))
        {
            // A line without an address can't stand for one, so a later hit with an address wins
            // over an earlier one without.
            if (!line.feature.map.IsKnown() || !line.hasAddress)
                continue;
            waypoint.DestinationMapIds(ExtendedIds(line.feature.identifier));
            waypoint.Position(line.nearestPosition);
            // The address id is built from the same point on the line that becomes the position,
            // so the two agree.
            waypoint.ShapingMapIds(odb::MapIds_t(line.feature.type, line.feature.subtype,
                                                 line.feature.index,
                                                 AddressId(line, line.nearestPosition)));
            return true;
        }
        return false;
    case odb::WaypointType_t::MapLine:
        // A line's feature is kept in the shaping ids, so the filter comes from there and the
        // result goes back there.
        for (const map::Nearest_t::NearestLine_t& line :
             nearest.NearestLineList(false, IdsFilter(waypoint.ShapingMapIds())))
        {
            if (!line.feature.map.IsKnown())
                continue;
            waypoint.ShapingMapIds(FeatureIds(line.feature));
            waypoint.Position(line.nearestPosition);
            return true;
        }
        return false;
    // Answering true keeps the caller from clearing the ids of a kind that isn't searched.
    default:
        // Other kinds keep their ids.
        return true;
    }
}
} // namespace

void UpdateWaypointMapMatching(const mpl::Map_t& map, const odb::WaypointId_t& id,
                               odb::Waypoint_t& waypoint, geo::Position_t& entry)
{
    const odb::WaypointType_t::Type_t type = id.Type().Value();
    // One valid set is enough, since the kinds differ in where they keep their feature: a map
    // point in the destination ids, a map line in the shaping ids.
    const bool matched =
        waypoint.DestinationMapIds().IsValid() || waypoint.ShapingMapIds().IsValid();
    if (matched && map.Id() != waypoint.MapId())
    {
        const std::vector<map::Nearest_t::MapInfo_t> maps = {
            map::Nearest_t::MapInfo_t(map, true, true, true)};
        const map::Nearest_t nearest(
            geo::Circle_t(waypoint.Position(), geo::Semidiff_t(gcMatchRadius)), maps,
            gcMatchResolution);
        if (!Match(nearest, type, waypoint))
        {
            // Left in place, ids of the other map could name an unrelated feature on this one.
            waypoint.DestinationMapIds(odb::MapIds_t());
            waypoint.ShapingMapIds(odb::MapIds_t());
        }
    }
    // Reached without a search too, so a point whose ids already belong to this map still gets its
    // entry position.
    if (type != odb::WaypointType_t::MapPoint || waypoint.FeatureId() == odb::MapIds_t::gcNone)
        return;
    const std::vector<mpl::EntryPoint_t> entries =
        map.GetEntryPoints(map.Point(waypoint.FeatureId()));
    // With no entry point the caller's value stands.
    if (!entries.empty())
        entry = entries.front().position;
}
} // namespace art
