#pragma once
// Builds FIT files byte by byte for the decoder's tests; the file CRC comes from a bitwise
// CRC-16/ARC of its own.

#include "TST/tst_LeBytes.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace fit_test
{
// Base type codes.
inline constexpr std::uint8_t gcEnum = 0x00;
inline constexpr std::uint8_t gcSint8 = 0x01;
inline constexpr std::uint8_t gcUint8 = 0x02;
inline constexpr std::uint8_t gcUint16 = 0x84;
inline constexpr std::uint8_t gcSint32 = 0x85;
inline constexpr std::uint8_t gcUint32 = 0x86;
inline constexpr std::uint8_t gcString = 0x07;
inline constexpr std::uint8_t gcByte = 0x0D;

// The record message and the numbers of its fields the tests write.
inline constexpr std::uint16_t gcRecord = 20;
inline constexpr std::uint8_t gcHeartRate = 3;
inline constexpr std::uint8_t gcPower = 7;

// Bitwise CRC-16/ARC: polynomial 0xA001 reflected, initial value 0.
inline std::uint16_t BitwiseCrc(const std::string& bytes)
{
    std::uint16_t crc = 0;
    for (const char c : bytes)
    {
        crc ^= static_cast<std::uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) != 0 ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                                 : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

struct FieldDef
{
    std::uint8_t mNum;
    std::uint8_t mSize;
    std::uint8_t mType;
};

class FitBytes
{
public:
    explicit FitBytes(std::uint8_t headerSize = 14, std::uint8_t protocol = 0x10)
        : mHeaderSize(headerSize), mProtocol(protocol)
    {
    }

    FitBytes& Definition(std::uint8_t local, std::uint16_t mesgNum,
                         std::initializer_list<FieldDef> fields, std::uint8_t arch = 0)
    {
        Put({0x40u | local, 0, arch});
        if (arch == 1)
            Put({static_cast<unsigned>(mesgNum >> 8), mesgNum & 0xFFu});
        else
            Put({mesgNum & 0xFFu, static_cast<unsigned>(mesgNum >> 8)});
        Put({static_cast<unsigned>(fields.size())});
        for (const FieldDef& field : fields)
            Put({field.mNum, field.mSize, field.mType});
        return *this;
    }

    // A normal data message header followed by the field bytes.
    FitBytes& Data(std::uint8_t local, std::initializer_list<unsigned> bytes)
    {
        Put({local});
        return Put(bytes);
    }

    // A compressed-timestamp header followed by the field bytes.
    FitBytes& Compressed(std::uint8_t local, std::uint8_t timeOffset,
                         std::initializer_list<unsigned> bytes)
    {
        Put({0x80u | static_cast<unsigned>(local << 5) | timeOffset});
        return Put(bytes);
    }

    FitBytes& Put(std::initializer_list<unsigned> bytes)
    {
        for (const unsigned byte : bytes)
            mRecords.push_back(static_cast<char>(byte));
        return *this;
    }

    // Header, records and file CRC; the data size is the records' unless given.
    std::string File(std::optional<std::uint32_t> dataSize = std::nullopt) const
    {
        const std::uint32_t size = dataSize.value_or(static_cast<std::uint32_t>(mRecords.size()));
        tst::LeBytes_t file;
        file.U8(mHeaderSize).U8(mProtocol).U16(0x084E).U32(size).Text(".FIT");
        if (mHeaderSize == 14)
            file.U16(BitwiseCrc(file.Str()));
        file.Text(mRecords);
        return WithCrc(file.Str());
    }

    static std::string WithCrc(const std::string& file)
    {
        return tst::LeBytes_t(file).U16(BitwiseCrc(file)).Str();
    }

private:
    std::uint8_t mHeaderSize;
    std::uint8_t mProtocol;
    std::string mRecords;
};
} // namespace fit_test
