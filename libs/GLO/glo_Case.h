#pragma once
// Unicode case mapping under the neutral (root) locale: no language-specific rules, and the
// length may change («ß» upper-cases to «SS»). Narrow text is read and written in the given
// encoding, lossily where a mapped character has no form in it; the encoding of the wide
// forms is not used. Text that cannot be converted comes back unchanged.

#include "WIN/win_Encoding.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace glo
{
std::string tolowerstr(const std::string& text, const win::StringEncoding_t& encoding);
std::string toupperstr(const std::string& text, const win::StringEncoding_t& encoding);
std::wstring tolowerstr(const std::wstring& text, const win::StringEncoding_t& encoding);
std::wstring toupperstr(const std::wstring& text, const win::StringEncoding_t& encoding);

// The first character of the mapped character; when the mapping is empty, to_lower gives
// the character itself and to_upper gives NUL.
char to_lower(char c, const win::StringEncoding_t& encoding);
char to_upper(char c, const win::StringEncoding_t& encoding);
wchar_t to_lower(wchar_t c, const win::StringEncoding_t& encoding);
wchar_t to_upper(wchar_t c, const win::StringEncoding_t& encoding);

// Lower-cases a range of char or wchar_t in place, mapped as one text: the first
// (last - first) characters of the result overwrite the range; a shorter result leaves
// the rest of the range as it was.
template <typename Iterator>
void to_lower(Iterator first, Iterator last, const win::StringEncoding_t& encoding)
{
    using Char_t = std::iter_value_t<Iterator>;
    const std::basic_string<Char_t> lower =
        tolowerstr(std::basic_string<Char_t>(first, last), encoding);
    const auto count =
        std::min<std::size_t>(static_cast<std::size_t>(std::distance(first, last)), lower.size());
    std::copy_n(lower.begin(), count, first);
}
} // namespace glo
