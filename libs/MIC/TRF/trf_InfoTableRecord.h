#pragma once
// The info record of a point: references to an area, a road and two points, a label list
// and the map info section.

#include "MIC/TRF/trf_InfoRecordBase.h"

#include <vector>

namespace trf
{
class AreaRecord_t;
class LabelSet_t;
class LocationRecord_t;
class RoadRecord_t;

class InfoTableRecord_t : public InfoRecordBase_t
{
public:
    // Flags.
    static constexpr std::uint8_t gcLabels = 0x01;
    static constexpr std::uint8_t gcMapInfo = 0x02;
    static constexpr std::uint8_t gcAreaRef = 0x04;
    static constexpr std::uint8_t gcRoadRef = 0x08;
    static constexpr std::uint8_t gcPosLocRef = 0x10;
    static constexpr std::uint8_t gcNegLocRef = 0x20;

    // Reads the info record of the point; its labels join the set.
    void Init(const TRF_wa_type& workArea, const trf_cntry_tbl_rec_type& country,
              const LocationRecord_t& point, LabelSet_t& labelSet);
    // Appends the record at file position recordLocation, with the counts of the new
    // country and the new map table (mapZero: it starts with the record of map id 0).
    void Write(utl::bit_buffer& bits, std::uint32_t recordLocation,
               const trf_pckd_trf_hdr_type& header, std::uint32_t pointCount,
               std::uint32_t roadCount, std::uint32_t areaCount, std::uint32_t mapCount,
               bool mapZero);
    // Drops the map info of maps not kept (sourceMapIds by source map table position,
    // keptMapIds ascending), renumbers the rest among the kept maps, clears the map info
    // flag when none is left and the explicit map index when all name one map.
    void StripUnneededMapLocs(const std::vector<std::uint32_t>& sourceMapIds,
                              const std::vector<std::uint32_t>& keptMapIds);

    // Record number + 1 as read, gcNone when absent.
    std::uint32_t areaRef = gcNone;
    std::uint32_t roadRef = gcNone;
    std::uint32_t posLocRef = gcNone;
    std::uint32_t negLocRef = gcNone;
    std::vector<MapInfo_t> mapInfos;
    std::vector<LabelLang_t*> labels;
    std::uint8_t labelWidthCode = 0;
    std::uint16_t mapInfoFlags = 0;
    std::uint8_t extraSize = 0;
    std::uint16_t countryIndex = 0;
    // The kept targets; not owned, null until linked.
    AreaRecord_t* area = nullptr;
    RoadRecord_t* road = nullptr;
    LocationRecord_t* posLoc = nullptr;
    LocationRecord_t* negLoc = nullptr;
};
} // namespace trf
