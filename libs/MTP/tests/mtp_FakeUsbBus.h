#pragma once
// A USB bus of fake devices: each has a vendor id, interface names and a product name, and
// an MTP responder behind its pipes. Opening can be made to fail, once or for good (another
// program holds the device); opens and closes are counted. Devices can be unplugged, and the
// device list can be made to fail.

#include "MTP/mtp_Exception.h"
#include "MTP/mtp_UsbBus.h"
#include "MTP/tests/mtp_FakeMtpResponder.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mtp::test
{
class FakeUsbBus_t : public UsbBus_t
{
public:
    struct FakeDevice_t
    {
        FakeDevice_t() : pipe(std::make_shared<FakeUsbPipe_t>()), responder(*pipe) {}

        std::uint16_t vendorId = 0;
        std::vector<std::wstring> names;
        std::wstring product;
        bool unreadable = false;
        bool busy = false;
        int failingOpens = 0;
        int opens = 0;
        int closes = 0;
        std::shared_ptr<FakeUsbPipe_t> pipe;
        FakeMtpResponder_t responder;
    };

    FakeDevice_t& Add(const std::wstring& path, std::uint16_t vendorId,
                      std::vector<std::wstring> names = {L"MTP"}, const std::wstring& product = L"")
    {
        auto& device = mDevices[path];
        device = std::make_unique<FakeDevice_t>();
        device->vendorId = vendorId;
        device->names = std::move(names);
        device->product = product;
        return *device;
    }
    FakeDevice_t& Device(const std::wstring& path) { return *mDevices.at(path); }
    // Leaves the bus; the object lives on for connections still open.
    void Unplug(const std::wstring& path)
    {
        mUnplugged.push_back(std::move(mDevices.at(path)));
        mDevices.erase(path);
    }

    std::vector<Device_t> Devices() override
    {
        if (failing)
            throw Exception_t(__FILE__, __LINE__, L"bus failed");
        std::vector<Device_t> devices;
        for (const auto& [path, device] : mDevices)
            devices.push_back({path, device->vendorId});
        return devices;
    }
    std::vector<std::wstring> InterfaceNames(const std::wstring& path) override
    {
        if (Device(path).unreadable)
            throw Exception_t(__FILE__, __LINE__, L"unreadable");
        return Device(path).names;
    }
    std::wstring ProductName(const std::wstring& path) override { return Device(path).product; }
    std::unique_ptr<UsbConnection_t> Open(const std::wstring& path) override
    {
        if (!mDevices.contains(path))
            throw Exception_t(__FILE__, __LINE__, L"gone");
        FakeDevice_t& device = Device(path);
        if (device.busy)
            throw DeviceUnavailable_t(__FILE__, __LINE__, L"busy");
        if (device.failingOpens > 0)
        {
            --device.failingOpens;
            throw Exception_t(__FILE__, __LINE__, L"failed");
        }
        ++device.opens;
        return std::make_unique<Connection_t>(device);
    }

    // Devices() throws.
    bool failing = false;

private:
    class Connection_t : public UsbConnection_t
    {
    public:
        explicit Connection_t(FakeDevice_t& device) : mDevice(device) {}
        std::shared_ptr<UsbPipe_t> Pipe() override { return mDevice.pipe; }
        void Close() override { ++mDevice.closes; }

    private:
        FakeDevice_t& mDevice;
    };

    std::map<std::wstring, std::unique_ptr<FakeDevice_t>> mDevices;
    std::vector<std::unique_ptr<FakeDevice_t>> mUnplugged;
};
} // namespace mtp::test
