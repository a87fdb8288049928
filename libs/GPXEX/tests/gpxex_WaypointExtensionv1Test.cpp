/*
 * Tests how a waypoint extension is read from XML and written back to it. For reading, Summary
 * flattens the parsed object into one line of text that is compared with an expected string, so a
 * single comparison covers the members that were read and the ones that were not. For writing, an
 * object is filled by hand, turned into an element with the wptx1 prefix map, and compared as text
 * through Written. The reading helpers and namespace constants come from gpxex::test.
 */
#include "GPXEX/gpxex_WaypointExtensionv1.h"

#include "gpxex_TestDom.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace gpxex::test;

// Prints the members in a fixed order, whatever order the XML had, and leaves out absent ones.
// Each part ends with a blank, while the expected strings have none at the end, so the tests rely
// on Line to drop the last one.
std::string Summary(const wptx1::WaypointExtension_t& x)
{
    std::ostringstream out;
    WaypointNumbers(out, x);
    // The enumerator is printed by its position, so SymbolAndName shows up as 1.
    if (x.DisplayMode())
        out << "DisplayMode=" << static_cast<int>(*x.DisplayMode()) << ' ';
    if (const auto& address = x.Address())
    {
        out << "Address=";
        for (const auto& line : address->StreetAddress())
            out << Narrow(line) << '/';
        // A missing city prints as "-", so an address without one still yields visible text after
        // its street lines.
        out << (address->City() ? Narrow(*address->City()) : "-") << ' ';
    }
    for (const auto& phone : x.PhoneNumber())
        out << "Phone=[" << Narrow(phone) << "]{"
            << (phone.Category() ? Narrow(*phone.Category()) : "") << "} ";
    if (x.Samples())
        out << "Samples=" << *x.Samples() << ' ';
    // Numbers are not padded, so February prints as 2. The "Z" says only that a zone is present,
    // and its offset is not printed.
    if (x.Expiration())
        out << "Expiration=" << x.Expiration()->year() << '-' << x.Expiration()->month() << '-'
            << x.Expiration()->day() << 'T' << x.Expiration()->hours() << ':'
            << x.Expiration()->minutes() << ':' << x.Expiration()->seconds()
            << (x.Expiration()->zone_present() ? "Z" : "") << ' ';
    if (x.Extensions())
        out << "Extensions=" << x.Extensions()->any().size() << ' ';
    return Line(out);
}

// Children may come in any order, but the first one that does not fit ends the reading without an
// error, and what was read before it stays. With Proximity, a Depth of another namespace and then
// Samples, only Proximity=2 is left. The same holds inside Address, where a second City hides the
// street line after it, and inside Extensions, where the element without a namespace stops the
// count at 1.
TEST(WaypointExtensionv1, WaypointExtensionsReadTheirChildrenUntilTheFirstUnexpectedOne)
{
    const std::string foreign = "<f:X xmlns:f=\"" + gcForeign + "\"/>";
    // Each pair holds the child elements and the summary expected from them.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<Expiration>2024-02-29T23:59:30.5Z</Expiration><Samples>7</Samples>"
         "<Proximity>25</Proximity>",
         "Proximity=25 Samples=7 Expiration=2024-2-29T23:59:30.5Z"},
        {"<PhoneNumber>1</PhoneNumber><Proximity>2</Proximity><PhoneNumber>3</PhoneNumber>",
         "Proximity=2 Phone=[1]{} Phone=[3]{}"},
        // The second sample count is not converted, and it ends the reading.
        {"<Samples>4</Samples><Samples><x/></Samples><Expiration>2020-01-01T00:00:00</Expiration>",
         "Samples=4"},
        {"<Proximity>2</Proximity><Depth xmlns=\"" + gcV3 + "\">1</Depth><Samples>1</Samples>",
         "Proximity=2"},
        {"<DisplayMode>  SymbolAndName\n</DisplayMode>", "DisplayMode=1"},
        {"<PhoneNumber Category=\" Work \" Kind=\"x\" xmlns:f=\"" + gcForeign +
             "\" f:Category=\"y\">12 34</PhoneNumber>",
         "Phone=[12 34]{Work}"},
        {"<Address><StreetAddress>A</StreetAddress><City>C</City><StreetAddress>B</StreetAddress>"
         "<StreetAddress>D</StreetAddress></Address>",
         "Address=A/B/D/C"},
        {"<Address><City>C</City><City>D</City><StreetAddress>A</StreetAddress></Address>",
         "Address=C"},
        {"<Extensions>" + foreign + "<Plain xmlns=\"\"/>" + foreign + "</Extensions>",
         "Extensions=1"},
    };
    for (const auto& [content, members] : cases)
        EXPECT_EQ(Summary(Read<wptx1::WaypointExtension_t>("WaypointExtension", gcWpt1, content)),
                  members)
            << content;

    // Enumerator names are matched by case, and a known child with bad content throws instead of
    // ending the reading quietly.
    EXPECT_THROW(Read<wptx1::WaypointExtension_t>("WaypointExtension", gcWpt1,
                                                  "<DisplayMode>symbolandname</DisplayMode>"),
                 xsd::cxx::tree::unexpected_enumerator<wchar_t>);
    // An element inside a text-only Category is an error too, even this deep in the tree.
    EXPECT_THROW(
        Read<wptx1::WaypointExtension_t>("WaypointExtension", gcWpt1,
                                         "<Categories><Category>a<b/></Category></Categories>"),
        xsd::cxx::tree::expected_text_content<wchar_t>);
}

TEST(WaypointExtensionv1, MembersAreWrittenInSchemaOrder)
{
    const auto map = Prefix("wptx1", gcWpt1);
    // With no member set, the element is written without children.
    EXPECT_EQ(
        Written(*wptx1::WaypointExtension(wptx1::WaypointExtension_t(), map, 0), "wptx1", gcWpt1),
        "wptx1:WaypointExtension");

    wptx1::WaypointExtension_t x;
    // Presence decides what is written, not the value: a count of 0 still gets its element.
    x.Samples(0);
    EXPECT_EQ(Written(*wptx1::WaypointExtension(x, map, 0), "wptx1", gcWpt1),
              "wptx1:WaypointExtension (wptx1:Samples[0])");

    // Clears the optional count so that only the members set below can appear. They are set out of
    // schema order on purpose of the check: Expiration comes first here and last in the output.
    x.Samples().reset();
    x.Expiration(xml_schema::date_time(2031, 12, 31, 23, 59, 1.25, 0, 0));
    x.PhoneNumber().push_back(wptx1::PhoneNumber_t(L"+41 44"));
    x.Proximity(wptx1::Meters_t(150));
    x.DisplayMode(wptx1::DisplayMode_t::SymbolOnly);
    EXPECT_EQ(Written(*wptx1::WaypointExtension(x, map, 0), "wptx1", gcWpt1),
              "wptx1:WaypointExtension (wptx1:Proximity[150] wptx1:DisplayMode[SymbolOnly] "
              "wptx1:PhoneNumber[+41 44] wptx1:Expiration[2031-12-31T23:59:01.25Z])");
}

// Each date has just one field out of range: month 13, day 32, hour 25, minute 60 or second 60.
// The element is still written, but without text, and nothing is thrown.
TEST(WaypointExtensionv1, AnExpiryThatIsNoDateIsWrittenAsEmptyText)
{
    const auto map = Prefix("wptx1", gcWpt1);
    for (const xml_schema::date_time& bad :
         {xml_schema::date_time(2031, 13, 1, 0, 0, 0), xml_schema::date_time(2031, 1, 32, 0, 0, 0),
          xml_schema::date_time(2031, 1, 1, 25, 0, 0), xml_schema::date_time(2031, 1, 1, 0, 60, 0),
          xml_schema::date_time(2031, 1, 1, 0, 0, 60.0)})
    {
        wptx1::WaypointExtension_t x;
        x.Expiration(bad);
        EXPECT_EQ(Written(*wptx1::WaypointExtension(x, map, 0), "wptx1", gcWpt1),
                  "wptx1:WaypointExtension (wptx1:Expiration)");
    }
}
} // namespace
