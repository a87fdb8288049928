#include "GEO/geo_GridText.h"

#include "GLO/glo_Exception.h"
#include "WIN/win_ResourceString.h"

#include <cmath>

namespace geo
{
void TextError(const wchar_t* message, const char* file, std::uint16_t line)
{
    throw glo::InvalidInput_t(win::ResourceId_t(message, L"GEO"), file, line);
}

void TextError(const wchar_t* message, const std::wstring& value, const char* file,
               std::uint16_t line)
{
    const win::WResourceString_t text(win::ResourceId_t(message, L"GEO"), file, line);
    throw glo::InvalidInput_t(text.Replace(value, file, line), file, line);
}

void ReadEastingNorthing(std::wistream& text, double& easting, double& northing)
{
    if (!(text >> easting))
        TextError(L"Invalid or missing easting.", __FILE__, __LINE__);
    if (easting < 0.0)
        TextError(L"The easting must be positive.", __FILE__, __LINE__);
    if (!(text >> northing))
        TextError(L"Invalid or missing northing.", __FILE__, __LINE__);
    if (northing < 0.0)
        TextError(L"The northing must be positive.", __FILE__, __LINE__);
}

PositionWithAlt_t PositionFromDatum(FloatPosition_t radians,
                                    const glo::Optional_t<double>& altitude, const Datum_t& datum)
{
    if (!std::isfinite(radians.lat) || !std::isfinite(radians.lon))
        throw glo::OutOfRange_t(__FILE__, __LINE__, std::wstring());
    glo::Optional_t<double> converted(altitude);
    datum.ConvertToWGS84(radians, converted);
    return PositionWithAlt_t(radians.RadToSemi(), converted);
}
} // namespace geo
