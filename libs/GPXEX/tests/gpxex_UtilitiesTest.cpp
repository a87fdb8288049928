// Finding extension elements, assembling extensions, and the date-time and duration
// conversions.
#include "GPXEX/gpxex_Utilities.h"

#include "GPXEX/gpxex_AccelerationExtensionv1.h"
#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_PowerExtensionv1.h"
#include "GPXEX/gpxex_RedAvuvirudozv3.h"
#include "GPXEX/gpxex_TrackPointExtensionv1.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"

#include "gpxex_TestDom.h"
#include "gpxex_TestExtensions.h"
#include "gpxex_TestGpx.h"

#include <gtest/gtest.h>

#include <xercesc/dom/DOM.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace gpxex;
using gpxex::test::U8;

// The child elements of a parsed root, as an extensions element holds them.
class Extensions_t
{
public:
    explicit Extensions_t(const std::string& children)
        : mDocument(test::Parse("<root" + test::Prefixes() + test::ExtensionPrefixes() + ">" +
                                children + "</root>")),
          mElements(*mDocument)
    {
        // Only elements are visited, so text between them is skipped. They are added in document
        // order, on which the first-wins and last-wins tests depend.
        for (xercesc::DOMElement* child = mDocument->getDocumentElement()->getFirstElementChild();
             child; child = child->getNextElementSibling())
            mElements.push_back(*child);
    }
    // The reference is valid as long as this object lives. A temporary Extensions_t may be used
    // within a single expression, as it lasts until that expression ends.
    const ElementSequence_t& Elements() const { return mElements; }

private:
    // Must stay declared before mElements, which is constructed from *mDocument: members are
    // initialized in the order of their declaration and destroyed in reverse, so the sequence also
    // goes before its document.
    test::DomDocument_t mDocument;
    ElementSequence_t mElements;
};

std::string RouteExtension(const std::string& content)
{
    return "<gpxx:RouteExtension>" + content + "</gpxx:RouteExtension>";
}

TEST(FindExtension, FirstElementThatBindsWins)
{
    // The first element has the wrong namespace and the second lacks IsAutoNamed, so neither may
    // be returned. The last two both bind; true shows that the earlier one was taken.
    const Extensions_t extensions("<other:RouteExtension/>" +
                                  RouteExtension("<gpxx:DisplayColor>Red</gpxx:DisplayColor>") +
                                  RouteExtension("<gpxx:IsAutoNamed>true</gpxx:IsAutoNamed>") +
                                  RouteExtension("<gpxx:IsAutoNamed>false</gpxx:IsAutoNamed>"));
    const auto found = FindExtension<gpxx3::RouteExtension_t>(extensions.Elements(),
                                                              gcGpxx3Namespace, gcGpxxRteExtName);
    ASSERT_NE(found.get(), nullptr);
    EXPECT_TRUE(found->IsAutoNamed());
}

TEST(FindExtension, NamesAndNamespacesMatchExactly)
{
    // The extension's namespace with one part in capitals. If that part were not in the constant,
    // find would return npos and replace would throw, so the test cannot pass unnoticed with an
    // unchanged namespace.
    const std::string upper = []
    {
        std::string ns = U8(gcGpxx3Namespace);
        ns.replace(ns.find("RedAvuvirudoz"), 13, "REDAVUVIRUDOZ");
        return ns;
    }();
    // Each element would bind if it were accepted, but differs in one respect: a foreign
    // namespace, another local name, the namespace in other case, no namespace, the local name in
    // other case.
    for (const std::string& element :
         {std::string("<other:RouteExtension><other:IsAutoNamed>true</other:IsAutoNamed>"
                      "</other:RouteExtension>"),
          std::string("<gpxx:TrackExtension><gpxx:IsAutoNamed>true</gpxx:IsAutoNamed>"
                      "</gpxx:TrackExtension>"),
          "<RouteExtension xmlns=\"" + upper +
              "\"><IsAutoNamed>true</IsAutoNamed></RouteExtension>",
          std::string("<RouteExtension xmlns=\"\"><IsAutoNamed>true</IsAutoNamed>"
                      "</RouteExtension>"),
          std::string("<gpxx:routeextension><gpxx:IsAutoNamed>true</gpxx:IsAutoNamed>"
                      "</gpxx:routeextension>")})
    {
        const Extensions_t extensions(element);
        EXPECT_EQ(FindExtension<gpxx3::RouteExtension_t>(extensions.Elements(), gcGpxx3Namespace,
                                                         gcGpxxRteExtName)
                      .get(),
                  nullptr)
            << element;
    }
}

// The summary of the first element of that namespace and name that binds to T, or "absent".
template <class T>
std::function<std::string(const ElementSequence_t&)>
FoundSummary(const xml::XercesString_t& nameSpace, const xml::XercesString_t& localName)
{
    // The lambda keeps references to the two names, so the caller must pass objects that outlive
    // the returned function; a temporary would be gone before the first call.
    return [&nameSpace, &localName](const ElementSequence_t& elements)
    {
        const glo::AutoPtr<T> found = FindExtension<T>(elements, nameSpace, localName);
        // "absent" differs from an empty summary, which an object without any members gives, such
        // as an empty ShapingPoint.
        return found.get() ? test::Summary(*found) : std::string("absent");
    };
}

// An element that fails to bind is passed over: alone it reads as absent, and a later one
// that binds is found.
TEST(FindExtension, ElementsThatFailToBindArePassedOver)
{
    // The return type of find hides the binding's type, so one table can hold cases for all of
    // them.
    struct Case_t
    {
        std::function<std::string(const ElementSequence_t&)> find;
        std::string failing;
        std::string binding;
        std::string found;
    };
    const std::string road = "<trp:Id>1</trp:Id><trp:ProductId>2</trp:ProductId>";
    // The failing elements lack a required element or attribute, or have an element where only
    // text may stand. ShapingPoint has no required member, so its case uses an element of another
    // name. Some fail late: the first accel is complete and only the second lacks y, and the via
    // point has a CalculationMode before its incomplete road. Neither value may show up in the
    // expected summary.
    const std::vector<Case_t> cases = {
        {FoundSummary<trpx1::ViaPointExtension_t>(gcTrpx1Namespace, gcTrpViaPointExtName),
         "<trp:ViaPoint><trp:CalculationMode>A</trp:CalculationMode><trp:NamedRoad>" + road +
             "</trp:NamedRoad></trp:ViaPoint>",
         "<trp:ViaPoint><trp:NamedRoad><trp:Name>N</trp:Name>" + road +
             "</trp:NamedRoad></trp:ViaPoint>",
         "NamedRoad=(Name=[N] Id=1 ProductId=2)"},
        {FoundSummary<trpx1::TripExtension_t>(gcTrpx1Namespace, gcTrpTripExtName),
         "<trp:Trip><trp:TransportationMode><x/></trp:TransportationMode></trp:Trip>",
         "<trp:Trip><trp:TransportationMode>Car</trp:TransportationMode></trp:Trip>",
         "TransportationMode=[Car]"},
        {FoundSummary<trpx1::ShapingPointExtension_t>(gcTrpx1Namespace, gcTrpShapingPointExtName),
         "<trp:ViaPoint/>", "<trp:ShapingPoint/>", ""},
        {FoundSummary<prsx1::PressureExtension_t>(gcPrsx1Namespace, gcPressureExtName),
         "<prs:PressureExtension><prs:apres><x/></prs:apres></prs:PressureExtension>",
         "<prs:PressureExtension><prs:bpres>1</prs:bpres></prs:PressureExtension>", "bpres=1"},
        {FoundSummary<gpxtrkx::TrackStatsExtension_t>(gcTrkStatsxNamespace, gcTrkStatsxExtName),
         "<gpxtrkx:TrackStatsExtension><gpxtrkx:Calories><x/></gpxtrkx:Calories>"
         "</gpxtrkx:TrackStatsExtension>",
         "<gpxtrkx:TrackStatsExtension><gpxtrkx:Calories>5</gpxtrkx:Calories>"
         "</gpxtrkx:TrackStatsExtension>",
         "Calories=5"},
        {FoundSummary<vptmx1::ViaPointTransportationModeExtension_t>(
             gcVptmx1Namespace, gcVptmViaPointTransportationModeExtName),
         "<vptm:ViaPointTransportationMode/>",
         "<vptm:ViaPointTransportationMode><vptm:TransportationMode>Car</vptm:TransportationMode>"
         "</vptm:ViaPointTransportationMode>",
         "TransportationMode=[Car]"},
        {FoundSummary<accx1::AccelerationExtension_t>(gcAccx1Namespace, gcAccelerationExtName),
         "<acc:AccelerationExtension><acc:accel offset=\"1\" x=\"1\" y=\"1\" z=\"1\"/>"
         "<acc:accel offset=\"2\" x=\"2\" z=\"2\"/></acc:AccelerationExtension>",
         "<acc:AccelerationExtension><acc:accel offset=\"3\" x=\"1\" y=\"2\" z=\"3\"/>"
         "</acc:AccelerationExtension>",
         "accel=3/1/2/3"},
        {FoundSummary<ocx1::opencaching>(gcOcx1Namespace, gcOpenCachingExtName),
         "<opencaching:opencaching><opencaching:tags><opencaching:tag>a<x/></opencaching:tag>"
         "</opencaching:tags></opencaching:opencaching>",
         "<opencaching:opencaching><opencaching:tags><opencaching:tag>a</opencaching:tag>"
         "</opencaching:tags></opencaching:opencaching>",
         "tags=([a])"},
        {FoundSummary<tmdx1::TripMetaDataExtension_t>(gcTmdx1Namespace, gcTmdTripMetaDataExtName),
         "<tmd:TripMetaData><tmd:DayNumber>1</tmd:DayNumber></tmd:TripMetaData>",
         "<tmd:TripMetaData><tmd:TripName>T</tmd:TripName></tmd:TripMetaData>", "TripName=[T]"},
        {FoundSummary<ctx::CreationTimeExtension_t>(gcCTX1Namespace, gcCTXExtName),
         "<ctx:CreationTimeExtension><ctx:CreationTime>2024<x/></ctx:CreationTime>"
         "</ctx:CreationTimeExtension>",
         "<ctx:CreationTimeExtension><ctx:CreationTime>2024-01-02T03:04:05Z</ctx:CreationTime>"
         "</ctx:CreationTimeExtension>",
         "CreationTime=2024-01-02T03:04:05+00:00"},
    };
    for (const Case_t& c : cases)
    {
        // Alone, the failing element must end neither in an exception nor in a partly filled
        // object.
        EXPECT_EQ(c.find(Extensions_t(c.failing).Elements()), "absent") << c.failing;
        // The failing element stands in front of the binding one, so the search has to go on after
        // the failure.
        EXPECT_EQ(c.find(Extensions_t(c.failing + c.binding).Elements()), c.found) << c.binding;
    }
}

TEST(FindSimpleExtension, LastNumberWins)
{
    struct Case_t
    {
        std::string values;
        glo::Optional_t<unsigned short> expected;
    };
    const auto power = [](const std::string& text)
    { return "<pwr:PowerInWatts>" + text + "</pwr:PowerInWatts>"; };
    // 200 replaces the earlier 150. " 150" is read despite its space, and "watts" after it does
    // not erase it. 70000 exceeds the 65535 an unsigned short can hold, so nothing is found; the
    // same goes for a foreign namespace and for no element at all.
    for (const Case_t& c :
         {Case_t{power("150") + power("200"), 200}, Case_t{power(" 150") + power("watts"), 150},
          Case_t{power("70000"), {}}, Case_t{"<other:PowerInWatts>5</other:PowerInWatts>", {}},
          Case_t{"", {}}})
    {
        const Extensions_t extensions(c.values);
        const glo::Optional_t<unsigned short> found = FindSimpleExtension<unsigned short>(
            extensions.Elements(), gcPwrx1Namespace, gcPowerExtName);
        EXPECT_EQ(found.IsKnown(), c.expected.IsKnown()) << c.values;
        // A failed EXPECT_EQ does not end the test, so the values are compared only when both are
        // known.
        if (found.IsKnown() && c.expected.IsKnown())
        {
            EXPECT_EQ(found.Value(), c.expected.Value()) << c.values;
        }
    }
}

// The element written alone, as the final document's serializer writes it.
std::string WrittenElement(const xercesc::DOMElement& element)
{
    xercesc::DOMImplementation* dom =
        xercesc::DOMImplementationRegistry::getDOMImplementation(u"LS");
    std::unique_ptr<xercesc::DOMLSSerializer, void (*)(xercesc::DOMLSSerializer*)> writer(
        dom->createLSSerializer(), [](xercesc::DOMLSSerializer* s) { s->release(); });
    // writeToString returns a buffer that the caller must release. Utf8 makes its own string from
    // it first, so the release below leaves the result intact.
    XMLCh* text = writer->writeToString(&element);
    const std::string written = test::Utf8(text);
    xercesc::XMLString::release(&text);
    return written;
}

// Elements written in place read as the binding's own document serializer writes them, in
// the order added, followed by copies of held documents.
TEST(ExtensionsWriter, WritesWhatTheDocumentSerializerWritesInOrder)
{
    trkx1::TrackPointExtension_t sensors;
    sensors.hr(trkx1::BeatsPerMinute_t(120));
    sensors.atemp(trkx1::DegreesCelsius_t(-2.5));
    accx1::AccelerationExtension_t acceleration;
    acceleration.accel().push_back(accx1::AccelerationType_t(3, 0.5, -1, 9.75));
    const std::uint16_t power = 250;
    glo::PointerVector_t<xercesc::DOMDocument> held;
    // release gives up Parse's ownership, so that the document belongs to the vector's pointer
    // alone.
    held.push_back(glo::AutoPtr<xercesc::DOMDocument>(
        test::Parse("<Held xmlns=\"urn:x\"><In/></Held>").release()));

    ExtensionsWriter_t writer;
    writer.Add(L"gpxtpx", gcGpxTrkx1Namespace, gcGpxxTrkPtExtName, sensors);
    writer.Add(L"acc", gcAccx1Namespace, gcAccelerationExtName, acceleration);
    writer.Add(L"pwr", gcPwrx1Namespace, gcPowerExtName, power);
    writer.AddCopies(held);
    // The held documents are dropped before Take, so the fourth element can only come from a copy
    // made by AddCopies.
    held.clear();
    const std::unique_ptr<gpx11::extensionsType> extensions = writer.Take();
    ASSERT_NE(extensions, nullptr);
    // Three written elements and one copy. The check is an ASSERT because the iterator below is
    // dereferenced four times without testing for the end.
    ASSERT_EQ(extensions->any().size(), 4u);

    // The same three values through the serializer functions of their bindings, with the same
    // prefixes and in the order of the Add calls.
    const auto expected = {
        trkx1::TrackPointExtension(sensors, PrefixMap(L"gpxtpx", gcGpxTrkx1Namespace), 0),
        accx1::AccelerationExtension(acceleration, PrefixMap(L"acc", gcAccx1Namespace), 0),
        pwrx1::PowerInWatts(power, PrefixMap(L"pwr", gcPwrx1Namespace), 0)};
    // The loop advances the iterator past the three written elements, which leaves it on the
    // copied one for the outline check.
    auto element = extensions->any().begin();
    for (const auto& document : expected)
        EXPECT_EQ(WrittenElement(*element++), WrittenElement(*document->getDocumentElement()));
    EXPECT_EQ(test::Outline(*element), "Held (In)");
    // A writer to which nothing was added gives null rather than an empty extensions object, so
    // callers must test the result.
    EXPECT_EQ(ExtensionsWriter_t().Take(), nullptr);
}

TEST(DateTimeConvert, ZonesAreTakenOff)
{
    struct Case_t
    {
        DateTime_t dateTime;
        glo::Time_t expected;
    };
    // Taking off the zone means subtracting it: 05:06 at +02:00 is 03:06, and 05:06 at -05:30 is
    // 10:36. Without a zone the fields are used as they stand. Fractions of a second are cut off,
    // not rounded, so 7.9 becomes 7. The date in 1969 gives time 0.
    for (const Case_t& c : {
             Case_t{DateTime_t(2012, 3, 4, 5, 6, 7.9, 2, 0), glo::Time_t(2012, 3, 4, 3, 6, 7)},
             Case_t{DateTime_t(2012, 3, 4, 5, 6, 7.9), glo::Time_t(2012, 3, 4, 5, 6, 7)},
             Case_t{DateTime_t(2012, 3, 4, 5, 6, 7, -5, -30), glo::Time_t(2012, 3, 4, 10, 36, 7)},
             Case_t{DateTime_t(1969, 12, 31, 23, 0, 0, 0, 0), glo::Time_t(0L)},
         })
        EXPECT_EQ(DateTimeConvert(c.dateTime).Get(), c.expected.Get());
    // The date itself is in 1970, but 00:30 at +01:00 is 23:30 UTC on the day before. Here the
    // conversion throws instead of giving 0.
    EXPECT_THROW(DateTimeConvert(DateTime_t(1970, 1, 1, 0, 30, 0, 1, 0)), glo::OutOfRange_t);
}

TEST(DateTimeConvert, TimeIsWrittenInUtc)
{
    const DateTime_t written = DateTimeConvert(glo::Time_t(2012, 3, 4, 3, 6, 7));
    EXPECT_EQ(written.year(), 2012);
    EXPECT_EQ(written.month(), 3);
    EXPECT_EQ(written.day(), 4);
    EXPECT_EQ(written.hours(), 3);
    EXPECT_EQ(written.minutes(), 6);
    EXPECT_EQ(written.seconds(), 7.0);
    // The zone is stated explicitly as zero, so a reader does not take the time for one without a
    // zone. The two zone checks below make sense only if it is present.
    ASSERT_TRUE(written.zone_present());
    EXPECT_EQ(written.zone_hours(), 0);
    EXPECT_EQ(written.zone_minutes(), 0);
}

TEST(TimeSpanConvert, DurationsInSeconds)
{
    struct Case_t
    {
        Duration_t duration;
        double seconds;
    };
    // A year counts 365 days and a month 30. The first case has 365 + 60 + 3 = 428 days, or
    // 36979200 seconds, plus 14706.5 for 4:05:06.5. Fourteen months are one year and two months,
    // 425 days, and not 14 times 30 = 420. The sign is dropped: minus five minutes give 300.
    for (const Case_t& c : {
             Case_t{Duration_t(false, 1, 2, 3, 4, 5, 6.5), 36993906.5},
             Case_t{Duration_t(false, 0, 14, 0, 0, 0, 0), 36720000},
             Case_t{Duration_t(true, 0, 0, 0, 0, 5, 0), 300},
             Case_t{Duration_t(false, 0, 0, 0, 0, 0, 0.25), 0.25},
         })
        EXPECT_DOUBLE_EQ(TimeSpanConvert(c.duration).Seconds(), c.seconds);
}

TEST(TimeSpanConvert, SecondsAsDuration)
{
    // 90061.5 is 86400 + 3600 + 60 + 1.5, one each of days, hours and minutes with 1.5 seconds
    // left. The negative span gives the same positive duration, so the sign does not survive the
    // conversion. Days are the largest unit filled here; years and months stay 0.
    for (const double seconds : {90061.5, -90061.5})
    {
        const Duration_t duration = TimeSpanConvert(glo::TimeSpan_t(seconds));
        EXPECT_FALSE(duration.negative());
        EXPECT_EQ(duration.years(), 0u);
        EXPECT_EQ(duration.months(), 0u);
        EXPECT_EQ(duration.days(), 1u);
        EXPECT_EQ(duration.hours(), 1u);
        EXPECT_EQ(duration.minutes(), 1u);
        EXPECT_DOUBLE_EQ(duration.seconds(), 1.5);
    }
}
} // namespace
