#pragma once
// A feature-type filter of the map engine: a mode (inclusive or exclusive) and an ordered set
// of elements, each a 16-bit feature type with a 32-bit mask of its subtypes (bit s for
// subtype s; all ones for every subtype). An empty filter passes every type.

#include <cstdint>
#include <map>

namespace mpl
{
class Filter_t
{
public:
    enum Mode_t : std::uint32_t
    {
        eExclusive = 0,
        eInclusive = 1
    };
    static constexpr std::uint32_t gcAllSubtypes = 0xFFFFFFFFu;
    using Elements_t = std::map<std::uint16_t, std::uint32_t>;

    explicit Filter_t(Mode_t mode = eExclusive) : mMode(mode) {}

    void make_exclusive() { mMode = eExclusive; }
    void make_inclusive() { mMode = eInclusive; }
    bool exclusive() const { return mMode == eExclusive; }
    // Empties the set; the mode stays.
    void clear() { mElements.clear(); }
    // Adds the type with every subtype.
    void insert(std::uint16_t type) { mElements[type] = gcAllSubtypes; }
    // Adds the type with the subtypes of a mask (bit s for subtype s).
    void insert(std::uint16_t type, std::uint32_t subtypes) { mElements[type] = subtypes; }
    std::size_t size() const { return mElements.size(); }
    // The elements in type order: (type, subtype mask).
    Elements_t::const_iterator begin() const { return mElements.begin(); }
    Elements_t::const_iterator end() const { return mElements.end(); }

    // Whether the filter passes the type and subtype (subtypes above 31 are in no mask).
    bool has(std::uint16_t type, std::uint8_t subtype) const;

private:
    std::uint32_t mMode;
    Elements_t mElements;
};
} // namespace mpl
