#pragma once
// One route calculation on the routing worker thread: the state that the routing engine's host
// callbacks read while a leg is calculated (the product's available-maps list and the cursor
// into it, the worker's map factory and map cache, the product, the progress), the progress
// with its reports to the routing service, and the four host callbacks (art_EngineCallbacks.cpp)
// that art::CalcRoute hands the engine.
//
// A calculation (art_AutoRouteBuilderLegs.cpp) owns a copy of the route and of its vias'
// waypoints, finds the routable map of every via of its range, and builds leg by leg: map
// matching, the engine configuration, art::CalcRoute, the route nodes with their road paths, and
// a straight path to the leg's end via; it reports its progress and its outcome to the routing
// service.
//
// Everything here runs on the routing worker thread; the factory and the cache are the
// worker's, borrowed for the calculation.

#include "ART/art_AutoRouterImplIntf.h"
#include "ART/art_LegPreferences.h"
#include "ART/art_NodeList.h"
#include "ART/art_RouteWaypoints.h"

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "MPL/factory/mpl_MapCaching.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteTrail.h"
#include "THR/thr_CancelRequested.h"
#include "UNT/MDB/graph/mdb_Jcv.h"
#include "UNT/MDB/route/mdb_RteCalc.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tdb
{
class Product_t;
}

namespace art
{
class AutoRouteBuilder_t
{
public:
    using via_iterator = odb::Route_t::via_iterator;

    // The region of every via of the range, in via order: the number of the routable map that
    // covers it, 0 for the product's base map, unknown for none.
    class ViaRegionList_t : public std::vector<std::pair<via_iterator, glo::Optional_t<unsigned>>>
    {
    public:
        // Two consecutive known regions mark a leg to route.
        void Insert(via_iterator via, const glo::Optional_t<unsigned>& region);
        // The first entry of the via, or end().
        const_iterator Find(via_iterator via) const;

        bool routableLeg = false;
    };

    // The progress of one processing of the calculation.
    class Progress_t
    {
    public:
        // A range of legs, from `from` to `to` (the end: to the last via); the engine search
        // of a leg takes 70 % of its share. Halts for a range without legs.
        Progress_t(AutoRouterImplIntf_t& service, thr::CancelRequested_t& cancel,
                   const odb::Route_t& route, odb::Route_t::const_via_iterator from,
                   odb::Route_t::const_via_iterator to);
        // The whole route, one step per point (vias and route nodes). Halts for an empty route.
        Progress_t(AutoRouterImplIntf_t& service, thr::CancelRequested_t& cancel,
                   const odb::Route_t& route);

        bool CancelRequested() const { return cancel(); }
        // Percent done: above 100 is 100 (logged in builds that are not release builds); a
        // change of 2 or less is not reported, but 100 is always reported once.
        void ReportProgress(unsigned percent);

        AutoRouterImplIntf_t& service;
        thr::CancelRequested_t& cancel;
        // Steps of the processing (legs or points), steps done, the percent of a step's share
        // its engine search takes, the percent at the start of the current step, the last
        // percent reported.
        unsigned total;
        unsigned done = 0;
        unsigned legShare;
        unsigned base = 0;
        unsigned last = 0;
    };

    // product: the product number (its map family in the high 16 bits).
    AutoRouteBuilder_t(AutoRouterImplIntf_t& service, mpl::MapFactory_t& factory,
                       mpl::MapCaching_t& cache, std::uint32_t product);
    // One calculation of the range from `from` up to `to` (the end: to the last via) of the
    // route, which the builder owns with the waypoint copies and the preference copies.
    AutoRouteBuilder_t(AutoRouterImplIntf_t& service, mpl::MapFactory_t& factory,
                       mpl::MapCaching_t& cache, glo::AutoPtr<odb::Route_t> route,
                       glo::AutoPtr<RouteWaypoints_t> waypoints, const via_iterator& from,
                       const via_iterator& to, glo::AutoPtr<LegPreferences_t> preferences,
                       const glo::Optional_t<odb::RouteTrail_t>& trail, std::uint32_t product);
    AutoRouteBuilder_t(const AutoRouteBuilder_t&) = delete;
    AutoRouteBuilder_t& operator=(const AutoRouteBuilder_t&) = delete;

    // The whole calculation; its outcome goes to the service (RouteCompleted with the route and
    // the waypoints, or RouteCancelled "Product doesn't exist"); a cancelled one reports
    // nothing. Cancellation while the route nodes are built throws glo::Terminate_t; other
    // exceptions pass on.
    void Calculate(thr::CancelRequested_t& cancel);
    // The legs of a range that needs automatic routing, or ascent and descent alone.
    void ProcessAutoRoute(thr::CancelRequested_t& cancel);
    void ProcessDirectRoute(thr::CancelRequested_t& cancel);
    // The leg from start to the next via: its route nodes and road paths, or a straight path
    // where no routable map covers both ends, the leg's preferences do not route automatically,
    // or a medium went away. At the last via it only removes the nodes that follow it.
    void BuildSegment(thr::CancelRequested_t& cancel, via_iterator start);
    // Inserts the calculated nodes of a leg as route nodes before `end` (the leg's end via),
    // each with the road path from the one before, cut from the map's links (straight across a
    // map jump); returns the last point inserted, or the point before `end` when none.
    odb::Route_t::iterator ProcessRoute(thr::CancelRequested_t& cancel, const NodeList_t& nodes,
                                        RouteWaypoints_t::const_iterator startWaypoint,
                                        odb::Route_t::iterator end);
    const ViaRegionList_t& ViaRegions() const { return mViaRegions; }

    // The available maps: one engine map record per coverage box of the product's maps (the
    // map number as its map id, a routing graph flagged, the box, the product's family).
    void CreateAvailableMapsList(const tdb::Product_t& product);
    const std::vector<MDB_rte_map_info_type>& AvailableMaps() const { return mAvailableMaps; }
    // A processing's progress replaces the one before.
    void StartProgress(glo::AutoPtr<Progress_t> progress);

    // The routing engine's host callbacks; the context of the find-maps callback is the map
    // cache (mpl::MapCachingIntf_t), that of the others the builder. Maps that cannot be
    // opened are skipped; any other exception is kept for the calculation to rethrow
    // (UNT/MDB/core/mdb_CallbackException.h), and the engine is told to stop.
    //
    // The map list: the product's base map first (first set), then, one per call, the
    // available maps that overlap either box, opened through the map cache and kept loaded;
    // 1 at the end, which sets the configuration's map limit to the list's size + 1.
    static int RouteMapsCallback(std::uint8_t first, MDB_rte_map_info_type* map,
                                 const MDB_bbox_type* box, const MDB_bbox_type* secondBox,
                                 MDB_rte_cfg_type* config, void* builder);
    // The maps around the position (about 1 km) that the engine's map cache does not know,
    // each opened into an entry of `areas` (at most `room`) on its own routing-graph files:
    // the number of entries filled. Maps of the map cache are taken as they are; others only
    // when they are of the series, hold the position, are routable and partial or clipped
    // (they then join the map cache, kept loaded).
    static int FindMapsCallback(const scposn_type* position, const RTE_map_cache_type* known,
                                MDB_rte_nod_wa_type* areas, int room, std::uint16_t series,
                                void* cache);
    // The junction-view file of the product's family into the work area (open set: the
    // status of opening it; 3 when there is none, and for every later file of the set).
    static int JcvMapsCallback(MDB_jcv_wa_type* workArea, std::uint8_t open, void* builder);
    // Reports the engine search's percent of event 7 within the current leg's share; 0 when
    // cancellation is requested (the engine stops), else 1.
    static int ProgressCallback(std::uint8_t event, const MDB_rte_node_id_type* node,
                                const MDB_rte_node_id_type* other, std::uint8_t percent,
                                void* builder);

private:
    AutoRouterImplIntf_t& mService;
    std::vector<MDB_rte_map_info_type> mAvailableMaps;
    // The next record of the list that the map-list callback looks at.
    std::size_t mMapCursor = 0;
    mpl::MapFactory_t& mFactory;
    mpl::MapCaching_t& mCache;
    std::uint32_t mProduct;
    glo::AutoPtr<Progress_t> mProgress;

    // The waypoint copy matched to the region's map (put into the map cache when it is not
    // there): the position the engine starts or ends at.
    geo::Position_t Matched(unsigned region, RouteWaypoints_t::value_type& waypoint);
    // The engine's leg between the matched ends (one retry when a map of its route is not in
    // the cache) as route nodes after start: the last point inserted, or start.
    odb::Route_t::iterator RoutedLeg(thr::CancelRequested_t& cancel, via_iterator start,
                                     via_iterator end,
                                     RouteWaypoints_t::const_iterator startWaypoint,
                                     const geo::Position_t& from, const geo::Position_t& to,
                                     const odb::RoutePreferences_t& preferences,
                                     const glo::Optional_t<double>& arrival);
    // Of a calculation.
    glo::AutoPtr<odb::Route_t> mRoute;
    glo::AutoPtr<RouteWaypoints_t> mWaypoints;
    via_iterator mFrom, mTo;
    glo::AutoPtr<LegPreferences_t> mPreferences;
    glo::Optional_t<odb::RouteTrail_t> mTrail;
    ViaRegionList_t mViaRegions;
};

// The route node of a calculated node: type 12 (map line) for map jumps and goals, 10 (map
// intersection) for the others.
void BuildRouteNode(const mpl::MapFactory_t& factory, const AbstNode_t& node,
                    odb::RouteNode_t& result, mpl::MapCaching_t& cache);

// Whether a file name of a product's maps database names a file inside the product's folder:
// not absolute, no drive, no ".." component. The map-list callback lists no other map.
bool InsideProductFolder(const std::string& name);
} // namespace art
