// Reads arbitrary text (bytes as UTF-8) as a position in every grid of the grid table, on
// WGS 84 and on a shifted datum; only the parse and range errors may leave.
#include "GEO/geo_GridTable.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const geo::PosDescriptor_t text(glo::wstring(bytes, win::gcEncodingUtf8));
    const geo::Datum_t& osgb = *geo::PredefinedDatums().find(
        geo::Datum_t(geo::eOrdnanceSurveyGreatBritain, geo::gcWGS84Spheroid, 0, 0, 0));
    for (const auto& [id, grid] : geo::GridTable())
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
