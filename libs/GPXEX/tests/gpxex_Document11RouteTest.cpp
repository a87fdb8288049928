// Routes through GPX 1.1: via and shaping points, the profile a route reads with, route nodes
// from "rpt" points, the written extensions, and the round trip.
#include "GPXEX/gpxex_Document11.h"

#include "GPXEX/gpxex_DocumentFactory.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"
#include "PRO/pro_ProfileManager.h"
#include "THR/thr_CancelRequested.h"

#include "gpxex_TestDom.h"
#include "gpxex_TestGpx.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <regex>
#include <sstream>
#include <string>

namespace
{
using namespace gpxex;
using namespace gpxex::test;
using Prefs_t = odb::RoutePreferencesIntf_t;

// Profiles 0 to 13 with their ids as vehicle types, and 1000 of type 7 (Hiking); the current
// profile is 3. Every profile but 6 routes automatically with the test's types.
class FakeProfiles_t : public pro::ProfileManager_t
{
public:
    // The manager that was installed before is kept and put back by the destructor, so instances
    // must end in the reverse order of their creation.
    FakeProfiles_t() : mBefore(pro::InstallProfileManager(this)) {}
    ~FakeProfiles_t() override { pro::InstallProfileManager(mBefore); }
    // A copy would put the former manager back when it ends, while the original is still in use.
    FakeProfiles_t(const FakeProfiles_t&) = delete;
    FakeProfiles_t& operator=(const FakeProfiles_t&) = delete;

    int CurrentProfileId() const override { return 3; }
    bool ProfileExists(int id) const override { return (id >= 0 && id <= 13) || id == 1000; }
    pro::ProfileVehicleType_t VehicleType(int id) const override
    {
        // Profile 1000 is the one whose id differs from its vehicle type, which shows whether code
        // looks up a name by the type or by the id.
        return static_cast<pro::ProfileVehicleType_t>(id == 1000 ? 7 : id);
    }
    odb::RoutePreferences_t Preferences(int id) const override
    {
        odb::RoutePreferences_t preferences;
        // 6 is the profile that direct routes read with in these tests, so it must not route
        // automatically.
        preferences.UseAutoroute(id != 6);
        preferences.CalcType(calcType);
        preferences.ElevationType(Prefs_t::MinimizeAscent);
        return preferences;
    }

    // Public and changeable, so that a test can alter what the profiles prefer between two writes.
    Prefs_t::CalcType_t calcType = Prefs_t::ShorterDistance;

private:
    pro::ProfileManager_t* mBefore;
};

// The extensions text goes in as it stands and must already be a whole extensions element, as Ext
// makes it. It comes after the name, as the GPX schema orders a point's children.
std::string Rtept(const std::string& name, const std::string& lat, const std::string& lon,
                  const std::string& extensions = "")
{
    return "<rtept lat=\"" + lat + "\" lon=\"" + lon + "\"><name>" + name + "</name>" + extensions +
           "</rtept>";
}

std::string ViaPoint(const std::string& mode, const std::string& more = "")
{
    return "<trp:ViaPoint>" + more + "<trp:CalculationMode>" + mode +
           "</trp:CalculationMode></trp:ViaPoint>";
}

std::string Mode(const std::string& mode)
{
    return "<vptm:ViaPointTransportationMode><vptm:TransportationMode>" + mode +
           "</vptm:TransportationMode></vptm:ViaPointTransportationMode>";
}

std::string Trip(const std::string& mode)
{
    return "<trp:Trip><trp:TransportationMode>" + mode + "</trp:TransportationMode></trp:Trip>";
}

// The v3 RouteExtension.
std::string RouteExt(const std::string& autoNamed, const std::string& color = "")
{
    // An empty colour leaves the element out, and such a route then reads with colour 14.
    return "<gpxx:RouteExtension><gpxx:IsAutoNamed>" + autoNamed + "</gpxx:IsAutoNamed>" +
           (color.empty() ? "" : "<gpxx:DisplayColor>" + color + "</gpxx:DisplayColor>") +
           "</gpxx:RouteExtension>";
}

std::string RoutePoint(const std::string& content)
{
    return "<gpxx:RoutePointExtension>" + content + "</gpxx:RoutePointExtension>";
}

std::string Subclass(const std::string& hex)
{
    return "<gpxx:Subclass>" + hex + "</gpxx:Subclass>";
}

std::string Rpt(const std::string& lat, const std::string& lon, const std::string& hex = "")
{
    // Without hex digits the point has no Subclass and only shapes the leg; with link or shaping
    // ids it becomes a route node.
    return "<gpxx:rpt lat=\"" + lat + "\" lon=\"" + lon + "\">" +
           (hex.empty() ? "" : Subclass(hex)) + "</gpxx:rpt>";
}

// Valid ids of a shaping point (extended id kind 13) and of a link (kind 31, class 0x123 with
// subclass 2).
const std::string gcShapingIds = "000001000000010000000DFFFFFFFFFFFFFF";
// In the Subclass byte order this is class 0x1123, map id 0x01020304 = 16909060, link id
// 0x0A0B0C0D = 168496141 and kind 0x1F = 31. These strings must stay above gcNodes, which is built
// from them at start-up, since the objects of one source file are initialised in the order of
// their definition.
const std::string gcLinkIds = "2311040302010D0C0B0A1F01020304050607";
// The bytes that default map ids encode to: class and map id zero, link id and extended id all
// ones.
const std::string gcUnsetIds = "000000000000FFFFFFFFFFFFFFFFFFFFFFFF";

std::string Degrees(const geo::Position_t& position)
{
    // Four fixed decimals make 1.003 print as 1.0030 and hide the last-digit noise of the
    // position's conversion.
    std::ostringstream out;
    out << std::fixed << std::setprecision(4) << position.LatDegrees() << ','
        << position.LonDegrees();
    return out.str();
}

// Name (* when auto-named), colour, profile, named road, then per via point its name, type,
// profile, times and stop, and per route node its position, class, map and link ids and the
// number of points of its leg.
std::string RouteSummary(const odb::RouteId_t& key, const odb::Route_t& route)
{
    std::ostringstream out;
    out << glo::Utf8(key.Name()) << (key.AutoName() ? "*" : "") << " c=" << route.Color()
        << " p=" << route.ProfileId();
    if (route.NamedRoad().IsKnown())
        out << " road=" << glo::Utf8(route.NamedRoad().Value().Name()) << '/'
            << route.NamedRoad().Value().Id() << '/' << route.NamedRoad().Value().ProductId();
    out << " |";
    for (const odb::Route_t::Segment_t& segment : route.Segments())
    {
        const odb::RouteWaypoint_t& via = segment.via;
        out << ' ' << glo::Utf8(via.WaypointId().Name()) << ':' << via.ViaType();
        // Each optional value is printed with its own mark and only when known, so an expected
        // text also proves that the others are absent.
        if (via.ProfileId().IsKnown())
            out << ":p" << via.ProfileId().Value();
        if (via.ArrivalTime().IsKnown())
            out << ":arr" << via.ArrivalTime().Value().Get();
        if (via.DepartureTime().IsKnown())
            out << ":dep" << via.DepartureTime().Value().Get();
        if (via.Layover().IsKnown())
            out << ":stop" << via.Layover().Value().Seconds();
        for (const odb::RouteNode_t& node : segment.nodes)
            out << " [" << Degrees(node.Position()) << " c" << node.LinkType() << " m"
                << node.MapId() << " l" << node.LinkId() << " e"
                << static_cast<int>(node.ExtFeatureId().Kind()) << " leg"
                << node.Path().Polyline().size() << ']';
    }
    return out.str();
}

std::string Routes(const odb::Database_t& database)
{
    // One line for each route in the database's own order, not the order of the file, which is
    // what two databases are compared by.
    std::string text;
    for (auto entry = database.rte_begin(); entry != database.rte_end(); ++entry)
        text += RouteSummary(entry->first, entry->second) + "\n";
    return text;
}

std::string Waypoints(const odb::Database_t& database)
{
    std::string text;
    // Each waypoint gives its name, type, display mode, destination map id and shaping map id.
    // "P:8:0:0:1" is thus a waypoint of type 8 without a destination map id and with shaping map
    // id 1.
    for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
        text += glo::Utf8(entry->first.Name()) + ":" + std::to_string(entry->first.Type().Value()) +
                ":" + std::to_string(entry->second.DisplayMode()) + ":" +
                std::to_string(entry->second.DestinationMapIds().MapId()) + ":" +
                std::to_string(entry->second.ShapingMapIds().MapId()) + " ";
    return text;
}

// The "rpt" points written, in order: N and the Subclass, or S, each with its latitude.
std::string WrittenRpts(const std::string& gpx)
{
    // The latitude has to be the first attribute. Group 4 holds the hex digits and matches only
    // when a Subclass follows the start tag directly; group 3 is the whole optional element around
    // it.
    static const std::regex rpt("<gpxx:rpt lat=\"([-0-9.]+)\"[^>]*?(/?)>(\\s*<gpxx:Subclass>"
                                "([0-9A-F]*)</gpxx:Subclass>)?");
    std::string text;
    for (auto match = std::sregex_iterator(gpx.begin(), gpx.end(), rpt);
         match != std::sregex_iterator(); ++match)
    {
        std::ostringstream lat;
        // The latitude is parsed and printed again, so the result doesn't depend on how many
        // digits the writer puts out.
        lat << std::fixed << std::setprecision(4) << std::stod((*match)[1]);
        text += (*match)[4].matched ? "N" + (*match)[4].str() + "@" : "S@";
        text += lat.str() + " ";
    }
    return text;
}

class Document11RouteTest : public ::testing::Test
{
protected:
    // Records are added to what the database already holds, so several calls build up one
    // database. Each call writes in.gpx anew.
    void Read(const std::string& body, odb::Database_t& database)
    {
        ReadDatabaseFromDocument(mScratch.Write("in.gpx", Gpx11WithExtensions(body)), mNever,
                                 database);
    }
    std::string Written(const odb::Database_t& database) const
    {
        std::ostringstream out;
        WriteDocument(out, database, mNever, WriteExtensionMode_t::Both);
        return out.str();
    }

    // Declared first, so the fake manager is installed before the database is made and is removed
    // only after the database is gone.
    FakeProfiles_t mProfiles;
    tst::ScratchFolder_t mScratch;
    odb::Database_t mDatabase{odb::Name_t(L"Auto"), 32};
    thr::CancelRequestedFunctor_t mNever{nullptr};
};

TEST_F(Document11RouteTest, RoutePointsDecideViaTypesAndTheRouteProfile)
{
    // Neither A nor C has extensions. A route made of such points alone reads as direct.
    const std::string a = Rtept("A", "1", "1");
    const std::string c = Rtept("C", "1.01", "1.01");
    // The odd capitals check that the calculation mode is compared without regard to case.
    const std::string direct = ViaPoint("dIrEcT") + Mode("Hiking");
    const std::string faster = ViaPoint("FasterTime");
    // In the expected text p=3 is the current profile, p=6 the direct one and p=14 the mix of two
    // modes, while Hiking gives 7 and Walking gives 3. A ":p7" after a point is that point's own
    // profile. The first and last points stay via points (":0") even when marked as shaping
    // points. Direct legs with modes keep each point's profile under p=6, and direct legs without
    // modes fall back to the Trip's mode, then to the current profile.
    const struct
    {
        const char* name;
        std::string rte;
        std::string routes;
    } cases[] = {
        {"no rtept stores nothing", "<name>R</name>", ""},
        {"a single point is a via point",
         "<name>R</name>" +
             Rtept("A", "1", "1", Ext("<trp:ShapingPoint/>" + RoutePoint(Subclass(gcShapingIds)))),
         "R c=14 p=3 | A:0\n"},
        {"ViaPoint wins over shaping ids",
         "<name>R</name>" + a +
             Rtept("B", "1.005", "1.005", Ext(faster + RoutePoint(Subclass(gcShapingIds)))) + c,
         "R c=14 p=3 | A:0 B:0 C:0\n"},
        {"shaping ids make a shaping point",
         "<name>R</name>" + a +
             Rtept("B", "1.005", "1.005", Ext(RoutePoint(Subclass(gcShapingIds)))) + c,
         "R c=14 p=3 | A:0 B:1 C:0\n"},
        {"ShapingPoint marks inner points only",
         "<name>R</name>" + a + Rtept("B", "1.005", "1.005", Ext("<trp:ShapingPoint/>")) +
             Rtept("C", "1.01", "1.01", Ext("<trp:ShapingPoint/>")),
         "R c=14 p=3 | A:0 B:1 C:0\n"},
        {"no extensions: direct", "<name>R</name>" + a + c, "R c=14 p=6 | A:0 C:0\n"},
        {"Direct legs with modes: direct",
         "<name>R</name>" + Rtept("A", "1", "1", Ext(direct)) +
             Rtept("C", "1.01", "1.01", Ext(ViaPoint("Direct") + Mode("Walking"))),
         "R c=14 p=6 | A:0:p7 C:0:p3\n"},
        {"Direct legs without modes take the Trip's",
         "<name>R</name>" + Ext(Trip("Hiking")) + Rtept("A", "1", "1", Ext(ViaPoint("Direct"))) +
             Rtept("C", "1.01", "1.01", Ext(ViaPoint("Direct"))),
         "R c=14 p=7 | A:0 C:0\n"},
        {"Direct legs without modes or Trip: current profile",
         "<name>R</name>" + Rtept("A", "1", "1", Ext(ViaPoint("Direct"))) + c,
         "R c=14 p=3 | A:0 C:0\n"},
        {"two modes mix",
         "<name>R</name>" + Rtept("A", "1", "1", Ext(faster + Mode("Hiking"))) +
             Rtept("C", "1.01", "1.01", Ext(faster + Mode("Walking"))),
         "R c=14 p=14 | A:0:p7 C:0:p3\n"},
        {"one mode thrice",
         "<name>R</name>" + Ext(Trip("hiking")) +
             Rtept("A", "1", "1", Ext(faster + Mode("Hiking"))) +
             Rtept("C", "1.01", "1.01", Ext(faster + Mode("HIKING"))),
         "R c=14 p=7 | A:0:p7 C:0:p7\n"},
        {"unknown modes are ignored",
         "<name>R</name>" + Ext(Trip("Skating")) +
             Rtept("A", "1", "1", Ext(faster + Mode("Skating"))) + c,
         "R c=14 p=3 | A:0 C:0\n"},
        {"colour", "<name>R</name>" + Ext(RouteExt("false", "Red")) + a + c,
         "R c=10 p=6 | A:0 C:0\n"},
        {"v2 IsAutoNamed wins",
         "<name>Named</name>" +
             Ext(RouteExt("false") + "<gpxx2:RouteExtension><gpxx2:IsAutoNamed>true"
                                     "</gpxx2:IsAutoNamed></gpxx2:RouteExtension>") +
             a + c,
         "A to C* c=14 p=6 | A:0 C:0\n"},
        {"v3 IsAutoNamed", Ext(RouteExt("true")) + a + c, "A to C* c=14 p=6 | A:0 C:0\n"},
    };
    // From here on c is the case and hides the route point of the same name that the table was
    // built with.
    for (const auto& c : cases)
    {
        // A fresh database for each case keeps the names A, B and C from being found already
        // taken.
        odb::Database_t database(odb::Name_t(L"Auto"), 32);
        Read("<rte>" + c.rte + "</rte>", database);
        EXPECT_EQ(Routes(database), c.routes) << c.name;
        // A route without points must not leave a waypoint behind either.
        if (c.routes.empty())
        {
            EXPECT_EQ(Waypoints(database), "") << c.name;
        }
    }
}

TEST_F(Document11RouteTest, RoutePointsAreStoredAsMapPointsOrReuseWaypoints)
{
    // The lower-case "w" lies where W does and reuses it, as names match without regard to case.
    // The second P and the last W lie elsewhere than their namesakes and become P1 and W1.
    Read("<wpt lat=\"1\" lon=\"1\"><name>W</name></wpt><rte><name>R</name>" +
             Rtept("w", "1", "1", Ext(RoutePoint(Subclass(gcLinkIds)))) +
             Rtept("P", "2", "2", Ext(RoutePoint(Subclass(gcShapingIds)))) + Rtept("P", "3", "3") +
             Rtept("W", "4", "4") + "</rte>",
         mDatabase);
    // W keeps its type and display mode and gains map ids; new points are map points shown
    // by their symbol only, numbered when the name is taken at another place.
    EXPECT_EQ(Waypoints(mDatabase), "P:8:0:0:1 P1:8:0:0:0 W:0:1:16909060:0 W1:8:0:0:0 ");
    // P is a shaping point because of its ids, and the link ids on "w" leave W a via point.
    EXPECT_EQ(Routes(mDatabase), "R c=14 p=3 | W:0 P:1 P1:0 W1:0\n");
}

// S1 S2 N1 S3 N2 S4: N1 is reached through S1 and S2, N2 through S3, S4 is dropped.
const std::string gcNodes =
    "<rte><name>R</name>" +
    Rtept(
        "A", "1", "1",
        Ext(RoutePoint(Rpt("1.001", "1") + Rpt("1.002", "1") + Rpt("1.003", "1", gcLinkIds) +
                       Rpt("1.004", "1") + Rpt("1.005", "1", gcShapingIds) + Rpt("1.006", "1")))) +
    Rtept("B", "1.01", "1") + "</rte>";

TEST_F(Document11RouteTest, AutoroutePointsBecomeNodesAndWriteBackWithoutTheFirstLeg)
{
    // A node's leg counts the points leading to it and the node itself: S1, S2 and N1 make leg3,
    // S3 and N2 make leg2.
    Read(gcNodes, mDatabase);
    EXPECT_EQ(Routes(mDatabase), "R c=14 p=3 | A:0 [1.0030,1.0000 c291 m16909060 l168496141 e31 "
                                 "leg3] [1.0050,1.0000 c0 m1 l1 e13 leg2] B:0\n");
    EXPECT_EQ(mDatabase.rte_begin()->second.via_front().Path().Polyline().size(), 4U);

    // N1 without its subclass bits, S3, N2; the leg to N1 and N2's short direct leg give no
    // points, and A and B have unset ids.
    const std::string written = Written(mDatabase);
    // The class 0x1123 loses the subclass bits 2 << 11 and goes out as 0x0123, bytes 23 01. The
    // map, link and extended ids are unchanged.
    EXPECT_EQ(WrittenRpts(written), "N2301040302010D0C0B0A1F01020304050607@1.0030 S@1.0040 "
                                    "N000001000000010000000DFFFFFFFFFFFFFF@1.0050 ");
    // This is A, whose unset Subclass is followed by the inner points. The next search is B, where
    // the extension ends right after it.
    EXPECT_TRUE(
        std::regex_search(written, std::regex("<gpxx:RoutePointExtension[^>]*>\\s*"
                                              "<gpxx:Subclass>" +
                                              gcUnsetIds + "</gpxx:Subclass>\\s*<gpxx:rpt")));
    EXPECT_TRUE(std::regex_search(written, std::regex("<gpxx:Subclass>" + gcUnsetIds +
                                                      "</gpxx:Subclass>\\s*"
                                                      "</gpxx:RoutePointExtension>")));
}

// An auto-named route with times, a stop, a named road, a shaping point and two modes.
const std::string gcTimed =
    "<rte>" + Ext(RouteExt("true", "DarkCyan") + Trip("walking")) +
    Rtept("A", "1", "1",
          Ext("<trp:ViaPoint><trp:DepartureTime>2024-05-01T10:00:00Z</trp:DepartureTime>"
              "<trp:StopDuration>PT15M</trp:StopDuration>"
              "<trp:CalculationMode>FasterTime</trp:CalculationMode>"
              "<trp:NamedRoad><trp:Name>Trail</trp:Name><trp:Id>5</trp:Id>"
              "<trp:ProductId>6</trp:ProductId></trp:NamedRoad></trp:ViaPoint>" +
              Mode("Walking"))) +
    Rtept("B", "1.01", "1", Ext("<trp:ShapingPoint/>")) +
    Rtept("C", "1.02", "1",
          Ext("<trp:ViaPoint><trp:ArrivalTime>2024-05-01T12:00:00+02:00"
              "</trp:ArrivalTime></trp:ViaPoint>")) +
    "</rte>";

TEST_F(Document11RouteTest, ViaPointsWriteTheirTimesPreferencesAndModes)
{
    // The arrival at 12:00+02:00 and the departure at 10:00Z are the same moment, and PT15M is a
    // stop of 900 s. The lower-case Trip mode and A's own mode both name profile 3.
    Read(gcTimed, mDatabase);
    // 10:00 UTC on 1 May 2024, both.
    EXPECT_EQ(Routes(mDatabase), "A to C* c=7 p=3 road=Trail/5/6 | A:0:p3:dep1714557600:stop900 "
                                 "B:1 C:0:arr1714557600\n");
    const odb::Route_t& route = mDatabase.rte_begin()->second;

    // The file said FasterTime, yet ShorterDistance is expected: the calculation mode isn't kept
    // from reading but taken from the preferences of the profile when writing.
    std::string written = Written(mDatabase);
    for (const char* part :
         {"<trp:DepartureTime>2024-05-01T10:00:00Z</trp:DepartureTime>", "<trp:StopDuration>",
          "<trp:CalculationMode>ShorterDistance</trp:CalculationMode>",
          "<trp:ElevationMode>MinimizeAscent</trp:ElevationMode>", "<trp:Name>Trail</trp:Name>",
          "<vptm:TransportationMode>Walking</vptm:TransportationMode>", "<trp:ShapingPoint ",
          "<gpxx:DisplayColor>DarkCyan</gpxx:DisplayColor>"})
        EXPECT_NE(written.find(part), std::string::npos) << part;
    EXPECT_TRUE(std::regex_search(
        written, std::regex("<trp:Trip[^>]*>\\s*<trp:TransportationMode>Walking<")));

    // A calculation type outside the table is left out; the rest is written.
    mProfiles.calcType = static_cast<Prefs_t::CalcType_t>(7);
    // The same database is written again without a new read, as the preferences are asked for at
    // each write.
    written = Written(mDatabase);
    EXPECT_EQ(written.find("<trp:CalculationMode>"), std::string::npos);
    EXPECT_NE(written.find("<trp:ElevationMode>MinimizeAscent</trp:ElevationMode>"),
              std::string::npos);
    // A value other than the first one, so that the search below can't be met by an old
    // preference.
    mProfiles.calcType = Prefs_t::FasterTime;

    // A direct route in colour 0: only the via point with a routing profile of its own is
    // calculated; no Trip (direct has no mode), "Magenta".
    odb::RouteId_t key = mDatabase.rte_begin()->first;
    // The key and the route are copied before the update, so the entry being replaced isn't also
    // its own source.
    odb::Route_t direct(route);
    direct.ProfileId(odb::Route_t::gcDirectProfileId);
    // Colour 0 has no entry in the colour table; it is written with the name of colour 14.
    direct.Color(0);
    mDatabase.rte_update(key, direct);
    written = Written(mDatabase);
    EXPECT_NE(written.find("<trp:CalculationMode>FasterTime</trp:CalculationMode>"),
              std::string::npos);
    EXPECT_NE(written.find("<trp:CalculationMode>Direct</trp:CalculationMode>"), std::string::npos);
    // The space after the name matches a start tag with attributes, such as the namespace declared
    // on it, and no longer name that begins alike.
    EXPECT_EQ(written.find("<trp:Trip "), std::string::npos);
    EXPECT_NE(written.find("<gpxx:DisplayColor>Magenta</gpxx:DisplayColor>"), std::string::npos);

    // A route of profile 1000, whose vehicle type is 7: the Trip names Hiking.
    direct.ProfileId(1000);
    // The id 1000 has no name of its own, so Hiking can only come from its vehicle type.
    mDatabase.rte_update(key, direct);
    EXPECT_NE(Written(mDatabase).find("<trp:TransportationMode>Hiking</trp:TransportationMode>"),
              std::string::npos);
}

TEST_F(Document11RouteTest, ThreeRoutesRoundTrip)
{
    // F has link ids of its own. The point at 10.1 only shapes the leg to the node at 10.2, and G
    // lies 0.8 degrees beyond that node.
    const std::string far =
        "<rte><name>Far</name>" + Ext(RouteExt("false", "Red") + Trip("Walking")) +
        Rtept("F", "10", "10",
              Ext(ViaPoint("FasterTime") + RoutePoint(Subclass(gcLinkIds) + Rpt("10.1", "10") +
                                                      Rpt("10.2", "10", gcLinkIds)))) +
        Rtept("G", "11", "10", Ext(ViaPoint("FasterTime"))) + "</rte>";
    Read(gcNodes + far + gcTimed, mDatabase);
    const std::string routes = Routes(mDatabase);
    // The test stops here when a route is missing, since the comparisons below would only repeat
    // that failure.
    ASSERT_EQ(mDatabase.rte_size(), 3U) << routes;

    // The file read back is compared with the stored records, not with the first text, because
    // reading already drops points such as S4.
    const std::string written = Written(mDatabase);
    // Far's long direct leg after its last node goes out as inner points.
    EXPECT_NE(WrittenRpts(written).find("@10.2000 S@"), std::string::npos);
    // A second, empty database, so that no name is numbered on account of the records from the
    // first read.
    odb::Database_t back(odb::Name_t(L"Auto"), 32);
    ReadDatabaseFromDocument(mScratch.Write("out.gpx", written), mNever, back);
    EXPECT_EQ(Routes(back), routes);
    EXPECT_EQ(Waypoints(back), Waypoints(mDatabase));
}

// A read into a database maps the waypoints and route points as the file streams by, a read
// of the tree maps them from the tree: both store the same records, and a via point time
// before 1970 fails both alike, after the same records.
TEST_F(Document11RouteTest, StreamedPointsAreStoredAsTheTreesAre)
{
    // The two names differ only in case and lie apart, so both ways of reading have to settle the
    // same clash before the route refers to them.
    const std::string waypoints = "<wpt lat=\"1\" lon=\"1\"><name>W</name></wpt>"
                                  "<wpt lat=\"5\" lon=\"5\"><name>w</name></wpt>";
    const std::string reused = "<rte><name>Reuse</name>" +
                               Rtept("w", "1", "1", Ext(RoutePoint(Subclass(gcLinkIds)))) +
                               Rtept("P", "2", "2", Ext(RoutePoint(Subclass(gcShapingIds)))) +
                               Rtept("P", "3", "3") + Rtept("W", "4", "4") + "</rte>";
    // 00:30 at +01:00 is 1800 - 3600 = -1800 s, before 1970, so converting the arrival at F
    // throws. E comes before the failing point and G after it.
    const std::string early = "<rte><name>Early</name>" + Rtept("E", "6", "6") +
                              Rtept("F", "7", "7",
                                    Ext("<trp:ViaPoint><trp:ArrivalTime>1970-01-01T00:30:00+01:00"
                                        "</trp:ArrivalTime></trp:ViaPoint>")) +
                              Rtept("G", "8", "8") + "</rte>";
    for (const std::string& body :
         {waypoints + reused + gcNodes + gcTimed, waypoints + reused + early + gcTimed})
    {
        const std::wstring path = mScratch.Write("in.gpx", Gpx11WithExtensions(body));
        // One "x" is added for each read that throws, so "xx" means that both did and a single "x"
        // that they differ.
        std::string failures;
        // The exception is caught here so that the records stored before it can still be returned
        // and compared.
        const auto read = [&](const auto& how)
        {
            odb::Database_t database(odb::Name_t(L"Auto"), 32);
            try
            {
                how(database);
            }
            catch (const glo::OutOfRange_t&)
            {
                failures += "x";
            }
            return Routes(database) + Waypoints(database);
        };
        const std::string streamed = read([&](odb::Database_t& database)
                                          { ReadDatabaseFromDocument(path, mNever, database); });
        const std::string tree = read([&](odb::Database_t& database)
                                      { ReadDocument(path)->SendToDatabase(database, mNever); });
        EXPECT_EQ(streamed, tree) << body;
        // The first body has no route named Early and must be read without failing.
        EXPECT_EQ(failures, body.find("Early") == std::string::npos ? "" : "xx") << body;
        // Up to the failing point: its waypoint is stored, its route and the routes after not.
        if (!failures.empty())
        {
            EXPECT_EQ(streamed.find("Early"), std::string::npos) << streamed;
            EXPECT_NE(streamed.find("F:8"), std::string::npos) << streamed;
            EXPECT_EQ(streamed.find("G:8"), std::string::npos) << streamed;
        }
    }
}

TEST_F(Document11RouteTest, CancellingStopsBetweenRoutesAndDocumentsGoOutOnce)
{
    // Three separate reads fill one database. The point A has the same name and place each time
    // and is reused.
    for (const char* name : {"R1", "R2", "R3"})
        Read("<rte><name>" + std::string(name) + "</name>" + Rtept("A", "1", "1") + "</rte>",
             mDatabase);
    ASSERT_EQ(mDatabase.rte_size(), 3U);
    // The waypoints are counted rather than assumed, because the cancellation below is set by the
    // number of polls they take.
    const int waypoints =
        static_cast<int>(std::distance(mDatabase.wpt_begin(), mDatabase.wpt_end()));

    Document11_t::RouteDocuments_t documents;
    // The table's key is lower case while the route is R1, and they must still match. The table
    // takes a raw pointer, so release() gives up ownership here.
    documents.emplace(odb::RouteId_t(odb::Name_t(L"r1"), false),
                      Parse("<x:Meta xmlns:x=\"urn:x\"/>").release());
    Document11_t document(Document11_t::WaypointDocuments_t(), documents,
                          Document11_t::TrackDocuments_t(), WriteExtensionMode_t::Both);
    // The waypoints and the first route pass, the poll before the second route cancels.
    document.GetFromDatabase(mDatabase, CancelAfter_t(waypoints + 2));
    // Cancelling doesn't throw; the document keeps what it had taken over by then.
    EXPECT_EQ(document.Gpx().rte().size(), 1U);
    // The qualified name is needed because the fixture's own Written, which takes a database,
    // hides the helper that takes a document.
    EXPECT_NE(gpxex::test::Written(document).find("<x:Meta"), std::string::npos);

    // A second fill starts over: it gives 3 routes and not 4. The extra element was used up by the
    // first fill and doesn't come back.
    document.GetFromDatabase(mDatabase, mNever);
    EXPECT_EQ(document.Gpx().rte().size(), 3U);
    EXPECT_EQ(gpxex::test::Written(document).find("<x:Meta"), std::string::npos);
}
} // namespace
