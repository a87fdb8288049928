#pragma once
// One element of a directory (MDR) feature filter: an 8-bit feature type as the directory
// numbers it and a 32-bit mask of its subtypes. Subtype s selects bit (s modulo 32); all 32
// bits set stands for every subtype. The engine's directory searches read arrays of these
// elements, so the layout is fixed: four reserved words, the type byte, the mask and one
// word in which the engine's feature search leaves the matched subtype (its third byte);
// the words are zero when an element is made.

#include <cstddef>
#include <cstdint>

namespace mpl
{
class MdrFilterElement_t
{
public:
    static constexpr std::uint32_t gcAllSubtypes = 0xFFFFFFFFu;

    // The mask as given.
    MdrFilterElement_t(std::uint8_t type, std::uint32_t subtypes);
    // The one subtype.
    MdrFilterElement_t(std::uint8_t type, std::uint8_t subtype);
    // The listed subtypes (none when count is 0).
    MdrFilterElement_t(std::uint8_t type, const std::uint8_t* subtypes, std::size_t count);

    std::uint8_t Type() const { return mType; }
    std::uint32_t Subtypes() const { return mSubtypes; }

    void insert(std::uint32_t bits) { mSubtypes |= bits; }
    void erase(std::uint32_t bits) { mSubtypes &= ~bits; }
    bool has(std::uint8_t subtype) const { return (mSubtypes & Bit(subtype)) != 0; }
    bool empty() const { return mSubtypes == 0; }
    // Every subtype.
    MdrFilterElement_t& All();
    // Merges the other's subtypes and returns a copy of the result; both must have the same
    // type (halts otherwise).
    MdrFilterElement_t operator+=(const MdrFilterElement_t& other);
    // Orders by type alone.
    bool LessThan(const MdrFilterElement_t& other) const { return mType < other.mType; }

    static std::uint32_t Bit(std::uint8_t subtype) { return 1u << (subtype % 32); }

private:
    // Held for the engine's layout; this class never reads them.
    [[maybe_unused]] std::uint32_t mEngineWords[4] = {0, 0, 0, 0};
    std::uint8_t mType;
    std::uint32_t mSubtypes;
    [[maybe_unused]] std::uint32_t mEngineResult = 0;
};

inline bool operator<(const MdrFilterElement_t& a, const MdrFilterElement_t& b)
{
    return a.LessThan(b);
}
} // namespace mpl
