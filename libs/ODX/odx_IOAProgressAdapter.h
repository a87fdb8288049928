#pragma once
// Shows the progress of a serial-protocol transfer in a progress dialog: a title naming the
// unit and the direction, a phase line, the bar, a completion line with the percentage (and
// the remaining time for phases longer than 5000 s), and the end report.

#include "ODX/odx_DeviceXferIntf.h"
#include "ODX/odx_XferDirection.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_ReportThrottle.h"
#include "THR/thr_TransferPhase.h"

#include <cstdint>
#include <string>

namespace tui
{
class ProgressDlgIntf_t;
}

namespace odx
{
class IOAProgressAdapter_t : public XferProgress_t
{
public:
    static constexpr std::int32_t gcPhaseItem = 5881;
    static constexpr std::int32_t gcMessageItem = 5882;
    static constexpr std::int32_t gcCompletionItem = 5883;
    // The phase stopwatch time after which the remaining time is shown.
    static constexpr double gcRemainingTimeAfter = 5000.0;

    // Starts the dialog, titles it, clears its lines and shows 0 %. The dialog is not owned.
    IOAProgressAdapter_t(tui::ProgressDlgIntf_t& dialog, XferDirection_t direction,
                         const std::wstring& name, thr::ProgressClock_t clock = thr::SteadySeconds);

    // "Sending To <name>" or "Receiving From <name>"; an erase leaves the title.
    void SetProgressTitle(const std::wstring& name);

    // The phase line when the phase event is signalled (never in this program: see
    // win::Event_t::IsSignaled), then the end report in phase 16, else the completion line.
    void Update() const override;

private:
    void ReportPhaseChange() const;
    void ReportCompletion() const;
    void Finish() const;

    tui::ProgressDlgIntf_t& mDialog;
    XferDirection_t mDirection;
};
} // namespace odx
