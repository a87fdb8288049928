// Finding extension elements, assembling extensions, and the date-time and duration
// conversions.
#include "GPXEX/gpxex_Utilities.h"

#include "GPXEX/gpxex_Constants.h"
#include "GPXEX/gpxex_RedAvuvirudozv3.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"

#include "gpxex_TestDom.h"
#include "gpxex_TestGpx.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace gpxex;
using gpxex::test::U8;

// The child elements of a parsed root, as an extensions element holds them.
class Extensions_t
{
public:
    explicit Extensions_t(const std::string& children)
        : mDocument(test::Parse("<root" + test::Prefixes() + ">" + children + "</root>")),
          mElements(*mDocument)
    {
        for (xercesc::DOMElement* child = mDocument->getDocumentElement()->getFirstElementChild();
             child; child = child->getNextElementSibling())
            mElements.push_back(*child);
    }
    const ElementSequence_t& Elements() const { return mElements; }

private:
    test::Document_t mDocument;
    ElementSequence_t mElements;
};

std::string RouteExtension(const std::string& content)
{
    return "<gpxx:RouteExtension>" + content + "</gpxx:RouteExtension>";
}

TEST(FindExtension, FirstElementThatBindsWins)
{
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
    const std::string upper = []
    {
        std::string ns = U8(gcGpxx3Namespace);
        ns.replace(ns.find("RedAvuvirudoz"), 13, "REDAVUVIRUDOZ");
        return ns;
    }();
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

TEST(FindSimpleExtension, LastNumberWins)
{
    struct Case_t
    {
        std::string values;
        glo::Optional_t<unsigned short> expected;
    };
    const auto power = [](const std::string& text)
    { return "<pwr:PowerInWatts>" + text + "</pwr:PowerInWatts>"; };
    for (const Case_t& c :
         {Case_t{power("150") + power("200"), 200}, Case_t{power(" 150") + power("watts"), 150},
          Case_t{power("70000"), {}}, Case_t{"<other:PowerInWatts>5</other:PowerInWatts>", {}},
          Case_t{"", {}}})
    {
        const Extensions_t extensions(c.values);
        const glo::Optional_t<unsigned short> found = FindSimpleExtension<unsigned short>(
            extensions.Elements(), gcPwrx1Namespace, gcPowerExtName);
        EXPECT_EQ(found.IsKnown(), c.expected.IsKnown()) << c.values;
        if (found.IsKnown() && c.expected.IsKnown())
        {
            EXPECT_EQ(found.Value(), c.expected.Value()) << c.values;
        }
    }
}

TEST(BuildExtensionsSequence, RootsInListOrder)
{
    glo::PointerVector_t<xercesc::DOMDocument> documents;
    for (const char* name : {"First", "Second", "Third"})
        documents.push_back(glo::AutoPtr<xercesc::DOMDocument>(
            test::Parse(std::string("<") + name + " xmlns=\"urn:x\"><In/></" + name + ">")
                .release()));
    gpx11::extensionsType extensions;
    BuildExtensionsSequence(documents, extensions);
    documents.clear();
    ASSERT_EQ(extensions.any().size(), 3u);
    std::string names;
    for (const xercesc::DOMElement& element : extensions.any())
        names += test::Outline(element) + " ";
    EXPECT_EQ(names, "First (In) Second (In) Third (In) ");
}

TEST(DateTimeConvert, ZonesAreTakenOff)
{
    struct Case_t
    {
        DateTime_t dateTime;
        glo::Time_t expected;
    };
    for (const Case_t& c : {
             Case_t{DateTime_t(2012, 3, 4, 5, 6, 7.9, 2, 0), glo::Time_t(2012, 3, 4, 3, 6, 7)},
             Case_t{DateTime_t(2012, 3, 4, 5, 6, 7.9), glo::Time_t(2012, 3, 4, 5, 6, 7)},
             Case_t{DateTime_t(2012, 3, 4, 5, 6, 7, -5, -30), glo::Time_t(2012, 3, 4, 10, 36, 7)},
             Case_t{DateTime_t(1969, 12, 31, 23, 0, 0, 0, 0), glo::Time_t(0L)},
         })
        EXPECT_EQ(DateTimeConvert(c.dateTime).Get(), c.expected.Get());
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
