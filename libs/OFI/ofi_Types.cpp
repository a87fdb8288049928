/*
 * Turns enumeration values into localized texts for menus and criteria. Each table is a
 * function-local static filled at the first call, from pairs of key and English text that pass
 * through LocalizedText. The three lookup functions search those same tables through Lookup, so a
 * menu and a criterion's text cannot differ. What they return are references into the statics,
 * which stay valid until the process ends its statics.
 */
#include "OFI/ofi_Types.h"

#include "GLO/glo_Exception.h"
#include "MPL/labels/mpl_TitleCase.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <initializer_list>
#include <tuple>

namespace ofi
{
namespace
{
// Returns a reference into the table, so the table must outlive the result; the callers here pass
// statics. A missing key throws instead of yielding an empty text.
template <class Key, class Value>
const Value& Lookup(const std::map<Key, Value>& table, const Key& key)
{
    const auto found = table.find(key);
    if (found == table.end())
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return found->second;
}

// Should a key be listed twice, the first text stays, since emplace does not replace an entry.
template <class Key>
std::map<Key, std::wstring> Texts(std::initializer_list<std::pair<Key, const wchar_t*>> entries)
{
    std::map<Key, std::wstring> table;
    for (const auto& [key, text] : entries)
        table.emplace(key, LocalizedText(text));
    return table;
}
} // namespace

std::wstring LocalizedText(const std::wstring& key)
{
    return win::WResourceString_t(win::ResourceId_t(key, L"OFI"), __FILE__, __LINE__).Str();
}

std::wstring TitleCased(std::wstring text)
{
    // The text was taken by value and is changed in place, so the caller's own string keeps its
    // case.
    mpl::TitleCase(text, win::SystemEncoding());
    return text;
}

const std::map<UserDataType_t, std::pair<std::wstring, std::wstring>>& UserDataTypeNames()
{
    // Built by a lambda that runs once, while the static is initialised. Each entry needs two
    // texts, singular and plural, which Texts does not provide for.
    static const auto table = []
    {
        std::map<UserDataType_t, std::pair<std::wstring, std::wstring>> made;
        for (const auto& [type, singular, plural] :
             {std::tuple{eWaypointData, L"waypoint", L"waypoints"},
              std::tuple{eRouteData, L"route", L"routes"},
              std::tuple{eTrackData, L"track", L"tracks"},
              std::tuple{eGeocacheData, L"geocache", L"geocaches"},
              std::tuple{ePhotoWaypointData, L"photo waypoint", L"photo waypoints"},
              std::tuple{eCustomMapData, L"Orvelt Custom Map", L"Orvelt Custom Maps"},
              std::tuple{eRasterImageryData, L"Corvaine Imagery", L"Corvaine Imagery"}})
            made.emplace(type, std::pair(LocalizedText(singular), LocalizedText(plural)));
        return made;
    }();
    return table;
}

const std::map<Comparison_t, std::wstring>& ComparisonNames()
{
    static const auto table = Texts<Comparison_t>({{eIs, L"is"},
                                                   {eIsNot, L"is not"},
                                                   {eIsLessThan, L"is less than"},
                                                   {eIsGreaterThan, L"is greater than"},
                                                   {eIsAtMost, L"is at most"},
                                                   {eIsAtLeast, L"is at least"}});
    return table;
}

const std::map<Comparison_t, std::wstring>& SimpleComparisonNames()
{
    // A table of its own rather than a part of ComparisonNames, so that a menu can list it as it
    // stands.
    static const auto table = Texts<Comparison_t>({{eIs, L"is"}, {eIsNot, L"is not"}});
    return table;
}

const std::map<StatusType_t, std::wstring>& GeocacheStatusTypeNames()
{
    static const auto table = Texts<StatusType_t>(
        {{eFound, L"Found"}, {eCouldNotFind, L"Couldn't find"}, {eUnattempted, L"Unattempted"}});
    return table;
}

const std::pair<std::wstring, std::wstring>& LookupStringsForDataType(const UserDataType_t& type)
{
    return Lookup(UserDataTypeNames(), type);
}

const std::wstring& StringForComparisonType(const Comparison_t& comparison)
{
    return Lookup(ComparisonNames(), comparison);
}

const std::wstring& StringsForGeocacheStatus(const StatusType_t& status)
{
    return Lookup(GeocacheStatusTypeNames(), status);
}
} // namespace ofi
