/*
 * Fills numbered placeholders in narrow and wide text through one template, Replace, which edits
 * the text in place. The public overloads pick the character type, wrap a single value in a vector
 * or, for the copying forms, go through ReplaceCopy. The caller's file and line are handed down
 * unchanged to each check.
 */
#include "GLO/glo_StringReplace.h"

#include "GLO/glo_Assert.h"

#include <set>

namespace glo
{
namespace
{
template <typename String_t>
void Replace(String_t& text, const std::vector<String_t>& values, const char* file,
             std::uint16_t line)
{
    using Char_t = typename String_t::value_type;
    static const Char_t marker[] = {'$', '@', '\0'};
    static const Char_t digits[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '\0'};

    // Distinct indices of the values used so far, so a repeated placeholder counts once.
    std::set<std::size_t> used;
    for (std::size_t p = text.find(marker); p != String_t::npos; p = text.find(marker, p))
    {
        // p stands at the "$". Testing p >= 2 first keeps the unsigned p - 2 from wrapping around.
        Assert(p >= 2 && text[p - 2] == '%', file, line);
        // The position in digits is the index of the value: '1' gives 0, '9' gives 8.
        const std::size_t digit = String_t(digits).find(text[p - 1]);
        Assert(digit != String_t::npos, file, line);
        Assert(digit < values.size(), file, line);
        used.insert(digit);
        text.replace(p - 2, 4, values[digit]);
        // Goes on behind the inserted value. In "a%1$@b" with the value "xyz", p is 3 and becomes
        // 3 - 2 + 3 = 4, the index of "b" in "axyzb".
        p = p - 2 + values[digit].size();
    }
    // Each stored index is below values.size(), so equal sizes mean that no value was left out.
    // More than nine values cannot pass.
    Assert(used.size() == values.size(), file, line);
}

template <typename String_t>
String_t ReplaceCopy(String_t text, const std::vector<String_t>& values, const char* file,
                     std::uint16_t line)
{
    Replace(text, values, file, line);
    return text;
}
} // namespace

void StringReplace(std::string& text, const std::vector<std::string>& values, const char* file,
                   std::uint16_t line)
{
    Replace(text, values, file, line);
}

void StringReplace(std::string& text, const std::string& value, const char* file,
                   std::uint16_t line)
{
    Replace(text, std::vector<std::string>{value}, file, line);
}

void StringReplace(std::wstring& text, const std::vector<std::wstring>& values, const char* file,
                   std::uint16_t line)
{
    Replace(text, values, file, line);
}

void StringReplace(std::wstring& text, const std::wstring& value, const char* file,
                   std::uint16_t line)
{
    Replace(text, std::vector<std::wstring>{value}, file, line);
}

std::string StringReplaceCopy(const std::string& text, const std::vector<std::string>& values,
                              const char* file, std::uint16_t line)
{
    return ReplaceCopy(text, values, file, line);
}

std::string StringReplaceCopy(const std::string& text, const std::string& value, const char* file,
                              std::uint16_t line)
{
    return ReplaceCopy(text, std::vector<std::string>{value}, file, line);
}

std::wstring StringReplaceCopy(const std::wstring& text, const std::vector<std::wstring>& values,
                               const char* file, std::uint16_t line)
{
    return ReplaceCopy(text, values, file, line);
}

std::wstring StringReplaceCopy(const std::wstring& text, const std::wstring& value,
                               const char* file, std::uint16_t line)
{
    return ReplaceCopy(text, std::vector<std::wstring>{value}, file, line);
}
} // namespace glo
