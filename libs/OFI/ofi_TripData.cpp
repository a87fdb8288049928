/*
 * Holds a trip's planning values, compares them and moves them to and from a document.
 */
#include "OFI/ofi_TripData.h"

#include "OFI/ofi_Stream.h"

namespace ofi
{
TripData_t::TripData_t(std::uint32_t dayCount, const glo::TimeSpan_t& travelTimePerDay,
                       bool roundTrip, const glo::Optional_t<glo::Time_t>& startDate)
    : mDayCount(dayCount), mTravelTimePerDay(travelTimePerDay), mRoundTrip(roundTrip),
      mStartDate(startDate)
{
}

// Travel times are compared as seconds, exactly and without tolerance.
bool TripData_t::operator==(const TripData_t& other) const
{
    return mDayCount == other.mDayCount &&
           mTravelTimePerDay.Seconds() == other.mTravelTimePerDay.Seconds() &&
           mRoundTrip == other.mRoundTrip && mStartDate.Equal(other.mStartDate);
}

void TripData_t::Read(doc::Input_t& in)
{
    bin::istream& stream = in.Stream();
    if (stream.fail())
        return;
    // All fields go into a fresh record first, so a stream that fails at any of them, the date
    // included, leaves this record whole and never half replaced.
    TripData_t read;
    double seconds = 0.0;
    stream >> read.mDayCount >> seconds >> read.mRoundTrip;
    read.mTravelTimePerDay = glo::TimeSpan_t(seconds);
    ReadOptionalTime(in, read.mStartDate);
    if (!stream.fail())
        *this = read;
}

void TripData_t::Write(doc::Output_t& out) const
{
    // The order and widths here must match those in Read.
    out.Stream() << mDayCount << mTravelTimePerDay.Seconds() << mRoundTrip;
    WriteOptionalTime(out, mStartDate);
}
} // namespace ofi
