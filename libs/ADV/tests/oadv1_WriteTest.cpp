// The adventure metadata document as the binding writes it: the checked values, the text of
// each value, which elements and attributes are written and where, all read back through
// the schema.
#include "oadv1_TestSupport.h"

#include "ADV/OADV1/oadv1_Adventure.h"

#include "TST/tst_ScratchFolder.h"
#include "XML/xml_Exception.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
using namespace oadv1;
using oadv1::test::ValidOutline;
using oadv1::test::Written;

String_t S(const std::wstring& text)
{
    return String_t(text);
}

// The members of a root, the six required ones set, every other one unknown or empty.
struct Members_t
{
    String_t globalId = S(L"g1");
    xml::Optional_t<String_t> serverId;
    String_t name = S(L"N");
    xml::Vector_t<Item_t> item;
    xml::Optional_t<String_t> author;
    xml::Optional_t<String_t> authorDisplayName;
    String_t description = S(L"D");
    xml::Optional_t<StartPosition_t> startPosition;
    String_t activity = S(L"Hiking");
    xml::Optional_t<UnsignedInt_t> distance;
    xml::Optional_t<Decimal_t> duration;
    xml::Optional_t<Decimal_t> ascent;
    xml::Optional_t<Decimal_t> descent;
    PositiveInteger_t difficulty = PositiveInteger_t(2u);
    xml::Optional_t<Float_t> rating;
    xml::Optional_t<UnsignedInt_t> numRatings;
    String_t mainTrackId = S(L"T");
    xml::Optional_t<Tags_t> tags;
    xml::Optional_t<String_t> deviceName;
    xml::Optional_t<Order_t> waypointOrder;
    xml::Optional_t<CoverPhoto_t> coverPhoto;
    xml::Vector_t<Comment_t> comment;
    xml::Optional_t<DateTime_t> datePosted;
    xml::Optional_t<Extensions_t> extensions;
    xml::OptXercesString_t schemaLocation;
    xml::OptXercesString_t prefix;

    Adventure_t Make() const
    {
        return Adventure_t(globalId, serverId, name, item, author, authorDisplayName, description,
                           startPosition, activity, distance, duration, ascent, descent, difficulty,
                           rating, numRatings, mainTrackId, tags, deviceName, waypointOrder,
                           coverPhoto, comment, datePosted, extensions, schemaLocation, prefix);
    }
    std::string Outline() const { return ValidOutline(Written(Make())); }
};

const std::string gcRequired = "GlobalId=g1 Name=N Description=D Activity=Hiking Difficulty=2 "
                               "MainTrackId=T";

// The outline of a root in the default namespace holding the children.
std::string Root(const std::string& children)
{
    return "Adventure(xmlns=NS)[" + children + "]";
}

TEST(AdventureWrite, RestrictedValuesCheckWhenBuiltButNotWhenCopied)
{
    const struct
    {
        double value;
        bool latitude, longitude;
    } cases[] = {
        {-90.0, true, true},
        {90.0, true, true},
        {90.0000001, false, true},
        {-90.0000001, false, true},
        {-180.0, false, true},
        {179.9999999, false, true},
        {180.0, false, false},
        {-180.0000001, false, false},
        {0.0, true, true},
        // Written as 180.0000000, which the schema refuses.
        {179.99999996, false, false},
        {std::numeric_limits<double>::quiet_NaN(), false, false},
        {std::numeric_limits<double>::infinity(), false, false},
    };
    for (const auto& c : cases)
    {
        if (c.latitude)
            EXPECT_NO_THROW(LatitudeType_t{Decimal_t(c.value)}) << c.value;
        else
            EXPECT_THROW(LatitudeType_t{Decimal_t(c.value)}, glo::OutOfRange_t) << c.value;
        if (c.longitude)
            EXPECT_NO_THROW(LongitudeType_t{Decimal_t(c.value)}) << c.value;
        else
            EXPECT_THROW(LongitudeType_t{Decimal_t(c.value)}, glo::OutOfRange_t) << c.value;
    }
    EXPECT_THROW(NonZeroToken_t(S(L"")), glo::OutOfRange_t);
    EXPECT_EQ(NonZeroToken_t(S(L" ")).Value(), L" ");
    EXPECT_THROW(PositiveInteger_t(0u), glo::OutOfRange_t);

    // A value read from a document is not checked, nor is its copy.
    const std::string bad = "<Adventure><Lat>91</Lat><Lon>180</Lon><DataType/></Adventure>";
    const xml::Namespaces_t none;
    xml::IStringStream_t stream(bad, none);
    xml::Reader_t reader(stream.InputSource(), none);
    const xercesc::DOMNode* root = reader.Node().Get();
    const LatitudeType_t lat(xml::FindElementByName(root, L"Lat"), stream);
    const LongitudeType_t lon(xml::FindElementByName(root, L"Lon"), stream);
    const NonZeroToken_t empty(xml::FindElementByName(root, L"DataType"), stream);
    EXPECT_NO_THROW({
        const LatitudeType_t copy(lat);
        const LongitudeType_t lonCopy(lon);
        const NonZeroToken_t tokenCopy(empty);
        EXPECT_EQ(copy.Value(), 91.0);
        EXPECT_EQ(lonCopy.Value(), 180.0);
        EXPECT_EQ(tokenCopy.Value(), L"");
    });
}

TEST(AdventureWrite, ALongitudeReadInsideTheBoundsIsWrittenInsideThem)
{
    const struct
    {
        const char* read;
        const char* written;
    } cases[] = {
        {"179.99999999", "179.9999999"},
        {"-179.99999999", "-179.9999999"},
        {"-180", "-180.0000000"},
        {"179.9999999", "179.9999999"},
        {"179.99999994", "179.9999999"},
        // Read as the doubles 180 and -180: the text says they lie inside.
        {"179.9999999999999999", "179.9999999"},
        {"-179.9999999999999999", "-179.9999999"},
        {"+0179.99999999999999999999", "179.9999999"},
        {"-180.0000000000000000", "-180.0000000"},
        {"-00180.", "-180.0000000"},
    };
    const tst::ScratchFolder_t folder;
    for (const auto& c : cases)
    {
        std::string children = oadv1::test::gcMinimal;
        children.insert(children.find("<Activity>"),
                        std::string("<StartPosition><Lat>0</Lat><Lon>") + c.read +
                            "</Lon></StartPosition>");
        const std::wstring path = folder.Write("metadata.adv", oadv1::test::Document(children));
        const std::string written =
            oadv1::test::Written(oadv1::test::Read(path).Get<Adventure_t>());
        EXPECT_NE(oadv1::test::ValidOutline(written).find(
                      std::string("StartPosition[Lat=0.0000000 Lon=") + c.written + "]"),
                  std::string::npos)
            << c.read;
    }
}

TEST(AdventureWrite, EveryOptionalUnknownWritesTheSixRequiredChildren)
{
    EXPECT_EQ(Members_t().Outline(), Root(gcRequired));
}

TEST(AdventureWrite, ValuesAreWrittenInTheirTextForms)
{
    const auto start = [](double lat, double lon)
    {
        return xml::Optional_t<StartPosition_t>(
            StartPosition_t(LatitudeType_t(Decimal_t(lat)), LongitudeType_t(Decimal_t(lon)), {}));
    };
    const struct
    {
        const char* what;
        Members_t members;
        std::string outline;
    } cases[] = {
        {"start position",
         [&]
         {
             Members_t m;
             m.startPosition = start(45.5, -0.5);
             return m;
         }(),
         "StartPosition[Lat=45.5000000 Lon=-0.5000000]"},
        {"rounding",
         [&]
         {
             Members_t m;
             m.startPosition = start(0.00000004, -122.25);
             return m;
         }(),
         "StartPosition[Lat=0.0000000 Lon=-122.2500000]"},
        {"seven digits",
         [&]
         {
             Members_t m;
             m.startPosition = start(12.345678951, -180);
             return m;
         }(),
         "StartPosition[Lat=12.3456790 Lon=-180.0000000]"},
        {"distance 0",
         []
         {
             Members_t m;
             m.distance = UnsignedInt_t(0u);
             return m;
         }(),
         "Distance=0"},
        {"largest distance",
         []
         {
             Members_t m;
             m.distance = UnsignedInt_t(4294967295u);
             return m;
         }(),
         "Distance=4294967295"},
        {"duration",
         []
         {
             Members_t m;
             m.duration = Decimal_t(3600.25);
             return m;
         }(),
         "Duration=3600.2500000"},
        {"rating",
         []
         {
             Members_t m;
             m.rating = Float_t(4.0f);
             return m;
         }(),
         "Rating=4.0000000"},
        {"posted at time 0",
         []
         {
             Members_t m;
             m.datePosted = DateTime_t(glo::Time_t(0));
             return m;
         }(),
         "DatePosted=1970-01-01T00:00:00Z"},
        {"posted",
         []
         {
             Members_t m;
             m.datePosted = DateTime_t(glo::Time_t(2013, 7, 4, 9, 5, 3));
             return m;
         }(),
         "DatePosted=2013-07-04T09:05:03Z"},
        {"texts unchanged",
         []
         {
             Members_t m;
             m.deviceName = S(L" <R&D> \u00e9 ");
             return m;
         }(),
         "DeviceName= <R&D> \xc3\xa9 "},
    };
    for (const auto& c : cases)
        EXPECT_NE(c.members.Outline().find(c.outline), std::string::npos)
            << c.what << ": " << c.members.Outline();
}

TEST(AdventureWrite, ElementsStandAtTheirPlaces)
{
    const Item_t gps(NonZeroToken_t(S(L"GpsData")), S(L"Publish/adventure.gpx"), {});
    const Item_t photo(NonZeroToken_t(S(L"GeotaggedPhotos")), S(L"Photos/a.jpg"), {});
    const Comment_t textOnly({}, {}, {}, S(L"Nice"), {}, {});
    const Comment_t full(S(L"Ann"), DateTime_t(glo::Time_t(0)), S(L"Title"), S(L"Text"),
                         S(L"http://example.invalid"), Extensions_t());
    const Waypoint_t typed(S(L"W1"), UnsignedInt_t(10u), {}, S(L"Photo"));
    const Waypoint_t plain(S(L"W2"), UnsignedInt_t(0u), {}, {});
    Members_t m;
    m.serverId = S(L"s9");
    m.item = {gps, photo};
    m.author = S(L"ANN");
    m.authorDisplayName = S(L"Ann");
    m.tags = Tags_t({}, {});
    m.waypointOrder = Order_t({typed, plain, typed}, {});
    m.coverPhoto = CoverPhoto_t(S(L"W1"), S(L"a.jpg"), {});
    m.comment = {textOnly, full};
    m.extensions = Extensions_t();
    EXPECT_EQ(m.Outline(),
              Root("GlobalId=g1 ServerId=s9 Name=N "
                   "Item[DataType=GpsData Location=Publish/adventure.gpx] "
                   "Item[DataType=GeotaggedPhotos Location=Photos/a.jpg] Author=ANN "
                   "AuthorDisplayName=Ann Description=D Activity=Hiking Difficulty=2 "
                   "MainTrackId=T Tags "
                   "WaypointOrder[Waypoints(WptType=Photo)[ID=W1 DistanceFromOrigin=10] "
                   "Waypoints[ID=W2 DistanceFromOrigin=0] "
                   "Waypoints(WptType=Photo)[ID=W1 DistanceFromOrigin=10]] "
                   "CoverPhoto[ID=W1 FileName=a.jpg] Comment[Text=Nice] "
                   "Comment[Reviewer=Ann TimeStamp=1970-01-01T00:00:00Z Title=Title Text=Text "
                   "URL=http://example.invalid Extensions] Extensions"));

    Members_t empty;
    empty.waypointOrder = Order_t({}, {});
    empty.tags = Tags_t({S(L"")}, Extensions_t());
    EXPECT_EQ(empty.Outline(), Root("GlobalId=g1 Name=N Description=D Activity=Hiking "
                                    "Difficulty=2 MainTrackId=T Tags[Tag Extensions] "
                                    "WaypointOrder"));
}

TEST(AdventureWrite, APrefixAndASchemaLocationReachTheWholeDocument)
{
    Members_t m;
    m.prefix = xml::XercesString_t(u"a");
    m.tags = Tags_t({S(L"x")}, {});
    EXPECT_EQ(m.Outline(), "a:Adventure(xmlns:a=NS)[a:GlobalId=g1 a:Name=N a:Description=D "
                           "a:Activity=Hiking a:Difficulty=2 a:MainTrackId=T a:Tags[a:Tag=x]]");

    Members_t located;
    located.schemaLocation = xml::XercesString_t(u"http://example.invalid/a.xsd");
    EXPECT_EQ(located.Outline(),
              "Adventure(xmlns=NS xmlns:xsi=http://www.w3.org/2001/XMLSchema-instance "
              "xsi:schemaLocation=" +
                  oadv1::test::Ns() + " http://example.invalid/a.xsd)[" + gcRequired + "]");
}

TEST(AdventureWrite, AWrittenFileReadsBackToTheSameMembers)
{
    Members_t m;
    m.serverId = S(L"s9");
    m.item = {Item_t(NonZeroToken_t(S(L"CustomMaps")), S(L"Lake.kmz"), Extensions_t())};
    m.author = S(L"ANN");
    m.authorDisplayName = S(L"Ann \u65e5");
    m.startPosition = StartPosition_t(LatitudeType_t(Decimal_t(-33.8568)),
                                      LongitudeType_t(Decimal_t(151.2153)), {});
    m.distance = UnsignedInt_t(4321u);
    m.duration = Decimal_t(7200.0);
    m.ascent = Decimal_t(120.5);
    m.descent = Decimal_t(0.0);
    m.rating = Float_t(3.5f);
    m.numRatings = UnsignedInt_t(0u);
    m.tags = Tags_t({S(L"a"), S(L" b ")}, {});
    m.deviceName = S(L"Unit & Co");
    m.waypointOrder = Order_t({Waypoint_t(S(L"V"), UnsignedInt_t(5u), {}, S(L"Video"))}, {});
    m.coverPhoto = CoverPhoto_t(S(L"P"), S(L"p.jpg"), Extensions_t());
    m.comment = {
        Comment_t(S(L"Bo"), DateTime_t(glo::Time_t(1372928703)), {}, S(L"Line\nbreak"), {}, {})};
    m.datePosted = DateTime_t(glo::Time_t(2000000000));
    m.extensions = Extensions_t();
    const tst::ScratchFolder_t folder;
    for (const char* prefix : {"", "a"})
    {
        if (*prefix != '\0')
            m.prefix = xml::WideToXerces(glo::FromUtf8(prefix));
        const std::wstring path = folder.W(std::string("metadata") + prefix + ".adv");
        {
            xml::OFileStream_t file(path);
            m.Make().Write(file);
        }
        EXPECT_EQ(oadv1::test::Dump(oadv1::test::Read(path).Get<Adventure_t>()),
                  oadv1::test::Dump(m.Make()))
            << prefix;
    }
}
} // namespace
