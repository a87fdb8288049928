/*
 * Reads, writes, resets and copies chart metadata in two body layouts. The current layout begins
 * with the feature flags and adds the resolutions and two counted lists; the old one has three
 * words first and the flags last. In each class Read and Write must pass the fields in the same
 * order, or stored bodies no longer match. The base versions of the resolution and list queries
 * assert, as only the current generation overrides them.
 */
#include "TDB/tdb_DeepmarkMetaData.h"

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "GLO/glo_Assert.h"

#include <set>

namespace tdb
{
namespace
{
bool MetaDataStreamFailed(const bin::istream& in)
{
    // Other state bits do not count: a stream with neither of these set is still read.
    return (in.rdstate() & (bin::ios::gcBad | bin::ios::gcFail)) != 0;
}
} // namespace

std::uint8_t DeepmarkMetaDataBase_t::MinResolution() const
{
    glo::Assert(false, __FILE__, __LINE__);
    return 0;
}

std::uint8_t DeepmarkMetaDataBase_t::MaxResolution() const
{
    glo::Assert(false, __FILE__, __LINE__);
    return 0;
}

const std::vector<DeepmarkMetaDataIntf_t::DynamicIsobathData_t>&
DeepmarkMetaDataBase_t::DynamicIsobaths() const
{
    glo::Assert(false, __FILE__, __LINE__);
    // Static, so that the returned reference still has an object to refer to after the call.
    static const std::vector<DynamicIsobathData_t> none;
    return none;
}

const std::vector<DeepmarkMetaDataIntf_t::DemLayerData_t>& DeepmarkMetaDataBase_t::DemLayers() const
{
    glo::Assert(false, __FILE__, __LINE__);
    static const std::vector<DemLayerData_t> none;
    return none;
}

void DeepmarkMetaData_t::Clear()
{
    // The base resets the feature flags, which this override would otherwise leave standing.
    DeepmarkMetaDataBase_t::Clear();
    mMinResolution = 0;
    mMaxResolution = 0;
    mDynamicIsobaths.clear();
    mDemLayers.clear();
}

glo::AutoPtr<DeepmarkMetaDataIntf_t> DeepmarkMetaData_t::Clone() const
{
    // The copy constructor duplicates the flags and both lists, so later changes to one object do
    // not reach the other.
    return glo::AutoPtr<DeepmarkMetaDataIntf_t>(new DeepmarkMetaData_t(*this));
}

void DeepmarkMetaData_t::Read(bin::istream& in)
{
    if (MetaDataStreamFailed(in))
        return;
    std::uint8_t isobathCount = 0;
    in >> mFeatureFlags >> mMinResolution >> mMaxResolution >> isobathCount;
    std::set<DynamicIsobathData_t> isobaths;
    for (unsigned i = 0; i < isobathCount; ++i)
    {
        DynamicIsobathData_t entry;
        in >> entry.mKey >> entry.mFirstByte >> entry.mSecondByte;
        // The set compares keys only, and insert leaves an existing element alone: keys 30, 10, 30
        // end as 10, 30, with the bytes that came with the first 30.
        isobaths.insert(entry);
    }
    mDynamicIsobaths.assign(isobaths.begin(), isobaths.end());
    std::uint8_t layerCount = 0;
    in >> layerCount;
    for (unsigned i = 0; i < layerCount; ++i)
    {
        DemLayerData_t entry;
        in >> entry.mLayer >> entry.mValue;
        mDemLayers.push_back(entry);
    }
}

void DeepmarkMetaData_t::Write(bin::ostream& out) const
{
    out << mFeatureFlags << mMinResolution << mMaxResolution
        << static_cast<std::uint8_t>(mDynamicIsobaths.size());
    for (const DynamicIsobathData_t& entry : mDynamicIsobaths)
        out << entry.mKey << entry.mFirstByte << entry.mSecondByte;
    out << static_cast<std::uint8_t>(mDemLayers.size());
    for (const DemLayerData_t& entry : mDemLayers)
        out << entry.mLayer << entry.mValue;
}

void OldDeepmarkMetaData_t::Clear()
{
    DeepmarkMetaDataBase_t::Clear();
    mFirstWord = 0;
    mSecondWord = 0;
    mThirdWord = 0;
}

glo::AutoPtr<DeepmarkMetaDataIntf_t> OldDeepmarkMetaData_t::Clone() const
{
    return glo::AutoPtr<DeepmarkMetaDataIntf_t>(new OldDeepmarkMetaData_t(*this));
}

void OldDeepmarkMetaData_t::Read(bin::istream& in)
{
    if (MetaDataStreamFailed(in))
        return;
    in >> mFirstWord >> mSecondWord >> mThirdWord >> mFeatureFlags;
}

void OldDeepmarkMetaData_t::Write(bin::ostream& out) const
{
    out << mFirstWord << mSecondWord << mThirdWord << mFeatureFlags;
}
} // namespace tdb
