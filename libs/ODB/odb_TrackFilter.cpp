#include "ODB/odb_TrackFilter.h"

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
} // namespace odb
