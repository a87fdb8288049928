// Helpers of the grid tests: the message of refused text, and PROJ
// operations made from a definition.
#pragma once

#include "GEO/geo_Grid.h"
#include "GEO/tests/geo_TestPosition.h"
#include "GLO/glo_Exception.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <string>

namespace geo::test
{
inline const Datum_t& Predefined(std::int32_t id)
{
    return *PredefinedDatums().find(Datum_t(static_cast<Datums_t>(id), gcWGS84Spheroid, 0, 0, 0));
}

// The parse message of the text, or "parsed" when the grid reads it.
inline std::wstring ParseMessage(const Grid_t& grid, const std::wstring& text,
                                 const Datum_t& datum = WGS84())
{
    try
    {
        grid.DescToPos(PosDescriptor_t(text), {}, datum);
        return L"parsed";
    }
    catch (const glo::InvalidInput_t& e)
    {
        return e.Message();
    }
}

// A PROJ operation on longitude and latitude in radians, destroyed with its context.
class Proj_t
{
public:
    explicit Proj_t(const std::string& definition)
        : mContext(proj_context_create()), mOperation(proj_create(mContext, definition.c_str()))
    {
    }
    ~Proj_t()
    {
        proj_destroy(mOperation);
        proj_context_destroy(mContext);
    }
    Proj_t(const Proj_t&) = delete;
    Proj_t& operator=(const Proj_t&) = delete;

    bool Valid() const { return mOperation != nullptr; }
    // Easting and northing of a position in degrees.
    PJ_XY Forward(double latDegrees, double lonDegrees) const
    {
        return proj_trans(mOperation, PJ_FWD,
                          proj_coord(proj_torad(lonDegrees), proj_torad(latDegrees), 0.0, 0.0))
            .xy;
    }
    // Meridian convergence in degrees at a position in degrees.
    double Convergence(double latDegrees, double lonDegrees) const
    {
        const PJ_FACTORS factors = proj_factors(
            mOperation, proj_coord(proj_torad(lonDegrees), proj_torad(latDegrees), 0.0, 0.0));
        return proj_todeg(factors.meridian_convergence);
    }
    // Latitude and longitude in degrees of an easting and a northing.
    PJ_LP Inverse(double easting, double northing) const
    {
        PJ_LP lp = proj_trans(mOperation, PJ_INV, proj_coord(easting, northing, 0.0, 0.0)).lp;
        lp.lam = proj_todeg(lp.lam);
        lp.phi = proj_todeg(lp.phi);
        return lp;
    }

private:
    PJ_CONTEXT* mContext;
    PJ* mOperation;
};
} // namespace geo::test
