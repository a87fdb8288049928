/*
 * Builds and merges the masks of directory filter elements and checks at compile time that the
 * class keeps the byte layout the engine reads.
 */
#include "MPL/filter/mpl_MdrFilterElement.h"

#include "GLO/glo_Assert.h"

#include <type_traits>

namespace mpl
{
MdrFilterElement_t::MdrFilterElement_t(std::uint8_t type, std::uint32_t subtypes)
    : mType(type), mSubtypes(subtypes)
{
    // The engine reads these offsets.
    static_assert(std::is_standard_layout_v<MdrFilterElement_t>);
    // The checks sit inside a member because the fields are private. The one-byte type at 16 is
    // followed by three bytes of padding, which puts the mask at 20.
    static_assert(offsetof(MdrFilterElement_t, mEngineWords) == 0);
    static_assert(offsetof(MdrFilterElement_t, mType) == 16);
    static_assert(offsetof(MdrFilterElement_t, mSubtypes) == 20);
    static_assert(offsetof(MdrFilterElement_t, mEngineResult) == 24);
    static_assert(sizeof(MdrFilterElement_t) == 28);
}

// Bit returns a 32-bit value, so this delegates to the mask constructor and not to itself.
MdrFilterElement_t::MdrFilterElement_t(std::uint8_t type, std::uint8_t subtype)
    : MdrFilterElement_t(type, Bit(subtype))
{
}

MdrFilterElement_t::MdrFilterElement_t(std::uint8_t type, const std::uint8_t* subtypes,
                                       std::size_t count)
    : MdrFilterElement_t(type, std::uint32_t{0})
{
    for (std::size_t i = 0; i < count; ++i)
        mSubtypes |= Bit(subtypes[i]);
}

MdrFilterElement_t& MdrFilterElement_t::All()
{
    mSubtypes = gcAllSubtypes;
    return *this;
}

MdrFilterElement_t MdrFilterElement_t::operator+=(const MdrFilterElement_t& other)
{
    // Masks of different types have unrelated meanings, so the check comes before the merge.
    glo::Assert(other.mType == mType, __FILE__, __LINE__);
    mSubtypes |= other.mSubtypes;
    return *this;
}
} // namespace mpl
