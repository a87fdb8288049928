#include "POI/poi_Localized.h"

#include "WIN/win_ResourceString.h"

namespace poi
{
namespace
{
const std::wstring gcPoiTable = L"POI";
} // namespace

std::wstring Localized(const std::wstring& text)
{
    return win::WResourceString_t(win::ResourceId_t(text, gcPoiTable), __FILE__, __LINE__).Str();
}

std::wstring Localized(const std::wstring& text, const std::vector<std::wstring>& values)
{
    return win::WResourceString_t(win::ResourceId_t(text, gcPoiTable), __FILE__, __LINE__)
        .Replace(values, __FILE__, __LINE__);
}
} // namespace poi
