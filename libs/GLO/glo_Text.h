#pragma once
// Everyday helpers on wide text: byte budgets, trims, tokenizers, replacement and the edit
// distance.

#include "WIN/win_Encoding.h"

#include <cstddef>
#include <string>
#include <vector>

namespace glo
{
// The byte length of the text converted to the encoding (glo::string).
std::size_t SizeInBytes(const std::wstring& text, const win::StringEncoding_t& encoding);

// The longest beginning of the text whose encoded form fits maxBytes; a character is never
// split, and the result may be empty.
std::wstring TrimToByteLength(const std::wstring& text, const win::StringEncoding_t& encoding,
                              std::size_t maxBytes);

// Removes the leading and trailing characters that occur in characters.
std::wstring Trim(const std::wstring& text, const std::wstring& characters);

// Trim with blank, carriage return, line feed and tab.
std::wstring TrimWhiteSpace(const std::wstring& text);

// From index start on, the characters that are not white space (glo::IsWhitespace), at most
// maxCount of them; empty when start lies beyond the text.
std::wstring SubStrNoSpaces(const std::wstring& text, std::size_t start, std::size_t maxCount,
                            const win::StringEncoding_t& encoding);

// The tokens between the characters of the delimiter set. Runs of delimiters count as one
// separator, delimiters at either end are ignored and no token is empty.
std::vector<std::wstring> StrTokenize(const std::wstring& text, const std::wstring& delimiters);
// The same tokens, through the Boost tokenizer.
std::vector<std::wstring> StrMultiDelimiterTokenize(const std::wstring& text,
                                                    const std::wstring& delimiters);

// A copy with every occurrence of from replaced by to, left to right without overlaps;
// inserted text is not searched again. An empty from leaves the text unchanged.
std::wstring StrReplaceOccurrences(const std::wstring& text, const std::wstring& from,
                                   const std::wstring& to);

// The edit distance with insertion, deletion and substitution costing 1, case-sensitive.
std::size_t LevenshteinDistance(const std::wstring& a, const std::wstring& b);
} // namespace glo
