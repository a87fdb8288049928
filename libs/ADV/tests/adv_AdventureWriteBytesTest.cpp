// The bytes that Write() puts into a package, held fixed: the metadata document of an
// adventure with every element the document can carry (texts with characters that need
// escaping, non-ASCII text, empty texts), of one whose author has no display name, and of one
// with many waypoints, so that a change of writer cannot change a byte.
#include "ADV/adv_Adventure.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "ADV/tests/adv_TestRecords.h"
#include "TST/tst_Fnv1a.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace adv::test;

// A package folder holding the document and a database with the main track "Main" of the
// points (rising and falling, one every 10 s), and the photo waypoint "P&1" with a photo.
std::wstring Package(const PackageFolder_t& package, const std::string& children, int points)
{
    package.Write("metadata.adv", MetadataDocument(children));
    auto database = EmptyDatabase();
    odb::Track_t track;
    for (int i = 0; i < points; ++i)
    {
        odb::Trackpoint_t point(At(i % 7 * 30.0 - 50.0, -i * 25.0));
        point.mTime = glo::Time_t(1372928703 + 10L * i);
        point.mAltitude = 100.0 + i % 9 * 3.5;
        track.push_back(point);
    }
    database->trk_insert(TrackKey(L"Main"), track);
    odb::Waypoint_t photo = WaypointAt(At(10, -20));
    photo.PhotoPath(package.Scratch().Write("photos/Bild & 7.jpg", "jpeg"));
    database->wpt_insert(WaypointKey(L"P&1", odb::WaypointType_t::GeotaggedPhoto), photo);
    WriteDatabaseFile(*database, package.Path("data.odb"));
    return package.Root();
}

// The metadata document that Write() puts into a new package folder for the adventure read
// from the package.
std::string Written(const PackageFolder_t& package, const std::wstring& root)
{
    adv::Adventure_t adventure(root);
    adventure.InitializePaths(package.Scratch().W("written.adb"));
    adventure.Write();
    return FileBytes(package.Scratch().W("written.adb/metadata.adv"));
}

const std::string gcEveryElement =
    "<GlobalId>g-1</GlobalId><ServerId>s&amp;9</ServerId>"
    "<Name>Lake &amp; &lt;loop&gt; \"q\" 'a' ]]&gt; é 😀</Name>"
    "<Item><DataType>GpsData</DataType><Location>adventure.gpx</Location></Item>"
    "<Item><DataType> </DataType><Location></Location></Item>"
    "<Item><DataType>GeotaggedPhotos</DataType><Location>Ünï &amp; &lt;x&gt;.jpg</Location></Item>"
    "<Author>ann</Author><AuthorDisplayName>Ann \"B\" &amp; 'C'</AuthorDisplayName>"
    "<Description>line 1\nline 2&#xD;&#xA;\ttab &#x7F;&#x85; ñ\n  </Description>"
    "<Activity></Activity><Difficulty>3</Difficulty><Rating>4.25</Rating>"
    "<NumRatings>4294967295</NumRatings><MainTrackId>Main</MainTrackId>"
    "<Tags><Tag>lake</Tag><Tag></Tag><Tag> \t </Tag><Tag>&#xA;  </Tag><Tag>&#xD;&#xA;</Tag>"
    "<Tag>a&lt;b</Tag></Tags>"
    "<DeviceName>Unit &gt; 1</DeviceName>"
    "<WaypointOrder>"
    "<Waypoints WptType=\"Photo\"><ID>P&amp;1</ID><DistanceFromOrigin>10</DistanceFromOrigin>"
    "</Waypoints>"
    "<Waypoints WptType=\"Annotation\"><ID>A \"3\"</ID><DistanceFromOrigin>5"
    "</DistanceFromOrigin></Waypoints>"
    "<Waypoints WptType=\"Video\"><ID>V&lt;4&gt;</ID><DistanceFromOrigin>7</DistanceFromOrigin>"
    "</Waypoints>"
    "<Waypoints WptType=\"Geocache\"><ID>GC'5</ID><DistanceFromOrigin>0</DistanceFromOrigin>"
    "</Waypoints>"
    "<Waypoints><ID>Wé</ID><DistanceFromOrigin>4294967295</DistanceFromOrigin></Waypoints>"
    "</WaypointOrder>"
    "<CoverPhoto><ID>P&amp;1</ID><FileName>ignored.jpg</FileName></CoverPhoto>"
    "<Comment><Reviewer>Bo &amp; Jo</Reviewer><TimeStamp>2013-07-04T09:05:03Z</TimeStamp>"
    "<Title>&lt;Great&gt;</Title><Text>Lovely\nwalk</Text><URL>http://example.invalid/c?a=1&amp;b"
    "</URL></Comment>"
    "<Comment><Text/></Comment><Comment><Text>&#xA;</Text></Comment>"
    "<Comment><Text> &#xA;   "
    "</Text><URL>u</URL></Comment><DatePosted>1999-12-31T23:59:59Z</DatePosted>";

const std::string gcEveryElementWritten =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
    "<Adventure xmlns=\"http://www.orvelt.example/xmlschemas/OrveltAdventure/v1\">\n"
    "\n"
    "  <GlobalId>g-1</GlobalId>\n"
    "\n"
    "  <ServerId>s&amp;9</ServerId>\n"
    "\n"
    "  <Name>Lake &amp; &lt;loop&gt; \"q\" 'a' ]]&gt; é 😀</Name>\n"
    "\n"
    "  <Item>\n"
    "    <DataType>GpsData</DataType>\n"
    "    <Location>adventure.gpx</Location>\n"
    "  </Item>\n"
    "\n"
    "  <Item>\n"
    "    <DataType> </DataType>\n"
    "    <Location></Location>\n"
    "  </Item>\n"
    "\n"
    "  <Item>\n"
    "    <DataType>GeotaggedPhotos</DataType>\n"
    "    <Location>Ünï &amp; &lt;x&gt;.jpg</Location>\n"
    "  </Item>\n"
    "\n"
    "  <Item>\n"
    "    <DataType>GeotaggedPhotos</DataType>\n"
    "    <Location>P&amp;1.jpg</Location>\n"
    "  </Item>\n"
    "\n"
    "  <AuthorDisplayName>Ann \"B\" &amp; 'C'</AuthorDisplayName>\n"
    "\n"
    "  <Description>line 1\n"
    "line 2&#xD;\n"
    "\ttab \177\302\205 ñ\n"
    "  </Description>\n"
    "\n"
    "  <StartPosition>\n"
    "    <Lat>-0.0004492</Lat>\n"
    "    <Lon>0.0000000</Lon>\n"
    "  </StartPosition>\n"
    "\n"
    "  <Activity></Activity>\n"
    "\n"
    "  <Distance>572</Distance>\n"
    "\n"
    "  <Duration>110.0000000</Duration>\n"
    "\n"
    "  <Ascent>25.2124747</Ascent>\n"
    "\n"
    "  <Descent>21.9997795</Descent>\n"
    "\n"
    "  <Difficulty>3</Difficulty>\n"
    "\n"
    "  <Rating>4.2500000</Rating>\n"
    "\n"
    "  <NumRatings>4294967295</NumRatings>\n"
    "\n"
    "  <MainTrackId>Main</MainTrackId>\n"
    "\n"
    "  <Tags>\n"
    "    <Tag>lake</Tag>\n"
    "    <Tag></Tag>\n"
    "    <Tag> \t </Tag>\n"
    "    <Tag>\n"
    "  </Tag>  <Tag>&#xD;\n"
    "</Tag>    <Tag>a&lt;b</Tag>\n"
    "  </Tags>\n"
    "\n"
    "  <DeviceName>Unit &gt; 1</DeviceName>\n"
    "\n"
    "  <WaypointOrder>\n"
    "    <Waypoints WptType=\"Geocache\">\n"
    "      <ID>GC'5</ID>\n"
    "      <DistanceFromOrigin>0</DistanceFromOrigin>\n"
    "    </Waypoints>\n"
    "    <Waypoints WptType=\"Annotation\">\n"
    "      <ID>A \"3\"</ID>\n"
    "      <DistanceFromOrigin>5</DistanceFromOrigin>\n"
    "    </Waypoints>\n"
    "    <Waypoints WptType=\"Video\">\n"
    "      <ID>V&lt;4&gt;</ID>\n"
    "      <DistanceFromOrigin>7</DistanceFromOrigin>\n"
    "    </Waypoints>\n"
    "    <Waypoints WptType=\"Photo\">\n"
    "      <ID>P&amp;1</ID>\n"
    "      <DistanceFromOrigin>10</DistanceFromOrigin>\n"
    "    </Waypoints>\n"
    "    <Waypoints>\n"
    "      <ID>Wé</ID>\n"
    "      <DistanceFromOrigin>4294967295</DistanceFromOrigin>\n"
    "    </Waypoints>\n"
    "  </WaypointOrder>\n"
    "\n"
    "  <CoverPhoto>\n"
    "    <ID>P&amp;1</ID>\n"
    "    <FileName>Bild &amp; 7.jpg</FileName>\n"
    "  </CoverPhoto>\n"
    "\n"
    "  <Comment>\n"
    "    <Reviewer>Bo &amp; Jo</Reviewer>\n"
    "    <TimeStamp>2013-07-04T09:05:03Z</TimeStamp>\n"
    "    <Title>&lt;Great&gt;</Title>\n"
    "    <Text>Lovely\n"
    "walk</Text>\n"
    "    <URL>http://example.invalid/c?a=1&amp;b</URL>\n"
    "  </Comment>\n"
    "\n"
    "  <Comment>\n"
    "    <Text></Text>\n"
    "  </Comment>\n"
    "\n"
    "  <Comment>\n"
    "    <Text>\n"
    "</Text>  </Comment>\n"
    "\n"
    "  <Comment>\n"
    "    <Text> \n"
    "   </Text><URL>u</URL>\n"
    "  </Comment>\n"
    "\n"
    "  <DatePosted>1999-12-31T23:59:59Z</DatePosted>\n"
    "\n"
    "</Adventure>\n";

// No display name: the author id stands, upper-cased; no server id, tags, order or comment.
const std::string gcAuthorOnly =
    "<GlobalId>g2</GlobalId><Name>&#xD;</Name><Author>ann.b é</Author><Description/>"
    "<Activity>Hiking &amp; more</Activity><Difficulty>4294967295</Difficulty>"
    "<MainTrackId>Main</MainTrackId><DeviceName>&#xA; </DeviceName>";

const std::string gcAuthorOnlyWritten =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
    "<Adventure xmlns=\"http://www.orvelt.example/xmlschemas/OrveltAdventure/v1\">\n"
    "\n"
    "  <GlobalId>g2</GlobalId>\n"
    "\n"
    "  <Name>&#xD;</Name>  <Author>ANN.B É</Author>\n"
    "\n"
    "  <Description></Description>\n"
    "\n"
    "  <StartPosition>\n"
    "    <Lat>-0.0004492</Lat>\n"
    "    <Lon>0.0000000</Lon>\n"
    "  </StartPosition>\n"
    "\n"
    "  <Activity>Hiking &amp; more</Activity>\n"
    "\n"
    "  <Distance>572</Distance>\n"
    "\n"
    "  <Duration>110.0000000</Duration>\n"
    "\n"
    "  <Ascent>25.2124747</Ascent>\n"
    "\n"
    "  <Descent>21.9997795</Descent>\n"
    "\n"
    "  <Difficulty>4294967295</Difficulty>\n"
    "\n"
    "  <NumRatings>0</NumRatings>\n"
    "\n"
    "  <MainTrackId>Main</MainTrackId>\n"
    "\n"
    "  <DeviceName>\n"
    " </DeviceName>\n"
    "</Adventure>\n";

// Many waypoints of every kind, items and comments.
std::string ManyElements()
{
    static const char* const kinds[] = {"", " WptType=\"Photo\"", " WptType=\"Annotation\"",
                                        " WptType=\"Video\"", " WptType=\"Geocache\""};
    std::string children = "<GlobalId>g3</GlobalId><Name>Many</Name>";
    for (int i = 0; i < 500; ++i)
        children += "<Item><DataType>GpsData</DataType><Location>f" + std::to_string(i) +
                    " &amp; é.gpx</Location></Item>";
    children += "<Description>D</Description><Activity>A</Activity><Difficulty>2</Difficulty>"
                "<MainTrackId>Main</MainTrackId><WaypointOrder>";
    for (int i = 0; i < 5000; ++i)
        children += std::string("<Waypoints") + kinds[i % 5] + "><ID>W&lt;" + std::to_string(i) +
                    "&gt; ü</ID><DistanceFromOrigin>" + std::to_string(i * 37 % 100000) +
                    "</DistanceFromOrigin></Waypoints>";
    children += "</WaypointOrder>";
    for (int i = 0; i < 300; ++i)
        children += "<Comment><Reviewer>R" + std::to_string(i) +
                    "</Reviewer><TimeStamp>2013-07-04T09:05:03Z</TimeStamp><Text>\"" +
                    std::to_string(i) + "\" &amp; 'x'\n</Text></Comment>";
    return children;
}

TEST(AdventureWriteBytes, EveryElementKindIsWrittenAsBefore)
{
    const struct
    {
        const char* what;
        std::string children;
        const std::string& written;
    } cases[] = {
        {"every element", gcEveryElement, gcEveryElementWritten},
        {"author only", gcAuthorOnly, gcAuthorOnlyWritten},
    };
    for (const auto& c : cases)
    {
        const PackageFolder_t package;
        EXPECT_EQ(Written(package, Package(package, c.children, 12)), c.written) << c.what;
    }
}

TEST(AdventureWriteBytes, ManyWaypointsAreWrittenAsBefore)
{
    const PackageFolder_t package;
    const std::string written = Written(package, Package(package, ManyElements(), 20000));
    EXPECT_EQ(written.size(), 856750u);
    EXPECT_EQ(tst::Fnv1a(written), 11795321320797981614ull);
}
} // namespace
