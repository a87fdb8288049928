#pragma once
// One category of a POI file: the points of one source file with the source's alert
// settings, symbol and sound.

#include "POI/poi_Companions.h"
#include "POI/poi_FileInfo.h"
#include "POI/poi_Point.h"

#include <memory>
#include <string>

namespace poi
{
struct Alert_t
{
    bool mProximity = false;
    std::int32_t mKind = eAlertByDistance; // AlertKind_t
    double mSpeed = 0.0;                   // metres per second
    double mDistance = 0.0;                // metres

    bool operator==(const Alert_t&) const = default;
};

// The alert of a listed file: its settings, or none when the file is ignored.
Alert_t AlertOf(const FileInfo_t& info);

struct Category_t
{
    std::wstring mName;
    Alert_t mAlert;
    std::unique_ptr<PointListIntf_t> mPoints = std::make_unique<PointList_t>();
    glo::Optional_t<Bytes_t> mSymbol;
    glo::Optional_t<Bytes_t> mSound;
};
} // namespace poi
