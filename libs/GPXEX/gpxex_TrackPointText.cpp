/*
 * Writes a track point as GPX text directly, without building a binding object or a DOM node for
 * it. TrackPointValues first decides which extension elements the mode calls for and which values
 * go into them; AppendTrackPointText then turns that decision into markup, appending to the
 * caller's string. Whether an extension is written and whether it has children are separate
 * questions, so an extension element may come out empty. Each one declares its own namespace
 * prefix, so the text does not depend on declarations elsewhere in the document.
 */
#include "GPXEX/gpxex_TrackPointText.h"

#include "GPXEX/gpxex_Utilities.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "XML/xml_XercesString.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <map>
#include <string_view>

namespace gpxex
{
namespace
{
// The v1 cadence has no 255 (its "unknown").
constexpr std::uint8_t scTextMaxCadence = 254;
// Indentation of a trkpt's children, of the extension elements and of their children.
constexpr std::string_view scTextChild = "\n        ";
constexpr std::string_view scTextExtension = "\n          ";
constexpr std::string_view scTextValue = "\n            ";

// Takes pointers to avoid copying the candidates; the order of the list is the order of
// preference. Unknown when none of them is known.
glo::Optional_t<double> FirstOf(std::initializer_list<const glo::Optional_t<double>*> values)
{
    for (const glo::Optional_t<double>* value : values)
        if (value->IsKnown())
            return *value;
    return {};
}

// The binding's forms: xs:decimal fixed with 15 digits and no trailing zeros, xs:double and
// xs:float with 15 and 6 significant digits or INF, -INF and NaN.
void AppendDecimal(double value, std::string& text)
{
    // Room for the longest finite double in fixed form: a sign, 309 digits, the point and 15
    // decimals.
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 15).ptr;
    std::string_view digits(buffer, static_cast<std::size_t>(end - buffer));
    // There are always 15 decimals, so the trimming stops at the point at the latest and never
    // eats zeros of the whole part: 48.5 is printed as 48.500000000000000 and becomes 48.5, while
    // 10 becomes "10." and then 10.
    while (!digits.empty() && digits.back() == '0')
        digits.remove_suffix(1);
    if (!digits.empty() && digits.back() == '.')
        digits.remove_suffix(1);
    text += digits;
}

void AppendGeneral(double value, int precision, std::string& text)
{
    // Handled apart because to_chars would write "nan" and "inf", which are not the XML Schema
    // spellings.
    if (std::isnan(value))
        text += "NaN";
    else if (std::isinf(value))
        text += value > 0 ? "INF" : "-INF";
    else
    {
        char buffer[64];
        // to_chars ignores the locale, so the decimal separator is a point everywhere. The general
        // form drops trailing zeros and changes to an exponent for very large or small values.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::general, precision)
                             .ptr;
        text.append(buffer, end);
    }
}

void AppendDouble(double value, std::string& text)
{
    AppendGeneral(value, std::numeric_limits<double>::digits10, text);
}

void AppendFloat(float value, std::string& text)
{
    // Six digits hide what widening to double brings to light: 0.1f is about 0.100000001490116 as
    // a double, but is written as 0.1.
    AppendGeneral(value, std::numeric_limits<float>::digits10, text);
}

void AppendTime(const glo::Time_t& time, std::string& text)
{
    const DateTime_t dateTime = DateTimeConvert(time);
    char buffer[64];
    // The seconds are cut to whole ones, not rounded: 9.8 gives 09, as in 2024-03-05T07:08:09Z.
    const int length = std::snprintf(
        buffer, sizeof buffer, "%04d-%02u-%02uT%02u:%02u:%02dZ", static_cast<int>(dateTime.year()),
        static_cast<unsigned>(dateTime.month()), static_cast<unsigned>(dateTime.day()),
        static_cast<unsigned>(dateTime.hours()), static_cast<unsigned>(dateTime.minutes()),
        static_cast<int>(dateTime.seconds()));
    text.append(buffer, static_cast<std::size_t>(length));
}

// An element of the prefix holding the value, on a line of its own at that indentation.
template <class T, class Append_t>
void AppendValue(std::string_view indent, std::string_view name, const glo::Optional_t<T>& value,
                 Append_t append, std::string& text)
{
    // An unknown value writes nothing at all, not even its indentation, so callers can pass every
    // optional without testing it.
    if (!value.IsKnown())
        return;
    text += indent;
    text += '<';
    text += name;
    text += '>';
    append(value.Value(), text);
    text += "</";
    text += name;
    text += '>';
}

void AppendUnsigned(unsigned value, std::string& text)
{
    text += std::to_string(value);
}

// The namespace in UTF-8.
const std::string& TextNamespace(const xml::XercesString_t& nameSpace)
{
    // Converted once, on the first call, since the same few namespaces are needed for every point.
    // A namespace missing from this list makes at() throw, so a new extension has to be added here
    // too.
    static const std::map<xml::XercesString_t, std::string> namespaces = []
    {
        std::map<xml::XercesString_t, std::string> made;
        for (const xml::XercesString_t* uri :
             {&gcGpxTrkx1Namespace, &gcGpxx3Namespace, &gcPrsx1Namespace, &gcAccx1Namespace,
              &gcPwrx1Namespace})
            made[*uri] = glo::Utf8(xml::XercesToWide(*uri));
        return made;
    }();
    return namespaces.at(nameSpace);
}

// The start tag of an extension element that declares its prefix, "/>" closing it when it
// has no children.
void AppendExtensionStart(std::string_view qualifiedName, std::string_view prefix,
                          const xml::XercesString_t& nameSpace, bool children, std::string& text)
{
    text += scTextExtension;
    text += '<';
    text += qualifiedName;
    text += " xmlns:";
    text += prefix;
    text += "=\"";
    text += TextNamespace(nameSpace);
    // The caller must know beforehand whether children will follow: after "/>" neither children
    // nor AppendExtensionEnd may be written.
    text += children ? "\">" : "\"/>";
}

void AppendExtensionEnd(std::string_view qualifiedName, std::string& text)
{
    text += scTextExtension;
    text += "</";
    text += qualifiedName;
    text += '>';
}

template <class... T> bool AnyKnown(const glo::Optional_t<T>&... values)
{
    return (values.IsKnown() || ...);
}
} // namespace

// Chooses without writing. The result points into the point's accelerations, so the point must
// outlive it. The flags v1, v3 and pressure say that the element is written, even if none of its
// values ends up known.
TrackPointValues_t TrackPointValues(const odb::Trackpoint_t& point, WriteExtensionMode_t mode)
{
    const bool sensors = point.mHeartRate.IsKnown() || point.mCadence.IsKnown() ||
                         point.mTemperature.IsKnown() || point.mWaterTemperature.IsKnown() ||
                         point.mAirTemperature.IsKnown() || point.mDepth.IsKnown();
    // The sensor values without heart rate and cadence, which the v3 element has no place for
    // here.
    const bool climate = point.mTemperature.IsKnown() || point.mWaterTemperature.IsKnown() ||
                         point.mAirTemperature.IsKnown() || point.mDepth.IsKnown();
    const bool pressure = point.mAmbientPressure.IsKnown() || point.mBarometricPressure.IsKnown();
    TrackPointValues_t values;
    switch (mode)
    {
    case WriteExtensionMode_t::Both:
        // With both versions wanted, any sensor value calls for both elements. A point with only a
        // heart rate therefore gets an empty v3 element beside the filled v1.
        values.v1 = sensors;
        values.v3 = sensors;
        values.pressure = pressure;
        break;
    case WriteExtensionMode_t::V3Only:
        // Alone, v3 is written only if it has something to hold, and the pressures are left out.
        // Accelerations and power do not depend on the mode.
        values.v3 = climate;
        break;
    case WriteExtensionMode_t::V1Only:
        values.v1 = sensors;
        values.pressure = pressure;
        break;
    default:
        glo::Assert(false, __FILE__, __LINE__);
    }
    if (values.v1)
    {
        // v1 has a field for air temperature, so a measured air temperature goes before the
        // general one. With air 18 and general 21, v1 gets 18 and v3, which prefers the general
        // one, gets 21.
        values.v1AirTemperature = FirstOf({&point.mAirTemperature, &point.mTemperature});
        values.v1WaterTemperature = point.mWaterTemperature;
        values.v1Depth = point.mDepth;
        // A heart rate of 0 is not written, although it still counted as a sensor value above;
        // with nothing else known, the v1 element comes out empty.
        if (point.mHeartRate.IsKnown() && point.mHeartRate.Value() != 0)
            values.v1HeartRate = point.mHeartRate;
        // Limits the value instead of dropping it: 255 is written as 254.
        if (point.mCadence.IsKnown())
            values.v1Cadence = std::min(point.mCadence.Value(), scTextMaxCadence);
    }
    if (values.v3)
    {
        // v3 has a single temperature, so water temperature is used only when neither of the other
        // two is known; v1 keeps it in a field of its own.
        values.v3Temperature =
            FirstOf({&point.mTemperature, &point.mAirTemperature, &point.mWaterTemperature});
        values.v3Depth = point.mDepth;
    }
    if (values.pressure)
    {
        values.ambientPressure = point.mAmbientPressure;
        values.barometricPressure = point.mBarometricPressure;
    }
    // The pointer stays null for an empty collection, which is how the writer knows to leave the
    // element out.
    if (!point.mAccelerations.empty())
        values.accelerations = &point.mAccelerations;
    values.power = point.mPower;
    return values;
}

void AppendTrackPointText(const odb::Trackpoint_t& point, WriteExtensionMode_t mode,
                          std::string& text)
{
    const TrackPointValues_t values = TrackPointValues(point, mode);
    // Depends on the elements being written, not on their having children, so that an empty
    // extension element still gets its enclosing extensions.
    const bool extensions =
        values.v1 || values.v3 || values.pressure || values.accelerations || values.power.IsKnown();
    const geo::Position_t& position = point.Position();
    // Starts without a line break or indentation, unlike the children; the caller places the
    // point.
    text += "<trkpt lat=\"";
    AppendDecimal(position.LatDegrees(), text);
    text += "\" lon=\"";
    AppendDecimal(position.LonDegrees(), text);
    // With only a position the element closes itself, and none of the code below may run.
    if (!extensions && !AnyKnown(point.mAltitude, point.mTime))
    {
        text += "\"/>";
        return;
    }
    text += "\">";
    // The GPX 1.1 schema fixes the order of the children: ele, then time, then extensions. The
    // values within the v1 element below are a sequence as well, so these calls cannot be
    // reordered freely.
    AppendValue(scTextChild, "ele", point.mAltitude, AppendDecimal, text);
    AppendValue(scTextChild, "time", point.mTime, AppendTime, text);
    if (extensions)
    {
        text += scTextChild;
        text += "<extensions>";
    }
    if (values.v1)
    {
        // Tests the chosen values, not the flag: a heart rate of 0 alone sets v1 but leaves no
        // child, and the start tag then closes itself.
        const bool children = AnyKnown(values.v1AirTemperature, values.v1WaterTemperature,
                                       values.v1Depth, values.v1HeartRate, values.v1Cadence);
        AppendExtensionStart("gpxtpx:TrackPointExtension", "gpxtpx", gcGpxTrkx1Namespace, children,
                             text);
        AppendValue(scTextValue, "gpxtpx:atemp", values.v1AirTemperature, AppendDouble, text);
        AppendValue(scTextValue, "gpxtpx:wtemp", values.v1WaterTemperature, AppendDouble, text);
        AppendValue(scTextValue, "gpxtpx:depth", values.v1Depth, AppendDouble, text);
        AppendValue(scTextValue, "gpxtpx:hr", values.v1HeartRate, AppendUnsigned, text);
        AppendValue(scTextValue, "gpxtpx:cad", values.v1Cadence, AppendUnsigned, text);
        if (children)
            AppendExtensionEnd("gpxtpx:TrackPointExtension", text);
    }
    if (values.v3)
    {
        // False in the mode with both versions when only heart rate or cadence is known.
        const bool children = AnyKnown(values.v3Temperature, values.v3Depth);
        AppendExtensionStart("gpxx:TrackPointExtension", "gpxx", gcGpxx3Namespace, children, text);
        AppendValue(scTextValue, "gpxx:Temperature", values.v3Temperature, AppendDouble, text);
        AppendValue(scTextValue, "gpxx:Depth", values.v3Depth, AppendDouble, text);
        if (children)
            AppendExtensionEnd("gpxx:TrackPointExtension", text);
    }
    if (values.pressure)
    {
        const bool children = AnyKnown(values.ambientPressure, values.barometricPressure);
        AppendExtensionStart("prs:PressureExtension", "prs", gcPrsx1Namespace, children, text);
        AppendValue(scTextValue, "prs:apres", values.ambientPressure, AppendDouble, text);
        AppendValue(scTextValue, "prs:bpres", values.barometricPressure, AppendDouble, text);
        if (children)
            AppendExtensionEnd("prs:PressureExtension", text);
    }
    if (values.accelerations)
    {
        // Always has children, because the pointer is set only for a collection that is not empty.
        AppendExtensionStart("acc:AccelerationExtension", "acc", gcAccx1Namespace, true, text);
        for (const auto& [offset, sample] : *values.accelerations)
        {
            text += scTextValue;
            text += "<acc:accel offset=\"";
            AppendUnsigned(offset, text);
            text += "\" x=\"";
            AppendFloat(sample.x, text);
            text += "\" y=\"";
            AppendFloat(sample.y, text);
            text += "\" z=\"";
            AppendFloat(sample.z, text);
            text += "\"/>";
        }
        AppendExtensionEnd("acc:AccelerationExtension", text);
    }
    if (values.power.IsKnown())
    {
        // The true only keeps the start tag open for the number. The end tag is written by hand
        // because AppendExtensionEnd would put a line break and spaces into the element's value.
        AppendExtensionStart("pwr:PowerInWatts", "pwr", gcPwrx1Namespace, true, text);
        AppendUnsigned(values.power.Value(), text);
        text += "</pwr:PowerInWatts>";
    }
    if (extensions)
    {
        text += scTextChild;
        text += "</extensions>";
    }
    // Also closes a point that has only an elevation or a time. The six spaces set the end tag one
    // step left of the children.
    text += "\n      </trkpt>";
}
} // namespace gpxex
