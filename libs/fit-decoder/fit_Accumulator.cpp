#include "fit-decoder/fit_Accumulator.h"

namespace fit
{
AccumulatedField::AccumulatedField(std::uint16_t mesgNum, std::uint8_t fieldNum,
                                   std::uint8_t componentIndex)
    : mMesgNum(mesgNum), mFieldNum(fieldNum), mComponentIndex(componentIndex)
{
}

bool AccumulatedField::Matches(std::uint16_t mesgNum, std::uint8_t fieldNum,
                               std::uint8_t componentIndex) const
{
    return mMesgNum == mesgNum && mFieldNum == fieldNum && mComponentIndex == componentIndex;
}

std::uint32_t AccumulatedField::Accumulate(std::uint32_t value, std::uint8_t bits)
{
    const std::uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << bits) - 1;
    mAccumulatedValue += (value - mLastValue) & mask;
    mLastValue = value;
    return mAccumulatedValue;
}

std::uint32_t Accumulator::Accumulate(std::uint16_t mesgNum, std::uint8_t fieldNum,
                                      std::uint8_t componentIndex, std::uint32_t value,
                                      std::uint8_t bits)
{
    for (AccumulatedField& field : mFields)
        if (field.Matches(mesgNum, fieldNum, componentIndex))
            return field.Accumulate(value, bits);
    mFields.emplace_back(mesgNum, fieldNum, componentIndex);
    return mFields.back().Accumulate(value, bits);
}
} // namespace fit
