#include "DSK/dsk_PartNumber.h"

#include "GLO/glo_Exception.h"

#include <algorithm>

namespace dsk
{
namespace
{
constexpr wchar_t gcPartNumberFirstChar = 0x20;
constexpr wchar_t gcPartNumberLastChar = 0x5F;
} // namespace

void PackString(const std::wstring& text, std::uint8_t* packed)
{
    if (text.size() > gcPartNumberLength)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"Part number longer than 12 characters");
    const bool storable = std::all_of(
        text.begin(), text.end(),
        [](wchar_t c) { return c >= gcPartNumberFirstChar && c <= gcPartNumberLastChar; });
    if (!storable)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"Part number character cannot be stored");
    std::fill(packed, packed + gcPackedPartNumberSize, std::uint8_t{0});
    for (std::size_t group = 0; group < 3; ++group)
    {
        std::uint32_t bits = 0;
        for (std::size_t k = 0; k < 4; ++k)
        {
            const std::size_t at = group * 4 + k;
            const std::uint32_t value =
                at < text.size() ? static_cast<std::uint32_t>(text[at] - gcPartNumberFirstChar) : 0;
            bits |= value << (18 - 6 * k);
        }
        packed[8 - 3 * group] = static_cast<std::uint8_t>(bits >> 16);
        packed[7 - 3 * group] = static_cast<std::uint8_t>(bits >> 8);
        packed[6 - 3 * group] = static_cast<std::uint8_t>(bits);
    }
}

std::wstring UnpackString(const std::uint8_t* packed)
{
    std::wstring text;
    for (std::size_t group = 0; group < 3; ++group)
    {
        const std::uint32_t bits = (std::uint32_t{packed[8 - 3 * group]} << 16) |
                                   (std::uint32_t{packed[7 - 3 * group]} << 8) |
                                   packed[6 - 3 * group];
        for (std::size_t k = 0; k < 4; ++k)
            text += static_cast<wchar_t>(((bits >> (18 - 6 * k)) & 0x3F) + gcPartNumberFirstChar);
    }
    return text;
}
} // namespace dsk
