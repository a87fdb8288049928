#pragma once
// Grids: coordinate systems in which positions are read and typed. Every grid turns a WGS 84
// position into text in a chosen datum and text back into a WGS 84 position. Text that cannot
// be parsed throws glo::InvalidInput_t with a message of the string table "GEO"; a position
// outside a grid's area throws glo::OutOfRange_t. Unsupported operations halt.

#include "GEO/geo_Box.h"
#include "GEO/geo_Datum.h"
#include "GEO/geo_Polyline.h"
#include "GEO/geo_PositionWithAlt.h"
#include "GLO/glo_Optional.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace geo
{
// The grid identifiers, stored in the settings; the numbers are fixed.
enum Grids_t : std::int32_t
{
    eBritNationalGrid = 0,
    eGaussKruegerGrid = 1,
    eIndiaZone0Grid = 2,
    eIndiaZoneIAGrid = 3,
    eIndiaZoneIBGrid = 4,
    eIndiaZoneIIAGrid = 5,
    eIndiaZoneIIBGrid = 6,
    eIndiaZoneIIIAGrid = 7,
    eIndiaZoneIIIBGrid = 8,
    eIndiaZoneIVAGrid = 9,
    eIndiaZoneIVBGrid = 10,
    eIndoEquatGrid = 11,
    eIndoIrianGrid = 12,
    eIndoSouthGrid = 13,
    eIrishTransMercGrid = 14,
    eLatLonDegreesGrid = 15,
    eLatLonDegMinsGrid = 16,
    eLatLonDMSGrid = 17,
    eMaidenheadGrid = 18,
    eMgrsGrid = 19,
    eNewZealandGrid = 20,
    eSwedishRT90Grid = 21,
    eSwissCH1903Grid = 22,
    eTaiwanGrid = 23,
    eUpsGrid = 24,
    eUtmGrid = 25,
    eWestMalayRSOGrid = 26,
    eUserGrid = 27,
    eDutchGrid = 28,
    eFinnishGrid = 29,
    eQatarGrid = 30,
    eLoranTDGrid = 31,
    eSouthAfricanGrid = 32,
    eHungarianGrid = 33,
    eRT90Grid = 34,
    eIcelandicGrid = 35,
    eUsngGrid = 36,
    eSwedishRT99Grid = 37,
    eNewZealandTMGrid = 38,
    eBeijing54Grid = 39,
    eXian80Grid = 40,
    eIrishTMGrid = 41,
};

// The text of a position in a grid.
class PosDescriptor_t
{
public:
    PosDescriptor_t() = default;
    explicit PosDescriptor_t(std::wstring text) : mText(std::move(text)) {}

    const std::wstring& Text() const { return mText; }

private:
    std::wstring mText;
};

// A descriptor with the altitude converted into the grid's datum.
using DescriptorWithAlt_t = std::pair<PosDescriptor_t, glo::Optional_t<double>>;
using GridLines_t = std::vector<std::pair<Polyline_t, std::wstring>>;

class Grid_t
{
public:
    virtual ~Grid_t() = default;

    virtual DescriptorWithAlt_t PosToDesc(const Position_t& position,
                                          const glo::Optional_t<double>& altitude,
                                          const Datum_t& datum) const = 0;
    // Only the latitude/longitude grids answer these; the others halt.
    virtual std::wstring PosToLatDesc(const Position_t& position, const Datum_t& datum) const;
    virtual std::wstring PosToLonDesc(const Position_t& position, const Datum_t& datum) const;
    // The WGS 84 position of text in the datum, with the altitude converted into WGS 84.
    virtual PositionWithAlt_t DescToPos(const PosDescriptor_t& text,
                                        const glo::Optional_t<double>& altitude,
                                        const Datum_t& datum) const = 0;
    virtual Grids_t GridType() const = 0;
    // Degrees.
    virtual double Convergence(const Position_t& position, const Datum_t& datum) const = 0;
    virtual bool SupportsGridLines() const { return false; }
    // Labelled WGS 84 lines over the box; the extent chooses the spacing. Halts unless
    // SupportsGridLines().
    virtual GridLines_t GridLines(const Box_t& box, const Semidiff_t& extent,
                                  const Datum_t& datum) const;
};

// A WGS 84 position in radians moved into the datum; the altitude copy is moved with it.
// Throws glo::OutOfRange_t when the result is not finite.
FloatPosition_t PositionInDatum(const Position_t& position, glo::Optional_t<double>& altitude,
                                const Datum_t& datum);
// A longitude difference wrapped into [-pi, pi).
double WrapLongitude(double radians);
} // namespace geo
