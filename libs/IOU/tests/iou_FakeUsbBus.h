#pragma once
// A USB bus for tests: units by path, each with a script of what it says, in order and
// whatever was asked, and a record of the frames it was sent. A unit speaks within sessions:
// each session start it is sent makes readable its script up to the next session answer
// after the first. Bytes left in the pipe (Leave) are readable at once. A read hands out
// every readable byte that fits, several frames at once. A unit with nothing readable lets
// every read wait out its time. Installed while it lives.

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
#include <utility>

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

    // A frame the unit says in its session.
    void Script(const iol::Frame_t& frame)
    {
        toHost.push_back({iol::EncodeFrame(frame), false, frame.Id() == gcSessionStarted});
    }
    // Raw bytes the unit says in its session (a stray byte, a damaged frame).
    void Say(std::vector<std::uint8_t> bytes)
    {
        toHost.push_back({std::move(bytes), false, false});
    }
    // What an interrupted exchange left in the pipe: readable before any session start.
    void Leave(std::vector<std::uint8_t> bytes)
    {
        toHost.push_back({std::move(bytes), true, false});
    }
    void Leave(const iol::Frame_t& frame) { Leave(iol::EncodeFrame(frame)); }
    // A failure of the transport at this point of the session: the read that reaches it
    // throws iou::Exception_t (a unit that restarts while the host waits).
    void Fail() { toHost.push_back({{}, false, false, true}); }

    // A session start from the host: its part of the script becomes readable.
    void StartSession()
    {
        bool answered = false;
        for (Chunk_t& chunk : toHost)
        {
            if (chunk.readable)
                continue;
            if (chunk.sessionAnswer && std::exchange(answered, true))
                break;
            chunk.readable = true;
        }
    }

    struct Chunk_t
    {
        std::vector<std::uint8_t> bytes;
        bool readable = false;
        bool sessionAnswer = false;
        bool fails = false;
    };
    std::deque<Chunk_t> toHost;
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
            {
                mUnit->received.push_back(*frame);
                if (frame->Id() == gcSessionStart)
                    mUnit->StartSession();
            }
        }
        std::size_t Read(std::uint8_t* buffer, std::size_t capacity, win::Duration_t wait) override
        {
            std::size_t n = 0;
            auto& chunks = mUnit->toHost;
            while (n < capacity && !chunks.empty() && chunks.front().readable)
            {
                if (chunks.front().fails)
                {
                    if (n > 0)
                        break;
                    chunks.pop_front();
                    throw Exception_t(__FILE__, __LINE__, L"the unit went away");
                }
                auto& bytes = chunks.front().bytes;
                const std::size_t taken = std::min(capacity - n, bytes.size());
                std::copy_n(bytes.begin(), taken, buffer + n);
                bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
                n += taken;
                if (bytes.empty())
                    chunks.pop_front();
            }
            if (n == 0)
                std::this_thread::sleep_for(std::chrono::duration<double>(wait.Seconds()));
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
