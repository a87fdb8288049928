/*
 * Builds the map from identifiers to the predefined grid objects. BuildTable makes most of them as
 * function-local statics, takes the rest from their accessors, and asks each object for its
 * GridType to get the key. GridTable runs it on the first call and hands out the same map from
 * then on. The map holds plain pointers and owns nothing, so callers must not delete what they
 * find in it.
 */
#include "GEO/geo_GridTable.h"

#include "GEO/geo_BritNational.h"
#include "GEO/geo_Dutch.h"
#include "GEO/geo_GaussKrueger.h"
#include "GEO/geo_IndoEquat.h"
#include "GEO/geo_IrishTransMerc.h"
#include "GEO/geo_LambertConical.h"
#include "GEO/geo_LatLon.h"
#include "GEO/geo_Maidenhead.h"
#include "GEO/geo_Mgrs.h"
#include "GEO/geo_NewZealand.h"
#include "GEO/geo_SouthAfrican.h"
#include "GEO/geo_SwedishRt99.h"
#include "GEO/geo_SwissCH1903.h"
#include "GEO/geo_TwoParallelLambertConicConformal.h"
#include "GEO/geo_Ups.h"
#include "GEO/geo_UserGrid.h"
#include "GEO/geo_Utm.h"
#include "GEO/geo_WestMalaysian.h"

#include <iterator>
#include <utility>

namespace geo
{
namespace
{
// The grids are made in identifier order; a throw leaves the statics unmade, so the next call
// builds them again.
std::map<Grids_t, const Grid_t*> BuildTable()
{
    // The grids are static because the table keeps their addresses after this function returns.
    // One that was finished before a throw stays made, so a repeated call carries on at the one
    // that threw.
    static const BritNational_t theBritNational;
    static const GaussKrueger_t theGaussKrueger;
    // The numbers are all plain doubles, so the compiler accepts swapped arguments. Zones IA to
    // IVB differ only in the first two, and the A and B zones of a pair only in the second: 68.0
    // and 90.0 for IA and IB. Zone 0 has its own last three numbers as well.
    static const LambertConical_t theIndiaZone0(eIndiaZone0Grid, 39.5, 68.0, 2153866.4, 2368292.9,
                                                0.998461539);
    static const LambertConical_t theIndiaZoneIA(eIndiaZoneIAGrid, 32.5, 68.0, 2743196.4, 914398.8,
                                                 0.998786408);
    static const LambertConical_t theIndiaZoneIB(eIndiaZoneIBGrid, 32.5, 90.0, 2743196.4, 914398.8,
                                                 0.998786408);
    static const LambertConical_t theIndiaZoneIIA(eIndiaZoneIIAGrid, 26.0, 74.0, 2743196.4,
                                                  914398.8, 0.998786408);
    static const LambertConical_t theIndiaZoneIIB(eIndiaZoneIIBGrid, 26.0, 90.0, 2743196.4,
                                                  914398.8, 0.998786408);
    static const LambertConical_t theIndiaZoneIIIA(eIndiaZoneIIIAGrid, 19.0, 80.0, 2743196.4,
                                                   914398.8, 0.998786408);
    static const LambertConical_t theIndiaZoneIIIB(eIndiaZoneIIIBGrid, 19.0, 100.0, 2743196.4,
                                                   914398.8, 0.998786408);
    static const LambertConical_t theIndiaZoneIVA(eIndiaZoneIVAGrid, 12.0, 80.0, 2743196.4,
                                                  914398.8, 0.998786408);
    static const LambertConical_t theIndiaZoneIVB(eIndiaZoneIVBGrid, 12.0, 104.0, 2743196.4,
                                                  914398.8, 0.998786408);
    static const IndoEquat_t theIndoEquatLCO;
    static const LambertConical_t theIndoIrianLCO(eIndoIrianGrid, -8.0, 150.0, 3000000.0, 1000000.0,
                                                  0.9997);
    static const LambertConical_t theIndoSouthLCO(eIndoSouthGrid, -8.0, 110.0, 550000.0, 400000.0,
                                                  0.9997);
    static const IrishTransMerc_t theIrishTransMerc;
    static const Maidenhead_t theMaidenhead;
    static const Mgrs_t theMgrs;
    static const NewZealand_t theNewZealand;
    // UserGrid_t takes the value near 1 as its second number, LambertConical_t as its fifth, so a
    // row cannot be carried over from one class to the other in the same order. Several grids
    // share this class, hence the identifier as first argument.
    static const UserGrid_t theSwedishRT90(eSwedishRT90Grid, 15.80827778, 1.0, 1500000.0, 0.0);
    static const SwissCH1903_t theSwissCH1903;
    static const UserGrid_t theTaiwanUtm(eTaiwanGrid, 121.0, 0.9999, 250000.0, 0.0);
    static const Ups_t theUps;
    static const WestMalaysian_t theWestMalayRSO;
    static const Dutch_t theDutchGrid;
    static const UserGrid_t theFinnish(eFinnishGrid, 27.0, 1.0, 3500000.0, 0.0);
    static const UserGrid_t theQatar(eQatarGrid, 51.21666667, 0.99999, 200000.0, -2405140.0);
    static const SouthAfrican_t theSouthAfrican;
    // The third and fourth numbers fall here, 47.82 then 46.47, but rise for the Icelandic grid,
    // 64.25 then 65.75, so the class has to cope with either order.
    static const TwoParallelLambertConicConformal_t theHungarianGrid(
        eHungarianGrid, 47.14439372, 19.04857178, 47.81900336, 46.46970425, 650084.9, 200029.8);
    // Not a duplicate of theSwedishRT90: all four numbers differ, and in the grid datum table grid
    // 34 goes with WGS 84 while grid 21 names datum 107. Exchanging the two sets would shift
    // positions.
    static const UserGrid_t theRT90(eRT90Grid, 15.80628, 1.0000056, 1500064.2, -667.7);
    static const TwoParallelLambertConicConformal_t theIcelandicGrid(
        eIcelandicGrid, 65.0, -19.0, 64.25, 65.75, 500000.0, 500000.0);
    static const Usng_t theUsng;
    static const SwedishRt99_t theSwedishRT99;
    static const UserGrid_t theNewZealandTM(eNewZealandTMGrid, 173.0, 0.9996, 1600000.0,
                                            10000000.0);
    static const UserGrid_t theIrishTM(eIrishTMGrid, -8.0, 0.99982, 600000.0, -5179198.0);

    // The order follows the identifiers but does not set the keys. Index and identifier part where
    // identifiers are left out: index 27 holds the Dutch grid, whose identifier is 28, and the
    // last index, 37, holds grid 41.
    const Grid_t* const grids[]{&theBritNational,
                                &theGaussKrueger,
                                &theIndiaZone0,
                                &theIndiaZoneIA,
                                &theIndiaZoneIB,
                                &theIndiaZoneIIA,
                                &theIndiaZoneIIB,
                                &theIndiaZoneIIIA,
                                &theIndiaZoneIIIB,
                                &theIndiaZoneIVA,
                                &theIndiaZoneIVB,
                                &theIndoEquatLCO,
                                &theIndoIrianLCO,
                                &theIndoSouthLCO,
                                &theIrishTransMerc,
                                &LatLonDegrees(),
                                &LatLonDegMins(),
                                &LatLonDMS(),
                                &theMaidenhead,
                                &theMgrs,
                                &theNewZealand,
                                &theSwedishRT90,
                                &theSwissCH1903,
                                &theTaiwanUtm,
                                &theUps,
                                &Utm(),
                                &theWestMalayRSO,
                                &theDutchGrid,
                                &theFinnish,
                                &theQatar,
                                &theSouthAfrican,
                                &theHungarianGrid,
                                &theRT90,
                                &theIcelandicGrid,
                                &theUsng,
                                &theSwedishRT99,
                                &theNewZealandTM,
                                &theIrishTM};
    // Stops the build when a line of the array is lost or added without thought. A new predefined
    // grid needs its static, its line in the array and a higher number here. Only the count is
    // checked, not which grids are listed.
    static_assert(std::size(grids) == 38);
    std::pair<Grids_t, const Grid_t*> pairs[std::size(grids)];
    for (std::size_t i = 0; i < std::size(grids); ++i)
        pairs[i] = {grids[i]->GridType(), grids[i]};
    // The map keeps the first of two equal keys, so a grid whose GridType repeats that of an
    // earlier one would be missing from the table without any error.
    return std::map<Grids_t, const Grid_t*>(std::begin(pairs), std::end(pairs));
}
} // namespace

const std::map<Grids_t, const Grid_t*>& GridTable()
{
    // The language runs this initialisation once even when threads race for it. If BuildTable
    // throws, the table stays uninitialised and the next call tries again.
    static const std::map<Grids_t, const Grid_t*> table = BuildTable();
    return table;
}
} // namespace geo
