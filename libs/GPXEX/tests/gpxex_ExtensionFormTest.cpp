// The reading and writing rules that the trip, pressure, track statistics, creation time,
// trip metadata, via-point transportation mode, acceleration, power and opencaching
// bindings share, run over each of them from one table.
#include "GPXEX/gpxex_PowerExtensionv1.h"

#include "gpxex_TestExtensions.h"
#include "gpxex_TestSchema.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace gpxex::test;

using Reader_t = std::function<std::string(const std::string& content)>;

// Reads the content into a T below <root xmlns="ns">; a missing required member gives the
// exception's kind and name instead of the summary.
template <class T> Reader_t Reader(const std::string& root, const std::string& ns)
{
    // Root and namespace are captured by value because the returned function outlives this call:
    // the readers below are kept as constants and copied into the tables.
    return [root, ns](const std::string& content) { return ReadOutcome<T>(root, ns, content); };
}

// Reads the content as the child named inner of the root element.
Reader_t Inside(const std::string& inner, const Reader_t& reader)
{
    // The tags carry no prefix, so the child falls into the default namespace of the root.
    // Inside("ratings", gcReadOpenCaching) called with <size>1</size> passes
    // <ratings><size>1</size></ratings> on. The outcome is still that of the whole root, which is
    // why the expected texts of such rows begin with "ratings=(" or "NamedRoad=(".
    return [inner, reader](const std::string& content)
    { return reader("<" + inner + ">" + content + "</" + inner + ">"); };
}

// The readers are initialized from top to bottom of the file and then copied into gcTypes, so a
// new one has to be defined above that table. Copying a std::function that is not yet constructed
// would be undefined.
const Reader_t gcReadOpenCaching = Reader<ocx1::opencaching>("opencaching", gcOc);
const Reader_t gcReadTrip = Reader<trpx1::TripExtension_t>("Trip", gcTrp);
const Reader_t gcReadViaPoint = Reader<trpx1::ViaPointExtension_t>("ViaPoint", gcTrp);
const Reader_t gcReadShapingPoint = Reader<trpx1::ShapingPointExtension_t>("ShapingPoint", gcTrp);
const Reader_t gcReadPressure = Reader<prsx1::PressureExtension_t>("PressureExtension", gcPrs);
const Reader_t gcReadStats = Reader<gpxtrkx::TrackStatsExtension_t>("TrackStatsExtension", gcStats);
const Reader_t gcReadCreationTime =
    Reader<ctx::CreationTimeExtension_t>("CreationTimeExtension", gcCtx);
const Reader_t gcReadTripMetaData = Reader<tmdx1::TripMetaDataExtension_t>("TripMetaData", gcTmd);
const Reader_t gcReadViaPointMode =
    Reader<vptmx1::ViaPointTransportationModeExtension_t>("ViaPointTransportationMode", gcVptm);
const Reader_t gcReadAcceleration =
    Reader<accx1::AccelerationExtension_t>("AccelerationExtension", gcAcc);

// One input with its expected outcome. An empty outcome means that an object was built with no
// member set; a failed construction shows up as text such as expected_element(Name) instead.
struct Rule_t
{
    // The markup between the root's start and end tags, or between those of the inner element when
    // the reader comes from Inside().
    std::string content;
    // The members in schema order, whatever order the content has. Strings stand in square
    // brackets so that leading and trailing blanks are visible, and a member that is not set is
    // left out.
    std::string read;
};

// One complex type of a binding with a case per reading rule.
struct Type_t
{
    // Used just as the label of a failed expectation, so that the row can be found.
    const char* name;
    // A type that has no root element of its own, such as ratings or NamedRoad_t, is read through
    // the root that contains it.
    Reader_t reader;
    Rule_t anyOrder;    // its children in reverse schema order
    Rule_t repeated;    // a one-or-optional child repeated, a later known child after it
    Rule_t foreign;     // a child of another namespace before a known child
    Rule_t unqualified; // a child without namespace before a known child
};

// The three required children of a NamedRoad in schema order. Rows that need a valid road embed
// this text and expect Name=[N] Id=1 ProductId=2.
const std::string gcRoad = "<Name>N</Name><Id>1</Id><ProductId>2</ProductId>";
// The summary joins the four attributes with slashes in the order offset, x, y, z, so this element
// reads as accel=1/1/2/3.
const std::string gcAccel = "<accel offset=\"1\" x=\"1\" y=\"2\" z=\"3\"/>";

// The expected texts follow from a reading loop that stops at the first child it cannot place. In
// the repeated rule of ratings, difficulty 1 is stored, the second difficulty has no place, and
// terrain 3 behind it is never reached, which leaves ratings=(difficulty=1). What was read before
// the stop is kept. If a required member is still missing at the stop, the outcome is
// expected_element with its name. A new type needs a row with four rules, because each of the four
// tests below walks through the whole table.
const std::vector<Type_t> gcTypes = {
    {"ocx1::opencaching",
     gcReadOpenCaching,
     {"<tags><tag>b</tag><tag>a</tag></tags><ratings><size>3</size></ratings>",
      "ratings=(size=3) tags=([b][a])"},
     {"<tags><tag>a</tag></tags><tags><tag>b</tag></tags><ratings/>", "tags=([a])"},
     {gcForeignElement + "<ratings><size>1</size></ratings>", "ratings=(size=1) any=1"},
     {"<ratings xmlns=\"\"><size>1</size></ratings><tags/>", ""}},
    {"ocx1::ratings",
     Inside("ratings", gcReadOpenCaching),
     {"<terrain>4</terrain><size>3</size><difficulty>2.5</difficulty><awesomeness>1</awesomeness>",
      "ratings=(awesomeness=1 difficulty=2.5 size=3 terrain=4)"},
     {"<difficulty>1</difficulty><difficulty>2</difficulty><terrain>3</terrain>",
      "ratings=(difficulty=1)"},
     {gcForeignElement + "<terrain>3</terrain>", "ratings=(terrain=3 any=1)"},
     {"<size>1</size><terrain xmlns=\"\">3</terrain><awesomeness>2</awesomeness>",
      "ratings=(size=1)"}},
    {"trpx1::TripExtension_t",
     gcReadTrip,
     {"<Extensions>" + gcForeignElement +
          "</Extensions><TransportationMode>Car</TransportationMode>",
      "TransportationMode=[Car] Extensions=1"},
     {"<TransportationMode>A</TransportationMode><TransportationMode>B</TransportationMode>"
      "<Extensions/>",
      "TransportationMode=[A]"},
     {gcForeignElement + "<TransportationMode>A</TransportationMode>", ""},
     {"<TransportationMode xmlns=\"\">A</TransportationMode><Extensions/>", ""}},
    {"trpx1::ViaPointExtension_t",
     gcReadViaPoint,
     {"<Extensions/><NamedRoad>" + gcRoad +
          "</NamedRoad><ElevationMode>Standard</ElevationMode>"
          "<CalculationMode>FasterTime</CalculationMode>"
          "<ArrivalTime>2024-05-01T10:00:00Z</ArrivalTime><StopDuration>PT15M</StopDuration>"
          "<DepartureTime>2024-05-01T10:15:00.5+01:30</DepartureTime>",
      "DepartureTime=2024-05-01T10:15:00.5+01:30 StopDuration=P0Y0M0DT0H15M0S "
      "ArrivalTime=2024-05-01T10:00:00+00:00 CalculationMode=[FasterTime] "
      "ElevationMode=[Standard] NamedRoad=(Name=[N] Id=1 ProductId=2) Extensions=0"},
     {"<CalculationMode>A</CalculationMode><CalculationMode>B</CalculationMode><NamedRoad>" +
          gcRoad + "</NamedRoad>",
      "CalculationMode=[A]"},
     {gcForeignElement + "<ElevationMode>E</ElevationMode>", ""},
     {"<ElevationMode>E</ElevationMode><CalculationMode xmlns=\"\">C</CalculationMode>"
      "<StopDuration>PT1S</StopDuration>",
      "ElevationMode=[E]"}},
    {"trpx1::NamedRoad_t",
     Inside("NamedRoad", gcReadViaPoint),
     {"<Extensions/><ProductId>7</ProductId><Id>-5</Id><Name> Main  St </Name>",
      "NamedRoad=(Name=[ Main  St ] Id=-5 ProductId=7 Extensions=0)"},
     {"<Name>A</Name><Id>1</Id><Id>2</Id><ProductId>3</ProductId>", "expected_element(ProductId)"},
     {gcForeignElement + gcRoad, "expected_element(Name)"},
     {"<Name>A</Name><Id xmlns=\"\">1</Id><Id>1</Id><ProductId>3</ProductId>",
      "expected_element(Id)"}},
    {"trpx1::ShapingPointExtension_t",
     gcReadShapingPoint,
     {"<Extensions>" + gcForeignElement + gcForeignElement + "</Extensions>", "Extensions=2"},
     {"<Extensions>" + gcForeignElement + "</Extensions><Extensions/>", "Extensions=1"},
     {gcForeignElement + "<Extensions/>", ""},
     {"<Extensions xmlns=\"\"/><Extensions/>", ""}},
    {"prsx1::PressureExtension_t",
     gcReadPressure,
     {"<Extensions/><bpres>2</bpres><apres>1</apres>", "apres=1 bpres=2 Extensions=0"},
     {"<apres>1</apres><apres>2</apres><bpres>3</bpres>", "apres=1"},
     {"<bpres>2</bpres>" + gcForeignElement + "<apres>1</apres>", "bpres=2"},
     {"<apres xmlns=\"\">1</apres><bpres>2</bpres>", ""}},
    {"gpxtrkx::TrackStatsExtension_t",
     gcReadStats,
     {"<Extensions/><AvgCadence>18</AvgCadence><AvgHeartRate>17</AvgHeartRate>"
      "<Calories>16</Calories><MaxDescentRate>15</MaxDescentRate>"
      "<AvgDescentRate>14</AvgDescentRate><MaxAscentRate>13</MaxAscentRate>"
      "<AvgAscentRate>12</AvgAscentRate><Descent>11</Descent><Ascent>10</Ascent>"
      "<MinElevation>9</MinElevation><MaxElevation>8</MaxElevation><MaxSpeed>7</MaxSpeed>"
      "<MovingSpeed>6</MovingSpeed><StoppedTime>5</StoppedTime><MovingTime>4</MovingTime>"
      "<TotalElapsedTime>3</TotalElapsedTime><TimerTime>2</TimerTime><Distance>1</Distance>",
      "Distance=1 TimerTime=2 TotalElapsedTime=3 MovingTime=4 StoppedTime=5 MovingSpeed=6 "
      "MaxSpeed=7 MaxElevation=8 MinElevation=9 Ascent=10 Descent=11 AvgAscentRate=12 "
      "MaxAscentRate=13 AvgDescentRate=14 MaxDescentRate=15 Calories=16 AvgHeartRate=17 "
      "AvgCadence=18 Extensions=0"},
     {"<TimerTime>1</TimerTime><TimerTime>2</TimerTime><Distance>3</Distance>", "TimerTime=1"},
     {"<Calories>5</Calories>" + gcForeignElement + "<Ascent>1</Ascent>", "Calories=5"},
     {"<Distance xmlns=\"\">1</Distance><Ascent>2</Ascent>", ""}},
    {"ctx::CreationTimeExtension_t",
     gcReadCreationTime,
     {"<Extensions/><CreationTime>2024-02-29T23:59:30-05:00</CreationTime>",
      "CreationTime=2024-02-29T23:59:30-05:00 Extensions=0"},
     {"<CreationTime>2024-01-01T00:00:00</CreationTime>"
      "<CreationTime>2025-01-01T00:00:00</CreationTime><Extensions/>",
      "CreationTime=2024-01-01T00:00:00"},
     {gcForeignElement + "<CreationTime>2024-01-01T00:00:00</CreationTime>", ""},
     {"<CreationTime xmlns=\"\">2024-01-01T00:00:00</CreationTime><Extensions/>", ""}},
    {"tmdx1::TripMetaDataExtension_t",
     gcReadTripMetaData,
     {"<Extensions/><DayNumber>3</DayNumber><Date>2024-06-01T00:00:00Z</Date>"
      "<TripName>Alps</TripName>",
      "TripName=[Alps] Date=2024-06-01T00:00:00+00:00 DayNumber=3 Extensions=0"},
     {"<TripName>A</TripName><DayNumber>1</DayNumber><DayNumber>2</DayNumber>"
      "<Date>2024-06-01T00:00:00Z</Date>",
      "TripName=[A] DayNumber=1"},
     {"<TripName>A</TripName>" + gcForeignElement + "<DayNumber>1</DayNumber>", "TripName=[A]"},
     {"<TripName xmlns=\"\">A</TripName><TripName>B</TripName>", "expected_element(TripName)"}},
    {"vptmx1::ViaPointTransportationModeExtension_t",
     gcReadViaPointMode,
     {"<Extensions>" + gcForeignElement +
          "</Extensions><TransportationMode>Car</TransportationMode>",
      "TransportationMode=[Car] Extensions=1"},
     {"<TransportationMode>A</TransportationMode><TransportationMode>B</TransportationMode>"
      "<Extensions/>",
      "TransportationMode=[A]"},
     {gcForeignElement + "<TransportationMode>A</TransportationMode>",
      "expected_element(TransportationMode)"},
     {"<TransportationMode xmlns=\"\">A</TransportationMode>"
      "<TransportationMode>B</TransportationMode>",
      "expected_element(TransportationMode)"}},
    {"accx1::AccelerationExtension_t",
     gcReadAcceleration,
     {"<accel offset=\"2\" x=\"4\" y=\"5\" z=\"6\"/>" + gcAccel, "accel=2/4/5/6 accel=1/1/2/3"},
     // A sequence takes every repetition, equal offsets included.
     {gcAccel + gcAccel, "accel=1/1/2/3 accel=1/1/2/3"},
     {gcAccel + gcForeignElement + gcAccel, "accel=1/1/2/3"},
     {gcAccel + "<accel xmlns=\"\" offset=\"9\" x=\"9\" y=\"9\" z=\"9\"/>" + gcAccel,
      "accel=1/1/2/3"}},
};

// Reversed input has to give the same summary as input in schema order. The acceleration row
// differs, because its one child is a sequence: the element with offset 2 comes first in the
// content and stays first, so document order is kept and nothing is sorted.
TEST(ExtensionForm, KnownChildrenAreReadInAnyOrder)
{
    // EXPECT_EQ instead of ASSERT_EQ lets the loop go on after a failure, so one run reports each
    // type that breaks the rule.
    for (const Type_t& type : gcTypes)
        EXPECT_EQ(type.reader(type.anyOrder.content), type.anyOrder.read) << type.name;
}

// The stop matters most when a required member follows the repetition. NamedRoad with Id 1, Id 2
// and ProductId 3 never reaches the ProductId, so the outcome is expected_element(ProductId) and
// not a road with the first Id. The accel element is the exception, since its sequence takes both.
TEST(ExtensionForm, ARepeatedChildKeepsTheFirstAndEndsTheReading)
{
    for (const Type_t& type : gcTypes)
        EXPECT_EQ(type.reader(type.repeated.content), type.repeated.read) << type.name;
}

// In this table ocx1::opencaching and ocx1::ratings have a wildcard: they count the foreign child
// as any=1 and read on. The other types stop there. Pressure with bpres, a foreign child and apres
// yields bpres=2 alone, and a road with the foreign child in front lacks its Name.
TEST(ExtensionForm, AForeignChildGoesToTheWildcardOrEndsTheReading)
{
    for (const Type_t& type : gcTypes)
        EXPECT_EQ(type.reader(type.foreign.content), type.foreign.read) << type.name;
}

// The attribute xmlns="" takes a child out of the root's default namespace, so its familiar local
// name no longer matches. The wildcards do not take it either: opencaching with an unqualified
// ratings in front reads as empty, without any=1. In the trip metadata row even the correct
// TripName behind the unqualified one is not reached.
TEST(ExtensionForm, AChildWithoutNamespaceEndsTheReading)
{
    for (const Type_t& type : gcTypes)
        EXPECT_EQ(type.reader(type.unqualified.content), type.unqualified.read) << type.name;
}

using Map_t = xml_schema::namespace_infomap;

// The new-document serializer of each root, as the program calls it (flags 0).
DomDocument_t Serialize(const ocx1::opencaching& x, const Map_t& m)
{
    // The serializer's name ends in an underscore because opencaching is already the name of the
    // class in that namespace. The Serialize overloads give the differently named serializers one
    // name, so that Writer can choose between them by the object's type.
    return ocx1::opencaching_(x, m);
}
DomDocument_t Serialize(const trpx1::TripExtension_t& x, const Map_t& m)
{
    return trpx1::Trip(x, m);
}
DomDocument_t Serialize(const trpx1::ViaPointExtension_t& x, const Map_t& m)
{
    return trpx1::ViaPoint(x, m);
}
DomDocument_t Serialize(const trpx1::ShapingPointExtension_t& x, const Map_t& m)
{
    return trpx1::ShapingPoint(x, m);
}
DomDocument_t Serialize(const prsx1::PressureExtension_t& x, const Map_t& m)
{
    return prsx1::PressureExtension(x, m);
}
DomDocument_t Serialize(const gpxtrkx::TrackStatsExtension_t& x, const Map_t& m)
{
    return gpxtrkx::TrackStatsExtension(x, m);
}
DomDocument_t Serialize(const ctx::CreationTimeExtension_t& x, const Map_t& m)
{
    return ctx::CreationTimeExtension(x, m);
}
DomDocument_t Serialize(const tmdx1::TripMetaDataExtension_t& x, const Map_t& m)
{
    return tmdx1::TripMetaData(x, m);
}
DomDocument_t Serialize(const vptmx1::ViaPointTransportationModeExtension_t& x, const Map_t& m)
{
    return vptmx1::ViaPointTransportationMode(x, m);
}
DomDocument_t Serialize(const accx1::AccelerationExtension_t& x, const Map_t& m)
{
    return accx1::AccelerationExtension(x, m);
}
DomDocument_t Serialize(unsigned short watts, const Map_t& m)
{
    // The root of the power binding holds a plain number, so this overload takes an unsigned short
    // where the others take an object.
    return pwrx1::PowerInWatts(watts, m);
}

using Writer_t = std::function<DomDocument_t()>;

// Writes the object with the map of one prefix.
template <class T>
Writer_t Writer(const T& object, const std::string& prefix, const std::string& ns)
{
    // Object, prefix and namespace are copied into the function, so a temporary such as
    // trpx1::TripExtension_t() can be passed and written later. The Serialize overloads must be
    // declared above this template: argument-dependent lookup searches the namespaces of the
    // bindings, not the unnamed one here, so an overload added further down would not be found.
    return [object, prefix, ns]() { return Serialize(object, Prefix(prefix, ns)); };
}

// One serializer and the object it writes.
struct Written_t
{
    // The local name of the root element, used to label failures.
    const char* name;
    // The prefix under which the outline is expected. It has to be the one given to Writer in the
    // same row, as the two are separate values that nothing compares.
    std::string prefix;
    std::string ns;
    // File name of the schema that the written document is validated against.
    std::string schema;
    // Nothing is serialized while the table is built; that happens when the test loop calls this
    // function.
    Writer_t write;
    // The expected document as text: prefix and name, attributes as @name=value, text in square
    // brackets and children in parentheses, as in trp:Trip (trp:TransportationMode[Car]).
    std::string outline;
};

// An element read from an empty <root xmlns="ns"/>, and the object with nothing optional set
// written out.
struct Empty_t
{
    Reader_t reader;
    // Empty if the bare root can be read, otherwise the first required member that is missing.
    std::string read;
    Written_t written;
};

// Reading and writing differ for the two types with a required string. Their constructors demand
// the value, so L"" is passed and an empty child element is written, which the schema accepts.
// Reading a root without that child fails with expected_element. For the other types both
// directions deal with a bare root.
TEST(ExtensionForm, AnEmptyElementIsAnObjectWithNothingSet)
{
    const std::vector<Empty_t> cases = {
        {gcReadOpenCaching,
         "",
         {"opencaching", "opencaching", gcOc, "OpenCachingv1.xsd",
          Writer(ocx1::opencaching(), "opencaching", gcOc), "opencaching:opencaching"}},
        {gcReadTrip,
         "",
         {"Trip", "trp", gcTrp, "TripExtensionsv1.xsd",
          Writer(trpx1::TripExtension_t(), "trp", gcTrp), "trp:Trip"}},
        {gcReadViaPoint,
         "",
         {"ViaPoint", "trp", gcTrp, "TripExtensionsv1.xsd",
          Writer(trpx1::ViaPointExtension_t(), "trp", gcTrp), "trp:ViaPoint"}},
        {gcReadShapingPoint,
         "",
         {"ShapingPoint", "trp", gcTrp, "TripExtensionsv1.xsd",
          Writer(trpx1::ShapingPointExtension_t(), "trp", gcTrp), "trp:ShapingPoint"}},
        {gcReadPressure,
         "",
         {"PressureExtension", "prs", gcPrs, "PressureExtensionv1.xsd",
          Writer(prsx1::PressureExtension_t(), "prs", gcPrs), "prs:PressureExtension"}},
        {gcReadStats,
         "",
         {"TrackStatsExtension", "gpxtrkx", gcStats, "TrackStatsExtension.xsd",
          Writer(gpxtrkx::TrackStatsExtension_t(), "gpxtrkx", gcStats),
          "gpxtrkx:TrackStatsExtension"}},
        {gcReadCreationTime,
         "",
         {"CreationTimeExtension", "ctx", gcCtx, "CreationTimeExtensionv1.xsd",
          Writer(ctx::CreationTimeExtension_t(), "ctx", gcCtx), "ctx:CreationTimeExtension"}},
        {gcReadTripMetaData,
         "expected_element(TripName)",
         {"TripMetaData", "tmd", gcTmd, "TripMetaDataExtensionsv1.xsd",
          Writer(tmdx1::TripMetaDataExtension_t(L""), "tmd", gcTmd),
          "tmd:TripMetaData (tmd:TripName)"}},
        {gcReadViaPointMode,
         "expected_element(TransportationMode)",
         {"ViaPointTransportationMode", "vptm", gcVptm,
          "ViaPointTransportationModeExtensionsv1.xsd",
          Writer(vptmx1::ViaPointTransportationModeExtension_t(L""), "vptm", gcVptm),
          "vptm:ViaPointTransportationMode (vptm:TransportationMode)"}},
        {gcReadAcceleration,
         "",
         {"AccelerationExtension", "acc", gcAcc, "AccelerationExtensionv1.xsd",
          Writer(accx1::AccelerationExtension_t(), "acc", gcAcc), "acc:AccelerationExtension"}},
    };
    for (const Empty_t& c : cases)
    {
        // The empty content leaves just the root element, so the outcome depends on the required
        // members alone.
        EXPECT_EQ(c.reader(""), c.read) << c.written.name;
        // The document is kept in a local variable because both checks below look into it.
        const DomDocument_t document = c.written.write();
        EXPECT_EQ(Written(*document, c.written.prefix, c.written.ns), c.written.outline)
            << c.written.name;
        // SchemaErrors gives the validation messages as text, so comparing with an empty string
        // prints them when the check fails.
        EXPECT_EQ(SchemaErrors(*document, c.written.schema), "") << c.written.name;
    }
}

// The namespace declarations (xmlns attributes) of the element and all below it.
std::set<std::string> Declarations(const xercesc::DOMElement& element)
{
    // A set collapses a declaration that is repeated further down with the same prefix and URI.
    // The same prefix bound to another URI gives a second entry, since the URI is part of the
    // text.
    std::set<std::string> found;
    const xercesc::DOMNamedNodeMap* attributes = element.getAttributes();
    // rfind with start position 0 can match only at the beginning of the name. That covers the
    // default declaration xmlns as well as prefixed ones such as xmlns:trp.
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i)
        if (const std::string name = Utf8(attributes->item(i)->getNodeName());
            name.rfind("xmlns", 0) == 0)
            found.insert(name + "=" + Utf8(attributes->item(i)->getNodeValue()));
    // Only element children are visited, so text and comments between them play no part. merge
    // moves the entries of the recursive result over, and those already present are dropped with
    // the temporary set.
    for (const xercesc::DOMElement* child = element.getFirstElementChild(); child;
         child = child->getNextElementSibling())
        found.merge(Declarations(*child));
    return found;
}

// Every serializer with an object of every member the program sets: its one prefix, the
// members in schema order, and a document its schema accepts.
TEST(ExtensionForm, SerializersDeclareOnlyTheirPrefixAndWriteValidDocuments)
{
    ocx1::opencaching opencaching;
    ocx1::ratings ratings;
    // Awesomeness and terrain have a fraction while difficulty and size are whole, so the outline
    // shows that 4.5 keeps its decimal and that 2 is written without one.
    ratings.awesomeness(ocx1::awesomeness(4.5f));
    ratings.difficulty(ocx1::difficulty(2));
    ratings.size(ocx1::size(1));
    ratings.terrain(ocx1::terrain(3.5f));
    opencaching.ratings(ratings);
    ocx1::tags tags;
    ocx1::tags::tag_sequence list;
    list.push_back(L"night");
    // The blanks around and inside this tag must arrive unchanged: the outline expects [ a  b ]
    // with both inner spaces. The position behind "night" shows that the list order is kept.
    list.push_back(L" a  b ");
    tags.tag(list);
    opencaching.tags(tags);

    trpx1::TripExtension_t trip;
    trip.TransportationMode(L"Automotive");
    trpx1::ViaPointExtension_t via;
    // The last two arguments are the hours and minutes of the time zone. Zero for both means UTC
    // and is written as Z, whereas the summaries of the reading tests show the same zone as
    // +00:00.
    via.DepartureTime(xml_schema::date_time(2024, 5, 1, 10, 15, 0, 0, 0));
    // The arguments are the sign, years, months, days, hours, minutes and seconds. Parts that are
    // zero are left out when written, so 15 minutes become PT15M.
    via.StopDuration(xml_schema::duration(false, 0, 0, 0, 0, 15, 0));
    via.ArrivalTime(xml_schema::date_time(2024, 5, 1, 10, 0, 0, 0, 0));
    via.CalculationMode(L"FasterTime");
    via.ElevationMode(L"Standard");
    // A negative Id and the largest 32-bit signed ProductId, both of which have to be written in
    // full and pass the schema.
    via.NamedRoad(trpx1::NamedRoad_t(L"Main St", -1, 2147483647));

    prsx1::PressureExtension_t pressure;
    // A whole double is written without a decimal point, so the outline expects 101325 and not
    // 101325.0.
    pressure.apres(prsx1::PressureInPascals_t(101325));
    pressure.bpres(prsx1::PressureInPascals_t(0.5));

    gpxtrkx::TrackStatsExtension_t stats;
    // Each of the eighteen members gets a different value, so two members exchanged in the
    // serializer would change the outline. Keep the values distinct when adding one.
    stats.Distance(gpxtrkx::Meters_t(812.5));
    stats.TimerTime(gpxtrkx::Seconds_t(2));
    stats.TotalElapsedTime(gpxtrkx::Seconds_t(3));
    stats.MovingTime(gpxtrkx::Seconds_t(4));
    stats.StoppedTime(gpxtrkx::Seconds_t(5));
    stats.MovingSpeed(gpxtrkx::MetersPerSec_t(6));
    stats.MaxSpeed(gpxtrkx::MetersPerSec_t(7));
    stats.MaxElevation(gpxtrkx::Meters_t(8));
    // The only negative value here; an elevation may lie below zero.
    stats.MinElevation(gpxtrkx::Meters_t(-9));
    stats.Ascent(gpxtrkx::Meters_t(10));
    stats.Descent(gpxtrkx::Meters_t(11));
    stats.AvgAscentRate(gpxtrkx::MetersPerSec_t(12));
    stats.MaxAscentRate(gpxtrkx::MetersPerSec_t(13));
    stats.AvgDescentRate(gpxtrkx::MetersPerSec_t(14));
    stats.MaxDescentRate(gpxtrkx::MetersPerSec_t(15));
    stats.Calories(16);
    stats.AvgHeartRate(gpxtrkx::PerMinute_t(17));
    stats.AvgCadence(gpxtrkx::PerMinute_t(85));

    ctx::CreationTimeExtension_t creation;
    creation.CreationTime(xml_schema::date_time(2024, 2, 29, 23, 59, 30, 0, 0));

    tmdx1::TripMetaDataExtension_t day(L"Alps");
    // The largest value of a 32-bit unsigned integer. The day number is set before the date, yet
    // the outline expects Date first: the serializer goes by the schema order and not by the order
    // of the calls.
    day.DayNumber(4294967295u);
    day.Date(xml_schema::date_time(2024, 6, 1, 0, 0, 0, 0, 0));

    accx1::AccelerationExtension_t acceleration;
    // The offset is the largest unsigned short. 2e6 has seven digits before the decimal point,
    // more than the six significant ones of a float, so it is expected as 2e+06.
    acceleration.accel().push_back(accx1::AccelerationType_t(65535, 0.5f, -1, 2e6f));
    // Attributes with the value zero are still written, so this entry gives @offset=0 @x=0 @y=0
    // @z=0 and not a bare element.
    acceleration.accel().push_back(accx1::AccelerationType_t(0, 0, 0, 0));

    // The variable has the exact type of the last Serialize overload, so Writer deduces unsigned
    // short and not the int of a plain literal. The value is the upper limit of that type.
    const unsigned short power = 65535;

    // Writer copies the objects while this table is built, so they have to be complete by now; a
    // member set further down would be missing from the documents.
    const std::vector<Written_t> cases = {
        {"opencaching", "opencaching", gcOc, "OpenCachingv1.xsd",
         Writer(opencaching, "opencaching", gcOc),
         "opencaching:opencaching (opencaching:ratings (opencaching:awesomeness[4.5] "
         "opencaching:difficulty[2] opencaching:size[1] opencaching:terrain[3.5]) "
         "opencaching:tags (opencaching:tag[night] opencaching:tag[ a  b ]))"},
        {"Trip", "trp", gcTrp, "TripExtensionsv1.xsd", Writer(trip, "trp", gcTrp),
         "trp:Trip (trp:TransportationMode[Automotive])"},
        {"ViaPoint", "trp", gcTrp, "TripExtensionsv1.xsd", Writer(via, "trp", gcTrp),
         "trp:ViaPoint (trp:DepartureTime[2024-05-01T10:15:00Z] trp:StopDuration[PT15M] "
         "trp:ArrivalTime[2024-05-01T10:00:00Z] trp:CalculationMode[FasterTime] "
         "trp:ElevationMode[Standard] trp:NamedRoad (trp:Name[Main St] trp:Id[-1] "
         "trp:ProductId[2147483647]))"},
        {"PressureExtension", "prs", gcPrs, "PressureExtensionv1.xsd",
         Writer(pressure, "prs", gcPrs),
         "prs:PressureExtension (prs:apres[101325] prs:bpres[0.5])"},
        {"TrackStatsExtension", "gpxtrkx", gcStats, "TrackStatsExtension.xsd",
         Writer(stats, "gpxtrkx", gcStats),
         "gpxtrkx:TrackStatsExtension (gpxtrkx:Distance[812.5] gpxtrkx:TimerTime[2] "
         "gpxtrkx:TotalElapsedTime[3] gpxtrkx:MovingTime[4] gpxtrkx:StoppedTime[5] "
         "gpxtrkx:MovingSpeed[6] gpxtrkx:MaxSpeed[7] gpxtrkx:MaxElevation[8] "
         "gpxtrkx:MinElevation[-9] gpxtrkx:Ascent[10] gpxtrkx:Descent[11] "
         "gpxtrkx:AvgAscentRate[12] gpxtrkx:MaxAscentRate[13] gpxtrkx:AvgDescentRate[14] "
         "gpxtrkx:MaxDescentRate[15] gpxtrkx:Calories[16] gpxtrkx:AvgHeartRate[17] "
         "gpxtrkx:AvgCadence[85])"},
        {"CreationTimeExtension", "ctx", gcCtx, "CreationTimeExtensionv1.xsd",
         Writer(creation, "ctx", gcCtx),
         "ctx:CreationTimeExtension (ctx:CreationTime[2024-02-29T23:59:30Z])"},
        {"TripMetaData", "tmd", gcTmd, "TripMetaDataExtensionsv1.xsd", Writer(day, "tmd", gcTmd),
         "tmd:TripMetaData (tmd:TripName[Alps] tmd:Date[2024-06-01T00:00:00Z] "
         "tmd:DayNumber[4294967295])"},
        {"ViaPointTransportationMode", "vptm", gcVptm, "ViaPointTransportationModeExtensionsv1.xsd",
         Writer(vptmx1::ViaPointTransportationModeExtension_t(L"Motorcycle"), "vptm", gcVptm),
         "vptm:ViaPointTransportationMode (vptm:TransportationMode[Motorcycle])"},
        {"AccelerationExtension", "acc", gcAcc, "AccelerationExtensionv1.xsd",
         Writer(acceleration, "acc", gcAcc),
         "acc:AccelerationExtension (acc:accel @offset=65535 @x=0.5 @y=-1 @z=2e+06 "
         "acc:accel @offset=0 @x=0 @y=0 @z=0)"},
        {"PowerInWatts", "pwr", gcPwr, "PowerExtensionv1.xsd", Writer(power, "pwr", gcPwr),
         "pwr:PowerInWatts[65535]"},
    };
    for (const Written_t& c : cases)
    {
        const DomDocument_t document = c.write();
        EXPECT_EQ(Written(*document, c.prefix, c.ns), c.outline) << c.name;
        // Comparing with a set of exactly one entry also rules out extra declarations, for
        // instance one for xsi or a default namespace, on the root or on an element below it.
        EXPECT_EQ(Declarations(*document->getDocumentElement()),
                  std::set<std::string>{"xmlns:" + c.prefix + "=" + c.ns})
            << c.name;
        EXPECT_EQ(SchemaErrors(*document, c.schema), "") << c.name;
    }
}

// Serializing into an existing document replaces the root's content and attributes, but
// keeps its namespace declarations and schema locations.
TEST(ExtensionForm, WritingClearsTheElementButKeepsItsNamespaceDeclarations)
{
    const auto existing =
        [](const std::string& root, const std::string& prefix, const std::string& ns)
    {
        // The root is written with the prefix under test, since the serializers compare its name
        // and namespace with what they expect.
        const std::string name = prefix + ":" + root;
        // The root gets one of each thing that may have to go or stay: a declaration for f and one
        // for xsi, a schema location, an attribute with and one without a namespace, text, a child
        // of its own namespace and a foreign child.
        return Parse("<" + name + " xmlns:" + prefix + "=\"" + ns + "\" xmlns:f=\"" + gcForeign +
                     "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                     "xsi:schemaLocation=\"" +
                     ns + " x.xsd\" f:a=\"1\" plain=\"2\">old<" + prefix + ":Old/><f:X/></" + name +
                     ">");
    };
    struct Case_t
    {
        const char* name;
        std::string root;
        std::string prefix;
        std::string ns;
        // Calls the serializer overload that fills a given document. It takes no namespace map,
        // unlike the overloads behind Serialize.
        std::function<void(xercesc::DOMDocument&)> write;
        std::string content; // the outline's children or text
    };
    // The content column begins with a blank where children are expected, because it is appended
    // directly to the root's attributes. The power row has [0] instead: there the new number
    // replaces the old text.
    const std::vector<Case_t> cases = {
        {"opencaching", "opencaching", "oc", gcOc,
         [](xercesc::DOMDocument& d) { ocx1::opencaching_(d, ocx1::opencaching()); }, ""},
        {"Trip", "Trip", "trp", gcTrp,
         [](xercesc::DOMDocument& d)
         {
             // No map is passed, so the prefix trp of the new child comes from the declaration
             // that is kept on the root. The expected trp:TransportationMode depends on that
             // declaration surviving the clearing.
             trpx1::TripExtension_t trip;
             trip.TransportationMode(L"Car");
             trpx1::Trip(d, trip);
         },
         " (trp:TransportationMode[Car])"},
        {"PressureExtension", "PressureExtension", "prs", gcPrs,
         [](xercesc::DOMDocument& d) { prsx1::PressureExtension(d, prsx1::PressureExtension_t()); },
         ""},
        {"TripMetaData", "TripMetaData", "tmd", gcTmd,
         [](xercesc::DOMDocument& d)
         { tmdx1::TripMetaData(d, tmdx1::TripMetaDataExtension_t(L"T")); },
         " (tmd:TripName[T])"},
        {"AccelerationExtension", "AccelerationExtension", "acc", gcAcc,
         [](xercesc::DOMDocument& d)
         { accx1::AccelerationExtension(d, accx1::AccelerationExtension_t()); },
         ""},
        {"PowerInWatts", "PowerInWatts", "pwr", gcPwr,
         [](xercesc::DOMDocument& d) { pwrx1::PowerInWatts(d, 0); }, "[0]"},
    };
    for (const Case_t& c : cases)
    {
        // Writing changes the document, so each case parses a new one.
        const DomDocument_t document = existing(c.root, c.prefix, c.ns);
        c.write(*document);
        const xercesc::DOMElement& root = *document->getDocumentElement();
        // The attributes f:a and plain, the text and both old children must be gone, and
        // xsi:schemaLocation must remain. The outline does not show namespace declarations, which
        // is why they are compared separately below.
        EXPECT_EQ(Outline(root),
                  c.prefix + ":" + c.root + " @xsi:schemaLocation=" + c.ns + " x.xsd" + c.content)
            << c.name;
        // The f declaration has to survive although nothing uses it any more. The parentheses
        // around the set are needed because the preprocessor would otherwise split the macro
        // argument at the commas between the braces.
        EXPECT_EQ(Declarations(root),
                  (std::set<std::string>{"xmlns:" + c.prefix + "=" + c.ns, "xmlns:f=" + gcForeign,
                                         "xmlns:xsi=http://www.w3.org/2001/XMLSchema-instance"}))
            << c.name;
    }
    // The namespace is the right one and only the local name differs, so this checks that the
    // serializer compares the name of the root too.
    const DomDocument_t other = existing("Other", "trp", gcTrp);
    EXPECT_THROW(trpx1::Trip(*other, trpx1::TripExtension_t()),
                 xsd::cxx::tree::unexpected_element<wchar_t>);
}

TEST(ExtensionForm, ValuesAreReadFromTheirText)
{
    // There is no name member, since the content itself labels a failure.
    struct Case_t
    {
        Reader_t reader;
        std::string content;
        std::string read;
    };
    // Numbers are read as far as they make sense: 2.5x gives 2.5, abc gives 0, and the integer
    // MovingTime stops at the point of 12.5 and gives 12. Strings differ by type. TripName keeps
    // its blanks as they are, while TransportationMode is trimmed and each run of blanks, tabs and
    // line breaks inside it becomes one space, so that Motor and cycle end up with a single space
    // between them.
    const std::vector<Case_t> cases = {
        {gcReadPressure, "<apres>INF</apres><bpres> -INF </bpres>", "apres=inf bpres=-inf"},
        {gcReadPressure, "<apres>NaN</apres><bpres>1e-05</bpres>", "apres=nan bpres=1e-05"},
        // Malformed numbers are not reported: what reads as a number is taken, else 0.
        {gcReadOpenCaching, "<ratings><awesomeness>abc</awesomeness><size>2.5x</size></ratings>",
         "ratings=(awesomeness=0 size=2.5)"},
        {gcReadStats, "<MovingTime>12.5</MovingTime><Calories> 7 </Calories>",
         "MovingTime=12 Calories=7"},
        {gcReadTripMetaData, "<TripName> T </TripName><DayNumber>0</DayNumber>",
         "TripName=[ T ] DayNumber=0"},
        {gcReadTripMetaData, "<TripName/><DayNumber>4294967295</DayNumber>",
         "TripName=[] DayNumber=4294967295"},
        {gcReadViaPointMode, "<TransportationMode>\t Motor\r\n  cycle  </TransportationMode>",
         "TransportationMode=[Motor cycle]"},
        {gcReadViaPointMode, "<TransportationMode/>", "TransportationMode=[]"},
        {gcReadTrip, "<TransportationMode>\n  Car\tPool </TransportationMode>",
         "TransportationMode=[Car Pool]"},
    };
    for (const Case_t& c : cases)
        EXPECT_EQ(c.reader(c.content), c.read) << c.content;
}

// Floats with six and doubles with fifteen significant digits in general notation; the
// special values by name; integers in decimal.
TEST(ExtensionForm, NumbersAreWrittenInGeneralNotation)
{
    // Writes one pressure value and returns the outline of its element, so the checks below need
    // not repeat the root.
    const auto pressure = [](double value)
    {
        prsx1::PressureExtension_t x;
        x.apres(prsx1::PressureInPascals_t(value));
        // The document is a temporary that lives until the end of this return statement. That is
        // long enough, because Outline has built its string by then.
        return Outline(*prsx1::PressureExtension(x, Prefix("prs", gcPrs), 0)
                            ->getDocumentElement()
                            ->getFirstElementChild());
    };
    const auto accelerationX = [](float value)
    {
        accx1::AccelerationExtension_t x;
        // The value goes into x; the offset and the other two axes stay 0.
        x.accel().push_back(accx1::AccelerationType_t(0, value, 0, 0));
        const DomDocument_t document = accx1::AccelerationExtension(x, Prefix("acc", gcAcc), 0);
        // getAttribute returns memory that belongs to the document, so the text is converted to a
        // string while the document is still in scope.
        return Utf8(document->getDocumentElement()->getFirstElementChild()->getAttribute(u"x"));
    };
    EXPECT_EQ(pressure(987.65), "prs:apres[987.65]");
    // One third never ends, so it shows the limit of fifteen digits for a double.
    EXPECT_EQ(pressure(1.0 / 3), "prs:apres[0.333333333333333]");
    // General notation turns to an exponent below 1e-4, so 0.00001 is written as 1e-05.
    EXPECT_EQ(pressure(1e-5), "prs:apres[1e-05]");
    // The exponent form also starts once the exponent reaches the number of significant digits:
    // 1e15 with fifteen digits is just there, while 1e14 would be written out.
    EXPECT_EQ(pressure(1e15), "prs:apres[1e+15]");
    EXPECT_EQ(pressure(std::numeric_limits<double>::infinity()), "prs:apres[INF]");
    EXPECT_EQ(pressure(-std::numeric_limits<double>::infinity()), "prs:apres[-INF]");
    EXPECT_EQ(pressure(std::nan("")), "prs:apres[NaN]");
    // The seventh digit is rounded away, and 0.1234567 becomes 0.123457.
    EXPECT_EQ(accelerationX(0.1234567f), "0.123457");
    EXPECT_EQ(accelerationX(2e6f), "2e+06");
    // The same limit for a float with its six digits: 1e6 is the first power of ten that gets an
    // exponent.
    EXPECT_EQ(accelerationX(1e6f), "1e+06");
    EXPECT_EQ(accelerationX(0.5f), "0.5");
    EXPECT_EQ(accelerationX(std::numeric_limits<float>::infinity()), "INF");

    tmdx1::TripMetaDataExtension_t first(L"T");
    // Zero is a value that has been set, not an absent one, so the optional element must appear as
    // DayNumber[0].
    first.DayNumber(0);
    EXPECT_EQ(Written(*Serialize(first, Prefix("tmd", gcTmd)), "tmd", gcTmd),
              "tmd:TripMetaData (tmd:TripName[T] tmd:DayNumber[0])");

    // "INF" read is written back as "INF".
    const DomDocument_t read = Element("opencaching", gcOc, "<ratings><size>INF</size></ratings>");
    // The object is built straight from the root element, since this check needs the object itself
    // and not the summary that a Reader_t returns.
    const ocx1::opencaching infinite(*read->getDocumentElement());
    EXPECT_EQ(Written(*ocx1::opencaching_(infinite, Prefix("oc", gcOc), 0), "oc", gcOc),
              "oc:opencaching (oc:ratings (oc:size[INF]))");
}

TEST(ExtensionForm, DatesAreWrittenWithTheirZone)
{
    // Returns the outline of the CreationTime element alone, so each check shows just the text of
    // the date.
    const auto written = [](const xml_schema::date_time& time)
    {
        ctx::CreationTimeExtension_t x;
        x.CreationTime(time);
        return Outline(*ctx::CreationTimeExtension(x, Prefix("ctx", gcCtx), 0)
                            ->getDocumentElement()
                            ->getFirstElementChild());
    };
    // Half a second is written as .5 without trailing zeros, and the zone of two hours gets its
    // sign and two digits per part.
    EXPECT_EQ(written(xml_schema::date_time(2024, 2, 29, 23, 59, 30.5, 2, 0)),
              "ctx:CreationTime[2024-02-29T23:59:30.5+02:00]");
    // For a zone west of UTC both parts are negative: -9 and -30 together give -09:30.
    EXPECT_EQ(written(xml_schema::date_time(1999, 12, 31, 0, 0, 0, -9, -30)),
              "ctx:CreationTime[1999-12-31T00:00:00-09:30]");
    // Without the two zone arguments the time has no zone and none is written. This differs from
    // passing 0 and 0, which means UTC and ends in Z.
    EXPECT_EQ(written(xml_schema::date_time(2000, 1, 1, 12, 0, 0)),
              "ctx:CreationTime[2000-01-01T12:00:00]");
}
} // namespace
