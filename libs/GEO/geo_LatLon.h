#pragma once
// The latitude/longitude grids: a hemisphere letter and an unsigned angle for each coordinate,
// in decimal degrees, degrees and minutes, or degrees, minutes and seconds. Text is read
// tolerantly: letters before or after the numbers, or signed decimal degrees without letters.

#include "GEO/geo_Grid.h"

#include <string>

namespace geo
{
class LatLon_t : public Grid_t
{
public:
    DescriptorWithAlt_t PosToDesc(const Position_t& position,
                                  const glo::Optional_t<double>& altitude,
                                  const Datum_t& datum) const override;
    std::wstring PosToLatDesc(const Position_t& position, const Datum_t& datum) const override;
    std::wstring PosToLonDesc(const Position_t& position, const Datum_t& datum) const override;
    PositionWithAlt_t DescToPos(const PosDescriptor_t& text,
                                const glo::Optional_t<double>& altitude,
                                const Datum_t& datum) const override;
    double Convergence(const Position_t&, const Datum_t&) const override { return 0.0; }
    bool SupportsGridLines() const override { return true; }
    // Longitude lines, then latitude lines. A box across 180 degrees is drawn in two passes,
    // from -180 degrees to its east edge first, then from its west edge to 180 degrees. No
    // latitude line lies on the north edge; an extent of 0 draws no lines.
    GridLines_t GridLines(const Box_t& box, const Semidiff_t& extent,
                          const Datum_t& datum) const override;

    virtual std::wstring LatToAscii(const double& degrees) const = 0;
    virtual std::wstring LonToAscii(const double& degrees) const = 0;
    // The grid-line step in degrees for the extent.
    virtual double GridLineDegrees(const Semidiff_t& extent) const = 0;

    // One coordinate's number part (degrees, minutes, seconds separated by blanks; "." or ","
    // as decimal mark) in degrees.
    static double StrToDeg(const std::wstring& text, bool allowMinus);
    // The parser's steps; each consumes the text it reads.
    static void ExtractSignedLatAndLon(std::wstring& text, FloatPosition_t& degrees);
    static void ExtractLatOrLon(std::wstring& text, bool& isLatitude, double& degrees);
    static void TrailingToLeadingCardinals(std::wstring& text);

protected:
    // The hemisphere letter: N or E above 0, otherwise S or W.
    static std::wstring Cardinal(double degrees, bool isLatitude);
    // The largest multiple of the base step within the extent, or the base step halved until
    // it is no greater than the extent.
    static double Spacing(const Semidiff_t& extent, double baseStep);
};

class LatLonDegrees_t : public LatLon_t
{
public:
    Grids_t GridType() const override { return eLatLonDegreesGrid; }
    std::wstring LatToAscii(const double& degrees) const override;
    std::wstring LonToAscii(const double& degrees) const override;
    double GridLineDegrees(const Semidiff_t& extent) const override;
};

class LatLonDegMins_t : public LatLon_t
{
public:
    Grids_t GridType() const override { return eLatLonDegMinsGrid; }
    std::wstring LatToAscii(const double& degrees) const override;
    std::wstring LonToAscii(const double& degrees) const override;
    double GridLineDegrees(const Semidiff_t& extent) const override;
};

class LatLonDMS_t : public LatLon_t
{
public:
    Grids_t GridType() const override { return eLatLonDMSGrid; }
    std::wstring LatToAscii(const double& degrees) const override;
    std::wstring LonToAscii(const double& degrees) const override;
    double GridLineDegrees(const Semidiff_t& extent) const override;
};

const LatLonDegrees_t& LatLonDegrees();
// Also the default grid of the settings.
const LatLonDegMins_t& LatLonDegMins();
const LatLonDMS_t& LatLonDMS();
} // namespace geo
