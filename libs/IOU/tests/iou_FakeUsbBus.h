#pragma once
// A USB bus for tests: units by path, each with a script of frames it answers with, in order
// and whatever was asked, and a record of the frames it was sent. A unit with nothing left to
// say lets every read wait out its time. Installed while it lives.

#include "IOL/iol_FrameCodec.h"
#include "IOU/iou_Exception.h"
#include "IOU/iou_UsbBus.h"
#include "IOU/iou_UsbLink.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <thread>

namespace iou::test
{
struct FakeUnit_t
{
    // The answer to the session start.
    static iol::Frame_t SessionStarted(std::uint32_t unitId,
                                       std::uint16_t version = gcSessionVersion)
    {
        return iol::Frame_t(
            gcSessionStarted,
            {static_cast<unsigned char>(version), static_cast<unsigned char>(version >> 8),
             static_cast<unsigned char>(unitId), static_cast<unsigned char>(unitId >> 8),
             static_cast<unsigned char>(unitId >> 16), static_cast<unsigned char>(unitId >> 24)});
    }

    void Script(const iol::Frame_t& frame) { toHost.push_back(iol::EncodeFrame(frame)); }

    // Encoded frames; a read hands out at most the rest of the first, so that no link reads
    // what the unit says on the next one.
    std::deque<std::vector<std::uint8_t>> toHost;
    iol::FrameDecoder_t fromHost;
    std::vector<iol::Frame_t> received;
    bool openFails = false;
    int opened = 0;
    int closed = 0;
};

class FakeUsbBus_t : public UsbBus_t
{
public:
    FakeUsbBus_t() : mPrevious(InstallUsbBus(this)) {}
    ~FakeUsbBus_t() override { InstallUsbBus(mPrevious); }
    FakeUsbBus_t(const FakeUsbBus_t&) = delete;
    FakeUsbBus_t& operator=(const FakeUsbBus_t&) = delete;

    // Units are listed in the order they were added, whatever the vendor id.
    FakeUnit_t& Add(const std::string& path)
    {
        mOrder.push_back(path);
        return *(mUnits[path] = std::make_shared<FakeUnit_t>());
    }
    FakeUnit_t& Unit(const std::string& path) { return *mUnits.at(path); }

    std::vector<std::string> FindDevices(std::uint16_t vendorId) override
    {
        lastVendorId = vendorId;
        return mOrder;
    }
    std::unique_ptr<UsbPort_t> Open(const std::string& path) override
    {
        const auto unit = mUnits.find(path);
        if (unit == mUnits.end() || unit->second->openFails)
            throw Exception_t(__FILE__, __LINE__, L"no such unit");
        ++unit->second->opened;
        return std::make_unique<Port_t>(unit->second);
    }

    std::uint16_t lastVendorId = 0;

private:
    class Port_t : public UsbPort_t
    {
    public:
        explicit Port_t(std::shared_ptr<FakeUnit_t> unit) : mUnit(std::move(unit)) {}
        ~Port_t() override { ++mUnit->closed; }

        void Write(const std::vector<std::uint8_t>& bytes, win::Duration_t) override
        {
            mUnit->fromHost.Feed(bytes.data(), bytes.size());
            while (auto frame = mUnit->fromHost.Next())
                mUnit->received.push_back(*frame);
        }
        std::size_t Read(std::uint8_t* buffer, std::size_t capacity, win::Duration_t wait) override
        {
            if (mUnit->toHost.empty())
            {
                std::this_thread::sleep_for(std::chrono::duration<double>(wait.Seconds()));
                return 0;
            }
            auto& bytes = mUnit->toHost.front();
            const std::size_t n = std::min(capacity, bytes.size());
            std::copy_n(bytes.begin(), n, buffer);
            bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
            if (bytes.empty())
                mUnit->toHost.pop_front();
            return n;
        }

    private:
        std::shared_ptr<FakeUnit_t> mUnit;
    };

    UsbBus_t* mPrevious;
    std::vector<std::string> mOrder;
    std::map<std::string, std::shared_ptr<FakeUnit_t>> mUnits;
};
} // namespace iou::test
