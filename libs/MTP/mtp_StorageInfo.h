#pragma once
// The PTP StorageInfo dataset, as received from GetStorageInfo.

#include <cstdint>
#include <string>
#include <vector>

namespace mtp
{
class StorageInfo_t
{
public:
    StorageInfo_t() = default;
    // Throws mtp::Exception_t when the dataset ends before the volume identifier.
    explicit StorageInfo_t(const std::vector<std::uint8_t>& data);

    // gcMtpStorageType...
    std::uint16_t storageType = 0;
    std::uint16_t fileSystemType = 0;
    std::uint16_t accessCapability = 0;
    std::uint64_t maxCapacity = 0;
    std::uint64_t freeSpaceInBytes = 0;
    std::uint32_t freeSpaceInObjects = 0;
    std::wstring storageDescription;
    std::wstring volumeIdentifier;
};
} // namespace mtp
