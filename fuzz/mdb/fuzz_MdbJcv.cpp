// Opens arbitrary bytes as a JCV junction-view file. For every map and link (second lists
// admitted) every path is read and its steps walked over the tests' fake routing graph, every
// image level is chosen (by day and language, and by stretch) and read into fixed-size
// buffers, the path for a route node is searched, and every resource is read. Nothing may
// crash, read outside its input, hang or leak.
#include "fuzz_Target.h"

#include "UNT/MDB/graph/mdb_Jcv.h"

#include "mapwriter/mdbw_JcvHost.h"
#include "mapwriter/mdbw_TileHost.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
// Every loop below stops after 256 rounds, whatever the file claims, because a count field can
// hold any 32-bit value. The cap holds for each loop alone: nested loops still multiply, so
// raising it slows a run by more than the same factor.
constexpr std::uint32_t gcFuzzJcvMaxItems = 256;

void FuzzJcvImages(MDB_jcv_wa_type& wa, const mdb_jcv_path_info_type& path,
                   const MDB_jcv_img_cfg_tag_struct* cfg)
{
    // Static storage is shared by all calls and keeps the bytes of the previous image. The
    // capacities handed over with it must stay equal to the real array sizes.
    static std::uint8_t data[4096];
    static mdb_jcv_point_type points[64];
    mdb_jcv_img_lvl_info_tag_type image{};
    int status = mdb_jcv_get_first_img_lvl_info(&wa, &path, cfg, &image);
    for (std::uint32_t n = 0; status == 0 && n < gcFuzzJcvMaxItems; ++n)
    {
        // The buffers are set again before each read, since the same record also passes through
        // the info calls.
        image.data = data;
        image.data_capacity = sizeof data;
        image.points = points;
        image.point_capacity = 64;
        (void)mdb_jcv_get_img_lvl(&wa, &image);
        // Only the info calls decide whether the walk goes on, so a level that cannot be read does
        // not hide the ones after it.
        status = mdb_jcv_get_next_img_lvl_info(&wa, &path, cfg, &image);
    }
}

void FuzzJcvSteps(MDB_jcv_wa_type& wa, const MDB_jcv_map_wa_type& map,
                  const mdb_jcv_path_info_type& path)
{
    // Left uninitialised on purpose of order: the read call below is reached only once the init
    // call has returned 0.
    mdb_jcv_adj_read_state_type state;
    int status = mdb_jcv_path_adj_read_init(&wa, &map, &path, mdbw::JcvFakeGraph_t::RteData,
                                            nullptr, &state);
    mdb_jcv_adj_type step{};
    for (std::uint32_t n = 0; status == 0 && n < gcFuzzJcvMaxItems; ++n)
        status = mdb_jcv_path_adj_read_next(&state, &step);
}

// Looks the link up by its id instead of taking over the location record that the caller has read,
// so the search by id runs on the fuzzed tables as well.
void FuzzJcvLink(MDB_jcv_wa_type& wa, const MDB_jcv_map_wa_type& map, std::uint32_t link_id,
                 const MDB_jcv_img_cfg_tag_struct& stretch)
{
    mdb_jcv_lnk_info_type link{};
    if (mdb_jcv_find_info_for_link(&wa, &map, link_id, &link) != 0)
        return;
    mdb_jcv_path_info_type path{};
    int status = mdb_jcv_get_first_path_for_link(&link, &path);
    for (std::uint32_t n = 0; status == 0 && n < gcFuzzJcvMaxItems; ++n)
    {
        FuzzJcvSteps(wa, map, path);
        FuzzJcvImages(wa, path, nullptr);
        FuzzJcvImages(wa, path, &stretch);
        status = mdb_jcv_get_next_path_for_link(&link, &path);
    }
}

// The route of the search: link and node of the fuzzed map, then links 1002 and 4001.
struct FuzzJcvRoute_t
{
    // The count of fixed links already handed out, 0 to 2, is kept in next; map and link stay as
    // they were set.
    std::uint32_t map, link, next;
};

int FuzzJcvRouteNode(const void*, void* user, std::uint32_t* map, std::uint32_t* link,
                     std::uint32_t* node, std::uint8_t* direction)
{
    const auto* route = static_cast<FuzzJcvRoute_t*>(user);
    *map = route->map;
    *link = route->link;
    *node = 10;
    *direction = 0;
    return 0;
}

// The first call gives 1002, the second 4001, and a third returns 3 with both outputs untouched.
int FuzzJcvRouteNext(const void*, void* user, std::uint32_t* link, std::uint8_t* direction)
{
    auto* route = static_cast<FuzzJcvRoute_t*>(user);
    if (route->next >= 2)
        return 3;
    *link = route->next++ == 0 ? 1002 : 4001;
    *direction = 0xFF;
    return 0;
}

int FuzzJcvRouteFirst(const void* node, void* user, std::uint32_t* link, std::uint8_t* direction)
{
    // Resetting the count lets a search start the route over, even after it has been walked to its
    // end.
    static_cast<FuzzJcvRoute_t*>(user)->next = 0;
    return FuzzJcvRouteNext(node, user, link, direction);
}
} // namespace

KELVANE_FUZZ_TARGET(MdbJcv, data, size)
{
    if (size > 0x100000)
        return 0;
    // Declared first so that it outlives all uses of RteData, which is passed on without a pointer
    // to this object.
    const mdbw::JcvFakeGraph_t graph;
    MDB_jcv_img_cfg_tag_struct stretch;
    // The init call must come before the three assignments, as the variable has no initial value
    // of its own.
    MDB_jcv_init_img_cfg(&stretch);
    stretch.stretch_x = 1600;
    stretch.stretch_y = 900;
    stretch.compare = MDB_jcv_img_cfg_compare_xaxis_stretch;

    MDB_jcv_wa_type wa{};
    wa.admit_second = 1;
    wa.file = mdbw::OpenMemoryFile(data, static_cast<std::uint32_t>(size), 64);
    if (MDB_jcv_open_wa(&wa) == 0)
    {
        for (std::uint32_t m = 0; m < wa.map_count && m < gcFuzzJcvMaxItems; ++m)
        {
            mdb_jcv_map_rec_type record{};
            MDB_jcv_map_wa_type map{};
            // An unreadable map record skips that map only, while an unreadable link record
            // further down ends the links of its map.
            if (mdb_jcv_read_map_rec(&wa, m, false, &record, &map) != 0)
                continue;
            for (std::uint32_t l = 0; l < map.link_count && l < gcFuzzJcvMaxItems; ++l)
            {
                mdb_jcv_lnk_loc_rec_type link{};
                if (mdb_jcv_read_lnk_loc_rec(&wa, &map, l, &link) != 0)
                    break;
                FuzzJcvLink(wa, map, link.link_id, stretch);
                // One route search per map is enough, and it starts from the map's first link.
                if (l == 0)
                {
                    FuzzJcvRoute_t route{map.map_id, link.link_id, 0};
                    mdb_jcv_path_info_type path{};
                    mdb_jcv_rte_req_type request{
                        &wa,
                        &path,
                        nullptr,
                        {FuzzJcvRouteNode, FuzzJcvRouteFirst, FuzzJcvRouteNext, &route},
                        nullptr,
                        nullptr,
                        mdbw::JcvFakeGraph_t::RteData,
                        nullptr,
                        &stretch};
                    (void)mdb_jcv_get_path_for_rte_node(&request);
                }
            }
        }
        for (std::uint32_t r = 0; r < wa.rsrc_count && r < gcFuzzJcvMaxItems; ++r)
        {
            // On success the buffer belongs to the caller and is released with free.
            std::uint8_t* resource = nullptr;
            std::uint32_t length = 0;
            if (MDB_jcv_get_svg_external_resource_data(&wa, r, &resource, &length, 0) == 0)
                std::free(resource);
        }
    }
    // Runs after a failed open too, because the file handle was set before the open call.
    MDB_jcv_close_wa(&wa);
    return 0;
}
