/*
 * Builds and merges the subtype masks that the filter stores, and moves single elements over the
 * argument stack for the filter's own Push and Pop.
 */
#include "MPL/filter/mpl_FilterElement.h"

#include "GLO/glo_Assert.h"
#include "THR/thr_Stack.h"

namespace mpl
{
FilterElement_t::FilterElement_t(std::uint16_t type, std::uint8_t subtype)
    : mType(type), mMask(Bit(subtype))
{
}

FilterElement_t::FilterElement_t(std::uint16_t type, const std::uint8_t* subtypes,
                                 unsigned long count)
    : mType(type), mMask(0)
{
    // Subtypes 0, 1 and 2 give 1 | 2 | 4 = 7; repeats change nothing, and 33 lands on the same bit
    // as 1.
    for (unsigned long i = 0; i < count; ++i)
        mMask |= Bit(subtypes[i]);
}

// Returning the element itself lets callers write FilterElement_t(74, 0).All(), where the subtype
// given first is overwritten.
FilterElement_t& FilterElement_t::All()
{
    mMask = gcAllSubtypes;
    return *this;
}

FilterElement_t& FilterElement_t::operator+=(const FilterElement_t& other)
{
    glo::Assert(other.mType == mType, __FILE__, __LINE__);
    mMask |= other.mMask;
    return *this;
}

void FilterElement_t::Push(thr::Stack_t& stack) const
{
    // The type goes on last because Pop reads it first; changing one order means changing the
    // other.
    stack.Push(&mMask, sizeof mMask);
    stack.Push(&mType, sizeof mType);
}

void FilterElement_t::Pop(thr::Stack_t& stack)
{
    stack.Pop(&mType, sizeof mType, __FILE__, __LINE__);
    stack.Pop(&mMask, sizeof mMask, __FILE__, __LINE__);
}

thr::Stack_t& operator<<(thr::Stack_t& stack, const FilterElement_t& element)
{
    element.Push(stack);
    return stack;
}

thr::Stack_t& operator>>(thr::Stack_t& stack, FilterElement_t& element)
{
    element.Pop(stack);
    return stack;
}
} // namespace mpl
