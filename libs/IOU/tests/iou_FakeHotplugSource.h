#pragma once
// A hotplug source that tests drive: changes are told from a thread of their own, as libusb's
// event thread does.

#include "IOU/iou_Exception.h"
#include "IOU/iou_HotplugSource.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

namespace iou::test
{
class FakeHotplugSource_t : public HotplugSourceIntf_t
{
public:
    // What the notifier did with the source; the test keeps it after the notifier owns the
    // source.
    struct Log_t
    {
        std::optional<std::uint16_t> startedFor;
        bool stopped = false;
        bool failStart = false;
        Handler_t handler;

        // Tells the change from another thread and returns when it was told.
        void Tell(Change_t change, const std::wstring& devicePath) const
        {
            if (handler)
                std::thread([&] { handler(change, devicePath); }).join();
        }
    };

    explicit FakeHotplugSource_t(std::shared_ptr<Log_t> log) : mLog(std::move(log)) {}

    void Start(std::uint16_t vendorId, Handler_t handler) override
    {
        if (mLog->failStart)
            throw Exception_t(__FILE__, __LINE__, L"no USB here");
        mLog->startedFor = vendorId;
        mLog->handler = std::move(handler);
    }
    void Stop() noexcept override
    {
        mLog->stopped = true;
        mLog->handler = nullptr;
    }

private:
    std::shared_ptr<Log_t> mLog;
};
} // namespace iou::test
