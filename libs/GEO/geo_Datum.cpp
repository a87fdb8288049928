/*
 * Shifts positions between WGS 84 and local datums, and interpolates mean sea level from a coarse
 * grid. ConvertFromWGS84 and ConvertToWGS84 both run through Shift, which differs between them
 * only in the order of the spheroids and the sign of the translation. Shift takes the local axes
 * from CET and the radii of curvature from Radii, and applies the abridged Molodensky formulas to
 * latitude and longitude. Angles are in radians and lengths in metres throughout. The predefined
 * datums come from a constant table that is turned into a set on first use.
 */
#include "GEO/geo_Datum.h"

#include <array>
#include <cmath>

namespace geo
{
namespace
{
// The normalisation uses these decimal constants, not the full-precision pi.
constexpr double scPi = 3.14159265358979;
// Exactly half of scPi in its decimal form, as scTwoPi is exactly twice it. Change the three
// together, or the folding at the poles and the wrapping at 180 degrees no longer agree.
constexpr double scDatumHalfPi = 1.570796326794895;
constexpr double scTwoPi = 6.28318530717958;
// One millimetre at the WGS 84 semi-major axis: the smallest cosine of latitude used.
constexpr double scMinCosLat = 1.567855942887398e-10;
// Ten-degree cells per radian.
constexpr double scMslCellsPerRadian = 5.729577951308238;

// A datum's id, its spheroid and the translation in metres that is added when going from WGS 84 to
// the datum; the way back uses the negated values.
struct DatumRow_t
{
    std::int32_t id;
    Spheroid_t spheroid;
    double dx;
    double dy;
    double dz;
};

constexpr DatumRow_t scDatumRows[] = {
    {0, gcClarke1880, 162, 12, -206},
    {1, gcKrassovsky, 43, 163, -45},
    {2, gcInternational, 150, 251, 2},
    {3, gcAustralianNational, 491, 22, -435},
    {4, gcClarke1880, 143, 90, 294},
    {5, gcClarke1880, 160, 8, 300},
    {6, gcInternational, 207, -107, -52},
    {7, gcInternational, -114, 116, 333},
    {8, gcInternational, -145, -75, 272},
    {9, gcInternational, 320, -550, 494},
    {10, gcInternational, -124, 234, 25},
    {11, gcAustralianNational, 133, 48, -148},
    {12, gcAustralianNational, 134, 48, -149},
    {13, gcBessel1841, -594, -84, -471},
    {14, gcInternational, 55, -49, 158},
    {15, gcInternational, 127, 769, -472},
    {16, gcClarke1866, 73, -213, -296},
    {17, gcInternational, -307, -304, 318},
    {18, gcBessel1841, 384, -664, 48},
    {19, gcInternational, 104, 129, -239},
    {20, gcInternational, 148, -136, -90},
    {21, gcInternational, -298, 304, 375},
    {22, gcClarke1880, 136, 108, 292},
    {23, gcClarke1866, 2, -150, -181},
    {24, gcClarke1880, 263, -6, -431},
    {25, gcBessel1841, -674, -15, -405},
    {26, gcInternational, -175, 38, -113},
    {27, gcInternational, 134, -229, 29},
    {28, gcInternational, 206, -172, 6},
    {29, gcDanish, -662, -18, -734},
    {30, gcBessel1841, 377, -681, 50},
    {31, gcInternational, -230, 199, 752},
    {32, gcBessel1841, -593, -26, -478},
    {33, gcInternational, -211, -147, -111},
    {34, gcInternational, 87, 98, 121},
    {35, gcInternational, 86, 98, 119},
    {36, gcInternational, 78, 231, 97},
    {37, gcBessel1841, 403, -684, -41},
    {38, gcInternational, 133, 321, -50},
    {39, gcWGS84Spheroid, 0, 0, 0},
    {40, gcInternational, -84, 22, -209},
    {41, gcGRS80, -200, 75, 246},
    {42, gcClarke1866, 100, 248, -259},
    {43, gcInternational, -252, 209, 751},
    {44, gcInternational, 333, 222, -114},
    {45, gcInternational, 73, -46, 86},
    {46, gcInternational, 156, 271, 189},
    {47, gcInternational, 637, 549, 203},
    {48, gcEverest, -289, -734, -257},
    {49, gcEverest, -173, -750, -264},
    {50, gcEverest, -214, -836, -303},
    {51, gcGRS67, 3, -15, 0},
    {52, gcModifiedAiry, -506, 122, -611},
    {53, gcInternational, -208, 435, 229},
    {54, gcInternational, -191, 77, 204},
    {55, gcEverest, 97, -787, -86},
    {56, gcInternational, -145, 187, -103},
    {57, gcModifiedEverest, 11, -851, -5},
    {58, gcClarke1866, -42, -124, -147},
    {59, gcClarke1880, 90, -40, -88},
    {60, gcClarke1866, 133, 77, 54},
    {61, gcClarke1866, 133, 79, 72},
    {62, gcClarke1866, 133, 77, 51},
    {63, gcClarke1880, -41, 220, 134},
    {64, gcInternational, 289, 124, -60},
    {65, gcBessel1841, -639, -405, -60},
    {66, gcClarke1880, -31, -146, -47},
    {67, gcInternational, -912, 58, -1227},
    {68, gcClarke1880, 92, 93, -122},
    {69, gcClarke1866, 5, -135, -172},
    {70, gcClarke1866, 4, -154, -178},
    {71, gcClarke1866, 10, -158, -187},
    {72, gcClarke1866, 0, -125, -201},
    {73, gcClarke1866, 7, -152, -178},
    {74, gcClarke1866, 0, -125, -194},
    {75, gcClarke1866, 8, -160, -176},
    {76, gcClarke1866, 9, -152, -178},
    {77, gcClarke1866, -11, -114, -195},
    {78, gcClarke1866, 12, -130, -190},
    {79, gcClarke1866, -1, -140, -165},
    {80, gcGRS80, 0, 0, 0},
    {81, gcClarke1880, 247, 148, -369},
    {82, gcClarke1880, 231, 196, -482},
    {83, gcClarke1880, 249, 156, -381},
    {84, gcInternational, 2, -374, -172},
    {85, gcBessel1841, -578, -14, -459},
    {86, gcClarke1880, 168, 60, -320},
    {87, gcInternational, 262, -75, -25},
    {88, gcInternational, 425, 169, -81},
    {89, gcHelmert1906, 130, -110, 13},
    {90, gcInternational, -190, 230, 341},
    {91, gcInternational, -210, 230, 357},
    {92, gcClarke1866, -61, 285, 181},
    {93, gcInternational, -201, 224, 349},
    {94, gcClarke1880, 346, 1, -224},
    {95, gcAiry, -375, 111, -431},
    {96, gcInternational, 307, 92, -127},
    {97, gcInternational, -185, -165, -42},
    {98, gcInternational, 227, -98, -35},
    {99, gcBessel1841, -587, -16, -393},
    {100, gcInternational, 288, -175, 376},
    {101, gcInternational, -16, -196, -93},
    {102, gcClarke1866, -11, -72, 101},
    {103, gcInternational, 128, 283, -22},
    {104, gcInternational, -164, -138, 189},
    {105, gcInternational, -94, 948, 1262},
    {106, gcInternational, 225, 65, -9},
    {107, gcBessel1841, -499, 37, -563},
    {108, gcInternational, -170, -42, -84},
    {109, gcInternational, 203, -141, -53},
    {110, gcInternational, 355, -16, -74},
    {111, gcBessel1841Namibia, -616, -97, 251},
    {112, gcSouthAmerican1969, 57, -1, 41},
    {113, gcModifiedFischer, -7, 10, 26},
    {114, gcInternational, 499, 249, -314},
    {115, gcInternational, 104, -167, 38},
    {116, gcTaiwan, 767, 358, 176},
    {117, gcInternational, 189, 242, 91},
    {118, gcEverest, 689, -691, 46},
    {119, gcBessel1841, 128, -481, -664},
    {120, gcInternational, 632, -438, 609},
    {121, gcClarke1880, -51, -391, 36},
    {122, gcHough, -101, -52, 39},
    {123, gcWGS72, 0, 0, -5},
    {124, gcWGS84Spheroid, 0, 0, 0},
    {125, gcInternational, 155, -171, -37},
    {126, gcInternational, 265, -120, 358},
    {128, gcBessel1841, -675, 205, -475},
    {129, gcWGS84Spheroid, 0, 0, 0},
    {130, gcKrassovsky, 0, 0, 0},
    {131, gcXian1980, 0, 0, 0},
};
// The ids run from 0 to 131 without 127, which makes 131 rows. From 128 on, an id is therefore one
// more than its row index, so a row must be found by id and not by position.
static_assert(std::size(scDatumRows) == 131);

// Height of mean sea level above the WGS 84 ellipsoid, metres, every 10 degrees: rows from
// latitude -90 to 90, columns from longitude -180 eastwards.
constexpr double gMslGrid[19][36] = {
    {-30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30,
     -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30, -30},
    {-53, -54, -55, -52, -48, -42, -38, -38, -29, -26, -26, -24, -23, -21, -19, -16, -12, -8,
     -4,  -1,  1,   4,   4,   6,   5,   4,   2,   -6,  -15, -24, -33, -40, -48, -50, -53, -52},
    {-61, -60, -61, -55, -49, -44, -38, -31, -25, -16, -6, 1,   4,   5,   4,   2,   6,   12,
     16,  16,  17,  21,  20,  26,  26,  22,  16,  10,  -1, -16, -29, -36, -46, -55, -54, -59},
    {-45, -43, -37, -32, -30, -26, -23, -22, -16, -10, -2, 10,  20,  20,  21,  24,  22,  17,
     16,  19,  25,  30,  35,  35,  33,  30,  27,  10,  -2, -14, -23, -30, -33, -29, -35, -43},
    {-15, -18, -18, -16, -17, -15, -10, -10, -8, -2, 6,  14,  13,  3,   3,   10,  20,  27,
     25,  26,  34,  39,  45,  45,  38,  39,  28, 13, -1, -15, -22, -22, -18, -15, -14, -10},
    {21, 6,  1,  -7, -12, -12, -12, -10, -7, -1, 8,   23,  15,  -2,  -6,  6,  21, 24,
     18, 26, 31, 33, 39,  41,  30,  24,  13, -2, -20, -32, -33, -27, -14, -2, 5,  20},
    {46, 22, 5,  -2, -8, -13, -10, -7, -4, 1,   9,   32,  16,  4,   -8, 4,  12, 15,
     22, 27, 34, 29, 14, 15,  15,  7,  -9, -25, -37, -39, -23, -14, 15, 33, 34, 45},
    {51, 27, 10, 0, -9, -11, -5,  -2,  -3,  -1,  9,   35,  20, -5, -6, -5, 0,  13,
     17, 23, 21, 8, -9, -10, -11, -20, -40, -47, -45, -25, 5,  23, 45, 58, 57, 63},
    {36, 22, 11, 6,   -1,  -8,  -10, -8,  -11, -9,  1,   32, 4,  -18, -13, -9, 4,  14,
     12, 13, -2, -14, -25, -32, -38, -60, -75, -63, -26, 0,  35, 52,  68,  76, 64, 52},
    {22, 16, 17,  13, 1,   -12, -23, -20, -14,  -3,  14, 10, -15, -27, -18, 3,  12, 20,
     18, 12, -13, -9, -28, -49, -62, -89, -102, -63, -9, 33, 58,  73,  74,  63, 50, 32},
    {13, 12, 11, 2,  -11, -28, -38, -29, -10, 3,   1,   -11, -41, -42, -16, 3,  17, 33,
     22, 23, 2,  -3, -7,  -36, -59, -90, -95, -63, -24, 12,  53,  60,  58,  46, 36, 26},
    {5,  10, 7,  -7, -23, -39, -47, -34, -9,  -10, -20, -45, -48, -32, -9, 17, 25, 31,
     31, 26, 15, 6,  1,   -29, -44, -61, -67, -59, -36, -11, 21,  39,  49, 39, 22, 10},
    {-7, -5, -8, -15, -28, -40, -42, -29, -22, -26, -32, -51, -40, -17, 17, 31, 34, 44,
     36, 28, 29, 17,  12,  -20, -15, -40, -33, -34, -34, -28, 7,   29,  43, 20, 4,  -6},
    {-12, -10, -13, -20, -31, -34, -21, -16, -26, -34, -33, -35, -26, 2,  33, 59, 52, 51,
     52,  48,  35,  40,  33,  -9,  -28, -39, -48, -59, -50, -28, 3,   23, 37, 18, -1, -11},
    {-8, 8,  8,  1,  -11, -19, -16, -18, -22, -35, -40, -26, -12, 24, 45, 63, 62, 59,
     47, 48, 42, 28, 12,  -10, -19, -33, -43, -42, -43, -29, -2,  17, 23, 22, 6,  2},
    {2,  9,  17, 10, 13, 1, -14, -30, -39, -46, -42, -21, 6,   29, 49, 65, 60, 57,
     47, 41, 21, 18, 14, 7, -3,  -22, -29, -32, -32, -26, -15, -2, 13, 17, 19, 6},
    {2,  2,  1,  -1, -3, -7, -14, -24, -27, -25, -19, 3,   24,  37, 47, 60, 61, 58,
     51, 43, 29, 20, 12, 5,  -2,  -10, -14, -12, -10, -14, -12, -6, -2, 3,  6,  4},
    {3,  1,  -2, -3, -3, -3, -1, 3, 1, 5, 9,  11, 19, 27, 31, 34, 33, 34,
     33, 34, 28, 23, 17, 13, 9,  4, 4, 1, -2, -2, 0,  2,  3,  2,  1,  1},
    {13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13,
     13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 13},
};
} // namespace

Position_t FloatPosition_t::RadToSemi() const
{
    Position_t position;
    position.LatRadians(lat);
    position.LonRadians(lon);
    return position;
}

void Datum_t::ConvertFromWGS84(FloatPosition_t& position, glo::Optional_t<double>& height) const
{
    // WGS 84 is the source here, so the stored translation applies with its own sign.
    Shift(position, height, WGS84().Spheroid(), mSpheroid, mDx, mDy, mDz);
}

void Datum_t::ConvertToWGS84(FloatPosition_t& position, glo::Optional_t<double>& height) const
{
    // Swaps the spheroids and negates the translation. This reverses ConvertFromWGS84 closely but
    // not exactly, because each direction takes its axes and radii at its own starting position
    // and on its own source spheroid.
    Shift(position, height, mSpheroid, WGS84().Spheroid(), -mDx, -mDy, -mDz);
}

void Datum_t::Shift(FloatPosition_t& position, glo::Optional_t<double>& height,
                    const Spheroid_t& source, const Spheroid_t& target, double tx, double ty,
                    double tz) const
{
    // For WGS 84 itself nothing is touched: the longitude is not even brought into range, as it is
    // for the other datums.
    if (mId == WGS84().Id())
        return;

    // The inputs are copied and position is written only at the end, so every step below works
    // from the unshifted angles.
    const double phi = position.lat;
    const double lambda = position.lon;
    const double sinPhi = std::sin(phi);
    double axes[3][3];
    CET(phi, lambda, axes);
    // The cosine of latitude, already held at scMinCosLat or more by CET; it is a divisor further
    // down.
    const double c = axes[1][2];

    // Projects the translation onto the local east and north directions. At latitude 0 and
    // longitude 0 east is the y axis and north the z axis, so the results are simply ty and tz.
    const double east = 0.0 + axes[0][0] * tx + axes[0][1] * ty + axes[0][2] * tz;
    double north = 0.0 + axes[1][0] * tx + axes[1][1] * ty + axes[1][2] * tz;

    const double da = target.a - source.a;
    const double df = target.f - source.f;
    // The first-order change of a * f, the difference between the semi-axes, when passing from the
    // source to the target spheroid.
    const double b = source.f * da + source.a * df;
    // This is b times the sine of twice the latitude: the change of shape moves a point most at 45
    // degrees and not at all on the equator.
    north += 2.0 * b * c * sinPhi;

    const double sinSquared = sinPhi * sinPhi;
    // Without mEllipsoidalHeights the height is carried over unchanged.
    const double dh = mEllipsoidalHeights ? -(da + b * sinSquared) : 0.0;

    double meridianRadius = 0.0;
    double primeVerticalRadius = 0.0;
    // The radii belong to the source spheroid at the source latitude, to match the angles being
    // shifted.
    Radii(sinSquared, source, meridianRadius, primeVerticalRadius);
    // Metres become radians by dividing by the radius of the path: 100 m on a radius of 6371000 m
    // is about 0.0000157 radians. The east shift uses the radius of the parallel, which shrinks
    // with the cosine of latitude, so the same metres turn through a larger angle near a pole.
    const double dPhi = north / meridianRadius;
    const double dLambda = east / (primeVerticalRadius * c);

    // An unknown height stays unknown and has no effect on the horizontal shift.
    if (height.IsKnown())
        height.Value(dh + height.Value());

    double lat = phi + dPhi;
    double lon = lambda + dLambda;
    // A shift can carry a point over the pole. Latitude 90.1 degrees then becomes 89.9 and the
    // longitude turns by half a circle, since the point now lies on the opposite meridian.
    if (lat > scDatumHalfPi)
    {
        lat = scPi - lat;
        lon += scPi;
    }
    else if (lat < -scDatumHalfPi)
    {
        // The same fold at the south pole: -90.1 degrees becomes -89.9.
        lat = -scPi - lat;
        lon += scPi;
    }
    // Brings the longitude into the range from -180 up to but not including 180 degrees: for 190,
    // floor(370 / 360) is 1 and the result is -170, while 180 becomes -180. It has to follow the
    // pole handling, which may have added half a circle.
    lon -= scTwoPi * std::floor((lon + scPi) / scTwoPi);
    position.lat = lat;
    position.lon = lon;
}

// Fills the rows with the local east, north and up directions at the given point, expressed in the
// earth-centred x, y and z axes.
void Datum_t::CET(double latitude, double longitude, double (&matrix)[3][3])
{
    const double sinPhi = std::sin(latitude);
    const double sinLambda = std::sin(longitude);
    const double cosLambda = std::cos(longitude);
    // At a pole the computed cosine is about 6e-17 or so, not a useful divisor. The floor keeps
    // the longitude shift in Shift finite there, at the price of a negligible error in the axes.
    const double c = std::max(std::cos(latitude), scMinCosLat);
    matrix[0][0] = -sinLambda;
    matrix[0][1] = cosLambda;
    matrix[0][2] = 0.0;
    matrix[1][0] = -sinPhi * cosLambda;
    matrix[1][1] = -sinPhi * sinLambda;
    matrix[1][2] = c;
    matrix[2][0] = c * cosLambda;
    matrix[2][1] = c * sinLambda;
    matrix[2][2] = sinPhi;
}

// Takes the squared sine because the caller has already computed it. On the equator w is 1, so the
// radii are a * (1 - e2) and a; at a pole both equal a / sqrt(1 - e2).
void Datum_t::Radii(double sinSquaredLatitude, const Spheroid_t& spheroid, double& meridianRadius,
                    double& primeVerticalRadius) const
{
    const double e2 = spheroid.SquaredEccentricity();
    const double w = 1.0 / (1.0 - e2 * sinSquaredLatitude);
    // w * sqrt(w) is w to the power 3/2, written without a call to pow.
    meridianRadius = spheroid.a * (1.0 - e2) * w * std::sqrt(w);
    primeVerticalRadius = spheroid.a * std::sqrt(w);
}

// Interpolates between the four surrounding grid points, first along latitude on both meridians,
// then along longitude. The longitude must not be below -scPi and the latitude must lie within a
// quarter circle of the equator, because the angles become array indices directly.
double Datum_t::TrueMSL(double latitude, double longitude)
{
    const double x = (longitude + scPi) * scMslCellsPerRadian;
    const int k = static_cast<int>(x);
    const double y = (latitude + scDatumHalfPi) * scMslCellsPerRadian;
    // Limited to 17 because row r + 1 is read as well. At latitude 90 degrees y is 18, so r is 17
    // and fy is 1, which selects the last row exactly.
    const int r = std::min(static_cast<int>(y), 17);
    // Longitude 180 degrees gives k = 36, which is column 0 again; likewise the eastern neighbour
    // of column 35 is column 0.
    const int k0 = k % 36;
    const int k1 = (k0 + 1) % 36;
    const double fy = y - r;
    // Uses k before the reduction to 36 columns, so the fraction stays between 0 and 1.
    const double fx = x - k;
    const double a0 = gMslGrid[r][k0] + (gMslGrid[r + 1][k0] - gMslGrid[r][k0]) * fy;
    const double a1 = gMslGrid[r][k1] + (gMslGrid[r + 1][k1] - gMslGrid[r][k1]) * fy;
    // Returns the interpolated grid height with its sign reversed. At 5 degrees north and 5 east,
    // r is 9, k is 18 and both fractions are 0.5; a0 is 20 and a1 is 17.5, so the result is 0.5 *
    // 2.5 - 20 = -18.75 for a grid height of 18.75.
    return fx * (a0 - a1) - a0;
}

const Datum_t& WGS84()
{
    // Created on the first call, so it is ready even when another static object asks for it during
    // start-up. Shift compares ids with this object to recognise WGS 84.
    static const Datum_t wgs84(eWGS84, gcWGS84Spheroid, 0.0, 0.0, 0.0);
    return wgs84;
}

const std::set<Datum_t>& PredefinedDatums()
{
    // Built once on first use, and callers share the one constant set. Should two rows compare
    // equal under the ordering of Datum_t, the set would keep the earlier one.
    static const std::set<Datum_t> datums = []
    {
        std::set<Datum_t> set;
        for (const auto& row : scDatumRows)
            set.insert(
                Datum_t(static_cast<Datums_t>(row.id), row.spheroid, row.dx, row.dy, row.dz));
        return set;
    }();
    return datums;
}
} // namespace geo
