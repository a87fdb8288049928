#pragma once
// The unit data the application channel asks for with the request packet (docs/serial-link.md):
// each answer is a packet of the id asked for, read with every count checked against the
// bytes present.

#include "IOA/ioa_ProductInventory.h"
#include "IOL/iol_Frame.h"

#include <cstdint>

namespace ioa
{
inline constexpr std::uint16_t gcRequest = 0x0F30;

struct InitFixData_t
{
    static constexpr std::uint16_t gcPacketId = 1501;

    std::uint16_t mPacketId = gcPacketId;
    std::uint8_t mByte1 = 0;
    std::uint8_t mByte2 = 0;
    std::uint16_t mValue = 0;
};

struct OmapRgnInfo_t
{
    static constexpr std::uint16_t gcPacketId = 95;
    static constexpr std::uint8_t gcLastState = 4;

    std::uint16_t mPacketId = gcPacketId;
    std::uint16_t mRegion = 0;
    std::uint16_t mMaxItems = 0;
    std::uint32_t mMapSpace = 0;
    std::uint8_t mState = 0;
};

struct TimeData_t
{
    static constexpr std::uint16_t gcPacketId = 0x0F32;

    std::uint8_t mMonth = 0;
    std::uint8_t mDay = 0;
    std::uint16_t mYear = 0;
    std::uint8_t mHour = 0;
    std::uint8_t mMinute = 0;
    std::uint8_t mSecond = 0;
};

// The packet that answers a request for the unit's disconnect time-out: seconds, s32.
inline constexpr std::uint16_t gcDisconnectTimeout = 0x0F33;

// Each reads the body of its packet; a short body, a count beyond the bytes present, a text
// without its NUL or (OmapRgnInfo_t) a state above 4 throws iol::BadFrame_t.
InitFixData_t ReadInitFixData(const iol::Frame_t& frame);
OmapRgnInfo_t ReadOmapRgnInfo(const iol::Frame_t& frame);
TimeData_t ReadTimeData(const iol::Frame_t& frame);
ProductInventory_t ReadProductInventory(const iol::Frame_t& frame);
std::int32_t ReadDisconnectTimeout(const iol::Frame_t& frame);
} // namespace ioa
