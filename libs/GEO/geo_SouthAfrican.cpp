#include "GEO/geo_SouthAfrican.h"

#include "GEO/geo_GridText.h"
#include "GLO/glo_Exception.h"

#include <cmath>
#include <cwctype>
#include <iomanip>
#include <sstream>

namespace geo
{
namespace
{
constexpr int scFirstZone = 15;
constexpr int scSouthAfricanLastZone = 33;
constexpr double scMaxWesting = 999999.0;
constexpr double scMaxSouthing = 9999999.0;

// A word of a letter (either case) and a number; the messages for a missing word or number
// and for another letter.
double ReadPrefixed(std::wistream& text, wchar_t letter, const wchar_t* missing,
                    const wchar_t* wrongLetter)
{
    std::wstring word;
    if (!(text >> word))
        TextError(missing, __FILE__, __LINE__);
    if (std::towupper(word[0]) != static_cast<std::wint_t>(letter))
        TextError(wrongLetter, __FILE__, __LINE__);
    std::wistringstream number(word.substr(1));
    double value = 0.0;
    if (!(number >> value) || !(number >> std::ws).eof())
        TextError(missing, __FILE__, __LINE__);
    return value;
}
} // namespace

int SouthAfrican_t::Zone(double longitude) const
{
    const double degrees = std::trunc(longitude / mcZoneWidth);
    const double zone = std::fmod(degrees, 2.0) != 0.0 ? degrees : degrees + 1.0;
    if (!(zone >= scFirstZone && zone <= scSouthAfricanLastZone))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return static_cast<int>(zone);
}

double SouthAfrican_t::Lon0(int zone) const
{
    if (zone < scFirstZone || zone > scSouthAfricanLastZone)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    return zone * mcZoneWidth;
}

void SouthAfrican_t::FromLatLon(const FloatPosition_t& position, const Spheroid_t& spheroid,
                                int& zone, int& y, unsigned int& x) const
{
    zone = Zone(position.lon);
    int east = 0;
    int north = 0;
    TrueCoords(spheroid, mcK0, {position.lat, WrapLongitude(position.lon - Lon0(zone))}, east,
               north);
    if (north > 0)
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    y = -east;
    x = static_cast<unsigned int>(-north);
}

FloatPosition_t SouthAfrican_t::ToLatLon(const Spheroid_t& spheroid, int zone, double y,
                                         double x) const
{
    FloatPosition_t position = LatDeltaLon(spheroid, mcK0, -y, -x);
    position.lon = WrapLongitude(position.lon + Lon0(zone));
    return position;
}

DescriptorWithAlt_t SouthAfrican_t::PosToDesc(const Position_t& position,
                                              const glo::Optional_t<double>& altitude,
                                              const Datum_t& datum) const
{
    glo::Optional_t<double> converted(altitude);
    const FloatPosition_t radians = PositionInDatum(position, converted, datum);
    int zone = 0;
    int y = 0;
    unsigned int x = 0;
    FromLatLon(radians, datum.Spheroid(), zone, y, x);
    std::wostringstream text;
    text << zone << L" Y" << std::internal << std::setfill(L'0') << std::setw(7) << y << L" X" << x;
    return {PosDescriptor_t(text.str()), converted};
}

PositionWithAlt_t SouthAfrican_t::DescToPos(const PosDescriptor_t& text,
                                            const glo::Optional_t<double>& altitude,
                                            const Datum_t& datum) const
{
    std::wistringstream in(text.Text());
    int zone = 0;
    if (!(in >> zone))
        TextError(L"Invalid or missing zone.", __FILE__, __LINE__);
    if (zone < scFirstZone || zone > scSouthAfricanLastZone)
        TextError(L"The zone must be in the range 15 to 33.", __FILE__, __LINE__);
    const double y = ReadPrefixed(in, L'Y', L"Invalid or missing easting.",
                                  L"The easting must begin with a \"Y\".");
    if (y < -scMaxWesting || y > scMaxWesting)
        TextError(L"The easting must be in the range -999999 to 999999.", __FILE__, __LINE__);
    const double x = ReadPrefixed(in, L'X', L"Invalid or missing northing.",
                                  L"The northing must begin with an \"X\".");
    if (x < 0.0)
        TextError(L"The northing must be positive.", __FILE__, __LINE__);
    if (x > scMaxSouthing)
        TextError(L"The northing must be less than 9999999.", __FILE__, __LINE__);
    return PositionFromDatum(ToLatLon(datum.Spheroid(), zone, y, x), altitude, datum);
}

double SouthAfrican_t::Convergence(const Position_t& position, const Datum_t& datum) const
{
    return PositionConvergence(
        position, Lon0(Zone(position.Lon().Value() / gcSemicirclesPerRadian)), datum.Spheroid());
}
} // namespace geo
