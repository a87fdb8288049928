#pragma once
// The military grid reference: "10TEQ7881583437", the UTM zone and band, the column and row
// letters of the 100 km square, then as many easting digits as northing digits (5 for a metre,
// fewer for coarser references: "10TEQ788834" is easting 78800, northing 83400 in the square;
// none for its south-west corner). In the polar caps, from 84 degrees north and from 80 south
// (compared in degrees), the UPS letter comes first with no zone number: "ZAH0000000000". Both
// that form and one with a zone number 0 to 60 before the UPS letter ("0ZAH...", as written by
// earlier versions) are read.
//
// Square letters take the 24 letters without I and O; the rows of even zones start 5 letters
// on, and 10 more on the NAD27 datums and the Clarke 1880 and Bessel spheroids. Letters are
// taken as written: lower case is refused.

#include "GEO/geo_Ups.h"
#include "GEO/geo_Utm.h"

#include <string>

namespace geo
{
class Mgrs_t : public UtmGridBase_t, public Grid_t
{
public:
    // The column letters of the polar squares, eastward from easting 2000000.
    static inline const std::wstring mcColLetters = L"ABCFGHJKLPQRSTUXYZ";

    using UtmGridBase_t::AddGridLines;
    // Lines clipped to the 100 km squares, labelled "10T EQ 78000".
    void AddGridLines(wchar_t letter, unsigned int zone, unsigned int spacing, int minEasting,
                      int maxEasting, int minNorthing, int maxNorthing, const Box_t& cell,
                      const Datum_t& datum, GridLines_t& lines) const override;

    DescriptorWithAlt_t PosToDesc(const Position_t& position,
                                  const glo::Optional_t<double>& altitude,
                                  const Datum_t& datum) const override;
    PositionWithAlt_t DescToPos(const PosDescriptor_t& text,
                                const glo::Optional_t<double>& altitude,
                                const Datum_t& datum) const override;
    Grids_t GridType() const override { return eMgrsGrid; }
    // UTM's between the caps, UPS's in them.
    double Convergence(const Position_t& position, const Datum_t& datum) const override;
    bool SupportsGridLines() const override { return true; }
    GridLines_t GridLines(const Box_t& box, const Semidiff_t& extent,
                          const Datum_t& datum) const override;

    // Digits to metres, as if 5 were written: "123" is 12300, "123456" is 12345.6, none is 0.
    // Throws glo::InvalidInput_t for anything but 0 to 9.
    double StringToDouble(const std::wstring& digits) const;
    // The 0-based index in mcColLetters; throws glo::InvalidInput_t for other letters.
    unsigned int ColIndex(wchar_t letter) const;
    // How many letters the row letters of the zone are shifted by on the datum.
    unsigned int GridAdjustment(const Datum_t& datum, unsigned int zone) const;

private:
    Ups_t mUps;
    Utm_t mUtm;
};

// The same grid under its own identifier.
class Usng_t : public Mgrs_t
{
public:
    Grids_t GridType() const override { return eUsngGrid; }
};
} // namespace geo
