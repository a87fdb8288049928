#pragma once
// Append filters of tracks: each decides while points are appended which to keep.

#include "ODB/tracks/odb_Track.h"

#include <memory>

namespace odb
{
class TrackFilterIntf_t
{
public:
    virtual ~TrackFilterIntf_t() = default;
    // Appends the point or not; true when a point was removed from the track.
    virtual bool Filter(Track_t& track, const Trackpoint_t& point) = 0;
    virtual std::unique_ptr<TrackFilterIntf_t> Clone() const = 0;
};

// Where the filter stands on the track it filters. No iterator is kept: erasing a point can
// repack the track's chunks under it.
class TrackFilter_t : public TrackFilterIntf_t
{
protected:
    // The track filtered so far; a copy of a track clones its filter, still naming the
    // original.
    const Track_t* mOwner = nullptr;
    // The track's last point is one to keep.
    bool mLastIsAnchor = true;
};

// Keeps every point.
class NullFilter_t : public TrackFilter_t
{
public:
    bool Filter(Track_t& track, const Trackpoint_t& point) override;
    std::unique_ptr<TrackFilterIntf_t> Clone() const override;
};

// Keeps the points at which the distance travelled since the last kept point, summed over
// every appended leg, reaches the threshold, and always the last point appended.
class DistanceFilter_t : public TrackFilter_t
{
public:
    // Metres.
    explicit DistanceFilter_t(double threshold) : mThreshold(threshold) {}

    bool Filter(Track_t& track, const Trackpoint_t& point) override;
    std::unique_ptr<TrackFilterIntf_t> Clone() const override;

private:
    double mThreshold;
    double mAccumulated = 0;
};
} // namespace odb
