#pragma once
// Legs of the tests: a road of consecutive links on one map (link k from node k to node k + 1,
// running east), an engine route over it written by hand, and its art::AutoRoute_t.

#include "ART/art_AutoRoute.h"

#include "art_TestMaps.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace artt
{
struct TestRoad_t
{
    std::string label;
    std::uint8_t type = 4;
};

// The map of the roads, node k at longitude 0x800 + 0x40 k.
inline TestMapSpec_t RoadSpec(const std::vector<TestRoad_t>& roads, std::uint32_t number = 1,
                              std::uint32_t mapId = 0x100, std::int32_t lat = 0x800)
{
    TestMapSpec_t spec;
    spec.number = number;
    spec.mapId = mapId;
    for (std::uint32_t k = 0; k <= roads.size(); ++k)
        spec.nodes.push_back({static_cast<std::int32_t>(0x800 + 0x40 * k), lat});
    for (std::uint32_t k = 0; k < roads.size(); ++k)
        spec.links.push_back({k, k + 1, roads[k].label, roads[k].type, 0, {}, {}});
    return spec;
}

// The route from link 0 to the last link: a record at each node 1 .. roads - 1 leaving along
// its link with the maneuver and the length in metres given; the start goal startUnits
// before node 1, the end goal 1000 units after the last record's node.
struct TestLeg_t
{
    TestLeg_t(TestProduct_t& product, const TestMapSpec_t& map,
              const std::vector<std::pair<std::uint8_t, std::uint32_t>>& records,
              std::uint32_t startUnits = 1000)
        : spec(map), ids(product.Ids(map.mapId)), route(Records(records))
    {
        const std::uint32_t last = static_cast<std::uint32_t>(spec.links.size() - 1);
        start = TestGoal(ids, spec, 0, 2000, startUnits, Posn(0, 0x20));
        end = TestGoal(ids, spec, last, 1000, 2000, Posn(last, 0x10));
    }

    art::AutoRoute_t Build(const mpl::MapCachingIntf_t& maps, bool firstLeg = false,
                           std::uint8_t vehicle = 0)
    {
        return art::AutoRoute_t(firstLeg, route.route, vehicle, start, maps, end);
    }

    scposn_type Posn(std::uint32_t node, std::int32_t east) const
    {
        return {spec.nodes[node].lat * 256, (spec.nodes[node].lon + east) * 256};
    }

    TestMapSpec_t spec;
    TestMapIds_t ids;
    TestRoute_t route;
    MDB_rte_goal_type start{}, end{};

private:
    TestRoute_t Records(const std::vector<std::pair<std::uint8_t, std::uint32_t>>& records) const
    {
        std::vector<TestRoute_t::Record_t> out;
        for (std::uint32_t i = 0; i < records.size(); ++i)
            out.push_back({spec.mapId, ids.links.at(i + 1), ids.nodes.at(i + 1), records[i].first,
                           records[i].second, 1, 0x40});
        return TestRoute_t(out, {}, 30);
    }
};

// The turn directions of a leg's nodes in order.
inline std::vector<std::wstring> Texts(const art::AutoRoute_t& leg)
{
    std::vector<std::wstring> texts;
    for (const art::AbstNode_t* node : leg.Nodes())
        texts.push_back(node->turnDirections);
    return texts;
}
} // namespace artt
