#include "GLO/glo_IcuText.h"

#include <algorithm>
#include <cstdint>

namespace glo::detail
{
bool ToIcu(const std::wstring& text, icu::UnicodeString& out)
{
    out.remove();
    const bool valid = std::all_of(text.begin(), text.end(),
                                   [](wchar_t c)
                                   {
                                       const auto u = static_cast<std::uint32_t>(c);
                                       return u <= 0x10FFFF && (u < 0xD800 || u > 0xDFFF);
                                   });
    if (!valid)
        return false;
    static_assert(sizeof(wchar_t) == sizeof(UChar32));
    out = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                        static_cast<int32_t>(text.size()));
    return true;
}

std::wstring FromIcu(const icu::UnicodeString& text)
{
    std::wstring out;
    out.reserve(static_cast<std::size_t>(text.length()));
    for (int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1))
        out.push_back(static_cast<wchar_t>(text.char32At(i)));
    return out;
}
} // namespace glo::detail
