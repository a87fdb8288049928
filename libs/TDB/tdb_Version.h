#pragma once
// A product version in hundredths: 200 is version 2.00.

#include <cstdint>
#include <string>

namespace tdb
{
class Version_t
{
public:
    Version_t() = default;
    Version_t(std::uint16_t hundredths) : mValue(hundredths) {}

    std::uint16_t Value() const { return mValue; }
    // The version with exactly two decimals ("2.00").
    std::wstring String() const;

private:
    std::uint16_t mValue = 0;
};
} // namespace tdb
