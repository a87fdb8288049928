#pragma once
// A Bloom table over place names with one hash per key: every key marks one 4-bit cell (two
// a byte, the even cell in the high nibble), and cells only gain bits. A name is cut into
// words at the delimiters below and hashed as a chain, so every leading run of its words
// marks a cell of its own (level 1) and the whole name marks the last one (level 3); the
// country a name was fed with sets bit 2 of the cell of its hash XOR the name's chain. The
// trimmed search index carries the city, state and country filters made here.
//
// Cell bits: 0-1 the match level (0 nothing, 1 a leading run of words, 3 a whole name), 2
// the country match, 3 always 0. Failures are mdr::Exception_t with a message.

#include "MIC/MDR/mdr_Exception.h"

#include <cstdint>
#include <cstdio>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace mdr
{
class bloom_filter_t
{
public:
    // The word delimiters (comma, blank, hyphen, apostrophe, slash, full stop, ampersand,
    // backslash, double quote): the trimmed index stores them so that a device cuts typed text
    // the same way.
    static const char m_delim_str[10];
    // Removed to hash the joined-up second form of a name.
    static const char m_punc_str[3];

    // An empty filter of 2^bits cells (mask 2^bits - 1, 2^(bits - 1) bytes); bits 0 means the
    // city default. Above 32: "Bloom filter bit size is too large"; no memory: "Out of memory".
    explicit bloom_filter_t(unsigned long bits);

    static unsigned get_default_city_mask_sz() { return 23; }
    static unsigned get_default_state_mask_sz() { return 17; }
    static unsigned get_default_cntry_mask_sz() { return 17; }

    // Marks a name twice: without its hyphens and apostrophes, then as it stands. Both texts
    // are in the map's own encoding, hashed byte for byte without any folding. Returns the
    // word count of name (one more than its delimiters).
    std::uint32_t process_string(std::string_view name, std::string_view country);
    // Marks one form of a name; returns its word count.
    std::uint32_t process_string_ex(std::string_view text, std::string_view country);

    // The djb2 hash (5381, then h * 33 + byte) of the text, masked.
    std::uint32_t hash(std::string_view text) const;
    // Raises the cell's match level to level (1 or 3); a cell outside the filter is ignored.
    void set_hash_bits(std::uint32_t cell, std::uint8_t level);
    // Sets the cell's country bit; outside the filter it throws.
    void set_country_match_bit(std::uint32_t cell);
    // The byte of the cell (cell >> 1) and its nibble's shift (4 even, 0 odd); false (shift
    // untouched) when the byte lies outside the filter.
    bool get_byte_shift_numbers(std::uint32_t cell, std::uint32_t& byte,
                                std::uint32_t& shift) const;

    // Writes the cell array and nothing else; returns its byte count. The caller checks the
    // stream.
    std::uint32_t to_file(std::ostream& stream) const;
    // The same onto a FILE stream; a null stream or a short write: "Cannot write Bloom filter
    // to file".
    std::uint32_t to_file(std::FILE* file) const;

    // Whether name is a country name whose three-letter code is code (bytes compared exactly).
    bool check_country_abbrev(const std::string& name, const std::string& code) const;

    std::uint32_t mask() const { return m_hash_mask; }
    std::uint32_t byte_count() const { return m_byte_count; }
    const std::vector<std::uint8_t>& cells() const { return m_cells; }

private:
    // process_string_ex with the country's hash already taken (has_country: it is not empty);
    // *punctuated tells whether the text holds a hyphen or apostrophe.
    std::uint32_t mark_words(std::string_view text, bool has_country, std::uint32_t country_hash,
                             bool* punctuated);

    std::vector<std::uint8_t> m_cells;
    std::uint32_t m_hash_mask = 0;
    std::uint32_t m_byte_count = 0;
    // The joined-up form of the name being marked, kept to spare an allocation per name.
    std::string m_joined;
    // The country of the last name and its hash.
    std::string m_country;
    std::uint32_t m_country_hash = 0;
};
} // namespace mdr
