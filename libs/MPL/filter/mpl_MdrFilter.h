#pragma once
// A directory (MDR) feature filter: at most one element per type (mpl_MdrFilterElement.h),
// iterated in ascending type. A plain value.

#include "MPL/filter/mpl_MdrFilterElement.h"

#include <cstddef>
#include <cstdint>
#include <set>

namespace mpl
{
class MdrFilter_t
{
public:
    using Elements_t = std::set<MdrFilterElement_t>;

    MdrFilter_t() = default;
    explicit MdrFilter_t(const MdrFilterElement_t& element);
    // Every type from first to last (both included) with all its subtypes; empty when first
    // is above last.
    MdrFilter_t(std::uint8_t first, std::uint8_t last);
    // The elements in array order; a later element of a type already taken is dropped, not
    // merged.
    MdrFilter_t(const MdrFilterElement_t* elements, std::size_t count);

    // A new type keeps its mask; for a type present the masks merge.
    void insert(const MdrFilterElement_t& element);
    void insert(std::uint8_t type);
    void insert(std::uint8_t type, std::uint8_t subtype);
    // Clears the element's subtypes from its type, and removes the type once none is left; an
    // absent type is ignored.
    void erase(const MdrFilterElement_t& element);
    void erase(std::uint8_t type);
    void erase(std::uint8_t type, std::uint8_t subtype);

    bool has(std::uint8_t type) const;
    bool has(std::uint8_t type, std::uint8_t subtype) const;
    std::size_t size() const { return mElements.size(); }
    bool empty() const { return mElements.empty(); }
    Elements_t::const_iterator begin() const { return mElements.begin(); }
    Elements_t::const_iterator end() const { return mElements.end(); }

    // The union by type; for a type in both, this filter's element is kept unchanged (the
    // masks are not merged).
    MdrFilter_t operator+(const MdrFilter_t& other) const;
    // Adds the other's elements of types absent here; returns a copy of the result.
    MdrFilter_t operator+=(const MdrFilter_t& other);

private:
    Elements_t mElements;
};
} // namespace mpl
