/*
 * Checks text in place, without converting or copying it: IsUtf8 tries the quick ASCII test first
 * and walks the sequences only when that fails.
 */
#include "POI/poi_Utf8.h"

#include <cstdint>
#include <cstring>

namespace poi
{
bool IsAscii(std::string_view text)
{
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8)
    {
        std::uint64_t word = 0;
        // Copied because the text may not be aligned for a 64-bit load; the mask tests each byte's
        // top bit, so byte order does not matter.
        std::memcpy(&word, text.data() + i, sizeof word);
        if ((word & 0x8080808080808080ULL) != 0)
            return false;
    }
    // The last 0 to 7 bytes: a text of 13 leaves 5.
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

bool IsUtf8(std::string_view text)
{
    if (IsAscii(text))
        return true;
    const auto* byte = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* const end = byte + text.size();
    while (byte < end)
    {
        const unsigned char lead = *byte;
        if (lead < 0x80)
        {
            ++byte;
            continue;
        }
        // The length, and the range of the second byte that keeps the form shortest, off the
        // surrogates and within U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF)
            length = 2;
        else if (lead >= 0xE0 && lead <= 0xEF)
        {
            length = 3;
            // E0 80 80 would be overlong, so E0 needs A0 or more; ED A0 80 would be U+D800, so ED
            // stops at 9F.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        }
        else if (lead >= 0xF0 && lead <= 0xF4)
        {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return false;
        // The length is tested first, which keeps byte[1] and the loop below from reading past the
        // end.
        if (static_cast<std::size_t>(end - byte) < length || byte[1] < low || byte[1] > high)
            return false;
        for (std::size_t k = 2; k < length; ++k)
            if ((byte[k] & 0xC0) != 0x80)
                return false;
        byte += length;
    }
    return true;
}
} // namespace poi
