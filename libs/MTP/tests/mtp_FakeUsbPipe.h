#pragma once
// A bulk-pipe pair with no device behind it: in-packets are scripted (or queued by a
// device function that sees every out-packet), out-packets are captured, halts and their
// clearing are recorded. Also builders of the containers a device sends.

#include "MTP/mtp_Codes.h"
#include "MTP/mtp_UsbPipe.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace mtp::test
{
using Bytes_t = std::vector<std::uint8_t>;

// A container: the header (with the real length unless one is declared) and the payload.
inline Bytes_t Container(std::uint16_t type, std::uint16_t code, std::uint32_t id,
                         const Bytes_t& payload = {},
                         std::optional<std::uint32_t> declared = std::nullopt)
{
    Bytes_t bytes(gcBulkDataHeaderSize);
    const std::uint32_t length =
        declared.value_or(static_cast<std::uint32_t>(gcBulkDataHeaderSize + payload.size()));
    std::memcpy(bytes.data(), &length, 4);
    std::memcpy(bytes.data() + 4, &type, 2);
    std::memcpy(bytes.data() + 6, &code, 2);
    std::memcpy(bytes.data() + 8, &id, 4);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

inline Bytes_t Response(std::uint16_t code, std::uint32_t id,
                        std::initializer_list<std::uint32_t> parameters = {})
{
    Bytes_t payload;
    for (const std::uint32_t parameter : parameters)
        for (int shift = 0; shift < 32; shift += 8)
            payload.push_back(static_cast<std::uint8_t>(parameter >> shift));
    return Container(gcUsbOpTypeResponse, code, id, payload);
}

// The packets a device sends a container in: full packets, then the rest, then a
// zero-length packet when the container fills its last packet.
inline std::vector<Bytes_t> Packets(const Bytes_t& container, std::uint16_t maxPacket)
{
    std::vector<Bytes_t> packets;
    for (std::size_t at = 0; at < container.size(); at += maxPacket)
    {
        const std::size_t end = std::min(container.size(), at + maxPacket);
        packets.emplace_back(container.begin() + static_cast<std::ptrdiff_t>(at),
                             container.begin() + static_cast<std::ptrdiff_t>(end));
    }
    if (container.size() % maxPacket == 0)
        packets.emplace_back();
    return packets;
}

class FakeUsbPipe_t : public UsbPipe_t
{
public:
    // Sees each out-packet; it may queue the answers.
    using Device_t = std::function<void(const std::uint8_t* data, std::uint32_t size)>;

    explicit FakeUsbPipe_t(std::uint16_t inMaxPacket = 512, std::uint16_t outMaxPacket = 512)
        : mMaxPacket{inMaxPacket, outMaxPacket}
    {
    }

    void Queue(Bytes_t packet) { mIn.push_back({std::move(packet), gcUsbSuccess}); }
    void Queue(const std::vector<Bytes_t>& packets)
    {
        for (const Bytes_t& packet : packets)
            Queue(packet);
    }
    // A container as the device sends it (see Packets).
    void QueueContainer(const Bytes_t& container) { Queue(Packets(container, mMaxPacket[0])); }
    // A read that fails; a failure of gcUsbErrorPipe halts the in-endpoint.
    void QueueFailure(UsbStatus_t status) { mIn.push_back({{}, status}); }
    // The next write fails; gcUsbErrorPipe halts the out-endpoint.
    void FailNextWrite(UsbStatus_t status) { mWriteFailure = status; }
    // Out-packets go to the function instead of Written().
    void Device(Device_t device) { mDevice = std::move(device); }

    const std::vector<Bytes_t>& Written() const { return mWritten; }
    std::size_t Reads() const { return mReads; }
    std::size_t PendingIn() const { return mIn.size(); }
    int Clears(Endpoint_t endpoint) const { return mClears[Index(endpoint)]; }
    void Halt(Endpoint_t endpoint) { mHalted[Index(endpoint)] = true; }

    std::uint16_t MaxPacketSize(Endpoint_t endpoint) const override
    {
        return mMaxPacket[Index(endpoint)];
    }

    // One transfer, as on a real bus: packets until a short one (a zero-length packet
    // included) or until the size is filled. A failure after some packets ends the transfer
    // with them and is met by the next read.
    UsbStatus_t Read(std::uint8_t* buffer, std::uint32_t size, std::uint32_t& received,
                     unsigned) override
    {
        ++mReads;
        received = 0;
        if (mGone)
            return gcUsbErrorNoDevice;
        if (mHalted[0])
            return gcUsbErrorPipe;
        for (;;)
        {
            if (mIn.empty())
                return received > 0 ? gcUsbSuccess : gcUsbErrorTimeout;
            if (mIn.front().status != gcUsbSuccess && received > 0)
                return gcUsbSuccess;
            const InPacket_t packet = std::move(mIn.front());
            mIn.pop_front();
            if (packet.status == gcUsbErrorPipe)
                mHalted[0] = true;
            if (packet.status != gcUsbSuccess)
                return packet.status;
            // A device packet longer than the read overflows it.
            if (packet.bytes.size() > size - received)
                return gcOverflow;
            std::copy(packet.bytes.begin(), packet.bytes.end(), buffer + received);
            received += static_cast<std::uint32_t>(packet.bytes.size());
            if (packet.bytes.size() < mMaxPacket[0] || received == size)
                return gcUsbSuccess;
        }
    }

    UsbStatus_t Write(const std::uint8_t* data, std::uint32_t size, unsigned) override
    {
        if (mGone)
            return gcUsbErrorNoDevice;
        if (mHalted[1])
            return gcUsbErrorPipe;
        if (const UsbStatus_t failure = std::exchange(mWriteFailure, gcUsbSuccess))
        {
            if (failure == gcUsbErrorPipe)
                mHalted[1] = true;
            return failure;
        }
        if (mDevice)
            mDevice(data, size);
        else
            mWritten.emplace_back(data, data + size);
        return gcUsbSuccess;
    }

    bool IsStalled(Endpoint_t endpoint) override
    {
        ++mStatusRequests;
        return mHalted[Index(endpoint)];
    }
    void ClearStall(Endpoint_t endpoint) override
    {
        mHalted[Index(endpoint)] = false;
        ++mClears[Index(endpoint)];
    }
    UsbStatus_t Cancel(std::uint32_t transactionId) override
    {
        mCancels.push_back(transactionId);
        // The device drops what it had still to send.
        mIn.clear();
        return gcUsbSuccess;
    }
    // Answers the queued codes first, then OK; a device that is gone answers nothing.
    UsbStatus_t DeviceStatus(std::uint16_t& code) override
    {
        if (mGone || mStatusRefused)
            return gcUsbErrorIo;
        code = gcMtpRespOk;
        if (!mDeviceStatus.empty())
        {
            code = mDeviceStatus.front();
            mDeviceStatus.pop_front();
        }
        return gcUsbSuccess;
    }

    void QueueDeviceStatus(std::uint16_t code) { mDeviceStatus.push_back(code); }
    // Every later request fails as on an unplugged device.
    void Unplug() { mGone = true; }
    // The status request fails: the device cannot be resynchronised.
    void RefuseStatus() { mStatusRefused = true; }
    const std::vector<std::uint32_t>& Cancels() const { return mCancels; }
    // The GET_STATUS requests for endpoint halts.
    int StatusRequests() const { return mStatusRequests; }

private:
    struct InPacket_t
    {
        Bytes_t bytes;
        UsbStatus_t status;
    };

    static constexpr UsbStatus_t gcOverflow = -8;

    static std::size_t Index(Endpoint_t endpoint) { return endpoint == Endpoint_t::eIn ? 0 : 1; }

    std::uint16_t mMaxPacket[2];
    std::deque<InPacket_t> mIn;
    std::vector<Bytes_t> mWritten;
    Device_t mDevice;
    UsbStatus_t mWriteFailure = gcUsbSuccess;
    std::size_t mReads = 0;
    std::deque<std::uint16_t> mDeviceStatus;
    std::vector<std::uint32_t> mCancels;
    int mStatusRequests = 0;
    bool mGone = false;
    bool mStatusRefused = false;
    int mClears[2] = {0, 0};
    bool mHalted[2] = {false, false};
};
} // namespace mtp::test
