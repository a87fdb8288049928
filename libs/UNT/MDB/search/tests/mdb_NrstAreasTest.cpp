/*
 * Checks area searches on small tiles made by the map writer, and the point-in-polygon test on
 * plain rings. A tile goes through mdbt::NrstOpen, which opens it, selects the 24-bit level and
 * sets the search box; the searches then work within that box, so a position outside it finds
 * nothing. Status 0 means found and 3 means nothing found. Positions passed to NrstAt are in
 * 24-bit map units of 256 semicircles, while the box radius is in semicircles.
 */
#include "UNT/MDB/search/mdb_NrstAreas.h"

#include "UNT/MDB/search/mdb_NrstLines.h"
#include "UNT/MDB/tile/mdb_DeltaStream.h"
#include "UNT/MDB/tile/mdb_PntInPolygon.h"

#include "mdb_NrstTestSupport.h"

#include "mapwriter/mdbw_DeltaStream.h"
#include "mapwriter/mdbw_Lines.h"
#include "mapwriter/mdbw_Subdivision.h"

#include <vector>

namespace
{
using mdbt::NrstAt;

// The ring is taken by value because the list only points at its positions: the copy lives until
// the call returns, and the caller's const vector stays untouched.
std::uint8_t NrstAreasInRing(std::vector<scposn_type> ring, MDB_bbox_type box, scposn_type at)
{
    const MDB_posn_list_type list{ring.data(), static_cast<std::uint32_t>(ring.size()),
                                  static_cast<std::uint32_t>(ring.size())};
    return MDB_pnt_in_polygon(&list, box, &at);
}

TEST(NrstAreas, PointInPolygonEdgesMeridianAndEmptyRing)
{
    // The square 100..200 in both coordinates.
    const std::vector<scposn_type> square = {{100, 100}, {100, 200}, {200, 200}, {200, 100}};
    // Boxes are written north, east, south, west, and positions latitude first, then longitude.
    const MDB_bbox_type squareBox = {200, 200, 100, 100};
    // A ring across the 180-degree meridian: longitudes from 179.9 to -179.9 degrees.
    const std::int32_t w = 0x7FF00000, e = -0x7FF00000;
    const std::vector<scposn_type> ring = {{-100, w}, {-100, e}, {100, e}, {100, w}};
    // East is numerically below west here because the box crosses the meridian; a plain west <=
    // longitude <= east test would reject both rows next to the meridian.
    const MDB_bbox_type ringBox = {100, e, -100, w};
    struct Row_t
    {
        const char* what;
        const std::vector<scposn_type>* ring;
        MDB_bbox_type box;
        scposn_type at;
        std::uint8_t inside;
    };
    const std::vector<scposn_type> empty;
    // Of two opposite edges only one counts as inside: longitude 200 does and 100 does not, so a
    // point on the border between two squares side by side belongs to just one. The meridian rows
    // lie 0x100 semicircles before and after the wrap from INT32_MAX to INT32_MIN.
    const Row_t rows[] = {
        {"interior", &square, squareBox, {150, 150}, 1},
        {"east edge", &square, squareBox, {150, 200}, 1},
        {"west edge", &square, squareBox, {150, 100}, 0},
        {"east of it", &square, squareBox, {150, 201}, 0},
        {"above it", &square, squareBox, {201, 150}, 0},
        {"west of the meridian", &ring, ringBox, {0, 0x7FFFFF00}, 1},
        {"east of the meridian", &ring, ringBox, {0, INT32_MIN + 0x100}, 1},
        {"far from the ring", &ring, ringBox, {0, 0}, 0},
        {"empty ring", &empty, squareBox, {150, 150}, 0},
    };
    for (const Row_t& r : rows)
        EXPECT_EQ(NrstAreasInRing(*r.ring, r.box, r.at), r.inside) << r.what;
}

// Area 0x20001: the square 0x1000..0x1100; 0x20002 and 0x20003: squares of 0x40 whose west
// edges lie 0x20 east of the first one's east edge, one above the other; 0x20004 a far one.
mdbw::Tile_t NrstAreasTile()
{
    const auto square = [](std::int32_t w, std::int32_t s, std::int32_t size)
    {
        return mdbw::NrstShape_t{
            0x4C, 1, {{w, s}, {w, s + size}, {w + size, s + size}, {w + size, s}}};
    };
    mdbw::NrstCell_t c;
    c.lon = c.lat = 0x1000;
    // A shape's place in this list fixes its id and settles ties, so reordering the squares
    // changes the expected results.
    c.areas = {square(0x1000, 0x1000, 0x100), square(0x1120, 0x1000, 0x40),
               square(0x1120, 0x1040, 0x40), square(0x1800, 0x1800, 0x40)};
    return mdbw::MakeTile(mdbw::NrstTileValues({c}));
}

TEST(NrstAreas, NearestModeOrdersByEdgeDistanceInsideFirstTiesInReadingOrder)
{
    // The first square contains this position and so leads. The next two are both 0x1120 - 0x10F0
    // = 0x30 away, since they meet at latitude 0x1040. The far square is in the box too, but there
    // are only three slots.
    const scposn_type inside = NrstAt(0x10F0, 0x1040);
    const auto t = mdbt::NrstOpen(NrstAreasTile(), inside, 0x200000);
    mdbt::NrstArea_t a;
    std::uint32_t ids[3]{};
    MDB_aux_info_tag_type aux[3]{};
    ASSERT_EQ(
        MDB_get_nrst_areas(t->Wa(), &inside, &a.area, 100 | gcMdbNrstAreasByDistance, ids, aux, 3),
        0);
    EXPECT_EQ(ids[0], 0x20001u);
    EXPECT_EQ(ids[1], 0x20002u);
    EXPECT_EQ(ids[2], 0x20003u);
    // East of the first square, level with the corner the other two share: tie.
    const scposn_type between = NrstAt(0x1110, 0x1040);
    // The distances are 0x1110 - 0x1100 and 0x1120 - 0x1110, so three squares tie at 0x10 for two
    // slots and the one read last drops out.
    ASSERT_EQ(
        MDB_get_nrst_areas(t->Wa(), &between, &a.area, 100 | gcMdbNrstAreasByDistance, ids, aux, 2),
        0);
    EXPECT_EQ(ids[0], 0x20001u);
    EXPECT_EQ(ids[1], 0x20002u);
}

// Without gcMdbNrstAreasByDistance an area must contain the position to be reported, however near
// the others are.
TEST(NrstAreas, ContainingModeFillsTheEmptySlots)
{
    const scposn_type at = NrstAt(0x1080, 0x1080);
    const auto t = mdbt::NrstOpen(NrstAreasTile(), at, 0x200000);
    mdbt::NrstArea_t a;
    std::uint32_t ids[3]{};
    MDB_aux_info_tag_type aux[3]{};
    EXPECT_EQ(MDB_get_nrst_areas(t->Wa(), &at, &a.area, 100, ids, aux, 3), 0);
    EXPECT_EQ(ids[0], 0x20001u);
    EXPECT_EQ(ids[1], 0xFFFFFFFFu);
    EXPECT_EQ(ids[2], 0xFFFFFFFFu);
    EXPECT_EQ(aux[1].cls, 255);
    EXPECT_EQ(MDB_get_nrst_area(t->Wa(), &at, &a.area, 100, nullptr), 0);
    EXPECT_EQ(a.area.id, 0x20001u);
    // First and next: one containing area, then none.
    EXPECT_EQ(MDB_get_1st_nrst_area(t->Wa(), &at, &a.area, 100, nullptr), 0);
    EXPECT_EQ(a.area.id, 0x20001u);
    // Continues the search begun by MDB_get_1st_nrst_area, so the two calls must stay in this
    // order.
    EXPECT_EQ(MDB_get_nxt_nrst_area(t->Wa(), &at, &a.area, 100, nullptr), 3);
    // Between the areas, and outside the search box.
    const scposn_type gap = NrstAt(0x1110, 0x1010);
    EXPECT_EQ(MDB_get_nrst_areas(t->Wa(), &gap, &a.area, 100, ids, aux, 3), 3);
    // The box reaches 0x200000 / 256 = 0x2000 units from 0x1080, that is to 0x3080, well short of
    // 0x7000.
    const scposn_type far = NrstAt(0x7000, 0x1010);
    EXPECT_EQ(MDB_get_nrst_area(t->Wa(), &far, &a.area, 100, nullptr), 3);
    EXPECT_EQ(MDB_get_1st_nrst_area(t->Wa(), &far, &a.area, 100, nullptr), 3);
}

TEST(NrstAreas, FailedAreaReadIsReturnedNotTakenForFoundOrNothing)
{
    // A square, then an area record whose stream length runs past the end of the map data.
    std::vector<mdbw::SubdivSpec_t> s(2);
    s[0] = {1, 0, 0x1000, 0x1000, 0x400, 0x400, {}, 0};
    s[1] = {0, 1, 0x1000, 0x1000, 0x1000, 0x1000, {}, 0};
    mdbw::Bytes_t cut = mdbw::ShapeRecord(0x4C, 1, 0, 0, mdbw::EncodeDeltas({{4, 0}, {0, 4}}));
    // Cut after encoding, so the record still announces the full stream length. It must also stay
    // last in the section, or the bytes of a following record would fill the gap.
    cut.resize(cut.size() - 2);
    // The intact square runs from 0x1000 - 0x10 to 0x1000 + 0x10 and so contains the position: a
    // search that ignored the failed read would return 0.
    s[1].sections[3] =
        mdbw::Concat({mdbw::ShapeRecord(0x4C, 1, -0x10, -0x10,
                                        mdbw::EncodeDeltas({{0, 0x20}, {0x20, 0}, {0, -0x20}})),
                      cut});
    mdbw::TileValues_t v;
    v.levels = {{0, 24, 0}, {1, 22, 0}};
    mdbw::PutSubdivisions(v, s);
    v.type_lists[1] = {0x4C, 0, 0};
    const scposn_type at = NrstAt(0x1000, 0x1000);
    const auto t = mdbt::NrstOpen(mdbw::MakeTile(v), at, 0x200000);
    mdbt::NrstArea_t a;
    std::uint32_t ids[2]{};
    const int containing = MDB_get_nrst_areas(t->Wa(), &at, &a.area, 100, ids, nullptr, 2);
    const int nearest =
        MDB_get_nrst_areas(t->Wa(), &at, &a.area, 100 | gcMdbNrstAreasByDistance, ids, nullptr, 2);
    // The exact error code is left open; it only has to differ from found (0) and nothing (3) and
    // be the same in both modes.
    EXPECT_NE(containing, 0);
    EXPECT_NE(containing, 3);
    EXPECT_EQ(nearest, containing);
}

TEST(NrstAreas, ClipPolygonFindsOnlyBackgroundTypesAndRestoresTheFilter)
{
    mdbw::NrstCell_t c;
    c.lon = c.lat = 0x1000;
    // Both squares contain the position, so only the type can decide between them.
    c.areas = {{0x4C, 1, {{0xF00, 0xF00}, {0xF00, 0x1100}, {0x1100, 0x1100}, {0x1100, 0xF00}}},
               {75, 1, {{0xF80, 0xF80}, {0xF80, 0x1080}, {0x1080, 0x1080}, {0x1080, 0xF80}}}};
    const scposn_type at = NrstAt(0x1000, 0x1000);
    const auto t = mdbt::NrstOpen(mdbw::MakeTile(mdbw::NrstTileValues({c})), at, 0x200000);
    // Set before the call so that there is a caller's filter to restore: area 75 must be found
    // despite it, and the filter must read the same afterwards.
    t->Wa()->area_filter.insert(75);
    const MDB_dbl_bbox_type box = t->Wa()->search.srch_bbox;
    mdbt::NrstArea_t a;
    EXPECT_EQ(MDB_get_nrst_clip_poly(t->Wa(), &at, &a.area, 100, nullptr), 0);
    EXPECT_EQ(a.area.type, 75);
    EXPECT_TRUE(t->Wa()->area_filter.exclusive());
    EXPECT_TRUE(t->Wa()->area_filter.has(75) == false);
    EXPECT_EQ(t->Wa()->search.srch_bbox.outer.north, box.outer.north);
}
} // namespace
