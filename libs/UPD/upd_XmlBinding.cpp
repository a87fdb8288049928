#include "UPD/upd_XmlBinding.h"

#include "GPXEX/gpxex_SchemaHost.h"
#include "XML/xml_Exception.h"

#include <xercesc/dom/DOMNode.hpp>

#include <array>

namespace upd
{
namespace
{
template <std::size_t N>
bool IsOneOf(const std::wstring& text, const std::array<const wchar_t*, N>& values)
{
    for (const wchar_t* value : values)
        if (text == value)
            return true;
    return false;
}
} // namespace

xml::XercesString_t SchemaNamespace(const std::wstring& path)
{
    return xml::WideToXerces(gpxex::gcSchemaHost + path);
}

bool PartNumberRule_t::Accepts(const std::wstring& text)
{
    return xml::MatchesPattern(text, L"[\\p{Lu}\\d]{3}-[\\p{Lu}\\d]{5}-[\\p{Lu}\\d]{2}");
}

bool BuildTypeRule_t::Accepts(const std::wstring& text)
{
    return IsOneOf(text, std::array{L"Internal", L"Alpha", L"Beta", L"Release"});
}

bool TransferTypeRule_t::Accepts(const std::wstring& text)
{
    return IsOneOf(text, std::array{L"Serial", L"USB", L"Card"});
}

bool NonEmptyRule_t::Accepts(const std::wstring& text)
{
    return !text.empty();
}
} // namespace upd
