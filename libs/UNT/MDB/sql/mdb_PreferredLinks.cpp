#include "UNT/MDB/sql/mdb_PreferredLinks.h"

#include "UNT/MDB/core/mdb_Box.h"
#include "UNT/MDB/core/mdb_FlatDistance.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/sql/mdb_Sql.h"
#include "UNT/MDB/sql/mdb_SqlLookup.h"

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <string>

namespace
{
// What differs between the two forms: the record, its key columns and the statements.
struct PrefSsidForm
{
    using Link = MDB_preferred_ssid_link_type;
    static constexpr int kKeys = 2;
    static constexpr const char* kKeyCols = "s.low_ssid, s.high_ssid_dir";
    static constexpr const char* kPosition =
        "SELECT posn_lat, posn_lon FROM route_segment WHERE low_ssid = ? AND high_ssid_dir = ? ";
    // Distinct key pairs (not joined texts, which would count (1, 23) and (12, 3) once).
    static constexpr const char* kRouteCount =
        "SELECT COUNT( * ) FROM ( SELECT DISTINCT low_ssid, high_ssid_dir FROM route_segment "
        "WHERE route_id = ? ) SUB";
    static constexpr const char* kRouteList = "SELECT low_ssid, high_ssid_dir, travel_count,1, "
                                              "posn_lat,posn_lon FROM route_segment WHERE "
                                              "route_id = ? ";
    static constexpr const char* kBoxCount =
        "SELECT COUNT( * ) FROM ( SELECT DISTINCT low_ssid, high_ssid_dir FROM route_segment "
        "WHERE posn_lat >= ? AND posn_lon >= ? AND posn_lat <= ? AND posn_lon <= ? ) SUB";
    static constexpr const char* kBoxList =
        "SELECT low_ssid,high_ssid_dir, SUM(travel_count), COUNT(DISTINCT route_id) FROM "
        "route_segment WHERE posn_lat >= ? AND posn_lon >= ? AND posn_lat <= ? AND posn_lon <= "
        "? GROUP BY low_ssid, high_ssid_dir ORDER BY low_ssid, high_ssid_dir ";
    static std::array<std::uint32_t*, kKeys> KeyRefs(Link& l)
    {
        return {&l.low_ssid, &l.high_ssid_dir};
    }
    static std::array<std::uint32_t, kKeys> Keys(const Link& l)
    {
        return {l.low_ssid, l.high_ssid_dir};
    }
    static bool Valid(const Link& l) { return l.low_ssid != 0 || (l.high_ssid_dir << 1) != 0; }
};

struct PrefNodeForm
{
    using Link = MDB_preferred_node_link_type;
    static constexpr int kKeys = 4;
    static constexpr const char* kKeyCols = "s.map_id, s.node_id, s.from_node_id, s.link_id";
    static constexpr const char* kPosition =
        "SELECT posn_lat, posn_lon FROM route_segment WHERE map_id = ? AND node_id = ? AND "
        "from_node_id = ? AND link_id = ? ";
    static constexpr const char* kRouteCount =
        "SELECT COUNT( * ) FROM route_segment s WHERE route_id = ? ";
    static constexpr const char* kRouteList =
        "SELECT map_id, node_id, from_node_id, link_id, travel_count, 1, posn_lat, posn_lon FROM "
        "route_segment WHERE route_id = ? ";
    static constexpr const char* kBoxCount =
        "SELECT COUNT( DISTINCT link_id )FROM route_segment WHERE posn_lat >= ? AND posn_lon >= ? "
        "AND posn_lat <= ? AND posn_lon <= ? ";
    static constexpr const char* kBoxList =
        "SELECT map_id, node_id, from_node_id, link_id, SUM(travel_count), COUNT(DISTINCT "
        "route_id) FROM route_segment WHERE posn_lat >= ? AND posn_lon >= ? AND posn_lat <= ? AND "
        "posn_lon <= ? GROUP BY map_id, node_id, from_node_id, link_id ORDER BY map_id, node_id, "
        "from_node_id, link_id ";
    static std::array<std::uint32_t*, kKeys> KeyRefs(Link& l)
    {
        return {&l.map_id, &l.node_id, &l.from_node_id, &l.link_id};
    }
    static std::array<std::uint32_t, kKeys> Keys(const Link& l)
    {
        return {l.map_id, l.node_id, l.from_node_id, l.link_id};
    }
    static bool Valid(const Link& l)
    {
        const auto k = Keys(l);
        return std::none_of(k.begin(), k.end(), [](std::uint32_t v) { return v == 0xFFFFFFFF; });
    }
};

// The filter condition F with its nine parameters, grouped by the form's key.
template <typename Form> std::string PrefFiltered(const char* select)
{
    return std::string("SELECT ") + select +
           " FROM route r, route_segment s, route_segment_rtree t WHERE r._id = s.route_id AND "
           "s._id = t._id AND s.traveled_tod <= ? AND s.traveled_tod >= ? AND r.day_of_week = ? "
           "AND s.traveled_time >= ? AND t.lat_min >= ? AND t.lon_min >= ? AND t.lat_max <= ? "
           "AND t.lon_max <= ? GROUP BY " +
           Form::kKeyCols + " HAVING SUM( s.travel_count ) >= ?";
}

bool PrefBindFilter(SQL_stmt_struct* st, const MDB_preferred_link_filter_type& f)
{
    const std::int32_t values[] = {f.end_tod + 1800,
                                   f.start_tod - 1800,
                                   f.day_of_week,
                                   f.earliest_time ? *f.earliest_time : 0,
                                   f.box.south,
                                   f.box.west,
                                   f.box.north,
                                   f.box.east,
                                   static_cast<std::int32_t>(f.min_travel_count)};
    for (int i = 0; i < 9; ++i)
        if (SQL_bind_sint32(st, i, values[i]) != SQL_STATUS_OK)
            return false;
    return true;
}

bool PrefBindBox(SQL_stmt_struct* st, const MDB_bbox_type& box)
{
    return SQL_bind_sint32(st, 0, box.south) == SQL_STATUS_OK &&
           SQL_bind_sint32(st, 1, box.west) == SQL_STATUS_OK &&
           SQL_bind_sint32(st, 2, box.north) == SQL_STATUS_OK &&
           SQL_bind_sint32(st, 3, box.east) == SQL_STATUS_OK;
}

template <typename Form>
int PrefCompareKeys(const typename Form::Link& a, const typename Form::Link& b)
{
    const auto x = Form::Keys(a), y = Form::Keys(b);
    for (int i = 0; i < Form::kKeys; ++i)
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    return 0;
}

// Reads a row's key, travel count and route count from column 0 on.
template <typename Form> void PrefReadRow(SQL_stmt_struct* st, typename Form::Link* link)
{
    *link = {};
    auto keys = Form::KeyRefs(*link);
    for (int i = 0; i < Form::kKeys; ++i)
        *keys[i] = SQL_read_uint32(st, i);
    link->travel = SQL_read_uint32(st, Form::kKeys);
    link->routes = SQL_read_uint32(st, Form::kKeys + 1);
}

// Widens the box by the stored position of each of the first `count` links, looked up by its
// key with the link position statement (a link without a row widens nothing); 1 at the first
// bind or reset that fails.
template <typename Form>
int PrefCoverPositions(SQL_stmt_struct* position, const typename Form::Link* links,
                       std::uint32_t count, MDB_bbox_type* box)
{
    for (std::uint32_t i = 0; i < count; ++i)
    {
        const auto keys = Form::Keys(links[i]);
        for (int k = 0; k < Form::kKeys; ++k)
            if (SQL_bind_uint32(position, k, keys[k]) != SQL_STATUS_OK)
                return MDB_STATUS_FAILURE;
        if (SQL_step(position) == SQL_STATUS_ROW)
        {
            const scposn_type at{SQL_read_sint32(position, 0), SQL_read_sint32(position, 1)};
            (void)MDB_update_bbox(box, &at);
        }
        if (SQL_reset(position) != SQL_STATUS_OK)
            return MDB_STATUS_FAILURE;
    }
    return MDB_STATUS_SUCCESS;
}

// Keeps the `capacity` rows nearest the reference position, nearest first (of equal distances
// the later row first), with a bounded max-heap of the kept rows; the box covers the reference
// position and the kept links' stored positions.
template <typename Form>
int PrefKeepNearest(SQL_stmt_struct* list, SQL_stmt_struct* position,
                    const MDB_preferred_link_filter_type& f, MDB_preferred_link_cache_type* cache)
{
    struct Kept_t
    {
        std::uint32_t dist, row;
        scposn_type at;
        typename Form::Link link;
    };
    // The nearer, or of one distance the later row.
    const auto nearer = [](const Kept_t& a, const Kept_t& b)
    { return a.dist < b.dist || (a.dist == b.dist && a.row > b.row); };
    const std::uint32_t capacity = cache->capacity;
    std::unique_ptr<Kept_t[]> kept(new (std::nothrow) Kept_t[capacity]);
    if (!kept || !f.ref_posn)
        return MDB_STATUS_FAILURE;
    const scposn_type ref = *f.ref_posn;
    cache->covered_box = {ref.lat, ref.lon, ref.lat, ref.lon};
    std::uint32_t count = 0;
    const int posnColumn = Form::kKeys + 2;
    for (std::uint32_t row = 0; capacity != 0 && SQL_step(list) == SQL_STATUS_ROW; ++row)
    {
        Kept_t k{
            0, row, {SQL_read_sint32(list, posnColumn), SQL_read_sint32(list, posnColumn + 1)}, {}};
        k.dist = MDB_flat_dist(&ref, &k.at);
        if (count == capacity)
        {
            // The farthest kept row goes when this one is at most as far.
            if (!nearer(k, kept[0]))
                continue;
            std::pop_heap(kept.get(), kept.get() + count, nearer);
            --count;
        }
        PrefReadRow<Form>(list, &k.link);
        kept[count++] = k;
        std::push_heap(kept.get(), kept.get() + count, nearer);
    }
    std::sort_heap(kept.get(), kept.get() + count, nearer);
    auto* entries = static_cast<typename Form::Link*>(cache->entries);
    for (std::uint32_t i = 0; i < count; ++i)
        entries[i] = kept[i].link;
    cache->count = count;
    return PrefCoverPositions<Form>(position, entries, count, &cache->covered_box);
}

template <typename Form>
int PrefFind(SQL_dbhndl_struct** db, const MDB_preferred_link_filter_type* f,
             MDB_preferred_link_cache_type* cache, MDB_pref_link_wa_type* wa)
{
    if (!db || !*db)
        return MDB_STATUS_FAILURE;
    if (!cache)
        return 2;
    constexpr bool ssid = Form::kKeys == 2;
    if (!f || !wa || (wa->ssid_form != 0) != ssid || !cache->entries)
        return MDB_STATUS_FAILURE;
    cache->count = 0;
    const bool perRoute = f->route_id != nullptr;
    SQL_stmt_struct* count = perRoute ? wa->route_link_count : wa->link_count;
    SQL_stmt_struct* list = perRoute ? wa->route_link_list : wa->link_list;
    const bool bound = perRoute ? SQL_bind_uint32(count, 0, *f->route_id) == SQL_STATUS_OK &&
                                      SQL_bind_uint32(list, 0, *f->route_id) == SQL_STATUS_OK
                                : PrefBindFilter(count, *f) && PrefBindFilter(list, *f);
    if (!bound)
        return MDB_STATUS_FAILURE;
    int status = MDB_STATUS_NOTHING;
    if (SQL_step(count) == SQL_STATUS_ROW)
    {
        const std::uint32_t n = SQL_read_uint32(count, 0);
        if (n <= cache->capacity)
        {
            auto* entries = static_cast<typename Form::Link*>(cache->entries);
            while (cache->count < cache->capacity && SQL_step(list) == SQL_STATUS_ROW)
                PrefReadRow<Form>(list, &entries[cache->count++]);
            cache->covered_box = f->box;
            status = MDB_STATUS_SUCCESS;
        }
        else
            status = PrefKeepNearest<Form>(list, wa->link_position, *f, cache);
    }
    const bool reset = SQL_reset(count) == SQL_STATUS_OK;
    return SQL_reset(list) == SQL_STATUS_OK && reset ? status : MDB_STATUS_FAILURE;
}

template <typename Form>
int PrefGet(const MDB_preferred_link_cache_type* cache, typename Form::Link* link)
{
    if (!cache || !link || !Form::Valid(*link) || (!cache->entries && cache->count != 0))
        return MDB_STATUS_FAILURE;
    // A binary search over the sorted entries, the comparison inlined.
    const auto* first = static_cast<const typename Form::Link*>(cache->entries);
    const auto* last = first + cache->count;
    const auto* at = std::lower_bound(first, last, *link,
                                      [](const typename Form::Link& a, const typename Form::Link& b)
                                      { return PrefCompareKeys<Form>(a, b) < 0; });
    if (at == last || PrefCompareKeys<Form>(*at, *link) != 0)
        return MDB_STATUS_NOTHING;
    link->routes = at->routes;
    link->travel = at->travel;
    return MDB_STATUS_SUCCESS;
}

template <typename Form>
int PrefBoxCount(SQL_dbhndl_struct** db, const MDB_bbox_type* box, std::uint32_t* count)
{
    if (!db || !*db || !box || !count)
        return MDB_STATUS_FAILURE;
    SQL_stmt_struct* st = nullptr;
    if (SQL_prepare_utf8(*db, Form::kBoxCount, &st) == SQL_STATUS_OK && PrefBindBox(st, *box))
        *count = SQL_step(st) == SQL_STATUS_ROW ? SQL_read_uint32(st, 0) : 0;
    (void)SQL_finalize(&st);
    return MDB_STATUS_SUCCESS;
}

template <typename Form>
int PrefBoxFind(SQL_dbhndl_struct** db, const MDB_bbox_type* box,
                MDB_preferred_link_cache_type* cache)
{
    if (!db || !*db || !box || !cache)
        return MDB_STATUS_FAILURE;
    SQL_stmt_struct* st = nullptr;
    if (SQL_prepare_utf8(*db, Form::kBoxList, &st) != SQL_STATUS_OK || !PrefBindBox(st, *box))
    {
        (void)SQL_finalize(&st);
        return MDB_STATUS_SUCCESS;
    }
    if (!cache->entries)
    {
        (void)SQL_finalize(&st);
        return MDB_STATUS_FAILURE;
    }
    auto* entries = static_cast<typename Form::Link*>(cache->entries);
    cache->count = 0;
    while (cache->count < cache->capacity && SQL_step(st) == SQL_STATUS_ROW)
        PrefReadRow<Form>(st, &entries[cache->count++]);
    cache->covered_box = *box;
    (void)SQL_finalize(&st);
    return MDB_STATUS_SUCCESS;
}

template <typename Form> bool PrefPrepare(MDB_pref_link_wa_type* wa)
{
    const std::string keys = Form::kKeyCols;
    const std::string routeCount =
        PrefFiltered<Form>("COUNT( DISTINCT s.route_id ) AS n") + " ORDER BY n DESC";
    const std::string travelCount =
        PrefFiltered<Form>("SUM( s.travel_count ) AS n") + " ORDER BY n DESC";
    const std::string linkCount =
        "SELECT COUNT( * ) FROM ( " + PrefFiltered<Form>(keys.c_str()) + " ) SUB";
    const std::string list = PrefFiltered<Form>(
        (keys + ", SUM(s.travel_count), COUNT(DISTINCT s.route_id), s.posn_lat, s.posn_lon")
            .c_str());
    const std::pair<const char*, SQL_stmt_struct**> statements[] = {
        {routeCount.c_str(), &wa->route_count},   {travelCount.c_str(), &wa->travel_count},
        {linkCount.c_str(), &wa->link_count},     {Form::kRouteCount, &wa->route_link_count},
        {Form::kRouteList, &wa->route_link_list}, {list.c_str(), &wa->link_list},
        {Form::kPosition, &wa->link_position}};
    for (const auto& [sql, slot] : statements)
        if (SQL_prepare_utf8(wa->db, sql, slot) != SQL_STATUS_OK)
            return false;
    return true;
}

// Steps a count statement bound with F: the first row's value, 0 without a row.
std::uint32_t PrefFirstValue(SQL_stmt_struct* st)
{
    return SQL_step(st) == SQL_STATUS_ROW ? SQL_read_uint32(st, 0) : 0;
}
} // namespace

int MDB_init_preferred_link_wa(MDB_pref_link_wa_type* wa, const std::uint32_t* route_id,
                               std::uint8_t use_route, std::uint8_t ssid_form)
{
    if (!wa)
        return MDB_STATUS_FAILURE;
    wa->stats.link_count = 0;
    wa->router_flag = 0;
    wa->filter.route_id = use_route ? route_id : nullptr;
    wa->db = nullptr;
    wa->route_count = wa->travel_count = wa->link_count = wa->route_link_count = nullptr;
    wa->link_list = wa->route_link_list = wa->link_position = nullptr;
    wa->ssid_form = ssid_form;
    std::uint32_t count = 0, index = 0;
    const bool ready = SQL_get_num_db_by_class(SQL_DB_CLASS_LEARNED_ROUTES, &count) && count >= 1 &&
                       SQL_get_next_db_by_class(SQL_DB_CLASS_LEARNED_ROUTES, &index) &&
                       MDB_open_db_idx(index, &wa->db) &&
                       (ssid_form ? PrefPrepare<PrefSsidForm>(wa) : PrefPrepare<PrefNodeForm>(wa));
    if (ready)
        return MDB_STATUS_SUCCESS;
    (void)MDB_close_preferred_link_wa(wa);
    return MDB_STATUS_FAILURE;
}

int MDB_close_preferred_link_wa(MDB_pref_link_wa_type* wa)
{
    if (!wa)
        return MDB_STATUS_FAILURE;
    bool failed = false;
    for (SQL_stmt_struct** st :
         {&wa->route_count, &wa->travel_count, &wa->route_link_count, &wa->route_link_list,
          &wa->link_list, &wa->link_count, &wa->link_position})
        if (*st && SQL_finalize(st) != SQL_STATUS_OK)
            failed = true;
    SQL_close(&wa->db);
    return failed ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

int MDB_count_preferred_links(SQL_dbhndl_struct** db, const MDB_preferred_link_filter_type* f,
                              MDB_preferred_link_stats_type* stats, MDB_pref_link_wa_type* wa)
{
    if (!stats || !f || !wa || !db || !*db)
        return MDB_STATUS_FAILURE;
    if (f->route_id)
    {
        SQL_stmt_struct* st = wa->route_link_count;
        if (SQL_bind_uint32(st, 0, *f->route_id) != SQL_STATUS_OK)
            return MDB_STATUS_FAILURE;
        const bool row = SQL_step(st) == SQL_STATUS_ROW;
        *stats = row ? MDB_preferred_link_stats_type{SQL_read_uint32(st, 0), 1, 1}
                     : MDB_preferred_link_stats_type{0, 0, 0};
        return SQL_reset(st) == SQL_STATUS_OK ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
    }
    if (!PrefBindFilter(wa->route_count, *f))
        return MDB_STATUS_FAILURE;
    stats->max_routes = static_cast<std::int32_t>(PrefFirstValue(wa->route_count));
    (void)SQL_reset(wa->route_count);
    if (!PrefBindFilter(wa->travel_count, *f))
        return MDB_STATUS_FAILURE;
    stats->max_travel = static_cast<std::int32_t>(PrefFirstValue(wa->travel_count));
    (void)SQL_reset(wa->travel_count);
    if (!PrefBindFilter(wa->link_count, *f))
        return MDB_STATUS_FAILURE;
    stats->link_count = PrefFirstValue(wa->link_count);
    return SQL_reset(wa->link_count) == SQL_STATUS_OK ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
}

int MDB_find_preferred_ssid_links(SQL_dbhndl_struct** db, const MDB_preferred_link_filter_type* f,
                                  MDB_preferred_link_cache_type* cache, MDB_pref_link_wa_type* wa)
{
    return PrefFind<PrefSsidForm>(db, f, cache, wa);
}

int MDB_find_preferred_node_links(SQL_dbhndl_struct** db, const MDB_preferred_link_filter_type* f,
                                  MDB_preferred_link_cache_type* cache, MDB_pref_link_wa_type* wa)
{
    return PrefFind<PrefNodeForm>(db, f, cache, wa);
}

int MDB_get_preferred_ssid_link(const MDB_preferred_link_cache_type* cache,
                                MDB_preferred_ssid_link_type* link)
{
    return PrefGet<PrefSsidForm>(cache, link);
}

int MDB_get_preferred_node_link(const MDB_preferred_link_cache_type* cache,
                                MDB_preferred_node_link_type* link)
{
    return PrefGet<PrefNodeForm>(cache, link);
}

int MDB_count_preferred_ssid_links_wo_filter(SQL_dbhndl_struct** db, const MDB_bbox_type* box,
                                             std::uint32_t* count)
{
    return PrefBoxCount<PrefSsidForm>(db, box, count);
}

int MDB_count_preferred_node_links_wo_filter(SQL_dbhndl_struct** db, const MDB_bbox_type* box,
                                             std::uint32_t* count)
{
    return PrefBoxCount<PrefNodeForm>(db, box, count);
}

int MDB_find_preferred_ssid_links_wo_filter(SQL_dbhndl_struct** db, const MDB_bbox_type* box,
                                            MDB_preferred_link_cache_type* cache)
{
    return PrefBoxFind<PrefSsidForm>(db, box, cache);
}

int MDB_find_preferred_node_links_wo_filter(SQL_dbhndl_struct** db, const MDB_bbox_type* box,
                                            MDB_preferred_link_cache_type* cache)
{
    return PrefBoxFind<PrefNodeForm>(db, box, cache);
}

int mdb_compare_preferred_ssid_links(const void* a, const void* b)
{
    return PrefCompareKeys<PrefSsidForm>(*static_cast<const MDB_preferred_ssid_link_type*>(a),
                                         *static_cast<const MDB_preferred_ssid_link_type*>(b));
}

int mdb_compare_preferred_node_links(const void* a, const void* b)
{
    return PrefCompareKeys<PrefNodeForm>(*static_cast<const MDB_preferred_node_link_type*>(a),
                                         *static_cast<const MDB_preferred_node_link_type*>(b));
}
