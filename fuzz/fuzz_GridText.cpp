// Reads arbitrary text (bytes as UTF-8) as a position in every grid, on WGS 84 and on a
// shifted datum; only the parse and range errors may leave.
#include "GEO/geo_BritNational.h"
#include "GEO/geo_GaussKrueger.h"
#include "GEO/geo_IrishTransMerc.h"
#include "GEO/geo_LatLon.h"
#include "GEO/geo_Maidenhead.h"
#include "GEO/geo_Mgrs.h"
#include "GEO/geo_SouthAfrican.h"
#include "GEO/geo_SwedishRt99.h"
#include "GEO/geo_Ups.h"
#include "GEO/geo_UserGrid.h"
#include "GEO/geo_Utm.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const geo::Ups_t ups;
    static const geo::Mgrs_t mgrs;
    static const geo::Usng_t usng;
    static const geo::UserGrid_t irish(geo::eIrishTMGrid, -8.0, 0.99982, 600000.0, -5179198.0);
    static const geo::BritNational_t british;
    static const geo::IrishTransMerc_t irishSquares;
    static const geo::GaussKrueger_t gaussKrueger;
    static const geo::SouthAfrican_t southAfrican;
    static const geo::SwedishRt99_t rt99;
    static const geo::Maidenhead_t maidenhead;

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const geo::PosDescriptor_t text(glo::wstring(bytes, win::gcEncodingUtf8));
    const geo::Datum_t& osgb = *geo::PredefinedDatums().find(
        geo::Datum_t(geo::eOrdnanceSurveyGreatBritain, geo::gcWGS84Spheroid, 0, 0, 0));
    const geo::Grid_t* grids[] = {&geo::LatLonDegrees(),
                                  &geo::LatLonDegMins(),
                                  &geo::LatLonDMS(),
                                  &geo::Utm(),
                                  &ups,
                                  &mgrs,
                                  &usng,
                                  &irish};
    for (const geo::Grid_t* grid : grids)
        for (const geo::Datum_t* datum : {&geo::WGS84(), &osgb})
        {
            try
            {
                grid->DescToPos(text, glo::Optional_t<double>(1.0), *datum);
            }
            catch (const glo::InvalidInput_t&)
            {
            }
            catch (const glo::OutOfRange_t&)
            {
            }
        }
    return 0;
}
