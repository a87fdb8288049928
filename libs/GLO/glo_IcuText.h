#pragma once
// Wide text to and from ICU strings; included by sources only, to keep ICU out of the headers.

#include <string>
#include <unicode/unistr.h>

namespace glo::detail
{
// False when the text holds a value that is no Unicode code point (a surrogate or a value
// above U+10FFFF); the output is then left empty.
bool ToIcu(const std::wstring& text, icu::UnicodeString& out);

std::wstring FromIcu(const icu::UnicodeString& text);
} // namespace glo::detail
