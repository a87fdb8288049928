#include "ART/art_CalcRoute.h"

#include "ART/art_RouteWorkArea.h"
#include "UNT/MDB/core/mdb_CallbackException.h"

#include "GLO/glo_Assert.h"
#include "MPL/core/mpl_Exception.h"
#include "TDB/tdb_ProductDir.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"
#include "UNT/MDB/track/mdb_TrkRoute.h"

#include <cstdint>
#include <vector>

namespace art
{
namespace
{
constexpr std::size_t gcMiB = 1048576;
// The growing buffer's first size and its last doubling step; the single buffer's size.
constexpr std::size_t gcFirstBufferSize = 2 * gcMiB;
constexpr unsigned gcLastGrowthStep = 8;
constexpr std::size_t gcSingleBufferSize = 64 * gcMiB;

// Engine statuses beyond the common ones: no road near the start or the destination, no
// route between them, out of search memory.
constexpr std::uint32_t gcNoStart = 5, gcNoDestination = 6, gcNoRoute = 7, gcNoSearchMemory = 8;

// Request values the engine's nearest-road search takes for the ends: the preferred label
// (none), the side of the road, the one-way test, and the cost of leaving a road end that
// faces backwards.
constexpr std::uint8_t gcRoadSide = 1;
constexpr std::uint8_t gcApplyOneWay = 1;
constexpr std::uint32_t gcBackwardEndCost = 45;

// Bits 2, 3 and 4 of a track latitude: the engine's run marks.
constexpr std::int32_t gcTrackMarks = 0x1C;
// The count argument of the track engine keeps its top bit for the progress scale.
constexpr std::size_t gcMaxTrackPoints = 0x7FFFFFFF;

std::uint32_t TrackToRoute(MDB_rte_srch_wa_type* request, const scposn_type* positions,
                           std::uint32_t count)
{
    return MDB_trk_2_arte_opt(request, positions, count, nullptr);
}

scposn_type EnginePosition(const geo::Position_t& position)
{
    scposn_type p{};
    p.cvt(position);
    return p;
}

// The configuration's node-id width from the map's product (card products keep theirs): the
// product's width, raised until the map's routing graph's node ids fit.
void SetNodeIdWidth(const mpl::Map_t& map, MDB_rte_cfg_type& config)
{
    const tdb::Product_t& product = tdb::ProductDir().FindProduct(map.ProductId());
    if (product.mIsCard)
        return;
    RouteNodeWorkArea_t area;
    OpenRteNodWorkArea(map, area.wa, false);
    const std::uint64_t ids = rte_nod_node_ids(&area.wa);
    unsigned width = product.mRoutingLevel;
    while (width < 32 && (std::uint64_t{1} << width) < ids)
        ++width;
    config.node_id_shift = static_cast<std::uint8_t>(width);
}

struct Callbacks_t
{
    RouteMapsCallback_t routeMaps;
    FindMapsCallback_t findMaps;
    JcvMapsCallback_t jcvMaps;
    ProgressCallback_t progress;
    void* userData;
};

// The request of one calculation from `from` to `to` (docs/automatic-routing.md gives the
// fields).
void SetUpSearch(MDB_rte_srch_wa_type& request, const mpl::Map_t& map, const scposn_type& from,
                 const scposn_type& to, MDB_rte_cfg_type& config, bool useHeading,
                 const Callbacks_t& callbacks, mpl::MapCachingIntf_t& cache, unsigned radius,
                 MDB_nrst_linfo_type* nearestLine, unsigned last)
{
    MDB_init_rte_srch_wa(&request);
    MDB_rte_start_info_type& start = request.start_info;
    start.posn = from;
    start.radius = radius;
    start.cand = nearestLine;
    start.prfrd_label = 0;
    start.no_snap = 0;
    start.road_side = gcRoadSide;
    start.heading = useHeading ? *config.host_option_ptr : 0;
    start.heading_test = useHeading ? 1 : 0;
    request.dest_option = 0;
    request.dest_option_flag = 0;
    start.apply_one_way = gcApplyOneWay;
    start.guidance = gcBackwardEndCost;
    start.cfg = &config;
    request.start_linfo_map_id = last;
    request.goal_posn = to;
    request.goal_aux = 0;
    request.cfg = &config;
    request.route_maps_cb = callbacks.routeMaps;
    request.route_maps_ctx = callbacks.userData;
    request.find_maps_cb = callbacks.findMaps;
    request.find_maps_ctx = &cache;
    request.progress_cb = callbacks.progress;
    request.progress_ctx = callbacks.userData;
    request.jcv_cb = callbacks.jcvMaps;
    request.jcv_ctx = callbacks.userData;
    SetNodeIdWidth(map, config);
}

template <class Engine>
std::uint32_t RunEngine(const Engine& engine, MDB_rte_srch_wa_type& request, std::uint8_t* buffer,
                        std::size_t size)
{
    request.buffer = buffer;
    request.buffer_size = static_cast<std::uint32_t>(size);
    mdb::ClearCallbackException();
    const std::uint32_t status = engine(request);
    mdb::RethrowCallbackException();
    return status;
}

// Whether a route lies on no map: a track that met no road comes back as its off-road nodes
// alone, with neither end on a road. (A direct route along one link has no nodes at all.)
bool OnNoMap(const MDB_rte_type& route)
{
    if (route.node_count == 0)
        return false;
    for (std::uint32_t i = 0; i < route.node_count; ++i)
        if (route.nodes[i].map_id != 0)
            return false;
    return true;
}

AutoRoute_t Leg(bool firstLeg, MDB_rte_srch_wa_type& request, MDB_rte_cfg_type& config,
                const mpl::MapCachingIntf_t& cache)
{
    // No leg on the roads: the empty leg, as for no route.
    if (OnNoMap(*request.route))
        return AutoRoute_t();
    return AutoRoute_t(firstLeg, *request.route, config.vehicle, request.start_goal, cache,
                       request.dest_goal);
}

// The two buffer strategies around one engine call.
template <class Engine>
AutoRoute_t Calculate(const Engine& engine, bool firstLeg, MDB_rte_srch_wa_type& request,
                      MDB_rte_cfg_type& config, const mpl::MapCachingIntf_t& cache)
{
    CalcBuffer_t& buffer = CalcRouteBuffer();
    if (config.max_level != 0)
    {
        for (unsigned step = 1;; step *= 2)
        {
            const std::size_t asked = step * gcFirstBufferSize;
            std::size_t obtained = 0;
            std::uint8_t* bytes = buffer.Get(asked, obtained);
            if (obtained == 0)
                return AutoRoute_t();
            const std::uint32_t status = RunEngine(engine, request, bytes, obtained);
            switch (status)
            {
            case MDB_STATUS_SUCCESS:
                return Leg(firstLeg, request, config, cache);
            case MDB_STATUS_NOTHING:
            case gcNoStart:
            case gcNoDestination:
            case gcNoRoute:
                return AutoRoute_t();
            case MDB_STATUS_LIMIT:
            case gcNoSearchMemory:
                if (step * 2 > gcLastGrowthStep || obtained < asked)
                    return AutoRoute_t();
                break;
            default:
                throw mpl::MdbException_t(__FILE__, __LINE__, static_cast<int>(status),
                                          std::wstring());
            }
        }
    }
    std::size_t obtained = 0;
    std::uint8_t* bytes = buffer.Get(gcSingleBufferSize, obtained);
    if (obtained == 0)
        return AutoRoute_t();
    const std::uint32_t status = RunEngine(engine, request, bytes, obtained);
    switch (status)
    {
    case MDB_STATUS_SUCCESS:
        return Leg(firstLeg, request, config, cache);
    case MDB_STATUS_LIMIT:
    case MDB_STATUS_NOTHING:
    case gcNoStart:
    case gcNoDestination:
    case gcNoRoute:
    case gcNoSearchMemory:
        return AutoRoute_t();
    default:
        throw mpl::MdbException_t(__FILE__, __LINE__, static_cast<int>(status), std::wstring());
    }
}
} // namespace

AutoRoute_t CalcRoute(const mpl::Map_t& map, bool firstLeg, const geo::Position_t& from,
                      const geo::Position_t& to, MDB_rte_cfg_type& config, bool useHeading,
                      RouteMapsCallback_t routeMaps, FindMapsCallback_t findMaps,
                      JcvMapsCallback_t jcvMaps, mpl::MapCachingIntf_t& cache,
                      ProgressCallback_t progress, void* userData, unsigned radius,
                      MDB_nrst_linfo_type* nearestLine, unsigned last)
{
    glo::Assert(map.IsOpen(), __FILE__, __LINE__);
    MDB_rte_srch_wa_type request;
    SetUpSearch(request, map, EnginePosition(from), EnginePosition(to), config, useHeading,
                {routeMaps, findMaps, jcvMaps, progress, userData}, cache, radius, nearestLine,
                last);
    const auto engine = [](MDB_rte_srch_wa_type& r) { return CalcRouteEngine().calcRoute(&r); };
    return Calculate(engine, firstLeg, request, config, cache);
}

AutoRoute_t CalcRoute(const mpl::Map_t& map, bool firstLeg, const odb::Track_t& track,
                      MDB_rte_cfg_type& config, bool useHeading, RouteMapsCallback_t routeMaps,
                      FindMapsCallback_t findMaps, JcvMapsCallback_t jcvMaps,
                      mpl::MapCachingIntf_t& cache, ProgressCallback_t progress, void* userData,
                      unsigned radius, MDB_nrst_linfo_type* nearestLine, unsigned last)
{
    // A track without length is the user's data, not a broken contract: no leg.
    const double length = track.Length();
    if (!(length > 0))
        return AutoRoute_t();
    glo::Assert(map.IsOpen(), __FILE__, __LINE__);
    std::vector<scposn_type> points;
    for (auto point = track.begin(); point != track.end(); ++point)
    {
        scposn_type p = EnginePosition(point->Position());
        p.lat &= ~gcTrackMarks;
        points.push_back(p);
    }
    glo::Assert(!points.empty(), __FILE__, __LINE__);
    if (points.size() > gcMaxTrackPoints)
        return AutoRoute_t();
    MDB_rte_srch_wa_type request;
    SetUpSearch(request, map, points.front(), points.back(), config, useHeading,
                {routeMaps, findMaps, jcvMaps, progress, userData}, cache, radius, nearestLine,
                last);
    const auto count = static_cast<std::uint32_t>(points.size());
    const auto engine = [&points, count](MDB_rte_srch_wa_type& r)
    { return CalcRouteEngine().trackToRoute(&r, points.data(), count); };
    return Calculate(engine, firstLeg, request, config, cache);
}

CalcRouteEngine_t& CalcRouteEngine()
{
    static CalcRouteEngine_t engine{&MDB_calc_route, &TrackToRoute};
    return engine;
}

CalcBuffer_t::CalcBuffer_t(Allocate_t allocate) : mAllocate(allocate) {}

std::uint8_t* CalcBuffer_t::Get(std::size_t size, std::size_t& obtained)
{
    obtained = size;
    if (mSize >= size)
        return mBytes.get();
    while (obtained > gcMiB)
    {
        mBytes.reset();
        mSize = 0;
        try
        {
            mBytes = mAllocate(obtained);
            mSize = obtained;
            return mBytes.get();
        }
        catch (...)
        {
            // Less memory may do: half as much.
            obtained /= 2;
        }
    }
    obtained = 0;
    return nullptr;
}

std::unique_ptr<std::uint8_t[]> CalcBuffer_t::Allocate(std::size_t size)
{
    return std::make_unique_for_overwrite<std::uint8_t[]>(size);
}

CalcBuffer_t& CalcRouteBuffer()
{
    static CalcBuffer_t buffer;
    return buffer;
}
} // namespace art
