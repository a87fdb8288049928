#include "MTP/mtp_StorageInfo.h"

#include "MTP/mtp_DataStream.h"
#include "MTP/mtp_Exception.h"

namespace mtp
{
StorageInfo_t::StorageInfo_t(const std::vector<std::uint8_t>& data)
{
    DataStream_t stream(data);
    stream >> storageType >> fileSystemType >> accessCapability >> maxCapacity >>
        freeSpaceInBytes >> freeSpaceInObjects >> storageDescription >> volumeIdentifier;
    if (stream.fail())
        throw Exception_t(__FILE__, __LINE__, L"Incorrect data size for type Storage Info.");
}
} // namespace mtp
