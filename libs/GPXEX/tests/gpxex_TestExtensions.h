/*
 * Turns objects of the extension bindings into one line of text, so that a test checks a whole
 * object with a single string comparison. ReadSummary parses a small document, builds the object
 * and passes it to the Summary overload for its type, which collects name=value pairs in a
 * Members_t; the Value overloads format the single values. ReadOutcome does the same but also
 * turns a missing required element or attribute into text. The Value overloads must stay above
 * Members_t, whose templates find them only if they are already declared there.
 */
#pragma once
// One-line summaries of the objects of the trip, pressure, track statistics, creation time,
// trip metadata, via-point transportation mode, acceleration and opencaching bindings: their
// present members in schema order, so a test compares what was read with one string.

#include "GPXEX/gpxex_AccelerationExtensionv1.h"
#include "GPXEX/gpxex_CreationTimeExtensionv1.h"
#include "GPXEX/gpxex_OpenCachingv1.h"
#include "GPXEX/gpxex_PressureExtensionv1.h"
#include "GPXEX/gpxex_TrackStatsExtension.h"
#include "GPXEX/gpxex_TripExtensionsv1.h"
#include "GPXEX/gpxex_TripMetaDataExtensionsv1.h"
#include "GPXEX/gpxex_ViaPointTransportationModeExtensionsv1.h"

#include "gpxex_TestDom.h"

#include <gtest/gtest.h>

#include <concepts>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace gpxex::test
{
// Integers have their own overload to keep all digits: through the double overload -2147483648
// would come out as -2.14748e+09.
template <std::integral N> std::string Value(N number)
{
    return std::to_string(number);
}

// Floating-point numbers, and the number classes of the bindings' simple types.
inline std::string Value(double number)
{
    // The stream's default precision applies, six significant digits without trailing zeros: 18.5
    // stays 18.5 and 3.0 becomes 3. Expected strings must be written that way.
    std::ostringstream out;
    out << number;
    return out.str();
}

inline std::string Value(const std::wstring& text)
{
    // The brackets make an empty text visible as [] and show leading or trailing spaces. Narrow
    // converts character by character, so the text should be ASCII.
    return "[" + Narrow(text) + "]";
}

// The fields of a date-time; the zone as +hh:mm when present.
inline std::string Value(const xml_schema::date_time& t)
{
    char text[64];
    // %g drops trailing zeros of the seconds but does not pad them, hence the separate "0" below
    // ten: 5 gives 05, 7.9 gives 07.9 and 12.5 stays as it is.
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02u:%02u:%s%g", t.year(), t.month(), t.day(),
                  t.hours(), t.minutes(), t.seconds() < 10 ? "0" : "", t.seconds());
    std::string value = text;
    if (t.zone_present())
    {
        // The hours are printed with their sign and two digits. Zone minutes can be negative as
        // well, so abs keeps a second sign out: -5 and -30 give -05:30.
        std::snprintf(text, sizeof text, "%+03d:%02d", t.zone_hours(), std::abs(t.zone_minutes()));
        value += text;
    }
    return value;
}

// All fields of a duration, as P1Y2M3DT4H5M6.5S.
inline std::string Value(const xml_schema::duration& d)
{
    std::ostringstream out;
    // Zero fields are written too, and nothing is carried from one field to the next: five minutes
    // read P0Y0M0DT0H5M0S. Two durations of equal length but different fields therefore give
    // different texts.
    out << (d.negative() ? "-P" : "P") << d.years() << 'Y' << d.months() << 'M' << d.days() << "DT"
        << d.hours() << 'H' << d.minutes() << 'M' << d.seconds() << 'S';
    return out.str();
}

// name=value pairs separated by single spaces.
class Members_t
{
public:
    void Add(const std::string& name, const std::string& value)
    {
        mLine += (mLine.empty() ? "" : " ") + name + "=" + value;
    }
    // Adds nothing for an absent member, so absence shows as a missing name. The type of the held
    // value selects the Value overload: text appears in brackets, numbers without.
    template <class Holder> void Optional(const std::string& name, const Holder& holder)
    {
        if (holder)
            Add(name, Value(*holder));
    }
    // The number of wildcard elements of a present Extensions member.
    template <class Holder> void Extensions(const Holder& holder)
    {
        // A present but empty Extensions gives Extensions=0, while an absent one leaves no trace.
        if (holder)
            Add("Extensions", std::to_string(holder->any().size()));
    }
    const std::string& Line() const { return mLine; }

private:
    std::string mLine;
};

inline std::string Summary(const trpx1::TripExtension_t& x)
{
    Members_t m;
    m.Optional("TransportationMode", x.TransportationMode());
    m.Extensions(x.Extensions());
    return m.Line();
}

inline std::string Summary(const trpx1::NamedRoad_t& x)
{
    // The three required members are values rather than optional holders, so they go through Add
    // directly and always appear.
    Members_t m;
    m.Add("Name", Value(x.Name()));
    m.Add("Id", Value(x.Id()));
    m.Add("ProductId", Value(x.ProductId()));
    m.Extensions(x.Extensions());
    return m.Line();
}

inline std::string Summary(const trpx1::ViaPointExtension_t& x)
{
    Members_t m;
    m.Optional("DepartureTime", x.DepartureTime());
    m.Optional("StopDuration", x.StopDuration());
    m.Optional("ArrivalTime", x.ArrivalTime());
    m.Optional("CalculationMode", x.CalculationMode());
    m.Optional("ElevationMode", x.ElevationMode());
    // The parentheses keep the road's own pairs apart from those of the via point, as in
    // NamedRoad=(Name=[N] Id=1 ProductId=2).
    if (x.NamedRoad())
        m.Add("NamedRoad", "(" + Summary(*x.NamedRoad()) + ")");
    m.Extensions(x.Extensions());
    return m.Line();
}

inline std::string Summary(const trpx1::ShapingPointExtension_t& x)
{
    // Without Extensions the summary is an empty string, which is still the summary of an object
    // that was read.
    Members_t m;
    m.Extensions(x.Extensions());
    return m.Line();
}

inline std::string Summary(const prsx1::PressureExtension_t& x)
{
    Members_t m;
    m.Optional("apres", x.apres());
    m.Optional("bpres", x.bpres());
    m.Extensions(x.Extensions());
    return m.Line();
}

inline std::string Summary(const gpxtrkx::TrackStatsExtension_t& x)
{
    // A member without a line here would go unnoticed by the tests that compare summaries. The
    // position of a line fixes its place in the expected strings.
    Members_t m;
    m.Optional("Distance", x.Distance());
    m.Optional("TimerTime", x.TimerTime());
    m.Optional("TotalElapsedTime", x.TotalElapsedTime());
    m.Optional("MovingTime", x.MovingTime());
    m.Optional("StoppedTime", x.StoppedTime());
    m.Optional("MovingSpeed", x.MovingSpeed());
    m.Optional("MaxSpeed", x.MaxSpeed());
    m.Optional("MaxElevation", x.MaxElevation());
    m.Optional("MinElevation", x.MinElevation());
    m.Optional("Ascent", x.Ascent());
    m.Optional("Descent", x.Descent());
    m.Optional("AvgAscentRate", x.AvgAscentRate());
    m.Optional("MaxAscentRate", x.MaxAscentRate());
    m.Optional("AvgDescentRate", x.AvgDescentRate());
    m.Optional("MaxDescentRate", x.MaxDescentRate());
    m.Optional("Calories", x.Calories());
    m.Optional("AvgHeartRate", x.AvgHeartRate());
    m.Optional("AvgCadence", x.AvgCadence());
    m.Extensions(x.Extensions());
    return m.Line();
}

inline std::string Summary(const ctx::CreationTimeExtension_t& x)
{
    Members_t m;
    m.Optional("CreationTime", x.CreationTime());
    m.Extensions(x.Extensions());
    return m.Line();
}

inline std::string Summary(const tmdx1::TripMetaDataExtension_t& x)
{
    Members_t m;
    m.Add("TripName", Value(x.TripName()));
    m.Optional("Date", x.Date());
    m.Optional("DayNumber", x.DayNumber());
    m.Extensions(x.Extensions());
    return m.Line();
}

inline std::string Summary(const vptmx1::ViaPointTransportationModeExtension_t& x)
{
    Members_t m;
    m.Add("TransportationMode", Value(x.TransportationMode()));
    m.Extensions(x.Extensions());
    return m.Line();
}

inline std::string Summary(const accx1::AccelerationExtension_t& x)
{
    Members_t m;
    // One accel pair for each element, in sequence order, as offset/x/y/z: accel=3/1/2/3. No
    // elements give an empty line.
    for (const accx1::AccelerationType_t& a : x.accel())
        m.Add("accel",
              Value(a.offset()) + "/" + Value(a.x()) + "/" + Value(a.y()) + "/" + Value(a.z()));
    return m.Line();
}

inline std::string Summary(const ocx1::opencaching& x)
{
    Members_t m;
    if (const auto& ratings = x.ratings())
    {
        // The ratings are collected in a line of their own and then added as one value, so ratings
        // present without any member read ratings=().
        Members_t r;
        r.Optional("awesomeness", ratings->awesomeness());
        r.Optional("difficulty", ratings->difficulty());
        r.Optional("size", ratings->size());
        r.Optional("terrain", ratings->terrain());
        // The wildcard sequence here is a plain member and not an optional holder, so an empty one
        // is left out instead of being counted as 0.
        if (!ratings->any().empty())
            r.Add("any", std::to_string(ratings->any().size()));
        m.Add("ratings", "(" + r.Line() + ")");
    }
    if (const auto& tags = x.tags())
    {
        // The tags are joined without a separator because Value already puts each in brackets: a
        // and b give ([a][b]).
        std::string list;
        for (const auto& tag : tags->tag())
            list += Value(tag);
        m.Add("tags", "(" + list + ")");
    }
    if (!x.any().empty())
        m.Add("any", std::to_string(x.any().size()));
    return m.Line();
}

// The summary of the object of type T read from <root xmlns="ns">content</root>.
template <class T>
std::string ReadSummary(const std::string& root, const std::string& ns, const std::string& content)
{
    return Summary(Read<T>(root, ns, content));
}

// As ReadSummary, or for a missing required member the exception's kind and name,
// "expected_element(Name)" (its namespace must be ns) or "expected_attribute(y)" (no
// namespace).
template <class T>
std::string ReadOutcome(const std::string& root, const std::string& ns, const std::string& content)
{
    // Only the two missing-member exceptions become text. Others, such as expected_text_content
    // for an element inside a simple value, pass through to the caller, so tests of those use
    // EXPECT_THROW.
    try
    {
        return ReadSummary<T>(root, ns, content);
    }
    catch (const xsd::cxx::tree::expected_element<wchar_t>& e)
    {
        EXPECT_EQ(Narrow(e.namespace_()), ns) << content;
        return "expected_element(" + Narrow(e.name()) + ")";
    }
    catch (const xsd::cxx::tree::expected_attribute<wchar_t>& e)
    {
        EXPECT_TRUE(e.namespace_().empty()) << content;
        return "expected_attribute(" + Narrow(e.name()) + ")";
    }
}
} // namespace gpxex::test
