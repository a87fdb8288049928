/*
 * Decides which feature types and subtypes pass, from a set with one mask per type and a mode that
 * says whether being listed means passing or being blocked. The set compares types only, so
 * lookups use a probe element whose mask does not matter. Masks of types already present are
 * changed by taking the node out of the set and putting it back. The combining operators rest on
 * insert and erase, and Push and Pop mirror each other in reverse order. The preset functions at
 * the end each build one shared constant filter.
 */
#include "MPL/filter/mpl_Filter.h"

#include "GLO/glo_Assert.h"
#include "THR/thr_Stack.h"

#include <iterator>

namespace mpl
{
Filter_t::Filter_t(const FilterElement_t& element, Clusive_t mode) : mMode(mode)
{
    insert(element);
}

Filter_t::Filter_t(std::uint16_t first, std::uint16_t last, Clusive_t mode) : mMode(mode)
{
    glo::Assert(last < 0xFFFF, __FILE__, __LINE__);
    // The counter is wider than 16 bits and rises steadily, so each new type belongs at the end
    // and the hint spares the set a search.
    for (unsigned type = first; type <= last; ++type)
        mElements.insert(mElements.end(),
                         FilterElement_t(static_cast<std::uint16_t>(type), 0).All());
}

Filter_t::Filter_t(const FilterElement_t* elements, unsigned long count, Clusive_t mode)
    : mMode(mode)
{
    // This is the set's own insert, which ignores a type already present: 141 subtype 0 followed
    // by 141 subtype 1 leaves mask 1, where the member insert would give 3.
    for (unsigned long i = 0; i < count; ++i)
        mElements.insert(elements[i]);
}

void Filter_t::insert(const FilterElement_t& element)
{
    const auto found = mElements.find(element);
    if (found == mElements.end())
    {
        mElements.insert(element);
        return;
    }
    // Elements inside a set are const, but an extracted node may be changed. The type stays the
    // same, so the order holds and the type check in += passes.
    auto node = mElements.extract(found);
    node.value() += element;
    mElements.insert(std::move(node));
}

void Filter_t::insert(std::uint16_t type)
{
    insert(FilterElement_t(type, 0).All());
}

void Filter_t::insert(std::uint16_t type, std::uint8_t subtype)
{
    insert(FilterElement_t(type, subtype));
}

void Filter_t::erase(const FilterElement_t& element)
{
    const auto found = mElements.find(element);
    if (found == mElements.end())
        return;
    auto node = mElements.extract(found);
    // Mask 7 (subtypes 0 to 2) less subtype 1 leaves 5. If nothing is left, the node is not put
    // back and is freed on return. Erasing the last element of an inclusive filter makes it pass
    // every type, because an empty filter blocks nothing.
    node.value().erase(element.Mask());
    if (!node.value().empty())
        mElements.insert(std::move(node));
}

void Filter_t::erase(std::uint16_t type)
{
    // With the full mask no subtype can remain, so the type goes entirely.
    erase(FilterElement_t(type, 0).All());
}

void Filter_t::erase(std::uint16_t type, std::uint8_t subtype)
{
    erase(FilterElement_t(type, subtype));
}

bool Filter_t::has(std::uint16_t type) const
{
    // Without this test an empty inclusive filter would pass nothing.
    if (mElements.empty())
        return true;
    // A type listed with only some subtypes counts as listed. With ExcludePointFilter, has(264) is
    // false although has(264, 0) is true, since only subtype 1 is excluded there.
    const bool listed = mElements.find(FilterElement_t(type, 0)) != mElements.end();
    return mMode == Inclusive ? listed : !listed;
}

bool Filter_t::has(std::uint16_t type, std::uint8_t subtype) const
{
    if (mElements.empty())
        return true;
    const auto found = mElements.find(FilterElement_t(type, 0));
    const bool listed = found != mElements.end() && found->has(subtype);
    return mMode == Inclusive ? listed : !listed;
}

Filter_t Filter_t::operator+(const Filter_t& other) const
{
    glo::Assert(mMode == other.mMode, __FILE__, __LINE__);
    // The sum starts empty in the shared mode, so both additions below insert and neither erases.
    Filter_t sum(mMode);
    sum += *this;
    sum += other;
    return sum;
}

Filter_t Filter_t::operator+=(const Filter_t& other)
{
    for (const FilterElement_t& element : other)
    {
        // Inclusive 75 with all subtypes plus an exclusive filter listing 75 subtype 1 ends with
        // mask 0xFFFFFFFD: everything of 75 but subtype 1. This filter's mode never changes.
        if (mMode == other.mMode)
            insert(element);
        else
            erase(element);
    }
    return *this;
}

bool Filter_t::Equals(const Filter_t& other) const
{
    // Equal sizes let the loop below test only one iterator against its end. Two empty filters of
    // different modes are unequal here, though both pass everything.
    if (mMode != other.mMode || mElements.size() != other.mElements.size())
        return false;
    for (auto a = begin(), b = other.begin(); a != end(); ++a, ++b)
        if (a->Type() != b->Type() || a->Mask() != b->Mask())
            return false;
    return true;
}

void Filter_t::Push(thr::Stack_t& stack) const
{
    const std::uint32_t mode = mMode;
    stack.Push(&mode, sizeof mode);
    for (const FilterElement_t& element : mElements)
        element.Push(stack);
    // The count goes on last so that Pop meets it first and knows how many elements to take off.
    const auto count = static_cast<std::uint32_t>(mElements.size());
    stack.Push(&count, sizeof count);
}

void Filter_t::Pop(thr::Stack_t& stack)
{
    // The old elements go before anything is read, so if the stack throws partway, the filter
    // holds the elements read so far and still has its old mode.
    mElements.clear();
    std::uint32_t count = 0;
    stack.Pop(&count, sizeof count, __FILE__, __LINE__);
    for (std::uint32_t i = 0; i < count; ++i)
    {
        // A placeholder that Pop overwrites. Elements come off in descending type order, and the
        // set sorts them again.
        FilterElement_t element(0, 0);
        element.Pop(stack);
        mElements.insert(element);
    }
    std::uint32_t mode = 0;
    stack.Pop(&mode, sizeof mode, __FILE__, __LINE__);
    mMode = static_cast<Clusive_t>(mode);
}

thr::Stack_t& operator<<(thr::Stack_t& stack, const Filter_t& filter)
{
    filter.Push(stack);
    return stack;
}

thr::Stack_t& operator>>(thr::Stack_t& stack, Filter_t& filter)
{
    filter.Pop(stack);
    return stack;
}

namespace
{
constexpr std::uint8_t gcFilterSubtypes012[] = {0, 1, 2};
constexpr std::uint8_t gcFilterSubtype1[] = {1};

// Takes the element count from the braced list, so it cannot disagree with the array. The list
// lives only for the call; the filter keeps copies.
template <std::size_t N>
Filter_t FilterPreset(const FilterElement_t (&elements)[N], Filter_t::Clusive_t mode)
{
    return Filter_t(elements, N, mode);
}
} // namespace

const Filter_t& BoundingPolyFilter()
{
    // A function-local static is built once, even when several threads make the first call
    // together.
    static const Filter_t filter =
        FilterPreset({FilterElement_t(74, 0).All(), FilterElement_t(141, 0)}, Filter_t::Inclusive);
    return filter;
}

const Filter_t& CardExtentsFilter()
{
    static const Filter_t filter = FilterPreset({FilterElement_t(129, 6)}, Filter_t::Inclusive);
    return filter;
}

const Filter_t& ClipRegionFilter()
{
    static const Filter_t filter =
        FilterPreset({FilterElement_t(75, 0).All(), FilterElement_t(141, 1)}, Filter_t::Inclusive);
    return filter;
}

const Filter_t& AllContourLineFilter()
{
    // The subtype list 0, 1, 2 gives type 73 the mask 7.
    static const Filter_t filter = FilterPreset(
        {FilterElement_t(32, 0).All(), FilterElement_t(33, 0).All(), FilterElement_t(34, 0).All(),
         FilterElement_t(73, gcFilterSubtypes012, std::size(gcFilterSubtypes012))},
        Filter_t::Inclusive);
    return filter;
}

const Filter_t& CityPointFilter()
{
    // The range constructor cannot add a type outside its range, so a lambda builds the 13 types,
    // inserts 276 as the fourteenth and hands the result to the constant.
    static const Filter_t filter = []
    {
        Filter_t cities(1, 13, Filter_t::Inclusive);
        cities.insert(276);
        return cities;
    }();
    return filter;
}

const Filter_t& ExcludePointFilter()
{
    static const Filter_t filter =
        FilterPreset({FilterElement_t(313, 0).All(), FilterElement_t(314, 0).All(),
                      FilterElement_t(256, 0).All(),
                      FilterElement_t(264, gcFilterSubtype1, std::size(gcFilterSubtype1))},
                     Filter_t::Exclusive);
    return filter;
}

const Filter_t& ExcludeDepthFilter()
{
    // Only subtype 1 is blocked: has(259, 0) is true, while has(259) without a subtype is false.
    static const Filter_t filter = FilterPreset(
        {FilterElement_t(259, gcFilterSubtype1, std::size(gcFilterSubtype1))}, Filter_t::Exclusive);
    return filter;
}
} // namespace mpl
