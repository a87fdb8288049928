/*
 * Keeps one map from heading kinds to localized names. The first call of HeadingDisplayNames looks
 * up every key; later calls, also those through HeadingDisplayName, read the same map, so a change
 * of language afterwards does not show.
 */
#include "GEO/geo_HeadingNames.h"

#include "WIN/win_ResourceString.h"

#include <utility>

namespace geo
{
namespace
{
// The texts are lookup keys, so rewording one loses its translation. A new kind needs a row here,
// or HeadingDisplayName throws for it.
constexpr std::pair<Headings_t, const wchar_t*> scHeadingNames[] = {
    {eAutoMagHeading, L"Automatic Magnetic Variation"},
    {eGridHeading, L"Grid"},
    {eTrueHeading, L"True"},
    {eUserMagHeading, L"User Magnetic Variation"},
    {eCardinalHeading, L"Cardinal Direction"},
};
} // namespace

const std::map<Headings_t, std::wstring>& HeadingDisplayNames()
{
    static const std::map<Headings_t, std::wstring> names = []
    {
        std::map<Headings_t, std::wstring> map;
        for (const auto& [kind, english] : scHeadingNames)
            map.emplace(
                kind, win::WResourceString_t(win::ResourceId_t(english, L"GEO"), __FILE__, __LINE__)
                          .Str());
        return map;
    }();
    return names;
}

std::wstring HeadingDisplayName(Headings_t kind)
{
    const auto& names = HeadingDisplayNames();
    const auto it = names.find(kind);
    if (it == names.end())
        throw HeadingNameNotFound_t(__FILE__, __LINE__);
    return it->second;
}
} // namespace geo
