#pragma once
// The small value types of products and families. Each is 32 bits wide in card product
// records; values other than those named here are kept as they are.

#include <cstdint>

namespace tdb
{
enum InstallType_t : std::int32_t
{
    eLegacy = 0,
    eBundle = 1,
    eCard = 2,
    eCardWithoutBaseMap = 3,
    eEncryptedCard = 4,
    eEncryptedCardWithoutBaseMap = 5,
};

// 1 for the newer map data format of a family, else 0.
using DataFormat_t = std::int32_t;
// Product files give 0 or 2.
using MapSeries_t = std::int32_t;
// Bundles give 1.
using FileSystemType_t = std::int32_t;
} // namespace tdb
