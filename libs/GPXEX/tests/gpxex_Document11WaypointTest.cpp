// Waypoints through GPX 1.1: reading wpt elements with their extensions into a database,
// writing them in the three extension modes, and the round trip.
#include "GPXEX/gpxex_Document11.h"

#include "GPXEX/gpxex_DocumentFactory.h"
#include "GPXEX/gpxex_Utilities.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_Time.h"
#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"

#include "gpxex_TestGpx.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace gpxex;
using namespace gpxex::test;
using Type = odb::WaypointType_t;

// The record's fields that differ from an empty waypoint, as one line.
std::string WaypointSummary(const odb::WaypointId_t& key, const odb::Waypoint_t& w)
{
    // Name, type, display mode and symbol are printed for every record, so a default such as
    // mode=1 shows in each expected line. The rest appear only when set, which keeps an unexpected
    // field visible in a failed comparison. Position is not printed.
    std::wostringstream out;
    out << key.Name() << " type=" << key.Type().Value() << " mode=" << w.DisplayMode()
        << " sym=" << w.Symbol();
    if (!w.Description().empty())
        out << " desc=" << w.Description();
    if (w.Altitude().IsKnown())
        out << " ele=" << w.Altitude().Value();
    // The pairs hold pointers to the record's own fields, and one braced list works only because
    // the three fields share a type. A field of another type needs its own statement.
    for (const auto& [name, value] :
         {std::pair{L"prox", &w.Proximity()}, std::pair{L"temp", &w.Temperature()},
          std::pair{L"depth", &w.Depth()}})
        if (value->IsKnown())
            out << ' ' << name << '=' << value->Value();
    for (const auto& [name, value] :
         {std::pair{L"street", &w.StreetAddress()}, std::pair{L"city", &w.City()},
          std::pair{L"state", &w.State()}, std::pair{L"country", &w.Country()},
          std::pair{L"postal", &w.PostalCode()}, std::pair{L"photo", &w.PhotoPath()},
          std::pair{L"video", &w.VideoUrl()}})
        if (!value->empty())
            out << ' ' << name << '=' << *value;
    // Each link gets its own entry in stored order, so the expected text checks the order as well
    // as the content.
    for (const std::wstring& link : w.Links().Vector())
        out << " link=" << link;
    // A phone number without a category prints a dash after the slash, as in phone=2/-, which
    // tells it from one whose category is an empty text.
    for (const odb::ContactInfo_t& contact : w.ContactInfos())
        out << " phone=" << contact.Number() << '/'
            << (contact.Category().IsKnown() ? contact.Category().Value() : L"-");
    if (w.Samples().IsKnown())
        out << " samples=" << w.Samples().Value();
    // The time is printed as its raw count of seconds: 1970-01-02T00:00:00Z gives expires=86400.
    if (w.Expiration().IsKnown())
        out << " expires=" << w.Expiration().Value().Get();
    return glo::Utf8(out.str());
}

// Fixture that runs GPX text through the real reader and writer by way of a scratch folder.
// GoogleTest builds a new fixture for each test, so mDatabase starts empty every time, but within
// one test successive reads into it add up.
class Document11WaypointTest : public ::testing::Test
{
protected:
    // Wraps the body with Gpx11, stores it as in.gpx and imports that file. Nothing clears the
    // target database first, and the duplicate-name test relies on this.
    void Read(const std::string& body, odb::Database_t& database)
    {
        ReadDatabaseFromDocument(mScratch.Write("in.gpx", Gpx11(body)), mNever, database);
    }
    void Read(const std::string& body) { Read(body, mDatabase); }
    std::string Table() const
    {
        std::string text;
        for (auto entry = mDatabase.wpt_begin(); entry != mDatabase.wpt_end(); ++entry)
            text += WaypointSummary(entry->first, entry->second) + "\n";
        return text;
    }
    // Uses the stream form of WriteDocument, so a test can search the text without a file. The
    // round trip uses the form that takes a path instead.
    std::string Written(WriteExtensionMode_t mode) const
    {
        std::ostringstream out;
        WriteDocument(out, mDatabase, mNever, mode);
        return out.str();
    }

    tst::ScratchFolder_t mScratch;
    // A waypoint without a usable name is expected as Auto001, which starts with this database
    // name.
    odb::Database_t mDatabase{odb::Name_t(L"Auto"), 32};
    thr::CancelRequestedFunctor_t mNever{nullptr};
};

// Table-driven test of how one wpt element becomes a record. The cases fix the precedence rules:
// cmt before desc, and the wptx1 extension before gpxx before gpxx2.
TEST_F(Document11WaypointTest, ElementsAndExtensionsBecomeRecordFields)
{
    // All cases can share one position because the summary leaves it out.
    const std::string at = "<wpt lat=\"1\" lon=\"2\">";
    // The extensions are not merged. In the case where wptx1 wins, the Proximity and City given
    // under gpxx are absent from the result although wptx1 has neither. Symbol 141 is the result
    // without a sym element, and 18 the result for a text that is not recognized. A photo or video
    // gets mode 3 even if its extension asks for SymbolOnly, which gives an ordinary waypoint mode
    // 0.
    const struct
    {
        const char* name;
        std::string body;
        // One summary line per expected record, each ending in a line feed, so an extra or missing
        // record fails the comparison too.
        std::string table;
    } cases[] = {
        {"no name", "<wpt lat=\"1\" lon=\"2\"/>", "Auto001 type=0 mode=1 sym=141\n"},
        {"blank name", at + "<name>  </name></wpt>", "Auto001 type=0 mode=1 sym=141\n"},
        {"names are trimmed", at + "<name> A </name></wpt>", "A type=0 mode=1 sym=141\n"},
        {"cmt wins over desc", at + "<cmt>c</cmt><desc>d</desc></wpt>",
         "Auto001 type=0 mode=1 sym=141 desc=c\n"},
        {"desc without cmt", at + "<desc>d  </desc><sym>anchor</sym></wpt>",
         "Auto001 type=0 mode=1 sym=0 desc=d\n"},
        {"unknown sym", at + "<sym>Nothing</sym></wpt>", "Auto001 type=0 mode=1 sym=18\n"},
        {"type texts are case-sensitive", at + "<name>G</name><type>Geocache</type></wpt>",
         "G type=0 mode=1 sym=141\n"},
        {"geocache without cache", at + "<name>G</name><type>geocache</type></wpt>",
         "G type=0 mode=1 sym=141\n"},
        {"annotation", at + "<name>N</name><type>annotation</type></wpt>",
         "N type=15 mode=1 sym=141\n"},
        {"links decoded in order",
         at + "<name>L</name><link href=\"a%20b\"><text>t</text></link><link href=\"c\"/></wpt>",
         "L type=0 mode=1 sym=141 link=a b link=c\n"},
        {"photo takes the first link and mode 3",
         at + "<name>P</name><link href=\"/x/My%20Photo.jpg\"/><link href=\"/y\"/>"
              "<type>photo</type><extensions><gpxx:WaypointExtension><gpxx:DisplayMode>"
              "SymbolOnly</gpxx:DisplayMode></gpxx:WaypointExtension></extensions></wpt>",
         "P type=14 mode=3 sym=141 photo=/x/My Photo.jpg\n"},
        {"video", at + "<name>V</name><link href=\"http://v.example/1\"/><type>video</type></wpt>",
         "V type=16 mode=3 sym=141 video=http://v.example/1\n"},
        {"v1 wins over v3 even without Address",
         at + "<name>X</name><extensions><gpxx:WaypointExtension><gpxx:Proximity>5"
              "</gpxx:Proximity><gpxx:Address><gpxx:City>C</gpxx:City></gpxx:Address>"
              "</gpxx:WaypointExtension><wptx1:WaypointExtension><wptx1:Depth>2</wptx1:Depth>"
              "<wptx1:Samples>4</wptx1:Samples><wptx1:Expiration>1970-01-02T00:00:00Z"
              "</wptx1:Expiration></wptx1:WaypointExtension></extensions></wpt>",
         "X type=0 mode=1 sym=141 depth=2 samples=4 expires=86400\n"},
        {"v3 over v2, address and phones",
         at + "<name>X</name><extensions><gpxx2:WaypointExtension><gpxx2:Proximity>9"
              "</gpxx2:Proximity></gpxx2:WaypointExtension><gpxx:WaypointExtension>"
              "<gpxx:Temperature>-4.5</gpxx:Temperature><gpxx:DisplayMode>SymbolAndDescription"
              "</gpxx:DisplayMode><gpxx:Address><gpxx:StreetAddress>a</gpxx:StreetAddress>"
              "<gpxx:StreetAddress>b</gpxx:StreetAddress><gpxx:StreetAddress>c"
              "</gpxx:StreetAddress><gpxx:PostalCode>P</gpxx:PostalCode></gpxx:Address>"
              "<gpxx:PhoneNumber Category=\"Home\">1</gpxx:PhoneNumber><gpxx:PhoneNumber>2"
              "</gpxx:PhoneNumber></gpxx:WaypointExtension></extensions></wpt>",
         "X type=0 mode=2 sym=141 temp=-4.5 street=a\nb\nc postal=P phone=1/Home phone=2/-\n"},
        {"v2 alone",
         at + "<name>X</name><extensions><gpxx2:WaypointExtension><gpxx2:Proximity>9"
              "</gpxx2:Proximity><gpxx2:DisplayMode>SymbolOnly</gpxx2:DisplayMode>"
              "</gpxx2:WaypointExtension></extensions></wpt>",
         "X type=0 mode=0 sym=141 prox=9\n"},
    };
    for (const auto& c : cases)
    {
        // A new database for each case restarts the automatic names at Auto001 and keeps equal
        // names in different cases from being numbered.
        odb::Database_t database(odb::Name_t(L"Auto"), 32);
        Read(c.body, database);
        std::string table;
        for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
            table += WaypointSummary(entry->first, entry->second) + "\n";
        // The case name is added to the message because the line number of a failure is the same
        // for all cases.
        EXPECT_EQ(table, c.table) << c.name;
    }
}

// An unusable time element is tolerated, while an unusable Expiration throws out of the read.
TEST_F(Document11WaypointTest, TimeGivesCreationTimeAndOnlyABadExpirationEndsTheRead)
{
    // Taken before the read, so that a time stamped during the read cannot be smaller. The
    // comparisons below accept equality because both may fall on the same clock value.
    const glo::Time_t before;
    Read("<wpt lat=\"1\" lon=\"2\"><time>2001-02-03T04:05:06Z</time><name>T</name></wpt>"
         "<wpt lat=\"1\" lon=\"2\"><time>1970-01-01T00:00:00+01:00</time><name>U</name></wpt>");
    const odb::Waypoint_t& t = mDatabase.wpt_find(WaypointKey(L"T"))->second;
    EXPECT_EQ(t.CreationTime().Value().Get(),
              DateTimeConvert(DateTime_t(2001, 2, 3, 4, 5, 6, 0, 0)).Get());
    EXPECT_GE(t.ModificationTime().Value().Get(), before.Get());
    // Midnight at +01:00 on 1970-01-01 is 3600 seconds before the epoch. The record for U is still
    // created, with a creation time no earlier than the start of the test instead of the one in
    // the file.
    EXPECT_GE(mDatabase.wpt_find(WaypointKey(L"U"))->second.CreationTime().Value().Get(),
              before.Get());

    // A separate database, so that T and U do not enter the count below.
    odb::Database_t database(odb::Name_t(L"Auto"), 32);
    // The same instant before the epoch as for U, this time as an Expiration.
    const std::string expiring = "<wpt lat=\"1\" lon=\"2\"><name>B</name><extensions>"
                                 "<wptx1:WaypointExtension><wptx1:Expiration>"
                                 "1970-01-01T00:00:00+01:00</wptx1:Expiration>"
                                 "</wptx1:WaypointExtension></extensions></wpt>";
    EXPECT_THROW(Read("<wpt lat=\"1\" lon=\"2\"><name>A</name></wpt>" + expiring +
                          "<wpt lat=\"1\" lon=\"2\"><name>C</name></wpt>",
                      database),
                 glo::OutOfRange_t);
    // The read is not rolled back: A was stored before the exception and stays, while B and C
    // never arrive.
    EXPECT_EQ(database.wpt_size(), 1u);
}

// A name already taken by a different waypoint gets a number, and a waypoint identical to a stored
// one is dropped. Names that differ only in case count as equal, so dock after Dock becomes dock1.
TEST_F(Document11WaypointTest, DuplicateNamesAreNumberedAndRereadingAddsNothing)
{
    odb::Database_t database(odb::Name_t(L"Auto"), 32);
    Read("<wpt lat=\"1\" lon=\"2\"><name>Dock</name></wpt>"
         "<wpt lat=\"5\" lon=\"6\"><name>dock</name></wpt>",
         database);
    EXPECT_NE(database.wpt_find(WaypointKey(L"dock1")), database.wpt_end());

    // Only the latitude of Dock varies between files. Other is the same each time and must
    // therefore never be added again.
    const auto file = [](int lat)
    {
        return "<wpt lat=\"" + std::to_string(lat) +
               "\" lon=\"2\"><name>Dock</name></wpt><wpt lat=\"7\" lon=\"8\"><name>Other</name>"
               "</wpt>";
    };
    Read(file(1));
    Read(file(1));
    // The second read of the same file found both waypoints present, so two remain.
    EXPECT_EQ(mDatabase.wpt_size(), 2u);
    Read(file(3));
    // Dock at latitude 3 differs from the stored Dock at 1 and becomes Dock1. The tolerance leaves
    // room for rounding of the coordinates: a semicircle is 180/2^31 degrees, about 8.4e-8.
    EXPECT_NEAR(mDatabase.wpt_find(WaypointKey(L"Dock1"))->second.Position().LatDegrees(), 3.0,
                1e-6);
    Read(file(4));
    // Latitude 4 matches neither Dock nor Dock1, so numbering moves on to Dock2.
    EXPECT_NEAR(mDatabase.wpt_find(WaypointKey(L"Dock2"))->second.Position().LatDegrees(), 4.0,
                1e-6);
    // Dock, Dock1, Dock2 and a single Other.
    EXPECT_EQ(mDatabase.wpt_size(), 4u);
}

// Reading /dev/zero never reaches an end, and opening a FIFO for reading normally blocks until
// something opens it for writing. An importer that tried to load either as an image could hang
// here, so the test finishing at all is part of the check.
TEST_F(Document11WaypointTest, PhotoLinksToDevicesOrFifosImportWithoutThumbnail)
{
    const std::string fifo = mScratch.Path("pipe").string();
    // Without the pipe the link would merely name a missing file and the test would prove nothing,
    // hence an assertion that stops it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Read("<wpt lat=\"1\" lon=\"2\"><name>Z</name><link href=\"/dev/zero\"/><type>photo</type>"
         "</wpt><wpt lat=\"1\" lon=\"2\"><name>F</name><link href=\"" +
         fifo + "\"/><type>photo</type></wpt>");
    for (const wchar_t* name : {L"Z", L"F"})
    {
        const odb::Waypoint_t& photo = mDatabase.wpt_find(WaypointKey(name))->second;
        // The path is kept even though no thumbnail could be made from it.
        EXPECT_FALSE(photo.PhotoPath().empty()) << name;
        EXPECT_FALSE(photo.Thumbnail().HasImage()) << name;
    }
}

TEST_F(Document11WaypointTest, ReadingStopsWhenCancelled)
{
    class CancelAfter_t : public thr::CancelRequestedFunctor_t
    {
    public:
        CancelAfter_t() : thr::CancelRequestedFunctor_t(nullptr) {}
        // The first two polls answer false and the third true, so the number of waypoints read
        // shows that the reader asks while it works and not just at the start.
        bool operator()() const override { return ++mPolls > 2; }

    private:
        // Mutable because the overridden call operator is const but has to count.
        mutable int mPolls = 0;
    };
    ReadDatabaseFromDocument(
        mScratch.Write("in.gpx", Gpx11("<metadata><name>m</name></metadata>"
                                       "<wpt lat=\"1\" lon=\"2\"/><wpt lat=\"1\" lon=\"3\"/>"
                                       "<wpt lat=\"1\" lon=\"4\"/>")),
        CancelAfter_t(), mDatabase);
    // Cancelling ends the read with a normal return and keeps what was stored so far, here two of
    // the three waypoints.
    EXPECT_EQ(mDatabase.wpt_size(), 2u);
}

// Adds a staging list to the fixture: a test calls Add, fills in the returned waypoint, and calls
// Store once all fields are set. Only then does the writer find the records in mDatabase.
class Document11WaypointWriteTest : public Document11WaypointTest
{
protected:
    // A waypoint that Store puts into the database.
    odb::Waypoint_t& Add(const wchar_t* name, Type::Type_t type = Type::UserWaypoint)
    {
        return mRecords.emplace_back(WaypointKey(name, type), odb::Waypoint_t()).second;
    }
    void Store()
    {
        for (const WaypointRecord_t& record : mRecords)
            mDatabase.wpt_insert(record.first, record.second);
    }
    // Counts occurrences of a literal text. The search resumes one character after each hit, so
    // overlapping matches would count as well.
    static std::size_t Count(const std::string& text, const std::string& part)
    {
        std::size_t count = 0;
        for (std::size_t at = text.find(part); at != std::string::npos;
             at = text.find(part, at + 1))
            ++count;
        return count;
    }

    // A list, because Add hands out references into it that must survive later calls to Add. A
    // vector could move its elements when it grows and leave them dangling.
    std::list<WaypointRecord_t> mRecords;
};

// Seven records go in and six wpt elements come out, since the map point is not written. The
// counts cover the whole document, so they also prove that the other records do not write the
// element in question.
TEST_F(Document11WaypointWriteTest, ElementsFollowTheRecord)
{
    Add(L"Empty");
    Add(L"Said").Description(L"line");
    odb::Waypoint_t& photo = Add(L"Photo", Type::GeotaggedPhoto);
    photo.PhotoPath(L"/Users/me/My Photo.jpg");
    photo.AddLinks(odb::Links_t({L"http://other.example/"}));
    photo.DisplayMode(3);
    Add(L"Street").StreetAddress(L"a\nb\nc");
    Add(L"Postal").PostalCode(L"12345");
    Add(L"Made").CreationTime(glo::Time_t(86400));
    Add(L"Map", Type::MapPoint);
    Store();
    const std::string gpx = Written(WriteExtensionMode_t::Both);

    // The trailing space keeps the wptx1 extension tags from being counted as waypoints.
    EXPECT_EQ(Count(gpx, "<wpt "), 6u);
    // A description is written twice, as cmt and as desc. The total of one cmt shows that records
    // without a description write none.
    EXPECT_EQ(Count(gpx, "<cmt>line</cmt>"), 1u);
    EXPECT_EQ(Count(gpx, "<desc>line</desc>"), 1u);
    EXPECT_EQ(Count(gpx, "<cmt>"), 1u);
    // The metadata's link, and the photo path alone of the photo's links.
    EXPECT_EQ(Count(gpx, "<link "), 2u);
    EXPECT_EQ(gpx.find("other.example"), std::string::npos);
    EXPECT_NE(gpx.find("<link href=\"/Users/me/My%20Photo.jpg\"/>"), std::string::npos);
    EXPECT_EQ(Count(gpx, "<type>photo</type>"), 1u);
    EXPECT_EQ(Count(gpx, "<type>user</type>"), 5u);
    EXPECT_EQ(Count(gpx, "<sym>Flag, Blue</sym>"), 6u);
    // All six, including the photo whose mode is 3. The mode is not lost, because the reader gives
    // mode 3 to every waypoint of type photo.
    EXPECT_EQ(Count(gpx, "SymbolAndName</gpxx:DisplayMode>"), 6u);
    EXPECT_EQ(Count(gpx, "SymbolAndName</wptx1:DisplayMode>"), 6u);
    EXPECT_LT(gpx.find("<gpxx:WaypointExtension"), gpx.find("<wptx1:WaypointExtension"));
    EXPECT_NE(gpx.find("<gpxx:StreetAddress>a</gpxx:StreetAddress>"), std::string::npos);
    // The first line of the street goes into one element and everything after it into a second,
    // line feed included, so a, b, c becomes a and b\nc.
    EXPECT_NE(gpx.find("<gpxx:StreetAddress>b\nc</gpxx:StreetAddress>"), std::string::npos);
    // Only Street and Postal have address data; the others write no empty Address.
    EXPECT_EQ(Count(gpx, "<gpxx:Address>"), 2u);
    EXPECT_EQ(Count(gpx, "<gpxx:PostalCode>12345</gpxx:PostalCode>"), 1u);
    // 86400 seconds is exactly one day after the epoch. Only Made has a creation time, and it
    // appears both here and in the ctx extension below.
    EXPECT_EQ(Count(gpx, "<time>1970-01-02T00:00:00Z</time>"), 1u);
    EXPECT_EQ(Count(gpx, "<ctx:CreationTime>1970-01-02T00:00:00Z</ctx:CreationTime>"), 1u);
    EXPECT_EQ(gpx.find("<name>Map</name>"), std::string::npos);
}

TEST_F(Document11WaypointWriteTest, ModesChooseTheWaypointExtensions)
{
    // Samples and Expiration are set because they are written only under wptx1, so they vanish
    // when that extension is left out.
    odb::Waypoint_t& w = Add(L"W");
    w.Samples(3);
    w.Expiration(glo::Time_t(60));
    Store();
    const struct
    {
        WriteExtensionMode_t mode;
        // Expected numbers of gpxx and wptx1 extensions. The second also serves for Samples and
        // Expiration, which come and go with wptx1.
        std::size_t v3, v1;
    } cases[] = {{WriteExtensionMode_t::Both, 1, 1},
                 {WriteExtensionMode_t::V3Only, 1, 0},
                 {WriteExtensionMode_t::V1Only, 0, 1}};
    for (const auto& c : cases)
    {
        const std::string gpx = Written(c.mode);
        EXPECT_EQ(Count(gpx, "<gpxx:WaypointExtension"), c.v3);
        EXPECT_EQ(Count(gpx, "<wptx1:WaypointExtension"), c.v1);
        EXPECT_EQ(Count(gpx, "<wptx1:Samples>3</wptx1:Samples>"), c.v1);
        EXPECT_EQ(Count(gpx, "Expiration>1970-01-01T00:01:00Z</wptx1:Expiration>"), c.v1);
    }
}

// The writer throws on a symbol number it has no name for instead of substituting another, and the
// valid waypoint A beside it does not change that.
TEST_F(Document11WaypointWriteTest, ASymbolWithoutNameFailsTheWrite)
{
    Add(L"A");
    Add(L"B").Symbol(300);
    Store();
    EXPECT_THROW(Written(WriteExtensionMode_t::Both), glo::OutOfRange_t);
}

// Writes the same records in each mode, reads every file into a new database and compares record
// by record. The expected record is adjusted where the format or the mode cannot carry a value.
TEST_F(Document11WaypointWriteTest, WrittenWaypointsReadBackEqual)
{
    odb::Waypoint_t& full = Add(L"Full");
    // Given in whole semicircles, about 10.348 and -82.784 degrees, so the decimal degrees in the
    // file need enough digits to lead back to the same integers.
    full.Position(geo::Position_t(geo::Semicircle_t(123456789), geo::Semicircle_t(-987654321)));
    full.Description(L"two\nlines");
    // This and the following measurements are exact binary fractions, so rounding in the test's
    // own literals cannot upset the comparison.
    full.Altitude(1234.5);
    full.Proximity(50.25);
    full.Temperature(-3.5);
    full.Depth(7.0);
    full.DisplayMode(0);
    full.Symbol(563);
    full.StreetAddress(L"a\nb\nc");
    full.City(L"City");
    full.State(L"State");
    full.Country(L"Country");
    full.PostalCode(L"P 1");
    // One number with a category and one without, so that a missing category has to stay missing.
    full.ContactInfos(
        {odb::ContactInfo_t(L"555 1234", std::wstring(L"Home")), odb::ContactInfo_t(L"1", {})});
    // The space in the second link checks that percent-encoding on writing is undone on reading.
    full.AddLinks(odb::Links_t({L"http://a.example/x", L"/local/My File.txt"}));
    full.Samples(9);
    full.Expiration(glo::Time_t(1000000));
    full.CreationTime(glo::Time_t(2000000));
    odb::Waypoint_t& photo = Add(L"Photo", Type::GeotaggedPhoto);
    photo.PhotoPath(L"/no/such photo.jpg");
    // Must be 3, the mode the reader gives to every photo; another value would not come back
    // equal.
    photo.DisplayMode(3);
    Add(L"Note", Type::Annotation).DisplayMode(2);
    Add(L"Plain");
    Store();

    for (const WriteExtensionMode_t mode :
         {WriteExtensionMode_t::Both, WriteExtensionMode_t::V3Only, WriteExtensionMode_t::V1Only})
    {
        const std::wstring path = mScratch.W("round.gpx");
        WriteDocument(path, mDatabase, mNever, mode, false, false);
        odb::Database_t back(odb::Name_t(L"Back"), 32);
        ReadDatabaseFromDocument(path, mNever, back);
        ASSERT_EQ(back.wpt_size(), mDatabase.wpt_size());
        for (auto entry = mDatabase.wpt_begin(); entry != mDatabase.wpt_end(); ++entry)
        {
            // A copy, so the adjustments for one mode do not leak into mDatabase and the next
            // mode.
            odb::Waypoint_t expected(entry->second);
            // StreetAddress is a token: the line feed inside the second line comes back as a
            // space.
            if (entry->first.Name() == L"Full")
                expected.StreetAddress(L"a\nb c");
            if (mode == WriteExtensionMode_t::V3Only)
            {
                // These two values exist only in the wptx1 extension, which this mode leaves out,
                // so they must come back unknown.
                expected.Samples({});
                expected.Expiration({});
            }
            const auto read = back.wpt_find(entry->first);
            // Stops the test before the iterator is dereferenced below.
            ASSERT_NE(read, back.wpt_end());
            // The type is part of the key, not of the waypoint, so comparing the waypoints alone
            // would not cover it.
            EXPECT_EQ(read->first.Type(), entry->first.Type());
            EXPECT_TRUE(read->second.Equals(expected))
                << static_cast<int>(mode) << "\n"
                << WaypointSummary(entry->first, expected) << "\n"
                << WaypointSummary(read->first, read->second);
            EXPECT_EQ(read->second.PhotoPath(), entry->second.PhotoPath());
            // Of the records here only Full sets a creation time, so only there is a value to
            // compare.
            if (entry->second.CreationTime().IsKnown())
            {
                EXPECT_EQ(read->second.CreationTime().Value().Get(),
                          entry->second.CreationTime().Value().Get());
            }
        }
    }
}
} // namespace
