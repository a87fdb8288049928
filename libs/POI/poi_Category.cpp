/*
 * Reduces a source file's alert settings to an Alert_t, reading every kind but speed as distance.
 */
#include "POI/poi_Category.h"

namespace poi
{
Alert_t AlertOf(const FileInfo_t& info)
{
    if (info.mIgnore)
        return Alert_t();
    return Alert_t{info.mProximity,
                   info.mAlertKind == eAlertBySpeed ? eAlertBySpeed : eAlertByDistance, info.mSpeed,
                   info.mDistance};
}
} // namespace poi
