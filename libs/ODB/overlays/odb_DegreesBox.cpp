/*
 * Turns the optional edges of a KML box, given in degrees, into four corners and an enclosing box
 * in semicircles. An upright box is converted directly; a rotated one is turned around its centre
 * in Mercator coordinates. Corners and box are derived from the edges at construction, but newer
 * stream layouts store them, and reading then takes them over without recomputing. An edge that
 * cannot be converted throws, which reading the oldest layout turns into a stream failure.
 */
#include "ODB/overlays/odb_DegreesBox.h"

#include "DOC/doc_Optional.h"
#include "GEO/geo_Semicircle.h"
#include "GEO/geo_Stream.h"
#include "GLO/glo_Exception.h"
#include "ODB/core/odb_Stream.h"

#include <cmath>
#include <cstdint>

namespace odb
{
namespace
{
using geo::gcDegreesPerRadian;
using geo::gcRadiansPerDegree;
using geo::gcSemicirclesPerDegree;
constexpr double gcQuarterPi = geo::gcPi / 4.0;
constexpr double gcHalfPi = geo::gcPi / 2.0;

[[noreturn]] void Invalid()
{
    throw glo::OutOfRange_t(__FILE__, __LINE__, L"Invalid edge in KML lat/lon box.");
}

// Truncates toward zero; the position constructor refuses a latitude beyond the poles.
geo::Semicircle_t BoxSemicircles(double degrees)
{
    // The range check must precede the cast, because converting a double that does not fit is
    // undefined. At 90 degrees the value is about 2^30, which fits.
    if (!std::isfinite(degrees) || std::fabs(degrees) > 90.0)
        Invalid();
    return geo::Semicircle_t(static_cast<std::int32_t>(degrees * gcSemicirclesPerDegree));
}

// Wraps into [-180, 180) before the conversion, which would otherwise overflow.
geo::Semicircle_t LonSemicircles(double degrees)
{
    if (!std::isfinite(degrees))
        Invalid();
    // For 190 the remainder of 370 is 10, giving -170. For -190 it is -10, which is lifted to 350
    // and gives 170. Exactly 180 becomes -180.
    double wrapped = std::fmod(degrees + 180.0, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    wrapped -= 180.0;
    const double value = wrapped * gcSemicirclesPerDegree;
    // -180 exactly is -2^31; rounding may put a value just below 180 at 2^31.
    if (value >= 2147483647.0)
        return geo::Semicircle_t(INT32_MIN);
    return geo::Semicircle_t(static_cast<std::int32_t>(value));
}

geo::Position_t Corner(double lat, double lon)
{
    return geo::Position_t(BoxSemicircles(lat), LonSemicircles(lon));
}

// The result is scaled to degrees so that it shares its unit with the longitude and both can be
// rotated together. The equator gives 0. For 100 degrees the tangent is negative and the logarithm
// NaN, which the corner conversion refuses.
double MercatorY(double lat)
{
    return std::log(std::tan(lat * gcRadiansPerDegree * 0.5 + gcQuarterPi)) * gcDegreesPerRadian;
}

geo::Box_t Point(const geo::Position_t& position)
{
    return geo::Box_t(position, position);
}
} // namespace

DegreesBox_t::DegreesBox_t(const glo::Optional_t<double>& north,
                           const glo::Optional_t<double>& south,
                           const glo::Optional_t<double>& east, const glo::Optional_t<double>& west,
                           const glo::Optional_t<double>& rotation)
    : mNorth(north), mSouth(south), mEast(east), mWest(west), mRotation(rotation)
{
    UpdatePosition();
}

bool DegreesBox_t::IsComplete() const
{
    // The rotation is optional and does not count. While an edge is unknown, the known ones are
    // not checked either.
    return mNorth.IsKnown() && mSouth.IsKnown() && mEast.IsKnown() && mWest.IsKnown();
}

void DegreesBox_t::UpdatePosition()
{
    if (!IsComplete())
    {
        // Resets all derived values together, so that no corner of an earlier state remains.
        mBox = geo::Box_t();
        mNW = mNE = mSW = mSE = geo::Position_t();
        return;
    }
    const double n = mNorth.Value();
    const double s = mSouth.Value();
    const double e = mEast.Value();
    const double w = mWest.Value();
    // Swapped edges with south above north also take the general path, with an angle of 0.
    if (s <= n && !mRotation.IsKnown())
    {
        mNW = Corner(n, w);
        mNE = Corner(n, e);
        mSW = Corner(s, w);
        mSE = Corner(s, e);
        mBox = geo::Box_t(mNE, mSW);
        return;
    }
    const double centreLon = (e + w) * 0.5;
    // The pivot is the middle latitude projected, not the middle of the projected edges; the two
    // differ away from the equator.
    const double centreY = MercatorY((n + s) * 0.5);
    // The sign makes a positive rotation run counter-clockwise: at 90 degrees a point 1 degree
    // east of the centre ends up 1 degree north of it.
    const double angle = mRotation.IsKnown() ? mRotation.Value() * -gcRadiansPerDegree : 0.0;
    const double sinA = std::sin(angle);
    const double cosA = std::cos(angle);
    const auto turn = [&](double lat, double lon)
    {
        const double y = MercatorY(lat) - centreY;
        const double x = lon - centreLon;
        const double turnedY = y * cosA - x * sinA + centreY;
        const double turnedX = y * sinA + x * cosA + centreLon;
        // The inverse of MercatorY: 0 gives 2 * atan(1) - pi/2, which is the equator again.
        const double turnedLat =
            (2.0 * std::atan(std::exp(turnedY * gcRadiansPerDegree)) - gcHalfPi) *
            gcDegreesPerRadian;
        return Corner(turnedLat, turnedX);
    };
    mNW = turn(n, w);
    mNE = turn(n, e);
    mSW = turn(s, w);
    mSE = turn(s, e);
    // After a turn any corner may be the outermost, so the box is built from all four.
    mBox = Point(mNW).Union(Point(mNE)).Union(Point(mSW)).Union(Point(mSE));
}

void DegreesBox_t::Read(doc::Input_t& in)
{
    // Everything is read into a separate object, so a failed read leaves this one unchanged.
    DegreesBox_t read;
    in >> read.mNorth >> read.mSouth >> read.mEast >> read.mWest >> read.mRotation;
    const std::uint16_t version = DataVersion(in);
    if (version < gcCornersWithAltDataVersion)
    {
        // Edges from a broken read must not reach the computation below.
        if (in.Stream().fail())
            return;
        try
        {
            read.UpdatePosition();
        }
        catch (const glo::OutOfRange_t&)
        {
            in.Stream().setstate(bin::ios::gcFail);
            return;
        }
    }
    else if (version < gcCurrentLayoutDataVersion)
    {
        // This layout stores altitudes with the corners, which are dropped on assignment. The
        // order NW, NE, SW, SE must match Write.
        geo::PositionWithAlt_t corners[4];
        geo::BoxWithAlt_t box;
        for (auto& corner : corners)
            in >> corner;
        in >> box;
        read.mNW = corners[0];
        read.mNE = corners[1];
        read.mSW = corners[2];
        read.mSE = corners[3];
        read.mBox = box;
    }
    else
        in >> read.mNW >> read.mNE >> read.mSW >> read.mSE >> read.mBox;
    if (!in.Stream().fail())
        *this = read;
}

void DegreesBox_t::Write(doc::Output_t& out) const
{
    out << mNorth << mSouth << mEast << mWest << mRotation;
    const std::uint16_t version = DataVersion(out);
    // The oldest layout ends with the edges; Read computes the corners again.
    if (version < gcCornersWithAltDataVersion)
        return;
    if (version < gcCurrentLayoutDataVersion)
    {
        // The altitudes are written as unknown, because the box holds none.
        for (const geo::Position_t* corner : {&mNW, &mNE, &mSW, &mSE})
            out << geo::PositionWithAlt_t(*corner, glo::Optional_t<double>());
        out << geo::BoxWithAlt_t(mBox);
    }
    else
        out << mNW << mNE << mSW << mSE << mBox;
}
} // namespace odb
