/*
 * Measures, trims, splits, replaces and compares wide text without changing its arguments: each
 * function returns a new value and keeps no state between calls. The byte-related ones rely on
 * glo::string, so their sizes are those of the text as it would really be written, replacement
 * characters included.
 */
#include "GLO/glo_Text.h"

#include "GLO/glo_CharClass.h"
#include "GLO/glo_String.h"

#include <algorithm>
#include <boost/tokenizer.hpp>

namespace glo
{
std::size_t SizeInBytes(const std::wstring& text, const win::StringEncoding_t& encoding)
{
    return string(text, encoding).size();
}

std::wstring TrimToByteLength(const std::wstring& text, const win::StringEncoding_t& encoding,
                              std::size_t maxBytes)
{
    // First bound of one byte per character, then one character less per pass, with the rest
    // encoded again each time. "äöü" with 3 bytes in UTF-8 goes from 6 to 4 to 2 bytes and leaves
    // "ä".
    std::wstring candidate = text.substr(0, maxBytes);
    while (SizeInBytes(candidate, encoding) > maxBytes)
        candidate.pop_back();
    return candidate;
}

std::wstring Trim(const std::wstring& text, const std::wstring& characters)
{
    const std::size_t last = text.find_last_not_of(characters);
    // True for an empty text and for one made up wholly of the given characters. Past this test
    // first is sure to be found and is not beyond last.
    if (last == std::wstring::npos)
        return {};
    const std::size_t first = text.find_first_not_of(characters);
    return text.substr(first, last - first + 1);
}

std::wstring TrimWhiteSpace(const std::wstring& text)
{
    return Trim(text, L" \r\n\t");
}

std::wstring SubStrNoSpaces(const std::wstring& text, std::size_t start, std::size_t maxCount,
                            const win::StringEncoding_t& encoding)
{
    std::wstring out;
    // start counts every character of the text, maxCount only the kept ones: "a b c" from 1 with
    // at most 2 gives "bc".
    for (std::size_t i = start; i < text.size() && out.size() < maxCount; ++i)
    {
        if (!IsWhitespace(text[i], encoding))
            out.push_back(text[i]);
    }
    return out;
}

std::vector<std::wstring> StrTokenize(const std::wstring& text, const std::wstring& delimiters)
{
    std::vector<std::wstring> tokens;
    std::size_t first = text.find_first_not_of(delimiters);
    while (first != std::wstring::npos)
    {
        const std::size_t end = text.find_first_of(delimiters, first);
        tokens.push_back(
            text.substr(first, end == std::wstring::npos ? std::wstring::npos : end - first));
        // When the last token reached the end of the text, end is npos; the search from there
        // finds nothing and the loop stops.
        first = text.find_first_not_of(delimiters, end);
    }
    return tokens;
}

std::vector<std::wstring> StrMultiDelimiterTokenize(const std::wstring& text,
                                                    const std::wstring& delimiters)
{
    using Separator_t = boost::char_separator<wchar_t>;
    using Tokenizer_t = boost::tokenizer<Separator_t, std::wstring::const_iterator, std::wstring>;
    // The empty second argument means that no delimiter is returned as a token of its own.
    const Tokenizer_t tokenizer(text,
                                Separator_t(delimiters.c_str(), L"", boost::drop_empty_tokens));
    return {tokenizer.begin(), tokenizer.end()};
}

std::wstring StrReplaceOccurrences(const std::wstring& text, const std::wstring& from,
                                   const std::wstring& to)
{
    // An empty from would match at done again and again without moving on, and the loop would not
    // end.
    if (from.empty())
        return text;
    // Built by appending: replacing in place would move the rest of the text at every match.
    std::wstring out;
    out.reserve(text.size());
    std::size_t done = 0;
    for (std::size_t p = text.find(from); p != std::wstring::npos; p = text.find(from, done))
    {
        out.append(text, done, p - done);
        out += to;
        // Searching on from the end of the match rules out overlaps: "aaa" with "aa" replaced by
        // "b" gives "ba".
        done = p + from.size();
    }
    out.append(text, done, std::wstring::npos);
    return out;
}

std::size_t LevenshteinDistance(const std::wstring& a, const std::wstring& b)
{
    // Two rows of the distance table suffice: previous[j] is the distance from the first i - 1
    // characters of a to the first j of b, current[j] the same for i characters.
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
    {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j)
        {
            const std::size_t substitution = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({substitution, previous[j] + 1, current[j - 1] + 1});
        }
        // The finished row is now in previous, which is why the result is read there; with an
        // empty a it is still the starting row, giving b.size().
        std::swap(previous, current);
    }
    return previous[b.size()];
}
} // namespace glo
