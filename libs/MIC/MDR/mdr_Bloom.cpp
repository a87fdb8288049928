#include "MIC/MDR/mdr_Bloom.h"

#include <algorithm>
#include <cinttypes>
#include <iterator>
#include <new>
#include <ostream>
#include <utility>

namespace
{
// Country names as the maps spell them (some with U+FFFD in place of a letter) and their
// ISO 3166-1 alpha-3 codes.
const std::pair<const char*, const char*> gcBloomCountryAbbrevs[] = {
    {"ARUBA", "ABW"},
    {"ALBANIA", "ALB"},
    {"SHQIP\xEF\xBF\xBD"
     "RIA",
     "ALB"},
    {"ANDORRA", "AND"},
    {"AUSTRALIA", "AUS"},
    {"AUSTRIA", "AUT"},
    {"\xEF\xBF\xBD"
     "STERREICH",
     "AUT"},
    {"BELGI\xEF\xBF\xBD", "BEL"},
    {"BELGIUM", "BEL"},
    {"BALGARIYA", "BGR"},
    {"BULGARIA", "BGR"},
    {"BOSNA I HERCEGOVINA", "BIH"},
    {"BOSNIA AND HERZEGOVINA", "BIH"},
    {"BELARUS", "BLR"},
    {"BELARUS'", "BLR"},
    {"CANADA", "CAN"},
    {"SCHWEIZ", "CHE"},
    {"SWITZERLAND", "CHE"},
    {"CESKA REPUBLIKA", "CZE"},
    {"CZECH REPUBLIC", "CZE"},
    {"DEUTSCHLAND", "DEU"},
    {"GERMANY", "DEU"},
    {"DANMARK", "DNK"},
    {"DENMARK", "DNK"},
    {"ESPA\xEF\xBF\xBD"
     "A",
     "ESP"},
    {"SPAIN", "ESP"},
    {"EESTI", "EST"},
    {"ESTONIA", "EST"},
    {"FINLAND", "FIN"},
    {"SUOMI", "FIN"},
    {"FRANCE", "FRA"},
    {"CHANNEL ISLANDS", "GBR"},
    {"ENGLAND", "GBR"},
    {"NORTHERN IRELAND", "GBR"},
    {"SCOTLAND", "GBR"},
    {"UNITED KINGDOM", "GBR"},
    {"WALES", "GBR"},
    {"GIBRALTAR", "GIB"},
    {"ELLADA", "GRC"},
    {"GREECE", "GRC"},
    {"CROATIA", "HRV"},
    {"HRVATSKA", "HRV"},
    {"HUNGARY", "HUN"},
    {"MAGYARORSZ\xEF\xBF\xBD"
     "G",
     "HUN"},
    {"ISLE OF MAN", "IMN"},
    {"IRELAND", "IRL"},
    {"ICELAND", "ISL"},
    {"ITALIA", "ITA"},
    {"ITALY", "ITA"},
    {"LIECHTENSTEIN", "LIE"},
    {"LIETUVA", "LTU"},
    {"LITHUANIA", "LTU"},
    {"LUXEMBOURG", "LUX"},
    {"LUXEMBURG", "LUX"},
    {"LATVIJA", "LVA"},
    {"LATVIA", "LVA"},
    {"MOROCCO", "MAR"},
    {"MONACO", "MCO"},
    {"MOLDOVA", "MDA"},
    {"MEXICO", "MEX"},
    {"MACEDONIA", "MKD"},
    {"MAKEDONIJA", "MKD"},
    {"NORGE", "NOR"},
    {"NORWAY", "NOR"},
    {"NEDERLAND", "NLD"},
    {"NETHERLANDS", "NLD"},
    {"NEW ZEALAND", "NZL"},
    {"POLAND", "POL"},
    {"POLSKA", "POL"},
    {"PUERTO RICO", "PRI"},
    {"PORTUGAL", "PRT"},
    {"ROMANIA", "ROU"},
    {"RUSSIAN FEDERATION", "RUS"},
    {"SAUDI ARABIA", "SAU"},
    {"SERBIA AND MONTENEGRO", "SCG"},
    {"SRBIJA I CRNA GORA", "SCG"},
    {"SAN MARINO", "SMR"},
    {"SLOVAK REPUBLIC", "SVK"},
    {"SLOVAKIA", "SVK"},
    {"SLOVENSKA REPUBLIKA", "SVK"},
    {"SLOVENIA", "SVN"},
    {"SLOVENIJA", "SVN"},
    {"SVERIGE", "SWE"},
    {"SWEDEN", "SWE"},
    {"THAILAND", "THA"},
    {"TURKEY", "TUR"},
    {"UKRAINE", "UKR"},
    {"UKRAYINA", "UKR"},
    {"UNITED STATES", "USA"},
    {"STATO DELLA CITT\xEF\xBF\xBD"
     " DEL VATICANO",
     "VAT"},
    {"VATICAN CITY", "VAT"},
};

// What each byte is to a name: bit 0 a word delimiter (m_delim_str), bit 1 punctuation that
// the joined form drops (m_punc_str).
struct BloomByteKinds_t
{
    std::uint8_t kind[256] = {};
    BloomByteKinds_t()
    {
        for (const char* c = mdr::bloom_filter_t::m_delim_str; *c != '\0'; ++c)
            kind[static_cast<std::uint8_t>(*c)] |= 1;
        for (const char* c = mdr::bloom_filter_t::m_punc_str; *c != '\0'; ++c)
            kind[static_cast<std::uint8_t>(*c)] |= 2;
    }
};
const BloomByteKinds_t gcBloomByteKinds;

// Kept out of line: names mark cells at a high rate.
[[noreturn, gnu::noinline, gnu::cold]] void BloomCellOutside(std::uint32_t cell)
{
    // The text as the filter has always written it ("08x" literally, then the cell).
    char text[64];
    std::snprintf(text, sizeof text, "Failed to set hash bit for: 08x%" PRIX32, cell);
    throw mdr::Exception_t(__FILE__, __LINE__, text);
}
} // namespace

namespace mdr
{
const char bloom_filter_t::m_delim_str[10] = {',', ' ', '-', '\'', '/', '.', '&', '\\', '"', '\0'};
const char bloom_filter_t::m_punc_str[3] = "-'";

bloom_filter_t::bloom_filter_t(unsigned long bits)
{
    if (bits > 32)
        throw Exception_t(__FILE__, __LINE__, "Bloom filter bit size is too large");
    if (bits == 0)
        bits = get_default_city_mask_sz();
    m_hash_mask = static_cast<std::uint32_t>((std::uint64_t{1} << bits) - 1);
    m_byte_count = static_cast<std::uint32_t>((m_hash_mask >> 1) + 1);
    try
    {
        m_cells.assign(m_byte_count, 0);
    }
    catch (const std::bad_alloc&)
    {
        throw Exception_t(__FILE__, __LINE__, "Out of memory");
    }
    m_country_hash = hash(m_country);
}

std::uint32_t bloom_filter_t::hash(std::string_view text) const
{
    std::uint32_t h = 5381;
    for (const char c : text)
        h = h * 33 + static_cast<std::uint8_t>(c);
    return h & m_hash_mask;
}

std::uint32_t bloom_filter_t::process_string(std::string_view name, std::string_view country)
{
    // Names come grouped by country: its hash is taken again only when it changes.
    if (country != m_country)
    {
        m_country.assign(country);
        m_country_hash = hash(country);
    }
    bool punctuated = false;
    const std::uint32_t words = mark_words(name, !country.empty(), m_country_hash, &punctuated);
    // Cells are only raised, so the order of the two forms does not matter; without a hyphen
    // or apostrophe the joined form is the name itself, whose cells are marked already.
    if (punctuated)
    {
        m_joined.assign(name);
        m_joined.erase(
            std::remove_if(m_joined.begin(), m_joined.end(),
                           [](char c) {
                               return (gcBloomByteKinds.kind[static_cast<std::uint8_t>(c)] & 2) !=
                                      0;
                           }),
            m_joined.end());
        mark_words(m_joined, !country.empty(), m_country_hash, &punctuated);
    }
    return words;
}

std::uint32_t bloom_filter_t::process_string_ex(std::string_view text, std::string_view country)
{
    bool punctuated = false;
    return mark_words(text, !country.empty(), hash(country), &punctuated);
}

std::uint32_t bloom_filter_t::mark_words(std::string_view text, bool has_country,
                                         std::uint32_t country_hash, bool* punctuated)
{
    // One pass: each word is hashed as it is read and ends at a delimiter, where it extends
    // the chain at level 1; empty words are skipped.
    std::uint32_t chain = 0;
    std::uint32_t words = 1;
    std::uint32_t h = 5381;
    bool in_word = false;
    std::uint8_t seen = 0;
    for (const char c : text)
    {
        const auto byte = static_cast<std::uint8_t>(c);
        const std::uint8_t kind = gcBloomByteKinds.kind[byte];
        seen |= kind;
        if ((kind & 1) == 0)
        {
            h = h * 33 + byte;
            in_word = true;
            continue;
        }
        ++words;
        if (in_word)
        {
            chain ^= h & m_hash_mask;
            set_hash_bits(chain, 1);
        }
        h = 5381;
        in_word = false;
    }
    // The remainder after the last delimiter completes the chain; a trailing delimiter leaves
    // the chain of the last word.
    if (in_word)
        chain ^= h & m_hash_mask;
    set_hash_bits(chain, 3);
    if (has_country)
        set_country_match_bit(country_hash ^ chain);
    *punctuated = (seen & 2) != 0;
    return words;
}

bool bloom_filter_t::get_byte_shift_numbers(std::uint32_t cell, std::uint32_t& byte,
                                            std::uint32_t& shift) const
{
    byte = cell >> 1;
    if (byte >= m_byte_count)
        return false;
    shift = (cell & 1) != 0 ? 0 : 4;
    return true;
}

void bloom_filter_t::set_hash_bits(std::uint32_t cell, std::uint8_t level)
{
    std::uint32_t byte = 0;
    std::uint32_t shift = 0;
    if (!get_byte_shift_numbers(cell, byte, shift))
        return;
    // Without a branch: the cells are hit at random, and a mispredicted test would hold up
    // the next name's cells.
    std::uint8_t& b = m_cells[byte];
    const std::uint32_t current = (b >> shift) & 3;
    const std::uint32_t raise = level > current ? std::uint32_t{level} << shift : 0;
    b = static_cast<std::uint8_t>(b | raise);
}

void bloom_filter_t::set_country_match_bit(std::uint32_t cell)
{
    std::uint32_t byte = 0;
    std::uint32_t shift = 0;
    if (!get_byte_shift_numbers(cell, byte, shift)) [[unlikely]]
        BloomCellOutside(cell);
    m_cells[byte] = static_cast<std::uint8_t>(m_cells[byte] | (4u << shift));
}

std::uint32_t bloom_filter_t::to_file(std::ostream& stream) const
{
    stream.write(reinterpret_cast<const char*>(m_cells.data()),
                 static_cast<std::streamsize>(m_cells.size()));
    return m_byte_count;
}

std::uint32_t bloom_filter_t::to_file(std::FILE* file) const
{
    if (file == nullptr || std::fwrite(m_cells.data(), 1, m_cells.size(), file) != m_cells.size())
        throw Exception_t(__FILE__, __LINE__, "Cannot write Bloom filter to file");
    return m_byte_count;
}

bool bloom_filter_t::check_country_abbrev(const std::string& name, const std::string& code) const
{
    return std::any_of(std::begin(gcBloomCountryAbbrevs), std::end(gcBloomCountryAbbrevs),
                       [&](const auto& entry)
                       { return name == entry.first && code == entry.second; });
}
} // namespace mdr
