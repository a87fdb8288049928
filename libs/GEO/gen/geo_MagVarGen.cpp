// Build-time generator of the magnetic-variation table (GEO/geo_MagVar.h): evaluates the
// spherical-harmonic model of a coefficient file (GEO/data/igrf2010.txt) on WGS 84 at height 0
// at every 5-degree grid point and writes the declinations as C++.
//
//   geo_MagVarGen <coefficient file> <output .cpp>
//
// The model, formulas and rounding are described in docs/magnetic-variation.md.

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{
constexpr int scDegree = 13;
constexpr int scRows = 37;
constexpr int scColumns = 72;
constexpr double scStep = 5.0;
// Reference radius of the model and the WGS 84 ellipsoid, in km.
constexpr double scModelRadius = 6371.2;
constexpr double scSemiMajorAxis = 6378.137;
constexpr double scFlattening = 1 / 298.257223563;
constexpr double scRadiansPerDegree = 3.14159265358979323846 / 180;

using Harmonics_t = std::array<std::array<double, scDegree + 1>, scDegree + 1>;

struct Model_t
{
    Harmonics_t g{};
    Harmonics_t h{};
};

// Every (n, m) with 1 <= n <= 13 and 0 <= m <= n exactly once; '#' lines and empty lines are
// skipped.
Model_t ReadModel(const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error(path + ": cannot be read");
    Model_t model;
    std::array<std::array<bool, scDegree + 1>, scDegree + 1> seen{};
    int count = 0;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
    {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream fields(line);
        int n = 0;
        int m = 0;
        double g = 0;
        double h = 0;
        std::string rest;
        if (!(fields >> n >> m >> g >> h) || (fields >> rest))
            throw std::runtime_error(path + ":" + std::to_string(number) +
                                     ": expected degree, order, g and h");
        if (n < 1 || n > scDegree || m < 0 || m > n || seen[n][m])
            throw std::runtime_error(path + ":" + std::to_string(number) +
                                     ": degree or order out of range or repeated");
        if (!std::isfinite(g) || !std::isfinite(h) || (m == 0 && h != 0))
            throw std::runtime_error(path + ":" + std::to_string(number) + ": bad coefficient");
        seen[n][m] = true;
        model.g[n][m] = g;
        model.h[n][m] = h;
        ++count;
    }
    if (count != scDegree * (scDegree + 3) / 2)
        throw std::runtime_error(path + ": " + std::to_string(count) +
                                 " coefficient pairs, expected every order to degree 13");
    return model;
}

// Declination in degrees, east positive, in (-180, 180], at a geodetic latitude and longitude
// in degrees. The Schmidt functions are kept as P(n,m) = sin^m(theta) Q(n,m)(cos theta), so
// the division of the east component by sin(theta) is done exactly and the poles give the
// limit along their meridian instead of 0/0.
double Declination(const Model_t& model, double latDegrees, double lonDegrees)
{
    const double lat = latDegrees * scRadiansPerDegree;
    const double lon = lonDegrees * scRadiansPerDegree;

    // Geodetic to geocentric: radius r and the rotation (cd, sd) between the two frames.
    const double a2 = scSemiMajorAxis * scSemiMajorAxis;
    const double b = scSemiMajorAxis * (1 - scFlattening);
    const double b2 = b * b;
    const double sinLat = std::sin(lat);
    const double cosLat = std::cos(lat);
    const double aTerm = a2 * cosLat * cosLat;
    const double bTerm = b2 * sinLat * sinLat;
    const double rho = std::sqrt(aTerm + bTerm);
    const double r = std::sqrt((a2 * aTerm + b2 * bTerm) / (aTerm + bTerm));
    const double cd = rho / r;
    const double sd = (a2 - b2) / rho * sinLat * cosLat / r;
    // Cosine and sine of the geocentric colatitude.
    const double t = sinLat * cd - cosLat * sd;
    const double u = cosLat * cd + sinLat * sd;

    // Q and its derivative by t, by the recursions of the semi-normalised functions.
    Harmonics_t q{};
    Harmonics_t dq{};
    q[0][0] = 1;
    for (int n = 1; n <= scDegree; ++n)
    {
        for (int m = 0; m < n; ++m)
        {
            const double k = std::sqrt(static_cast<double>(n * n - m * m));
            const double j = std::sqrt(static_cast<double>((n - 1) * (n - 1) - m * m));
            const double q2 = n >= m + 2 ? q[n - 2][m] : 0;
            const double dq2 = n >= m + 2 ? dq[n - 2][m] : 0;
            q[n][m] = ((2 * n - 1) * t * q[n - 1][m] - j * q2) / k;
            dq[n][m] = ((2 * n - 1) * (q[n - 1][m] + t * dq[n - 1][m]) - j * dq2) / k;
        }
        q[n][n] = n == 1 ? 1 : std::sqrt(1 - 1.0 / (2 * n)) * q[n - 1][n - 1];
    }

    // North, east and down components in the geocentric frame.
    double x = 0;
    double y = 0;
    double z = 0;
    for (int n = 1; n <= scDegree; ++n)
    {
        const double scale = std::pow(scModelRadius / r, n + 2);
        for (int m = 0; m <= n; ++m)
        {
            const double c = std::cos(m * lon);
            const double s = std::sin(m * lon);
            const double gh = model.g[n][m] * c + model.h[n][m] * s;
            const double hg = model.g[n][m] * s - model.h[n][m] * c;
            // sin^(m-1) theta, 1 for m = 1 also at the poles.
            const double um1 = m == 0 ? 0 : std::pow(u, m - 1);
            const double dpdTheta = m * t * um1 * q[n][m] - std::pow(u, m + 1) * dq[n][m];
            x += scale * gh * dpdTheta;
            y += scale * m * hg * um1 * q[n][m];
            z -= scale * (n + 1) * gh * std::pow(u, m) * q[n][m];
        }
    }
    const double north = x * cd + z * sd;
    return std::atan2(y, north) / scRadiansPerDegree;
}

// Units of 180/32768 degree, rounded half away from zero; 180 degrees wraps to -32768.
std::int16_t Stored(double degrees)
{
    const long units = std::lround(degrees * 32768 / 180);
    return static_cast<std::int16_t>(units >= 32768 ? units - 65536 : units);
}

std::string Table(const Model_t& model)
{
    std::ostringstream out;
    out << "// Generated by geo_MagVarGen from GEO/data/igrf2010.txt: do not edit.\n"
           "#include \"GEO/geo_MagVar.h\"\n\n"
           "namespace geo\n{\n"
           "const MagVarTable_t sMagVarTable = {{\n";
    for (int row = 0; row < scRows; ++row)
    {
        out << "    // " << -90 + scStep * row << " degrees\n    {{";
        for (int column = 0; column < scColumns; ++column)
        {
            out << (column % 12 == 0 ? "\n        " : " ")
                << Stored(Declination(model, -90 + scStep * row, -180 + scStep * column)) << ',';
        }
        out << "\n    }},\n";
    }
    out << "}};\n} // namespace geo\n";
    return out.str();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: geo_MagVarGen <coefficient file> <output .cpp>\n";
        return 2;
    }
    try
    {
        const std::string table = Table(ReadModel(argv[1]));
        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out << table;
        out.close();
        if (!out)
            throw std::runtime_error(std::string(argv[2]) + ": cannot be written");
    }
    catch (const std::exception& e)
    {
        std::cerr << "geo_MagVarGen: " << e.what() << '\n';
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
