#pragma once
// One feature-type entry of a subcategory: a map feature type (above 0xFF the engine's
// extended types), one subtype or every subtype (0xFF), and for a few marine services a
// mask of the facilities offered.

#include "GLO/glo_Assert.h"
#include "GLO/glo_Optional.h"

#include <cstdint>

namespace mpl
{
class Category_t
{
public:
    static constexpr std::uint8_t gcAllSubtypes = 0xFF;

    Category_t(std::uint16_t type, std::uint8_t subtype,
               const glo::Optional_t<std::uint32_t>& filterMask = {})
        : mType(type), mSubtype(subtype), mFilterMask(filterMask)
    {
    }

    std::uint16_t Type() const { return mType; }
    bool AllSubtypes() const { return mSubtype == gcAllSubtypes; }
    // The one subtype; halts for an entry of every subtype.
    std::uint8_t Subtype() const
    {
        glo::Assert(!AllSubtypes(), __FILE__, __LINE__);
        return mSubtype;
    }
    // Unknown but for the offshore marine services.
    const glo::Optional_t<std::uint32_t>& FilterMask() const { return mFilterMask; }

    // The type, and every subtype or this one.
    bool Matches(std::uint16_t type, std::uint8_t subtype) const
    {
        return type == mType && (AllSubtypes() || subtype == mSubtype);
    }
    // The type, and every subtype or one whose bit (subtype modulo 32) the mask holds.
    bool MatchesMask(std::uint16_t type, std::uint32_t subtypeMask) const
    {
        return type == mType && (AllSubtypes() || (subtypeMask & (1u << (mSubtype % 32))) != 0);
    }

private:
    std::uint16_t mType;
    std::uint8_t mSubtype;
    glo::Optional_t<std::uint32_t> mFilterMask;
};
} // namespace mpl
