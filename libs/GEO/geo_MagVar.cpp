#include "GEO/geo_MagVar.h"

#include <algorithm>

namespace geo
{
namespace
{
constexpr double scStepDegrees = 5.0;
} // namespace

double AutoMagVar(const Position_t& position)
{
    const double a = position.LonDegrees() + 180;
    // A position's latitude lies within +-90 degrees; the clamp keeps every read in the table.
    const double c = std::clamp(position.LatDegrees() + 90, 0.0, 180.0);
    const int k = static_cast<int>(a / scStepDegrees);
    const int r = static_cast<int>(c / scStepDegrees);
    const double fa = a / scStepDegrees - k;
    const double fc = c / scStepDegrees - r;
    const int k2 = (k + 1) % gcMagVarColumns;
    // At the north pole there is no row above: fc is 0 there and row 36 alone counts.
    const int r2 = std::min(r + 1, gcMagVarRows - 1);

    const auto& south = sMagVarTable[r];
    const auto& north = sMagVarTable[r2];
    const double west = south[k] + (north[k] - south[k]) * fc;
    const double east = south[k2] + (north[k2] - south[k2]) * fc;
    return (west + (east - west) * fa) * 180 / 32768;
}

glo::Time_t MagVarDate()
{
    return glo::Time_t(2010, 1, 1);
}
} // namespace geo
