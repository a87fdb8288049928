/*
 * Converts between positions and the time differences of a master and two secondary stations,
 * using fixed station tables indexed by chain and slot. SetLoranParameters copies one chain's
 * stations into mutable members as radians; FromLatLon calls it, computes both time differences
 * from angular distances and leaves their derivatives in mDerivatives. ToLatLon runs the other way
 * by repeating FromLatLon and using those derivatives to correct its estimate. PosToDesc and
 * DescToPos wrap the two in datum conversion and text. GEO_vldt_scndry_td_stns works on the tables
 * alone and repairs a pair of stations before a grid is built from it.
 */
#include "GEO/geo_LoranTD.h"

#include "GEO/geo_GreatCircle.h"
#include "GEO/geo_GridText.h"
#include "GEO/geo_Line.h"
#include "GEO/geo_Vector.h"
#include "GLO/glo_Assert.h"

#include <array>
#include <cmath>
#include <iomanip>
#include <iterator>
#include <sstream>

namespace geo
{
namespace
{
// Microseconds per radian of the earth's angle: the speed of the signal.
constexpr double scMicrosecondsPerRadian = 21282.339000000004;
// The reciprocal of the constant above; the two must change together, or the steps of ToLatLon
// come out too long or too short.
constexpr double scRadiansPerMicrosecond = 4.698731657267558e-05;
// The value of every field of a slot the chain does not have.
constexpr double scMissing = 4294967295.0;
constexpr double scLoranTDHalfPi = 1.570796326794895;
// Scales the radius used in FromLatLon with latitude: about 0.99665 of gcEarthRadius at the
// equator, exactly gcEarthRadius at 45 degrees and about 1.00335 at the poles.
constexpr double scRadiusFlattening = 0.0033471899950706582;
// Steps in one ToLatLon call. With the check after the loop, FromLatLon runs at most nine times.
constexpr int scMaxIterations = 8;
// Microseconds.
constexpr double scConverged = 0.01;
// Time differences further than this from the last step's belong to no position.
constexpr double scMaxResidual = 1.0;
// Lower bound on the determinant's magnitude in ToLatLon, so that nearly parallel gradients can't
// produce an unbounded step.
constexpr double scMinDeterminant = 0.0625;

// One transmitter. The masters in scMaster leave the delay out and get 0, since the delays of the
// secondaries are counted relative to the master.
struct Station_t
{
    double lat;
    double lon;
    double delay = 0.0;
};
using Secondaries_t = std::array<Station_t, 5>;
// Fills a slot that the chain lacks, so that the column number still equals the LoranStationType_t
// value.
constexpr Station_t scNone{scMissing, scMissing, scMissing};

// Latitude, longitude in degrees, one master per chain.
constexpr Station_t scMaster[]{
    {21.485566, 86.921667},   {46.807585, -67.926989},  {53.129884, 157.695250},
    {51.966354, -122.367135}, {23.003889, 71.527500},   {49.148673, -1.504730},
    {23.967735, 111.719527},  {68.635060, 14.463153},   {20.467229, 44.581359},
    {49.331547, -54.861825},  {37.064379, 122.323876},  {54.808326, 8.293571},
    {51.078556, 142.701376},  {63.328579, -142.808707}, {62.299920, -7.073884},
    {30.994131, -85.169096},  {38.872419, 16.718531},   {53.130722, 34.912444},
    {48.744053, -109.981559}, {31.068871, 118.886007},  {23.810264, 42.855051},
    {34.403318, 139.272076},  {39.852127, -87.486552},  {62.299954, -7.073911},
    {36.505773, -102.899858}, {36.184847, 129.340956},  {39.551872, -118.832171},
    {42.714088, -76.825919},  {64.907402, -23.922554},  {57.153431, -170.251735}};
// Latitude, longitude in degrees and the emission delay in microseconds of the slots V to Z.
constexpr Secondaries_t scSecondary[]{
    {{scNone, {22.171667, 88.206944, 18510.68}, {20.446667, 85.829722, 36542.75}, scNone, scNone}},
    {{scNone,
      scNone,
      {41.253346, -69.977371, 13131.88},
      {46.775635, -53.174335, 28755.02},
      {52.376459, -55.707739, 41594.59}}},
    {{scNone,
      {52.828926, 173.180424, 14467.56},
      {51.078556, 142.701375, 31506.50},
      scNone,
      scNone}},
    {{scNone,
      scNone,
      {55.439150, -131.255304, 13343.60},
      {47.063360, -119.744160, 28927.36},
      {50.608290, -127.357914, 42266.63}}},
    {{scNone, {20.951944, 70.336944, 13862.41}, {20.761111, 73.038056, 40977.61}, scNone, scNone}},
    {{scNone,
      scNone,
      {43.739750, -1.380440, 13000.00},
      {52.584167, -9.818333, 27300.00},
      {54.808326, 8.293571, 42100.00}}},
    {{scNone,
      scNone,
      {23.723873, 116.895785, 14464.69},
      {22.543181, 107.222685, 26925.76},
      scNone}},
    {{scNone, scNone, {70.914299, -8.732368, 14100.00}, {70.845282, 29.204440, 29100.00}, scNone}},
    {{scNone,
      {24.833786, 50.570159, 13620.00},
      {23.810264, 42.855051, 27265.00},
      {28.154444, 34.761261, 41414.00},
      {16.432230, 42.801357, 57554.00}}},
    {{scNone,
      {46.775635, -53.174335, 12037.49},
      {52.376459, -55.707739, 26148.01},
      scNone,
      scNone}},
    {{scNone,
      scNone,
      {31.068871, 118.886007, 13459.70},
      {42.719878, 129.107559, 30852.32},
      scNone}},
    {{scNone, scNone, {49.148673, -1.504730, 14100.00}, {61.297065, 4.696283, 29500.00}, scNone}},
    {{scNone,
      {53.129884, 157.695250, 14506.50},
      {44.533251, 131.639834, 33678.00},
      {42.743671, 143.719377, 49104.15},
      {59.417236, 143.089699, 64102.05}}},
    {{scNone,
      scNone,
      {57.438973, -152.369641, 13804.45},
      {55.439150, -131.255304, 29651.14},
      {65.244548, -166.886666, 47932.52}}},
    {{scNone,
      {54.808323, 8.293574, 30065.64},
      {68.635058, 14.463209, 15048.10},
      {64.907402, -23.922554, 48944.53},
      {70.914628, -8.732816, 63216.30}}},
    {{scNone,
      {30.725875, -90.828624, 12809.54},
      {26.531984, -97.833205, 27443.38},
      {27.032924, -80.114688, 45201.88},
      {34.062836, -77.912806, 61542.72}}},
    {{scNone,
      scNone,
      {35.522476, 12.525222, 12755.98},
      {40.972518, 27.867243, 32273.29},
      {42.060175, 3.204463, 50999.71}}},
    {{scNone,
      {61.759000, 33.694556, 13217.21},
      {53.132000, 25.396111, 27125.00},
      {44.889056, 33.875583, 53070.25},
      {53.288222, 48.114833, 67941.60}}},
    {{scNone,
      {48.613874, -94.554976, 14786.56},
      {44.003140, -105.623304, 29084.44},
      {51.966354, -122.367135, 45171.62},
      scNone}},
    {{scNone,
      scNone,
      {23.723873, 116.895785, 13795.52},
      {37.064379, 122.323876, 31459.70},
      scNone}},
    {{scNone,
      {24.833786, 50.570159, 13645.00},
      {20.467229, 44.581359, 27265.00},
      {28.154444, 34.761262, 42645.00},
      {16.432230, 42.801357, 58790.00}}},
    {{scNone,
      {26.606955, 128.149144, 15580.86},
      {24.285558, 153.981605, 36051.53},
      {42.743671, 143.719377, 53349.53},
      {36.184847, 129.340956, 73085.64}}},
    {{scNone,
      {30.994131, -85.169098, 14355.11},
      {42.714088, -76.825919, 31162.06},
      {48.613874, -94.554976, 47753.74},
      {36.505773, -102.899858, 63669.46}}},
    {{scNone,
      {70.914299, -8.732368, 14200.00},
      {68.635060, 14.463153, 28000.00},
      {61.297065, 4.696283, 41100.00},
      {52.584167, -9.818333, 55700.00}}},
    {{{44.003140, -105.623304, 13884.48},
      {35.321751, -114.804689, 28611.81},
      {32.071703, -106.867886, 42044.93},
      {26.531984, -97.833205, 56024.80},
      {30.725875, -90.828624, 69304.00}}},
    {{scNone,
      {35.039999, 126.540915, 11946.97},
      {26.606955, 128.149144, 25565.52},
      {34.403318, 139.272076, 40085.64},
      {44.533251, 131.639834, 54162.44}}},
    {{scNone,
      {47.063360, -119.744160, 13796.90},
      {38.782531, -122.495549, 28094.50},
      {35.321751, -114.804689, 41967.30},
      scNone}},
    {{scNone,
      {46.807585, -67.926989, 13797.20},
      {41.253346, -69.977371, 26969.93},
      {34.062836, -77.912806, 42221.65},
      {39.852127, -87.486552, 57162.06}}},
    {{scNone, {59.988152, -45.174143, 15068.03}, {62.299920, -7.073884, 32944.54}, scNone, scNone}},
    {{scNone,
      scNone,
      {52.828926, 173.180424, 14875.25},
      {65.244548, -166.886666, 32068.95},
      {57.438973, -152.369641, 46590.45}}}};
// Rows are found by the value of LoranChainType_t, so both tables and the interval list in
// ChainNumbers must keep the same order. This checks the number of rows, not their order: row 27,
// for example, must describe chain 9960 in all three.
static_assert(std::size(scMaster) == 30 && std::size(scSecondary) == 30);

// Does not recognise scNone: a missing slot would turn into a huge angle, so the station has to
// exist on the chain.
FloatPosition_t LoranTDRadians(const Station_t& station)
{
    return {station.lat * gcPi / 180.0, station.lon * gcPi / 180.0};
}

// The returned reference points into the constant table and stays valid for the whole run. The
// slot found may still be scNone.
const Station_t& Secondary(const LoranChainType_t& chain, const LoranStationType_t& station)
{
    // Both calls are made for their exceptions alone: they reject values outside the tables before
    // these are used as indexes below.
    LoranTD_t::ChainNumber(chain);
    LoranTD_t::StationName(station);
    return scSecondary[static_cast<std::size_t>(chain)][static_cast<std::size_t>(station)];
}

// A latitude into [-pi/2, pi/2).
double WrapLatitude(double radians)
{
    // Subtracts whole multiples of pi: 100 degrees becomes -80, and exactly 90 becomes -90.
    return radians - gcPi * std::floor((radians + scLoranTDHalfPi) / gcPi);
}

// The distance still has to be divided by a radius to become an angle, which FromLatLon does.
double LoranTDDistance(const FloatPosition_t& from, const FloatPosition_t& to)
{
    return Vector_t(Line_t(from.RadToSemi(), to.RadToSemi())).Distance();
}

// The next slot after a station, stepping over another; beyond Z comes V.
LoranStationType_t Next(int station, int other)
{
    // From W with X as the other station this gives Y; from Y with Z as the other, 5 is past the
    // end and gives V.
    int next = station + 1;
    if (next == other)
        ++next;
    // The wrapped V is not compared with the other station. That causes no clash with the present
    // table: the one row with a V, row 24, has all five slots, so nothing is replaced there.
    return static_cast<LoranStationType_t>(next > eLoranStationZ ? eLoranStationV : next);
}

// The station, or the first one after it that the chain has.
bool KeepOrReplace(const LoranChainType_t& chain, LoranStationType_t& station,
                   LoranStationType_t other)
{
    // Returns true only when the station was left alone; a successful replacement still returns
    // false, which tells the caller that the pair has changed.
    if (LoranTD_t::SecondaryStationExists(chain, station))
        return true;
    // Five steps go once round the slots. As each row of the table has at least two secondaries,
    // one besides the other station is found. On chain 5543, which has W and X, a station Y with W
    // as the other goes to Z, V and then, stepping over W, to X.
    for (std::size_t i = 0; i < std::size(scSecondary[0]); ++i)
    {
        station = Next(station, other);
        if (LoranTD_t::SecondaryStationExists(chain, station))
            break;
    }
    return false;
}
} // namespace

// Stores the settings without checking them. A chain or station outside the tables is noticed when
// SetLoranParameters or a name lookup first uses it.
LoranTD_t::LoranTD_t(const LoranChainType_t& chain, const LoranStationType_t& first,
                     const LoranStationType_t& second, double firstOffset, double secondOffset)
    : mChain(chain), mFirstStation(first), mSecondStation(second), mFirstOffset(firstOffset),
      mSecondOffset(secondOffset)
{
}

// Doubles as the range check of a chain: Secondary calls it and drops the number.
int LoranTD_t::ChainNumber(const LoranChainType_t& chain)
{
    const auto it = ChainNumbers().find(chain);
    if (it == ChainNumbers().end())
        throw ChainNumberNotFound_t(__FILE__, __LINE__);
    return it->second;
}

// The reference is to an entry of the static map, so it outlives the call. Secondary uses this as
// its range check of a station.
const std::wstring& LoranTD_t::StationName(const LoranStationType_t& station)
{
    const auto it = StationNames().find(station);
    if (it == StationNames().end())
        throw StationNameNotFound_t(__FILE__, __LINE__);
    return it->second;
}

// The exact comparison is sound because 4294967295 has an exact double representation and is
// stored unchanged. Latitude alone is enough, as scNone sets all three fields.
bool LoranTD_t::SecondaryStationExists(const LoranChainType_t& chain,
                                       const LoranStationType_t& station)
{
    return Secondary(chain, station).lat != scMissing;
}

// Const, yet it rewrites the mutable station members that FromLatLon and ToLatLon read. Whether
// the stations exist on the chain is not tested here; GEO_vldt_scndry_td_stns sees to that
// beforehand.
void LoranTD_t::SetLoranParameters(const LoranChainType_t& chain, const LoranStationType_t& first,
                                   const LoranStationType_t& second) const
{
    // These lookups come first: they throw before any member is changed, and they validate the
    // chain that indexes scMaster below.
    const Station_t& one = Secondary(chain, first);
    const Station_t& two = Secondary(chain, second);
    mMaster = LoranTDRadians(scMaster[static_cast<std::size_t>(chain)]);
    mFirst = LoranTDRadians(one);
    mSecond = LoranTDRadians(two);
    // Kept as angles so that they add directly to angular distances: 13797.20 microseconds, W of
    // chain 9960, becomes about 0.6483 radian.
    mFirstDelay = one.delay / scMicrosecondsPerRadian;
    mSecondDelay = two.delay / scMicrosecondsPerRadian;
    mSinMaster = std::sin(mMaster.lat);
    mCosMaster = std::cos(mMaster.lat);
    mSinFirst = std::sin(mFirst.lat);
    mCosFirst = std::cos(mFirst.lat);
    mSinSecond = std::sin(mSecond.lat);
    mCosSecond = std::cos(mSecond.lat);
}

// Each time difference is the path to the secondary plus its emission delay, less the path to the
// master. Where both paths are equal, just the delay and the offset remain: 13797.2 for W of chain
// 9960 with offset 0. The derivatives are left in mDerivatives for ToLatLon.
void LoranTD_t::FromLatLon(const FloatPosition_t& position, const Spheroid_t&, double& td1,
                           double& td2) const
{
    // Reloaded on each call, so the result doesn't depend on what an earlier call left in the
    // members.
    SetLoranParameters(mChain, mFirstStation, mSecondStation);
    const double radius = gcEarthRadius * (1.0 - scRadiusFlattening * std::cos(2.0 * position.lat));
    const double tm = LoranTDDistance(position, mMaster) / radius;
    const double t1 = LoranTDDistance(position, mFirst) / radius;
    const double t2 = LoranTDDistance(position, mSecond) / radius;
    td1 = (t1 + mFirstDelay - tm) * scMicrosecondsPerRadian + mFirstOffset;
    td2 = (t2 + mSecondDelay - tm) * scMicrosecondsPerRadian + mSecondOffset;

    // The derivatives follow from the spherical law of cosines, cos t = sinP sinS + cosP cosS
    // cos(dlon), differentiated and divided by sin t. They need t away from zero, that is, a point
    // away from the station; the time differences above are already final and don't depend on
    // them.
    const double sinP = std::sin(position.lat);
    const double cosP = std::cos(position.lat);
    // The derivatives of the angular distance to a station by latitude and by longitude.
    const auto dLat = [&](double sinS, double cosS, double lon, double t)
    { return (sinP * cosS * std::cos(position.lon - lon) - sinS * cosP) / std::sin(t); };
    const auto dLon = [&](double cosS, double lon, double t)
    { return cosS * std::sin(position.lon - lon) * cosP / std::sin(t); };
    // The master's gradient is subtracted from both secondaries' because its angle is subtracted
    // in both time differences. The results are radians per radian, without the microsecond
    // factor.
    const double gp = dLat(mSinMaster, mCosMaster, mMaster.lon, tm);
    const double gl = dLon(mCosMaster, mMaster.lon, tm);
    mDerivatives[0] = dLat(mSinFirst, mCosFirst, mFirst.lon, t1) - gp;
    mDerivatives[1] = dLon(mCosFirst, mFirst.lon, t1) - gl;
    mDerivatives[2] = dLat(mSinSecond, mCosSecond, mSecond.lon, t2) - gp;
    mDerivatives[3] = dLon(mCosSecond, mSecond.lon, t2) - gl;
}

// Solves two equations for latitude and longitude: each pass compares the wanted time differences
// with those at the current estimate and moves the estimate by the inverse derivative matrix times
// the remainder.
FloatPosition_t LoranTD_t::ToLatLon(const Spheroid_t& spheroid, double td1, double td2) const
{
    SetLoranParameters(mChain, mFirstStation, mSecondStation);
    FloatPosition_t position{(mMaster.lat + mFirst.lat + mSecond.lat) / 3.0,
                             (mMaster.lon + mFirst.lon + mSecond.lon) / 3.0};
    double t1 = 0.0;
    double t2 = 0.0;
    for (int i = 0; i < scMaxIterations; ++i)
    {
        FromLatLon(position, spheroid, t1, t2);
        const double r1 = td1 - t1;
        const double r2 = td2 - t2;
        // Tested before the matrix is inverted, so a return here leaves real derivatives in
        // mDerivatives. The limit is a tenth of the last digit that PosToDesc prints.
        if (std::fabs(r1) < scConverged && std::fabs(r2) < scConverged)
            return position;
        // to_array makes a copy, which is essential: the assignments below overwrite mDerivatives
        // while a to d are still needed.
        const auto [a, b, c, d] = std::to_array(mDerivatives);
        double det = a * d - b * c;
        // Keeps the sign and raises the magnitude to the minimum; zero counts as negative. A
        // determinant of 0.01 becomes 0.0625, which shortens the step to 16 percent.
        if (std::fabs(det) <= scMinDeterminant)
            det = det > 0.0 ? scMinDeterminant : -scMinDeterminant;
        // The inverse matrix, kept between the steps.
        mDerivatives[0] = d / det;
        mDerivatives[1] = -b / det;
        mDerivatives[2] = -c / det;
        mDerivatives[3] = a / det;
        // The remainders are in microseconds and the matrix is in radians per radian, so the
        // factor turns the product into radians.
        const double dLat = (mDerivatives[0] * r1 + mDerivatives[1] * r2) * scRadiansPerMicrosecond;
        const double dLon = (mDerivatives[2] * r1 + mDerivatives[3] * r2) * scRadiansPerMicrosecond;
        // Both the step and the sum are wrapped, so that even a wild step leaves the estimate
        // within the range of latitudes and longitudes.
        position.lat = WrapLatitude(position.lat + WrapLatitude(dLat));
        position.lon = WrapLongitude(position.lon + WrapLongitude(dLon));
    }
    // A step that ends far from the time differences means they belong to no position.
    FromLatLon(position, spheroid, t1, t2);
    // Written as a negated "within limits" so that a NaN, for which every comparison is false,
    // also throws. An estimate that missed the 0.01 limit but lies within 1 microsecond is
    // accepted.
    if (!(std::fabs(td1 - t1) <= scMaxResidual && std::fabs(td2 - t2) <= scMaxResidual))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return position;
}

DescriptorWithAlt_t LoranTD_t::PosToDesc(const Position_t& position,
                                         const glo::Optional_t<double>& altitude,
                                         const Datum_t& datum) const
{
    // A copy, because PositionInDatum receives it together with the position and the caller's
    // altitude is const.
    glo::Optional_t<double> converted(altitude);
    const FloatPosition_t radians = PositionInDatum(position, converted, datum);
    double td1 = 0.0;
    double td2 = 0.0;
    FromLatLon(radians, datum.Spheroid(), td1, td2);
    std::wostringstream text;
    text << ChainNumber(mChain) << L' ' << StationName(mFirstStation) << L' '
         << StationName(mSecondStation) << L' ' << std::fixed << std::setprecision(1) << td1 << L' '
         << td2;
    return {PosDescriptor_t(text.str()), converted};
}

// Accepts the layout that PosToDesc writes, for this grid's own chain and stations; text for
// another chain is refused, not converted.
PositionWithAlt_t LoranTD_t::DescToPos(const PosDescriptor_t& text,
                                       const glo::Optional_t<double>& altitude,
                                       const Datum_t& datum) const
{
    std::wistringstream in(text.Text());
    int interval = 0;
    if (!(in >> interval) || interval != ChainNumber(mChain))
        TextError(L"Invalid or missing LoranTD chain.", __FILE__, __LINE__);
    std::wstring first;
    std::wstring second;
    // The letters are compared exactly and in order, so "w" doesn't match W, and "X W" doesn't
    // match a grid set to W and X.
    if (!(in >> first >> second) || first != StationName(mFirstStation) ||
        second != StationName(mSecondStation))
        TextError(L"Invalid or missing LoranTD station.", __FILE__, __LINE__);
    double td1 = 0.0;
    double td2 = 0.0;
    // The shared reader of two numbers; here they are the time differences, not an easting and a
    // northing.
    ReadEastingNorthing(in, td1, td2);
    return PositionFromDatum(ToLatLon(datum.Spheroid(), td1, td2), altitude, datum);
}

bool GEO_vldt_scndry_td_stns(const LoranChainType_t& chain, LoranStationType_t& first,
                             LoranStationType_t& second)
{
    const auto& names = StationNames();
    // Comes before the lookups, which would otherwise throw StationNameNotFound_t for such a
    // station. An unknown chain still throws ChainNumberNotFound_t.
    glo::Assert(names.count(first) == 1 && names.count(second) == 1, __FILE__, __LINE__);
    // The order matters: the second station is checked against the first as already repaired, so a
    // replacement steps over it. Both results are stored before they are combined, because && on
    // the calls themselves would skip the second repair whenever the first station was replaced.
    const bool firstKept = KeepOrReplace(chain, first, second);
    const bool secondKept = KeepOrReplace(chain, second, first);
    return firstKept && secondKept;
}
} // namespace geo
