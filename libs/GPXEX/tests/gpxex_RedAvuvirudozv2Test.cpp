/*
 * Reads XML fragments through the gpxx2 binding and compares the result with expected values
 * written next to them. Waypoint extensions are flattened to one line by a helper, so a table of
 * fragments shows which children were taken and which were lost. The remaining tests look at
 * members directly or at the type and contents of the exception thrown. The last one also writes a
 * route extension into a document.
 */
#include "GPXEX/gpxex_RedAvuvirudozv2.h"

#include "gpxex_TestDom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace gpxex::test;

// Members come out in a fixed order whatever their order in the XML: Depth 2 before Proximity 10
// still gives "Proximity=10 Depth=2".
std::string Summary(const gpxx2::WaypointExtension_t& x)
{
    std::ostringstream out;
    WaypointNumbers(out, x);
    if (x.DisplayMode())
        out << "DisplayMode=" << static_cast<int>(*x.DisplayMode()) << ' ';
    // An empty Categories element still prints "Categories=", which tells it from an absent one.
    if (x.Categories())
    {
        out << "Categories=";
        for (const auto& category : x.Categories()->Category())
            out << '[' << Narrow(category) << ']';
    }
    return Line(out);
}

TEST(RedAvuvirudozv2, WaypointExtensionsReadTheirChildrenUntilTheFirstUnexpectedOne)
{
    // A repeated or foreign child ends the reading, so Proximity 1, Proximity 2, Temperature 3
    // leaves "Proximity=1". Inside Categories the same stop is local: Other hides category c, yet
    // the Depth after Categories is still read.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<Depth>2</Depth><Proximity>10</Proximity>", "Proximity=10 Depth=2"},
        {"<Proximity>1</Proximity><Proximity>2</Proximity><Temperature>3</Temperature>",
         "Proximity=1"},
        {"<Depth>2</Depth><Proximity xmlns=\"" + gcV3 +
             "\">1</Proximity><Temperature>3</Temperature>",
         "Depth=2"},
        {"<DisplayMode>\n SymbolAndName </DisplayMode>", "DisplayMode=1"},
        {"<DisplayMode>SymbolAndDescription</DisplayMode>", "DisplayMode=2"},
        {"<Categories/><Depth>1</Depth>", "Depth=1 Categories="},
        {"<Categories><Category>a</Category><Category> b </Category><Other/><Category>c</Category>"
         "</Categories><Depth>4</Depth>",
         "Depth=4 Categories=[a][ b ]"},
        {"<Categories/><Categories><Category>x</Category></Categories><Depth>1</Depth>",
         "Categories="},
        {"<Proximity unit=\"m\">5</Proximity>", "Proximity=5"},
    };
    for (const auto& [content, members] : cases)
        EXPECT_EQ(Summary(Read<gpxx2::WaypointExtension_t>("WaypointExtension", gcV2, content)),
                  members)
            << content;

    EXPECT_THROW(Read<gpxx2::WaypointExtension_t>("WaypointExtension", gcV2,
                                                  "<DisplayMode>symbolandname</DisplayMode>"),
                 xsd::cxx::tree::unexpected_enumerator<wchar_t>);
    // Construction from a text accepts any literal; the check comes with the conversion to the
    // enumerator.
    const gpxx2::DisplayMode_t unchecked(L"Hidden");
    EXPECT_THROW(static_cast<void>(static_cast<gpxx2::DisplayMode_t::value>(unchecked)),
                 xsd::cxx::tree::unexpected_enumerator<wchar_t>);
}

TEST(RedAvuvirudozv2, RouteExtensionsTakeTheirFirstAutoNameFlag)
{
    // TRUE and yes read as false without an error. The child element in the last case would make a
    // conversion fail, so its success shows that the second flag is not converted.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"<IsAutoNamed>true</IsAutoNamed>", true},
        {"<IsAutoNamed> 1 </IsAutoNamed>", true},
        {"<IsAutoNamed>TRUE</IsAutoNamed>", false},
        {"<IsAutoNamed>yes</IsAutoNamed>", false},
        {"<IsAutoNamed>1</IsAutoNamed><IsAutoNamed><not-converted/></IsAutoNamed>", true},
    };
    for (const auto& [content, value] : cases)
        EXPECT_EQ(Read<gpxx2::RouteExtension_t>("RouteExtension", gcV2, content).IsAutoNamed(),
                  value)
            << content;
    // In the second content the unknown element ends the reading before the flag is reached, so
    // the flag counts as absent.
    for (const std::string& content :
         {std::string(), std::string("<Unknown/><IsAutoNamed>1</IsAutoNamed>")})
    {
        try
        {
            Read<gpxx2::RouteExtension_t>("RouteExtension", gcV2, content);
            ADD_FAILURE() << content;
        }
        catch (const xsd::cxx::tree::expected_element<wchar_t>& e)
        {
            EXPECT_EQ(Narrow(e.name()), "IsAutoNamed");
            EXPECT_EQ(Narrow(e.namespace_()), gcV2);
        }
    }
}

TEST(RedAvuvirudozv2, TrackPointExtensionsMayBeEmpty)
{
    const auto empty = Read<gpxx2::TrackPointExtension_t>("TrackPointExtension", gcV2, "");
    EXPECT_FALSE(empty.Temperature());
    EXPECT_FALSE(empty.Depth());
    const auto both = Read<gpxx2::TrackPointExtension_t>(
        "TrackPointExtension", gcV2, "<Depth> -1.5 </Depth><Temperature>NaN</Temperature>");
    EXPECT_EQ(*both.Depth(), -1.5);
    // NaN is unequal even to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(static_cast<double>(*both.Temperature())));
}

TEST(RedAvuvirudozv2, RootParsesCheckTheDocumentElement)
{
    // The local name is right and only the namespace differs.
    const DomDocument_t v3 = Element("WaypointExtension", gcV3, "");
    try
    {
        gpxx2::WaypointExtension(*v3);
        ADD_FAILURE() << "a v3 element was read as v2";
    }
    catch (const xsd::cxx::tree::unexpected_element<wchar_t>& e)
    {
        EXPECT_EQ(Narrow(e.encountered_namespace()), gcV3);
        EXPECT_EQ(Narrow(e.expected_namespace()), gcV2);
        EXPECT_EQ(Narrow(e.expected_name()), "WaypointExtension");
    }
    gpxx2::RouteExtension_t route(true);
    EXPECT_EQ(Written(*gpxx2::RouteExtension(route, Prefix("gpxx", gcV2), 0), "gpxx", gcV2),
              "gpxx:RouteExtension (gpxx:IsAutoNamed[true])");
}
} // namespace
