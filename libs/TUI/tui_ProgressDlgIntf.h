#pragma once
// A progress dialog: an item text per id, a bar, a title and the steps of one run. What it
// shows is up to the implementation.

#include <cstdint>
#include <string>

namespace tui
{
class ProgressDlgIntf_t
{
public:
    virtual ~ProgressDlgIntf_t() = default;
    virtual void SetItemText(std::int32_t itemId, const std::wstring& text) = 0;
    // Whole percent.
    virtual void SetPosition(std::int32_t percent) = 0;
    virtual void SetTitle(const std::wstring& text) = 0;
    // The run begins; a long step begins; the run is complete.
    virtual void Start() = 0;
    virtual void BeginLongStep() = 0;
    virtual void Done() = 0;
};
} // namespace tui
