#pragma once
// A Japanese address of one map, partly or fully given: prefecture, city and housing area,
// each numbered from 1 within its table (0: not given).

#include <cstdint>

namespace mpl
{
struct MdbJpnAddressCriteria_t
{
    std::uint32_t prefecture = 0;
    std::uint32_t city = 0;
    std::uint32_t housingArea = 0;
};

struct FoundMdbJpnAddress_t
{
    std::uint32_t prefecture = 0;
    std::uint32_t city = 0;
    std::uint32_t housingArea = 0;

    bool operator==(const FoundMdbJpnAddress_t&) const = default;
};
} // namespace mpl
