/*
 * Offers approximate text matching and the string clean-up around it. The edit distance works on
 * copies and can drop separators from them first, while the search scans the text with one bit
 * mask for each allowed error count. Stripping, tokenizing and trimming change the caller's text
 * in place. All of it works on single bytes, so a multi-byte character counts as several.
 */
#include "UNT/MDB/core/mdb_Fuzzy.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace
{
bool FuzzyIsSeparator(char c)
{
    // strchr also finds the terminating zero of its string, so the zero byte has to be excluded.
    return std::strchr(" -.'\"()#&", c) != nullptr && c != '\0';
}

bool FuzzyIsTokenBreak(char c)
{
    return c == ' ' || c == ',' || c == ';';
}

// The text, stripped when asked; a copy of any length.
std::string FuzzyOperand(const char* text, bool strip)
{
    std::string s(text);
    if (strip)
        s.erase(std::remove_if(s.begin(), s.end(), FuzzyIsSeparator), s.end());
    return s;
}

// The search uses bits 0 to m of a 32-bit word for a pattern of m bytes, which leaves room for 31.
constexpr std::size_t gcFuzzyMaxPattern = 31;
} // namespace

int mdb_fzy_strip_whitespace(char* text)
{
    if (text == nullptr)
        return 0;
    // The write position never passes the read position, so no second buffer is needed. "C.
    // St-John" becomes "CStJohn".
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in)
        if (!FuzzyIsSeparator(*in))
            *out++ = *in;
    *out = '\0';
    return 0;
}

// A result above the limit says only that the limit was passed and need not be the true distance.
// When an operand is empty the limit is not consulted and the other's length is returned.
int mdb_fzy_get_edit_distance(const char* a, bool strip_a, const char* b, bool strip_b,
                              std::size_t limit, std::size_t* distance)
{
    if (a == nullptr || b == nullptr || distance == nullptr)
        return 1;
    try
    {
        const std::string left = FuzzyOperand(a, strip_a);
        const std::string right = FuzzyOperand(b, strip_b);
        if (left.empty() || right.empty())
        {
            *distance = left.size() + right.size();
            return 0;
        }
        const std::string& shorter = left.size() <= right.size() ? left : right;
        const std::string& longer = left.size() <= right.size() ? right : left;
        // The length difference is a lower bound of the distance: "abc" and "abcdef" with a limit
        // of 2 give 3 without a table.
        if (longer.size() - shorter.size() > limit)
        {
            *distance = limit + 1;
            return 0;
        }
        // Two columns of the table, filled column by column over the longer text; a column
        // whose smallest cell is above the limit ends the work with that cell.
        std::vector<std::size_t> previous(shorter.size() + 1);
        std::vector<std::size_t> current(shorter.size() + 1);
        for (std::size_t i = 0; i <= shorter.size(); ++i)
            previous[i] = i;
        for (std::size_t j = 1; j <= longer.size(); ++j)
        {
            current[0] = j;
            std::size_t smallest = j;
            for (std::size_t i = 1; i <= shorter.size(); ++i)
            {
                // The three candidates are a byte missing from either text, at one each, and a
                // replacement, which is free when the bytes agree.
                const std::size_t replace =
                    previous[i - 1] + (shorter[i - 1] == longer[j - 1] ? 0 : 1);
                current[i] = std::min({previous[i] + 1, current[i - 1] + 1, replace});
                smallest = std::min(smallest, current[i]);
            }
            // The smallest cell of a column never falls in later columns, so the final distance
            // could not come back under the limit.
            if (smallest > limit)
            {
                *distance = smallest;
                return 0;
            }
            previous.swap(current);
        }
        *distance = previous[shorter.size()];
        return 0;
    }
    catch (const std::bad_alloc&)
    {
        return 1;
    }
}

// Returns the place of the first match with at most k errors, or null; errors is written only on a
// match. Searching "a cut" for "cat" with k = 1 gives the address of "cut" and 1 error.
const char* mdb_fzy_grep(const char* text, const char* pattern, std::uint32_t k,
                         std::uint32_t* errors)
{
    if (text == nullptr || pattern == nullptr)
        return nullptr;
    const std::size_t m = std::strlen(pattern);
    if (m == 0)
    {
        if (errors != nullptr)
            *errors = 0;
        return text;
    }
    if (m > gcFuzzyMaxPattern)
        return nullptr;
    std::uint32_t mask[256];
    // Bits are inverted: a clear bit i means that the byte equals pattern byte i.
    std::fill(std::begin(mask), std::end(mask), ~std::uint32_t{0});
    for (std::size_t i = 0; i < m; ++i)
        mask[static_cast<unsigned char>(pattern[i])] &= ~(std::uint32_t{1} << i);
    std::vector<std::uint32_t> r;
    try
    {
        // In row j a clear bit i means that the first i pattern bytes match up to here with at
        // most j errors. Bit 0, the empty prefix, starts clear, and each shift clears it again, so
        // a match can begin at any byte.
        r.assign(std::size_t{k} + 1, ~std::uint32_t{1});
    }
    catch (const std::bad_alloc&)
    {
        return nullptr;
    }
    const std::uint32_t end_bit = std::uint32_t{1} << m;
    for (std::size_t at = 0; text[at] != '\0'; ++at)
    {
        const std::uint32_t bits = mask[static_cast<unsigned char>(text[at])];
        std::uint32_t before = r[0];
        r[0] = (r[0] | bits) << 1;
        for (std::size_t j = 1; j <= k; ++j)
        {
            // The old row is saved before it is overwritten: the next row needs the state from
            // before this byte, since a replaced byte moves a prefix of row j - 1 on into row j.
            const std::uint32_t old = r[j];
            r[j] = ((((bits << 1) & bits) | old) & before) << 1;
            before = old;
        }
        if ((r[k] & end_bit) != 0)
            continue;
        if (errors != nullptr)
        {
            std::uint32_t j = 0;
            // Row k is known to have the bit clear, so the loop ends there at the latest and finds
            // the smallest error count.
            while ((r[j] & end_bit) != 0)
                ++j;
            *errors = j;
        }
        // Every step shifts by one from bit 0, so bit m clears after m bytes at the earliest.
        return text + (at + 1 - m);
    }
    return nullptr;
}

// The tokens point into the text, which is cut up with zero bytes, so it must outlive them. Both
// outputs get the same array, which the caller releases with free.
int mdb_fzy_tokenize_string(char* text, char*** tokens, char*** block, std::uint32_t* count)
{
    if (text == nullptr || tokens == nullptr || block == nullptr || count == nullptr)
        return 1;
    *tokens = *block = nullptr;
    *count = 0;
    if (*text == '\0')
        return 0;
    // An upper bound of the token count: a leading or trailing break adds a slot that stays null.
    // Text made only of breaks still allocates an array, with a count of 0.
    std::size_t slots = 1;
    for (const char* c = text; *c != '\0'; ++c)
        if (FuzzyIsTokenBreak(*c) && !FuzzyIsTokenBreak(c[1]))
            ++slots;
    auto** array = static_cast<char**>(std::calloc(slots, sizeof(char*)));
    if (array == nullptr)
        return 1;
    *tokens = *block = array;
    char* rest = nullptr;
    for (char* token = strtok_r(text, " ,;", &rest); token != nullptr;
         token = strtok_r(nullptr, " ,;", &rest))
        array[(*count)++] = token;
    return 0;
}

int mdb_fzy_trim_string(char* text, std::size_t* length)
{
    if (text == nullptr || length == nullptr)
        return 1;
    std::size_t n = std::strlen(text);
    // The end is trimmed first, so text made only of spaces reaches n = 0 and the leading loop
    // does not run.
    while (n > 0 && text[n - 1] == ' ')
        --n;
    std::size_t lead = 0;
    while (lead < n && text[lead] == ' ')
        ++lead;
    // The ranges may overlap, which memmove allows. For "  ab " n is 4 and lead 2, so two bytes
    // move to the front.
    std::memmove(text, text + lead, n - lead);
    text[n - lead] = '\0';
    *length = n - lead;
    return 0;
}
