#pragma once
// The parser library's UTF-16 texts and their conversion to and from the code base's wide
// text (UTF-32).

#include "GLO/glo_Optional.h"

#include <xercesc/util/XercesDefs.hpp>

#include <string>

namespace xml
{
using XercesString_t = std::basic_string<XMLCh>;

// Up to the first zero unit; a null pointer gives the empty text. A surrogate pair becomes
// one character; a lone surrogate is kept as it is, so that the round trip is exact.
std::wstring XercesToWide(const XMLCh* text);
std::wstring XercesToWide(const XercesString_t& text);

// Up to the first zero character; a null pointer gives the empty text. A character above
// U+FFFF becomes a surrogate pair; a value above U+10FFFF keeps its low 16 bits.
XercesString_t WideToXerces(const wchar_t* text);
XercesString_t WideToXerces(const std::wstring& text);

// A UTF-16 text that may be absent, as the library gives namespaces and prefixes.
class OptXercesString_t
{
public:
    OptXercesString_t() = default;
    OptXercesString_t(const XercesString_t& text) : mText(text) {}
    // Absent for a null pointer.
    OptXercesString_t(const XMLCh* text);

    bool IsKnown() const { return mText.IsKnown(); }
    // The text must be present.
    const XercesString_t& Value() const { return mText.Value(); }
    // The text for the library's calls, null when absent.
    const XMLCh* Get() const { return mText.IsKnown() ? mText.Value().c_str() : nullptr; }

private:
    glo::Optional_t<XercesString_t> mText;
};
} // namespace xml
