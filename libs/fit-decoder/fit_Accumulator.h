#pragma once
// Running totals of accumulated components, keyed by message, field and component.

#include <cstdint>
#include <vector>

namespace fit
{
class AccumulatedField
{
public:
    AccumulatedField(std::uint16_t mesgNum, std::uint8_t fieldNum, std::uint8_t componentIndex);

    bool Matches(std::uint16_t mesgNum, std::uint8_t fieldNum, std::uint8_t componentIndex) const;
    // Adds the forward difference to the last value, modulo 2^bits; returns the total.
    std::uint32_t Accumulate(std::uint32_t value, std::uint8_t bits);

private:
    std::uint16_t mMesgNum;
    std::uint8_t mFieldNum;
    std::uint8_t mComponentIndex;
    std::uint32_t mLastValue = 0;
    std::uint32_t mAccumulatedValue = 0;
};

class Accumulator
{
public:
    std::uint32_t Accumulate(std::uint16_t mesgNum, std::uint8_t fieldNum,
                             std::uint8_t componentIndex, std::uint32_t value, std::uint8_t bits);

private:
    std::vector<AccumulatedField> mFields;
};
} // namespace fit
