#include "OFI/ofi_ListDateCriteria.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_Exception.h"
#include "ODB/database/odb_Database.h"
#include "OFI/ofi_Database.h"
#include "OFI/ofi_Types.h"
#include "WIN/win_ResourceId.h"
#include "WIN/win_ResourceString.h"

#include <sstream>
#include <vector>

namespace ofi
{
namespace
{
std::wstring Decimal(std::int32_t value)
{
    std::wostringstream text;
    text << value;
    return text.str();
}

std::wstring Filled(const std::wstring& key, const std::vector<std::wstring>& values)
{
    return win::WResourceString_t(win::ResourceId_t(key, L"OFI"), __FILE__, __LINE__)
        .Replace(values, __FILE__, __LINE__);
}

const odb::RouteWaypoint_t* LastVia(const odb::Route_t& route)
{
    const odb::RouteWaypoint_t* last = nullptr;
    for (auto via = route.via_begin(); via != route.via_end(); ++via)
        last = &*via;
    return last;
}
} // namespace

ListRelDateCriteria_t::ListRelDateCriteria_t(const glo::TimeSpan_t& span,
                                             const DateUnitsType_t& units,
                                             const Database_t& library)
    : mSpan(span), mUnits(units), mLibrary(library)
{
}

ListRelDateCriteria_t::ListRelDateCriteria_t(const Database_t& library)
    : ListRelDateCriteria_t(glo::TimeSpan_t(), eDays, library)
{
}

const glo::Optional_t<glo::Time_t>&
ListRelDateCriteria_t::WaypointTime(const odb::Waypoint_t& waypoint) const
{
    return waypoint.CreationTime();
}

bool ListRelDateCriteria_t::Wants(const odb::WaypointId_t&, const odb::Waypoint_t& waypoint) const
{
    return TimeIsWanted(WaypointTime(waypoint));
}

bool ListRelDateCriteria_t::Wants(const odb::RouteId_t&, const odb::Route_t& route) const
{
    // A route without vias has no time.
    const odb::RouteWaypoint_t* last = LastVia(route);
    if (last == nullptr)
        return false;
    if (TimeIsWanted(route.via_front().DepartureTime()) || TimeIsWanted(last->ArrivalTime()))
        return true;
    const odb::Database_t& geographic = mLibrary.AllData();
    const auto first = geographic.wpt_find(route.via_front().WaypointId());
    return first != geographic.wpt_end() && Wants(first->first, first->second);
}

bool ListRelDateCriteria_t::Wants(const odb::TrackId_t&, const odb::Track_t& track) const
{
    return !track.empty() && TimeIsWanted(track.begin()->Time());
}

bool ListRelDateCriteria_t::Wants(const odb::KmlOverlayDataId_t&,
                                  const odb::KmlOverlayData_t& data) const
{
    return TimeIsWanted(data.CreationTime());
}

bool ListRelDateCriteria_t::Wants(const odb::JnxOverlayDataId_t&,
                                  const odb::JnxOverlayData_t& data) const
{
    return TimeIsWanted(data.Time());
}

bool ListRelDateCriteria_t::TimeIsWanted(const glo::Optional_t<glo::Time_t>& time) const
{
    if (!time.IsKnown())
        return false;
    const glo::Time_t now;
    if (now < time.Value())
        return false;
    glo::Time_t reached = time.Value();
    try
    {
        reached += mSpan;
    }
    catch (const glo::OutOfRange_t&)
    {
        return true;
    }
    return !(reached < now);
}

std::int32_t ListRelDateCriteria_t::DateValueForCurrentUnits() const
{
    const auto days = static_cast<std::int32_t>(
        mSpan.Seconds() / glo::TimeSpan_t::mcSecondsPerMinute / glo::TimeSpan_t::mcMinutesPerHour /
        glo::TimeSpan_t::mcHoursPerDay);
    switch (mUnits)
    {
    case eDays:
        return days;
    case eWeeks:
        return days / 7;
    case eMonths:
        return days / 31;
    case eYears:
        return days / 365;
    }
    glo::Assert(false, __FILE__, __LINE__);
    return 0;
}

std::wstring ListRelDateCriteria_t::ListName() const
{
    const std::int32_t count = DateValueForCurrentUnits();
    static const wchar_t* const words[][2] = {
        {L"day", L"days"}, {L"week", L"weeks"}, {L"month", L"months"}, {L"year", L"years"}};
    const std::wstring unit = LocalizedText(words[mUnits][count == 1 ? 0 : 1]);
    if (count == 1)
        return TitleCased(Filled(L"Last %1$@", {unit}));
    return TitleCased(Filled(L"Last %1$@ %2$@", {Decimal(count), unit}));
}

void ListRelDateCriteria_t::WriteRecord(doc::Output_t& out, ListCriteriaType_t type,
                                        ListDateCriteriaType_t kind, const DateType_t& date) const
{
    out.Stream() << static_cast<std::uint32_t>(type) << static_cast<std::uint32_t>(kind)
                 << date.mDay << date.mMonth << date.mYear << mSpan.Seconds()
                 << static_cast<std::uint32_t>(mUnits);
}

void ListRelDateCriteria_t::Write(doc::Output_t& out) const
{
    WriteRecord(out, eDateCreated, eInTheLast, DateType_t());
}

ListDateCriteria_t::ListDateCriteria_t(const glo::TimeSpan_t& span, const DateUnitsType_t& units,
                                       const Database_t& library, const DateType_t& date,
                                       ListCriteriaType_t type, ListDateCriteriaType_t kind)
    : ListRelDateCriteria_t(span, units, library), mDate(date), mType(type), mKind(kind)
{
}

const glo::Optional_t<glo::Time_t>&
ListDateCriteria_t::WaypointTime(const odb::Waypoint_t& waypoint) const
{
    return mType == eDateModified ? waypoint.ModificationTime() : waypoint.CreationTime();
}

bool ListDateCriteria_t::Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const
{
    if (mType != eDateCreated && mType != eDateModified)
        return false;
    return ListRelDateCriteria_t::Wants(id, waypoint);
}

bool ListDateCriteria_t::TimeIsWanted(const glo::Optional_t<glo::Time_t>& time) const
{
    const glo::Time_t now;
    if (!time.IsKnown() || !(time.Value() < now))
        return false;
    glo::Assert(mKind >= eInTheLast && mKind <= eThisYear, __FILE__, __LINE__);
    const glo::Time_t& t = time.Value();
    // The first and last second of the date, read as UTC; made only for the kinds that ask.
    const auto dayStart = [&]
    { return glo::Time_t(mDate.mYear, mDate.mMonth, mDate.mDay, 0, 0, 0); };
    const auto dayEnd = [&]
    { return glo::Time_t(mDate.mYear, mDate.mMonth, mDate.mDay, 23, 59, 59); };
    switch (mKind)
    {
    case eOnDate:
        return !(t < dayStart()) && !(dayEnd() < t);
    case eBeforeDate:
        return !(dayStart() < t);
    case eAfterDate:
        return !(t < dayEnd());
    case eYesterday:
    {
        // The local date of now, built as a UTC time, and one local day before it.
        const glo::Time_t todayStart(now.YearLocal(), now.MonthLocal(), now.DayLocal(), 0, 0, 0);
        const glo::Time_t yesterdayStart = todayStart.HourLocal(todayStart.HourLocal() - 24);
        if (!(t < yesterdayStart) && t < todayStart)
            return true;
        return ListRelDateCriteria_t::TimeIsWanted(time);
    }
    default:
        return ListRelDateCriteria_t::TimeIsWanted(time);
    }
}

std::wstring ListDateCriteria_t::ListName() const
{
    glo::Assert(mKind >= eInTheLast && mKind <= eThisYear, __FILE__, __LINE__);
    const std::vector<std::wstring> date = {Decimal(mDate.mMonth), Decimal(mDate.mDay),
                                            Decimal(mDate.mYear)};
    switch (mKind)
    {
    case eInTheLast:
        return ListRelDateCriteria_t::ListName();
    case eOnDate:
        return TitleCased(Filled(L"On %1$@/%2$@/%3$@", date));
    case eBeforeDate:
        return TitleCased(Filled(L"Before %1$@/%2$@/%3$@", date));
    case eAfterDate:
        return TitleCased(Filled(L"After %1$@/%2$@/%3$@", date));
    case eToday:
        return TitleCased(LocalizedText(L"Today"));
    case eYesterday:
        return TitleCased(LocalizedText(L"Yesterday"));
    case eThisWeek:
        return TitleCased(LocalizedText(L"This Week"));
    case eThisMonth:
        return TitleCased(LocalizedText(L"This Month"));
    case eThisYear:
        return TitleCased(LocalizedText(L"This Year"));
    }
    return std::wstring();
}

void ListDateCriteria_t::Write(doc::Output_t& out) const
{
    WriteRecord(out, mType, mKind, mDate);
}
} // namespace ofi
