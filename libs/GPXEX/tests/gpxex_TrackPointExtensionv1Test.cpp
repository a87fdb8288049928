/*
 * Checks how a track point extension is read from XML and written back. Reading goes through Read
 * and the local Summary, which shows the members found as one line; writing goes through the
 * binding's serializer and Written, which parses the output again and outlines it. The cases pin
 * down where reading stops, how numbers are narrowed and in which order members are written.
 */
#include "GPXEX/gpxex_TrackPointExtensionv1.h"

#include "gpxex_TestDom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace gpxex::test;

// Heart rate and cadence are cast to int so that they print as numbers; a byte-sized value would
// go to the stream as a character. Line removes the space left after the last pair.
std::string Summary(const trkx1::TrackPointExtension_t& x)
{
    std::ostringstream out;
    if (x.atemp())
        out << "atemp=" << *x.atemp() << ' ';
    if (x.wtemp())
        out << "wtemp=" << *x.wtemp() << ' ';
    if (x.depth())
        out << "depth=" << *x.depth() << ' ';
    if (x.hr())
        out << "hr=" << static_cast<int>(*x.hr()) << ' ';
    if (x.cad())
        out << "cad=" << static_cast<int>(*x.cad()) << ' ';
    if (x.Extensions())
        out << "Extensions=" << x.Extensions()->any().size() << ' ';
    return Line(out);
}

TEST(TrackPointExtensionv1, TrackPointsReadTheirChildrenUntilTheFirstUnexpectedOne)
{
    const std::string foreign = "<f:X xmlns:f=\"" + gcForeign + "\"/>";
    // The order of the children is free, but a repeated hr, the misspelt HR or an element of
    // another namespace ends the reading, and the cad or hr after it is lost. 300 is 256 + 44, so
    // 44 remains.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<cad>90</cad><hr>120</hr><atemp>18.5</atemp>", "atemp=18.5 hr=120 cad=90"},
        {"<hr>120</hr><hr>130</hr><cad>90</cad>", "hr=120"},
        {"<wtemp>12</wtemp><HR>1</HR><cad>90</cad>", "wtemp=12"},
        {"<depth>3</depth><Temperature xmlns=\"" + gcV3 + "\">1</Temperature><hr>1</hr>",
         "depth=3"},
        // Heart rate and cadence keep the low 8 bits of a 16-bit number.
        {"<hr>300</hr><cad>256</cad>", "hr=44 cad=0"},
        {"<hr>255</hr><cad> 0 </cad>", "hr=255 cad=0"},
        {"<Extensions>" + foreign + "<t:Y xmlns:t=\"" + gcTrk1 + "\"/>" + foreign + "</Extensions>",
         "Extensions=1"},
        {"", ""},
    };
    for (const auto& [content, members] : cases)
        EXPECT_EQ(
            Summary(Read<trkx1::TrackPointExtension_t>("TrackPointExtension", gcTrk1, content)),
            members)
            << content;
    EXPECT_THROW(Read<trkx1::TrackPointExtension_t>("TrackPointExtension", gcTrk1, "<hr><x/></hr>"),
                 xsd::cxx::tree::expected_text_content<wchar_t>);
}

TEST(TrackPointExtensionv1, MembersAreWrittenInSchemaOrder)
{
    const auto map = Prefix("gpxtpx", gcTrk1);
    EXPECT_EQ(Written(*trkx1::TrackPointExtension(trkx1::TrackPointExtension_t(), map, 0), "gpxtpx",
                      gcTrk1),
              "gpxtpx:TrackPointExtension");

    trkx1::TrackPointExtension_t x;
    // A zero is a present value and is written, unlike the unset members.
    x.cad(trkx1::RevolutionsPerMinute_t(0));
    EXPECT_EQ(Written(*trkx1::TrackPointExtension(x, map, 0), "gpxtpx", gcTrk1),
              "gpxtpx:TrackPointExtension (gpxtpx:cad[0])");

    // Set in the order cad, depth, atemp, hr, yet written as atemp, depth, hr, cad. Infinity takes
    // the XML Schema spelling INF, which is read back below.
    x.cad(trkx1::RevolutionsPerMinute_t(254));
    x.depth(trkx1::Meters_t(INFINITY));
    x.atemp(trkx1::DegreesCelsius_t(1e-07));
    x.hr(trkx1::BeatsPerMinute_t(255));
    EXPECT_EQ(Written(*trkx1::TrackPointExtension(x, map, 0), "gpxtpx", gcTrk1),
              "gpxtpx:TrackPointExtension (gpxtpx:atemp[1e-07] gpxtpx:depth[INF] "
              "gpxtpx:hr[255] gpxtpx:cad[254])");

    const auto infinite =
        Read<trkx1::TrackPointExtension_t>("TrackPointExtension", gcTrk1, "<depth>INF</depth>");
    EXPECT_EQ(static_cast<double>(*infinite.depth()), INFINITY);
}
} // namespace
