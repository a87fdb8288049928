// Geocache data through GPX: the "cache" and "opencaching" elements read into a waypoint's
// geocache data and written back, alone and inside whole documents.
#include "GPXEX/gpxex_Geocache.h"

#include "GPXEX/gpxex_DocumentFactory.h"
#include "GPXEX/gpxex_GeocacheV10.h"
#include "GPXEX/gpxex_OpenCachingv1.h"

#include "BIN/bin_stringstream.h"
#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_Exception.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/database/odb_Database.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "THR/thr_CancelRequested.h"

#include "gpxex_TestDom.h"
#include "gpxex_TestGpx.h"
#include "gpxex_TestSchema.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace gpxex;
using namespace gpxex::test;
using Data_t = odb::GeocacheData_t;

// The namespace that input elements are built in and that the written outlines are matched
// against, so both sides of a test use one value.
const std::string gcGc = "http://www.groundspeak.com/cache/1/0";

// Gives name and id joined by "#". The mark stays when the id is empty, so an owner Bob without an
// id shows as "Bob#".
std::string Person(const Data_t::Person_t& p)
{
    return Narrow(p.name) + "#" + Narrow(p.id);
}

// Every field of the data, as one line.
std::string Summary(const Data_t& d)
{
    // The stream keeps its default of six significant digits, and the expected texts rely on that:
    // a rating of 2.25 prints as "2.25" and an unset one as "0".
    std::ostringstream out;
    out << "name=" << Narrow(d.Name()) << " by=" << Narrow(d.PlacedBy());
    // A list adds one part per entry, in stored order, and an empty list adds nothing, whereas
    // single fields keep their label even when empty.
    for (const auto& owner : d.Owners())
        out << " owner=" << Person(owner);
    out << " type=" << Narrow(d.CacheType()) << " container=" << Narrow(d.Container())
        << " ratings=" << d.Difficulty() << '/' << d.Terrain() << '/' << d.Awesomeness() << '/'
        << d.SizeRating() << " where=" << Narrow(d.Country()) << '/' << Narrow(d.State());
    // The mark appears just for a true flag, so "s2" without a mark means that the description was
    // read as plain text.
    for (const auto& s : d.ShortDescriptions())
        out << " short=" << Narrow(s.text) << (s.html ? "(html)" : "");
    for (const auto& l : d.LongDescriptions())
        out << " long=" << Narrow(l.text) << (l.html ? "(html)" : "");
    out << " hints=" << Narrow(d.EncodedHints());
    for (const auto& log : d.Logs())
    {
        // Empty fields still leave their separating spaces. A log with a finder alone therefore
        // prints "log{", three spaces and "finder=", and the expected texts have to keep those
        // spaces.
        out << " log{" << Narrow(log.logId) << ' ' << Narrow(log.date) << ' '
            << Narrow(log.logType);
        for (const auto& finder : log.finders)
            out << " finder=" << Person(finder);
        for (const auto& text : log.texts)
            out << " text=" << Narrow(text.text) << '/' << Narrow(text.encoded);
        // Positions print as stored integers, where 180 degrees are 2^31 units. A latitude of
        // 47.123456 is 47.123456 * 2^31 / 180, which gives 562204729.
        for (const auto& at : log.logWpts)
            out << " at=" << at.Lat().Value() << ',' << at.Lon().Value();
        out << '}';
    }
    for (const auto& bug : d.TravelBugs())
        out << " bug=" << Narrow(bug.name) << '/' << Narrow(bug.id) << '/' << Narrow(bug.ref);
    for (const auto& tag : d.Tags())
        out << " tag=" << Narrow(tag);
    out << " id=" << Narrow(d.CacheId()) << " available=" << Narrow(d.Available())
        << " archived=" << Narrow(d.Archived()) << (d.IsOpenCache() ? " open" : "");
    return out.str();
}

// The opencaching flag is worked out from the links during the read, so a test that needs the flag
// must put the links on the waypoint before it calls ReadInto.
odb::Waypoint_t WithLinks(const std::vector<std::wstring>& links)
{
    odb::Waypoint_t waypoint;
    waypoint.AddLinks(odb::Links_t(links));
    return waypoint;
}

// The waypoint after reading the cache content and, when given, the opencaching content.
odb::Waypoint_t ReadInto(odb::Waypoint_t waypoint, const std::string& cache,
                         const std::string& opencaching = std::string())
{
    // The cache goes in first because it creates the geocache data, and because the opencaching
    // values are meant to replace those already read from it.
    AddCacheExtToWpt(waypoint, Read<gpxgc10::cache>("cache", gcGc, cache));
    // An empty string skips this step altogether. To test an element that is present but has no
    // values, pass empty children such as "<ratings/>".
    if (!opencaching.empty())
        AddOpenCachingExtToWpt(waypoint, Read<ocx1::opencaching>("opencaching", gcOc, opencaching));
    return waypoint;
}

// The outlines of the documents written for the data.
std::vector<std::string> WrittenOutlines(const Data_t& data)
{
    // Documents come in a fixed order: the cache document first, then the opencaching document if
    // the data calls for one.
    glo::PointerVector_t<xercesc::DOMDocument> documents;
    AppendGeocacheDocuments(data, documents);
    std::vector<std::string> outlines;
    outlines.push_back(Written(*documents.at(0), "groundspeak", gcGc));
    // EXPECT is used here, not ASSERT, since the fatal form of GoogleTest returns without a value
    // and does not compile in a function that returns one.
    EXPECT_EQ(SchemaErrors(*documents.at(0), "GeocacheV10.xsd"), "");
    if (documents.size() > 1)
        outlines.push_back(Written(*documents.at(1), "opencaching", gcOc));
    EXPECT_LE(documents.size(), 2u);
    return outlines;
}

// One input covers the full set of cache fields together with the optional parts left out: an
// owner without id, a log without id, date or type, and a travel bug with nothing in it.
TEST(Geocache, EveryFieldIsReadAndWrittenBack)
{
    // Details that matter: "TRUE" counts as true while "yes" does not, the blank before 1.5 is
    // skipped, the two logs elements end up in one list, and the second log_wpt has no longitude
    // and is left out.
    const std::string cache =
        "<name>Old Mill</name><placed_by>Ann</placed_by>"
        "<owner id=\"7\">Ann</owner><owner>Bob</owner>"
        "<type>Traditional Cache</type><container>Small</container>"
        "<difficulty>2.25</difficulty><terrain> 1.5</terrain>"
        "<country>Here</country><state>There</state>"
        "<short_description html=\"TRUE\">s1</short_description>"
        "<short_description html=\"yes\">s2</short_description>"
        "<long_description>l1</long_description>"
        "<encoded_hints>Haqre</encoded_hints>"
        "<logs><log id=\"1\"><date>2020-01-02</date><type>Found it</type>"
        "<finder id=\"f\">Fay</finder><text encoded=\"False\">TFTC</text>"
        "<log_wpt lat=\"47.123456\" lon=\"-8.5\"/><log_wpt lat=\"10\"/></log>"
        "<log><finder>Gus</finder><text>x</text></log></logs>"
        "<logs><log id=\"3\"><type>Note</type></log></logs>"
        "<travelbugs><travelbug id=\"9\" ref=\"TB1\"><name>Bug</name></travelbug>"
        "<travelbug/></travelbugs>";
    const odb::Waypoint_t waypoint = ReadInto(odb::Waypoint_t(), cache);
    // Stops the test here when no data was attached, since the next line dereferences the pointer.
    ASSERT_NE(waypoint.GeocacheData(), nullptr);
    const Data_t& data = *waypoint.GeocacheData();
    EXPECT_EQ(Summary(data),
              "name=Old Mill by=Ann owner=Ann#7 owner=Bob# type=Traditional Cache "
              "container=Small ratings=2.25/1.5/0/0 where=Here/There short=s1(html) short=s2 "
              "long=l1 hints=Haqre log{1 2020-01-02 Found it finder=Fay#f text=TFTC/False "
              "at=562204729,-101408950} log{   finder=Gus# text=x/} log{3  Note} "
              "bug=Bug/9/TB1 bug=// id= available= archived=");

    // The written form differs from the input on purpose. Difficulty 2.25 becomes 2.5, latitude
    // 47.123456 becomes 47.1235, and the logs share one element. A missing id is written as an
    // empty attribute on an owner, finder or travel bug but left out on a log, and a missing html
    // flag becomes "False".
    EXPECT_EQ(WrittenOutlines(data),
              std::vector<std::string>{
                  "groundspeak:cache @archived= @available= @id= (groundspeak:name[Old Mill] "
                  "groundspeak:placed_by[Ann] groundspeak:owner @id=7[Ann] "
                  "groundspeak:owner @id=[Bob] groundspeak:type[Traditional Cache] "
                  "groundspeak:container[Small] groundspeak:difficulty[2.5] "
                  "groundspeak:terrain[1.5] groundspeak:country[Here] groundspeak:state[There] "
                  "groundspeak:short_description @html=True[s1] "
                  "groundspeak:short_description @html=False[s2] "
                  "groundspeak:long_description @html=False[l1] "
                  "groundspeak:encoded_hints[Haqre] groundspeak:logs (groundspeak:log @id=1 "
                  "(groundspeak:date[2020-01-02] groundspeak:type[Found it] "
                  "groundspeak:finder @id=f[Fay] groundspeak:text @encoded=False[TFTC] "
                  "groundspeak:log_wpt @lat=47.1235 @lon=-8.5) groundspeak:log "
                  "(groundspeak:finder @id=[Gus] groundspeak:text @encoded=[x]) "
                  "groundspeak:log @id=3 (groundspeak:type[Note])) groundspeak:travelbugs "
                  "(groundspeak:travelbug @id=9 @ref=TB1 (groundspeak:name[Bug]) "
                  "groundspeak:travelbug @id= @ref=))"});
}

// The stored value stays as read; rounding takes place only when the cache element is written.
TEST(Geocache, RatingsAreReadAsTheirLeadingNumberAndWrittenToTheNearestHalf)
{
    // A tie rounds away from zero: 2.25 gives 2.5 and -1.25 gives -1.5. A stored 0 means that
    // there is no rating, so no element is written, but the test is made before rounding: 0.2 is
    // not 0 and is written as "0". Reading stops at the first character that cannot continue the
    // number, which makes "1,5" a 1.
    const struct
    {
        const char* text;
        float stored;
        const char* written; // "" when no element is written
    } cases[] = {
        {"2.25", 2.25f, "2.5"},     {"2.2", 2.2f, "2"},
        {"1.5", 1.5f, "1.5"},       {"0", 0.0f, ""},
        {"abc", 0.0f, ""},          {"", 0.0f, ""},
        {"2.5 stars", 2.5f, "2.5"}, {"1,5", 1.0f, "1"},
        {"0.2", 0.2f, "0"},         {"-1.25", -1.25f, "-1.5"},
    };
    for (const auto& c : cases)
    {
        const std::string element = std::string("<terrain>") + c.text + "</terrain>";
        const odb::Waypoint_t waypoint = ReadInto(odb::Waypoint_t(), element);
        EXPECT_EQ(waypoint.GeocacheData()->Terrain(), c.stored) << c.text;
        // The leading blank separates the element from what precedes it in an outline. It is cut
        // off again below, where the element is the first and only child.
        const std::string written = *c.written == '\0'
                                        ? std::string()
                                        : std::string(" groundspeak:terrain[") + c.written + "]";
        // With no child written, the outline ends after the attributes and has no brackets at all,
        // so the two cases need different expected texts.
        EXPECT_EQ(WrittenOutlines(*waypoint.GeocacheData()).at(0),
                  "groundspeak:cache @archived= @available= @id=" +
                      (written.empty() ? std::string() : " (" + written.substr(1) + ")"))
            << c.text;
    }
}

TEST(Geocache, OpencachingRatingsReplaceAndAreWrittenUnroundedBesideTheRoundedCache)
{
    // The host is in capitals to show that the link is matched without regard to case. The ratings
    // leave terrain out, so the 3 from the cache has to survive while difficulty 4 gives way to
    // 2.3.
    const odb::Waypoint_t waypoint =
        ReadInto(WithLinks({L"HTTP://WWW.OPENCACHING.EXAMPLE/viewcache?wp=OC1"}),
                 "<difficulty>4</difficulty><terrain>3</terrain>",
                 "<ratings><awesomeness>4.5</awesomeness><difficulty>2.3</difficulty>"
                 "</ratings><tags><tag>a</tag><tag>b</tag></tags>");
    const Data_t& data = *waypoint.GeocacheData();
    EXPECT_EQ(data.Difficulty(), 2.3f);
    EXPECT_EQ(data.Terrain(), 3.0f);
    EXPECT_TRUE(data.IsOpenCache());
    // The same stored 2.3 appears as 2.5 in the cache element, its nearest half, and as 2.3 in the
    // opencaching element. Size was never given, stays 0 and is left out.
    EXPECT_EQ(WrittenOutlines(data),
              (std::vector<std::string>{
                  "groundspeak:cache @archived= @available= @id= (groundspeak:difficulty[2.5] "
                  "groundspeak:terrain[3])",
                  "opencaching:opencaching (opencaching:ratings (opencaching:awesomeness[4.5] "
                  "opencaching:difficulty[2.3] opencaching:terrain[3]) opencaching:tags "
                  "(opencaching:tag[a] opencaching:tag[b]))"}));
}

// Two conditions must both hold before a second document is written: a link that sets the flag,
// and at least one rating or tag to put into it.
TEST(Geocache, TheOpencachingFlagComesFromTheLinksAndGatesTheOpencachingElement)
{
    // Mixed case in scheme-qualified form; the case named "other links" has the same word in its
    // path instead of its host, and that does not set the flag.
    const std::wstring oc = L"https://Www.OpenCaching.Example/x";
    const struct
    {
        const char* name;
        std::vector<std::wstring> links;
        std::string opencaching;
        bool flag;
        std::size_t documents;
    } cases[] = {
        {"no links", {}, "<tags><tag>t</tag></tags>", false, 1},
        {"other links",
         {L"http://cache.example/opencaching"},
         "<tags><tag>t</tag></tags>",
         false,
         1},
        {"second link in capitals",
         {L"http://a.example/", oc},
         "<tags><tag>t</tag></tags>",
         true,
         2},
        {"flag without rating or tag", {oc}, "", true, 1},
        {"empty ratings and tags", {oc}, "<ratings/><tags/>", true, 1},
        {"rating only", {oc}, "<ratings><size>2</size></ratings>", true, 2},
    };
    // The empty cache content still creates geocache data, so the flag can be checked even where
    // no opencaching content is given.
    for (const auto& c : cases)
    {
        const odb::Waypoint_t waypoint = ReadInto(WithLinks(c.links), "", c.opencaching);
        EXPECT_EQ(waypoint.GeocacheData()->IsOpenCache(), c.flag) << c.name;
        EXPECT_EQ(WrittenOutlines(*waypoint.GeocacheData()).size(), c.documents) << c.name;
    }
}

// Bad coordinates are handled in two ways: a number out of range throws out of the read, while
// text that is no number is taken as 0.
TEST(Geocache, ALogLatitudeOutsideTheGlobeEndsTheRead)
{
    EXPECT_THROW(ReadInto(odb::Waypoint_t(), "<logs><log><log_wpt lat=\"91\" lon=\"0\"/></log>"
                                             "</logs>"),
                 glo::OutOfRange_t);
    // Texts that are no number read as 0 degrees.
    const odb::Waypoint_t waypoint =
        ReadInto(odb::Waypoint_t(), "<logs><log><log_wpt lat=\"x\" lon=\"\"/></log></logs>");
    // Both attributes are present here, though unusable, so the position is kept as 0,0. A log_wpt
    // that lacks an attribute gives no position at all.
    EXPECT_EQ(Summary(*waypoint.GeocacheData()),
              "name= by= type= container= ratings=0/0/0/0 where=/ hints= log{   at=0,0} id= "
              "available= archived=");
}

// Adds a scratch folder and whole GPX files to the tests. GoogleTest builds a new fixture object
// for each test, so no test sees files or state of another.
class GeocacheDocument : public ::testing::Test
{
protected:
    // The waypoints of the database, each as key name, type and geocache summary.
    static std::string Table(const odb::Database_t& database)
    {
        std::string text;
        for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
        {
            // The type is printed as its number: 17 for a waypoint read with a cache element, 0
            // for one read without.
            text += Narrow(entry->first.Name()) + " " + std::to_string(entry->first.Type().Value());
            // A waypoint without data ends after its type, which tells it apart from one with
            // empty data, whose summary still lists the labels.
            if (const Data_t* data = entry->second.GeocacheData())
                text += " " + Summary(*data);
            text += "\n";
        }
        return text;
    }
    // Writes the body as a GPX 1.1 file and reads it into a new database. The file name is fixed,
    // so a second call within a test replaces the first file.
    odb::Database_t ReadGpx(const std::string& body)
    {
        odb::Database_t database(odb::Name_t(L"Auto"), 32);
        ReadDatabaseFromDocument(mScratch.Write("in.gpx", Gpx11(body)), mNever, database);
        return database;
    }
    tst::ScratchFolder_t mScratch;
    thr::CancelRequestedFunctor_t mNever{nullptr};
};

TEST_F(GeocacheDocument, TheCacheElementDecidesTheGeocacheType)
{
    const std::string gc = "<gc:cache xmlns:gc=\"" + gcGc + "\"><gc:name>N</gc:name></gc:cache>";
    const std::string oc =
        "<opencaching xmlns=\"" + gcOc + "\"><tags><tag>t</tag></tags></opencaching>";
    // A says "user" but has a cache and becomes a geocache; its opencaching element stands before
    // the cache and its tag is still read. B says "geocache" but has no cache, so it gets neither
    // the type nor data, and its tag is dropped.
    const odb::Database_t database =
        ReadGpx("<wpt lat=\"1\" lon=\"2\"><name>A</name><type>user</type><extensions>" + oc + gc +
                "</extensions></wpt>"
                "<wpt lat=\"1\" lon=\"2\"><name>B</name><type>geocache</type><extensions>" +
                oc +
                "</extensions></wpt>"
                // A cache that does not bind is passed over for the next one.
                "<wpt lat=\"1\" lon=\"2\"><name>C</name><extensions><gc:cache xmlns:gc=\"" +
                gcGc + "\"><gc:name>a<b/></gc:name></gc:cache>" + gc + "</extensions></wpt>");
    EXPECT_EQ(Table(database),
              "A 17 name=N by= type= container= ratings=0/0/0/0 where=/ hints= tag=t id= "
              "available= archived=\n"
              "B 0\n"
              "C 17 name=N by= type= container= ratings=0/0/0/0 where=/ hints= id= available= "
              "archived=\n");
}

// The type survives in the file as text only. Since reading goes by the cache element, the
// waypoint comes back as type 0.
TEST_F(GeocacheDocument, AGeocacheWithoutDataIsWrittenWithoutCacheAndReadsBackAsUser)
{
    odb::Database_t database(odb::Name_t(L"Auto"), 32);
    database.wpt_insert(odb::WaypointId_t(odb::Name_t(L"G"), odb::WaypointType_t::Geocache),
                        odb::Waypoint_t());
    const std::wstring path = mScratch.W("out.gpx");
    WriteDocument(path, database, mNever, WriteExtensionMode_t::V3Only, false, false);
    const std::string gpx = mScratch.Read("out.gpx");
    EXPECT_NE(gpx.find("<type>geocache</type>"), std::string::npos);
    // Not even a declaration of the namespace prefix may appear when there is no cache to write.
    EXPECT_EQ(gpx.find("groundspeak"), std::string::npos);
    odb::Database_t back(odb::Name_t(L"Back"), 32);
    ReadDatabaseFromDocument(path, mNever, back);
    EXPECT_EQ(Table(back), "G 0\n");
}

// Follows geocache data through a database file and then a GPX file, with the logs held outside
// the data in between, and compares the result with what was put in.
TEST_F(GeocacheDocument, GeocachesWithLogsInTheirSideFileRoundTrip)
{
    // Logged positions are written with six significant digits: these come back unchanged.
    const auto At = [](double lat, double lon)
    {
        geo::Position_t position;
        position.LatDegrees(lat);
        position.LonDegrees(lon);
        return position;
    };
    odb::Database_t database(odb::Name_t(L"Auto"), 32);
    std::vector<Data_t> expected;
    for (const wchar_t* name : {L"GC1", L"GC2"})
    {
        Data_t data;
        data.Name(name);
        // Chosen to lie between two halves, so that the rounding done on writing shows up in the
        // result; terrain 4 is unaffected by it.
        data.Difficulty(2.25f);
        data.Terrain(4.0f);
        data.AddOwner(Data_t::Person_t(L"", L"Ann"));
        // Markup inside the text checks that it is escaped on writing and comes back as text, not
        // as child elements.
        data.AddShortDescription(Data_t::Description_t{L"<b>s</b>", true});
        data.AddLog(Data_t::Log_t(L"2020-01-02", L"Found it", {Data_t::Person_t(L"f", L"Fay")},
                                  {Data_t::Text_t{L"TFTC", L""}}, {At(47.1235, -8.5)}, name));
        data.AddTravelBug(Data_t::TravelBug_t{L"Bug", L"1", L"TB1"});
        data.CacheId(name);
        data.Available(L"True");
        data.Archived(L"False");
        // Through a database file: the logs stay in their side file until asked for.
        bin::stringstream stream;
        {
            // The folder is where the side file with the logs goes. The input below must be given
            // the same folder to find it.
            doc::Output_t out(stream, odb::DatabaseInfo(), mScratch.W());
            data.Write(out);
        }
        // The output object has gone out of scope by now, so its buffer is complete when it is
        // read.
        bin::stringstream in(stream.Buffer());
        doc::Input_t input(in, odb::DatabaseInfo(), mScratch.W());
        Data_t stored;
        stored.Read(input);
        // Without this check the test could pass with the logs still in memory and would say
        // nothing about the side file.
        ASSERT_FALSE(stored.LogsPath().empty());
        odb::Waypoint_t waypoint;
        waypoint.GeocacheData(stored);
        database.wpt_insert(odb::WaypointId_t(odb::Name_t(name), odb::WaypointType_t::Geocache),
                            waypoint);
        // Changes only the expected copy, after the original was stored: the database still holds
        // 2.25, and the GPX file will carry 2.5.
        data.Difficulty(2.5f);
        expected.push_back(data);
    }
    const std::wstring path = mScratch.W("out.gpx");
    // The true argument switches the geocache stylesheet on, so its output is what gets read back.
    WriteDocument(path, database, mNever, WriteExtensionMode_t::Both, true, false);
    odb::Database_t back(odb::Name_t(L"Back"), 32);
    ReadDatabaseFromDocument(path, mNever, back);
    // The loop below advances the iterator once per expected entry without testing for the end, so
    // the sizes have to agree first.
    ASSERT_EQ(back.wpt_size(), 2u);
    auto entry = back.wpt_begin();
    // Relies on the database giving GC1 before GC2, the order in which the expected data was
    // collected.
    for (const Data_t& data : expected)
    {
        EXPECT_EQ(entry->first.Type().Value(), odb::WaypointType_t::Geocache);
        ASSERT_NE(entry->second.GeocacheData(), nullptr);
        EXPECT_EQ(Summary(*entry->second.GeocacheData()), Summary(data));
        ++entry;
    }
}

TEST_F(GeocacheDocument, TheGeocacheStylesheetRunsOnlyOverADatabaseWithAGeocache)
{
    // A stand-in resource folder whose geocache stylesheet leaves a mark.
    const tst::ScratchFolder_t resources;
    // The template matches the root and puts a single element in place of the whole document, so
    // finding that element in the output proves that the stylesheet ran.
    resources.Write("GeocacheToGPX.xsl",
                    "<xsl:stylesheet version=\"1.0\" "
                    "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                    "<xsl:template match=\"/\"><marked/></xsl:template></xsl:stylesheet>");
    // Points the resource variable at the folder until the test ends.
    struct Resources_t
    {
        explicit Resources_t(const std::string& folder)
            : before(std::getenv(name) ? std::getenv(name) : "")
        {
            // The last argument lets an existing value be replaced. This object is declared after
            // the folder, so it is destroyed first and the old value is back before the folder
            // object goes.
            setenv(name, folder.c_str(), 1);
        }
        ~Resources_t() { setenv(name, before.c_str(), 1); }
        // Must stay declared ahead of the next member: members are initialised in order of
        // declaration, and the next one is computed from this name.
        const char* const name = "KELVANE_RESOURCES";
        // A copy of the text, because the pointer that getenv returns may no longer be valid once
        // setenv has changed the variable.
        const std::string before;
    } const folder(resources.Path().string());
    // Writes one waypoint of the given type and tells whether the stylesheet left its mark. Each
    // call overwrites the same file, so the answer belongs to the latest write.
    const auto Marked = [this](odb::WaypointType_t::Type_t type, bool stylesheet)
    {
        odb::Database_t database(odb::Name_t(L"Auto"), 32);
        odb::Waypoint_t waypoint;
        // The data is attached whatever the type, so that the user waypoint below differs from the
        // geocache in type alone.
        waypoint.GeocacheData(Data_t());
        database.wpt_insert(odb::WaypointId_t(odb::Name_t(L"W"), type), waypoint);
        WriteDocument(mScratch.W("out.gpx"), database, mNever, WriteExtensionMode_t::Both,
                      stylesheet, false);
        return mScratch.Read("out.gpx").find("<marked") != std::string::npos;
    };
    EXPECT_TRUE(Marked(odb::WaypointType_t::Geocache, true));
    EXPECT_FALSE(Marked(odb::WaypointType_t::Geocache, false));
    // Geocache data on a user waypoint is not enough: the waypoint type decides, even with the
    // stylesheet switched on.
    EXPECT_FALSE(Marked(odb::WaypointType_t::UserWaypoint, true));
}
} // namespace
