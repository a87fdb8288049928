/*
 * Finds the zone area around a position and decodes its record for an engine time. Find first
 * tries the areas kept in the slots, in the order of mOrder, and then lets Search read areas from
 * the map into the least recently used slot. Both rely on Test, which checks the outline and then
 * the record, whose bytes Section loads once. The search settings live in the map's work area, so
 * Search sets them again each time.
 */
#include "MPL/timezone/mpl_TimeZoneMap.h"

#include "MPL/filter/mpl_Filter.h"
#include "UNT/MDB/core/mdb_Status.h"

#include "GLO/glo_ReportError.h"
#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/tile/mdb_Areas.h"
#include "UNT/MDB/tile/mdb_PntInPolygon.h"
#include "UNT/MDB/tile/mdb_TimeZone.h"

#include <algorithm>

namespace mpl
{
namespace
{
// Points kept of a zone area: all of them (up to the engine's cap), so that the point-in-polygon
// test sees the whole outline.
constexpr std::uint16_t gcTimeZonePointCap = 0x7FFF;

// The largest time-zone section read: the world's zones take a few KiB.
constexpr std::uint32_t gcTimeZoneSectionMax = 1u << 20;

constexpr std::uint32_t gcTimeZoneNoArea = 0xFFFFFFFF;
} // namespace

// Marks the slots empty, since Find tells by the id alone whether a slot holds an area worth
// testing.
TimeZoneMap_t::TimeZoneMap_t(const Map_t& map) : mMap(map)
{
    for (Area_t& slot : mSlots)
        MDB_init_area(&slot.main, gcTimeZoneNoArea);
}

// The outcome is remembered either way. mSectionRead is set before the work, so a section that is
// missing, too large or unreadable is not tried again for this map.
bool TimeZoneMap_t::Section()
{
    if (mSectionRead)
        return mSectionGood;
    mSectionRead = true;
    MDB_work_area_tag_type& workArea = mMap.WorkArea();
    const std::uint32_t length = workArea.lbl.tz_tbl.size;
    if (length == 0 || length > gcTimeZoneSectionMax)
        return false;
    mSection.resize(length);
    mSectionGood = MDB_read_tz_section(&workArea, mSection.data(), length) == MDB_STATUS_SUCCESS;
    return mSectionGood;
}

// The outline is tested first, so the record is not touched for an area that does not hold the
// position. A miss on the outline leaves the answer as it was.
TimeZoneMap_t::Test_t TimeZoneMap_t::Test(const mdb_ual_type_tag& area,
                                          const geo::Position_t& position, std::int64_t engineTime,
                                          ZoneAnswer_t& answer)
{
    scposn_type at{};
    at.cvt(position);
    if (MDB_pnt_in_polygon(&area.points, area.box, &at) != 1)
        return eZoneMiss;
    std::uint32_t recordOffset = 0;
    if (MDB_get_tz_rec_offset(&mMap.WorkArea(), &area, &recordOffset) != 0 || !Section())
    {
        // Clearing the answer leaves valid false, by which Search reports that no zone was found.
        answer = ZoneAnswer_t{};
        answer.status = ZoneAnswer_t::eError;
        return eZoneError;
    }
    answer = DecodeZoneRecord(mSection.data(), mSection.size(), mMap.WorkArea().lbl.tz_tbl.flags,
                              recordOffset, engineTime);
    if (answer.status == ZoneAnswer_t::eError)
        return eZoneError;
    return answer.status == ZoneAnswer_t::eHit ? eZoneHit : eZoneMiss;
}

bool TimeZoneMap_t::Search(Area_t& slot, const geo::Position_t& position, std::int64_t engineTime,
                           ZoneAnswer_t& answer)
{
    ++mSearches;
    MDB_work_area_tag_type& workArea = mMap.WorkArea();
    workArea.search.rsltn_level = workArea.tre.min_level;
    scposn_type at{};
    at.cvt(position);
    MDB_set_srch_bbox(&workArea, &at, 0, 0);
    mMap.ValidAreaTypes(Filter_t(gcTimeZoneAreaType, gcTimeZoneAreaType, Filter_t::Inclusive));
    workArea.search.single_subdiv = 0;
    for (int status = MDB_get_1st_area(&workArea, &slot.main, gcTimeZonePointCap, nullptr);
         status == MDB_STATUS_SUCCESS;
         status = MDB_get_nxt_area(&workArea, &slot.main, gcTimeZonePointCap, nullptr))
    {
        // A miss moves on to the next area, as another one may cover the position on this date. An
        // error ends the search but still counts as found when valid is set, that is, when the
        // offset was read and only a rule failed.
        if (Test(slot.main, position, engineTime, answer) != eZoneMiss)
            return answer.valid;
    }
    return false;
}

bool TimeZoneMap_t::Find(const geo::Position_t& position, std::int64_t engineTime,
                         ZoneAnswer_t& answer)
{
    if (!mMap.IsOpen())
        return false;
    for (std::size_t i = 0; i < mOrder.size(); ++i)
    {
        const mdb_ual_type_tag& area = mSlots[mOrder[i]].main;
        if (area.id == gcTimeZoneNoArea)
            continue;
        // A kept area that gives an error is passed over here, and the position is searched in the
        // map again.
        if (Test(area, position, engineTime, answer) == eZoneHit)
        {
            // Moves the slot to the front and keeps the order of the others: {2, 0, 3, 1} with a
            // hit at i = 2 becomes {3, 2, 0, 1}.
            std::rotate(mOrder.begin(), mOrder.begin() + static_cast<std::ptrdiff_t>(i),
                        mOrder.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            return true;
        }
    }
    // The least recent slot searches; it goes to the front when it found a zone.
    const std::size_t last = mOrder.back();
    bool found = false;
    try
    {
        found = Search(mSlots[last], position, engineTime, answer);
    }
    catch (...)
    {
        // The slot searches again next time; the position has no zone from the map now.
        glo::ReportCaughtException(__FILE__, __LINE__);
        found = false;
    }
    // The search has overwritten the slot, possibly with an area that does not hold the position,
    // so it is emptied. It stays last in the order and is the next one to be reused.
    if (!found)
    {
        MDB_init_area(&mSlots[last].main, gcTimeZoneNoArea);
        return false;
    }
    std::rotate(mOrder.begin(), mOrder.end() - 1, mOrder.end());
    return true;
}
} // namespace mpl
