#include "ODB/odb_TrackFilter.h"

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
    if (track.empty())
    {
        track.push_back(point);
        mLast = --track.end();
        mAnchor = mLast;
        mNeedsStart = false;
        return false;
    }
    // A copy of a track clones its filter, whose iterators still stand on the original.
    if (mNeedsStart || mLast.Owner() != &track)
    {
        mLast = --track.end();
        mAnchor = mLast;
        mNeedsStart = false;
    }
    track.push_back(point);
    const std::optional<geo::Vector_t> leg = track.LegVector(mLast);
    glo::Assert(leg.has_value(), __FILE__, __LINE__);
    mAccumulated += leg->Distance();
    const bool reached = mAccumulated >= mThreshold;
    if (reached)
        mAccumulated = 0;
    const bool removed = !(mLast == mAnchor);
    if (removed)
        track.erase(mLast);
    mLast = --track.end();
    if (reached)
        mAnchor = mLast;
    return removed;
}

std::unique_ptr<TrackFilterIntf_t> DistanceFilter_t::Clone() const
{
    return std::make_unique<DistanceFilter_t>(*this);
}
} // namespace odb
