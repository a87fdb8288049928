#pragma once
// One element of a feature-type filter: a 16-bit feature type and a 32-bit mask of its
// subtypes. Subtype s selects bit (s modulo 32); all 32 bits set stands for every subtype; a
// mask of 0 holds no subtype.

#include <cstdint>

namespace thr
{
class Stack_t;
}

namespace mpl
{
class FilterElement_t
{
public:
    static constexpr std::uint32_t gcAllSubtypes = 0xFFFFFFFFu;

    // The type with one subtype.
    FilterElement_t(std::uint16_t type, std::uint8_t subtype);
    // The type with the subtypes of a list (none when count is 0).
    FilterElement_t(std::uint16_t type, const std::uint8_t* subtypes, unsigned long count);

    std::uint16_t Type() const { return mType; }
    std::uint32_t Mask() const { return mMask; }

    void insert(std::uint32_t bits) { mMask |= bits; }
    void erase(std::uint32_t bits) { mMask &= ~bits; }
    bool has(std::uint8_t subtype) const { return (mMask & Bit(subtype)) != 0; }
    bool empty() const { return mMask == 0; }
    // Every subtype.
    FilterElement_t& All();
    // Merges the other's subtypes; both must have the same type (halts otherwise).
    FilterElement_t& operator+=(const FilterElement_t& other);

    // On the argument stack: the mask (4 bytes), then the type (2 bytes); Pop takes them off
    // in the reverse order. A stack too short throws the stack's own error.
    void Push(thr::Stack_t& stack) const;
    void Pop(thr::Stack_t& stack);

    static std::uint32_t Bit(std::uint8_t subtype) { return 1u << (subtype % 32); }

private:
    std::uint16_t mType;
    std::uint32_t mMask;
};

thr::Stack_t& operator<<(thr::Stack_t& stack, const FilterElement_t& element);
thr::Stack_t& operator>>(thr::Stack_t& stack, FilterElement_t& element);
} // namespace mpl
