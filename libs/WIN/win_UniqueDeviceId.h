#pragma once
// The identity of a device or of one of its storage spaces: three optional parts, each kind
// of device filling what it knows. Ordered, so that it can key maps; two ids are equal when
// all three parts are.

#include "GLO/glo_Optional.h"

#include <cstdint>
#include <string>

namespace win
{
struct UniqueDeviceId_t
{
    glo::Optional_t<std::uint32_t> mUnitId;
    // The identifier text (a volume prefix, a card id).
    glo::Optional_t<std::wstring> mIdentifier;
    glo::Optional_t<std::wstring> mSecond;

    bool operator==(const UniqueDeviceId_t& other) const
    {
        return mUnitId.Equal(other.mUnitId) && mIdentifier.Equal(other.mIdentifier) &&
               mSecond.Equal(other.mSecond);
    }
    // Part by part, an unknown part before a known one.
    bool operator<(const UniqueDeviceId_t& other) const
    {
        if (!mUnitId.Equal(other.mUnitId))
            return mUnitId.LessThan(other.mUnitId);
        if (!mIdentifier.Equal(other.mIdentifier))
            return mIdentifier.LessThan(other.mIdentifier);
        return mSecond.LessThan(other.mSecond);
    }
};
} // namespace win
