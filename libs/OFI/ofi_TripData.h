#pragma once
// The trip record of a trip folder, filled by the trip planner.
//
// Stream form: u32 day count; f64 travel time per day (seconds); bool round trip; the start
// date as an optional time.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_Optional.h"
#include "GLO/glo_Time.h"
#include "GLO/glo_TimeSpan.h"

#include <cstdint>

namespace ofi
{
class TripData_t
{
public:
    // One day, 8.0 seconds of travel per day, one way, no start date.
    TripData_t() = default;
    TripData_t(std::uint32_t dayCount, const glo::TimeSpan_t& travelTimePerDay, bool roundTrip,
               const glo::Optional_t<glo::Time_t>& startDate);

    std::uint32_t DayCount() const { return mDayCount; }
    // The planner divides a route's travel time by it to count the days the route needs.
    const glo::TimeSpan_t& TravelTimePerDay() const { return mTravelTimePerDay; }
    bool RoundTrip() const { return mRoundTrip; }
    // The local midnight of the chosen start date.
    const glo::Optional_t<glo::Time_t>& StartDate() const { return mStartDate; }

    bool operator==(const TripData_t& other) const;

    // Nothing on a failed stream; the record is replaced only when the stream is good at
    // the end.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    std::uint32_t mDayCount = 1;
    glo::TimeSpan_t mTravelTimePerDay{8.0};
    bool mRoundTrip = false;
    glo::Optional_t<glo::Time_t> mStartDate;
};
} // namespace ofi
