#pragma once
// The date criteria: a relative span before now, and the date criterion of the smart-list
// dialog (spans, calendar dates and named periods, on the creation time or, for criteria
// type 11, a waypoint's modification time).
//
// A record's time: a waypoint's creation (or modification) time; a route's departure at its
// first via, else its arrival at its last via, else the answer for the waypoint of its first
// via; a track's first point; an overlay's creation time.
//
// Stored record (both classes): u32 criteria type (0 or 11), u32 date kind, u16 day, u16
// month, u16 year, f64 span in seconds, u32 date units. A plain relative criterion writes
// type 0, kind 0 and the date 0/0/0.

#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"
#include "OFI/ofi_ListCriteria.h"

#include <cstdint>
#include <string>

namespace ofi
{
class Database_t;

class ListRelDateCriteria_t : public ListCriteria_t
{
public:
    ListRelDateCriteria_t(const glo::TimeSpan_t& span, const DateUnitsType_t& units,
                          const Database_t& library);
    // A span of 0 in days.
    explicit ListRelDateCriteria_t(const Database_t& library);

    bool Wants(const odb::RouteId_t& id, const odb::Route_t& route) const override;
    bool Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const override;
    bool Wants(const odb::TrackId_t& id, const odb::Track_t& track) const override;
    bool Wants(const odb::KmlOverlayDataId_t& id, const odb::KmlOverlayData_t& data) const override;
    bool Wants(const odb::JnxOverlayDataId_t& id, const odb::JnxOverlayData_t& data) const override;
    // "Last %1$@" (one unit) or "Last %1$@ %2$@" (N units, also 0), title-cased.
    std::wstring ListName() const override;
    void Write(doc::Output_t& out) const override;
    ListCriteriaType_t CriteriaType() const override { return eDateCreated; }
    // A known time not later than now, which the span carried forward reaches now (or
    // passes the end of the time range).
    virtual bool TimeIsWanted(const glo::Optional_t<glo::Time_t>& time) const;
    // The span in whole display units, truncated. Units above 3 are a fatal assertion.
    std::int32_t DateValueForCurrentUnits() const;
    const glo::TimeSpan_t& Span() const { return mSpan; }
    DateUnitsType_t Units() const { return mUnits; }

protected:
    // The waypoint's time that the criterion tests.
    virtual const glo::Optional_t<glo::Time_t>& WaypointTime(const odb::Waypoint_t& waypoint) const;
    void WriteRecord(doc::Output_t& out, ListCriteriaType_t type, ListDateCriteriaType_t kind,
                     const DateType_t& date) const;

    glo::TimeSpan_t mSpan;
    DateUnitsType_t mUnits;
    const Database_t& mLibrary;
};

// Made by the date factories only.
class ListDateCriteria_t : public ListRelDateCriteria_t
{
public:
    ListDateCriteria_t(const glo::TimeSpan_t& span, const DateUnitsType_t& units,
                       const Database_t& library, const DateType_t& date, ListCriteriaType_t type,
                       ListDateCriteriaType_t kind);

    // A waypoint's creation time (type 0), its modification time (type 11), else nothing.
    bool Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const override;
    using ListRelDateCriteria_t::Wants;
    // The relative text (kind 0), the named period, or "On", "Before" or "After" the date
    // as month/day/year.
    std::wstring ListName() const override;
    void Write(doc::Output_t& out) const override;
    ListCriteriaType_t CriteriaType() const override { return mType; }
    // A known time strictly earlier than now that the date kind wants. Kinds above 8 are a
    // fatal assertion.
    bool TimeIsWanted(const glo::Optional_t<glo::Time_t>& time) const override;
    ListDateCriteriaType_t DateCriteriaType() const { return mKind; }
    const DateType_t& Date() const { return mDate; }

protected:
    const glo::Optional_t<glo::Time_t>&
    WaypointTime(const odb::Waypoint_t& waypoint) const override;

private:
    DateType_t mDate;
    ListCriteriaType_t mType;
    ListDateCriteriaType_t mKind;
};
} // namespace ofi
