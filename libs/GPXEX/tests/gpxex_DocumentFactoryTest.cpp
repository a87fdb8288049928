// Reading GPX files: versions, validation, the repair of forbidden characters, files that
// are no GPX, and what must never happen (outside files read, temporary files left).
#include "GPXEX/gpxex_DocumentFactory.h"
#include "GPXEX/gpxex_Exception.h"
#include "GPXEX/gpxex_MemoryGuard.h"
#include "GPXEX/gpxex_Namespaces.h"
#include "GPXEX/gpxex_RedAvuvirudozv2.h"
#include "GPXEX/gpxex_RedAvuvirudozv3.h"
#include "GPXEX/gpxex_TripExtensionsv1.h"
#include "GPXEX/gpxex_Utilities.h"
#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_Reader.h"

#include "ODB/database/odb_Database.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_SmartTempFile.h"

#include "gpxex_TestGpx.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xercesc/util/XercesVersion.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace
{
using namespace gpxex;
using namespace gpxex::test;
namespace fs = std::filesystem;

// The first waypoint carries a v3 and a v2 waypoint extension and one foreign element. Their
// proximities differ, 25 and 30, so a test can tell which of the two it found. The second waypoint
// has no extensions at all. TruncatedFileFails cuts the text at the second waypoint's opening tag
// and looks for it by its latitude, so the two must be changed together.
const std::string gcWaypoints =
    "<wpt lat=\"47.5\" lon=\"8.25\"><ele>410.5</ele><time>2012-03-04T05:06:07Z</time>"
    "<name>Cafe</name><desc>Good coffee</desc><link href=\"http://cafe.example/\"><text>Site"
    "</text></link><sym>Restaurant</sym><extensions><gpxx:WaypointExtension>"
    "<gpxx:Proximity>25</gpxx:Proximity><gpxx:Address><gpxx:City>Bern</gpxx:City>"
    "</gpxx:Address></gpxx:WaypointExtension><gpxx2:WaypointExtension><gpxx2:Proximity>30"
    "</gpxx2:Proximity></gpxx2:WaypointExtension><other:note>kept</other:note></extensions>"
    "</wpt><wpt lat=\"-33.9\" lon=\"-179.5\"><name>Plain</name></wpt>";

// The program's temporary files go to a folder of its own, so that the check for leftovers
// sees no other program's files.
class PrivateTemporaryFolder_t : public ::testing::Environment
{
public:
    // Runs before the first test's SetUp, so the first snapshot of temporary files already looks
    // into the private folder. setenv copies the path, so the string need not outlive the call.
    void SetUp() override
    {
        mFolder = std::make_unique<tst::ScratchFolder_t>();
        ::setenv("TMPDIR", mFolder->Path().c_str(), 1);
    }
    void TearDown() override { mFolder.reset(); }

private:
    // A pointer, because the environment object is built during static initialisation, while the
    // folder is to exist only once the tests run. googletest owns and deletes the environment
    // itself.
    std::unique_ptr<tst::ScratchFolder_t> mFolder;
};

::testing::Environment* const gcPrivateTemporaryFolder =
    ::testing::AddGlobalTestEnvironment(new PrivateTemporaryFolder_t);

// Each test's reads are bracketed by two listings of the temporary folder. mScratch is built
// before SetUp and destroyed after TearDown, so wherever its folder lies it counts the same in
// both listings.
class ReadDocumentTest : public ::testing::Test
{
protected:
    // No read leaves a temporary file behind, whatever its outcome.
    void SetUp() override { mTempBefore = TempFiles(); }
    // Compares the sets of names, so a file that vanished fails the test just as a leftover does.
    void TearDown() override { EXPECT_EQ(TempFiles(), mTempBefore); }

    static std::set<std::string> TempFiles()
    {
        std::set<std::string> names;
        // Lists the direct entries of the root only. A file added inside a folder that was already
        // there would not show.
        for (const auto& entry :
             fs::directory_iterator(glo::Utf8(win::SmartTempFile_t::RootPath())))
            names.insert(entry.path().filename().string());
        return names;
    }

    // The fixed name matters: SchemaViolationFailsWithTheParserMessage looks for this path in the
    // parser's message.
    std::wstring File(const std::string& bytes) { return mScratch.Write("in.gpx", bytes); }

    // The reference points into the document, so the caller must keep the document alive while
    // using it. Files of GPX 1.0 come through here too, as they are also read into a Document11_t.
    static const gpx11::gpxType& Tree(const glo::AutoPtr<DocumentIntf_t>& document)
    {
        const auto* document11 = dynamic_cast<const Document11_t*>(document.get());
        EXPECT_NE(document11, nullptr);
        return document11->Gpx();
    }

    // The message of the InvalidGpxFile_t the read throws.
    std::wstring Failure(const std::string& bytes)
    {
        try
        {
            // Only InvalidGpxFile_t is caught below. An exception of another type leaves the
            // helper, and googletest reports it as a failure of the test.
            ReadDocument(File(bytes));
        }
        catch (const InvalidGpxFile_t& error)
        {
            return error.Reason();
        }
        ADD_FAILURE() << "read without an error";
        // Not empty on purpose: a caller that expects the empty message of a file that is no GPX
        // fails in its own comparison as well.
        return L"<read>";
    }

    tst::ScratchFolder_t mScratch;
    std::set<std::string> mTempBefore;
};

// Reads the same text twice, once by ReadDocument and once by the generated parser function
// without validation, and compares what the writer makes of both trees.
TEST_F(ReadDocumentTest, Gpx11FileReadsAsItsDirectParse)
{
    const std::string text =
        Gpx11("<metadata><name>Trip</name><keywords>a b</keywords></metadata>" + gcWaypoints +
              "<rte><name>R</name><rtept lat=\"1\" lon=\"2\"/></rte><trk><name>T</name><trkseg>"
              "<trkpt lat=\"1\" lon=\"2\"><ele>3</ele></trkpt></trkseg></trk>");
    const glo::AutoPtr<DocumentIntf_t> document = ReadDocument(File(text));
    EXPECT_EQ(document->Encoding(), win::Utf8Encoding());

    // The flag dont_initialize leaves the Xerces runtime alone, so it must be up already when this
    // parse starts. release() hands the tree from the parser's pointer to the library's own
    // pointer type.
    std::istringstream in(text);
    glo::AutoPtr<gpx11::gpxType> direct(
        gpx11::gpx(in, xml_schema::flags::dont_validate | xml_schema::flags::dont_initialize)
            .release());
    const Document11_t expected(direct);
    EXPECT_EQ(Written(dynamic_cast<const Document11_t&>(*document)), Written(expected));
    // The counts are taken from the tree itself. Points lost in the same way on both sides of the
    // comparison above would go unnoticed there.
    EXPECT_EQ(Tree(document).wpt().size(), 2u);
    EXPECT_EQ(Tree(document).trk().front().trkseg().front().trkpt().size(), 1u);
}

// The parser reads the file in the encoding it declares, as the text it holds.
TEST_F(ReadDocumentTest, FilesInOtherEncodingsReadAsTheirText)
{
    // Joins raw bytes without converting them. The encoding argument changes nothing but the
    // declaration, so the caller must pass the name in bytes of that encoding.
    const auto file = [](const std::string& encoding, const std::string& name)
    {
        return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>\n<gpx xmlns=\"" +
               U8(gcGpx11Namespace) + "\" version=\"1.1\" creator=\"test\"><wpt lat=\"1\" " +
               "lon=\"2\"><name>" + name + "</name></wpt></gpx>\n";
    };
    // The byte FC is a u with diaeresis in both single-byte encodings but is not valid UTF-8, so
    // the declaration must be obeyed for the file to read. The byte 80 tells the two apart: it is
    // the euro sign in windows-1252 and a control character in ISO-8859-1.
    const struct
    {
        std::string bytes;
        std::wstring name;
    } cases[] = {
        {file("UTF-8", "Z\xC3\xBCrich \xE2\x82\xAC"), L"Z\u00FCrich \u20AC"},
        {file("ISO-8859-1", "Z\xFCrich"), L"Z\u00FCrich"},
        {file("windows-1252", "Z\xFCrich \x80"), L"Z\u00FCrich \u20AC"},
    };
    for (const auto& c : cases)
    {
        const glo::AutoPtr<DocumentIntf_t> document = ReadDocument(File(c.bytes));
        ASSERT_EQ(Tree(document).wpt().size(), 1u) << c.bytes;
        EXPECT_EQ(*Tree(document).wpt()[0].name(), c.name) << c.bytes;
    }
}

// The POI file builder's road: the waypoints of the tree and their v3 and v2 extensions.
TEST_F(ReadDocumentTest, WaypointExtensionsAreFoundInTheTree)
{
    const glo::AutoPtr<DocumentIntf_t> document = ReadDocument(File(Gpx11(gcWaypoints)));
    const gpx11::gpxType::wpt_sequence& waypoints = Tree(document).wpt();
    ASSERT_EQ(waypoints.size(), 2u);
    ASSERT_TRUE(waypoints[0].extensions());
    const ElementSequence_t& extensions = waypoints[0].extensions()->any();
    // Both extensions have the same local name, so the namespace alone decides which one is found.
    const auto v3 =
        FindExtension<gpxx3::WaypointExtension_t>(extensions, gcGpxx3Namespace, gcGpxxWptExtName);
    const auto v2 =
        FindExtension<gpxx2::WaypointExtension_t>(extensions, gcGpxx2Namespace, gcGpxxWptExtName);
    ASSERT_NE(v3.get(), nullptr);
    ASSERT_NE(v2.get(), nullptr);
    // 25 belongs to the v3 element and 30 to the v2 element. A lookup that ignored the namespace
    // would return the same number twice.
    EXPECT_EQ(*v3->Proximity(), 25.0);
    EXPECT_EQ(*v3->Address()->City(), L"Bern");
    EXPECT_EQ(*v2->Proximity(), 30.0);
    EXPECT_EQ(*waypoints[0].name(), L"Cafe");
    EXPECT_EQ(static_cast<double>(waypoints[1].lon()), -179.5);
    // Without an extensions element in the file the optional stays unset; it is not an empty list.
    EXPECT_FALSE(waypoints[1].extensions());
}

// The extensions of a read tree keep their elements in one document; a copy made later has
// its own and finds the same extension.
TEST_F(ReadDocumentTest, ExtensionsOfTheTreeShareOneDocument)
{
    // With the text doubled, the waypoints with extensions are at the indexes 0 and 2, and the
    // plain ones at 1 and 3.
    const glo::AutoPtr<DocumentIntf_t> document =
        ReadDocument(File(Gpx11(gcWaypoints + gcWaypoints)));
    const gpx11::gpxType::wpt_sequence& waypoints = Tree(document).wpt();
    ASSERT_EQ(waypoints.size(), 4u);
    ASSERT_TRUE(waypoints[0].extensions() && waypoints[2].extensions());
    const xercesc::DOMDocument& shared = waypoints[0].extensions()->dom_document();
    // Compares addresses, not contents: both waypoints must refer to the very same DOM document.
    EXPECT_EQ(&waypoints[2].extensions()->dom_document(), &shared);

    // The copy constructor gives the copy a DOM document of its own. The search below goes through
    // copy.any(), so it would fail if the elements had not been copied along.
    const gpx11::extensionsType copy(*waypoints[2].extensions());
    EXPECT_NE(&copy.dom_document(), &shared);
    const auto v3 =
        FindExtension<gpxx3::WaypointExtension_t>(copy.any(), gcGpxx3Namespace, gcGpxxWptExtName);
    ASSERT_NE(v3.get(), nullptr);
    EXPECT_EQ(*v3->Address()->City(), L"Bern");
}

TEST_F(ReadDocumentTest, Gpx10FileReadsAsGpx11)
{
    // Holds the elements that GPX 1.1 arranges differently, such as url with urlname, email, and a
    // foreign element directly inside the waypoint, beside others that keep their name.
    const std::string text =
        Gpx10("<name>N</name><desc>D</desc><author>A</author><email>a@b.example</email>"
              "<url>http://x.example/</url><urlname>X</urlname><time>2002-02-27T17:18:33Z</time>"
              "<keywords>k</keywords><bounds minlat=\"1\" minlon=\"2\" maxlat=\"3\" maxlon=\"4\"/>"
              "<wpt lat=\"1\" lon=\"180\"><ele>3</ele><name>W</name><url>http://w.example/</url>"
              "<urlname>WU</urlname><sym>Dot</sym><other:foo>1</other:foo></wpt>"
              "<rte><name>R</name><number>1</number><rtept lat=\"1\" lon=\"2\"/></rte>"
              "<trk><name>T</name><trkseg><trkpt lat=\"1\" lon=\"2\"><ele>1</ele><course>3</course>"
              "<speed>4</speed></trkpt></trkseg></trk>");
    // The fixture is valid GPX 1.0.
    xml::IStringStream_t stream(text, xml::Namespaces_t());
    xml::OrderedNamespaces_t gpx10;
    gpx10.push_back(gpx10Namespaces(win::ResourceId_t(L"GPXv10.xsd")));
    // Constructing the reader parses and validates the text. If this holds, a failure further down
    // comes from the conversion and not from a fixture that was wrong to begin with.
    EXPECT_NO_THROW(xml::Reader_t(stream.InputSource(), gpx10));

    const glo::AutoPtr<DocumentIntf_t> document = ReadDocument(File(text));
    const gpx11::gpxType& gpx = Tree(document);
    ASSERT_TRUE(gpx.metadata());
    const gpx11::metadataType& metadata = *gpx.metadata();
    EXPECT_EQ(*metadata.name(), L"N");
    EXPECT_EQ(*metadata.desc(), L"D");
    EXPECT_EQ(*metadata.author()->name(), L"A");
    EXPECT_EQ(metadata.author()->email()->id(), L"a");
    EXPECT_EQ(metadata.author()->email()->domain(), L"b.example");
    // One link comes out of the two elements url and urlname: the first gives the href, the second
    // the text.
    ASSERT_EQ(metadata.link().size(), 1u);
    EXPECT_EQ(metadata.link()[0].href(), L"http://x.example/");
    EXPECT_EQ(*metadata.link()[0].text(), L"X");
    EXPECT_EQ(metadata.time()->hours(), 17);
    EXPECT_EQ(*metadata.keywords(), L"k");
    EXPECT_EQ(static_cast<double>(metadata.bounds()->maxlon()), 4.0);
    ASSERT_EQ(gpx.wpt().size(), 1u);
    const gpx11::wptType& waypoint = gpx.wpt()[0];
    // GPX 1.1 allows longitudes from -180 up to but not including 180. The 180 of the fixture must
    // therefore become -180, the same meridian, or the converted file would break the schema.
    EXPECT_EQ(static_cast<double>(waypoint.lon()), -180.0);
    EXPECT_EQ(*waypoint.link()[0].text(), L"WU");
    EXPECT_EQ(*waypoint.sym(), L"Dot");
    ASSERT_TRUE(waypoint.extensions());
    // GPX 1.1 takes foreign elements only inside extensions, so other:foo has to be moved there
    // from the waypoint itself.
    EXPECT_EQ(waypoint.extensions()->any().size(), 1u);
    EXPECT_EQ(*gpx.rte()[0].number(), 1u);
    EXPECT_EQ(*gpx.trk()[0].trkseg()[0].trkpt()[0].ele(), 1.0);
}

// The empty message is how a caller tells "this is no GPX" from a GPX file with an error, for
// which the parser's message is passed on.
TEST_F(ReadDocumentTest, FilesThatAreNoGpxFailWithAnEmptyMessage)
{
    // In order: another XML format, gpx without its namespace, an empty file, plain text, and a
    // GPX namespace of a version that is not supported.
    for (const std::string& text :
         {std::string("<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document/></kml>"),
          std::string("<gpx version=\"1.1\" creator=\"x\"/>"), std::string(),
          std::string("not xml at all"),
          std::string("<gpx xmlns=\"http://www.topografix.com/GPX/1/2\" version=\"1.2\"/>")})
        EXPECT_EQ(Failure(text), L"") << text;
    // Nothing but a regular file is read: a pipe would keep the read waiting for a writer. A
    // link is not followed, even to a good GPX file.
    ASSERT_EQ(::mkfifo(mScratch.Path("pipe.gpx").c_str(), 0600), 0);
    fs::create_directory(mScratch.Path("folder.gpx"));
    mScratch.Write("good.gpx", Gpx11("<wpt lat=\"1\" lon=\"2\"/>"));
    // Shows that the target reads when named directly, so the failure of link.gpx below is due to
    // the link and not to the content.
    ASSERT_NO_THROW(ReadDocument(mScratch.W("good.gpx")));
    fs::create_symlink(mScratch.Path("good.gpx"), mScratch.Path("link.gpx"));
    for (const char* name : {"missing.gpx", "pipe.gpx", "folder.gpx", "link.gpx"})
        EXPECT_THROW(ReadDocument(mScratch.W(name)), InvalidGpxFile_t) << name;
    // A GPX 1.0 file that "GPX10toGPX11.xsl" refuses (it has a document type).
    const std::string gpx10 = Gpx10("<wpt lat=\"1\" lon=\"2\"/>");
    // An XML declaration may stand only at the very start, so the first line is cut off before the
    // document type is put in front. This relies on Gpx10 ending its first line after the
    // declaration.
    EXPECT_EQ(Failure("<!DOCTYPE gpx>" + gpx10.substr(gpx10.find('\n') + 1)), L"");
}

TEST_F(ReadDocumentTest, SchemaViolationFailsWithTheParserMessage)
{
    // The message names the user's file and the line there.
    const std::wstring message =
        Failure(Gpx11("\n<wpt lat=\"0\" lon=\"0\"/>\n<wpt lat=\"95\" lon=\"0\"/>"));
    EXPECT_NE(message.find(L"95"), std::wstring::npos) << glo::Utf8(message);
    EXPECT_NE(message.find(mScratch.W("in.gpx") + L", line: 4,"), std::wstring::npos)
        << glo::Utf8(message);
    EXPECT_NE(Failure(Gpx11("<trk><bogus/></trk>")).find(L"bogus"), std::wstring::npos);
    // The extension schemas of the table check their elements.
    EXPECT_NE(Failure(Gpx11("<wpt lat=\"0\" lon=\"0\"><extensions><gpxx:WaypointExtension>"
                            "<gpxx:DisplayMode>Loud</gpxx:DisplayMode></gpxx:WaypointExtension>"
                            "</extensions></wpt>"))
                  .find(L"Loud"),
              std::wstring::npos);
}

// What the writer puts into the extensions of each kind of record reads; the six schemas of
// the table check their elements, the track statistics and acceleration schemas are not loaded.
TEST_F(ReadDocumentTest, FurtherExtensionsAreValidatedByTheirSchemas)
{
    // The prefixes are declared on the extensions element itself, so a fragment can use them
    // without declarations of its own.
    const auto extensions = [](const std::string& elements)
    { return "<extensions" + ExtensionPrefixes() + ">" + elements + "</extensions>"; };
    // One slot for each kind of record that can hold extensions. A failing case replaces a single
    // slot and keeps the valid fragments in the others, so the error can only come from the
    // replaced one.
    const auto file = [&extensions](const std::string& wpt, const std::string& rte,
                                    const std::string& rtept, const std::string& trk,
                                    const std::string& trkpt)
    {
        return Gpx11("<wpt lat=\"1\" lon=\"2\">" + extensions(wpt) + "</wpt><rte>" +
                     extensions(rte) + "<rtept lat=\"1\" lon=\"2\">" + extensions(rtept) +
                     "</rtept></rte><trk>" + extensions(trk) +
                     "<trkseg><trkpt lat=\"1\" lon=\"2\">" + extensions(trkpt) +
                     "</trkpt></trkseg></trk>");
    };
    const std::string wpt = "<ctx:CreationTimeExtension><ctx:CreationTime>2024-02-29T23:59:30Z"
                            "</ctx:CreationTime></ctx:CreationTimeExtension>";
    const std::string rte = "<trp:Trip><trp:TransportationMode>Car</trp:TransportationMode>"
                            "</trp:Trip><tmd:TripMetaData><tmd:TripName>T</tmd:TripName>"
                            "<tmd:DayNumber>0</tmd:DayNumber></tmd:TripMetaData>";
    const std::string rtept =
        "<trp:ViaPoint><trp:StopDuration>PT1M</trp:StopDuration><trp:NamedRoad><trp:Name>N"
        "</trp:Name><trp:Id>1</trp:Id><trp:ProductId>2</trp:ProductId></trp:NamedRoad>"
        "</trp:ViaPoint><vptm:ViaPointTransportationMode><vptm:TransportationMode>Car"
        "</vptm:TransportationMode></vptm:ViaPointTransportationMode>";
    // Unknown reads because its schema is not loaded: GPX 1.1 checks foreign elements laxly, which
    // accepts an element that has no declaration at hand. The empty acc:accel below passes for the
    // same reason.
    const std::string trk = "<gpxtrkx:TrackStatsExtension><gpxtrkx:Unknown/>"
                            "</gpxtrkx:TrackStatsExtension>";
    // 1e-05 makes sure that a number with an exponent is accepted. 65535 is the largest unsigned
    // 16-bit value; the last failing case below exceeds it with 70000.
    const std::string trkpt = "<prs:PressureExtension><prs:apres>1e-05</prs:apres>"
                              "</prs:PressureExtension><pwr:PowerInWatts>65535</pwr:PowerInWatts>"
                              "<acc:AccelerationExtension><acc:accel/></acc:AccelerationExtension>";
    // Mostly a check by not throwing: one rejected fragment would end the test here.
    const glo::AutoPtr<DocumentIntf_t> document =
        ReadDocument(File(file(wpt, rte, rtept, trk, trkpt)));
    const auto via = FindExtension<trpx1::ViaPointExtension_t>(
        Tree(document).rte()[0].rtept()[0].extensions()->any(), gcTrpx1Namespace,
        gcTrpViaPointExtName);
    ASSERT_NE(via.get(), nullptr);
    EXPECT_EQ(via->NamedRoad()->Name(), L"N");

    struct Case_t
    {
        std::string text;
        std::wstring named; // a word of the parser's message
    };
    // The parser names the element at which the content stops fitting, not the one that is absent.
    // DayNumber without a TripName before it is thus reported as DayNumber, and NamedRoad without
    // its Name as Id.
    for (const Case_t& c : {
             Case_t{file("<ctx:CreationTimeExtension><ctx:CreationTime>today</ctx:CreationTime>"
                         "</ctx:CreationTimeExtension>",
                         rte, rtept, trk, trkpt),
                    L"today"},
             Case_t{file(wpt, "<trp:Trip><trp:Mode/></trp:Trip>", rtept, trk, trkpt), L"Mode"},
             Case_t{file(wpt,
                         "<tmd:TripMetaData><tmd:DayNumber>1</tmd:DayNumber>"
                         "</tmd:TripMetaData>",
                         rtept, trk, trkpt),
                    L"DayNumber"},
             Case_t{file(wpt, rte,
                         "<trp:ViaPoint><trp:NamedRoad><trp:Id>1</trp:Id></trp:NamedRoad>"
                         "</trp:ViaPoint>",
                         trk, trkpt),
                    L"Id"},
             Case_t{file(wpt, rte,
                         "<vptm:ViaPointTransportationMode><trp:ShapingPoint/>"
                         "</vptm:ViaPointTransportationMode>",
                         trk, trkpt),
                    L"ShapingPoint"},
             Case_t{file(wpt, rte, rtept, trk,
                         "<prs:PressureExtension><prs:bpres>1</prs:bpres><prs:apres>1</prs:apres>"
                         "</prs:PressureExtension>"),
                    L"apres"},
             Case_t{file(wpt, rte, rtept, trk, "<pwr:PowerInWatts>70000</pwr:PowerInWatts>"),
                    L"70000"},
         })
        EXPECT_NE(Failure(c.text).find(c.named), std::wstring::npos) << c.text;
}

TEST_F(ReadDocumentTest, ForbiddenCharactersAreRemovedOnce)
{
    // The literal is cut after the escapes because a hex escape takes in all hex digits that
    // follow: "\x01B" would be the single character 1B. The name holds U+0001 and U+FFFF, which
    // XML 1.0 forbids, and U+10000, which it allows.
    const std::string name = "A\x01"
                             "B\xEF\xBF\xBF"
                             "C\xF0\x90\x80\x80"
                             "D";
    const glo::AutoPtr<DocumentIntf_t> document =
        ReadDocument(File(Gpx11("<wpt lat=\"1\" lon=\"2\"><name>" + name + "</name></wpt>")));
    // U+10000 must survive whole. It takes four bytes in UTF-8, so the removal has to judge
    // decoded characters and not single bytes.
    EXPECT_EQ(*Tree(document).wpt()[0].name(), std::wstring(L"ABC\U00010000D"));
}

// This file needs both steps, the removal of the character and the conversion to GPX 1.1, and the
// stylesheet cannot work on text that is not well-formed.
TEST_F(ReadDocumentTest, Gpx10FileWithForbiddenCharacterIsRepairedAsGpx11Is)
{
    const glo::AutoPtr<DocumentIntf_t> document =
        ReadDocument(File(Gpx10("<wpt lat=\"1\" lon=\"2\"><name>A\x01"
                                "B</name></wpt>")));
    EXPECT_EQ(*Tree(document).wpt()[0].name(), std::wstring(L"AB"));
}

// The repair reads the file in pieces: a character cut by their edge is kept whole, and bytes
// that are not UTF-8 past the first piece still leave nothing to read.
TEST_F(ReadDocumentTest, RepairReadsAcrossThePiecesOfALongFile)
{
    // Builds the text twice: once without padding to measure where the character falls, then with
    // the padding that moves it to the edge.
    const auto text = [](const std::string& character)
    {
        const auto body = [&](std::size_t pad)
        {
            // The padding sits in an XML comment, so it shifts the bytes without changing the
            // tree. The 01 after the character is what makes the repair necessary; without it the
            // file would read at the first attempt.
            return "<!--" + std::string(pad, 'x') + "--><wpt lat=\"1\" lon=\"2\"><name>A" +
                   character + "\x01" + "B</name></wpt>";
        };
        // The character's first byte is the last of the first 64 KiB.
        const std::size_t at = Gpx11(body(0)).find("<name>A") + 7;
        // If the character is at offset 300 without padding, 65235 bytes of it move the character
        // to offset 65535. For C3 A9 the first byte then ends one piece and A9 begins the next.
        // The unpadded offset must not exceed 65535, as the subtraction is unsigned.
        return Gpx11(body(65535 - at));
    };
    const glo::AutoPtr<DocumentIntf_t> document = ReadDocument(File(text("\xC3\xA9")));
    EXPECT_EQ(*Tree(document).wpt()[0].name(), std::wstring(L"A\u00E9B"));
    // FF occurs in no UTF-8 text, so the repair has to give up. The message must then not be the
    // one about the forbidden character from the first attempt.
    const std::wstring message = Failure(text("\xFF"));
    EXPECT_EQ(message.find(L"invalid character"), std::wstring::npos) << glo::Utf8(message);
}

// An XML version the parser's document builder refuses fails as no GPX, also in the repair
// (a malformed number's message holds "invalid character") and in the read of GPX 1.1 only.
TEST_F(ReadDocumentTest, AnXmlVersionThatTheParserRefusesFailsAsNoGpx)
{
    // Searching from index 2 skips the question mark of the opening "<?", so the one found closes
    // the declaration. Everything before it is replaced, the encoding included.
    const auto versioned = [](const std::string& text)
    { return "<?xml version=\"1.0-\"" + text.substr(text.find('?', 2)); };
    for (const std::string& text : {versioned(Gpx10("<wpt lat=\")\" lon=\"2\"/>")),
                                    versioned(Gpx11("<wpt lat=\")\" lon=\"2\"/>"))})
    {
        EXPECT_THROW(ReadDocument(File(text)), InvalidGpxFile_t) << text;
        odb::Database_t database(odb::Name_t(L"Version"), 32);
        // This function reads GPX 1.1 only, yet the GPX 1.0 text must give it the same exception
        // type. The null functor stands for a read without a cancel request.
        EXPECT_THROW(ReadDatabaseFromDocument11(File(text), thr::CancelRequestedFunctor_t(nullptr),
                                                database),
                     InvalidGpxFile_t)
            << text;
    }
}

TEST_F(ReadDocumentTest, Gpx10FileThatIsNotXmlStillFailsAsNoGpx)
{
    // The end tag of name is absent, so the text stays malformed even after the 01 is removed. For
    // GPX 1.0 this gives the empty message, whereas the cut GPX 1.1 file in TruncatedFileFails
    // gives a message with text.
    EXPECT_EQ(Failure(Gpx10("<wpt lat=\"1\" lon=\"2\"><name>A\x01</wpt>")), L"");
}

TEST_F(ReadDocumentTest, RepairedFileStillInvalidFailsWithTheSecondMessage)
{
    // Two errors in one file: the first attempt stops at the 01, and the element bogus comes to
    // light only once that is removed. The caller must get the message about what is still wrong.
    const std::wstring message =
        Failure(Gpx11("<wpt lat=\"1\" lon=\"2\"><name>A\x01</name></wpt><trk><bogus/></trk>"));
    EXPECT_EQ(message.find(L"invalid character"), std::wstring::npos) << glo::Utf8(message);
    EXPECT_NE(message.find(L"bogus"), std::wstring::npos) << glo::Utf8(message);
}

TEST_F(ReadDocumentTest, FileThatIsNotUtf8WithForbiddenCharacterFails)
{
    // E9 is an accented e in Latin-1, but in UTF-8 it opens a sequence of three bytes, which the
    // 01 cannot continue. The character therefore cannot be removed by decoding the text as UTF-8.
    const std::wstring message =
        Failure(Gpx11("<wpt lat=\"1\" lon=\"2\"><name>Caf\xE9\x01</name></wpt>"));
    EXPECT_EQ(message.find(L"invalid character"), std::wstring::npos) << glo::Utf8(message);
}

// A file cut short is not read as the part before the cut.
TEST_F(ReadDocumentTest, TruncatedFileFails)
{
    const std::string text = Gpx11(gcWaypoints);
    // The cut falls between the two waypoints, so the first one is complete and only the closing
    // tag of gpx is lacking. A reader that returned what it had so far would deliver one waypoint
    // and no error.
    EXPECT_NE(Failure(text.substr(0, text.find("<wpt lat=\"-33.9\""))), L"");
}

// Xerces-C 3.2.4 reports a forbidden character with this text; the repair depends on it.
TEST(XercesMessage, ForbiddenCharacterIsAnInvalidCharacter)
{
    // 3.2.4 gives 3 * 10000 + 2 * 100 + 4 = 30204. Another version of the library fails here on
    // purpose, so that the wording of its message gets checked before the number is changed.
    EXPECT_EQ(XERCES_VERSION_MAJOR * 10000 + XERCES_VERSION_MINOR * 100 + XERCES_VERSION_REVISION,
              30204);
    xml::IStringStream_t stream(Gpx11("<wpt lat=\"1\" lon=\"2\"><name>\x01</name></wpt>"),
                                xml::Namespaces_t());
    try
    {
        // Goes to the reader directly, because ReadDocument would repair the text and hide the
        // message.
        xml::Reader_t reader(stream.InputSource(), SupportedNamespaces());
        ADD_FAILURE() << "parsed";
    }
    catch (const xml::ParseException_t& error)
    {
        EXPECT_NE(error.Reason().find(L"invalid character"), std::wstring::npos)
            << glo::Utf8(error.Reason());
    }
}

// An external entity is never opened, by the stylesheet step nor by the parser.
TEST_F(ReadDocumentTest, ExternalEntityIsNotRead)
{
    const std::wstring secret = mScratch.Write("secret.txt", "SECRET");
    // Non-blocking, so that the read at the end returns at once when nothing has happened. The
    // file is written before the watch is added, since writing opens it too and would count as an
    // event.
    const int watch = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, glo::Utf8(secret).c_str(), IN_OPEN | IN_ACCESS), 0);
    const std::string text = Gpx11("<wpt lat=\"1\" lon=\"2\"><name>&xxe;</name></wpt>");
    // The document type must stand between the declaration and the root element, so the first line
    // of the text is replaced by a declaration followed by it.
    const std::string withDoctype =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [<!ENTITY xxe SYSTEM \"file://" +
        glo::Utf8(secret) + "\">]>" + text.substr(text.find('\n') + 1);
    const std::wstring message = Failure(withDoctype);
    EXPECT_EQ(message.find(L"SECRET"), std::wstring::npos);
    char events[256];
    // A negative result means that no event is waiting. The buffer must have room for at least one
    // event, because the read also fails when it is too small, and that would look like success.
    EXPECT_LT(::read(watch, events, sizeof events), 0) << "the secret file was opened";
    ::close(watch);
}

TEST_F(ReadDocumentTest, EntityExpansionIsCapped)
{
    std::string doctype = "<!DOCTYPE gpx [<!ENTITY l0 \"lol\">";
    // Each entity holds ten references to the one before: l1 gives 30 characters, l2 gives 300,
    // and l9 would give 3 * 10^9 when expanded in full.
    for (int i = 1; i < 10; ++i)
        doctype += "<!ENTITY l" + std::to_string(i) + " \"" +
                   [&]
        {
            std::string ten;
            for (int j = 0; j < 10; ++j)
                ten += "&l" + std::to_string(i - 1) + ";";
            return ten;
        }() + "\">";
    doctype += "]>";
    const std::string text = Gpx11("<wpt lat=\"1\" lon=\"2\"><name>&l9;</name></wpt>");
    // The message does not matter, so the result is dropped. Failure itself reports an error if
    // the read succeeds, and the test has to end without the text being expanded.
    Failure("<?xml version=\"1.0\"?>\n" + doctype + text.substr(text.find('\n') + 1));
}
} // namespace

// At its memory cap the parser library throws an exception that is no std::exception: the
// GPX library hands out its own error instead, whichever layer ran out.
TEST(GuardMemory, TheRuntimesOutOfMemoryBecomesTheLibrarysError)
{
    const auto parserLibrary = [] { throw xercesc::OutOfMemoryException(); };
    const auto runtime = [] { throw xml::OutOfMemory_t(__FILE__, __LINE__, L"cap"); };
    try
    {
        // The template argument is the type of error to hand out, so each caller gets the
        // exception that its own callers already handle.
        GuardMemory<InvalidGpxFile_t>(parserLibrary);
        ADD_FAILURE() << "no error";
    }
    catch (const InvalidGpxFile_t& error)
    {
        EXPECT_EQ(error.Reason(), gcOutOfMemoryMessage);
    }
    EXPECT_THROW(GuardMemory<Exception_t>(runtime), Exception_t);
    // An exception that is not about memory passes through with its type unchanged; otherwise a
    // parse error would be reported as a lack of memory.
    EXPECT_THROW(
        GuardMemory<Exception_t>([] { throw xml::ParseException_t(__FILE__, __LINE__, L""); }),
        xml::ParseException_t);
    // The guard also hands back the result of the function it runs.
    EXPECT_EQ(GuardMemory<Exception_t>([] { return 7; }), 7);
}
