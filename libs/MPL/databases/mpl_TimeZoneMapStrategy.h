#pragma once
// The time-zone map: the first map of an IMG image given by its path.

#include "MPL/databases/mpl_MapsDataStrategy.h"

namespace mpl
{
class TimeZoneMapStrategy_t : public OpenTimeZoneMapStrategyIntf_t
{
public:
    // fil::FileNotFound_t when the path is not a regular file; mpl::MapException_t when the
    // image holds no map.
    Map_t OpenTimeZoneMap(const std::wstring& name) const override;
};
} // namespace mpl
