/*
 * Appends each new point at once and, when thinning by distance, then decides whether the point
 * before it stays.
 */
#include "ODB/tracks/odb_TrackFilter.h"

#include "GLO/glo_Assert.h"

namespace odb
{
bool NullFilter_t::Filter(Track_t& track, const Trackpoint_t& point)
{
    track.push_back(point);
    return false;
}

std::unique_ptr<TrackFilterIntf_t> NullFilter_t::Clone() const
{
    return std::make_unique<NullFilter_t>(*this);
}

bool DistanceFilter_t::Filter(Track_t& track, const Trackpoint_t& point)
{
    if (track.empty() || mOwner != &track)
    {
        mOwner = &track;
        mLastIsAnchor = true;
        if (track.empty())
        {
            track.push_back(point);
            return false;
        }
    }
    track.push_back(point);
    Track_t::iterator previous = --track.end();
    --previous;
    // The leg is measured before the erase, so the sum follows the points as appended. With a
    // threshold of 10 and legs of 4, the sums 4, 8 and 12 drop the first and second point after
    // the start and keep the third.
    const std::optional<geo::Vector_t> leg = track.LegVector(previous);
    glo::Assert(leg.has_value(), __FILE__, __LINE__);
    mAccumulated += leg->Distance();
    const bool reached = mAccumulated >= mThreshold;
    if (reached)
        mAccumulated = 0;
    // A point between the last kept one and the new one goes.
    const bool removed = !mLastIsAnchor;
    if (removed)
        track.erase(previous);
    mLastIsAnchor = reached;
    return removed;
}

std::unique_ptr<TrackFilterIntf_t> DistanceFilter_t::Clone() const
{
    return std::make_unique<DistanceFilter_t>(*this);
}
} // namespace odb
