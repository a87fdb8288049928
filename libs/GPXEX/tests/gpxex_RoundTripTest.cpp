// A GPX document carrying all four extensions: every extension element is read into its
// binding, written into a new document (v2 is never written), and read back from there.
#include "GPXEX/gpxex_RedAvuvirudozv2.h"
#include "GPXEX/gpxex_RedAvuvirudozv3.h"
#include "GPXEX/gpxex_TrackPointExtensionv1.h"
#include "GPXEX/gpxex_WaypointExtensionv1.h"

#include "gpxex_TestDom.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace gpxex::test;

// Each extension element occurs exactly once per namespace and name, because the lookup refuses
// anything else; the same local name may recur in another namespace. The v3 and v1 elements have
// their children in schema order and their numbers in the writer's own form, such as 1e-07 for a
// Depth but -0.000001 for a latitude. A text like "25.0" would read correctly and still fail the
// comparison.
std::string RoundTripGpx()
{
    return "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"test\""
           " xmlns:gpxx=\"" +
           gcV3 + "\" xmlns:gpxx2=\"" + gcV2 + "\" xmlns:wptx1=\"" + gcWpt1 + "\" xmlns:gpxtpx=\"" +
           gcTrk1 +
           "\">"
           "<wpt lat=\"47\" lon=\"8\"><extensions>"
           "<wptx1:WaypointExtension><wptx1:Proximity>25</wptx1:Proximity>"
           "<wptx1:Temperature>-3.5</wptx1:Temperature><wptx1:Depth>1e-07</wptx1:Depth>"
           "<wptx1:DisplayMode>SymbolAndDescription</wptx1:DisplayMode>"
           "<wptx1:Categories><wptx1:Category>Food</wptx1:Category></wptx1:Categories>"
           "<wptx1:Address><wptx1:StreetAddress>Main 1</wptx1:StreetAddress>"
           "<wptx1:StreetAddress>Floor 2</wptx1:StreetAddress><wptx1:City>Bern</wptx1:City>"
           "<wptx1:State>BE</wptx1:State><wptx1:Country>CH</wptx1:Country>"
           "<wptx1:PostalCode>3000</wptx1:PostalCode></wptx1:Address>"
           "<wptx1:PhoneNumber Category=\"Home\">031 1</wptx1:PhoneNumber>"
           "<wptx1:PhoneNumber>031 2</wptx1:PhoneNumber><wptx1:Samples>-3</wptx1:Samples>"
           "<wptx1:Expiration>2030-06-01T12:00:00+02:00</wptx1:Expiration>"
           "</wptx1:WaypointExtension>"
           "<gpxx:WaypointExtension><gpxx:Proximity>25</gpxx:Proximity>"
           "<gpxx:DisplayMode>SymbolOnly</gpxx:DisplayMode><gpxx:Address>"
           "<gpxx:City>Bern</gpxx:City></gpxx:Address>"
           "<gpxx:PhoneNumber Category=\"Work\">031 3</gpxx:PhoneNumber>"
           "</gpxx:WaypointExtension>"
           "<gpxx2:WaypointExtension><gpxx2:Proximity>30</gpxx2:Proximity>"
           "</gpxx2:WaypointExtension>"
           "</extensions></wpt>"
           "<rte><extensions><gpxx:RouteExtension><gpxx:IsAutoNamed>true</gpxx:IsAutoNamed>"
           "<gpxx:DisplayColor>DarkCyan</gpxx:DisplayColor></gpxx:RouteExtension>"
           "<gpxx2:RouteExtension><gpxx2:IsAutoNamed>false</gpxx2:IsAutoNamed>"
           "</gpxx2:RouteExtension></extensions>"
           "<rtept lat=\"47\" lon=\"8\"><extensions><gpxx:RoutePointExtension>"
           "<gpxx:Subclass>000011223344</gpxx:Subclass>"
           "<gpxx:rpt lat=\"47.5\" lon=\"8.25\"><gpxx:Subclass>FF</gpxx:Subclass></gpxx:rpt>"
           "<gpxx:rpt lat=\"-0.000001\" lon=\"-180\"/></gpxx:RoutePointExtension>"
           "</extensions></rtept></rte>"
           "<trk><extensions><gpxx:TrackExtension><gpxx:DisplayColor>Transparent"
           "</gpxx:DisplayColor></gpxx:TrackExtension></extensions><trkseg>"
           "<trkpt lat=\"47\" lon=\"8\"><extensions>"
           "<gpxtpx:TrackPointExtension><gpxtpx:atemp>21.5</gpxtpx:atemp>"
           "<gpxtpx:wtemp>14</gpxtpx:wtemp><gpxtpx:depth>NaN</gpxtpx:depth>"
           "<gpxtpx:hr>140</gpxtpx:hr><gpxtpx:cad>254</gpxtpx:cad></gpxtpx:TrackPointExtension>"
           "<gpxx:TrackPointExtension><gpxx:Temperature>21.5</gpxx:Temperature>"
           "<gpxx:Depth>-INF</gpxx:Depth></gpxx:TrackPointExtension>"
           "<gpxx2:TrackPointExtension><gpxx2:Depth>2</gpxx2:Depth></gpxx2:TrackPointExtension>"
           "</extensions></trkpt></trkseg></trk></gpx>";
}

// The one extension element of that namespace and name in the document.
const xercesc::DOMElement& FindElement(const xercesc::DOMDocument& gpx, const std::string& ns,
                                       const std::string& name)
{
    // The converted strings are temporaries that live until the end of this statement, which is
    // long enough for the call. The list belongs to the document and must not be released here.
    const xercesc::DOMNodeList* found = gpx.getElementsByTagNameNS(
        xsd::cxx::xml::string(Wide(ns)).c_str(), xsd::cxx::xml::string(Wide(name)).c_str());
    // With two matches a test could compare the wrong element, so this throws and the test fails
    // at once. Adding a second extension of the same kind to the test document ends here.
    if (found->getLength() != 1)
        throw std::runtime_error("no single " + name);
    // The cast is valid because a search by tag name returns elements only. The reference points
    // into the document, which must outlive it.
    return *static_cast<const xercesc::DOMElement*>(found->item(0));
}

// Reads the element, writes the object, reads that back and writes it again: both written
// documents must show the source element (the test document uses the writer's prefixes and
// canonical texts).
template <class T, class Write>
void RoundTrip(const xercesc::DOMDocument& gpx, const std::string& ns, const std::string& name,
               const std::string& prefix, Write write)
{
    // The object is built directly from an element inside the GPX document, not from a document's
    // root as in the parse functions.
    const T read(FindElement(gpx, ns, name));
    // The document returned by write is a temporary that is gone after this statement; first holds
    // the result of Reparse, and the second object is built from its root.
    const DomDocument_t first = Reparse(*write(read, Prefix(prefix, ns), 0));
    const T again(*first->getDocumentElement());
    const std::string source = Outline(FindElement(gpx, ns, name));
    // Both results are compared with the source and not with each other. If the first read dropped
    // a City, the two written documents would agree and the loss would go unnoticed.
    EXPECT_EQ(Written(*first, prefix, ns), source) << name;
    // Catches a value that survives one pass but changes when the written form is read again.
    EXPECT_EQ(Written(*write(again, Prefix(prefix, ns), 0), prefix, ns), source) << name;
}

TEST(RoundTrip, AGpxDocumentWithAllFourExtensionsReadsWritesAndReadsBack)
{
    // One parsed document serves every check below. The elements are looked up in it and read, so
    // the order of the calls does not matter.
    const DomDocument_t gpx = Parse(RoundTripGpx());
    using W = xml_schema::namespace_infomap;
    RoundTrip<wptx1::WaypointExtension_t>(*gpx, gcWpt1, "WaypointExtension", "wptx1",
                                          [](const auto& x, const W& m, xml_schema::flags f)
                                          { return wptx1::WaypointExtension(x, m, f); });
    // WaypointExtension names both a parse and a write function, so the bare name could not be
    // passed as the Write argument. The lambda picks the overload by its three arguments.
    RoundTrip<gpxx3::WaypointExtension_t>(*gpx, gcV3, "WaypointExtension", "gpxx",
                                          [](const auto& x, const W& m, xml_schema::flags f)
                                          { return gpxx3::WaypointExtension(x, m, f); });
    RoundTrip<gpxx3::RouteExtension_t>(*gpx, gcV3, "RouteExtension", "gpxx",
                                       [](const auto& x, const W& m, xml_schema::flags f)
                                       { return gpxx3::RouteExtension(x, m, f); });
    // Covers the nested case: a Subclass on the extension, another on the first point and none on
    // the second, with a longitude at the limit of -180.
    RoundTrip<gpxx3::RoutePointExtension_t>(*gpx, gcV3, "RoutePointExtension", "gpxx",
                                            [](const auto& x, const W& m, xml_schema::flags f)
                                            { return gpxx3::RoutePointExtension(x, m, f); });
    RoundTrip<gpxx3::TrackExtension_t>(*gpx, gcV3, "TrackExtension", "gpxx",
                                       [](const auto& x, const W& m, xml_schema::flags f)
                                       { return gpxx3::TrackExtension(x, m, f); });
    // Depth is -INF here, so the special value has to survive as text in both passes.
    RoundTrip<gpxx3::TrackPointExtension_t>(*gpx, gcV3, "TrackPointExtension", "gpxx",
                                            [](const auto& x, const W& m, xml_schema::flags f)
                                            { return gpxx3::TrackPointExtension(x, m, f); });
    // Depth is NaN in this element. Comparing outlines works where comparing numbers would not,
    // since NaN never equals itself.
    RoundTrip<trkx1::TrackPointExtension_t>(*gpx, gcTrk1, "TrackPointExtension", "gpxtpx",
                                            [](const auto& x, const W& m, xml_schema::flags f)
                                            { return trkx1::TrackPointExtension(x, m, f); });

    // v2 is only read.
    EXPECT_EQ(*gpxx2::WaypointExtension_t(FindElement(*gpx, gcV2, "WaypointExtension")).Proximity(),
              30.0);
    // The flag is required and so returned as a plain value, while Proximity and Depth are
    // optional and have to be dereferenced.
    EXPECT_FALSE(gpxx2::RouteExtension_t(FindElement(*gpx, gcV2, "RouteExtension")).IsAutoNamed());
    EXPECT_EQ(*gpxx2::TrackPointExtension_t(FindElement(*gpx, gcV2, "TrackPointExtension")).Depth(),
              2.0);
}
} // namespace
