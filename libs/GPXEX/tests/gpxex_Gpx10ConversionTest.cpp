// GPX 1.0 brought up to GPX 1.1 as the file streams, beside "GPX10toGPX11.xsl" run over the
// whole file: both give the same tree, or both fail; files whose elements the stream cannot
// write in order take the stylesheet, or, too large for it, fail with a message of their own.
#include "GPXEX/gpxex_DocumentFactory.h"
#include "GPXEX/gpxex_Exception.h"

#include "XSLT/xslt_XmlTransformer.h"
#include "XSLT/xslt_XsltException.h"

#include "gpxex_TestGpx.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <string>

namespace
{
using namespace gpxex;
using namespace gpxex::test;

class Gpx10ConversionTest : public ::testing::Test
{
protected:
    // The tree read from the file as written by the tree's serializer, without the white space
    // between elements (the stylesheet indents its output, also inside the extension elements
    // of namespaces without a schema, where the parser keeps it); absent when the read fails.
    std::optional<std::string> Gpx10Read(const std::string& name, const std::string& bytes)
    {
        try
        {
            const glo::AutoPtr<DocumentIntf_t> document = ReadDocument(mScratch.Write(name, bytes));
            static const std::regex between(">\\s+<");
            static const std::regex empty("<([^\\s>/]+)([^>]*)></\\1>");
            return std::regex_replace(
                std::regex_replace(Written(dynamic_cast<const Document11_t&>(*document)), between,
                                   "><"),
                empty, "<$1$2/>");
        }
        catch (const InvalidGpxFile_t&)
        {
            return std::nullopt;
        }
    }
    // The same read of what the stylesheet makes of the whole file; absent when the stylesheet
    // refuses the file.
    std::optional<std::string> StylesheetRead(const std::string& bytes)
    {
        try
        {
            return Gpx10Read("whole11.gpx",
                             glo::TransformXmlStrictly(bytes, mScratch.W("whole.gpx"),
                                                       win::ResourceId_t(L"GPX10toGPX11.xsl"))
                                 .bytes);
        }
        catch (const glo::XsltException_t&)
        {
            return std::nullopt;
        }
    }
    // Both reads of a GPX 1.0 file: equal, and readable or not as expected.
    void ExpectLikeTheStylesheet(const std::string& body, bool readable)
    {
        const std::string bytes = Gpx10(body);
        const std::optional<std::string> streamed = Gpx10Read("in.gpx", bytes);
        const std::optional<std::string> whole = StylesheetRead(bytes);
        EXPECT_EQ(streamed.has_value(), readable) << body;
        EXPECT_EQ(streamed, whole) << body;
    }

    tst::ScratchFolder_t mScratch;
};

TEST_F(Gpx10ConversionTest, ElementsConvertAsTheStylesheetConvertsThem)
{
    const std::string wpt = "<wpt lat=\"1\" lon=\"2\">";
    const std::string foreign = "<other:foo a=\"1\">x<other:bar>y</other:bar> </other:foo>";
    const struct
    {
        std::string body;
        bool readable;
    } cases[] = {
        // Metadata: every leading element, urlname before url, two urls, an address without
        // "@", the author alone, a urlname alone (no metadata).
        {"<name>N</name><desc>D</desc><author>A</author><email>a@b.example</email>"
         "<urlname>X</urlname><url>http://x.example/</url><url>http://y.example/</url>"
         "<time>2002-02-27T17:18:33Z</time><keywords>k</keywords>"
         "<bounds minlat=\"1\" minlon=\"2\" maxlat=\"3\" maxlon=\"4\"/>" +
             wpt + "</wpt>",
         true},
        {"<email>nobody</email>" + wpt + "</wpt>", true},
        {"<author>A</author><urlname>only</urlname>", true},
        {"<urlname>only</urlname>" + wpt + "</wpt>", true},
        // Points: course and speed dropped, url and urlname as a link, longitudes of 180.
        {"<trk><name>T</name><trkseg><trkpt lat=\"1\" lon=\"180.000\"><ele>1</ele><time>"
         "2002-02-27T17:18:33Z</time><course>3</course><speed>4</speed><name>P</name>"
         "<url>http://p.example/</url><urlname>PU</urlname><sym>Dot</sym></trkpt>"
         "<trkpt lat=\"2\" lon=\" 180 \"/><trkpt lat=\"3\" lon=\"-180\"/>"
         "<trkpt lat=\"4\" lon=\"179.9\"/></trkseg><trkseg/></trk><trk/>",
         true},
        {"<wpt lat=\"1\" lon=\"+180\"/>", false},
        // Elements of other namespaces: copied with their namespaces into the extensions of
        // their element, the root's after its records; known extension schemas check them.
        {foreign + wpt + foreign +
             "<gpxx:WaypointExtension><gpxx:Proximity>5</gpxx:Proximity>"
             "</gpxx:WaypointExtension></wpt>"
             "<rte><name>R</name>" +
             foreign + "<rtept lat=\"1\" lon=\"2\">" + foreign + "</rtept></rte>" + foreign,
         true},
        {wpt + "<x xmlns=\"urn:x\"><y z=\"1\"><!--c--><?pi d?></y></x></wpt>", true},
        {wpt + "<other:a other:b=\"1\"><c/><d xmlns=\"\"/><other:e xmlns:other=\"urn:o2\">"
               "<other:f/></other:e></other:a></wpt>",
         true},
        {wpt + "<gpxx:WaypointExtension><gpxx:DisplayMode>Loud</gpxx:DisplayMode>"
               "</gpxx:WaypointExtension></wpt>",
         false},
        // White space alone in an element of GPX 1.0 is dropped, xml:space or not; CDATA,
        // comments and references are text like any other.
        {wpt + "<name>  </name><cmt> a </cmt><desc xml:space=\"preserve\">  </desc></wpt>", true},
        {wpt + "<name><![CDATA[a<b]]>c<!--x-->d&amp;&#x41;</name></wpt>", true},
        // Elements of GPX 1.0 out of place: dropped where the stylesheet drops them, written
        // where it writes them (and then refused by the GPX 1.1 schema).
        {"<foo>x</foo><trk><trkseg><other:foo/><wpt lat=\"1\" lon=\"1\"/><trkpt lat=\"1\" "
         "lon=\"2\"/></trkseg></trk>",
         true},
        {wpt + "<foo>x</foo></wpt>", false},
        {"<rte><trkseg/></rte>", false},
    };
    for (const auto& c : cases)
        ExpectLikeTheStylesheet(c.body, c.readable);
    // Elements as deep as the stylesheet step's reader takes them (257 with the root), and
    // one deeper.
    for (const int depth : {257, 258})
    {
        std::string nested;
        for (int level = 2; level < depth; ++level)
            nested = "<other:n>" + nested + "</other:n>";
        ExpectLikeTheStylesheet(wpt + nested + "</wpt>", depth == 257);
    }
}

TEST_F(Gpx10ConversionTest, ARootOtherThanGpxGivesNoDocument)
{
    const std::string bytes = "<?xml version=\"1.0\"?>\n<route xmlns=\"" + U8(gcGpx10Namespace) +
                              "\"><name>R</name></route>";
    EXPECT_EQ(Gpx10Read("in.gpx", bytes), std::nullopt);
    EXPECT_EQ(StylesheetRead(bytes), std::nullopt);
}

// Elements that the stream cannot write in order: the stylesheet runs over the whole file.
TEST_F(Gpx10ConversionTest, ElementsOutOfOrderTakeTheStylesheet)
{
    for (const std::string body : {
             "<wpt lat=\"1\" lon=\"2\"/><name>late</name>",
             "<rte><rtept lat=\"1\" lon=\"2\"/><name>late</name></rte>",
             "<trk><trkseg/><other:late/></trk>",
         })
        ExpectLikeTheStylesheet(body, true);
}

// Past the size that the stylesheet runs over whole such a file fails before memory is spent,
// with the file and the limit named.
TEST_F(Gpx10ConversionTest, ALargeFileOutOfOrderFailsWithTheLimitNamed)
{
    const std::wstring path = mScratch.W("large.gpx");
    {
        std::ofstream out(glo::Utf8(path), std::ios::binary);
        out << Gpx10("<wpt lat=\"1\" lon=\"2\"/><name>late</name>") << "<!--"
            << std::string(33 << 20, 'x') << "-->\n";
    }
    try
    {
        ReadDocument(path);
        ADD_FAILURE() << "read";
    }
    catch (const InvalidGpxFile_t& error)
    {
        EXPECT_NE(error.Reason().find(path), std::wstring::npos) << glo::Utf8(error.Reason());
        EXPECT_NE(error.Reason().find(L"32 MB"), std::wstring::npos) << glo::Utf8(error.Reason());
    }
}
} // namespace
