// The schedule of a route's via points: Route_t's schedule members.
#include "ODB/routes/odb_Route.h"

#include "WIN/win_DebugServer.h"

#include <cmath>
#include <optional>

namespace odb
{
namespace
{
// The time moved by whole seconds (halves away from zero), held within the times a Time_t
// can show, so that no stored time makes the schedule throw.
glo::Time_t Shifted(const glo::Time_t& time, double seconds)
{
    if (!std::isfinite(seconds))
        return time;
    return glo::Time_t(static_cast<long>(time.Get()) + std::llround(seconds));
}

glo::Time_t Plus(const glo::Time_t& time, const glo::TimeSpan_t& span)
{
    return Shifted(time, span.Seconds());
}

glo::Time_t Minus(const glo::Time_t& time, const glo::TimeSpan_t& span)
{
    return Shifted(time, -span.Seconds());
}

// Nodes' travel times added up.
glo::TimeSpan_t NodesTravelTime(const std::list<RouteNode_t>& nodes)
{
    double seconds = 0;
    for (const RouteNode_t& node : nodes)
        seconds += node.TravelTime().Seconds();
    return glo::TimeSpan_t(seconds);
}

// The stay the schedule uses at a via point, when it has one.
glo::Optional_t<glo::TimeSpan_t> Stay(const RouteWaypoint_t& via)
{
    if (via.Layover().IsKnown())
        return via.Layover();
    if (via.PlannedStopDuration().IsKnown() && !via.IsAnchor())
        return via.PlannedStopDuration();
    return glo::Optional_t<glo::TimeSpan_t>();
}
} // namespace

void Route_t::UpdateViaTimesToEnd(via_iterator v)
{
    if (v == via_end())
        return;
    // Whether an anchor comes first: asked only of a via point that is an anchor or has a
    // layover, so that appending a plain via point does not walk the route.
    std::optional<bool> anchorSeen;
    glo::TimeSpan_t arriving(0);
    if (v != via_begin())
        arriving = NodesTravelTime(std::prev(v.Segment())->nodes);
    for (via_iterator q = v; q != via_end(); ++q)
    {
        q->TravelTime(arriving);
        double distance = q->Path().Length();
        for (const RouteNode_t& node : q.Segment()->nodes)
            distance += node.Path().Length();
        q->LegDistance(distance);
        arriving = NodesTravelTime(q.Segment()->nodes);
        UpdateViaCalculatedTimes(q);
        if (!q->IsAnchor() && !q->Layover().IsKnown())
            continue;
        if (!anchorSeen.has_value())
        {
            anchorSeen = false;
            for (via_iterator before = via_begin(); before != v && !*anchorSeen; ++before)
                anchorSeen = before->IsAnchor();
        }
        if (*anchorSeen)
            continue;
        UpdateViaDepartureTimes(q);
        if (q->IsAnchor())
            anchorSeen = true;
    }
}

void Route_t::UpdateViaCalculatedTimes(via_iterator q)
{
    RouteWaypoint_t& via = *q;
    if (q == via_begin())
    {
        const glo::Time_t start = mStartTime.IsKnown() ? mStartTime.Value() : glo::Time_t();
        via.CalculatedArrivalTime(start);
        via.CalculatedDepartureTime(start);
        via.PlannedStopDuration(glo::Optional_t<glo::TimeSpan_t>());
        return;
    }
    via_iterator p = q;
    --p;
    const glo::Optional_t<glo::Time_t> previousDeparture = p->DepartureTimeForDisplay();
    if (!previousDeparture.IsKnown())
    {
        win::Log(L"In odb::Route_t::UpdateViaCalulatedTimes, the DepartureTimeForDisplay() is not "
                 L"known, which means we are not setting the DepartureTime...this could cause "
                 L"problems later on like when we are hovering over a route line...");
        return;
    }
    const glo::TimeSpan_t travel = via.TravelTime();
    via.CalculatedArrivalTime(Plus(previousDeparture.Value(), travel));
    glo::Time_t departure = via.ArrivalTimeForDisplay().Value();
    const glo::Optional_t<glo::TimeSpan_t> stay = Stay(via);
    if (stay.IsKnown())
        departure = Plus(departure, stay.Value());
    via.CalculatedDepartureTime(departure);
    // A fixed arrival times the previous departure backwards, unless it has a layover.
    const glo::Optional_t<glo::Time_t>& arrival = via.ArrivalTime();
    if (arrival.IsKnown() && !p->Layover().IsKnown() &&
        arrival.Value().Get() >= static_cast<std::int64_t>(std::floor(travel.Seconds())))
        p->CalculatedDepartureTime(Minus(arrival.Value(), travel));
}

void Route_t::UpdateViaDepartureTimes(via_iterator q)
{
    while (q != via_begin())
    {
        via_iterator p = q;
        --p;
        glo::Time_t t;
        if (q->ArrivalTime().IsKnown())
        {
            t = q->ArrivalTime().Value();
        }
        else
        {
            const glo::Optional_t<glo::Time_t> departure = q->DepartureTimeForDisplay();
            // The forward step could not time this via point: nothing to count back from.
            if (!departure.IsKnown())
                return;
            t = departure.Value();
            if (q->Layover().IsKnown())
                t = Minus(t, q->Layover().Value());
            q->CalculatedArrivalTime(t);
        }
        const glo::Time_t d = Minus(t, q->TravelTime());
        const glo::Optional_t<glo::TimeSpan_t> stay = Stay(*p);
        p->CalculatedDepartureTime(d);
        p->CalculatedArrivalTime(stay.IsKnown() ? Minus(d, stay.Value()) : d);
        q = p;
    }
}
} // namespace odb
