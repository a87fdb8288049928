#pragma once
// What the GPX mappings share: finding a known extension element among the free-form
// extensions of a GPX element, writing extensions in place, the
// conversions of XML Schema date-times and durations, and the line ends of texts.

#include "GPXEX/gpxex_Exception.h"
#include "GPXEX/gpxex_GPXv11.h"
#include "GPXEX/gpxex_MemoryGuard.h"
#include "XML/xml_XercesString.h"

#include "GLO/glo_AutoPtr.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_PointerVector.h"

#include <exception>
#include <memory>
#include <string>

namespace glo
{
class Time_t;
class TimeSpan_t;
} // namespace glo

namespace gpxex
{
using ElementSequence_t = gpx11::extensionsType::any_sequence;
using DateTime_t = xml_schema::date_time;
using Duration_t = xml_schema::duration;

namespace detail
{
// The element's local name and namespace equal the given ones, unit for unit; an element
// without a namespace never matches.
bool Matches(const xercesc::DOMElement& element, const xml::XercesString_t& nameSpace,
             const xml::XercesString_t& localName);
} // namespace detail

// The first element of that namespace and local name that binds to T (T's constructor from
// a DOM element); elements that do not bind are skipped. Empty when none binds. Never throws
// for bad content; throws Exception_t (gcOutOfMemoryMessage) when the XML runtime runs out
// of memory.
template <class T>
glo::AutoPtr<T> FindExtension(const ElementSequence_t& elements,
                              const xml::XercesString_t& nameSpace,
                              const xml::XercesString_t& localName)
{
    for (const xercesc::DOMElement& element : elements)
    {
        if (!detail::Matches(element, nameSpace, localName))
            continue;
        try
        {
            return glo::AutoPtr<T>(new T(element));
        }
        catch (const xercesc::OutOfMemoryException&)
        {
            throw Exception_t(__FILE__, __LINE__, gcOutOfMemoryMessage);
        }
        catch (const std::exception&)
        {
        }
    }
    return glo::AutoPtr<T>();
}

// The number in the text of the last element of that namespace and local name whose text
// reads as one (stream extraction, leading white space skipped); unknown when none does.
// Instantiated for unsigned short (the power extension's watts).
template <class T>
glo::Optional_t<T> FindSimpleExtension(const ElementSequence_t& elements,
                                       const xml::XercesString_t& nameSpace,
                                       const xml::XercesString_t& localName);

// The namespace map of one prefix that the extension serializers are given.
xml_schema::namespace_infomap PrefixMap(const wchar_t* prefix,
                                        const xml::XercesString_t& nameSpace);

// Extensions written in place: each element is made in the extensions' own document and
// filled by its binding's serializer, its prefix declared on it, as the binding's document
// serializer writes it, without a document of its own or a copy.
class ExtensionsWriter_t
{
public:
    ExtensionsWriter_t();

    // An element of the prefix, namespace and local name holding the value (a binding
    // type, or a number for the simple-typed ones).
    template <class T>
    void Add(const wchar_t* prefix, const xml::XercesString_t& nameSpace,
             const xml::XercesString_t& localName, const T& value)
    {
        NewElement(prefix, nameSpace, localName) << value;
    }
    // Copies of the root elements of the documents, in list order.
    void AddCopies(const glo::PointerVector_t<xercesc::DOMDocument>& documents);

    // The extensions written; none when nothing was added.
    std::unique_ptr<gpx11::extensionsType> Take();

private:
    xercesc::DOMElement& NewElement(const wchar_t* prefix, const xml::XercesString_t& nameSpace,
                                    const xml::XercesString_t& localName);

    std::unique_ptr<gpx11::extensionsType> mExtensions;
};

// Appends a serializer's document to the list, which takes it over.
void AppendDocument(glo::PointerVector_t<xercesc::DOMDocument>& documents,
                    xml_schema::dom::unique_ptr<xercesc::DOMDocument> document);

// Moves the documents held for the key, in their order, from the table to the list, which
// takes them over.
template <class Table_t>
void TakeDocuments(Table_t& table, const typename Table_t::key_type& key,
                   glo::PointerVector_t<xercesc::DOMDocument>& documents)
{
    const auto [first, last] = table.equal_range(key);
    for (auto entry = first; entry != last; ++entry)
        documents.push_back(glo::AutoPtr<xercesc::DOMDocument>(entry->second));
    table.erase(first, last);
}

// The fields as UTC, the fraction of the seconds dropped, the zone (when present) taken
// off. A date before 1970 becomes 0; throws glo::OutOfRange_t when the zone correction
// leads before 1970.
glo::Time_t DateTimeConvert(const DateTime_t& dateTime);
// In UTC, whole seconds, zone "Z".
DateTime_t DateTimeConvert(const glo::Time_t& time);

// Years count 365.242 days, months 30 days each and 12 months a year; the sign is not
// applied (-PT5M is 300 s).
glo::TimeSpan_t TimeSpanConvert(const Duration_t& duration);
// Days, hours, minutes and seconds (with their fraction) of the span's magnitude.
Duration_t TimeSpanConvert(const glo::TimeSpan_t& span);

// Host and GPX files end their lines alike: both give the text back.
std::wstring ToHostNewLineFormat(std::wstring text);
std::wstring ToStandardNewLineFormat(std::wstring text);
} // namespace gpxex
