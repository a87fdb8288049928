#include "MAP/map_NearestNames.h"

namespace map
{
namespace
{
win::WResourceString_t NearestNameText(const wchar_t* text, const wchar_t* table)
{
    return win::WResourceString_t(win::ResourceId_t(text, table), __FILE__, __LINE__);
}
} // namespace

NearestNames_t::NearestNames_t()
    : chart(NearestNameText(L"Chart %1$@", L"MAP")),
      maxDepth(NearestNameText(L"%1$@ max depth", L"MAP")), exit(NearestNameText(L"Exit ", L"MAP")),
      mineralLease(NearestNameText(L"Federal Mineral Lease Block", L"MAP")),
      invalidDepth(NearestNameText(L"Invalid Depth", L"MAP")),
      invalidElevation(NearestNameText(L"Invalid Elevation", L"MAP")),
      depthValue(NearestNameText(L"%1$@ depth", L"MAP")),
      heightValue(NearestNameText(L"%1$@ height", L"MAP")),
      depthContour(NearestNameText(L"Depth Contour", L"MPL")),
      contourLine(NearestNameText(L"Contour Line", L"MPL")),
      joiner(NearestNameText(L" and ", L"MAP"))
{
}

const NearestNames_t& NearestNames()
{
    static const NearestNames_t names;
    return names;
}

std::wstring JoinedRoadNames(const std::vector<std::wstring>& names)
{
    std::wstring joined;
    for (std::size_t i = 0; i < names.size(); ++i)
        joined += (i == 0 ? L"" : NearestNames().joiner.Str()) + names[i];
    return joined;
}
} // namespace map
