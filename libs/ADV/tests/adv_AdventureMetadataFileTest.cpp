// The metadata document "metadata.adv" as an adventure writes and reads it: which elements are
// written from which fields, what absent elements read as, the photo files that the waypoint
// order brings along, and the errors, with the old file kept when a write fails.
#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_WaypointOrder.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "XML/xml_GrammarPools.h"
#include "XML/xml_Lib.h"
#include "XML/xml_ParserLibWrapper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace
{
using namespace adv::test;
using oadv1::test::ValidOutline;

// Every stored field that the document carries, as text.
std::string Fields(const adv::Adventure_t& a)
{
    // The form of this text is repeated in gcFullFields and in the texts that tests compare or
    // search for, so a change here has to be made there too. An optional value that is not known
    // prints as "?", which keeps it apart from zero or an empty text.
    std::ostringstream text;
    const auto w = [](const std::wstring& s) { return glo::Utf8(s); };
    // The title is taken from the metadata because Title() puts "<New Adventure>" in place of an
    // empty one, which would hide that nothing is stored.
    text << "id=" << a.Id() << ";server=" << a.ServerId() << ";title=" << w(a.Metadata().Title())
         << ";description=" << w(a.Description()) << ";type=" << w(a.Type()) << ";tags=";
    for (const std::wstring& tag : a.Tags())
        text << w(tag) << ",";
    text << ";difficulty=" << a.Difficulty() << ";main=" << w(a.MainTrackId().Name())
         << ";cover=" << (a.CoverPhotoId().IsKnown() ? w(a.CoverPhotoId().Value().Name()) : "?")
         << ";device=" << w(a.DeviceName()) << ";author=" << w(a.AuthorId())
         << ";display=" << w(a.AuthorDisplayName()) << ";rating=";
    if (a.OverallRating().IsKnown())
        text << a.OverallRating().Value();
    else
        text << "?";
    text << ";ratings=" << a.RatingsCount() << ";comments=";
    // A comment without any content still leaves its frame, "[|?|||]", so empty comments are
    // counted too.
    for (const adv::Comment_t& c : a.Comments())
        text << "[" << w(c.Reviewer()) << "|"
             << (c.TimeStamp().IsKnown() ? std::to_string(c.TimeStamp().Value().Get()) : "?") << "|"
             << w(c.Title()) << "|" << w(c.Text()) << "|" << w(c.URL()) << "]";
    text << ";posted="
         << (a.DatePosted().IsKnown() ? std::to_string(a.DatePosted().Value().Get()) : "?")
         << ";files=";
    for (const auto& [type, location] : a.DeviceUserDataFiles())
        text << w(type) << ":" << w(location) << ",";
    text << ";order=";
    // Goes through the index sorted by mOrder, not in the order of the document: P1 at 10, W2 at
    // 4294967295 and A3 at 5 come out as A3, P1, W2. Each entry prints as name, kind number and
    // position, as in "P1/14@10".
    for (const adv::WaypointOrderItem_t& item :
         a.WaypointOrder().get<adv::WaypointOrderByIndexTag_t>())
        text << w(item.mWptId.Name()) << "/" << item.mWptId.Type().Value() << "@" << item.mOrder
             << ",";
    return text.str();
}

// Several values are chosen because they do not come back as they went in: the author in lower
// case, the order unsorted, a cover file name that differs from the stored photo's, and a start
// position, distance and duration of the document's own. 4294967295 is the largest unsigned 32-bit
// value.
const std::string gcFullChildren =
    "<GlobalId>g-1</GlobalId><ServerId>s9</ServerId><Name>Lake loop</Name>"
    "<Item><DataType>GpsData</DataType><Location>adventure.gpx</Location></Item>"
    "<Author>ann.b</Author><Description>Round &amp; round</Description>"
    "<StartPosition><Lat>45.5</Lat><Lon>-122.25</Lon></StartPosition><Activity>Hiking</Activity>"
    "<Distance>1234</Distance><Duration>3600.5</Duration><Difficulty>3</Difficulty>"
    "<Rating>4.5</Rating><NumRatings>7</NumRatings><MainTrackId>Track 1</MainTrackId>"
    "<Tags><Tag>lake</Tag><Tag>easy</Tag></Tags><DeviceName>Unit</DeviceName>"
    "<WaypointOrder><Waypoints WptType=\"Photo\"><ID>P1</ID><DistanceFromOrigin>10"
    "</DistanceFromOrigin></Waypoints><Waypoints><ID>W2</ID><DistanceFromOrigin>4294967295"
    "</DistanceFromOrigin></Waypoints><Waypoints WptType=\"Annotation\"><ID>A3</ID>"
    "<DistanceFromOrigin>5</DistanceFromOrigin></Waypoints></WaypointOrder>"
    "<CoverPhoto><ID>P1</ID><FileName>other.jpg</FileName></CoverPhoto>"
    "<Comment><Reviewer>Bo</Reviewer><TimeStamp>2013-07-04T09:05:03Z</TimeStamp>"
    "<Title>Great</Title><Text>Lovely</Text><URL>http://example.invalid/c</URL></Comment>"
    "<Comment><Text/></Comment><DatePosted>2013-07-04T09:05:03Z</DatePosted>";

// What gcFullChildren reads as. The author is in upper case, the order is sorted, and a file entry
// P1.jpg has joined the one item of the document because P1 is a photo waypoint. The times are
// seconds since 1970: 2013-07-04T09:05:03Z is 1372928703.
const std::string gcFullFields =
    "id=g-1;server=s9;title=Lake loop;description=Round & round;type=Hiking;tags=lake,easy,;"
    "difficulty=3;main=Track 1;cover=P1;device=Unit;author=ANN.B;display=;rating=4.5;ratings=7;"
    "comments=[Bo|1372928703|Great|Lovely|http://example.invalid/c][|?|||];posted=1372928703;"
    "files=GpsData:adventure.gpx,GeotaggedPhotos:P1.jpg,;order=A3/15@5,P1/14@10,W2/0@4294967295,";

// A package whose database holds the photo waypoint P1 with a photo, so that the cover photo
// is written.
std::wstring FullPackage(const PackageFolder_t& package)
{
    package.Write("metadata.adv", MetadataDocument(gcFullChildren));
    auto database = EmptyDatabase();
    odb::Waypoint_t photo = WaypointAt(At(0, 10));
    // The file name matches neither the waypoint's name nor the "other.jpg" of the document, so
    // the written cover photo shows where its name was taken from.
    photo.PhotoPath(package.Scratch().Write("photos/IMG 7.jpg", "jpeg"));
    database->wpt_insert(WaypointKey(L"P1", odb::WaypointType_t::GeotaggedPhoto), photo);
    WriteDatabaseFile(*database, package.Path("data.odb"));
    return package.Root();
}

class AdventureMetadataFile : public ::testing::Test
{
protected:
    // An adventure that holds nothing yet, for reading documents into.
    adv::Adventure_t Blank() const { return adv::Adventure_t("blank", mPackage.Root()); }
    // The outline of the adventure's document, which must be valid.
    std::string OutlineOf(const adv::Adventure_t& adventure) const
    {
        // The same name is used on each call, and some tests read "written.adv" back afterwards,
        // so they find the document of the latest call.
        const std::wstring path = mPackage.Path("written.adv");
        adventure.WriteAdvFile(path);
        return ValidOutline(FileBytes(path));
    }

    // Shared by the helpers: Blank() uses it as the adventure's root and OutlineOf() writes into
    // it. Each test has its own.
    PackageFolder_t mPackage;
};

TEST_F(AdventureMetadataFile, EveryStoredFieldReadsBackAsWritten)
{
    // Built from the root folder alone, the adventure reads both the metadata and the database of
    // the package.
    const adv::Adventure_t read(FullPackage(mPackage));
    EXPECT_EQ(Fields(read), gcFullFields);

    const std::wstring first = mPackage.Path("copy/first.adv");
    read.WriteAdvFile(first);
    // Read into an adventure whose database holds the cover photo too.
    adv::Adventure_t again(mPackage.Root());
    // The second adventure starts with the same package and then reads the copy over it, so the
    // cover photo still finds its waypoint when it is written again.
    again.ReadAdvFileImpl(first);
    EXPECT_EQ(Fields(again), gcFullFields);
    const std::wstring second = mPackage.Path("copy/second.adv");
    again.WriteAdvFile(second);
    // Whatever reading changes, such as the case of the author, is settled after the first round,
    // so a second round must give the same bytes.
    EXPECT_EQ(FileBytes(first), FileBytes(second));
    EXPECT_EQ(FileBytes(first).rfind("<?xml", 0), 0u);

    // The start position, distance and duration of the document are not carried over: 45.5,
    // -122.25 and 1234 went in, zeros come out, and there is no Duration at all. The cover photo's
    // file name is that of the stored waypoint's photo, "IMG 7.jpg", not the "other.jpg" that was
    // read.
    EXPECT_EQ(ValidOutline(FileBytes(first)),
              "Adventure(xmlns=NS)[GlobalId=g-1 ServerId=s9 Name=Lake loop "
              "Item[DataType=GpsData Location=adventure.gpx] "
              "Item[DataType=GeotaggedPhotos Location=P1.jpg] Author=ANN.B Description=Round & "
              "round StartPosition[Lat=0.0000000 Lon=0.0000000] Activity=Hiking Distance=0 "
              "Difficulty=3 Rating=4.5000000 NumRatings=7 MainTrackId=Track 1 "
              "Tags[Tag=lake Tag=easy] DeviceName=Unit WaypointOrder["
              "Waypoints(WptType=Annotation)[ID=A3 DistanceFromOrigin=5] "
              "Waypoints(WptType=Photo)[ID=P1 DistanceFromOrigin=10] "
              "Waypoints[ID=W2 DistanceFromOrigin=4294967295]] "
              "CoverPhoto[ID=P1 FileName=IMG 7.jpg] "
              "Comment[Reviewer=Bo TimeStamp=2013-07-04T09:05:03Z Title=Great Text=Lovely "
              "URL=http://example.invalid/c] Comment[Text] DatePosted=2013-07-04T09:05:03Z]");
}

TEST_F(AdventureMetadataFile, ANewAdventureWritesOnlyWhatItHas)
{
    // No title, no author, no order, no main track: an empty Name, Distance, NumRatings and
    // a start position at 0, 0 all the same.
    const adv::Adventure_t adventure("abc", mPackage.Root());
    // Elements such as Author, Rating, Tags and WaypointOrder are left out when there is nothing
    // to put in them. The difficulty of a new adventure is 1.
    EXPECT_EQ(OutlineOf(adventure),
              "Adventure(xmlns=NS)[GlobalId=abc Name Description StartPosition[Lat=0.0000000 "
              "Lon=0.0000000] Activity Distance=0 Difficulty=1 NumRatings=0 MainTrackId]");
    // The empty Name must read back as no title, not as a title that happens to be empty, so the
    // default shows again.
    adv::Adventure_t read = Blank();
    read.ReadAdvFileImpl(mPackage.Path("written.adv"));
    EXPECT_TRUE(read.TitleIsDefault());
    EXPECT_EQ(read.Title(), L"<New Adventure>");
}

TEST_F(AdventureMetadataFile, TheDisplayNameStandsForTheAuthor)
{
    adv::Adventure_t adventure = Blank();
    adventure.ReadAdvFileImpl(mPackage.Write("in.adv", MinimalDocument()));
    adventure.AuthorId(L"ann");
    // The author set as "ann" is written in upper case. The blanks around the text make sure that
    // the whole value is matched.
    EXPECT_NE(OutlineOf(adventure).find(" Author=ANN "), std::string::npos);

    // This document has both an author and a display name, and both are read. The difference shows
    // only on writing.
    adventure.ReadAdvFileImpl(mPackage.Write(
        "display.adv",
        MetadataDocument("<GlobalId>g1</GlobalId><Name>N</Name><Author>ann</Author>"
                         "<AuthorDisplayName>Ann B.</AuthorDisplayName><Description>D"
                         "</Description><Activity>A</Activity><Difficulty>1</Difficulty>"
                         "<MainTrackId>T</MainTrackId>")));
    EXPECT_EQ(adventure.AuthorId(), L"ANN");
    const std::string outline = OutlineOf(adventure);
    // The text "Author=" does not occur within "AuthorDisplayName=", so the search finds only an
    // Author element proper.
    EXPECT_EQ(outline.find("Author="), std::string::npos) << outline;
    EXPECT_NE(outline.find("AuthorDisplayName=Ann B."), std::string::npos) << outline;
    adv::Adventure_t read = Blank();
    read.ReadAdvFileImpl(mPackage.Path("written.adv"));
    // Since only the display name was written, the author id does not survive the round trip.
    EXPECT_EQ(read.AuthorId(), L"");
    EXPECT_EQ(read.AuthorDisplayName(), L"Ann B.");
}

TEST_F(AdventureMetadataFile, AbsentElementsReadAsTheirDefaults)
{
    // Starts from an adventure with its fields filled, so that a value left over from before the
    // read would show.
    adv::Adventure_t adventure(FullPackage(mPackage));
    ASSERT_FALSE(adventure.WaypointOrder().empty());
    adventure.ReadAdvFileImpl(mPackage.Write("minimal.adv", MinimalDocument("g2", "")));
    // The tags, author, rating, comments, files and order of the earlier document are all gone.
    // The server id is the exception: it stays s9.
    EXPECT_EQ(Fields(adventure),
              "id=g2;server=s9;title=;description=D;type=Hiking;tags=;difficulty=2;main=T;cover=?;"
              "device=;author=;display=;rating=?;ratings=0;comments=;posted=?;files=;order=");
    EXPECT_EQ(adventure.Title(), L"<New Adventure>");
}

TEST_F(AdventureMetadataFile, WaypointKindsAreExactTexts)
{
    // The texts are matched with their case: "Photo" gives a photo waypoint, but "photo" gives a
    // plain one. An empty, unknown or absent attribute also reads as plain and is no error.
    const struct
    {
        const char* attribute;
        odb::WaypointType_t::Type_t type;
    } cases[] = {
        {" WptType=\"Photo\"", odb::WaypointType_t::GeotaggedPhoto},
        {" WptType=\"photo\"", odb::WaypointType_t::UserWaypoint},
        {" WptType=\"Annotation\"", odb::WaypointType_t::Annotation},
        {" WptType=\"Video\"", odb::WaypointType_t::Video},
        {" WptType=\"Geocache\"", odb::WaypointType_t::Geocache},
        {" WptType=\"\"", odb::WaypointType_t::UserWaypoint},
        {" WptType=\"Summit\"", odb::WaypointType_t::UserWaypoint},
        {"", odb::WaypointType_t::UserWaypoint},
    };
    for (const auto& c : cases)
    {
        adv::Adventure_t adventure = Blank();
        adventure.ReadAdvFileImpl(mPackage.Write(
            "kind.adv", MinimalDocument("g1", "N", "T",
                                        std::string("<WaypointOrder><Waypoints") + c.attribute +
                                            "><ID>X</ID><DistanceFromOrigin>3"
                                            "</DistanceFromOrigin></Waypoints></WaypointOrder>")));
        // An assertion, because the next line reads the first entry.
        ASSERT_EQ(adventure.WaypointOrder().size(), 1u) << c.attribute;
        EXPECT_EQ(adventure.WaypointOrder().begin()->mWptId.Type().Value(), c.type) << c.attribute;
        // Written back with the same text, or none for a plain waypoint.
        const std::string outline = OutlineOf(adventure);
        // An unknown text such as "Summit" is not kept: it was read as a plain waypoint, so the
        // attribute is missing when the order is written again.
        const bool named = c.type != odb::WaypointType_t::UserWaypoint;
        EXPECT_EQ(outline.find("Waypoints(WptType=") != std::string::npos, named) << outline;
    }
}

TEST_F(AdventureMetadataFile, PhotoWaypointsBringTheirFilesAlong)
{
    const auto order = [](const std::string& waypoints)
    { return "<WaypointOrder>" + waypoints + "</WaypointOrder>"; };
    const auto item = [](const std::string& location)
    {
        return "<Item><DataType>GeotaggedPhotos</DataType><Location>" + location +
               "</Location></Item>";
    };
    const std::string photo = "<Waypoints WptType=\"Photo\"><ID>IMG_1</ID><DistanceFromOrigin>4"
                              "</DistanceFromOrigin></Waypoints>";
    // A photo waypoint adds a file entry made of its id and ".jpg", unless the items already hold
    // one with the same type and exactly the same location. So img_1.JPG does not stand for
    // IMG_1.jpg, and neither does an IMG_1.jpg listed as GpsData. In the last row Summit and
    // SUMMIT are one waypoint, which keeps position 9 from the first element, yet each spelling
    // adds its file.
    const struct
    {
        std::string items;
        std::string waypoints;
        std::string files;
        std::string order;
    } cases[] = {
        {item("img_1.JPG"), photo, "GeotaggedPhotos:img_1.JPG,GeotaggedPhotos:IMG_1.jpg,",
         "IMG_1/14@4,"},
        {item("IMG_1.jpg"), photo, "GeotaggedPhotos:IMG_1.jpg,", "IMG_1/14@4,"},
        {"<Item><DataType>GpsData</DataType><Location>IMG_1.jpg</Location></Item>", photo,
         "GpsData:IMG_1.jpg,GeotaggedPhotos:IMG_1.jpg,", "IMG_1/14@4,"},
        // One waypoint by name: the first element's entry stands, both photos' files come.
        {"",
         "<Waypoints WptType=\"Photo\"><ID>Summit</ID><DistanceFromOrigin>9</DistanceFromOrigin>"
         "</Waypoints><Waypoints WptType=\"Photo\"><ID>SUMMIT</ID><DistanceFromOrigin>2"
         "</DistanceFromOrigin></Waypoints>",
         "GeotaggedPhotos:Summit.jpg,GeotaggedPhotos:SUMMIT.jpg,", "Summit/14@9,"},
    };
    for (const auto& c : cases)
    {
        // A new adventure for each row, so that no files or order entries come from the row
        // before.
        adv::Adventure_t adventure = Blank();
        adventure.ReadAdvFileImpl(mPackage.Write(
            "photos.adv",
            MetadataDocument("<GlobalId>g1</GlobalId><Name>N</Name>" + c.items +
                             "<Description>D</Description><Activity>A</Activity><Difficulty>1"
                             "</Difficulty><MainTrackId>T</MainTrackId>" +
                             order(c.waypoints))));
        const std::string fields = Fields(adventure);
        // The files are searched together with the field names on both sides, so one file too many
        // or in another order breaks the match.
        EXPECT_NE(fields.find(";files=" + c.files + ";order=" + c.order), std::string::npos)
            << fields;
    }
}

TEST_F(AdventureMetadataFile, TheOrderTakesTheStoredKindOfAPlainEntry)
{
    // The order read names W2 as a plain waypoint; the database holds it as a video.
    const PackageFolder_t package;
    package.Write("metadata.adv",
                  MinimalDocument("g1", "N", "T",
                                  "<WaypointOrder><Waypoints><ID>W2</ID><DistanceFromOrigin>1"
                                  "</DistanceFromOrigin></Waypoints></WaypointOrder>"));
    auto database = EmptyDatabase();
    // The stored name differs in case from the W2 of the order, and the two still meet. What is
    // written takes its id from the order and its kind from the database.
    database->wpt_insert(WaypointKey(L"w2", odb::WaypointType_t::Video), WaypointAt(At(0, 0)));
    WriteDatabaseFile(*database, package.Path("data.odb"));
    const adv::Adventure_t adventure(package.Root());
    EXPECT_NE(OutlineOf(adventure).find("WaypointOrder[Waypoints(WptType=Video)[ID=W2 "),
              std::string::npos);
}

TEST_F(AdventureMetadataFile, ACoverPhotoIsWrittenOnlyForAStoredWaypointWithAPhoto)
{
    // Builds a package whose document names the cover photo "Cover" and whose database holds one
    // photo waypoint under the given name. Returns the CoverPhoto part of the written outline, or
    // an empty text if there is none.
    const auto coverOf = [&](const std::string& photoPath, const std::wstring& stored)
    {
        // A package for each call, so that one case cannot see the database or photo of another.
        const PackageFolder_t package;
        package.Write("metadata.adv",
                      MinimalDocument("g1", "N", "T",
                                      "<CoverPhoto><ID>Cover</ID><FileName>c.jpg</FileName>"
                                      "</CoverPhoto>"));
        auto database = EmptyDatabase();
        odb::Waypoint_t waypoint = WaypointAt(At(0, 0));
        waypoint.PhotoPath(package.Scratch().Write(photoPath, "image"));
        database->wpt_insert(WaypointKey(stored, odb::WaypointType_t::GeotaggedPhoto), waypoint);
        WriteDatabaseFile(*database, package.Path("data.odb"));
        const std::string outline = OutlineOf(adv::Adventure_t(package.Root()));
        const std::size_t at = outline.find("CoverPhoto");
        // Cuts from the element's name through its closing bracket. The first bracket found is the
        // right one because the element holds no nested ones.
        return at == std::string::npos ? std::string()
                                       : outline.substr(at, outline.find(']', at) + 1 - at);
    };
    // The waypoint is found although the case differs. The ID keeps the document's spelling, while
    // the file name is the last part of the stored photo's path and not the c.jpg that was read.
    EXPECT_EQ(coverOf("p/a b.jpg", L"cover"), "CoverPhoto[ID=Cover FileName=a b.jpg]");
    // The file's content is the same as in the case before, so it is the name that decides: a .txt
    // file does not count as a photo.
    EXPECT_EQ(coverOf("p/notes.txt", L"Cover"), "");
    // The stored waypoint has a photo, but not under the name of the cover photo.
    EXPECT_EQ(coverOf("p/a.jpg", L"Elsewhere"), "");
}

TEST_F(AdventureMetadataFile, ReadFailuresNameTheFile)
{
    std::filesystem::create_directories(mPackage.Scratch().Path("folder.adv"));
    const std::wstring valid = mPackage.Write("valid.adv", MinimalDocument("g1", "Valid"));
    // The link leads to a valid document, so the refusal can only be due to the link itself.
    std::filesystem::create_symlink(glo::Utf8(valid), mPackage.Scratch().Path("link.adv"));
    const std::wstring large = mPackage.Write("large.adv", MinimalDocument("g1", "Large"));
    // One byte over the limit, which gives 16777217 bytes. The document at the start of the file
    // is valid, and the expected reason names the size, so the error does not come from parsing
    // what was added.
    std::filesystem::resize_file(glo::Utf8(large), adv::gcMaxMetadataFileBytes + 1);
    const struct
    {
        const char* what;
        std::wstring path;
        std::wstring reason; // after "Failed to read adventure from <path>"
    } cases[] = {
        {"missing", mPackage.Scratch().W("missing.adv"), L""},
        {"folder", mPackage.Scratch().W("folder.adv"), L""},
        {"link", mPackage.Scratch().W("link.adv"), L"\n    Reason: It is no regular file."},
        {"large", large, L"\n    Reason: It is larger than 16777216 bytes."},
        {"unsafe id", mPackage.Write("id.adv", MinimalDocument("../x", "Unsafe")),
         L"\n    Reason: Invalid adventure id \"../x\""},
    };
    // For a missing file and for a folder the message ends after the path; the other cases add a
    // reason on a line of its own.
    for (const auto& c : cases)
    {
        adv::Adventure_t adventure = Blank();
        try
        {
            adventure.ReadAdvFileImpl(c.path);
            // Reached only when the read did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << c.what;
        }
        catch (const adv::FailedRead_t& e)
        {
            EXPECT_EQ(e.Reason(), L"Failed to read adventure from " + c.path + c.reason) << c.what;
        }
        // A failed read leaves the adventure as it was. That matters most for the unsafe id, whose
        // document can be parsed and is refused for its content.
        EXPECT_EQ(adventure.Id(), "blank") << c.what;
        EXPECT_TRUE(adventure.TitleIsDefault()) << c.what;
    }

    // Documents the schema refuses carry the parser's message.
    const struct
    {
        const char* what;
        std::string document;
        const char* fragment;
    } invalid[] = {
        {"latitude 91",
         MinimalDocument("g1").replace(MinimalDocument("g1").find("<Activity>"), 0,
                                       "<StartPosition><Lat>91</Lat><Lon>0</Lon></StartPosition>"),
         "91"},
        {"no main track",
         MetadataDocument("<GlobalId>g1</GlobalId><Name>N</Name><Description>"
                          "D</Description><Activity>A</Activity><Difficulty>1"
                          "</Difficulty>"),
         "missing elements"},
        {"not XML", "metadata", "Fatal Error"},
    };
    // The first document is made by a replace of length 0, which inserts a start position in front
    // of Activity, where the schema expects it, so that only the latitude of 91 is wrong.
    for (const auto& c : invalid)
    {
        const std::wstring path = mPackage.Write("invalid.adv", c.document);
        adv::Adventure_t adventure = Blank();
        try
        {
            adventure.ReadAdvFileImpl(path);
            ADD_FAILURE() << c.what;
        }
        catch (const adv::FailedRead_t& e)
        {
            // Our own part of the message is compared exactly. Of the parser's part only a
            // fragment is looked for, so the rest of its wording may change.
            const std::wstring prefix =
                L"Failed to read adventure from " + path + L"\n    Reason: ";
            EXPECT_EQ(e.Reason().rfind(prefix, 0), 0u) << c.what << ": " << e.what();
            EXPECT_NE(glo::Utf8(e.Reason()).find(c.fragment), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
}

TEST_F(AdventureMetadataFile, AFailedWriteKeepsTheFileThatWasThere)
{
    const std::wstring root = FullPackage(mPackage);
    // Taken before the adventure is loaded, as the measure for the file after the failed write.
    const std::string before = FileBytes(mPackage.Path("metadata.adv"));
    adv::Adventure_t adventure(root);
    // A text that XML cannot hold fails the document after the old file would have gone.
    adventure.AuthorId(L"a\x01b");
    // The hex escape in the author takes in the b that follows it, so the text is an a and the
    // character 0x1B. XML 1.0 allows no such control character, and the write has to fail.
    try
    {
        adventure.WriteAdvFile();
        ADD_FAILURE();
    }
    catch (const adv::FailedWrite_t& e)
    {
        // The message begins with the adventure's id, g-1 from the document, and names the file it
        // could not write.
        const std::wstring prefix =
            L"g-1: failed to write to \"" + mPackage.Path("metadata.adv") + L"\"";
        EXPECT_EQ(e.Reason().rfind(prefix, 0), 0u) << e.what();
    }
    EXPECT_EQ(FileBytes(mPackage.Path("metadata.adv")), before);

    // A link at the path is refused, and what it points to stays as it was.
    const std::wstring target = mPackage.Write("target.adv", "kept");
    std::filesystem::create_symlink(glo::Utf8(target), mPackage.Scratch().Path("linked.adv"));
    // This adventure could be written elsewhere without trouble, so the link is the one reason to
    // fail.
    EXPECT_THROW(adv::Adventure_t("abc", root).WriteAdvFile(mPackage.Scratch().W("linked.adv")),
                 adv::FailedWrite_t);
    EXPECT_EQ(FileBytes(target), "kept");
    // The link must not have been replaced by a regular file either, which would leave its target
    // untouched as well.
    EXPECT_TRUE(std::filesystem::is_symlink(mPackage.Scratch().Path("linked.adv")));
}

TEST_F(AdventureMetadataFile, TheSchemaIsParsedOnceForEveryDocument)
{
    // Held for the whole test, across the three reads and both looks at the grammar pools.
    const xml::Lib_t lib;
    adv::Adventure_t adventure = Blank();
    adventure.ReadAdvFileImpl(mPackage.Write("one.adv", MinimalDocument("g1")));
    // Counted after the first read, since that is the one that may still have to load the schema.
    // From here on the number must not grow.
    const std::size_t lists = xml::Lib_t::ParserLibWrapper()->GrammarPools().Size();
    adventure.ReadAdvFileImpl(mPackage.Write("two.adv", MinimalDocument("g2")));
    // A different adventure reads this time, so the parsed schema is shared between adventures and
    // not kept by each one.
    Blank().ReadAdvFileImpl(mPackage.Write("three.adv", MinimalDocument("g3")));
    EXPECT_EQ(xml::Lib_t::ParserLibWrapper()->GrammarPools().Size(), lists);
    // Shows that the second document was really read, and that the third went into the temporary
    // adventure only.
    EXPECT_EQ(adventure.Id(), "g2");
}

TEST_F(AdventureMetadataFile, WritingMakesTheFoldersOnTheWay)
{
    // Nothing here makes a, b or c beforehand, so the write has to create the whole chain of
    // folders.
    const std::wstring path = mPackage.Path("a/b/c/metadata.adv");
    adv::Adventure_t("abc", mPackage.Root()).WriteAdvFile(path);
    // The blank after the id makes sure that it ends there, and ValidOutline that the document in
    // the new folder is complete.
    EXPECT_EQ(ValidOutline(FileBytes(path)).rfind("Adventure(xmlns=NS)[GlobalId=abc ", 0), 0u);
}
} // namespace
