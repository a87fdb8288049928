#pragma once
// The routing engine's calculation of one leg on the maps: the search request filled from the
// leg's two positions (or a recorded track), the host callbacks and one process-wide work
// buffer, the engine run (MDB_calc_route, or MDB_trk_2_arte_opt for a track), and its outcome
// as a leg (art::AutoRoute_t), the empty leg (no route, or no memory) or an exception.
//
// The buffer grows on demand and is never shrunk. With the configuration's routing-level byte
// (max_level) set, a calculation starts at 2 MiB and doubles on the engine's statuses 2 and 8
// up to 16 MiB; with it clear it asks 64 MiB at once. A size that cannot be allocated is
// halved down to 2 MiB; less than asked ends the growth. The buffer is not locked: it belongs
// to the one thread that calculates (the routing worker).
//
// Statuses 3, 5, 6 and 7 (and 2 and 8 when the buffer cannot grow) give the empty leg; status
// 0 the leg; any other status throws mpl::MdbException_t carrying it. What the leg's
// construction throws passes on (art::AutoRoutingMapException_t, mpl::MdbException_t). An
// exception of a host callback is kept while the engine runs and rethrown when it returns
// (UNT/MDB/core/mdb_CallbackException.h).

#include "ART/art_AutoRoute.h"

#include "GEO/geo_Position.h"
#include "MPL/factory/mpl_MapCachingIntf.h"
#include "MPL/map/mpl_Map.h"
#include "ODB/tracks/odb_Track.h"
#include "UNT/MDB/graph/mdb_Jcv.h"
#include "UNT/MDB/route/mdb_RteCalc.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace art
{
// The host callbacks, in the engine's own forms (mdb_RteCalc.h): the map list around the two
// ends, the maps of a series around a position (its context is the map cache), the
// junction-view files and the progress (0 stops the engine).
using RouteMapsCallback_t = RTE_route_maps_cb_type;
using FindMapsCallback_t = RTE_find_maps_cb_type;
using JcvMapsCallback_t = mdb_jcv_file_cb_type;
using ProgressCallback_t = RTE_progress_cb_type;

// The positions form. The map (which must be open: halts otherwise) gives the product whose
// node-id width the configuration takes, unless it is a card product. With useHeading the
// configuration's start heading (host_option_ptr) must point to the heading byte. radius:
// metres around the ends; nearestLine: a nearest line already chosen for the start, or null;
// last: the 32-bit request field before the destination (start_linfo_map_id). The
// route-maps, junction-view and progress callbacks receive userData, the find-maps callback
// the cache. Throws tdb::ProductDir_t::ProductNotFound_t for a map whose product is not
// installed.
AutoRoute_t CalcRoute(const mpl::Map_t& map, bool firstLeg, const geo::Position_t& from,
                      const geo::Position_t& to, MDB_rte_cfg_type& config, bool useHeading,
                      RouteMapsCallback_t routeMaps, FindMapsCallback_t findMaps,
                      JcvMapsCallback_t jcvMaps, mpl::MapCachingIntf_t& cache,
                      ProgressCallback_t progress, void* userData, unsigned radius,
                      MDB_nrst_linfo_type* nearestLine, unsigned last);

// The track form: the leg follows the roads along the track's points, from its first to its
// last. A track of length 0 (one point, or points all alike) gives the empty leg. Bits 2-4 of
// every latitude are cleared before the engine sees them (they would mark runs for it; at most
// 0.3 m).
AutoRoute_t CalcRoute(const mpl::Map_t& map, bool firstLeg, const odb::Track_t& track,
                      MDB_rte_cfg_type& config, bool useHeading, RouteMapsCallback_t routeMaps,
                      FindMapsCallback_t findMaps, JcvMapsCallback_t jcvMaps,
                      mpl::MapCachingIntf_t& cache, ProgressCallback_t progress, void* userData,
                      unsigned radius, MDB_nrst_linfo_type* nearestLine, unsigned last);

// The engine calls of the calculations, replaceable (tests script the engine's answers).
struct CalcRouteEngine_t
{
    // MDB_calc_route.
    std::uint32_t (*calcRoute)(MDB_rte_srch_wa_type* request);
    // MDB_trk_2_arte_opt without options: the positions and their count (top bit clear).
    std::uint32_t (*trackToRoute)(MDB_rte_srch_wa_type* request, const scposn_type* positions,
                                  std::uint32_t count);
};
CalcRouteEngine_t& CalcRouteEngine();

// A work buffer that only grows.
class CalcBuffer_t
{
public:
    // Throws when the bytes cannot be had (any exception counts).
    using Allocate_t = std::unique_ptr<std::uint8_t[]> (*)(std::size_t size);

    explicit CalcBuffer_t(Allocate_t allocate = &Allocate);

    // The buffer when it holds at least size bytes (obtained = size). Otherwise it is emptied
    // and made anew with size bytes, halving the size while an allocation fails and the size
    // is above 1 MiB (obtained: what was made); nothing made: obtained 0, null.
    std::uint8_t* Get(std::size_t size, std::size_t& obtained);
    std::size_t Size() const { return mSize; }

    // operator new, the bytes left uninitialised.
    static std::unique_ptr<std::uint8_t[]> Allocate(std::size_t size);

private:
    Allocate_t mAllocate;
    std::unique_ptr<std::uint8_t[]> mBytes;
    std::size_t mSize = 0;
};

// The calculations' buffer: created empty on first use, freed at exit.
CalcBuffer_t& CalcRouteBuffer();
} // namespace art
