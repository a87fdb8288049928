/*
 * Checks the trip, via point and shaping point extensions: which members a named road requires,
 * where the wildcard content of Extensions ends, and that foreign elements survive copying and
 * writing. Reading is compared through the summaries of the test helpers, writing through the
 * outline of the reparsed document.
 */
#include "gpxex_TestExtensions.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace gpxex::test;

TEST(TripExtensionsv1, ANamedRoadNeedsNameIdAndProductIdInAnyOrder)
{
    // ProductId comes first and has spaces around it, and NamedRoad precedes ArrivalTime; the
    // summary still has its fixed order and the plain number. Id is the smallest 32-bit integer.
    EXPECT_EQ(ReadSummary<trpx1::ViaPointExtension_t>(
                  "ViaPoint", gcTrp,
                  "<NamedRoad><ProductId> 7 </ProductId><Name>A</Name><Id>-2147483648</Id>"
                  "</NamedRoad><ArrivalTime>2024-05-01T10:00:00Z</ArrivalTime>"),
              "ArrivalTime=2024-05-01T10:00:00+00:00 NamedRoad=(Name=[A] Id=-2147483648 "
              "ProductId=7)");
    const std::string noName = "<CalculationMode>FasterTime</CalculationMode>"
                               "<NamedRoad><Id>1</Id><ProductId>2</ProductId></NamedRoad>";
    EXPECT_EQ(ReadOutcome<trpx1::ViaPointExtension_t>("ViaPoint", gcTrp, noName),
              "expected_element(Name)");
    // This road also lacks its ProductId, but the element inside Name is reported first, because
    // the text is read before the road is checked for completeness.
    EXPECT_THROW(Read<trpx1::ViaPointExtension_t>(
                     "ViaPoint", gcTrp, "<NamedRoad><Name>A<b/></Name><Id>1</Id></NamedRoad>"),
                 xsd::cxx::tree::expected_text_content<wchar_t>);
    EXPECT_THROW(Read<trpx1::TripExtension_t>("Trip", gcTrp,
                                              "<TransportationMode><x/></TransportationMode>"),
                 xsd::cxx::tree::expected_text_content<wchar_t>);
}

TEST(TripExtensionsv1, ExtensionsEndAtAnElementOfTheTargetNamespace)
{
    // The reading of the enclosing type goes on after Extensions.
    EXPECT_EQ(ReadSummary<trpx1::TripExtension_t>(
                  "Trip", gcTrp,
                  "<Extensions>" + gcForeignElement +
                      "<TransportationMode>In</TransportationMode>" + gcForeignElement +
                      "</Extensions><TransportationMode>Car</TransportationMode>"),
              "TransportationMode=[Car] Extensions=1");
    // An element in no namespace ends the wildcard as well, so only the first foreign element
    // counts.
    EXPECT_EQ(ReadSummary<trpx1::ShapingPointExtension_t>("ShapingPoint", gcTrp,
                                                          "<Extensions>" + gcForeignElement +
                                                              "<Plain xmlns=\"\"/>" +
                                                              gcForeignElement + "</Extensions>"),
              "Extensions=1");
}

TEST(TripExtensionsv1, WildcardElementsAreWrittenBackAsCopies)
{
    const trpx1::TripExtension_t read = Read<trpx1::TripExtension_t>(
        "Trip", gcTrp,
        "<Extensions><f:X xmlns:f=\"" + gcForeign + "\" a=\"1\"><f:Y>t</f:Y></f:X></Extensions>");
    // Read's document is gone by now, so the object must hold its foreign elements itself. The
    // copy has to carry them along with attribute, child and text.
    trpx1::TripExtension_t copy(read);
    copy.TransportationMode(L"Car");
    EXPECT_EQ(Written(*trpx1::Trip(copy, Prefix("trp", gcTrp)), "trp", gcTrp),
              "trp:Trip (trp:TransportationMode[Car] trp:Extensions (f:X @a=1 (f:Y[t])))");
}
} // namespace
