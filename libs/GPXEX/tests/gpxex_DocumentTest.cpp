// What GPX documents share: link addresses and storing a read waypoint beside those stored.
#include "GPXEX/gpxex_Document11.h"

#include "ODB/database/odb_Database.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using namespace gpxex;
using Type = odb::WaypointType_t;

TEST(Document, LinksBecomeValidUriReferencesOrNothing)
{
    const Document11_t document(WriteExtensionMode_t::Both);
    // Backslashes become slashes and a space becomes %20, its byte value in hex. The web address
    // has to come out unchanged: escaping its "?", "=" or "#" would alter its meaning.
    const struct
    {
        const wchar_t* text;
        const wchar_t* address; // null: none
    } cases[] = {
        {L"/Users/me/My Photo.jpg", L"/Users/me/My%20Photo.jpg"},
        {L"C:\\Photos\\a.jpg", L"C:/Photos/a.jpg"},
        {L"dir\\sub dir\\b.jpg", L"dir/sub%20dir/b.jpg"},
        {L"http://www.example.com/a?b=c#d", L"http://www.example.com/a?b=c#d"},
        {L"relative/path.jpg", L"relative/path.jpg"},
        {L"", nullptr},
    };
    for (const auto& c : cases)
    {
        const glo::Optional_t<std::wstring> address = document.GetLinkAsUrl(c.text);
        // Ends the test on a mismatch, because Value() below needs a known address. An empty text
        // gives no address instead of an empty one.
        ASSERT_EQ(address.IsKnown(), c.address != nullptr) << c.text;
        if (c.address)
        {
            EXPECT_EQ(address.Value(), c.address) << c.text;
        }
    }
}

class SaveWaypointTest : public ::testing::Test
{
protected:
    // Latitude and longitude are raw semicircle counts, not degrees. The longitude and the
    // description are fixed, so two calls with equal arguments give waypoints that count as the
    // same place.
    static odb::Waypoint_t At(std::int32_t lat, glo::Optional_t<double> altitude = {})
    {
        odb::Waypoint_t waypoint(geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(7)));
        waypoint.Description(L"pier");
        waypoint.Altitude(altitude);
        return waypoint;
    }
    WaypointRecord_t Record(const wchar_t* name, Type::Type_t type, const odb::Waypoint_t& waypoint)
    {
        return {odb::WaypointId_t(odb::Name_t(name), type), waypoint};
    }
    // Returns the name of the entry the record ended up in, which may be one that was stored
    // before or a new one with a number.
    std::wstring Save(const wchar_t* name, Type::Type_t type, const odb::Waypoint_t& waypoint)
    {
        return mDocument.SaveWaypointToDB(*mDatabase, Record(name, type, waypoint))->first.Name();
    }
    // Every stored name with its type.
    std::wstring Table() const
    {
        // Entries come in the order of the database, which ignores case: dock1 stands between Dock
        // and Dock2. In the expected texts 0 is a user waypoint, 1 an airport, 8 a map point, 9 a
        // map area and 17 a geocache.
        std::wstring text;
        for (auto entry = mDatabase->wpt_begin(); entry != mDatabase->wpt_end(); ++entry)
            text +=
                entry->first.Name() + L":" + std::to_wstring(entry->first.Type().Value()) + L" ";
        return text;
    }

    // A new database drops all entries, so a case cannot see the names that an earlier one used
    // up.
    void Reset() { mDatabase = std::make_unique<odb::Database_t>(odb::Name_t(L"Auto"), 32); }

    Document11_t mDocument{WriteExtensionMode_t::Both};
    std::unique_ptr<odb::Database_t> mDatabase =
        std::make_unique<odb::Database_t>(odb::Name_t(L"Auto"), 32);
};

TEST_F(SaveWaypointTest, UserWaypointsAreKeptWhenEqualElseNumbered)
{
    EXPECT_EQ(Save(L"Dock", Type::UserWaypoint, At(1)), L"Dock");
    EXPECT_EQ(Save(L"dock", Type::UserWaypoint, At(2)), L"dock1");
    // Equal in content to the first Dock, so that entry is returned and nothing is added, although
    // the case of the name and the type differ.
    EXPECT_EQ(Save(L"DOCK", Type::GeotaggedPhoto, At(1)), L"Dock");
    // Differs from the stored Dock. The number 1 is taken by dock1, as names are compared without
    // regard to case, so 2 is next.
    EXPECT_EQ(Save(L"Dock", Type::UserWaypoint, At(3)), L"Dock2");
    // Waypoints without a name are not merged: both get a number of their own, although their
    // contents are equal.
    EXPECT_EQ(Save(L"", Type::UserWaypoint, At(1)), L"Auto001");
    EXPECT_EQ(Save(L"", Type::UserWaypoint, At(1)), L"Auto002");
    EXPECT_EQ(Table(), L"Auto001:0 Auto002:0 Dock:0 dock1:0 Dock2:0 ");
}

TEST_F(SaveWaypointTest, UserWaypointOverMapPointTakesItsEntryOrPushesItAside)
{
    // Altitudes 0.8 m apart still count as the same place, 1.5 m do not. A differing user waypoint
    // takes the name and the map point moves to Dock1, but an airport keeps its name and the new
    // waypoint is numbered.
    const struct
    {
        const char* name;
        Type::Type_t stored;
        double storedAltitude;
        Type::Type_t read;
        double readAltitude;
        const wchar_t* result;
        const wchar_t* table;
        const wchar_t* resultCity; // the stored map point's fields stay
    } cases[] = {
        {"same place, 0.8 m", Type::MapPoint, 10.0, Type::UserWaypoint, 10.8, L"DOCK", L"DOCK:0 ",
         L"kept"},
        {"map line, same place", Type::MapLine, 10.0, Type::Geocache, 10.0, L"DOCK", L"DOCK:17 ",
         L"kept"},
        {"different, 1.5 m", Type::MapPoint, 10.0, Type::UserWaypoint, 11.5, L"DOCK",
         L"DOCK:0 Dock1:8 ", L""},
        {"map over map, same place", Type::MapPoint, 10.0, Type::MapArea, 10.0, L"Dock", L"Dock:8 ",
         L"kept"},
        {"map over map, different", Type::MapPoint, 10.0, Type::MapArea, 20.0, L"DOCK1",
         L"Dock:8 DOCK1:9 ", L""},
        {"route-only type, same place", Type::Airport, 10.0, Type::UserWaypoint, 10.0, L"Dock",
         L"Dock:1 ", L"kept"},
        {"route-only type, different", Type::Airport, 10.0, Type::UserWaypoint, 30.0, L"DOCK1",
         L"Dock:1 DOCK1:0 ", L""},
    };
    for (const auto& c : cases)
    {
        Reset();
        odb::Waypoint_t map = At(1, c.storedAltitude);
        // Set on the stored waypoint only, so the city shows whether the fields of the entry
        // survived. The spelling, Dock or DOCK, likewise shows whose name was kept.
        map.City(L"kept");
        mDatabase->wpt_insert(odb::WaypointId_t(odb::Name_t(L"Dock"), c.stored), map);
        EXPECT_EQ(Save(L"DOCK", c.read, At(1, c.readAltitude)), c.result) << c.name;
        EXPECT_EQ(Table(), c.table) << c.name;
        // Looks up by the type that was read even where the stored type stays, as for the map area
        // that leaves Dock:8. It thus relies on wpt_find reaching the entry under that other type.
        EXPECT_EQ(
            mDatabase->wpt_find(odb::WaypointId_t(odb::Name_t(c.result), c.read))->second.City(),
            c.resultCity)
            << c.name;
    }
}

TEST_F(SaveWaypointTest, SamePlaceNeedsEqualDescriptionSymbolLinksAndAltitudePresence)
{
    const auto differs = [](auto change)
    {
        odb::Waypoint_t waypoint = At(1, 10.0);
        change(waypoint);
        return waypoint;
    };
    // Each variant changes one property and leaves the rest equal, so a comparison that skipped it
    // would show. "Pier" against "pier" makes the description case-sensitive, and the fourth takes
    // the altitude away altogether.
    const odb::Waypoint_t variants[] = {
        differs([](odb::Waypoint_t& w) { w.Description(L"Pier"); }),
        differs([](odb::Waypoint_t& w) { w.Symbol(0); }),
        differs([](odb::Waypoint_t& w) { w.AddLinks(odb::Links_t({L"a"})); }),
        differs([](odb::Waypoint_t& w) { w.Altitude({}); }),
        differs([](odb::Waypoint_t& w)
                { w.Position(geo::Position_t(geo::Semicircle_t(2), geo::Semicircle_t(7))); }),
    };
    for (const odb::Waypoint_t& variant : variants)
    {
        Reset();
        mDatabase->wpt_insert(odb::WaypointId_t(odb::Name_t(L"Dock"), Type::MapPoint), At(1, 10.0));
        Save(L"Dock", Type::UserWaypoint, variant);
        // Dock1:8 is the proof of a difference: the map point was pushed aside. Had the variant
        // counted as the same place, it would have taken over the entry and left "Dock:0 " alone.
        EXPECT_EQ(Table(), L"Dock:0 Dock1:8 ");
    }
}
} // namespace
