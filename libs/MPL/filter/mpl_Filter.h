#pragma once
// A feature-type filter of the map engine and the map library: a mode and a set of elements
// (mpl_FilterElement.h), at most one per type, in ascending type order. An inclusive filter
// passes what it lists, an exclusive one everything else; an empty filter passes every type
// in either mode. Filters cross threads by value on the argument stack (thr::Stack_t).

#include "MPL/filter/mpl_FilterElement.h"

#include <cstdint>
#include <set>

namespace thr
{
class Stack_t;
}

namespace mpl
{
class Filter_t
{
public:
    enum Clusive_t : std::uint32_t
    {
        Exclusive = 0,
        Inclusive = 1
    };

    // Orders elements by their type only.
    struct ListPredicate_t
    {
        bool operator()(const FilterElement_t& a, const FilterElement_t& b) const
        {
            return a.Type() < b.Type();
        }
    };
    using Elements_t = std::set<FilterElement_t, ListPredicate_t>;

    explicit Filter_t(Clusive_t mode = Exclusive) : mMode(mode) {}
    Filter_t(const FilterElement_t& element, Clusive_t mode);
    // Every type from first to last (both included) with all its subtypes; empty when first
    // is above last. last must be below 65535.
    Filter_t(std::uint16_t first, std::uint16_t last, Clusive_t mode);
    // The elements in array order; of several elements of one type the first is kept as it is.
    Filter_t(const FilterElement_t* elements, unsigned long count, Clusive_t mode);

    // A new type keeps its mask; for a type present the masks merge.
    void insert(const FilterElement_t& element);
    void insert(std::uint16_t type);
    void insert(std::uint16_t type, std::uint8_t subtype);
    // Removes the element's subtypes from its type, and the type once none is left; an absent
    // type is ignored.
    void erase(const FilterElement_t& element);
    void erase(std::uint16_t type);
    void erase(std::uint16_t type, std::uint8_t subtype);

    std::size_t size() const { return mElements.size(); }
    bool empty() const { return mElements.empty(); }
    bool exclusive() const { return mMode == Exclusive; }
    Elements_t::const_iterator begin() const { return mElements.begin(); }
    Elements_t::const_iterator end() const { return mElements.end(); }
    // Removes every element; the mode stays.
    void clear() { mElements.clear(); }
    void make_inclusive() { mMode = Inclusive; }
    void make_exclusive() { mMode = Exclusive; }

    // Whether the type is listed (inclusive) or absent (exclusive); masks are not looked at.
    bool has(std::uint16_t type) const;
    // Inclusive: listed with the subtype; exclusive: absent, or listed without the subtype.
    bool has(std::uint16_t type, std::uint8_t subtype) const;

    // Both filters must have the same mode (halts otherwise): this one, then the other, added
    // with +=.
    Filter_t operator+(const Filter_t& other) const;
    // Each element of the other: inserted when the modes agree, erased when they differ.
    Filter_t operator+=(const Filter_t& other);
    // Same mode, and element by element the same type and mask.
    bool Equals(const Filter_t& other) const;

    // On the argument stack: the mode, each element in ascending type order, then the count
    // (4 bytes). Pop replaces this filter's elements and mode with what comes off the stack.
    void Push(thr::Stack_t& stack) const;
    void Pop(thr::Stack_t& stack);

private:
    Clusive_t mMode;
    Elements_t mElements;
};

thr::Stack_t& operator<<(thr::Stack_t& stack, const Filter_t& filter);
thr::Stack_t& operator>>(thr::Stack_t& stack, Filter_t& filter);

// The library's preset filters, built on first use and read-only afterwards.
// Areas: map coverage polygons (74, and 141 subtype 0).
const Filter_t& BoundingPolyFilter();
// Areas: 129 subtype 6.
const Filter_t& CardExtentsFilter();
// Areas: clip regions (75, and 141 subtype 1).
const Filter_t& ClipRegionFilter();
// Lines: contour lines (32, 33, 34, and 73 subtypes 0 to 2).
const Filter_t& AllContourLineFilter();
// Points: cities (1 to 13, and 276).
const Filter_t& CityPointFilter();
// Points: everything but 313, 314, 256 and 264 subtype 1.
const Filter_t& ExcludePointFilter();
// Points: everything but 259 subtype 1.
const Filter_t& ExcludeDepthFilter();
} // namespace mpl
