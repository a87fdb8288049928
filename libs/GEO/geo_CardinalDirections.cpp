/*
 * Turns a bearing into one of eight sector numbers and looks up texts by that number. Both
 * constructors pass their value through Checked, so a constructed object holds a point from 0 to 7
 * and the lookups can rely on finding it. The text tables are filled on first use from scPoints
 * and then kept for the life of the program.
 */
#include "GEO/geo_CardinalDirections.h"

#include "GEO/geo_Vector.h"
#include "GLO/glo_Assert.h"
#include "WIN/win_ResourceString.h"

#include <cmath>
#include <iterator>
#include <map>

namespace geo
{
namespace
{
// The point's bearing shifted by this much falls into a sector that starts at a multiple of
// 45 degrees.
constexpr double scSectorShift = 23.0;
constexpr double scSectorDegrees = 45.0;

// One row per compass point; the two wide texts are resource keys, while the narrow one is used as
// it stands.
struct PointText_t
{
    CardinalDirection_t::CardinalDirections_t point;
    const wchar_t* abbreviation;
    const wchar_t* name;
    const char* enuAbbreviation;
};

constexpr PointText_t scPoints[] = {
    {CardinalDirection_t::eNorth, L"N", L"North", "N"},
    {CardinalDirection_t::eNortheast, L"NE", L"Northeast", "NE"},
    {CardinalDirection_t::eEast, L"E", L"East", "E"},
    {CardinalDirection_t::eSoutheast, L"SE", L"Southeast", "SE"},
    {CardinalDirection_t::eSouth, L"S", L"South", "S"},
    {CardinalDirection_t::eSouthwest, L"SW", L"Southwest", "SW"},
    {CardinalDirection_t::eWest, L"W", L"West", "W"},
    {CardinalDirection_t::eNorthwest, L"NW", L"Northwest", "NW"},
};
// Catches a row added or dropped, but not a point listed twice.
static_assert(std::size(scPoints) == 8);

using Point_t = CardinalDirection_t::CardinalDirections_t;

// One table for each localized column of the points.
template <const wchar_t* PointText_t::*Key> const std::map<Point_t, std::wstring>& LocalizedTable()
{
    // Each Key gets its own static table, filled once even when several threads ask for it at the
    // same time.
    static const std::map<Point_t, std::wstring> table = []
    {
        std::map<Point_t, std::wstring> map;
        for (const auto& row : scPoints)
            map.emplace(row.point, win::WResourceString_t(win::ResourceId_t(row.*Key, L"GEO"),
                                                          __FILE__, __LINE__)
                                       .Str());
        return map;
    }();
    return table;
}

const std::map<Point_t, std::string>& EnuAbbreviations()
{
    static const std::map<Point_t, std::string> table = []
    {
        std::map<Point_t, std::string> map;
        for (const auto& row : scPoints)
            map.emplace(row.point, row.enuAbbreviation);
        return map;
    }();
    return table;
}

// The unsigned parameter lets one comparison refuse both ends: a negative point arrives as a very
// large number.
Point_t Checked(std::uint32_t point)
{
    if (point > CardinalDirection_t::eNorthwest)
        throw CardinalDirectionsAbbreviationNotFound_t(__FILE__, __LINE__);
    return static_cast<Point_t>(point);
}
} // namespace

CardinalDirection_t::CardinalDirection_t(double bearing) : mPoint(eNorth)
{
    // With the shift, 22 becomes 45 and falls into sector 1, north-east, while 21 becomes 44 and
    // stays in sector 0. 337 becomes 360, which normalises to 0, north. The result has to stay
    // below 360, since 360 / 45 is 8 and Checked would throw.
    const double a = NormalisedBearing(bearing + scSectorShift);
    // A bearing that is not finite leaves north.
    if (std::isfinite(a))
        mPoint = Checked(static_cast<std::uint16_t>(std::floor(a / scSectorDegrees)));
}

CardinalDirection_t::CardinalDirection_t(CardinalDirections_t point)
    : mPoint(Checked(static_cast<std::uint32_t>(point)))
{
}

const std::wstring& CardinalDirection_t::Abbreviation() const
{
    const auto& table = LocalizedTable<&PointText_t::abbreviation>();
    const auto it = table.find(mPoint);
    // Holds because the constructors admit only points that the table contains.
    glo::Assert(it != table.end(), __FILE__, __LINE__);
    return it->second;
}

const std::string& CardinalDirection_t::EnuAbbreviation() const
{
    const auto& table = EnuAbbreviations();
    const auto it = table.find(mPoint);
    glo::Assert(it != table.end(), __FILE__, __LINE__);
    return it->second;
}

std::wstring CardinalDirection_t::Name() const
{
    const auto& table = LocalizedTable<&PointText_t::name>();
    const auto it = table.find(mPoint);
    // Reports a missing entry with its own exception type, where the abbreviations assert.
    if (it == table.end())
        throw CardinalDirectionsNameNotFound_t(__FILE__, __LINE__);
    return it->second;
}
} // namespace geo
