#include "MTP/mtp_Transaction.h"

#include "MTP/mtp_Exception.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace mtp
{
namespace
{
std::uint32_t ReadU32(const std::uint8_t* bytes)
{
    std::uint32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

std::uint16_t ReadU16(const std::uint8_t* bytes)
{
    std::uint16_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

// The largest payload a u32 container length can describe.
constexpr std::uint64_t gcMaxPayload =
    std::numeric_limits<std::uint32_t>::max() - gcBulkDataHeaderSize;
} // namespace

Header_t Header_t::Read(const std::uint8_t* bytes)
{
    Header_t header;
    header.length = ReadU32(bytes);
    header.type = ReadU16(bytes + 4);
    header.code = ReadU16(bytes + 6);
    header.transactionId = ReadU32(bytes + 8);
    return header;
}

void Header_t::Write(std::uint8_t* bytes) const
{
    std::memcpy(bytes, &length, 4);
    std::memcpy(bytes + 4, &type, 2);
    std::memcpy(bytes + 6, &code, 2);
    std::memcpy(bytes + 8, &transactionId, 4);
}

Operation_t::Operation_t(std::uint16_t code, const Parameter_t& p1, const Parameter_t& p2,
                         const Parameter_t& p3, const Parameter_t& p4, const Parameter_t& p5)
{
    header.length = gcBulkDataHeaderSize;
    header.type = gcUsbOpTypeCommand;
    header.code = code;
    const Parameter_t* given[gcMaxParameters] = {&p1, &p2, &p3, &p4, &p5};
    for (std::uint32_t i = 0; i < gcMaxParameters; ++i)
    {
        if (!given[i]->IsKnown())
            continue;
        parameters[i] = given[i]->Value();
        header.length += 4;
    }
}

std::uint32_t Operation_t::Serialize(std::uint8_t* bytes) const
{
    const std::uint32_t length = std::min(header.length, gcMaxCommandSize);
    header.Write(bytes);
    std::memcpy(bytes + gcBulkDataHeaderSize, parameters.data(), length - gcBulkDataHeaderSize);
    return length;
}

Response_t::Response_t(const UsbBulkPacket_t& packet, std::uint32_t received)
{
    header = packet.Header();
    const std::uint32_t length = std::min(header.length, received);
    if (length < gcBulkDataHeaderSize + 4)
        return;
    const std::uint32_t count = std::min((length - gcBulkDataHeaderSize) / 4, gcMaxParameters);
    for (std::uint32_t i = 0; i < count; ++i)
        parameters[i] = ReadU32(packet.Payload() + 4 * i);
}

TransactionBase_t::TransactionBase_t(TransferDirection_t direction, std::uint16_t code,
                                     const Parameter_t& p1, const Parameter_t& p2,
                                     const Parameter_t& p3, const Parameter_t& p4,
                                     const Parameter_t& p5, TransactionType_t type)
    : mOperation(code, p1, p2, p3, p4, p5), mType(type), mDirection(direction)
{
}

DataTransaction_t::DataTransaction_t(TransferDirection_t direction, std::uint16_t code,
                                     const Parameter_t& p1, const Parameter_t& p2,
                                     const Parameter_t& p3, const Parameter_t& p4,
                                     const Parameter_t& p5)
    : TransactionBase_t(direction, code, p1, p2, p3, p4, p5, TransactionType_t::eData)
{
}

void DataTransaction_t::Data(const std::vector<std::uint8_t>& payload)
{
    if (payload.size() > gcMaxPayload)
        throw glo::OutOfRange_t(__FILE__, __LINE__, L"MTP data phase too large");
    Data_t data;
    data.header.length = static_cast<std::uint32_t>(gcBulkDataHeaderSize + payload.size());
    data.header.type = gcUsbOpTypeData;
    data.header.code = Operation().header.code;
    data.payload = payload;
    mData = std::move(data);
}

void DataTransaction_t::Data(Data_t&& data)
{
    mData = std::move(data);
}

std::uint32_t DataTransaction_t::DataSize() const
{
    return mData ? static_cast<std::uint32_t>(mData->payload.size()) : 0;
}

FileTransaction_t::FileTransaction_t(const std::wstring& path, TransferDirection_t direction,
                                     std::uint16_t code, const Parameter_t& p1,
                                     const Parameter_t& p2, const Parameter_t& p3,
                                     const Parameter_t& p4, const Parameter_t& p5)
    : TransactionBase_t(direction, code, p1, p2, p3, p4, p5, TransactionType_t::eFile), mPath(path),
      mFile(new fil::File_t)
{
    if (direction == TransferDirection_t::eNone)
        return;
    const bool sending = direction == TransferDirection_t::eHostToDevice;
    mFile->Open(path, sending ? fil::File_t::eRead : fil::File_t::eWrite, fil::File_t::eShareNone);
    if (sending && mFile->Size() > gcMaxPayload)
        throw Exception_t(__FILE__, __LINE__, L"The file is too large for an MTP device: " + path);
}
} // namespace mtp
