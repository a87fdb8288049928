/*
 * Converts between UTF-16 and wide text in which one character holds a whole code point. The
 * public overloads turn null into the empty text, measure up to the first zero and pass on to one
 * of two loops. The string overloads go through c_str() and therefore also stop at an embedded
 * zero.
 */
#include "XML/xml_XercesString.h"

#include "GLO/glo_String.h"

namespace xml
{
namespace
{
std::wstring ToWide(const XMLCh* text, std::size_t length)
{
    std::wstring wide;
    wide.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
    {
        // The length test comes before the look at the next unit, so a high surrogate in last
        // place is copied alone.
        if (glo::IsHighSurrogate(text[i]) && i + 1 < length && glo::IsLowSurrogate(text[i + 1]))
        {
            wide.push_back(static_cast<wchar_t>(glo::CombineSurrogates(text[i], text[i + 1])));
            ++i;
        }
        else
            wide.push_back(static_cast<wchar_t>(text[i]));
    }
    return wide;
}

XercesString_t ToXerces(const wchar_t* text, std::size_t length)
{
    XercesString_t utf16;
    utf16.reserve(length);
    for (std::size_t i = 0; i < length; ++i)
    {
        const auto c = static_cast<std::uint32_t>(text[i]);
        if (c >= 0x10000 && c <= 0x10FFFF)
        {
            // U+1F600 leaves 0xF600 after the subtraction: its upper bits 0x3D give 0xD83D, its
            // low ten bits 0x200 give 0xDE00.
            utf16.push_back(static_cast<XMLCh>(0xD800 + ((c - 0x10000) >> 10)));
            utf16.push_back(static_cast<XMLCh>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        }
        else
            utf16.push_back(static_cast<XMLCh>(c & 0xFFFF));
    }
    return utf16;
}
} // namespace

std::wstring XercesToWide(const XMLCh* text)
{
    return text ? ToWide(text, std::char_traits<XMLCh>::length(text)) : std::wstring();
}

std::wstring XercesToWide(const XercesString_t& text)
{
    return XercesToWide(text.c_str());
}

XercesString_t WideToXerces(const wchar_t* text)
{
    return text ? ToXerces(text, std::char_traits<wchar_t>::length(text)) : XercesString_t();
}

XercesString_t WideToXerces(const std::wstring& text)
{
    return WideToXerces(text.c_str());
}

OptXercesString_t::OptXercesString_t(const XMLCh* text)
{
    if (text)
        mText = XercesString_t(text);
}
} // namespace xml
