#pragma once
// The marine chart metadata of a card product: what the charts offer (feature flags), and in
// the current generation the resolutions covered, the dynamic isobaths and the elevation
// layers. Bodies are stored in card product records after a kind tag (docs/tdb.md).

#include "GLO/glo_AutoPtr.h"

#include <cstdint>
#include <vector>

namespace bin
{
class istream;
class ostream;
} // namespace bin

namespace tdb
{
class DeepmarkMetaDataIntf_t
{
public:
    struct DynamicIsobathData_t
    {
        std::uint16_t mKey = 0;
        std::uint8_t mFirstByte = 0;
        std::uint8_t mSecondByte = 0;

        // By key alone: entries of equal keys are the same entry.
        bool operator<(const DynamicIsobathData_t& other) const { return mKey < other.mKey; }
    };
    struct DemLayerData_t
    {
        std::uint8_t mLayer = 0;
        std::uint32_t mValue = 0;
    };

    virtual ~DeepmarkMetaDataIntf_t() = default;
    virtual void Clear() = 0;
    virtual glo::AutoPtr<DeepmarkMetaDataIntf_t> Clone() const = 0;
    virtual bool IsDeepmarkMetaData() const = 0;
    virtual bool IsOldDeepmarkMetaData() const = 0;
    // Reads one body of the object's generation; nothing at all on a stream that is bad or
    // failed. Success is the stream's state afterwards: a body cut short leaves it failed
    // with the fields read so far in the object, which the caller then drops.
    virtual void Read(bin::istream& in) = 0;
    virtual void Write(bin::ostream& out) const = 0;
    virtual bool HasMapsetFullCoverage() const = 0;
    virtual bool HasSatelliteImagery() const = 0;
    virtual bool HasDem() const = 0;
    virtual bool HasAutoguidance() const = 0;
    virtual bool HasFishingContour() const = 0;
    virtual bool HasValueAddedInfo() const = 0;
    virtual bool HasAdvancedTextAttributes() const = 0;
    virtual bool HasMixedScaleImagery() const = 0;
    virtual bool HasDynamicIsobaths() const = 0;
    // Only the current generation answers these four; the others halt.
    virtual std::uint8_t MinResolution() const = 0;
    virtual std::uint8_t MaxResolution() const = 0;
    virtual const std::vector<DynamicIsobathData_t>& DynamicIsobaths() const = 0;
    virtual const std::vector<DemLayerData_t>& DemLayers() const = 0;
};

// The feature flags and their tests, shared by both generations.
class DeepmarkMetaDataBase_t : public DeepmarkMetaDataIntf_t
{
public:
    void Clear() override { mFeatureFlags = 0; }
    bool IsDeepmarkMetaData() const override { return false; }
    bool IsOldDeepmarkMetaData() const override { return false; }
    bool HasMapsetFullCoverage() const override { return Flag(0); }
    bool HasSatelliteImagery() const override { return Flag(1); }
    bool HasDem() const override { return Flag(2); }
    bool HasAutoguidance() const override { return Flag(3); }
    bool HasFishingContour() const override { return Flag(4); }
    bool HasValueAddedInfo() const override { return Flag(5); }
    bool HasAdvancedTextAttributes() const override { return Flag(9); }
    bool HasMixedScaleImagery() const override { return Flag(10); }
    bool HasDynamicIsobaths() const override { return Flag(11); }
    std::uint8_t MinResolution() const override;
    std::uint8_t MaxResolution() const override;
    const std::vector<DynamicIsobathData_t>& DynamicIsobaths() const override;
    const std::vector<DemLayerData_t>& DemLayers() const override;

    std::uint32_t FeatureFlags() const { return mFeatureFlags; }

protected:
    bool Flag(int bit) const { return (mFeatureFlags >> bit & 1u) != 0; }

    std::uint32_t mFeatureFlags = 0;
};

// The current generation (kind tag 2).
class DeepmarkMetaData_t : public DeepmarkMetaDataBase_t
{
public:
    void Clear() override;
    glo::AutoPtr<DeepmarkMetaDataIntf_t> Clone() const override;
    bool IsDeepmarkMetaData() const override { return true; }
    // Isobath entries of a key already read are dropped (the first wins); the list is kept
    // ascending by key.
    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;
    std::uint8_t MinResolution() const override { return mMinResolution; }
    std::uint8_t MaxResolution() const override { return mMaxResolution; }
    const std::vector<DynamicIsobathData_t>& DynamicIsobaths() const override
    {
        return mDynamicIsobaths;
    }
    const std::vector<DemLayerData_t>& DemLayers() const override { return mDemLayers; }

private:
    std::uint8_t mMinResolution = 0;
    std::uint8_t mMaxResolution = 0;
    std::vector<DynamicIsobathData_t> mDynamicIsobaths;
    std::vector<DemLayerData_t> mDemLayers;
};

// The old generation (kind tag 1): three words kept as read, and no text attributes, mixed
// scale imagery or dynamic isobaths whatever its flags say.
class OldDeepmarkMetaData_t : public DeepmarkMetaDataBase_t
{
public:
    void Clear() override;
    glo::AutoPtr<DeepmarkMetaDataIntf_t> Clone() const override;
    bool IsOldDeepmarkMetaData() const override { return true; }
    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;
    bool HasAdvancedTextAttributes() const override { return false; }
    bool HasMixedScaleImagery() const override { return false; }
    bool HasDynamicIsobaths() const override { return false; }

private:
    std::uint16_t mFirstWord = 0;
    std::uint16_t mSecondWord = 0;
    std::uint16_t mThirdWord = 0;
};
} // namespace tdb
