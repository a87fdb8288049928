#pragma once
// The zones of an open time-zone map: the zone at a position for an engine time, from the
// four zone areas found last (most recent first) or else by a search of the map at the
// position (docs/map-library.md, "Time zones"). Used by its thread only.

#include "MPL/core/mpl_Features.h"
#include "MPL/map/mpl_Map.h"
#include "MPL/timezone/mpl_TimeZoneRecord.h"

#include "GEO/geo_Position.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mpl
{
// The type of the time-zone areas.
inline constexpr std::uint16_t gcTimeZoneAreaType = 0x8D;

class TimeZoneMap_t
{
public:
    explicit TimeZoneMap_t(const Map_t& map);

    bool IsOpen() const { return mMap.IsOpen(); }
    // Whether a zone of the map holds the position at the engine time; its answer then.
    bool Find(const geo::Position_t& position, std::int64_t engineTime, ZoneAnswer_t& answer);
    // The map searches made so far: the requests that the recent zones did not answer.
    std::size_t Searches() const { return mSearches; }

private:
    enum Test_t
    {
        eZoneHit,
        eZoneMiss,
        eZoneError,
    };
    Test_t Test(const mdb_ual_type_tag& area, const geo::Position_t& position,
                std::int64_t engineTime, ZoneAnswer_t& answer);
    bool Search(Area_t& slot, const geo::Position_t& position, std::int64_t engineTime,
                ZoneAnswer_t& answer);
    // The time-zone section, read at first use; false when the map has none or it is too large.
    bool Section();

    Map_t mMap;
    // The slots; mOrder lists them most recent first. A slot whose area id is all ones is empty.
    std::array<Area_t, 4> mSlots;
    std::array<std::size_t, 4> mOrder{0, 1, 2, 3};
    std::vector<std::uint8_t> mSection;
    bool mSectionRead = false;
    bool mSectionGood = false;
    std::size_t mSearches = 0;
};
} // namespace mpl
