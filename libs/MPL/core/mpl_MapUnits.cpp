/*
 * Turns engine heights and depths into metres by their units code, and reads feet from the start
 * of label texts, where a text without a leading number gives unknown.
 */
#include "MPL/core/mpl_MapUnits.h"

#include "MAT/mat_UnitFactors.h"
#include "MPL/core/mpl_Exception.h"

#include "MAT/mat_UnitConverterTable.h"

#include <sstream>

namespace mpl
{
namespace
{
glo::Optional_t<double> MapUnitsLeadingNumber(const std::wstring& label)
{
    std::wistringstream stream(label);
    double number = 0;
    // "1250 ft" gives 1250, while "Lake 12" fails at its first letter and stays unknown.
    if (!(stream >> number))
        return {};
    return number;
}
} // namespace

double MdbUnitsToMeters(const double& value, unsigned char units)
{
    // Tenths are divided as doubles, so no fraction is dropped: 25 in code 1 is 2.5 feet, 125 in
    // code 3 is 12.5 metres, and 3 in code 4 is 18 feet before the change to metres.
    switch (units)
    {
    case 0:
        return value * mat::gcMetresPerFoot;
    case 1:
        return value / 10 * mat::gcMetresPerFoot;
    case 2:
        return value;
    case 3:
        return value / 10;
    case 4:
        return value * 6 * mat::gcMetresPerFoot;
    default:
        throw MapException_t(__FILE__, __LINE__,
                             L"Unknown units code " + std::to_wstring(units) + L" in map data");
    }
}

double LocalHeightDepthToMeters(const MDB_lcl_hgtdepth_type& record)
{
    const double value = record.value;
    return record.unit == 2 ? value : MdbUnitsToMeters(value, record.unit);
}

glo::Optional_t<double> GetElevationFromLabel(const std::wstring& label)
{
    const glo::Optional_t<double> number = MapUnitsLeadingNumber(label);
    if (!number.IsKnown())
        return {};
    return mat::UnitConverterTable()
        .ElevationConverter(mat::ElevationUnitsFeet)
        .MinorToValue(number.Value());
}

glo::Optional_t<double> GetDepthFromLabel(const std::wstring& label)
{
    const glo::Optional_t<double> number = MapUnitsLeadingNumber(label);
    if (!number.IsKnown())
        return {};
    return mat::UnitConverterTable()
        .DepthConverter(mat::DepthUnitsFeet)
        .MinorToValue(number.Value());
}
} // namespace mpl
