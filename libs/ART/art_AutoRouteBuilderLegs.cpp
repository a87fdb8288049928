// One calculation of art::AutoRouteBuilder_t: the product switch, the via regions, the legs and
// their route nodes.

#include "ART/art_AscentDescent.h"
#include "ART/art_AutoRouteBuilder.h"
#include "ART/art_AutoRoutingMapException.h"
#include "ART/art_CalcRoute.h"
#include "ART/art_RouteConfig.h"
#include "ART/art_WaypointMapMatching.h"

#include "FIL/fil_Exception.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"
#include "GLO/glo_Assert.h"
#include "MPL/core/mpl_Criteria.h"
#include "MPL/core/mpl_Exception.h"
#include "MPL/core/mpl_SpatialAreaIndex.h"
#include "MPL/factory/mpl_Link.h"
#include "MPL/factory/mpl_MapReference.h"
#include "MPL/filter/mpl_Filter.h"
#include "ODB/waypoints/odb_WaypointType.h"
#include "TDB/tdb_ProductDir.h"
#include "WIN/win_ResourceString.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace art
{
namespace
{
// The base map, map references, links and area search of a calculation all use this one value.
constexpr std::uint8_t gcLegResolution = 24;
// The span of the previous leg's end that gives the arrival bearing.
constexpr double gcBearingSpan = 10.0;
// Turn kinds: a map jump that leaves the map, one that enters it, the goals.
constexpr std::uint8_t gcJumpOut = 20;
constexpr std::uint8_t gcJumpIn = 21;
constexpr std::uint8_t gcStartGoal = 22;
constexpr std::uint8_t gcEndGoal = 23;

using Via_t = AutoRouteBuilder_t::via_iterator;

// Steps from via to via, passing over the route nodes between them. The argument must not be the
// end of the route.
Via_t NextVia(const Via_t& via)
{
    return Via_t(std::next(via.Segment()));
}

std::uint8_t TurnOf(const AbstNode_t& node)
{
    return node.Maneuver().Byte().Turn();
}

// The map-jump value of a map jump's maneuver byte.
std::uint8_t JumpOf(const AbstNode_t& node)
{
    return node.Maneuver().Byte().MapJump();
}

// A straight path with the ascent and descent of the ground under it.
odb::Path_t Straight(const geo::Position_t& from, const geo::Position_t& to,
                     const mpl::MapFactory_t& factory, mpl::MapCaching_t& cache)
{
    odb::Path_t path(from, to);
    AddAscentDescent(path, factory, cache);
    return path;
}

// The route point at the via.
odb::Route_t::iterator PointAt(odb::Route_t& route, const Via_t& via)
{
    // The route's iterator visits route nodes as well as vias, hence the AtVia test. The walk is
    // linear, and a via that is not found gives end().
    for (auto point = route.begin(); point != route.end(); ++point)
        if (point.AtVia() && point.Segment() == via.Segment())
            return point;
    return route.end();
}

// Halts when the via has no waypoint copy. The line number comes from the caller, so the assertion
// names the place that asked.
const RouteWaypoints_t::value_type& WaypointOf(const RouteWaypoints_t& waypoints, const Via_t& via,
                                               std::uint16_t line)
{
    const auto found = waypoints.find(via->WaypointId());
    glo::Assert(found != waypoints.end(), __FILE__, line);
    return *found;
}

// The heading byte of a bearing in degrees: 256ths of a circle, rounded half away from zero.
std::uint8_t HeadingByte(double bearing)
{
    // 90 degrees gives 64. The mask wraps the circle: 360 gives 256 and so 0, and -90 gives -64
    // and so 192.
    return static_cast<std::uint8_t>(static_cast<long>(std::lround(bearing * 256.0 / 360.0)) &
                                     0xFF);
}

std::wstring LegText(const Via_t& from, const Via_t& to)
{
    return win::WResourceString_t(win::ResourceId_t(L"From %1$@ to %2$@", L"ART"), __FILE__,
                                  __LINE__)
        .Replace({from->WaypointId().String(), to->WaypointId().String()}, __FILE__, __LINE__);
}
} // namespace

void AutoRouteBuilder_t::ViaRegionList_t::Insert(via_iterator via,
                                                 const glo::Optional_t<unsigned>& region)
{
    // This must run before emplace_back, while back() is still the previous via. The regions
    // known, unknown, known leave the flag false, since no two neighbours are known.
    if (!empty() && back().second.IsKnown() && region.IsKnown())
        routableLeg = true;
    emplace_back(via, region);
}

AutoRouteBuilder_t::ViaRegionList_t::const_iterator
AutoRouteBuilder_t::ViaRegionList_t::Find(via_iterator via) const
{
    // Entries are in via order, so BuildSegment takes the entry after the one found here as the
    // end of the leg.
    for (auto entry = begin(); entry != end(); ++entry)
        if (entry->first.Segment() == via.Segment())
            return entry;
    return end();
}

// from and to must be iterators into the very route that is passed in. Moving the owning pointer
// leaves the route object where it is, so they stay valid.
AutoRouteBuilder_t::AutoRouteBuilder_t(AutoRouterImplIntf_t& service, mpl::MapFactory_t& factory,
                                       mpl::MapCaching_t& cache, glo::AutoPtr<odb::Route_t> route,
                                       glo::AutoPtr<RouteWaypoints_t> waypoints,
                                       const via_iterator& from, const via_iterator& to,
                                       glo::AutoPtr<LegPreferences_t> preferences,
                                       const glo::Optional_t<odb::RouteTrail_t>& trail,
                                       std::uint32_t product)
    : mService(service), mFactory(factory), mCache(cache), mProduct(product),
      mRoute(std::move(route)), mWaypoints(std::move(waypoints)), mFrom(from), mTo(to),
      mPreferences(std::move(preferences)), mTrail(trail)
{
}

void AutoRouteBuilder_t::Calculate(thr::CancelRequested_t& cancel)
{
    // This check comes before the product is looked up, and before the factory or the cache is
    // touched.
    if (tdb::ProductDir().Products().count(mProduct) == 0)
    {
        mService.RouteCancelled(L"Product doesn't exist");
        return;
    }
    if (cancel())
        return;
    const tdb::Product_t& product = tdb::ProductDir().FindProduct(mProduct);
    if (mFactory.ProductId() != mProduct)
    {
        // The order matters: the bounding polygons are set up from the extents of the base map
        // opened just before, and the cache is flushed ahead of the lookup of region 0 below, so
        // that lookup runs against the new product.
        mFactory.ChangeProduct(mProduct);
        const auto& start = WaypointOf(*mWaypoints, mFrom, __LINE__);
        // The factory takes the third argument as the name of the base map's image: empty
        // opens the product's own.
        mFactory.OpenBaseMap(start.second.Position(), gcLegResolution, std::wstring());
        mFactory.InitBoundingPolys(mFactory.BaseMap().Extents());
        mCache.Flush();
    }
    // Legs whose ends lie on the base map find it as map 0, whether or not this calculation
    // switched the product.
    if (mFactory.BaseMap().IsOpen() && mCache.find_region(0) == mCache.end())
    {
        glo::AutoPtr<mpl::MapReference_t> base(new mpl::MapReference_t(mFactory.BaseMap(), 0));
        mCache.Insert(base, false);
    }
    CreateAvailableMapsList(product);
    if (mPreferences->RequiresAutoRouting())
        ProcessAutoRoute(cancel);
    else
        ProcessDirectRoute(cancel);
}

// Works in three phases: find a region for every via of the range, build the legs one by one, then
// hand the route to the service. Regions come first because a leg needs those of both its ends.
void AutoRouteBuilder_t::ProcessAutoRoute(thr::CancelRequested_t& cancel)
{
    const tdb::Product_t& product = tdb::ProductDir().FindProduct(mProduct);
    const bool baseOpen = mFactory.BaseMap().IsOpen();
    bool hasLeg = false;
    // The loop breaks only after mTo has been entered, so the end via of the last leg has a region
    // entry too. If mTo is the end of the route, it runs through the last via.
    for (auto via = mFrom; via != mRoute->via_end(); ++via)
    {
        hasLeg = hasLeg || via != mFrom;
        const geo::Position_t at = WaypointOf(*mWaypoints, via, __LINE__).second.Position();
        glo::Optional_t<unsigned> region;
        if (baseOpen)
        {
            // A box with both corners on the waypoint asks for the coverage polygons at that
            // single point.
            const geo::Box_t box(at, at);
            mpl::SpatialAreaIndex_t polygons;
            mFactory.FindBoundingPolys(box, polygons);
            for (const auto& [number, polygon] : polygons)
            {
                // A region already in the cache is taken at once, without the tests below.
                if (mCache.find_region(number) != mCache.end())
                {
                    region.Value(number);
                    break;
                }
                try
                {
                    // The AutoPtr owns the candidate until the cache takes it, so each continue
                    // below also releases a rejected map.
                    glo::AutoPtr<mpl::MapReference_t> made(
                        new mpl::MapReference_t(mCache, product, number, polygon, gcLegResolution));
                    const mpl::Map_t& map = made->Map();
                    const geo::Box_t extents = map.Extents();
                    // A polygon hit only makes the map a candidate. Its own extents must hold the
                    // waypoint, and it must have routing data.
                    if (extents.IsEmpty() || !extents.Contains(at) || !map.IsRouteable())
                        continue;
                    if (map.IsPartial())
                    {
                        // A partial map can contain the point in its extents and still have no
                        // data there. It counts only if a search at the waypoint, limited to clip
                        // regions, finds an area.
                        const mpl::Criteria_t defaults = map.AreaCriteria();
                        const mpl::NrstCriteria_t criteria{gcLegResolution, defaults.box,
                                                           mpl::ClipRegionFilter(), at};
                        const mpl::FoundNrstAreas_t found = map.FindNrstAreas(criteria);
                        if (found.begin() == found.end())
                            continue;
                    }
                    mCache.Insert(made, false);
                    region.Value(number);
                    break;
                }
                catch (const mpl::Exception_t&)
                {
                    // A map that does not open is skipped.
                }
            }
            // The base map is the fallback when no detailed map qualifies. Region 0 is a known
            // value and can be routed, unlike an unknown region, which makes BuildSegment draw a
            // straight path.
            if (!region.IsKnown() && mFactory.BaseMap().IsRouteable())
                region.Value(0u);
        }
        // Vias without a region are entered as well. This keeps the list in step with the vias,
        // which BuildSegment relies on when it takes the next entry.
        mViaRegions.Insert(via, region);
        if (via == mTo)
            break;
    }
    // If no two neighbouring vias have known regions, no segment is built and the route is handed
    // over with the paths it came with.
    if (hasLeg && mViaRegions.routableLeg)
    {
        StartProgress(
            glo::AutoPtr<Progress_t>(new Progress_t(mService, cancel, *mRoute, mFrom, mTo)));
        for (auto start = mFrom; start != mTo && start != mRoute->via_end();)
        {
            if (cancel())
                break;
            const via_iterator next = NextVia(start);
            try
            {
                BuildSegment(cancel, start);
            }
            catch (const mpl::MdbException_t&)
            {
                // A map read error that arrives while cancellation is requested ends the loop
                // quietly. Without a request it is passed on to the caller.
                if (cancel())
                    break;
                throw;
            }
            if (next != mTo)
            {
                // With three legs the base becomes 33 after the first and 66 after the second. The
                // leg that ends at mTo adds no step here.
                ++mProgress->done;
                mProgress->base = mProgress->done * 100 / mProgress->total;
                mProgress->ReportProgress(mProgress->base);
            }
            start = next;
        }
    }
    // The legs have replaced nodes and paths, so the statistics are updated before the service
    // receives the route.
    mRoute->UpdateRouteStats();
    if (cancel())
        return;
    // Take gives up ownership, so the service receives both objects and the builder must not use
    // them afterwards. On cancellation the return above leaves them with the builder.
    odb::Route_t* route = mRoute.Take();
    RouteWaypoints_t* waypoints = mWaypoints.Take();
    mService.RouteCompleted(route, waypoints);
}

void AutoRouteBuilder_t::ProcessDirectRoute(thr::CancelRequested_t& cancel)
{
    // Progress here counts points instead of legs. It also carries the cancel request into
    // AddAscentDescent, and the paths of the route are otherwise kept.
    StartProgress(glo::AutoPtr<Progress_t>(new Progress_t(mService, cancel, *mRoute)));
    AddAscentDescent(*mRoute, mFactory, mCache, *mProgress);
    if (cancel())
        return;
    odb::Route_t* route = mRoute.Take();
    RouteWaypoints_t* waypoints = mWaypoints.Take();
    mService.RouteCompleted(route, waypoints);
}

geo::Position_t AutoRouteBuilder_t::Matched(unsigned region, RouteWaypoints_t::value_type& waypoint)
{
    // Region 0 has no opening of its own here: Calculate puts the base map into the cache under
    // that number. Other regions are opened again from their bounding polygon if the cache no
    // longer has them, and a number without a polygon halts.
    auto found = mCache.find_region(region);
    if (found == mCache.end())
    {
        const mpl::SpatialAreaIndex_t& polygons = mFactory.BoundingPolys();
        const auto polygon = polygons.find(region);
        glo::Assert(polygon != polygons.end(), __FILE__, __LINE__);
        glo::AutoPtr<mpl::MapReference_t> made(
            new mpl::MapReference_t(mCache, tdb::ProductDir().FindProduct(mProduct), region,
                                    polygon->second, gcLegResolution));
        found = mCache.Insert(made, false);
    }
    // Starts from the stored position; the value after matching is what the engine gets.
    geo::Position_t position = waypoint.second.Position();
    UpdateWaypointMapMatching((*found)->Map(), waypoint.first, waypoint.second, position);
    return position;
}

odb::Route_t::iterator AutoRouteBuilder_t::RoutedLeg(thr::CancelRequested_t& cancel,
                                                     via_iterator start, via_iterator end,
                                                     RouteWaypoints_t::const_iterator startWaypoint,
                                                     const geo::Position_t& from,
                                                     const geo::Position_t& to,
                                                     const odb::RoutePreferences_t& preferences,
                                                     const glo::Optional_t<double>& arrival)
{
    glo::AutoPtr<RouteConfig_t> config = RouteConfig(preferences, mProduct);
    // The configuration stores only the addresses of trail and heading. Both are therefore
    // declared at function level, where they outlive the first calculation and the retry.
    std::uint32_t trail = 0;
    // A trail that belongs to another product is left out of the configuration.
    if (mTrail.IsKnown() && mTrail.Value().ProductId() == mProduct)
    {
        trail = mTrail.Value().Id();
        config->trail_db = &trail;
    }
    std::uint8_t heading = 0;
    if (arrival.IsKnown())
    {
        heading = HeadingByte(arrival.Value());
        config->host_option_ptr = &heading;
    }
    const tdb::Product_t& product = tdb::ProductDir().FindProduct(mProduct);
    // This compares with the first via of the route, not with mFrom, so a range that begins in the
    // middle of the route gets no join-road text.
    const bool firstLeg = start == mRoute->via_begin();
    // Kept as a lambda so that the retry runs with exactly the same arguments.
    const auto calculate = [&]()
    {
        return CalcRoute(mFactory.BaseMap(), firstLeg, from, to, *config, false, &RouteMapsCallback,
                         &FindMapsCallback, &JcvMapsCallback, mCache, &ProgressCallback, this,
                         product.mHeaderValue, nullptr, 0);
    };
    AutoRoute_t leg;
    try
    {
        leg = calculate();
    }
    catch (const AutoRoutingMapException_t&)
    {
        // The retry starts with an emptied map list and the cursor at its beginning, so the
        // map-list callback can offer no more than the base map. A second failure gives an empty
        // leg, which BuildSegment turns into a straight path.
        mAvailableMaps.clear();
        mMapCursor = 0;
        try
        {
            leg = calculate();
        }
        catch (const AutoRoutingMapException_t&)
        {
            leg = AutoRoute_t();
        }
    }
    return ProcessRoute(cancel, leg.Nodes(), startWaypoint, PointAt(*mRoute, end));
}

void AutoRouteBuilder_t::BuildSegment(thr::CancelRequested_t& cancel, via_iterator start)
{
    if (tdb::ProductDir().Products().count(mProduct) == 0)
    {
        mService.RouteCancelled(L"Product doesn't exist");
        return;
    }
    // The arrival bearing over the previous leg's last 10 m.
    glo::Optional_t<double> arrival;
    if (start != mRoute->via_begin())
    {
        std::vector<geo::Position_t> points;
        // Gathers the path points from the previous via up to this one. std::prev is valid because
        // start is not the first via.
        const auto leg = PointAt(*mRoute, via_iterator(std::prev(start.Segment())));
        for (auto point = leg;
             point != mRoute->end() && !(point.AtVia() && point.Segment() == start.Segment());
             ++point)
            for (const geo::Position_t& position : point->Path().Polyline())
                points.push_back(position);
        if (points.size() >= 3)
        {
            // Walks back from the last point until the straight-line distance reaches 10 m or the
            // first point is met. With points at 0, 4, 12 and 15 m on a straight road, it passes
            // 12 (3 m away) and stops at 4 (11 m away), so the bearing runs from 4 to 15.
            std::size_t from = points.size() - 2;
            const geo::Position_t& last = points.back();
            while (geo::Vector_t(geo::Line_t(points[from], last)).Distance() < gcBearingSpan &&
                   from > 0)
                --from;
            arrival.Value(geo::Vector_t(geo::Line_t(points[from], last)).Bearing());
        }
    }
    // Nodes of an earlier calculation go first, so the new ones do not pile up behind them.
    mRoute->erase_nodes(start);
    const via_iterator end = NextVia(start);
    if (end == mRoute->via_end())
        return;
    mService.SegmentChanged(LegText(start, end));

    // Looked up directly and not through WaypointOf, which returns a const entry: Matched needs
    // one it can change.
    const auto startWaypoint = mWaypoints->find(start->WaypointId());
    glo::Assert(startWaypoint != mWaypoints->end(), __FILE__, __LINE__);
    const auto endWaypoint = mWaypoints->find(end->WaypointId());
    glo::Assert(endWaypoint != mWaypoints->end(), __FILE__, __LINE__);
    // The point whose path will close the leg. It begins as the start via, so a leg without route
    // nodes becomes one straight path from via to via.
    odb::Route_t::iterator last = PointAt(*mRoute, start);
    try
    {
        const auto startRegion = mViaRegions.Find(start);
        glo::Assert(startRegion != mViaRegions.end(), __FILE__, __LINE__);
        const auto endRegion = std::next(startRegion);
        glo::Assert(endRegion != mViaRegions.end(), __FILE__, __LINE__);
        const odb::RoutePreferences_t& preferences = mPreferences->Of(*start);
        if (startRegion->second.IsKnown() && endRegion->second.IsKnown())
        {
            // Both ends are matched before the preferences are asked, so the waypoint copies are
            // updated even when the leg stays straight.
            const geo::Position_t from = Matched(startRegion->second.Value(), *startWaypoint);
            const geo::Position_t to = Matched(endRegion->second.Value(), *endWaypoint);
            // Preferences that do not route automatically leave the leg straight.
            if (preferences.UseAutoroute())
                last = RoutedLeg(cancel, start, end, startWaypoint, from, to, preferences, arrival);
        }
    }
    catch (const fil::MediaUnavailable_t&)
    {
        // The medium may go away after some nodes were inserted. They are erased, and last is
        // fetched again because it must not point at an erased node.
        mRoute->erase_nodes(start);
        last = PointAt(*mRoute, start);
    }
    // On a routed leg this is the closing piece from the end goal to the end via's waypoint. It is
    // measured from last, whichever way last was set.
    last->Path(
        Straight(last->Position(*mWaypoints), endWaypoint->second.Position(), mFactory, mCache));
}

odb::Route_t::iterator
AutoRouteBuilder_t::ProcessRoute(thr::CancelRequested_t& cancel, const NodeList_t& nodes,
                                 RouteWaypoints_t::const_iterator startWaypoint,
                                 odb::Route_t::iterator end)
{
    // With no nodes, this point before the end via is the result, and the caller draws the
    // straight path from it.
    odb::Route_t::iterator result = end;
    --result;
    if (nodes.Empty())
        return result;
    // A calculated leg has at least a start goal and an end goal. The loop below works on pairs of
    // neighbours and needs both.
    glo::Assert(nodes.Size() >= 2, __FILE__, __LINE__);
    const std::vector<const AbstNode_t*> list(nodes.begin(), nodes.end());

    odb::RouteNode_t node;
    BuildRouteNode(mFactory, *list.front(), node, mCache);
    // Joins the waypoint to the start goal, which lies where the engine began and can differ from
    // the waypoint's position.
    result = mRoute->insert(
        end, node,
        Straight(startWaypoint->second.Position(), node.Position(*mWaypoints), mFactory, mCache),
        false);

    // The map and link are kept from one stretch to the next, so a link is built again only when
    // the link or the map changes. previousEnd points into the current link and has no meaning
    // once that link is replaced.
    const mpl::MapReference_t* map = nullptr;
    std::unique_ptr<mpl::Link_t> link;
    mpl::Link_t::iterator previousEnd;
    for (std::size_t k = 0; k + 1 < list.size(); ++k)
    {
        // Throwing, unlike returning, keeps BuildSegment from closing a half-built leg with a
        // straight path.
        if (cancel())
            throw glo::Terminate_t(__FILE__, __LINE__);
        const AbstNode_t& here = *list[k];
        const AbstNode_t& there = *list[k + 1];
        // The two nodes of a jump lie on different maps with no link between them, so a straight
        // path joins them and no link is cut.
        if (TurnOf(here) == gcJumpOut)
        {
            BuildRouteNode(mFactory, there, node, mCache);
            result = mRoute->insert(
                end, node,
                Straight(result->Position(*mWaypoints), there.Position(), mFactory, mCache), false);
            continue;
        }
        // A link id is looked up on its map, so the old link is dropped with the old map;
        // otherwise an equal id on the new map could match it.
        if (map == nullptr || map->Map().Id() != here.MapId())
        {
            const auto found = mCache.find_map(here.MapId());
            glo::Assert(found != mCache.end(), __FILE__, __LINE__);
            map = *found;
            link.reset();
        }
        mpl::Link_t::iterator from;
        // Going on from the previous end point makes neighbouring stretches of one link meet in
        // the same point.
        if (link && link->Id() == here.LinkId())
            from = previousEnd;
        else
        {
            link = std::make_unique<mpl::Link_t>(*map, here.LinkId(), gcLegResolution,
                                                 mpl::Link_t::Forward);
            from = here.PointOn(*link);
        }
        mpl::Link_t::iterator toPoint = there.PointOn(*link);
        previousEnd = toPoint;

        geo::Polyline_t line;
        // The cut consists of the link's own points. At the start goal, or on entering a map with
        // jump value 1, the node's exact position is therefore put in front.
        if (k == 0 || (TurnOf(here) == gcJumpIn && JumpOf(here) == 1))
            line.push_back(here.Position());
        // With two nodes, both goals are on one link and can lie in either order. From point 3 to
        // point 6 the cut is asked from 4 to 6; from 6 to 3 it is asked from 6 to 4, so both
        // directions use the same points between the goals. Equal points add nothing, which leaves
        // a line between the two goal positions.
        if (list.size() == 2)
        {
            if (from.less_than(toPoint))
            {
                mpl::Link_t::iterator after = from;
                line += link->polyline(++after, toPoint);
            }
            else if (toPoint.less_than(from))
            {
                mpl::Link_t::iterator after = toPoint;
                line += link->polyline(from, ++after);
            }
        }
        else
            line += link->polyline(from, toPoint);
        // The counterpart at the far end: the exact position closes the line at the end goal, or
        // on leaving a map with jump value 2.
        if (k + 2 == list.size() || (TurnOf(there) == gcJumpOut && JumpOf(there) == 2))
            line.push_back(there.Position());

        odb::Path_t path(odb::Path_t::Routed, here.LinkId(), odb::ExtFeatureId_t(), here.MapId(),
                         here.LinkType(), odb::Path_t::Forward, line);
        // Must come before the insert, which is given the path with its ascent and descent.
        AddAscentDescent(path, mFactory, mCache);
        BuildRouteNode(mFactory, there, node, mCache);
        result = mRoute->insert(end, node, path, false);

        // The engine search has used up legShare, and the nodes fill the rest. With base 50, two
        // legs, share 70 and 5 nodes, k = 1 gives q = 40, then (70 + 12) / 2 = 41, and 91 is
        // reported.
        const unsigned q = static_cast<unsigned>((k + 1) * 100 / list.size());
        Progress_t& progress = *mProgress;
        progress.ReportProgress(progress.base +
                                (progress.legShare + (100 - progress.legShare) * q / 100) /
                                    progress.total);
    }
    return result;
}

void BuildRouteNode(const mpl::MapFactory_t& factory, const AbstNode_t& node,
                    odb::RouteNode_t& result, mpl::MapCaching_t& cache)
{
    // The range test relies on the four kinds having consecutive numbers: 20 to 23 become map line
    // points, while any other turn, such as 19 or 24, becomes an intersection.
    const std::uint8_t turn = TurnOf(node);
    const odb::WaypointType_t::Type_t type = turn >= gcJumpOut && turn <= gcEndGoal
                                                 ? odb::WaypointType_t::MapLine
                                                 : odb::WaypointType_t::MapIntersection;
    // The altitude is looked up at the node's position, and the turn directions are those already
    // written into the node when the leg was constructed.
    result = odb::RouteNode_t(
        node.Position(), Altitude(node.Position(), factory, cache), type, node.MapId(),
        node.OmapLinkId(), node.NodeId(), odb::ExtFeatureId_t(node.OmapId()), node.LinkType(),
        glo::TimeSpan_t(node.TravelTime()), node.turnDirections, node.Maneuver().Byte());
}
} // namespace art
