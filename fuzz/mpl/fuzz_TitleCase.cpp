// Title-cases arbitrary bytes as a 1252 label and as a UTF-8 label through the narrow forms.
// Nothing may crash or touch a byte beyond the text; a text keeps its byte length, and valid
// UTF-8 stays valid UTF-8.
#include "fuzz_Target.h"

#include "MPL/labels/mpl_TitleCase.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
bool TitleCaseFuzzValidUtf8(const char* text, std::size_t length)
{
    std::size_t i = 0;
    while (i < length)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t n = 0;
        std::uint32_t value = 0;
        if (lead < 0x80)
            n = 1, value = lead;
        else if ((lead & 0xE0) == 0xC0)
            n = 2, value = lead & 0x1F;
        else if ((lead & 0xF0) == 0xE0)
            n = 3, value = lead & 0x0F;
        else if ((lead & 0xF8) == 0xF0)
            n = 4, value = lead & 0x07;
        else
            return false;
        if (i + n > length)
            return false;
        for (std::size_t k = 1; k < n; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = value << 6 | (next & 0x3F);
        }
        static constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (value < least[n] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        i += n;
    }
    return true;
}
} // namespace

KELVANE_FUZZ_TARGET(TitleCase, data, size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t length = strnlen(input.c_str(), size);
    for (const win::StringEncoding_t encoding :
         {win::EncodingOfWindowsCodePage(1252), win::Utf8Encoding()})
    {
        // A guard byte after the terminator shows a write beyond the text.
        std::vector<char> text(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(length));
        text.push_back('\0');
        text.push_back('\x5A');
        mpl::TitleCase(text.data(), encoding);
        if (text[length] != '\0' || text[length + 1] != '\x5A')
            std::abort();
        // The sized form stops at its capacity, with or without a NUL inside it.
        std::vector<char> sized(input.begin(), input.end());
        mpl::TitleCase(sized.data(), encoding, static_cast<unsigned>(sized.size()));
        if (size > length &&
            std::memcmp(sized.data() + length, input.data() + length, size - length) != 0)
            std::abort();
        if (encoding == win::Utf8Encoding() && TitleCaseFuzzValidUtf8(input.data(), length))
        {
            const std::size_t resultLength = strnlen(text.data(), length);
            if (!TitleCaseFuzzValidUtf8(text.data(), resultLength) ||
                (length > 0 && std::memcmp(text.data(), sized.data(), length) != 0))
                std::abort();
            for (std::size_t i = resultLength; i < length; ++i)
                if (text[i] != '\0')
                    std::abort();
        }
    }
    return 0;
}
