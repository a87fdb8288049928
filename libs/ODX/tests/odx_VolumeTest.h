#pragma once
// A test over volumes of its own: folders of a scratch folder listed by a fake volume source,
// in place while the test runs, with the volume catalogue cleared before and after.

#include "ODX/odx_Drives.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace odx::test
{
class VolumeTest_t : public ::testing::Test
{
protected:
    VolumeTest_t()
        : source(std::make_shared<FakeVolumeSource_t>()), old(iom::SetVolumeSource(source))
    {
        Drives().Clear();
    }
    ~VolumeTest_t() override
    {
        Drives().Clear();
        iom::SetVolumeSource(old);
    }

    // The folder as a removable volume on the USB device named (none when empty), with the
    // description when one is given; returns its path, ending in "/".
    std::wstring AddVolume(const std::string& folder, const std::string& description = "",
                           const std::string& usb = "")
    {
        std::filesystem::create_directories(scratch.Path(folder));
        if (!description.empty())
            scratch.Write(folder + "/Orvelt/OrveltDevice.xml", description);
        source->volumes.push_back(
            {scratch.W(folder + "/"), std::wstring(folder.begin(), folder.end()), true, usb});
        return scratch.W(folder + "/");
    }

    win::test::ScratchFolder_t scratch;
    std::shared_ptr<FakeVolumeSource_t> source;
    std::shared_ptr<const iom::VolumeSource_t> old;
};
} // namespace odx::test
