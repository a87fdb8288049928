/*
 * Tests the import and export of old documents with streams put together record by record. Small
 * helpers write a body at a data version and frame it with its type letter; Joined strings the
 * frames together, and Import reads them into a database. The header version decides how the
 * bodies are read, so it has to go with the version they were written at. The fixtures build on
 * one another: the base holds an empty database, OldOverlays adds overlay records and tile files,
 * and Export100to143 fills the database so that its export can be inspected or imported again.
 */
#include "ODB/legacy/odb_Import100to143.h"

#include "BIN/bin_record.h"
#include "ODB/core/odb_BadStream.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestOverlays.h"
#include "ODB/database/tests/odb_TestRoutes.h"
#include "ODB/database/tests/odb_TestTables.h"
#include "ODB/legacy/odb_Export100to143.h"
#include "ODB/legacy/odb_Track100to143.h"
#include "ODB/legacy/tests/odb_TestOldDocument.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace odb
{
namespace
{
using test::Body;
using test::Bytes_t;
using test::Joined;
using test::rec;

constexpr std::uint16_t gcOldVersion = 109;

// The country is not carried over to the current key, so ids that differ in it alone are distinct
// in old routes yet collide once imported.
WaypointId100to143_t OldId(const std::wstring& name, const std::wstring& country = L"")
{
    WaypointId100to143_t id{Name_t(name)};
    id.country = country;
    return id;
}

// The key goes before the waypoint in one record body. lat is there to tell waypoints apart after
// they have been renamed.
Bytes_t W(const WaypointId100to143_t& id, std::uint16_t version = gcOldVersion, int lat = 0)
{
    Waypoint100to143_t waypoint;
    waypoint.position = geo::PositionWithAlt_t(test::At(lat, 0), glo::Optional_t<double>());
    return rec('W', Body(
                        [&](doc::Output_t& out)
                        {
                            id.Write(out);
                            waypoint.Write(out);
                        },
                        version));
}

// Vias are written as whole old keys, country included, and the import matches them with the
// waypoint records by these keys. Each path is empty.
Bytes_t R(const std::wstring& name, const std::vector<WaypointId100to143_t>& vias,
          std::uint16_t version = gcOldVersion)
{
    Route100to143_t route;
    for (const WaypointId100to143_t& via : vias)
        route.viaPoints.emplace_back(via, Path_t());
    return rec('R', Body(
                        [&](doc::Output_t& out)
                        {
                            RouteId_t(Name_t(name), true).Write(out);
                            route.Write(out);
                        },
                        version));
}

Bytes_t Route0(const std::wstring& name, std::uint16_t version = gcOldVersion)
{
    return rec('0', Body([&](doc::Output_t& out)
                         { Route0_t(RouteId_t(Name_t(name), true), true).Write(out); },
                         version));
}

// The text is a parameter so that tests can send an end record with the wrong one; L"EndOfFile" is
// the one accepted.
Bytes_t X(const std::wstring& text, std::uint16_t version)
{
    return rec('X', Body([&](doc::Output_t& out) { String_t(text).Write(out); }, version));
}

Bytes_t V(std::uint16_t version = gcOldVersion)
{
    return rec('V', Body([&](doc::Output_t& out) { Volume_t(L"Card").Write(out); }, version));
}

template <class Spec> Bytes_t Old(char type, const Spec& spec, std::uint16_t version)
{
    return rec(type, Body([&](doc::Output_t& out) { spec.Write(out); }, version));
}

// Exceptions from the read pass through to the caller, which is how the tests see a refused
// document.
void Import(Database_t& db, const Bytes_t& bytes, std::uint16_t version = gcOldVersion)
{
    bin::stringstream stream(bytes);
    doc::Input_t in(stream, test::Header(version), L"");
    db.read(in);
}

Bytes_t Export(const Database_t& db, std::uint16_t version)
{
    bin::stringstream stream;
    doc::Output_t out(stream, test::Header(version), L"");
    db.write(out);
    EXPECT_TRUE(stream.good());
    return stream.Buffer();
}

// Reads frames until one fails, so the normal end of the bytes and a broken frame both end the
// string. The blank type is just a start value.
std::string RecordTypes(const Bytes_t& bytes)
{
    std::string types;
    bin::stringstream stream(bytes);
    for (;;)
    {
        bin::record_t record(' ');
        stream >> record;
        if (stream.fail())
            return types;
        types += record.Type();
    }
}

class Import100to143 : public testing::Test
{
protected:
    Database_t db{Name_t(L"Trip"), 32};
    test::FakeProfiles_t profiles;
};

TEST_F(Import100to143, TheRecordContainerAcceptsOrRefusesWholeDocuments)
{
    const Bytes_t a = W(OldId(L"A"));
    const Bytes_t a128 = W(OldId(L"A"), 128);
    const Bytes_t a129 = W(OldId(L"A"), 129);
    const Bytes_t ra = R(L"Walk", {OldId(L"A")});
    // One byte short, so the last frame promises more than the stream holds.
    const Bytes_t cut(a.begin(), a.end() - 1);
    const Bytes_t cutFrame(a.begin(), a.begin() + 2);
    // Pairs each document with whether it must load. From 1.29 the end record is required, its
    // text is case-sensitive (EndOfFIle fails), and the last one counts, so waypoints behind a
    // good one do no harm. Unknown letters are skipped but do not make up a document by
    // themselves. The case of the short record body frames its bytes anew, so that the frame is
    // whole and the body ends early.
    const struct
    {
        const char* name;
        std::uint16_t version;
        Bytes_t bytes;
        bool good;
    } cases[] = {
        {"1.28 without end record", 128, Joined({a128, V(128)}), true},
        {"1.29 without end record", 129, Joined({a129, V(129)}), false},
        {"1.29 with end record", 129, Joined({a129, X(L"EndOfFile", 129)}), true},
        {"1.29 end record of another text", 129, Joined({a129, X(L"EndOfFIle", 129)}), false},
        {"records after the end record", 129, Joined({X(L"EndOfFile", 129), a129}), true},
        {"last end record decides", 129, Joined({a129, X(L"EndOfFile", 129), X(L"x", 129)}), false},
        {"unknown letters skipped", gcOldVersion, Joined({rec('Q', {1, 2}), a, rec('w', {})}),
         true},
        {"header only", gcOldVersion, Bytes_t(), false},
        {"unknown and end records only", 129, Joined({rec('Q', {}), X(L"EndOfFile", 129)}), false},
        {"route 0 before its route", gcOldVersion, Joined({a, Route0(L"Walk"), ra}), false},
        {"two route 0 entries", gcOldVersion, Joined({a, ra, Route0(L"Walk"), Route0(L"Walk")}),
         false},
        {"route 0 after its route", gcOldVersion, Joined({a, ra, Route0(L"Walk")}), true},
        {"last record cut short", gcOldVersion, Joined({V(), cut}), false},
        {"length cut short", gcOldVersion, Joined({V(), cutFrame}), false},
        {"record body cut short", gcOldVersion,
         Joined({rec('W', Bytes_t(a.begin() + 5, a.end() - 3))}), false},
        {"route without via points", gcOldVersion, Joined({a, R(L"Empty", {})}), false},
        {"via point without its waypoint", gcOldVersion, Joined({a, R(L"Walk", {OldId(L"B")})}),
         false},
        {"the same waypoint twice", gcOldVersion, Joined({a, a}), false},
    };
    for (const auto& c : cases)
    {
        Database_t fresh(Name_t(L"Trip"), 32);
        if (c.good)
            EXPECT_NO_THROW(Import(fresh, c.bytes, c.version)) << c.name;
        else
            EXPECT_THROW(Import(fresh, c.bytes, c.version), BadStream_t) << c.name;
    }
}

TEST_F(Import100to143, RecordsOfEveryKindArriveWithTheirChangeBits)
{
    Track100to143_t track;
    const Bytes_t t = rec('T', Body(
                                   [&](doc::Output_t& out)
                                   {
                                       TrackId_t(Name_t(L"Run"), TrackType_t::Type_t{}).Write(out);
                                       track.Write(out);
                                   },
                                   gcOldVersion));
    // Map_t's own form: the further values end with a 0 value, not a count before them.
    const Bytes_t map = rec('L', Body([](doc::Output_t& out)
                                      { Map_t(7, L"Map", 1, L"Product", L"Area").Write(out); },
                                      gcOldVersion));
    // Route 0 follows the route it names, as the import refuses the reverse order.
    Import(db, Joined({W(OldId(L"A")), R(L"Walk", {OldId(L"A")}), t, Route0(L"Walk"), map, V()}));
    EXPECT_EQ(db.wpt_size(), 1U);
    EXPECT_EQ(db.rte_size(), 1U);
    EXPECT_EQ(db.trk_size(), 1U);
    EXPECT_EQ(db.rt0().size(), 1U);
    EXPECT_EQ(db.maps().size(), 1U);
    EXPECT_EQ(db.vol().Label(), L"Card");
    EXPECT_EQ(db.WptToRouteIndex().count(test::Key(L"A")), 1U);
    // Compares the whole mask, so a missing bit and a stray one both fail: the five lowest and no
    // others.
    EXPECT_EQ(db.Changes().to_ulong(), 0b11111UL);
}

TEST_F(Import100to143, WaypointsEqualByNameAreKeptUnderNewNamesAndRoutesFollow)
{
    // Three waypoints share a name apart from case, and three have none. The first of each group
    // keeps its name; A with DE becomes A-1, and a with FR finds a-1 taken and becomes a-2. The
    // unnamed ones take the counter, 0001 and then 0002.
    Import(db,
           Joined({W(OldId(L"A")), W(OldId(L"A", L"DE"), gcOldVersion, 100),
                   W(OldId(L"a", L"FR"), gcOldVersion, 200), W(OldId(L"")), W(OldId(L"", L"DE")),
                   W(OldId(L"", L"FR")), R(L"Walk", {OldId(L"A", L"DE"), OldId(L"a", L"FR")}),
                   R(L"Walk", {OldId(L"A")}), R(L"Walk", {OldId(L"A")})}));
    std::vector<std::wstring> names;
    for (auto entry = db.wpt_begin(); entry != db.wpt_end(); ++entry)
        names.push_back(entry->first.Name());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"", L"0001", L"0002", L"A", L"A-1", L"a-2"}));
    // Latitude 100 was given to the DE waypoint, so the new name sits on the right data.
    EXPECT_EQ(db.wpt_find(test::Key(L"A-1"))->second.Position().Lat().Value(), 100);

    std::vector<std::pair<std::wstring, bool>> routes;
    for (auto entry = db.rte_begin(); entry != db.rte_end(); ++entry)
        routes.emplace_back(entry->first.Name(), entry->first.AutoName());
    // Routes are numbered like waypoints, but a renamed one is no longer marked as auto-named.
    EXPECT_EQ(routes, (std::vector<std::pair<std::wstring, bool>>{
                          {L"Walk", true}, {L"Walk-1", false}, {L"Walk-2", false}}));
    const Route_t& walk = db.rte_find(RouteId_t(Name_t(L"Walk"), true))->second;
    std::vector<std::wstring> vias;
    for (auto via = walk.via_begin(); via != walk.via_end(); ++via)
        vias.push_back(via->WaypointId().Name());
    // The vias carried the countries DE and FR, so they must lead to the renamed waypoints and not
    // to the A that came first.
    EXPECT_EQ(vias, (std::vector<std::wstring>{L"A-1", L"a-2"}));
}

TEST_F(Import100to143, RenamesAfterARouteGoOnAndAWaypointRenamedTwiceFails)
{
    const Bytes_t a = W(OldId(L"A"));
    const Bytes_t aDe = W(OldId(L"A", L"DE"));
    const Bytes_t walk = R(L"Walk", {OldId(L"A", L"DE")});
    // A second round of renames after a route: the new collision is named on.
    Import(db, Joined({a, aDe, walk, W(OldId(L"A", L"FR")), R(L"Run", {OldId(L"A", L"FR")})}));
    // A-1 went to the DE waypoint before the route, so the FR one after it gets the next number.
    EXPECT_NE(db.wpt_find(test::Key(L"A-2")), db.wpt_end());
    const Route_t& run = db.rte_find(RouteId_t(Name_t(L"Run"), true))->second;
    EXPECT_EQ(run.via_begin()->WaypointId().Name(), L"A-2");

    // The same old key, country included, turns up again after its first use was renamed. Two new
    // names for one old key would leave a route that uses the key without a clear target, so the
    // document is refused, with or without a route in between.
    Database_t twice(Name_t(L"Trip"), 32);
    EXPECT_THROW(Import(twice, Joined({a, aDe, walk, aDe})), BadStream_t);
    Database_t pendingTwice(Name_t(L"Trip"), 32);
    EXPECT_THROW(Import(pendingTwice, Joined({a, aDe, aDe})), BadStream_t);
}

TEST(NewWaypointIdsTable, TellsWhetherANameChanged)
{
    // Entries map an old key to its new one. Dropping the country leaves the name as it was and
    // does not count; B turning into B-1 does.
    NewWaypointIdsTable_t ids;
    EXPECT_FALSE(ids.HasConvertedPoints());
    ids.emplace(OldId(L"A", L"DE"), OldId(L"A"));
    EXPECT_FALSE(ids.HasConvertedPoints());
    ids.emplace(OldId(L"B", L"DE"), OldId(L"B-1"));
    EXPECT_TRUE(ids.HasConvertedPoints());
}

TEST_F(Import100to143, RouteNodesServeTheRouteButAreNoWaypoints)
{
    WaypointId100to143_t node{Name_t(L"0001")};
    // This extended feature id alone makes the key a routing node; its name and type play no part.
    node.extFeatureId = ExtFeatureId_t(ExtFeatureId_t::Bytes_t{31, 0, 0, 0, 0, 0, 0, 1});
    Import(db, Joined({W(OldId(L"A")), W(node), W(OldId(L"B")),
                       R(L"Walk", {OldId(L"A"), node, OldId(L"B")})}));
    // The node's record is needed to resolve the route, but it becomes a point between the vias:
    // two vias, three points in all, and two waypoints.
    EXPECT_EQ(db.wpt_size(), 2U);
    const Route_t& walk = db.rte_begin()->second;
    EXPECT_EQ(walk.via_size(), 2U);
    EXPECT_EQ(walk.total_size(), 3U);

    // A node that comes first stays a via point, so its waypoint is kept.
    Database_t first(Name_t(L"Trip"), 32);
    Import(first, Joined({W(node), W(OldId(L"B")), R(L"Walk", {node, OldId(L"B")})}));
    const Route_t& route = first.rte_begin()->second;
    ASSERT_EQ(route.via_size(), 2U);
    EXPECT_NE(first.wpt_find(route.via_begin()->WaypointId()), first.wpt_end());
}

class OldOverlays : public Import100to143
{
protected:
    // The image path starts as tiles/ plus the id, which lets tests see whether the import has
    // changed it.
    static test::OldGovl_t Tile(const std::wstring& id, std::int32_t state)
    {
        test::OldGovl_t tile;
        tile.id = id;
        tile.tileText = L"text";
        tile.downloadState = state;
        tile.imagePath = L"tiles/" + id;
        return tile;
    }
    // nameText ends up as the folder name below OcsOverlays when tiles are moved at 1.31; id is
    // the overlay's key.
    static test::OldOvl_t Jnx(const std::wstring& id, const std::wstring& nameText,
                              std::vector<std::wstring> tiles)
    {
        test::OldOvl_t overlay;
        overlay.id = id;
        overlay.jnx = true;
        overlay.extraFlag = true;
        overlay.texts[0] = nameText;
        overlay.ids = std::move(tiles);
        return overlay;
    }
    // Makes the parent folders first, since ofstream creates none. Tests depend on the file being
    // there, not on its content.
    static void Touch(const std::filesystem::path& path)
    {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << "tile";
    }

    const std::filesystem::path root = test::OverlayWorkspace();
};

TEST_F(OldOverlays, TilesAreCountedAndACompleteTileWithoutItsFileIsReset)
{
    const std::filesystem::path rootFolder = win::FsPath(JnxTile_t::RelativePathRoot());
    // Of the two tiles in state 4 only this one gets a file; the other must fall back to state 0.
    Touch(rootFolder / "tiles" / "count-here");
    const std::uint16_t v = 140;
    Import(db,
           Joined({Old('G', Tile(L"count-here", 4), v), Old('G', Tile(L"count-gone", 4), v),
                   Old('G', Tile(L"count-failed", 3), v),
                   Old('O', Jnx(L"Alps", L"n", {L"count-gone", L"count-here", L"count-failed"}), v),
                   Old('O', Jnx(L"Bern", L"n", {L"count-gone"}), v), X(L"EndOfFile", v)}),
           v);
    const JnxOverlayData_t& alps = db.jovl_find(JnxOverlayDataId_t(Name_t(L"Alps")))->second;
    // Three listed tiles: one finished with its file present, one failed with state 3, and one
    // reset that counts as neither.
    EXPECT_EQ(alps.TileCount(), 3);
    EXPECT_EQ(alps.FinishedTileCount(), 1);
    EXPECT_EQ(alps.FailedTileCount(), 1);
    EXPECT_EQ(alps.DownloadState(), 0);
    EXPECT_TRUE(alps.Flag());
    EXPECT_EQ(db.jdt_find(JnxTileId_t("count-gone"))->second.DownloadState(), 0);
    EXPECT_EQ(db.jdt_find(JnxTileId_t("count-here"))->second.DownloadState(), 4);
    // The reset tile counts only in the tile count of the later overlay.
    const JnxOverlayData_t& bern = db.jovl_find(JnxOverlayDataId_t(Name_t(L"Bern")))->second;
    EXPECT_EQ(bern.TileCount(), 1);
    EXPECT_EQ(bern.DownloadState(), 4);
    EXPECT_EQ(db.Changes().to_ulong(), 0b1010000000UL | 0b10000000UL);

    // A tile that no overlay lists makes the document invalid, even with its end record in place.
    Database_t orphan(Name_t(L"Trip"), 32);
    EXPECT_THROW(Import(orphan, Joined({Old('G', Tile(L"alone", 0), v), X(L"EndOfFile", v)}), v),
                 BadStream_t);
}

TEST_F(OldOverlays, At131TilesMoveUnderTheOverlayFolderButNeverOutOfTheRoot)
{
    const std::filesystem::path rootFolder = win::FsPath(JnxTile_t::RelativePathRoot());
    // The file is put in the second overlay's folder only, so it decides between the two overlays
    // that share the tile "moved".
    Touch(rootFolder / "OcsOverlays" / "second" / "moved");
    const std::uint16_t v = 131;
    Import(db,
           Joined({Old('G', Tile(L"moved", 0), v), Old('G', Tile(L"fallback", 0), v),
                   Old('G', Tile(L"..", 0), v), Old('G', Tile(L"escaping", 0), v),
                   Old('O', Jnx(L"A1", L"first", {L"moved", L"fallback"}), v),
                   Old('O', Jnx(L"A2", L"second", {L"moved"}), v),
                   Old('O', Jnx(L"A3", L"x", {L".."}), v),
                   Old('O', Jnx(L"A4", L"../../etc", {L"escaping"}), v), X(L"EndOfFile", v)}),
           v);
    const auto path = [&](const char* tile)
    { return db.jdt_find(JnxTileId_t(tile))->second.RelativeImagePath(); };
    // The first overlay is passed over because its folder lacks the file. The tile "fallback" has
    // no file there either, but goes to that folder as no other overlay lists it.
    EXPECT_EQ(path("moved"), L"OcsOverlays/second/moved");
    EXPECT_EQ(path("fallback"), L"OcsOverlays/first/fallback");
    // Dots in the tile id or in the overlay's name text keep the path as it was read.
    EXPECT_EQ(path(".."), L"tiles/..");
    EXPECT_EQ(path("escaping"), L"tiles/escaping");

    // At 1.32 the stored path is kept even though a file was put in the overlay's folder above.
    Database_t later(Name_t(L"Trip"), 32);
    Import(later,
           Joined({Old('G', Tile(L"moved", 0), 132),
                   Old('O', Jnx(L"A2", L"second", {L"moved"}), 132), X(L"EndOfFile", 132)}),
           132);
    EXPECT_EQ(later.jdt_find(JnxTileId_t("moved"))->second.RelativeImagePath(), L"tiles/moved");
}

TEST_F(OldOverlays, Below138RotatedGroundOverlaysWidenTheirKmlOverlay)
{
    test::OldGovl_t rotated;
    rotated.id = L"r";
    rotated.rotation = 45.0;
    test::OldGovl_t plain;
    plain.id = L"p";
    plain.north = 2;
    plain.south = 1.5;
    test::OldOvl_t withRotation;
    withRotation.id = L"Turned";
    withRotation.ids = {L"r", L"p"};
    test::OldOvl_t without = withRotation;
    without.id = L"Straight";
    without.ids = {L"p"};
    // 1.37 is the last version with the widening and 1.38 the first without, so the same records
    // show both sides.
    for (const std::uint16_t v : {std::uint16_t{137}, std::uint16_t{138}})
    {
        Database_t fresh(Name_t(L"Trip"), 32);
        Import(fresh,
               Joined({Old('G', rotated, v), Old('G', plain, v), Old('O', withRotation, v),
                       Old('O', without, v), X(L"EndOfFile", v)}),
               v);
        const auto box = [&](const wchar_t* name)
        { return fresh.kovl_find(KmlOverlayDataId_t(Name_t(name)))->second.Box(); };
        const geo::Box_t both =
            fresh.govl_find(KmlGroundOverlayId_t("r"))
                ->second.BoundingBox()
                .Union(fresh.govl_find(KmlGroundOverlayId_t("p"))->second.BoundingBox());
        // One expectation for both versions: the box equals the union of r and p at 1.37 and must
        // differ from it at 1.38.
        EXPECT_EQ(box(L"Turned").Equals(both), v == 137) << v;
        EXPECT_TRUE(box(L"Straight").IsEmpty()) << v;
        // One entry per link: Turned to r, Turned to p, Straight to p.
        EXPECT_EQ(fresh.GroundOverlayIndex().size(), 3U);
    }
}

TEST_F(OldOverlays, Below140EveryGroundOverlayTakesTheFirstKnownDrawOrderClamped)
{
    // Ground overlay "a" comes first in key order, "b" holds 60 unless "a" holds none.
    const struct
    {
        // At 1.39, 150 is clamped to 100 and -5 to 0 for both overlays, and with no draw order at
        // all both get 20. At 1.40 each keeps its own, 150 and 60.
        std::uint16_t version;
        glo::Optional_t<std::int32_t> first;
        std::int32_t a;
        std::int32_t b;
    } cases[] = {{139, 150, 100, 100}, {139, -5, 0, 0}, {139, {}, 20, 20}, {140, 150, 150, 60}};
    for (const auto& c : cases)
    {
        test::OldGovl_t a;
        a.id = L"a";
        a.drawOrder = c.first;
        test::OldGovl_t b;
        b.id = L"b";
        if (c.first.IsKnown())
            b.drawOrder = 60;
        Database_t fresh(Name_t(L"Trip"), 32);
        // b is written before a, which shows that key order and not record order picks the first
        // value.
        Import(fresh,
               Joined({Old('G', b, c.version), Old('G', a, c.version), X(L"EndOfFile", c.version)}),
               c.version);
        const auto order = [&](const char* id)
        { return fresh.govl_find(KmlGroundOverlayId_t(id))->second.DrawOrder().Value(); };
        EXPECT_EQ(order("a"), c.a) << c.version;
        EXPECT_EQ(order("b"), c.b) << c.version;
    }
}

TEST_F(OldOverlays, OverlaysNeedTheirTilesAndGroundOverlaysFrom128)
{
    for (const std::uint16_t v : {std::uint16_t{127}, std::uint16_t{128}})
    {
        test::OldOvl_t kml;
        kml.ids = {L"missing"};
        Database_t fresh(Name_t(L"Trip"), 32);
        const Bytes_t bytes = Joined({W(OldId(L"A")), Old('O', kml, v)});
        if (v == 127)
            EXPECT_THROW(Import(fresh, bytes, v), BadStream_t) << "box union finds it missing";
        else
            EXPECT_THROW(Import(fresh, bytes, v), BadStream_t);
        Database_t jnx(Name_t(L"Trip"), 32);
        // The overlay comes ahead of its tile: accepted at 1.27, where the tile may follow, and
        // refused at 1.28.
        const Bytes_t tiles =
            Joined({Old('O', Jnx(L"J", L"n", {L"t"}), v), Old('G', Tile(L"t", 0), v)});
        if (v == 127)
            EXPECT_NO_THROW(Import(jnx, tiles, v));
        else
            EXPECT_THROW(Import(jnx, tiles, v), BadStream_t);
    }
}

class Export100to143 : public Import100to143
{
protected:
    void SetUp() override
    {
        // Adds the six waypoints A to F that the tests below count on.
        test::AddRow(db);
        Route_t walk;
        walk.push_back(test::Via(L"A"), Path_t());
        // The old layout knows a route node by its feature id alone.
        walk.push_back(RouteNode_t(test::At(5, 5), glo::Optional_t<double>(),
                                   WaypointType_t::MapPoint, 1, 2, 3,
                                   ExtFeatureId_t(ExtFeatureId_t::Bytes_t{31, 0, 0, 0, 0, 0, 0, 1}),
                                   4, glo::TimeSpan_t(10.0), L"", Maneuver_t()),
                       Path_t());
        walk.push_back(test::Via(L"B"), Path_t());
        db.rte_insert_noAutoname(test::Named(L"Walk"), walk);
        db.trk_insert(test::TrackKey(L"Run"), test::Along({test::At(0, 0), test::At(10, 10)}));
        db.rt0_insert(Route0_t(test::Named(L"Walk"), true));
        db.map_insert(Map_t(7, L"Map", 1, L"Product", L"Area"));
        // No test below expects a record for this overlay, and it must be missing after the round
        // trip.
        db.kovl_insert(KmlOverlayDataId_t(Name_t(L"Lost")), KmlOverlayData_t(), {});
        db.transaction_complete();
    }
};

TEST_F(Export100to143, RecordsComeGroupedAndTheEndRecordFrom129)
{
    // Six waypoints and the routing node of the route give seven W records, ahead of the R that
    // refers to them.
    EXPECT_EQ(RecordTypes(Export(db, 109)), "WWWWWWWRT0LV");
    EXPECT_EQ(RecordTypes(Export(db, 129)), "WWWWWWWRT0LVX");
}

TEST_F(Export100to143, ExportAndImportRoundTrip)
{
    for (const std::uint16_t v : {std::uint16_t{109}, std::uint16_t{129}})
    {
        Database_t back(Name_t(L"Trip"), 32);
        Import(back, Export(db, v), v);
        std::vector<std::wstring> names;
        for (auto entry = back.wpt_begin(); entry != back.wpt_end(); ++entry)
        {
            names.push_back(entry->first.Name());
            EXPECT_TRUE(entry->second.Position() == db.wpt_find(entry->first)->second.Position());
        }
        // The node's W record serves the route and adds no seventh name.
        EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"B", L"C", L"D", L"E", L"F"}));
        ASSERT_EQ(back.rte_size(), 1U);
        const Route_t& walk = back.rte_begin()->second;
        EXPECT_EQ(back.rte_begin()->first.Name(), L"Walk");
        EXPECT_EQ(walk.via_size(), 2U);
        EXPECT_EQ(walk.total_size(), 3U);
        EXPECT_EQ(back.trk_begin()->second.size(), 2U);
        EXPECT_EQ(back.rt0().front().RouteId().Name(), L"Walk");
        EXPECT_EQ(back.maps().size(), 1U);
        EXPECT_TRUE(back.kovl_empty());
    }
}

} // namespace
} // namespace odb
