#pragma once
// What the card and volume tests share: a message box that keeps what it was asked, a
// volume source that lists what the test puts in it, and the names of a device list.

#include "ODX/linux/iom_VolumeSource.h"
#include "ODX/odx_Finder.h"
#include "TUI/tui_MessageBox.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace odx::test
{
class AskLog_t : public tui::MessageBoxIntf_t
{
public:
    int Ask(const std::wstring& text, std::uint32_t style) override
    {
        asked.emplace_back(text, style);
        return 1;
    }
    std::vector<std::pair<std::wstring, std::uint32_t>> asked;
};

class FakeVolumeSource_t : public iom::VolumeSource_t
{
public:
    std::vector<iom::Volume_t> Volumes() const override { return volumes; }
    std::vector<iom::Volume_t> volumes;
};

inline std::vector<std::wstring> Names(const Devices_t& devices)
{
    std::vector<std::wstring> names;
    for (const Device_t* device : devices)
        names.push_back(device->DisplayName());
    return names;
}
} // namespace odx::test
