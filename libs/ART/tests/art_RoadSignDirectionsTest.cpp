// Road-sign directions of legs over writer-made roads whose routing records carry sign lists
// and sign texts: the stretches a sign may stand on, which sign wins, the hand-over past a map
// jump, and the sentences of exits, roads and destinations.
#include "ART/art_AutoRoute.h"

#include "art_TestLegs.h"

#include "mapwriter/mdbw_RoadSign.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using artt::TestRoad_t;
using Texts_t = std::vector<std::wstring>;
using Signs_t = std::function<void(artt::TestMapSpec_t&, const artt::TestMapIds_t&)>;

// A sign of the list on the branch link: it stands at index 0 of the approach link, under its
// text number.
mdbw::SignEntry_t Sign(const artt::TestMapIds_t& ids, std::uint32_t approach, std::uint8_t text = 0)
{
    return {0, 0, text, ids.links.at(approach)};
}

mdbw::Bytes_t List(const std::vector<mdbw::SignEntry_t>& entries)
{
    mdbw::SignListShape_t shape;
    shape.txt_field = true;
    return mdbw::SignListBody(shape, entries);
}

// The texts of an approach link under key 0, one per text number.
mdbw::Bytes_t Texts(const std::vector<mdbw::SignText_t>& texts)
{
    return mdbw::SignTextBody(0, 1, false, {{0, texts}});
}

// A text record of exit numbers, roads and destinations (label offsets).
mdbw::SignText_t Text(const std::vector<std::uint32_t>& exits,
                      const std::vector<std::uint32_t>& roads,
                      const std::vector<std::uint32_t>& destinations)
{
    mdbw::SignText_t t;
    for (const std::uint32_t e : exits)
        t.groups[0].push_back({e, false});
    for (const std::uint32_t r : roads)
        t.groups[1].push_back({r, false});
    for (const std::uint32_t d : destinations)
        t.groups[2].push_back({d, false});
    return t;
}

// A leg over the roads (records at nodes 1 .. with the maneuvers given) whose sign data
// `signs` writes once the link ids are known; the extra labels for the signs' texts.
struct SignLeg_t
{
    SignLeg_t(artt::TestProduct_t& product, const std::vector<TestRoad_t>& roads,
              const std::vector<std::uint8_t>& maneuvers, const Signs_t& signs,
              const std::vector<std::string>& labels = {"SPRINGFIELD", "ROUTE 9", "ALPHA", "BRAVO"})
        : spec(artt::RoadSpec(roads, Next(), Next() << 8))
    {
        spec.labels = labels;
        artt::TestMapIds_t ids;
        (void)artt::TestTile(spec, ids);
        signs(spec, ids);
        product.AddMap(spec);
        std::vector<std::pair<std::uint8_t, std::uint32_t>> records;
        for (const std::uint8_t m : maneuvers)
            records.push_back({m, 10});
        leg = std::make_unique<artt::TestLeg_t>(product, spec, records);
        built = std::make_unique<art::AutoRoute_t>(leg->Build(product.Cache()));
    }
    static std::uint32_t Next()
    {
        static std::uint32_t number = 0;
        return ++number;
    }
    Texts_t All() const { return artt::Texts(*built); }
    std::wstring At(std::size_t i) const { return built->Nodes()[i].turnDirections; }
    std::wstring Label(std::size_t i) const { return built->Nodes()[i].Label(); }

    artt::TestMapSpec_t spec;
    std::unique_ptr<artt::TestLeg_t> leg;
    std::unique_ptr<art::AutoRoute_t> built;
};

std::vector<TestRoad_t> Roads(unsigned count, std::uint8_t type = 4)
{
    std::vector<TestRoad_t> roads;
    for (unsigned k = 0; k < count; ++k)
        roads.push_back({"ROAD " + std::to_string(k), type});
    return roads;
}
} // namespace

TEST(RoadSignDirections, ALegOfOneStretchGetsNoSignText)
{
    artt::TestProduct_t product;
    const auto withSign = [](artt::TestMapSpec_t& spec, const artt::TestMapIds_t& ids)
    {
        spec.links[0].signList = List({Sign(ids, 0)});
        spec.links[0].signTexts = Texts({Text({}, {}, {ids.labels[0]})});
        if (spec.links.size() > 1)
        {
            spec.links[1].signList = List({Sign(ids, 0)});
        }
    };
    const SignLeg_t single(product, Roads(1), {}, withSign);
    EXPECT_EQ(single.All(), (Texts_t{L"Get on " + single.Label(0) + L" and drive west", L""}));
    // With a second stretch the sign on it names the first.
    const SignLeg_t two(product, Roads(2), {2}, withSign);
    EXPECT_EQ(two.At(1), L"Turn right towards Springfield");
}

TEST(RoadSignDirections, ASignLooksFourStretchesBack)
{
    artt::TestProduct_t product;
    const SignLeg_t leg(product, Roads(8), {2, 2, 2, 2, 2, 2, 2},
                        [](artt::TestMapSpec_t& spec, const artt::TestMapIds_t& ids)
                        {
                            // Stretch 6 names stretch 1, beyond its window; stretch 4 reaches
                            // stretch 0.
                            spec.links[6].signList = List({Sign(ids, 1)});
                            spec.links[4].signList = List({Sign(ids, 0)});
                            spec.links[1].signTexts = Texts({Text({}, {}, {ids.labels[2]})});
                            spec.links[0].signTexts = Texts({Text({}, {}, {ids.labels[0]})});
                        });
    EXPECT_EQ(leg.At(1), L"Turn right towards Springfield");
    EXPECT_EQ(leg.At(2), L"Turn right onto " + leg.Label(2));
}

TEST(RoadSignDirections, TheLatestMatchingStretchWinsAndThenTheFirstSignOfTheList)
{
    artt::TestProduct_t product;
    const SignLeg_t leg(product, Roads(6), {2, 2, 2, 2, 2},
                        [](artt::TestMapSpec_t& spec, const artt::TestMapIds_t& ids)
                        {
                            // Stretch 5: a sign naming stretch 2, then one naming stretch 4.
                            spec.links[5].signList = List({Sign(ids, 2, 0), Sign(ids, 4, 0)});
                            spec.links[2].signTexts = Texts(
                                {Text({}, {}, {ids.labels[2]}), Text({}, {}, {ids.labels[3]})});
                            spec.links[4].signTexts = Texts({Text({}, {}, {ids.labels[3]})});
                            // Stretch 3: two signs naming stretch 2 (texts 1 and 0).
                            spec.links[3].signList = List({Sign(ids, 2, 1), Sign(ids, 2, 0)});
                        });
    EXPECT_EQ(leg.At(5), L"Turn right towards Bravo");
    EXPECT_EQ(leg.At(3), L"Turn right towards Bravo");
    EXPECT_EQ(leg.At(4), L"Turn right onto " + leg.Label(4));
}

TEST(RoadSignDirections, TheNodeAfterAMapJumpTakesTheText)
{
    artt::TestProduct_t product;
    // Node 2 is a map jump: the sign that names stretch 1 goes to node 3.
    const SignLeg_t leg(product, Roads(5), {2, 20 | 1 << 5, 6, 2},
                        [](artt::TestMapSpec_t& spec, const artt::TestMapIds_t& ids)
                        {
                            spec.links[3].signList = List({Sign(ids, 1)});
                            spec.links[1].signTexts = Texts({Text({}, {}, {ids.labels[0]})});
                        });
    EXPECT_EQ(leg.At(2), L"");
    EXPECT_EQ(leg.At(3), L"Turn left towards Springfield");
}

TEST(RoadSignDirections, ExitNumbersRoadsAndDestinationsBySide)
{
    artt::TestProduct_t product;
    struct Row_t
    {
        std::vector<std::uint32_t> exits;
        bool road, dest;
        std::uint8_t maneuver, linkType;
        std::wstring text;
        // The road after the sign has a name (which stands for missing road names).
        bool named = true;
    };
    const Row_t rows[] = {
        {{0x12A, 0x12B}, true, false, 2, 4, L"Take exit 12A/12B to the right onto Route 9"},
        {{0x12A, 0x12B}, true, false, 6, 4, L"Take exit 12A/12B to the left onto Route 9"},
        {{0x12A, 0x12B}, true, false, 8, 4, L"Take exit 12A/12B onto Route 9"},
        {{0x5}, true, true, 25, 4, L"Take exit 5 to the right onto Route 9 towards Springfield"},
        {{0x5}, false, true, 7, 4, L"Take exit 5 to the left towards Springfield"},
        {{}, true, true, 2, 8, L"Take the Route 9 ramp to the right towards Springfield"},
        {{}, true, true, 8, 4, L"Continue on Route 9 towards Springfield"},
        {{}, true, true, 24, 4, L"Keep left onto Route 9 towards Springfield"},
        {{}, true, true, 5, 4, L"Turn left onto Route 9 towards Springfield"},
        {{}, true, false, 10 | 0x40, 4, L"Take the Route 9 ramp to the left"},
        {{}, true, false, 11, 4, L"Continue on Route 9"},
        {{}, true, false, 25, 4, L"Keep right onto Route 9"},
        {{}, false, true, 24, 4, L"Keep left towards Springfield"},
        {{}, false, true, 6, 4, L"Turn left towards Springfield"},
        {{}, false, true, 8, 4, L"Continue towards Springfield"},
        {{}, false, true, 10 | 0x40, 4, L"Take ramp to the left towards Springfield"},
        {{}, false, true, 2, 9, L"Take ramp to the right towards Springfield"},
        {{}, false, true, 8, 8, L"Take ramp towards Springfield"},
        {{0x7}, false, false, 1, 4, L"Take exit 7 to the right", false},
    };
    for (const Row_t& row : rows)
    {
        SCOPED_TRACE(row.text);
        const auto signs = [&row](artt::TestMapSpec_t& spec, const artt::TestMapIds_t& ids)
        {
            spec.links[1].signList = List({Sign(ids, 0)});
            spec.links[0].signTexts = Texts({Text(
                row.exits,
                row.road ? std::vector<std::uint32_t>{ids.labels[1]} : std::vector<std::uint32_t>{},
                row.dest ? std::vector<std::uint32_t>{ids.labels[0]}
                         : std::vector<std::uint32_t>{})});
        };
        const SignLeg_t leg(product, {{"ROAD 0", 4}, {row.named ? "ROAD 1" : "", row.linkType}},
                            {row.maneuver}, signs);
        EXPECT_EQ(leg.At(1), row.text);
    }
}

TEST(RoadSignDirections, TheStreetNameStandsForTheRoadAndASignWithNothingToSayIsPassedOver)
{
    artt::TestProduct_t product;
    // The sign's only label is of the fourth group; its text number 3 has no record.
    const auto signs = [](std::uint8_t text)
    {
        return [text](artt::TestMapSpec_t& spec, const artt::TestMapIds_t& ids)
        {
            spec.links[1].signList = List({Sign(ids, 0, text)});
            mdbw::SignText_t fourth;
            fourth.groups[3] = {{ids.labels[2], false}};
            spec.links[0].signTexts = Texts({fourth, Text({0x5}, {}, {})});
        };
    };
    const SignLeg_t straight(product, Roads(2), {8}, signs(0));
    EXPECT_EQ(straight.At(1), L"Continue on " + straight.Label(1));
    const SignLeg_t ramp(product, Roads(2, 8), {2}, signs(0));
    EXPECT_EQ(ramp.At(1), L"Take the " + ramp.Label(1) + L" ramp to the right");
    const SignLeg_t exit(product, Roads(2), {6}, signs(1));
    EXPECT_EQ(exit.At(1), L"Take exit 5 to the left onto " + exit.Label(1));
    // Without a street name the plain turn text stays, also when the sign has no text record.
    for (const std::uint8_t text : {0, 3})
    {
        const SignLeg_t unnamed(product, {{"ROAD 0", 4}, {"", 4}}, {2}, signs(text));
        EXPECT_EQ(unnamed.At(1), L"Turn right onto ");
    }
}
