/*
 * Checks the gpxx3 binding in both directions: XML fragments read into objects, and objects
 * written into documents. Helpers flatten an object to one line of text, so that tables of cases
 * can state the whole expected result, including what must be absent. Reading tests cover the
 * order of children, white space, enumerations, hex data and required parts. Writing tests fill
 * objects in one order and expect the schema's order. Two further tests cover the lifetime of
 * wildcard content and the check of the root element.
 */
#include "GPXEX/gpxex_RedAvuvirudozv3.h"

#include "gpxex_TestDom.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace gpxex::test;

// Taking a std::wstring makes the binding's text types arrive as their text. A DisplayMode
// therefore prints as SymbolOnly and not as the number of its enumerator, and no check of the
// literal is involved.
std::string NarrowText(const std::wstring& text)
{
    return Narrow(text);
}

// The present members of a waypoint extension in schema order, as one line.
std::string Summary(const gpxx3::WaypointExtension_t& x)
{
    std::ostringstream out;
    WaypointNumbers(out, x);
    if (x.DisplayMode())
        out << "DisplayMode=" << NarrowText(*x.DisplayMode()) << ' ';
    if (x.Categories())
    {
        out << "Categories=";
        for (const auto& category : x.Categories()->Category())
            out << '[' << NarrowText(category) << ']';
        out << ' ';
    }
    // Street lines end in '/', the four single parts in '|', and an absent part shows as '-'. An
    // address with only City C gives "C|-|-|-|", so a value read into the wrong part would change
    // the line.
    if (const auto& address = x.Address())
    {
        out << "Address=";
        for (const auto& line : address->StreetAddress())
            out << NarrowText(line) << '/';
        // The list holds pointers to the optional members, which avoids copying them. The first
        // dereference in **part reaches the optional and the second its value.
        for (const auto* part :
             {&address->City(), &address->State(), &address->Country(), &address->PostalCode()})
            out << (*part ? NarrowText(**part) : "-") << '|';
        out << ' ';
    }
    // The braces are printed even without a Category, so "[1]{}" is a number whose attribute is
    // absent.
    for (const auto& phone : x.PhoneNumber())
        out << "Phone=[" << NarrowText(phone)
            << (phone.Category() ? "]{" + NarrowText(*phone.Category()) : "]{") << "} ";
    // Only the number of wildcard elements is shown. An Extensions element that is present but
    // empty gives "Extensions=0", an absent one gives nothing.
    if (x.Extensions())
        out << "Extensions=" << x.Extensions()->any().size() << ' ';
    return Line(out);
}

// One row of a table: the name appears in the message of a failed check, content is the XML placed
// inside the extension element, and members is the expected one-line summary.
struct ReadCase_t
{
    const char* name;
    std::string content;
    std::string members;
};

// Children are accepted in any order, but the first one that cannot be taken ends the reading
// without an error. Whatever follows it is lost, even if it is valid.
TEST(RedAvuvirudozv3, WaypointExtensionsReadTheirChildrenUntilTheFirstUnexpectedOne)
{
    // Declares its own prefix, so it can be placed inside any content without a declaration
    // further out.
    const std::string foreign = "<f:X xmlns:f=\"" + gcForeign + "\"/>";
    // White space depends on the member's type: the City "\n  New\n  York  " becomes "New York",
    // while the Category " a  b " keeps its blanks. In the wildcard cases the element that stops
    // the reading also hides the foreign one after it, hence 1 of 2 and 2 of 3 foreign elements.
    // For Depth, the comment is skipped and the text around it joined, so 1 and the CDATA 2 give
    // 12.
    const std::vector<ReadCase_t> cases = {
        {"reverse schema order",
         "<Extensions/><PhoneNumber>1</PhoneNumber><Address><City>C</City></Address>"
         "<Categories><Category>c</Category></Categories><DisplayMode>SymbolOnly</DisplayMode>"
         "<Depth>3</Depth><Temperature>-4.5</Temperature><Proximity>12.5</Proximity>",
         "Proximity=12.5 Temperature=-4.5 Depth=3 DisplayMode=SymbolOnly Categories=[c] "
         "Address=C|-|-|-| Phone=[1]{} Extensions=0"},
        {"a second Proximity hides a later PhoneNumber",
         "<Proximity>1</Proximity><Proximity>2</Proximity><PhoneNumber>5</PhoneNumber>",
         "Proximity=1"},
        {"phone numbers are collected around the address",
         "<PhoneNumber>1</PhoneNumber><Address><StreetAddress>S</StreetAddress></Address>"
         "<PhoneNumber>2</PhoneNumber>",
         "Address=S/-|-|-|-| Phone=[1]{} Phone=[2]{}"},
        {"an undeclared child ends the reading",
         "<Proximity>1</Proximity><Unknown>x</Unknown><Depth>2</Depth>", "Proximity=1"},
        {"a child named in another case ends the reading",
         "<Proximity>1</Proximity><depth>2</depth><Temperature>3</Temperature>", "Proximity=1"},
        {"a child of another namespace ends the reading",
         "<Depth>2</Depth><Proximity xmlns=\"" + gcV2 +
             "\">1</Proximity><Temperature>3</Temperature>",
         "Depth=2"},
        {"token texts are collapsed, strings kept",
         "<DisplayMode> SymbolAndName\n</DisplayMode><Categories><Category> a  b </Category>"
         "</Categories><Address><City>\n  New\n  York  </City></Address>"
         "<PhoneNumber Category=\" Home \t Office \" other=\"x\">  555\n 1234 </PhoneNumber>",
         "DisplayMode=SymbolAndName Categories=[ a  b ] Address=New York|-|-|-| "
         "Phone=[555 1234]{Home Office}"},
        {"only an unqualified Category attribute is taken",
         "<PhoneNumber xmlns:f=\"" + gcForeign + "\" f:Category=\"x\">7</PhoneNumber>",
         "Phone=[7]{}"},
        {"the wildcard keeps foreign elements until one without a namespace",
         "<Extensions>" + foreign + "<Plain xmlns=\"\"/>" + foreign + "</Extensions>",
         "Extensions=1"},
        {"the wildcard stops at an element of its own namespace",
         "<Extensions>" + foreign + foreign + "<Depth>1</Depth>" + foreign + "</Extensions>",
         "Extensions=2"},
        {"comments and CDATA make up a number's text", "<Depth> <!-- c -->1<![CDATA[2]]> </Depth>",
         "Depth=12"},
    };
    for (const ReadCase_t& c : cases)
        EXPECT_EQ(Summary(Read<gpxx3::WaypointExtension_t>("WaypointExtension", gcV3, c.content)),
                  c.members)
            << c.name;
}

TEST(RedAvuvirudozv3, EveryDisplayLiteralConvertsToItsEnumeratorAndAnyOtherTextFails)
{
    // The position in this list is the expected value of the enumerator, so SymbolOnly must be 0
    // and SymbolAndDescription 2. Reordering the list breaks the test.
    const std::vector<std::string> modes = {"SymbolOnly", "SymbolAndName", "SymbolAndDescription"};
    for (std::size_t i = 0; i < modes.size(); ++i)
    {
        const auto x = Read<gpxx3::WaypointExtension_t>(
            "WaypointExtension", gcV3, "<DisplayMode>" + modes[i] + "</DisplayMode>");
        EXPECT_EQ(static_cast<std::size_t>(*x.DisplayMode()), i) << modes[i];
    }
    // Seventeen literals in the order of their enumerators, from Black as 0 to Transparent as 16.
    const std::vector<std::string> colors = {
        "Black",    "DarkRed",   "DarkGreen", "DarkYellow", "DarkBlue",   "DarkMagenta",
        "DarkCyan", "LightGray", "DarkGray",  "Red",        "Green",      "Yellow",
        "Blue",     "Magenta",   "Cyan",      "White",      "Transparent"};
    for (std::size_t i = 0; i < colors.size(); ++i)
    {
        // The flag is there because a route extension cannot be read without it. The line break
        // and blank around the colour also show that white space is collapsed before the literal
        // is compared.
        const auto route = Read<gpxx3::RouteExtension_t>(
            "RouteExtension", gcV3,
            "<IsAutoNamed>true</IsAutoNamed><DisplayColor>\n" + colors[i] + " </DisplayColor>");
        EXPECT_EQ(static_cast<std::size_t>(*route.DisplayColor()), i) << colors[i];
        // The same literals must work for tracks. Here the text is compared and not the
        // enumerator, so both views of the value are covered.
        const auto track = Read<gpxx3::TrackExtension_t>(
            "TrackExtension", gcV3, "<DisplayColor>" + colors[i] + "</DisplayColor>");
        EXPECT_EQ(NarrowText(*track.DisplayColor()), colors[i]);
    }
    // Literals are case-sensitive and an empty text is not a default. Collapsing removes outer
    // blanks but keeps the one inside "Dark Red", which therefore does not match DarkRed.
    for (const char* text : {"red", "Purple", "", "Dark Red"})
    {
        EXPECT_THROW(
            Read<gpxx3::TrackExtension_t>("TrackExtension", gcV3,
                                          "<DisplayColor>" + std::string(text) + "</DisplayColor>"),
            xsd::cxx::tree::unexpected_enumerator<wchar_t>)
            << text;
    }
    EXPECT_THROW(Read<gpxx3::WaypointExtension_t>("WaypointExtension", gcV3,
                                                  "<DisplayMode>symbolandname</DisplayMode>"),
                 xsd::cxx::tree::unexpected_enumerator<wchar_t>);
    // A repeated DisplayMode is converted before it is dropped.
    EXPECT_THROW(Read<gpxx3::WaypointExtension_t>(
                     "WaypointExtension", gcV3,
                     "<DisplayMode>SymbolOnly</DisplayMode><DisplayMode>x</DisplayMode>"),
                 xsd::cxx::tree::unexpected_enumerator<wchar_t>);

    // A text built unchecked is written unchanged and fails only on conversion.
    const gpxx3::DisplayColor_t purple(L"Purple");
    EXPECT_THROW(static_cast<void>(static_cast<gpxx3::DisplayColor_t::value>(purple)),
                 xsd::cxx::tree::unexpected_enumerator<wchar_t>);
    gpxx3::TrackExtension_t track;
    track.DisplayColor(purple);
    EXPECT_EQ(Written(*gpxx3::TrackExtension(track, Prefix("gpxx", gcV3), 0), "gpxx", gcV3),
              "gpxx:TrackExtension (gpxx:DisplayColor[Purple])");
}

TEST(RedAvuvirudozv3, RoutesNeedTheirAutoNameFlag)
{
    // After trimming, "true" and "1" give true. Other texts give false and no exception, so a
    // misspelt flag cannot be told from a real false.
    const std::vector<std::pair<std::string, bool>> flags = {
        {"true", true}, {" 1\n", true}, {"TRUE", false}, {"yes", false}, {"0", false}};
    for (const auto& [text, value] : flags)
    {
        EXPECT_EQ(Read<gpxx3::RouteExtension_t>("RouteExtension", gcV3,
                                                "<IsAutoNamed>" + text + "</IsAutoNamed>")
                      .IsAutoNamed(),
                  value)
            << text;
    }
    // A second flag is not converted; it ends the reading before the colour.
    const auto twice =
        Read<gpxx3::RouteExtension_t>("RouteExtension", gcV3,
                                      "<IsAutoNamed>1</IsAutoNamed><IsAutoNamed><x/></IsAutoNamed>"
                                      "<DisplayColor>Red</DisplayColor>");
    EXPECT_TRUE(twice.IsAutoNamed());
    // The colour stands after the second flag, where the reading has already ended.
    EXPECT_FALSE(twice.DisplayColor());

    // The two contents have opposite outcomes: the empty one must throw, the one with the colour
    // before the flag must be read.
    for (const std::string& content : {std::string(), std::string("<DisplayColor>Red</DisplayColor>"
                                                                  "<IsAutoNamed>1</IsAutoNamed>")})
    {
        if (!content.empty())
        {
            // Order does not matter for the required flag either. It only has to come before the
            // reading ends.
            EXPECT_NO_THROW(Read<gpxx3::RouteExtension_t>("RouteExtension", gcV3, content));
            continue;
        }
        try
        {
            Read<gpxx3::RouteExtension_t>("RouteExtension", gcV3, content);
            ADD_FAILURE() << "a route extension without IsAutoNamed was read";
        }
        catch (const xsd::cxx::tree::expected_element<wchar_t>& e)
        {
            // The exception must name the element and its namespace, so that a caller can report
            // what was lacking.
            EXPECT_EQ(NarrowText(e.name()), "IsAutoNamed");
            EXPECT_EQ(NarrowText(e.namespace_()), gcV3);
        }
    }
}

// Prints the size of a Subclass in bytes and not its content. A point is (lat,lon), with a third
// number if it has a Subclass of its own: "(3.5,-4,1)" is a point with one byte.
std::string Points(const gpxx3::RoutePointExtension_t& x)
{
    std::ostringstream out;
    if (x.Subclass())
        out << "Subclass=" << x.Subclass()->size() << ' ';
    for (const auto& point : x.rpt())
        out << '(' << point.lat() << ',' << point.lon()
            << (point.Subclass() ? "," + std::to_string(point.Subclass()->size()) : "") << ')';
    return out.str();
}

TEST(RedAvuvirudozv3, RoutePointsCollectTheirPathUntilASecondSubclass)
{
    // Points before and after the single Subclass go into one list in document order. In the
    // second case the repeated Subclass ends the reading, so the point (3,4) is lost. The unknown
    // attribute alt is ignored, whereas an unknown child element would end the reading.
    const std::vector<ReadCase_t> cases = {
        {"rpt, Subclass, rpt",
         "<rpt lat=\"1\" lon=\"2\"/><Subclass>01ab</Subclass><rpt lat=\"3.5\" lon=\"-4\">"
         "<Subclass>00</Subclass></rpt>",
         "Subclass=2 (1,2)(3.5,-4,1)"},
        {"Subclass, rpt, Subclass, rpt",
         "<Subclass>01</Subclass><rpt lat=\"1\" lon=\"2\"/><Subclass>02</Subclass>"
         "<rpt lat=\"3\" lon=\"4\"/>",
         "Subclass=1 (1,2)"},
        {"a coordinate with space around it and an unknown attribute",
         "<rpt lat=\" 45.25 \" lon=\"7\" alt=\"3\"/>", "(45.25,7)"},
    };
    for (const ReadCase_t& c : cases)
        EXPECT_EQ(
            Points(Read<gpxx3::RoutePointExtension_t>("RoutePointExtension", gcV3, c.content)),
            c.members)
            << c.name;

    // With both coordinates absent the error names lat, so lat is looked for first. The last row
    // shows that a lon with a namespace prefix does not count as the coordinate.
    for (const auto& [attributes, missing] : std::vector<std::pair<std::string, std::string>>{
             {"", "lat"},
             {"lon=\"1\"", "lat"},
             {"lat=\"1\"", "lon"},
             {"lat=\"1\" xmlns:f=\"" + gcForeign + "\" f:lon=\"2\"", "lon"}})
    {
        try
        {
            // A complete point comes first, so the error must come from the second one: a bad
            // point makes the whole extension fail and is not skipped.
            Read<gpxx3::RoutePointExtension_t>(
                "RoutePointExtension", gcV3, "<rpt lat=\"0\" lon=\"0\"/><rpt " + attributes + "/>");
            ADD_FAILURE() << attributes;
        }
        catch (const xsd::cxx::tree::expected_attribute<wchar_t>& e)
        {
            EXPECT_EQ(NarrowText(e.name()), missing) << attributes;
            // The coordinates are attributes without a namespace, hence the empty text and not the
            // extension's namespace.
            EXPECT_EQ(NarrowText(e.namespace_()), "");
        }
    }
}

TEST(RedAvuvirudozv3, SubclassesReadPairsOfHexDigitsAndNothingElse)
{
    // Either case of digit is taken and outer white space is trimmed. An odd number of digits
    // (1AB), a character that is not a hex digit (0G) or a blank between pairs gives no bytes at
    // all, not the pairs read so far, and no exception.
    const std::vector<std::pair<std::string, std::vector<unsigned char>>> cases = {
        {"01AB", {0x01, 0xAB}}, {" 01ab\n", {0x01, 0xAB}}, {"", {}}, {"1AB", {}}, {"0G", {}},
        {"01 AB", {}}};
    for (const auto& [text, bytes] : cases)
    {
        const auto x = Read<gpxx3::RoutePointExtension_t>("RoutePointExtension", gcV3,
                                                          "<Subclass>" + text + "</Subclass>");
        // An unreadable text still leaves the member present with zero bytes. The check has to be
        // an ASSERT because the next statement dereferences the optional.
        ASSERT_TRUE(x.Subclass()) << text;
        EXPECT_EQ(std::vector<unsigned char>(x.Subclass()->begin(), x.Subclass()->end()), bytes)
            << text;
    }
}

TEST(RedAvuvirudozv3, TextValuesRefuseChildElements)
{
    // The rule holds for a number here and for a phone number's string below: a child element
    // makes the read throw, and the text before it is not used.
    EXPECT_THROW(
        Read<gpxx3::TrackPointExtension_t>("TrackPointExtension", gcV3, "<Depth>1<b/></Depth>"),
        xsd::cxx::tree::expected_text_content<wchar_t>);
    EXPECT_THROW(Read<gpxx3::WaypointExtension_t>("WaypointExtension", gcV3,
                                                  "<PhoneNumber>1<b/></PhoneNumber>"),
                 xsd::cxx::tree::expected_text_content<wchar_t>);
    // The same type with plain texts reads normally, with Depth before Temperature.
    const auto x = Read<gpxx3::TrackPointExtension_t>(
        "TrackPointExtension", gcV3, "<Depth>2.25</Depth><Temperature>-1</Temperature>");
    EXPECT_EQ(*x.Depth(), 2.25);
    EXPECT_EQ(*x.Temperature(), -1.0);
    EXPECT_FALSE(x.Extensions());
}

TEST(RedAvuvirudozv3, RootsAreWrittenInSchemaOrderUnderTheirPrefix)
{
    // Members are set roughly in reverse, so the expected text can only match if the writer orders
    // them itself.
    gpxx3::WaypointExtension_t wpt;
    wpt.PhoneNumber().push_back(gpxx3::PhoneNumber_t(L"555 1234"));
    // back() refers to the number added last, so the Category must be set before the second number
    // is added. Only the first is written with the attribute.
    wpt.PhoneNumber().back().Category(L"Home");
    wpt.PhoneNumber().push_back(gpxx3::PhoneNumber_t(L"0"));
    gpxx3::Address_t address;
    address.PostalCode(L"8000");
    // Repeated members keep the order in which they were added. Only the different kinds of member
    // are reordered, so the street lines precede City and PostalCode although PostalCode was set
    // first.
    address.StreetAddress().push_back(L"Main 1");
    address.StreetAddress().push_back(L"Floor 2");
    address.City(L"Zurich");
    wpt.Address(address);
    wpt.DisplayMode(gpxx3::DisplayMode_t::SymbolAndName);
    // A small value is expected in exponent form, "1e-07".
    wpt.Depth(gpxx3::Meters_t(1e-07));
    wpt.Temperature(gpxx3::DegreesCelsius_t(-0.5));
    wpt.Proximity(gpxx3::Meters_t(12.5));
    EXPECT_EQ(Written(*gpxx3::WaypointExtension(wpt, Prefix("gpxx", gcV3), 0), "gpxx", gcV3),
              "gpxx:WaypointExtension (gpxx:Proximity[12.5] gpxx:Temperature[-0.5] "
              "gpxx:Depth[1e-07] gpxx:DisplayMode[SymbolAndName] gpxx:Address "
              "(gpxx:StreetAddress[Main 1] gpxx:StreetAddress[Floor 2] gpxx:City[Zurich] "
              "gpxx:PostalCode[8000]) gpxx:PhoneNumber @Category=Home[555 1234] "
              "gpxx:PhoneNumber[0])");

    // Absent optional members leave no empty elements behind, so a fresh object is written as a
    // bare root.
    EXPECT_EQ(
        Written(*gpxx3::WaypointExtension(gpxx3::WaypointExtension_t(), Prefix("gpxx", gcV3), 0),
                "gpxx", gcV3),
        "gpxx:WaypointExtension");
    // IsAutoNamed is required, so it is written even when false.
    EXPECT_EQ(
        Written(*gpxx3::RouteExtension(gpxx3::RouteExtension_t(false), Prefix("gpxx", gcV3), 0),
                "gpxx", gcV3),
        "gpxx:RouteExtension (gpxx:IsAutoNamed[false])");

    gpxx3::RoutePointExtension_t via;
    // The two bytes are written as "01AB", in upper-case digits and with the leading zero.
    const unsigned char bytes[] = {0x01, 0xAB};
    via.Subclass(gpxx3::Subclass_t(xml_schema::hex_binary(bytes, sizeof bytes)));
    via.rpt().push_back(gpxx3::AutoroutePoint_t(45.0, -93.25));
    // The point takes the same Subclass as the extension, and both are written. The point added
    // next has none, so its element carries just the two attributes.
    via.rpt().back().Subclass(*via.Subclass());
    via.rpt().push_back(gpxx3::AutoroutePoint_t(-0.5, 180.0));
    EXPECT_EQ(Written(*gpxx3::RoutePointExtension(via, Prefix("gpxx", gcV3), 0), "gpxx", gcV3),
              "gpxx:RoutePointExtension (gpxx:Subclass[01AB] gpxx:rpt @lat=45 @lon=-93.25 "
              "(gpxx:Subclass[01AB]) gpxx:rpt @lat=-0.5 @lon=180)");

    // Depth is set first but must be written after Temperature.
    gpxx3::TrackPointExtension_t point;
    point.Depth(gpxx3::Meters_t(3));
    point.Temperature(gpxx3::DegreesCelsius_t(21.75));
    EXPECT_EQ(Written(*gpxx3::TrackPointExtension(point, Prefix("gpxx", gcV3), 0), "gpxx", gcV3),
              "gpxx:TrackPointExtension (gpxx:Temperature[21.75] gpxx:Depth[3])");
}

TEST(RedAvuvirudozv3, CopiesKeepTheirOwnWildcardDocument)
{
    // Declared outside the block so that the copy outlives the object it was cloned from.
    auto copy = std::make_unique<gpxx3::TrackExtension_t>();
    {
        const auto x =
            Read<gpxx3::TrackExtension_t>("TrackExtension", gcV3,
                                          "<Extensions><f:A xmlns:f=\"" + gcForeign +
                                              "\" n=\"1\"><f:B>t</f:B></f:A></Extensions>");
        // _clone returns a new object that the caller owns, and reset hands it to the unique_ptr.
        // The source is destroyed at the end of this block, so the checks below would touch freed
        // nodes if the copy still relied on the source's wildcard document.
        copy.reset(x._clone());
    }
    ASSERT_TRUE(copy->Extensions());
    ASSERT_EQ(copy->Extensions()->any().size(), 1u);
    EXPECT_EQ(Outline(copy->Extensions()->any().front()), "f:A @n=1 (f:B[t])");
    // Writing must carry over the foreign element with its prefix, attribute and child, as well as
    // the gpxx elements around it.
    EXPECT_EQ(Written(*gpxx3::TrackExtension(*copy, Prefix("gpxx", gcV3), 0), "gpxx", gcV3),
              "gpxx:TrackExtension (gpxx:Extensions (f:A @n=1 (f:B[t])))");
}

TEST(RedAvuvirudozv3, RootParsesCheckTheDocumentElement)
{
    // The content would be valid in v3, so the failure can only come from the root's namespace.
    // The same content under the v3 root is read below.
    const DomDocument_t document = Element("WaypointExtension", gcV2, "<Proximity>1</Proximity>");
    EXPECT_THROW(gpxx3::WaypointExtension(*document), xsd::cxx::tree::unexpected_element<wchar_t>);
    const DomDocument_t right = Element("WaypointExtension", gcV3, "<Proximity>1</Proximity>");
    EXPECT_EQ(*gpxx3::WaypointExtension(*right)->Proximity(), 1.0);
}
} // namespace
