// The numbering hints of unique names: a key that leaves its table lowers only the hint of
// the base whose numbering made it, so that freeing one name never makes the numbering of
// every other name probe again from 1.

#include "ODB/database/odb_Database.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace odb
{
namespace
{
// Numbers beyond nine digits are never reached by numbering and could overflow.
constexpr std::size_t gcMaxNumberDigits = 9;

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The number of the digits when numbering can have written it (it counts from 1); none for
// no digits, anything else, zero or too many digits. Leading zeros are read: whether the
// numbering writes them is checked by making the key again.
std::optional<int> DecimalNumber(std::wstring_view digits)
{
    if (digits.empty() || digits.size() > gcMaxNumberDigits)
        return std::nullopt;
    int number = 0;
    for (const wchar_t c : digits)
    {
        if (!IsDigit(c))
            return std::nullopt;
        number = number * 10 + (c - L'0');
    }
    if (number == 0)
        return std::nullopt;
    return number;
}

template <class Key> bool SameKey(const Key& a, const Key& b)
{
    return !(a < b) && !(b < a);
}

// Route and track numbering writes the base, a blank and the number: the base is the text
// before the last blank.
template <class Key, class MakeBase, class Numbered>
void LowerAfterBlank(std::map<Key, int>& hints, const Key& freed, MakeBase makeBase,
                     Numbered numbered)
{
    if (hints.empty())
        return;
    const std::wstring name = freed.Name();
    const std::size_t blank = name.rfind(L' ');
    if (blank == std::wstring::npos)
        return;
    const std::optional<int> number = DecimalNumber(std::wstring_view(name).substr(blank + 1));
    if (!number)
        return;
    const Key base = makeBase(name.substr(0, blank));
    const auto hint = hints.find(base);
    if (hint != hints.end() && *number < hint->second &&
        SameKey(numbered(hint->first, *number), freed))
        hint->second = *number;
}
} // namespace

void Database_t::LowerRteNumberHint(const RouteId_t& freed)
{
    LowerAfterBlank(
        mNextRteNumber, freed,
        [&freed](const std::wstring& base) { return RouteId_t(Name_t(base), freed.AutoName()); },
        NumberedRteKey);
}

void Database_t::LowerTrkNumberHint(const TrackId_t& freed)
{
    LowerAfterBlank(
        mNextTrkNumber, freed,
        [&freed](const std::wstring& base)
        { return TrackId_t(Name_t(base), freed.Type().Value()); },
        NumberedTrkKey);
}

void Database_t::LowerWptNumberHint(const WaypointId_t& freed)
{
    if (mNextWptNumber.empty())
        return;
    // Waypoint numbering puts the digits straight after as much of the base as the length
    // limit leaves: every split of the trailing digits may be the number, and every hinted
    // base beginning with the text before it (as keys compare) may have made the key.
    const std::wstring name = freed.Name();
    std::size_t digits = name.size();
    while (digits > 0 && IsDigit(name[digits - 1]))
        --digits;
    const auto type = freed.Type().Value();
    for (std::size_t at = digits; at < name.size(); ++at)
    {
        const std::optional<int> number = DecimalNumber(std::wstring_view(name).substr(at));
        if (!number)
            continue;
        const std::wstring kept = name.substr(0, at);
        const auto first = mNextWptNumber.lower_bound({WaypointId_t(Name_t(kept), type), 0});
        const auto last =
            mNextWptNumber.lower_bound({WaypointId_t(Name_t(kept + L'\U0010FFFF'), type), 0});
        for (auto hint = first; hint != last; ++hint)
            if (*number < hint->second &&
                SameKey(NumberedWptKey(hint->first.first, *number, hint->first.second), freed))
                hint->second = *number;
    }
}
} // namespace odb
