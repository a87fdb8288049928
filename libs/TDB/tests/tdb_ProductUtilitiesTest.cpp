/*
 * Checks how product names are grouped by version, how bounding boxes overlap on a wrapping
 * longitude axis, and whether the leaf index agrees with a plain scan. The overlap test uses
 * hand-worked boxes; the index test then relies on that same Overlaps as its reference. For the
 * index, tiles are written as records, read through a product and searched by its region
 * directory.
 */
#include "TDB/tdb_LeafIndex.h"
#include "TDB/tdb_Product.h"
#include "TDB/tdb_Region.h"
#include "TDB/tdb_VersionedProduct.h"
#include "TDB/tests/tdb_TdbBuilder.h"

#include "BIN/bin_stringstream.h"
#include "TST/tst_Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{
// Sets just the fields that the grouping reads here: id, name and version number.
tdb::Product_t NamedProduct(std::uint32_t id, const std::wstring& name, std::uint16_t version)
{
    tdb::Product_t product(id);
    product.mName = name;
    product.mVersion = version;
    return product;
}

// A trailing v needs digits right after it to count as a version, so "v" and "vx2" stay. A number
// of three digits stays part of the name, while one of four or more goes with what follows it:
// "Map 123 4567" gives "Map 123", and "2013 Maps" leaves nothing. Spaces before the removed part
// go too.
TEST(VersionedProduct, TheNameLosesItsVersion)
{
    const struct
    {
        const wchar_t* name;
        const wchar_t* versionless;
    } rows[] = {
        {L"Sample Region v3", L"Sample Region"},
        {L"Sample Region v", L"Sample Region v"},
        {L"Sample Region vx2", L"Sample Region vx2"},
        {L"Sample Charts 2012.20", L"Sample Charts"},
        {L"Map 123 4567", L"Map 123"},
        {L"Map 123", L"Map 123"},
        {L"Map 123456 v", L"Map"},
        {L"2013 Maps", L""},
        {L"Topo   v10 2014", L"Topo"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(tdb::GetVersionedProductName(NamedProduct(1, row.name, 100)), row.versionless)
            << row.name;
}

// The three Topo names reduce to one key. Version 300 arrives twice, and the later 0x10002 doesn't
// replace 0x10003, so two versions remain with 300 in front of 100.
TEST(VersionedProduct, VersionsOfOneNameMeetNewestFirstAndTheFirstOfAVersionStays)
{
    tdb::VersionedProducts_t products;
    tdb::AddProductToVersionedProducts(NamedProduct(0x10001, L"Topo v1", 100), products);
    tdb::AddProductToVersionedProducts(NamedProduct(0x10003, L"Topo 2015", 300), products);
    tdb::AddProductToVersionedProducts(NamedProduct(0x10002, L"Topo v2", 300), products);
    tdb::AddProductToVersionedProducts(NamedProduct(0x20001, L"Lakes", 100), products);
    ASSERT_EQ(products.size(), 2u);
    const tdb::VersionedProduct_t& topo = products.at(L"Topo");
    ASSERT_EQ(topo.Versions().size(), 2u);
    EXPECT_EQ(topo.Versions().begin()->first.Value(), 300);
    EXPECT_EQ(topo.Versions().begin()->second, 0x10003u);
    EXPECT_FALSE(tdb::VersionedProduct_t(L"Empty").LatestVersionProductIdForUnitId(1).IsKnown());
}

// Boxes take north, east, south, west, and edges count as inside. When west is greater than east,
// the box runs east from west through 180 degrees: east 40 and west 60 cover everything except the
// gap between them.
TEST(BoundingBox, OverlapsSharesLatitudeAndTheLongitudeArc)
{
    constexpr std::int32_t gcMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t gcMin = std::numeric_limits<std::int32_t>::min();
    const tdb::BoundingBox_t box(100, 100, 0, 0);
    const struct
    {
        tdb::BoundingBox_t other;
        bool overlaps;
    } rows[] = {
        {{200, 200, 100, 100}, true}, // corners touch
        {{200, 50, 101, 0}, false},   // north of it
        {{-1, 50, -10, 0}, false},    // south of it
        {{50, 300, 20, 101}, false},  // east of it
        {{50, 300, 20, -300}, true},  // around it
        {{50, 40, 20, 60}, true},     // the long way round: everything but 40 to 60
        {{50, 99, 20, 101}, true},    // the same from 101 to 99
        {{50, -5, 20, 101}, false},   // crossing 180 from 101 to -5
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(box.Overlaps(row.other), row.overlaps) << row.other.mWest;
        // Overlap must not depend on which box is asked.
        EXPECT_EQ(row.other.Overlaps(box), row.overlaps) << row.other.mWest;
    }
    // This box is 10 units wide on either side of the wrap. The probes below are single points:
    // the largest and smallest longitudes lie inside, and 0 lies outside.
    const tdb::BoundingBox_t acrossTheDateLine(10, gcMin + 10, 0, gcMax - 10);
    EXPECT_TRUE(acrossTheDateLine.Overlaps({5, gcMax, 5, gcMax}));
    EXPECT_TRUE(acrossTheDateLine.Overlaps({5, gcMin, 5, gcMin}));
    EXPECT_FALSE(acrossTheDateLine.Overlaps({5, 0, 5, 0}));
}

// The index finds exactly the tiles that the box overlaps, across 180 degrees too.
TEST(LeafIndex, FindsWhatAScanOfEveryTileFinds)
{
    tst::Random_t random(112);
    const auto coordinate = [&random](std::int32_t low, std::int32_t high)
    { return static_cast<std::int32_t>(random(low, high)); };
    constexpr std::int32_t gcSpan = 1 << 20;
    tdb::test::TdbBuilder file;
    file.Record('P', tdb::test::FullHeaderBody(0x10001, "P"));
    std::vector<tdb::BoundingBox_t> boxes;
    for (std::uint32_t id = 1; id <= 400; ++id)
    {
        const std::int32_t south = coordinate(-gcSpan, gcSpan);
        // West near either side of 180 degrees, some tiles crossing it.
        const std::int32_t west = (id % 2 ? std::numeric_limits<std::int32_t>::max() - gcSpan
                                          : std::numeric_limits<std::int32_t>::min()) +
                                  coordinate(0, gcSpan);
        // Added as unsigned so that passing the largest longitude wraps to the smallest; a signed
        // overflow would be undefined behaviour.
        const std::int32_t east = static_cast<std::int32_t>(
            std::uint32_t(west) + std::uint32_t(coordinate(0, gcSpan / 8)));
        const std::int32_t north = south + coordinate(0, gcSpan / 8);
        // Box and record are added together, so the tile with a given id is at boxes[id - 1],
        // which the scan below relies on.
        boxes.emplace_back(north, east, south, west);
        file.Record('L', tdb::test::TileBody(id, 0, north, east, south, west, {1}));
    }
    tdb::Product_t product(L"P", L"/p/", L"/b/", L"", {}, {}, {}, false, 0, tdb::eBundle, {},
                           false);
    bin::stringstream in(file.Bytes());
    product.Read(in);

    for (int query = 0; query < 200; ++query)
    {
        const tdb::BoundingBox_t box = boxes[std::size_t(query)];
        // The probe keeps the tile's east edge and grows to the north, south and west, so it still
        // overlaps the tile it came from and no query expects an empty result. The west edge is
        // moved in unsigned arithmetic because it may wrap as well.
        const tdb::BoundingBox_t probe(
            box.mNorth + coordinate(0, gcSpan / 4), box.mEast,
            box.mSouth - coordinate(0, gcSpan / 4),
            static_cast<std::int32_t>(std::uint32_t(box.mWest) -
                                      std::uint32_t(coordinate(0, gcSpan / 2))));
        std::set<std::uint32_t> scanned;
        for (std::uint32_t id = 1; id <= boxes.size(); ++id)
            if (probe.Overlaps(boxes[id - 1]))
                scanned.insert(id);
        // Sets compare only which tiles were found; the order of the index's visits doesn't
        // matter.
        std::set<std::uint32_t> indexed;
        product.mRegionDir->LeafIndex().Search(probe, [&](const tdb::LeafIndex_t::Tile_t& tile)
                                               { indexed.insert(tile.mId); });
        EXPECT_EQ(indexed, scanned) << query;
    }
}
} // namespace
