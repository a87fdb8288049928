/*
 * Converts between Dutch grid metres and latitude and longitude with two pairs of polynomial
 * tables, one pair for each direction. Both directions subtract the origin, scale the offsets so
 * that they stay small, let Series sum the terms, and add the origin of the other system. The two
 * directions are separate approximations rather than exact inverses, so a change to one table
 * needs a matching change in the other direction.
 */
#include "GEO/geo_Dutch.h"

#include "GEO/geo_GridText.h"

#include <cmath>
#include <iterator>

namespace geo
{
namespace
{
// The origin in radians.
constexpr double scDutchLat0 = 0.9102967269009955;
// The same origin as mcLat0 and mcLon0, which are in degrees; the two pairs must agree.
constexpr double scDutchLon0 = 0.09403203752153921;
// Degrees in units of 10000 seconds.
constexpr double scSeriesUnitsPerDegree = 0.36;
constexpr double scSeriesMetres = 100000.0;
constexpr double scSecondsPerDegree = 3600.0;
constexpr double scDutchMaxMetres = 10000000.0;

// c x^p y^q.
struct Term_t
{
    int p;
    int q;
    double c;
};

// A power of 0 gives 1 even when x or y is 0, so terms in one variable alone still count at the
// origin.
template <std::size_t N> double Series(const Term_t (&terms)[N], double x, double y)
{
    double sum = 0.0;
    for (const Term_t& term : terms)
        sum += term.c * std::pow(x, term.p) * std::pow(y, term.q);
    return sum;
}
} // namespace

double Dutch_t::Convergence(const Position_t& position, const Datum_t& datum) const
{
    return PositionConvergence(position, scDutchLon0, datum.Spheroid());
}

FloatPosition_t Dutch_t::ToLatLon(const Spheroid_t&, double easting, double northing) const
{
    static constexpr Term_t mcEasting[]{
        {0, 1, 3236.0331637}, {2, 0, -32.5915821}, {0, 2, -0.2472814}, {2, 1, -0.8501341},
        {0, 3, -0.0655238},   {2, 2, -0.0171137},  {4, 0, 0.0052771},  {2, 3, -0.0003859},
        {4, 1, 0.0003314},    {0, 4, 0.0000371},   {4, 2, 0.0000143},  {2, 4, -0.0000090}};
    static constexpr Term_t mcNorthing[]{
        {1, 0, 5261.3028966}, {1, 1, 105.9780241}, {1, 2, 2.4576469},  {3, 0, -0.8192156},
        {3, 1, -0.0560092},   {1, 3, 0.0560089},   {3, 2, -0.0025614}, {1, 4, 0.0012770},
        {5, 0, 0.0002574},    {3, 3, -0.0000973},  {5, 1, 0.0000293},  {1, 5, 0.0000291}};
    static_assert(std::size(mcEasting) == 12 && std::size(mcNorthing) == 12);
    const double dx = (easting - mcFalseEasting) / scSeriesMetres;
    const double dy = (northing - mcFalseNorthing) / scSeriesMetres;
    return {(mcLat0 + Series(mcEasting, dx, dy) / scSecondsPerDegree) / gcDegreesPerRadian,
            (mcLon0 + Series(mcNorthing, dx, dy) / scSecondsPerDegree) / gcDegreesPerRadian};
}

void Dutch_t::FromLatLon(const FloatPosition_t& position, const Spheroid_t&, unsigned int& easting,
                         unsigned int& northing) const
{
    static constexpr Term_t mcEasting[]{
        {0, 1, 190066.98903}, {1, 1, -11830.85831}, {2, 1, -114.19754},
        {0, 3, -32.3836},     {3, 1, -2.34078},     {1, 3, -0.60639},
        {2, 3, 0.15774},      {4, 1, -0.04158},     {0, 5, -0.00661}};
    static constexpr Term_t mcNorthing[]{
        {1, 0, 309020.3181}, {0, 2, 3638.36193}, {1, 2, -157.95222}, {2, 0, 72.97141},
        {3, 0, 59.79734},    {2, 2, -6.43481},   {0, 4, 0.09351},    {3, 2, -0.07379},
        {1, 4, -0.05419},    {4, 0, -0.03444}};
    static_assert(std::size(mcEasting) == 9 && std::size(mcNorthing) == 10);
    // One degree is 3600 seconds, thus 0.36 units. On the origin's meridian dlambda is 0, every
    // easting term vanishes and the easting is exactly 155000.
    const double dphi = (position.lat - scDutchLat0) * gcDegreesPerRadian * scSeriesUnitsPerDegree;
    const double dlambda =
        (position.lon - scDutchLon0) * gcDegreesPerRadian * scSeriesUnitsPerDegree;
    easting = WholeMetres(mcFalseEasting + Series(mcEasting, dphi, dlambda), scDutchMaxMetres);
    northing = WholeMetres(mcFalseNorthing + Series(mcNorthing, dphi, dlambda), scDutchMaxMetres);
}
} // namespace geo
