/*
 * Reads four-part version numbers from text, orders them, writes them as text and passes them
 * through a thr::Stack_t. The two parsers differ: the constructor passes over tokens that do not
 * read as a number, so later numbers move up, while StringToVersion goes by position and gives a
 * part without digits 0. The stack operators only forward to Push and Pop, whose orders must
 * mirror each other.
 */
#include "WIN/win_Version.h"

#include "GLO/glo_CharClass.h"
#include "GLO/glo_Number.h"
#include "GLO/glo_Text.h"
#include "THR/thr_Stack.h"

#include <algorithm>
#include <array>
#include <limits>
#include <sstream>
#include <tuple>

namespace win
{
namespace
{
// The integer at the start of the text, as a platform string's intValue reads it.
std::int32_t IntValue(const std::wstring& text)
{
    std::size_t i = 0;
    while (i < text.size() && glo::IsWhitespace(text[i], gcEncodingUtf8))
        ++i;
    const bool negative = i < text.size() && text[i] == L'-';
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        ++i;
    std::int64_t value = 0;
    // One above the largest int32. Capping at it after each digit keeps the sum from overflowing
    // however long the text is, and still lets a negative number reach -2147483648, while a
    // positive one is cut to 2147483647 below.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; ++i)
        value = std::min(value * 10 + (text[i] - L'0'), limit);
    value = negative ? -value : std::min(value, limit - 1);
    return static_cast<std::int32_t>(value);
}
} // namespace

Version_t::Version_t(const std::wstring& text)
{
    const std::array<std::uint16_t*, 4> parts{&mMajor, &mMinor, &mBuild, &mRevision};
    std::size_t filled = 0;
    for (const std::wstring& token : glo::StrMultiDelimiterTokenize(text, L"."))
    {
        if (filled == parts.size())
            break;
        std::wistringstream in(token);
        in.imbue(std::locale::classic());
        std::uint16_t number = 0;
        if (glo::detail::ReadNumber(in, number))
            *parts[filled++] = number;
    }
}

bool Version_t::LessThan(const Version_t& other) const
{
    return std::tie(mMajor, mMinor, mBuild, mRevision) <
           std::tie(other.mMajor, other.mMinor, other.mBuild, other.mRevision);
}

std::wstring Version_t::Str() const
{
    return std::to_wstring(mMajor) + L'.' + std::to_wstring(mMinor) + L'.' +
           std::to_wstring(mBuild) + L'.' + std::to_wstring(mRevision);
}

std::wstring Version_t::MajorMinorString() const
{
    return std::to_wstring(mMajor) + L'.' + std::to_wstring(mMinor);
}

std::wstring Version_t::DeviceString() const
{
    // Pads the minor part to two digits: 2 and 5 give "2.05", 2 and 12 give "2.12".
    return std::to_wstring(mMajor) + (mMinor < 10 ? L".0" : L".") + std::to_wstring(mMinor);
}

void Version_t::Push(thr::Stack_t& stack) const
{
    // Pushed in reverse, as Pop takes the parts off with the major one first.
    stack << mRevision << mBuild << mMinor << mMajor;
}

void Version_t::Pop(thr::Stack_t& stack)
{
    // Filled aside, so that an extraction that throws leaves this version unchanged.
    Version_t popped;
    stack >> popped.mMajor >> popped.mMinor >> popped.mBuild >> popped.mRevision;
    *this = popped;
}

thr::Stack_t& operator<<(thr::Stack_t& stack, const Version_t& version)
{
    version.Push(stack);
    return stack;
}

thr::Stack_t& operator>>(thr::Stack_t& stack, Version_t& version)
{
    version.Pop(stack);
    return stack;
}

Version_t StringToVersion(const std::wstring& text)
{
    Version_t version;
    const std::array<std::uint16_t*, 4> parts{&version.mMajor, &version.mMinor, &version.mBuild,
                                              &version.mRevision};
    std::size_t start = 0;
    for (std::uint16_t* part : parts)
    {
        // With no further dot the count reaches past the end and substr stops at the end of the
        // text. An empty part still holds its place: "1..3" gives 1, 0 and 3.
        const std::size_t dot = text.find(L'.', start);
        *part = static_cast<std::uint16_t>(IntValue(text.substr(start, dot - start)));
        if (dot == std::wstring::npos)
            break;
        start = dot + 1;
    }
    return version;
}
} // namespace win
