#pragma once
// Tolerant matching of 8-bit, NUL-terminated names: an edit distance with an early cut-off, a
// separator stripper, a bit-parallel approximate substring search, a tokenizer and a blank
// trimmer. Bytes are compared exactly (case matters). Statuses: 0 success, 1 failure (a null
// argument, memory that cannot be had). Nothing here throws.
//
// Texts of any length are handled: the stripped copies and the lengths are not cut to a
// fixed buffer or to 8 bits.

#include <cstddef>
#include <cstdint>

// Removes every blank, '-', '.', apostrophe, double quote, '(', ')', '#' and '&' from text in
// place. Always 0 (a null text is left alone).
int mdb_fzy_strip_whitespace(char* text);

// The Levenshtein distance (insert, delete and replace cost 1 each) between a and b, each
// stripped first as mdb_fzy_strip_whitespace does when its flag is set. Above the limit the
// work stops early and *distance is some value above the limit (limit + 1 when the lengths
// alone differ by more). 1 for a null argument or when the work table cannot be allocated.
int mdb_fzy_get_edit_distance(const char* a, bool strip_a, const char* b, bool strip_b,
                              std::size_t limit, std::size_t* distance);

// The start of the first place in text where pattern matches with at most k errors, or null
// (also for a pattern longer than 31 bytes or when memory runs out). An empty pattern gives
// text itself. *errors (when given) gets the least error count that matched there.
const char* mdb_fzy_grep(const char* text, const char* pattern, std::uint32_t k,
                         std::uint32_t* errors);

// Splits text in place at blanks, commas and semicolons (empty tokens are skipped) into an
// array of token pointers, which is also returned as *block for the caller to free (free()).
// An empty text gives a null array and a count of 0.
int mdb_fzy_tokenize_string(char* text, char*** tokens, char*** block, std::uint32_t* count);

// Removes leading and trailing blanks of text in place and gives its new length; with a null
// length (or text) nothing changes and the result is 1.
int mdb_fzy_trim_string(char* text, std::size_t* length);
