#pragma once
// The grid heading: the bearing from grid north of a grid, with the grid's convergence at the
// leg's start on the heading's datum. Whatever the grid's Convergence throws passes on.

#include "GEO/geo_Datum.h"
#include "GEO/geo_Grid.h"
#include "GEO/geo_Heading.h"
#include "GEO/geo_HeadingNames.h"

namespace geo
{
class GridHeading_t : public Heading_t
{
public:
    // The grid is not owned: it must outlive the heading.
    GridHeading_t(const Datum_t& datum, const Grid_t& grid) : mDatum(datum), mGrid(&grid) {}

    const Datum_t& Datum() const { return mDatum; }
    void Datum(const Datum_t& datum) { mDatum = datum; }
    const Grid_t& Grid() const { return *mGrid; }
    void Grid(const Grid_t& grid) { mGrid = &grid; }

    double Value(const Vector_t& v) const override
    {
        return NormalisedBearing(v.Bearing() - mGrid->Convergence(v.Start(), mDatum));
    }
    std::wstring DisplayName() const override { return HeadingDisplayName(HeadingType()); }
    Headings_t HeadingType() const override { return eGridHeading; }
    // The localized "grid".
    const std::wstring& Suffix() const override;
    std::string EnuSuffix() const override { return "grid"; }

private:
    Datum_t mDatum;
    const Grid_t* mGrid;
};
} // namespace geo
