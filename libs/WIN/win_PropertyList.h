#pragma once
// Property lists in their XML form: the values of the user-defaults file. Texts are kept as
// wide text and written as UTF-8, so every Unicode character survives a round trip.

#include "GLO/glo_Exception.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace win
{
class PlistValue_t;

using PlistDict_t = std::map<std::wstring, PlistValue_t>;
using PlistArray_t = std::vector<PlistValue_t>;
using PlistData_t = std::vector<std::uint8_t>;

// A date as its ISO 8601 text, kept apart from strings so that it is written back as a date.
struct PlistDate_t
{
    std::wstring text;
    friend bool operator==(const PlistDate_t&, const PlistDate_t&) = default;
};

class PlistValue_t
{
public:
    using Variant_t = std::variant<std::wstring, PlistData_t, std::int64_t, double, bool,
                                   PlistDate_t, PlistArray_t, PlistDict_t>;

    PlistValue_t() : mValue(PlistDict_t()) {}
    template <class T>
    requires std::is_constructible_v<Variant_t, T&&> PlistValue_t(T&& value)
        : mValue(std::forward<T>(value))
    {
    }

    template <class T> bool Is() const { return std::holds_alternative<T>(mValue); }
    // Null when the value is of another kind.
    template <class T> const T* As() const { return std::get_if<T>(&mValue); }
    template <class T> T* As() { return std::get_if<T>(&mValue); }

    const Variant_t& Variant() const { return mValue; }
    friend bool operator==(const PlistValue_t&, const PlistValue_t&) = default;

private:
    Variant_t mValue;
};

// A property-list document that does not read; the reason names the offset and the fault.
class PropertyListError_t : public glo::Exception_t
{
public:
    PropertyListError_t(const char* file, std::uint16_t line, const std::wstring& reason);
};

// Nesting deeper than this is refused by the reader.
inline constexpr std::size_t gcPlistMaxDepth = 256;

// The XML document of the value, UTF-8, with no white space between its elements.
std::string WritePropertyList(const PlistValue_t& value);
// Reads a whole document. Only the XML declaration, a document type declaration without
// an internal subset, comments, the five predefined entities and character references
// are accepted around the elements; nothing is fetched. Throws PropertyListError_t.
PlistValue_t ReadPropertyList(const std::string& document);
} // namespace win
