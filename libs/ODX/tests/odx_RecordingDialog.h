#pragma once
// A progress dialog that keeps what it was told: the calls in order, the title, the item
// texts and the bar position.

#include "TUI/tui_ProgressDlgIntf.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace odx::test
{
class RecordingDialog_t : public tui::ProgressDlgIntf_t
{
public:
    void SetItemText(std::int32_t itemId, const std::wstring& text) override
    {
        items[itemId] = text;
        calls.push_back(L"item " + std::to_wstring(itemId) + L" " + text);
    }
    void SetPosition(std::int32_t percent) override
    {
        position = percent;
        calls.push_back(L"position " + std::to_wstring(percent));
    }
    void SetTitle(const std::wstring& text) override
    {
        title = text;
        calls.push_back(L"title " + text);
    }
    void Start() override { calls.push_back(L"start"); }
    void BeginLongStep() override { calls.push_back(L"long step"); }
    void Done() override { calls.push_back(L"done"); }

    std::vector<std::wstring> calls;
    std::wstring title;
    std::map<std::int32_t, std::wstring> items;
    std::int32_t position = -1;
};
} // namespace odx::test
