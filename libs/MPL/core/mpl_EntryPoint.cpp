/*
 * Moves the house number of an address behind its street, and copies wide text out of and into raw
 * byte buffers. Both NumberAfterStreet overloads run one template, so narrow and wide text follow
 * the same rules.
 */
#include "MPL/core/mpl_EntryPoint.h"

#include <algorithm>
#include <cstring>

namespace mpl
{
namespace
{
template <class Text>
Text EntryNumberAfterStreet(const Text& text, std::size_t numberLength, std::size_t suffixLength,
                            std::size_t streetLength)
{
    // Keeps numberLength + 1 within the text; substr throws for a start past the end.
    if (numberLength == 0 || streetLength == 0 || numberLength >= text.size())
        return text;
    const Text space(1, ' ');
    const Text number = text.substr(0, numberLength);
    const Text street = text.substr(numberLength + 1, streetLength);
    // Uses the street's real size, as substr may have cut it. For "12 Main St Apt 4" with lengths
    // 2, 5 and 7 the rest starts at 11, giving "Main St 12 Apt 4".
    const std::size_t restAt = numberLength + 1 + street.size() + 1;
    Text reordered = street + space + number;
    if (suffixLength != 0 && restAt < text.size())
        reordered += space + text.substr(restAt, suffixLength);
    // Never longer than the text (every part is cut to it): the old text's tail stays.
    return reordered + text.substr(reordered.size());
}
} // namespace

std::string NumberAfterStreet(const std::string& text, std::size_t numberLength,
                              std::size_t suffixLength, std::size_t streetLength)
{
    return EntryNumberAfterStreet(text, numberLength, suffixLength, streetLength);
}

std::wstring NumberAfterStreet(const std::wstring& text, std::size_t numberLength,
                               std::size_t suffixLength, std::size_t streetLength)
{
    return EntryNumberAfterStreet(text, numberLength, suffixLength, streetLength);
}

std::wstring SystemText(const char* buffer, std::size_t size)
{
    std::wstring text;
    for (std::size_t at = 0; at + sizeof(wchar_t) <= size; at += sizeof(wchar_t))
    {
        wchar_t c = 0;
        // Copied bytewise because a char buffer need not be aligned for wchar_t.
        std::memcpy(&c, buffer + at, sizeof c);
        if (c == 0)
            break;
        text.push_back(c);
    }
    return text;
}

void PutSystemText(const std::wstring& text, char* buffer, std::size_t size)
{
    const std::size_t count = std::min(text.size(), size / sizeof(wchar_t));
    // No NUL is added, and bytes past the copied text keep their old content.
    std::memcpy(buffer, text.data(), count * sizeof(wchar_t));
}
} // namespace mpl
