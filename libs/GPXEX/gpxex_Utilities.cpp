/*
 * Finds known extension elements among the DOM elements of a GPX extension, builds new ones, and
 * converts between XML Schema dates and durations and the GLO time types. A search passes each
 * element through Matches before reading its text. ExtensionsWriter_t gathers elements in one
 * extensions object, made by NewElement or copied by AddCopies, until Take moves that object out.
 * After a Take that returned something the writer holds nothing and can't be added to again.
 */
#include "GPXEX/gpxex_Utilities.h"

#include "XML/xml_XercesString.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"

#include <xsd/cxx/xml/dom/serialization-source.hxx>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <utility>

namespace gpxex
{
namespace
{
constexpr double gcDaysPerYear = 365.242;
constexpr unsigned gcDaysPerMonth = 30;
constexpr unsigned gcMonthsPerYear = 12;
} // namespace

namespace detail
{
bool Matches(const xercesc::DOMElement& element, const xml::XercesString_t& nameSpace,
             const xml::XercesString_t& localName)
{
    const XMLCh* name = element.getLocalName();
    const XMLCh* uri = element.getNamespaceURI();
    // The null tests come first because comparing a string with a null pointer is undefined. A
    // node made without namespace support has a null local name.
    return name != nullptr && uri != nullptr && localName == name && nameSpace == uri;
}
} // namespace detail

template <class T>
glo::Optional_t<T> FindSimpleExtension(const ElementSequence_t& elements,
                                       const xml::XercesString_t& nameSpace,
                                       const xml::XercesString_t& localName)
{
    glo::Optional_t<T> result;
    for (const xercesc::DOMElement& element : elements)
    {
        if (!detail::Matches(element, nameSpace, localName))
            continue;
        std::wistringstream text(xml::XercesToWide(element.getTextContent()));
        T value{};
        // There is no break, so a later readable match replaces an earlier one, while an
        // unreadable one leaves it standing. With unsigned short, "250 W" gives 250 and "70000"
        // fails as out of range.
        if (text >> value)
            result = value;
    }
    return result;
}

// The template's body is visible in this source only, so a further type needs its own line here or
// its callers fail to link.
template glo::Optional_t<unsigned short>
FindSimpleExtension<unsigned short>(const ElementSequence_t&, const xml::XercesString_t&,
                                    const xml::XercesString_t&);

xml_schema::namespace_infomap PrefixMap(const wchar_t* prefix, const xml::XercesString_t& nameSpace)
{
    xml_schema::namespace_infomap map;
    map[prefix].name = xml::XercesToWide(nameSpace);
    return map;
}

void AppendDocument(glo::PointerVector_t<xercesc::DOMDocument>& documents,
                    xml_schema::dom::unique_ptr<xercesc::DOMDocument> document)
{
    documents.push_back(glo::AutoPtr<xercesc::DOMDocument>(document.release()));
}

ExtensionsWriter_t::ExtensionsWriter_t() : mExtensions(std::make_unique<gpx11::extensionsType>()) {}

void ExtensionsWriter_t::AddCopies(const glo::PointerVector_t<xercesc::DOMDocument>& documents)
{
    for (const xercesc::DOMDocument* document : documents)
        mExtensions->any().push_back(*document->getDocumentElement());
}

std::unique_ptr<gpx11::extensionsType> ExtensionsWriter_t::Take()
{
    // Null lets the caller leave the extensions element out altogether instead of writing an empty
    // one.
    if (mExtensions->any().empty())
        return nullptr;
    return std::move(mExtensions);
}

xercesc::DOMElement& ExtensionsWriter_t::NewElement(const wchar_t* prefix,
                                                    const xml::XercesString_t& nameSpace,
                                                    const xml::XercesString_t& localName)
{
    const xml::XercesString_t name = xml::WideToXerces(prefix) + u':' + localName;
    // The element must be created by the extensions' own document, because push_back of a pointer
    // takes it over without importing or copying it.
    xercesc::DOMElement* element =
        mExtensions->dom_document().createElementNS(nameSpace.c_str(), name.c_str());
    mExtensions->any().push_back(element);
    xsd::cxx::xml::dom::add_namespaces<wchar_t>(*element, PrefixMap(prefix, nameSpace));
    return *element;
}

glo::Time_t DateTimeConvert(const DateTime_t& dateTime)
{
    glo::Time_t time(static_cast<std::uint16_t>(dateTime.year()), dateTime.month(), dateTime.day(),
                     dateTime.hours(), dateTime.minutes(),
                     static_cast<std::uint16_t>(std::trunc(dateTime.seconds())));
    // The zone is subtracted: 12:00 at +02:00 takes off 7200 s and becomes 10:00 UTC.
    if (dateTime.zone_present())
        time -= glo::TimeSpan_t((dateTime.zone_hours() * 60.0 + dateTime.zone_minutes()) * 60.0);
    return time;
}

DateTime_t DateTimeConvert(const glo::Time_t& time)
{
    // The two zeros are the zone's hours and minutes; without them the value would carry no zone
    // at all.
    return DateTime_t(time.YearUtc(), time.MonthUtc(), time.DayUtc(), time.HourUtc(),
                      time.MinuteUtc(), time.SecondUtc(), 0, 0);
}

glo::TimeSpan_t TimeSpanConvert(const Duration_t& duration)
{
    double days = duration.days();
    if (duration.years() != 0)
        days += std::trunc(duration.years() * gcDaysPerYear);
    // Full years within the months are cut to whole days, the rest count 30 each: 14 months give 2
    // * 30 + trunc(365.242) = 425 days.
    if (duration.months() != 0)
        days += (duration.months() % gcMonthsPerYear) * gcDaysPerMonth +
                std::trunc((duration.months() / gcMonthsPerYear) * gcDaysPerYear);
    const auto hours = static_cast<std::int16_t>(duration.hours());
    const auto minutes = static_cast<std::int16_t>(duration.minutes());
    return glo::TimeSpan_t(
        ((days * glo::TimeSpan_t::mcHoursPerDay + hours) * glo::TimeSpan_t::mcMinutesPerHour +
         minutes) *
            glo::TimeSpan_t::mcSecondsPerMinute +
        duration.seconds());
}

Duration_t TimeSpanConvert(const glo::TimeSpan_t& span)
{
    // Years and months stay 0 since their length varies, so 400 days remain 400 days. A span of
    // -90 s becomes 1 minute 30 seconds.
    const glo::TimeSpan_t::Units_t units = glo::TimeSpan_t(std::fabs(span.Seconds())).Units();
    return Duration_t(false, 0, 0, static_cast<unsigned>(units.days),
                      static_cast<unsigned>(units.hours), static_cast<unsigned>(units.minutes),
                      units.seconds);
}

std::wstring ToHostNewLineFormat(std::wstring text)
{
    return text;
}

std::wstring ToStandardNewLineFormat(std::wstring text)
{
    return text;
}
} // namespace gpxex
