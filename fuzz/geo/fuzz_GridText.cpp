// Reads arbitrary text (bytes as UTF-8) as a position in every grid of the grid table and in
// the Loran-C grid of chain 9960 with W and X, on WGS 84 and on a shifted datum; only the
// parse and range errors may leave.
#include "fuzz_Target.h"

#include "GEO/geo_GridTable.h"
#include "GEO/geo_LoranTD.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"

#include <cstdint>
#include <string>
#include <vector>

KELVANE_FUZZ_TARGET(GridText, data, size)
{
    static const geo::LoranTD_t loran = []
    {
        geo::LoranTD_t grid(geo::eLoranChain9960, geo::eLoranStationW, geo::eLoranStationX, 0.0,
                            0.0);
        grid.SetLoranParameters(grid.Chain(), grid.FirstStation(), grid.SecondStation());
        return grid;
    }();
    static const std::vector<const geo::Grid_t*> grids = []
    {
        std::vector<const geo::Grid_t*> all{&loran};
        for (const auto& entry : geo::GridTable())
            all.push_back(entry.second);
        return all;
    }();

    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const geo::PosDescriptor_t text(glo::wstring(bytes, win::gcEncodingUtf8));
    const geo::Datum_t& osgb = *geo::PredefinedDatums().find(
        geo::Datum_t(geo::eOrdnanceSurveyGreatBritain, geo::gcWGS84Spheroid, 0, 0, 0));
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
