// Road links read from a writer-made road network: line records in both directions, the
// continuous walk over their points, shapes between two positions, ramps and names.
#include "MPL/factory/mpl_Link.h"

#include "MPL/core/mpl_Exception.h"
#include "MPL/databases/mpl_StandardStrategy.h"
#include "MPL/factory/mpl_MapReference.h"

#include "MPL/databases/tests/mpl_MapsDatabaseFixture.h"
#include "MPL/host/tests/mpl_TestMaps.h"

#include "TST/tst_ScratchFolder.h"
#include "mapwriter/mdbw_Label.h"
#include "mapwriter/mdbw_Net.h"
#include "mapwriter/mdbw_Nod.h"
#include "mapwriter/mdbw_NrstTile.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
constexpr std::uint32_t gcLinkTestProduct = 0x01560001;

// Road "MAIN ST" of three lines of type 8 (2, 3 and 2 points, walking east), with a routing
// node at its first point; an unnamed road of one line of type 10.
struct LinkFolder_t
{
    // The roads are added before the map lines are written, because each line's link value is
    // built from what Add returned for its road.
    LinkFolder_t()
    {
        mdbw::LabelArea_t labels;
        const std::uint32_t name = labels.Add(mdbw::EightBitLabel("MAIN ST"));
        mdbw::NetRoads_t roads(0);
        mdbw::NetRoad_t road;
        road.labels = {{name}};
        road.length = 6;
        road.lines = {{0x20001, 0x20002, 0x20003}};
        road.rte_size_code = 1;
        // Offset of this road's record in the NOD road data, which is built further down with one
        // byte in front of it.
        road.rte_pointer = 1;
        ramp = roads.Add(road);
        mdbw::NetRoad_t plain;
        // Label 0 stands for no name here; the test expects IsUnnamed for this road.
        plain.labels = {{0}};
        plain.length = 2;
        plain.lines = {{0x20004}};
        unnamed = roads.Add(plain);
        mdbw::NetRoad_t bare;
        bare.labels = {{0}};
        // One empty list of lines: the road exists in NET but no map line belongs to it, which
        // gives the tests a link without points.
        bare.lines = {{}};
        lineless = roads.Add(bare);

        mdbw::NrstCell_t c;
        c.lon = c.lat = 0x1080;
        const std::uint32_t link = 0x800000 | ramp;
        // Neighbouring lines share their end points, 0x1010 and 0x1030, so a walk over all three
        // meets those longitudes twice.
        c.lines = {{8, link, {{0x1000, 0x1000}, {0x1010, 0x1000}}},
                   {8, link, {{0x1010, 0x1000}, {0x1020, 0x1000}, {0x1030, 0x1000}}},
                   {8, link, {{0x1030, 0x1000}, {0x1040, 0x1000}}},
                   {10, 0x800000 | unnamed, {{0x1000, 0x1100}, {0x1010, 0x1100}}}};
        mdbw::TileValues_t v = mdbw::NrstTileValues({c});
        // Both parts are switched on before MakeTile, since the road and node data are put into
        // them afterwards.
        v.net = true;
        v.nod = true;
        mdbw::Tile_t tile = mdbw::MakeTile(v);
        mdbw::PutNetRoads(tile.Get("NET"), roads);
        mdbw::PutNetRoadTable(tile.Get("NET"), {{ramp, 0}, {unnamed, 0}, {lineless, 0}});
        mdbw::NodRoad_t r;
        // The number the test passes to find to reach the link's first point.
        r.first_node = 100;
        r.nodes = {true};
        // The leading byte moves the record to offset 1, matching the road's rte_pointer.
        mdbw::Bytes_t data = {0};
        const mdbw::Bytes_t bytes = mdbw::NodRoadRecord(r);
        data.insert(data.end(), bytes.begin(), bytes.end());
        mdbw::PutNodRoadData(tile.Get("NOD"), data);
        mdbw::PutLabelArea(tile.Get("LBL"), labels, 9);
        mplt::WriteFiles(folder, tile.SeparateFiles("12345678"));
        mpl::RegisterStandardStrategies();
        mplt::AddBundleProduct(gcLinkTestProduct, mpl::gcBundleFileSystem, folder.W(), folder.W());
    }

    tst::ScratchFolder_t folder;
    std::uint32_t ramp = 0;
    std::uint32_t unnamed = 0;
    std::uint32_t lineless = 0;
};

// The longitudes of the points, in 24-bit units.
std::vector<std::int32_t> LinkLongitudes(const geo::Polyline_t& shape)
{
    std::vector<std::int32_t> longitudes;
    // Positions hold 32-bit semicircles, so dividing by 256 brings 0x100000 back to the 0x1000 the
    // fixture wrote.
    for (const geo::Position_t& position : shape)
        longitudes.push_back(position.Lon().Value() / 256);
    return longitudes;
}

// Goes through the link's own iterators rather than polyline, so it shows the raw walk, with
// repeated points where records meet.
std::vector<std::int32_t> LinkWalk(const mpl::Link_t& link)
{
    std::vector<std::int32_t> longitudes;
    for (const scposn_type& point : link)
        longitudes.push_back(point.lon / 256);
    return longitudes;
}
} // namespace

TEST(Link, ThreeLinesWalkedAsOneShapeInEitherDirection)
{
    // Declared before the map, so the folder is destroyed after the map that was opened from it.
    const LinkFolder_t f;
    const mpl::Map_t map(gcLinkTestProduct, mplt::Database(f.folder), L"12345678", L"");
    const mpl::MapReference_t reference(map, 0);

    const mpl::Link_t forward(reference, f.ramp, 24, mpl::Link_t::Forward);
    EXPECT_EQ(forward.Id(), f.ramp);
    EXPECT_EQ(std::distance(forward.lines_begin(), forward.lines_end()), 3);
    // Points of all records, shared ends counted twice: 2 + 3 + 2 = 7.
    EXPECT_EQ(forward.max_size(), 7u);
    EXPECT_EQ(LinkWalk(forward),
              (std::vector<std::int32_t>{0x1000, 0x1010, 0x1010, 0x1020, 0x1030, 0x1030, 0x1040}));
    EXPECT_EQ(forward.front().lon / 256, 0x1000);
    EXPECT_EQ(forward.back().lon / 256, 0x1040);
    EXPECT_EQ(forward.rbegin()->lon / 256, 0x1040);
    EXPECT_TRUE(forward.IsRamp());
    EXPECT_FALSE(forward.IsUnnamed());
    // The label is stored in capitals as MAIN ST and comes back recased.
    EXPECT_EQ(forward.Label(), L"Main St");
    EXPECT_TRUE(forward.find(100u).equals(forward.begin()));
    // Indexes from map data: the map's line and point, or a map error outside the link.
    EXPECT_TRUE(forward.findMapLine(1, 2).equals(forward.find(1, 2)));
    EXPECT_THROW(forward.findMapLine(3, 0), mpl::MapException_t);
    EXPECT_THROW(forward.findMapLine(2, 2), mpl::MapException_t);

    // Reverse turns the points of each record around, in the order the map gives the records.
    const mpl::Link_t reverse(reference, f.ramp, 24, mpl::Link_t::Reverse);
    ASSERT_EQ(reverse.max_size(), 7u);
    std::vector<std::int32_t> firstRecord;
    // Stops as soon as the iterator enters the second record, leaving just the first record's
    // points.
    for (auto at = reverse.begin(); at.Line() == reverse.lines_begin(); ++at)
        firstRecord.push_back(at->lon / 256);
    // Compared with the record's own count because the test doesn't fix which line comes first; it
    // also guards front and back below.
    ASSERT_EQ(firstRecord.size(), reverse.lines_begin()->main.ual.points.count);
    // The lines were written walking east, so a reversed record must run from the larger longitude
    // to the smaller.
    EXPECT_TRUE(firstRecord.front() > firstRecord.back());

    const mpl::Link_t plain(reference, f.unnamed, 24, mpl::Link_t::Forward);
    EXPECT_FALSE(plain.IsRamp());
    EXPECT_TRUE(plain.IsUnnamed());
    EXPECT_EQ(plain.Type(), 10);

    // A link without line records has no points; its iterators stay put.
    const mpl::Link_t none(reference, f.lineless, 24, mpl::Link_t::Forward);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.max_size(), 0u);
    EXPECT_EQ(none.lines_begin(), none.lines_end());
    mpl::Link_t::iterator at = none.begin();
    EXPECT_TRUE(at.equals(none.end()));
    ++at;
    --at;
    EXPECT_TRUE(at.equals(none.end()));
    // On a link with points, equal ends give one point; here there is none to give.
    EXPECT_TRUE(none.polyline(none.begin(), none.end()).empty());
}

TEST(Link, RampLineTypes)
{
    // Types 8 and 9 are ramps with the subtypes tried, while type 72 needs subtype 7 or 8. The
    // last two rows show that those numbers don't make a ramp of another type.
    const struct
    {
        std::uint16_t type;
        std::uint8_t subtype;
        bool ramp;
    } cases[] = {{8, 0, true},  {8, 9, true},   {9, 0, true},   {9, 3, true},   {72, 7, true},
                 {72, 8, true}, {72, 9, false}, {72, 0, false}, {10, 7, false}, {7, 8, false}};
    // The subtype is cast to int for the message, as a uint8_t would be streamed as a character.
    for (const auto& c : cases)
        EXPECT_EQ(mpl::IsRampLineType(c.type, c.subtype), c.ramp)
            << c.type << ":" << int(c.subtype);
}

TEST(Link, StepsStopAtBothEndsAndShapesRunEitherWay)
{
    const LinkFolder_t f;
    const mpl::Map_t map(gcLinkTestProduct, mplt::Database(f.folder), L"12345678", L"");
    const mpl::MapReference_t reference(map, 0);
    const mpl::Link_t link(reference, f.ramp, 24, mpl::Link_t::Forward);

    mpl::Link_t::iterator first = link.begin();
    --first;
    EXPECT_TRUE(first.equals(link.begin()));
    mpl::Link_t::iterator last = link.end();
    ++last;
    EXPECT_TRUE(last.equals(link.end()));
    --last;
    EXPECT_EQ(last->lon / 256, 0x1040);
    EXPECT_TRUE(link.find(2, 1).equals(last));
    // Stepping back over a record boundary lands on the previous record's last point.
    mpl::Link_t::iterator second = link.find(1, 0);
    --second;
    EXPECT_TRUE(second.equals(link.find(0, 1)));
    // Both positions lie at longitude 0x1010, so the order comes from the line and point indexes,
    // not from the coordinates.
    EXPECT_TRUE(link.find(0, 1).less_than(link.find(1, 0)));
    EXPECT_FALSE(link.find(1, 0).less_than(link.find(0, 1)));
    // A default-constructed iterator belongs to no link and must not match a real position.
    EXPECT_FALSE(mpl::Link_t::iterator().equals(link.begin()));

    const mpl::Link_t::iterator middle = link.find(1, 1);
    // Both ends are included, so a shape from a position to itself is that single point.
    EXPECT_EQ(LinkLongitudes(link.polyline(middle, middle)), (std::vector<std::int32_t>{0x1020}));
    EXPECT_EQ(LinkLongitudes(link.polyline(link.find(0, 1), middle)),
              (std::vector<std::int32_t>{0x1010, 0x1010, 0x1020}));
    EXPECT_EQ(LinkLongitudes(link.polyline(link.find(2, 0), middle)),
              (std::vector<std::int32_t>{0x1030, 0x1030, 0x1020}));
}
