#pragma once
// A rule of a smart list: whether it wants a record, its display text and its stored record.
// Criteria are shared through glo::SmartPtr_t between smart lists, undo actions and the
// smart-list dialog.

#include "DOC/doc_Output.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace odb
{
class GeocacheData_t;
class JnxOverlayData_t;
class JnxOverlayDataId_t;
class KmlOverlayData_t;
class KmlOverlayDataId_t;
class Route_t;
class RouteId_t;
class Track_t;
class TrackId_t;
class Waypoint_t;
class WaypointId_t;
} // namespace odb

namespace ofi
{
// The first field of every stored criterion record.
enum ListCriteriaType_t : std::int32_t
{
    eDateCreated = 0,
    eUserDataType = 1,
    eGeocacheSize = 2,
    eGeocacheTerrain = 3,
    eGeocacheDifficulty = 4,
    eWaypointSymbol = 5,
    eListName = 6,
    eGeocacheStatus = 7,
    eGeocacheType = 8,
    eUnlisted = 9,
    eGeocacheAwesomeness = 10,
    eDateModified = 11
};

// How a criterion compares a record's value with its own. The equality criteria (symbol,
// geocache size, type and status) know 0 and 1 only.
enum Comparison_t : std::int32_t
{
    eIs = 0,
    eIsNot = 1,
    eIsLessThan = 2,
    eIsGreaterThan = 3,
    eIsAtMost = 4,
    eIsAtLeast = 5
};

// A geocache's status from its latest logged visit.
enum StatusType_t : std::int32_t
{
    eFound = 0,
    eCouldNotFind = 1,
    eUnattempted = 2
};

// The kinds of user data a data-type criterion wants.
enum UserDataType_t : std::int32_t
{
    // Waypoints of a user type.
    eWaypointData = 0,
    eRouteData = 1,
    eTrackData = 2,
    // Waypoints of type 17.
    eGeocacheData = 3,
    // Waypoints of type 14.
    ePhotoWaypointData = 4,
    // KML overlays; no display name.
    eKmlOverlayData = 5,
    // KML overlays.
    eCustomMapData = 6,
    // JNX overlays.
    eRasterImageryData = 7
};

// The date kind of a date criterion.
enum ListDateCriteriaType_t : std::int32_t
{
    // In the last N units: a span before now.
    eInTheLast = 0,
    // Within the calendar day of the date, read as UTC.
    eOnDate = 1,
    // At or before the first second of the day.
    eBeforeDate = 2,
    // At or after the last second of the day.
    eAfterDate = 3,
    // The last 1, 7, 31 and 365 days before now.
    eToday = 4,
    // The previous local calendar day.
    eYesterday = 5,
    eThisWeek = 6,
    eThisMonth = 7,
    eThisYear = 8
};

class ListCriteria_t : public glo::RefCounter_t
{
public:
    // The display units of a span.
    enum DateUnitsType_t : std::int32_t
    {
        eDays = 0,
        eWeeks = 1,
        eMonths = 2,
        eYears = 3
    };

    // A calendar date; months count from 1.
    struct DateType_t
    {
        std::uint16_t mDay = 0;
        std::uint16_t mMonth = 0;
        std::uint16_t mYear = 0;
    };

    virtual bool Wants(const odb::RouteId_t& id, const odb::Route_t& route) const = 0;
    virtual bool Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const = 0;
    virtual bool Wants(const odb::TrackId_t& id, const odb::Track_t& track) const = 0;
    // No overlay unless a criterion says otherwise.
    virtual bool Wants(const odb::KmlOverlayDataId_t& id, const odb::KmlOverlayData_t& data) const;
    virtual bool Wants(const odb::JnxOverlayDataId_t& id, const odb::JnxOverlayData_t& data) const;
    // The display text.
    virtual std::wstring ListName() const = 0;
    // A list of the library was renamed to the name; nothing unless a criterion follows names.
    virtual void UpdateListName(const std::wstring& name);
    // Called before a pass of Wants over a smart list; nothing unless a criterion keeps data.
    virtual void UpdateSmartListContents();
    // The stored record.
    virtual void Write(doc::Output_t& out) const = 0;
    virtual ListCriteriaType_t CriteriaType() const = 0;
};

using ListCriteriaPtr_t = glo::SmartPtr_t<ListCriteria_t>;
using ListCriterias_t = std::vector<ListCriteriaPtr_t>;

// The most criteria one smart list holds: the rows the smart-list dialog lets one add, and
// what the list data file is read with.
inline constexpr std::uint32_t gcMaxListCriteria = 256;

// The base of the geocache criteria, which want geocache waypoints (type 17) only.
class ListGeoCriteriaBase_t : public ListCriteria_t
{
public:
    bool Wants(const odb::RouteId_t& id, const odb::Route_t& route) const override;
    bool Wants(const odb::TrackId_t& id, const odb::Track_t& track) const override;
    using ListCriteria_t::Wants;

protected:
    // The geocache data of a geocache waypoint; null for other waypoints and for a geocache
    // without data (from a file or device that gave none), which no criterion wants.
    static const odb::GeocacheData_t* GeocacheOf(const odb::WaypointId_t& id,
                                                 const odb::Waypoint_t& waypoint);
};
} // namespace ofi
