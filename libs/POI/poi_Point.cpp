/*
 * Converts points between wide texts and UTF-8 views, and builds the wide-text calls of the point
 * list on its UTF-8 ones. A view owns no text: it borrows from buffers that the caller of ViewOf
 * holds, while PointOf makes a copy that stands alone.
 */
#include "POI/poi_Point.h"

#include "GLO/glo_String.h"

namespace poi
{
namespace
{
std::wstring Wide(std::string_view text)
{
    return glo::FromUtf8(std::string(text));
}
} // namespace

void PointListIntf_t::Add(const Point_t& point)
{
    std::vector<std::string> texts;
    std::vector<std::string_view> phones;
    Add(ViewOf(point, texts, phones));
}

void PointListIntf_t::ForEach(const std::function<void(const Point_t&)>& visit) const
{
    // The lambda's parameter type picks the virtual overload that takes views; with Point_t there,
    // this would call itself.
    ForEach([&visit](const PointView_t& point) { visit(PointOf(point)); });
}

PointView_t ViewOf(const Point_t& point, std::vector<std::string>& texts,
                   std::vector<std::string_view>& phones)
{
    texts.clear();
    texts.reserve(3 + point.mPhones.size());
    for (const std::wstring* text : {&point.mName, &point.mComment, &point.mStreetAddress})
        texts.push_back(glo::Utf8(*text));
    for (const std::wstring& phone : point.mPhones)
        texts.push_back(glo::Utf8(phone));
    // The first three texts are fixed, so with two phones texts holds five and phones views
    // entries 3 and 4.
    phones.assign(texts.begin() + 3, texts.end());
    return PointView_t{point.mPosition, texts[0], texts[1], point.mProximity, texts[2], phones};
}

Point_t PointOf(const PointView_t& point)
{
    Point_t wide;
    wide.mPosition = point.mPosition;
    wide.mName = Wide(point.mName);
    wide.mComment = Wide(point.mComment);
    wide.mProximity = point.mProximity;
    wide.mStreetAddress = Wide(point.mStreetAddress);
    for (std::string_view phone : point.mPhones)
        wide.mPhones.push_back(Wide(phone));
    return wide;
}

void PointList_t::ForEach(const std::function<void(const PointView_t&)>& visit) const
{
    // Both buffers are refilled for each point, so visit must copy whatever it keeps.
    std::vector<std::string> texts;
    std::vector<std::string_view> phones;
    for (const Point_t& point : mPoints)
        visit(ViewOf(point, texts, phones));
}
} // namespace poi
