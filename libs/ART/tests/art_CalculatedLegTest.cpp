// A leg that the routing engine calculated from two positions on a writer-made map, turned into
// its directions: the route search, the maneuver generation, the turn texts and a road sign
// end to end.
#include "ART/art_AutoRoute.h"

#include "ART/art_RouteConfig.h"

#include "art_TestLegs.h"

#include "UNT/MDB/route/mdb_RteCalc.h"
#include "mapwriter/mdbw_RoadSign.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// The host's map list: the maps given, then the end.
struct CalcLegHost_t
{
    static int Maps(std::uint8_t first, MDB_rte_map_info_type* map, const MDB_bbox_type*,
                    const MDB_bbox_type*, MDB_rte_cfg_type*, void* context)
    {
        auto* host = static_cast<CalcLegHost_t*>(context);
        if (first != 0)
            host->next = 0;
        if (host->next >= host->maps.size())
            return 1;
        *map = host->maps[host->next++];
        return 0;
    }

    void Add(const mpl::Map_t& m)
    {
        MDB_rte_map_info_type info{};
        const MDB_work_area_tag_type& wa = m.WorkArea();
        info.user_hndl = wa.id.user_hndl;
        std::memcpy(info.name, wa.id.map_name, sizeof info.name - 1);
        info.info.map_id = m.Id();
        // Bit 14: the map has a routing graph.
        info.info.flags = 1u << 14;
        info.info.bbox = wa.id.bbox;
        maps.push_back(info);
    }

    std::vector<MDB_rte_map_info_type> maps;
    std::size_t next = 0;
};
} // namespace

TEST(CalculatedLeg, ARouteSearchedBetweenTwoPositionsTurnsAtItsCornersAndReadsItsSign)
{
    artt::TestProduct_t product;
    // East, north, east again.
    artt::TestMapSpec_t spec;
    spec.nodes = {{0x800, 0x800}, {0x840, 0x800}, {0x840, 0x840}, {0x880, 0x840}};
    for (std::uint32_t k = 0; k < 3; ++k)
        spec.links.push_back({k, k + 1, "ROAD " + std::to_string(k), 4, 0, {}, {}});
    // A sign on the way onto road 2 that stands on road 1.
    spec.labels = {"SPRINGFIELD"};
    artt::TestMapIds_t first;
    (void)artt::TestTile(spec, first);
    spec.links[2].signList = mdbw::SignListBody({}, {{0, 0, 0, first.links[1]}});
    mdbw::SignText_t destination;
    destination.groups[2] = {{first.labels[0], false}};
    spec.links[1].signTexts = mdbw::SignTextBody(0, 1, false, {{0, {destination}}});
    product.AddMap(spec);
    CalcLegHost_t host;
    host.Add(product.Map(spec.mapId));

    art::RouteConfig_t cfg(art::DefaultRouteConfig());
    std::vector<std::uint64_t> block(1u << 18);
    MDB_rte_srch_wa_type req;
    MDB_init_rte_srch_wa(&req);
    req.cfg = &cfg;
    req.buffer = block.data();
    req.buffer_size = static_cast<std::uint32_t>(block.size() * 8);
    req.route_maps_cb = &CalcLegHost_t::Maps;
    req.route_maps_ctx = &host;
    req.start_info.posn = {0x800 * 256, 0x820 * 256};
    req.start_info.radius = 500;
    req.goal_posn = {0x840 * 256, 0x860 * 256};
    ASSERT_EQ(MDB_calc_route(&req), 0u);
    ASSERT_NE(req.route, nullptr);

    const art::AutoRoute_t leg(true, *req.route, cfg.vehicle, req.start_goal, product.Cache(),
                               req.dest_goal);
    const art::NodeList_t& nodes = leg.Nodes();
    ASSERT_EQ(nodes.Size(), 4u);
    EXPECT_EQ(artt::Texts(leg),
              (std::vector<std::wstring>{L"Get on " + nodes[0].Label() + L" and drive east",
                                         L"Turn left onto " + nodes[1].Label(),
                                         L"Turn right towards Springfield", L""}));
}
