#include "ODX/odx_IOAProgressAdapter.h"

#include "GLO/glo_Assert.h"
#include "TUI/tui_ProgressDlgIntf.h"
#include "WIN/win_ResourceString.h"

#include <cmath>

namespace odx
{
namespace
{
using Phase_t = thr::TransferPhase_t;

std::wstring IOAProgressAdapterText(const wchar_t* english)
{
    return win::WResourceString_t(win::ResourceId_t(english, L"ODX"), __FILE__, __LINE__).Str();
}

// The phase line by direction (send, other); null where the phase changes nothing.
struct PhaseLine_t
{
    const wchar_t* mSend;
    const wchar_t* mOther;
};

PhaseLine_t PhaseLine(Phase_t phase)
{
    switch (phase)
    {
    case Phase_t::eInitializing:
        return {L"Initializing...", L"Initializing..."};
    case Phase_t::eBuildingMapSet:
        return {L"Building map set...", L"Building map set..."};
    case Phase_t::eBuildingIndexFiles:
        return {L"Building index files...", L"Building index files..."};
    case Phase_t::eBuildingTrafficFiles:
        return {L"Building traffic files...", L"Building traffic files..."};
    case Phase_t::ePreparingRegion:
    case Phase_t::eFileCopy:
        return {L"Transferring user data...", L"Transferring user data..."};
    case Phase_t::eWaypointCategoryNames:
        return {L"Sending waypoint category names...", L"Receiving waypoint category names..."};
    case Phase_t::eProximityWaypoints:
        return {L"Sending proximity waypoint information...",
                L"Receiving proximity waypoint information..."};
    case Phase_t::eWaypoints:
        return {L"Sending waypoints...", L"Receiving waypoints..."};
    case Phase_t::eRoutes:
        return {L"Sending routes...", L"Receiving routes..."};
    case Phase_t::eTracks:
        return {L"Sending tracks...", L"Receiving tracks..."};
    case Phase_t::eFinalizing:
    case Phase_t::eMapImageCopy:
    case Phase_t::eFinishing:
        return {L"Finalizing transfer...", L"Finalizing transfer..."};
    case Phase_t::eGeotaggedPhotos:
        return {L"Transferring geotagged photos...", L"Transferring geotagged photos..."};
    default:
        return {nullptr, nullptr};
    }
}
} // namespace

IOAProgressAdapter_t::IOAProgressAdapter_t(tui::ProgressDlgIntf_t& dialog,
                                           XferDirection_t direction, const std::wstring& name,
                                           thr::ProgressClock_t clock)
    : XferProgress_t(0, Phase_t::eInitializing, 0, std::move(clock)), mDialog(dialog),
      mDirection(direction)
{
    mDialog.Start();
    SetProgressTitle(name);
    for (const std::int32_t item : {gcPhaseItem, gcMessageItem, gcCompletionItem})
        mDialog.SetItemText(item, L"");
    Update();
}

void IOAProgressAdapter_t::SetProgressTitle(const std::wstring& name)
{
    const wchar_t* title = mDirection == XferDirection_t::eToDevice     ? L"Sending To %1$@"
                           : mDirection == XferDirection_t::eFromDevice ? L"Receiving From %1$@"
                                                                        : nullptr;
    if (title != nullptr)
        mDialog.SetTitle(
            win::WResourceString_t(win::ResourceId_t(title, L"ODX"), __FILE__, __LINE__)
                .Replace(name, __FILE__, __LINE__));
}

void IOAProgressAdapter_t::Update() const
{
    if (Event().IsSignaled(0))
        ReportPhaseChange();
    if (Phase() == Phase_t::eComplete)
        Finish();
    else
        ReportCompletion();
}

void IOAProgressAdapter_t::ReportPhaseChange() const
{
    const Phase_t phase = Phase();
    const PhaseLine_t line = PhaseLine(phase);
    if (line.mSend == nullptr)
        return;
    const bool longStep = phase == Phase_t::eFinalizing || phase == Phase_t::eMapImageCopy ||
                          phase == Phase_t::eFinishing;
    if (longStep)
        mDialog.BeginLongStep();
    mDialog.SetItemText(gcPhaseItem, IOAProgressAdapterText(mDirection == XferDirection_t::eToDevice
                                                                ? line.mSend
                                                                : line.mOther));
    if (phase == Phase_t::ePreparingRegion)
        mDialog.BeginLongStep();
}

void IOAProgressAdapter_t::ReportCompletion() const
{
    static const win::WResourceString_t percentOnly(win::ResourceId_t(L"%1$@% complete", L"ODX"),
                                                    __FILE__, __LINE__);
    static const win::WResourceString_t withRemaining(
        win::ResourceId_t(L"%1$@% complete, %2$@ remaining", L"ODX"), __FILE__, __LINE__);

    const auto percent = static_cast<std::int32_t>(std::lround(ExactPercentComplete()));
    mDialog.SetPosition(percent);
    const Phase_t phase = Phase();
    std::wstring line;
    if (phase == Phase_t::ePreparingRegion)
        line = IOAProgressAdapterText(L"(this may take a few minutes)");
    else if (phase == Phase_t::eFinishing)
        line.clear();
    else if (percent > 0 && PhaseElapsedTime().Seconds() > gcRemainingTimeAfter)
        line = withRemaining.Replace({std::to_wstring(percent), PhaseRemainingTime()}, __FILE__,
                                     __LINE__);
    else
        line = percentOnly.Replace(std::to_wstring(percent), __FILE__, __LINE__);
    mDialog.SetItemText(gcCompletionItem, line);
}

void IOAProgressAdapter_t::Finish() const
{
    mDialog.SetItemText(gcPhaseItem, L"");
    std::wstring title;
    std::wstring message;
    switch (mDirection)
    {
    case XferDirection_t::eToDevice:
        title = IOAProgressAdapterText(L"Transfer Complete");
        message = IOAProgressAdapterText(L"The data was successfully sent.");
        break;
    case XferDirection_t::eFromDevice:
        title = IOAProgressAdapterText(L"Transfer Complete");
        message = IOAProgressAdapterText(L"The data was successfully received.");
        break;
    case XferDirection_t::eErase:
        title = IOAProgressAdapterText(L"Erase Complete");
        message = IOAProgressAdapterText(L"The data was successfully erased.");
        break;
    default:
        glo::Assert(false, __FILE__, __LINE__);
    }
    mDialog.SetTitle(title);
    mDialog.SetItemText(gcMessageItem, message);
    mDialog.SetItemText(gcCompletionItem, L"");
    mDialog.Done();
}
} // namespace odx
