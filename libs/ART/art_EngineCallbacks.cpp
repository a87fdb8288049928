// The routing engine's host callbacks of art::AutoRouteBuilder_t.

#include "ART/art_AutoRouteBuilder.h"
#include "ART/art_RouteWorkArea.h"
#include "UNT/MDB/core/mdb_CallbackException.h"

#include "GLO/glo_Assert.h"
#include "MPL/core/mpl_Exception.h"
#include "MPL/core/mpl_SpatialAreaIndex.h"
#include "MPL/databases/mpl_JunctionView.h"
#include "MPL/databases/mpl_MapsDataFactory.h"
#include "MPL/factory/mpl_MapReference.h"
#include "MPL/host/mpl_HostFiles.h"
#include "TDB/tdb_ProductDir.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/route/mdb_RteMapCache.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace art
{
namespace
{
// The engine may hold this many maps open while it lists them.
constexpr std::uint16_t gcOpenMapLimit = 40;
// Half the side of the box around a position whose maps the find-maps callback opens (about
// 1 km).
constexpr std::int32_t gcFindMapsReach = 107173;
// Both the route-maps and the find-maps callback create their map references with this value, so
// the references they put into the shared cache are alike.
constexpr std::uint8_t gcMapResolution = 24;
// The junction-view status that there is no file.
constexpr int gcNoJcvFile = 3;
// The progress event of the search itself.
constexpr std::uint8_t gcSearchProgressEvent = 7;

// A character outside ASCII becomes '?'.
std::string Ascii(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    // The test against 0 matters where wchar_t is signed: a negative value would otherwise count
    // as below 0x80 and be cast.
    for (const wchar_t c : text)
        out.push_back(c >= 0 && c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// The record's name: at most 11 characters, zero-terminated.
void SetName(MDB_rte_map_info_type& record, const std::string& name)
{
    // Clearing the whole field supplies the terminator, and the copy stops one byte short of the
    // field's end, so a name of 14 characters keeps its first 11.
    std::memset(record.name, 0, sizeof record.name);
    std::memcpy(record.name, name.data(), std::min(name.size(), sizeof record.name - 1));
}

// What the engine's map record keeps of a map's information.
MDB_rte_map_summary_type Summary(const MDB_map_info_tag_type& info)
{
    MDB_rte_map_summary_type summary{};
    summary.series = static_cast<std::uint16_t>(info.series_code);
    summary.map_id = info.map_id;
    summary.flags = info.flags;
    summary.bbox = info.bbox;
    summary.family = info.family;
    return summary;
}

// A null second box overlaps nothing, so a caller with one box can pass null for the other. The
// flag starts at 0, so a call that leaves it untouched counts as no overlap.
bool Overlaps(const MDB_bbox_type& a, const MDB_bbox_type* b)
{
    if (b == nullptr)
        return false;
    std::uint8_t overlap = 0;
    (void)MDB_bbxs_ovrlp(&a, b, &overlap);
    return overlap != 0;
}

// The product's maps database named after the map number (eight digits), and the file name
// of its first map, when it names a file of the product's folder; empty otherwise.
std::string MapFileName(const tdb::Product_t& product, std::uint32_t mapNumber)
{
    // Map 1234 gives "00001234". A 32-bit number has at most ten digits, so the 16 characters hold
    // it with its terminator.
    wchar_t image[16];
    std::swprintf(image, 16, L"%08u", mapNumber);
    try
    {
        const std::vector<std::wstring> maps =
            mpl::MapsDataFactory().OpenMapsDatabase(product, image, std::wstring()).FindAllMaps();
        if (maps.empty())
            return std::string();
        const std::string name = Ascii(maps.front());
        return InsideProductFolder(name) ? name : std::string();
    }
    catch (const mpl::Exception_t&)
    {
        // A map without a database is not listed.
        return std::string();
    }
}

// The open map of the cache's reference to the map number, putting a new reference into the
// cache (kept loaded) when it holds none; null when the map cannot be opened.
const mpl::MapReference_t* CachedMap(mpl::MapCachingIntf_t& cache, const tdb::Product_t& product,
                                     std::uint32_t mapNumber, const mdb_ual_type_tag& polygon)
{
    // The cache is asked first, so a map that already has a reference is not opened a second time.
    auto found = cache.find_region(mapNumber);
    if (found != cache.end())
        return *found;
    try
    {
        glo::AutoPtr<mpl::MapReference_t> reference(
            new mpl::MapReference_t(cache, product, mapNumber, polygon, gcMapResolution));
        return *cache.Insert(reference, true);
    }
    catch (const mpl::Exception_t&)
    {
        // Only mpl exceptions mean that the map is left out; any other passes on to the catch-all
        // of the calling callback.
        return nullptr;
    }
}

// The find-maps tests of a map not yet in the cache: the series, extents that hold the
// position, a routing graph, and partial or clipped.
bool Qualifies(const mpl::MapReference_t& reference, const geo::Position_t& position,
               std::uint16_t series)
{
    const mpl::Map_t& map = reference.Map();
    const geo::Box_t extents = map.Extents();
    return map.Series() == series && !extents.IsEmpty() && extents.Contains(position) &&
           map.IsRouteable() && (map.IsPartial() || reference.HasClipRegions());
}
} // namespace

// Judges the name as text, without looking at the disk. Names that start with a slash or have a
// drive colon are refused, and so is a ".." component between separators of either kind:
// "maps/a..b" passes, as its components are "maps" and "a..b", while "maps/../b" fails on its
// second component.
bool InsideProductFolder(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\' ||
        (name.size() > 1 && name[1] == ':'))
        return false;
    std::size_t start = 0;
    while (start <= name.size())
    {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return false;
        // After the last component start is one past the size, which ends the loop: a name of 5
        // characters without a separator is compared once, then start is 6.
        start = end + 1;
    }
    return true;
}

// Works as an iterator for the engine: a call with first set restarts the list and yields the base
// map, and each later call yields the next listed map that overlaps one of the boxes. Returns 0
// with the record filled and 1 when there is no further map. The place in the list lives in the
// builder's mMapCursor between calls, so the starting call has to come before the others.
int AutoRouteBuilder_t::RouteMapsCallback(std::uint8_t first, MDB_rte_map_info_type* map,
                                          const MDB_bbox_type* box, const MDB_bbox_type* secondBox,
                                          MDB_rte_cfg_type* config, void* context)
{
    glo::Assert(map != nullptr, __FILE__, __LINE__);
    glo::Assert(context != nullptr, __FILE__, __LINE__);
    AutoRouteBuilder_t& builder = *static_cast<AutoRouteBuilder_t*>(context);
    const mpl::Map_t& base = builder.mFactory.BaseMap();
    glo::Assert(base.IsOpen(), __FILE__, __LINE__);
    try
    {
        if (first != 0)
        {
            builder.mMapCursor = 0;
            *map = MDB_rte_map_info_type{};
            map->is_base_map = 1;
            map->user_hndl = &base.UserHandle();
            map->info = Summary(base.Info());
            SetName(*map, Ascii(base.Name()));
            if (config != nullptr)
                config->max_mem_maps = gcOpenMapLimit;
            return 0;
        }
        // A skipped map moves the cursor through the loop's increment. A return bypasses that
        // increment, so the successful path advances the cursor itself; otherwise the next call
        // would yield the same map again.
        for (;; ++builder.mMapCursor)
        {
            const std::vector<MDB_rte_map_info_type>& list = builder.mAvailableMaps;
            if (builder.mMapCursor >= list.size())
            {
                // The base map, yielded by the starting call, is counted on top of the list: 3
                // listed maps give 4. Listed maps that were skipped count as well.
                if (config != nullptr)
                    config->max_maps = static_cast<std::uint16_t>(list.size() + 1);
                return 1;
            }
            // The copy is completed below, so the builder's list stays unchanged for a later run
            // through it.
            MDB_rte_map_info_type record = list[builder.mMapCursor];
            glo::Assert(box != nullptr, __FILE__, __LINE__);
            if (!Overlaps(record.info.bbox, box) && !Overlaps(record.info.bbox, secondBox))
                continue;
            // A product that is not in the directory ends the list as if no map were left; this is
            // settled before FindProduct is asked for it.
            if (!tdb::ProductDir().Products().count(builder.mProduct))
                return 1;
            const tdb::Product_t& product = tdb::ProductDir().FindProduct(builder.mProduct);
            const std::uint32_t number = record.info.map_id;
            const std::string name = MapFileName(product, number);
            if (name.empty())
                continue;
            SetName(record, name);
            const mpl::SpatialAreaIndex_t& polygons = builder.mFactory.BoundingPolys();
            const auto polygon = polygons.find(number);
            // A listed map number must also be in the factory's polygon index, because a new map
            // reference is made with that polygon; a number without one halts.
            glo::Assert(polygon != polygons.end(), __FILE__, __LINE__);
            const mpl::MapReference_t* reference =
                CachedMap(builder.mCache, product, number, polygon->second);
            if (reference == nullptr)
                continue;
            record.user_hndl = &reference->Map().UserHandle();
            // The listed information served for the overlap test and the number; the engine gets
            // that of the map actually opened.
            record.info = Summary(reference->Map().Info());
            *map = record;
            ++builder.mMapCursor;
            return 0;
        }
    }
    catch (...)
    {
        mdb::KeepCallbackException();
        return 1;
    }
}

// Fills the front of areas with opened routing work areas of maps around the position and returns
// their count, which never exceeds room. Maps that the engine already holds in known are left out,
// so it does not get a second work area for them.
int AutoRouteBuilder_t::FindMapsCallback(const scposn_type* position,
                                         const RTE_map_cache_type* known,
                                         MDB_rte_nod_wa_type* areas, int room, std::uint16_t series,
                                         void* context)
{
    glo::Assert(position != nullptr && known != nullptr && areas != nullptr && context != nullptr,
                __FILE__, __LINE__);
    if (room <= 0)
        return 0;
    auto& cache = *static_cast<mpl::MapCachingIntf_t*>(context);
    int filled = 0;
    try
    {
        const geo::Position_t at = *position;
        // A box made empty stays empty: made at the position first.
        geo::Box_t box(at, at);
        box.InitBox(at, geo::Semidiff_t(gcFindMapsReach), geo::Semidiff_t(gcFindMapsReach));
        const mpl::MapFactory_t& factory = cache.MapFactory();
        mpl::SpatialAreaIndex_t polygons;
        factory.FindBoundingPolys(box, polygons);
        const tdb::Product_t& product = tdb::ProductDir().FindProduct(factory.ProductId());
        for (const auto& [number, polygon] : polygons)
        {
            const mpl::MapReference_t* reference = nullptr;
            const auto cached = cache.find_region(number);
            // A map found in the cache is used without the Qualifies tests. A new one is opened
            // and tested first, and enters the cache only when it passes.
            if (cached != cache.end())
                reference = *cached;
            else
            {
                try
                {
                    glo::AutoPtr<mpl::MapReference_t> made(
                        new mpl::MapReference_t(cache, product, number, polygon, gcMapResolution));
                    if (!Qualifies(*made, at, series))
                        continue;
                    // The map is kept loaded because the work area filled below stores the address
                    // of its user handle, which has to outlive this call.
                    reference = *cache.Insert(made, true);
                }
                catch (const mpl::Exception_t&)
                {
                    continue;
                }
            }
            const mpl::Map_t& map = reference->Map();
            // An index of 0 or more means that the engine has the map already.
            if (RTE_get_map_cache_idx(known, map.Id()) >= 0)
                continue;
            // Once the array is full, the remaining maps can still enter the cache but get no
            // entry.
            if (filled >= room)
                continue;
            MDB_rte_nod_wa_type& entry = areas[filled];
            try
            {
                OpenRteNodWorkArea(map, entry, true);
                entry.user_handle = &map.UserHandle();
                // Counted only after the work area has opened: if the map tried in entry 2 fails,
                // the next map is tried in entry 2 again.
                ++filled;
            }
            catch (const mpl::MdbException_t&)
            {
                // The map's routing graph does not open: the entry stays free.
            }
        }
    }
    catch (...)
    {
        // The entries filled before the exception are still reported by the count returned below.
        mdb::KeepCallbackException();
    }
    return filled;
}

int AutoRouteBuilder_t::JcvMapsCallback(MDB_jcv_wa_type* workArea, std::uint8_t open, void* context)
{
    // Answered before the pointers are checked, so a call with open at 0 may pass them as null.
    if (open == 0)
        return gcNoJcvFile;
    glo::Assert(context != nullptr && workArea != nullptr, __FILE__, __LINE__);
    const AutoRouteBuilder_t& builder = *static_cast<const AutoRouteBuilder_t*>(context);
    try
    {
        const glo::SmartPtr_t<fil::FileIntf_t> file = mpl::JunctionViewFile(builder.mProduct);
        if (file.Get() == nullptr)
            return gcNoJcvFile;
        (void)MDB_jcv_close_wa(workArea);
        // The file is set between the two calls: the close has to act on the file held before, and
        // the open needs the new one in place.
        workArea->file = mpl::AdoptHostFile(file);
        return MDB_jcv_open_wa(workArea);
    }
    catch (...)
    {
        mdb::KeepCallbackException();
        // To the engine a failure looks the same as a product without junction views; the kept
        // exception tells them apart later.
        return gcNoJcvFile;
    }
}

int AutoRouteBuilder_t::ProgressCallback(std::uint8_t event, const MDB_rte_node_id_type*,
                                         const MDB_rte_node_id_type*, std::uint8_t percent,
                                         void* context)
{
    glo::Assert(context != nullptr, __FILE__, __LINE__);
    AutoRouteBuilder_t& builder = *static_cast<AutoRouteBuilder_t*>(context);
    glo::Assert(builder.mProgress.get() != nullptr, __FILE__, __LINE__);
    Progress_t& progress = *builder.mProgress;
    try
    {
        // Asked on every event, not just those of the search, so a cancellation takes effect at
        // the next call whatever the engine is doing.
        const bool cancelled = progress.CancelRequested();
        // Maps the engine's percentage of one leg onto the whole calculation: with percent 50,
        // legShare 80, total 4 and base 25 the report is 50 * 80 / 100 / 4 + 25 = 35. After a
        // cancellation nothing more is reported.
        if (event == gcSearchProgressEvent && !cancelled)
            progress.ReportProgress(percent * progress.legShare / 100 / progress.total +
                                    progress.base);
        return cancelled ? 0 : 1;
    }
    catch (...)
    {
        mdb::KeepCallbackException();
        return 0;
    }
}
} // namespace art
