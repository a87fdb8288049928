#pragma once
// Heights and depths of map data in metres: the engine's units codes, and the leading number
// of a label text, which maps write in feet.

#include "GLO/glo_Optional.h"
#include "UNT/MDB/tile/mdb_LocalFields.h"

#include <string>

namespace mpl
{
// Metres from a value in a units code: 0 feet, 1 tenths of a foot, 2 metres, 3 tenths of a
// metre, 4 fathoms. The code comes from map data: any other code throws mpl::MapException_t.
double MdbUnitsToMeters(const double& value, unsigned char units);
// A local height or depth record's value in metres (never negative; the record's flag tells
// which it is).
double LocalHeightDepthToMeters(const MDB_lcl_hgtdepth_type& record);

// The leading number of the text (after white space; reading stops where the number ends)
// taken as feet and converted by the elevation or depth converter of feet, in metres;
// unknown when the text does not start with a number.
glo::Optional_t<double> GetElevationFromLabel(const std::wstring& label);
glo::Optional_t<double> GetDepthFromLabel(const std::wstring& label);
} // namespace mpl
