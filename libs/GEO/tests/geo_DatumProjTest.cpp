// The horizontal shift against PROJ's abridged Molodensky transformation.
#include "GEO/geo_Datum.h"

#include <gtest/gtest.h>
#include <proj.h>

#include <sstream>

namespace
{
// Both sides go from WGS84 to the local datum: PROJ starts on the WGS84 ellipsoid and gets the
// axis and flattening differences as local minus WGS84, with the datum's three offsets unchanged
// in sign.
TEST(DatumProj, HorizontalShiftAgreesWithProj)
{
    PJ_CONTEXT* context = proj_context_create();
    const double positions[][2] = {{51.5, -1.0},  {0.0, 0.0},     {-33.9, 18.4}, {35.7, 139.7},
                                   {64.1, -21.9}, {-45.0, 170.0}, {89.0, 45.0}};
    for (const std::int32_t id : {0, 11, 41, 52, 67, 95, 105, 111, 116, 119, 122})
    {
        // The identifier alone finds the entry; the ellipsoid and zero offsets in the key are
        // fillers. The result is dereferenced unchecked, so an id listed here must exist in the
        // table.
        const auto& datum = *geo::PredefinedDatums().find(
            geo::Datum_t(static_cast<geo::Datums_t>(id), geo::gcWGS84Spheroid, 0, 0, 0));
        const auto& wgs84 = geo::gcWGS84Spheroid;
        std::ostringstream definition;
        // At the stream's default six digits the axis 6378137 would be written as 6.37814e+06, 3 m
        // off.
        definition.precision(17);
        definition << "+proj=molodensky +abridged +a=" << wgs84.a << " +rf=" << 1.0 / wgs84.f
                   << " +da=" << datum.Spheroid().a - wgs84.a
                   << " +df=" << datum.Spheroid().f - wgs84.f << " +dx=" << datum.Dx()
                   << " +dy=" << datum.Dy() << " +dz=" << datum.Dz();
        PJ* shift = proj_create(context, definition.str().c_str());
        ASSERT_NE(shift, nullptr) << definition.str();
        for (const auto& p : positions)
        {
            geo::FloatPosition_t ours{p[0] * 3.14159265358979 / 180.0,
                                      p[1] * 3.14159265358979 / 180.0};
            const PJ_COORD theirs =
                proj_trans(shift, PJ_FWD, proj_coord(ours.lon, ours.lat, 0.0, 0.0));
            glo::Optional_t<double> height;
            datum.ConvertFromWGS84(ours, height);
            // Radians times the semi-major axis give metres, so the tolerance is 1 mm. Longitude
            // is not scaled by the cosine of the latitude, which makes the check at 89 degrees
            // much tighter on the ground.
            EXPECT_NEAR(ours.lat * wgs84.a, theirs.lp.phi * wgs84.a, 1e-3) << id << " " << p[0];
            EXPECT_NEAR(ours.lon * wgs84.a, theirs.lp.lam * wgs84.a, 1e-3) << id << " " << p[1];
        }
        proj_destroy(shift);
    }
    proj_context_destroy(context);
}
} // namespace
