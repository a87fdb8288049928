/*
 * Passes a build's percentage to the worker's progress object and turns its cancellation test into
 * the answer.
 */
#include "MIC/TRF/trf_ThrProgress.h"

#include "THR/thr_CancelRequested.h"
#include "THR/thr_Progress.h"

namespace trf
{
bool ReportThrProgress(std::uint8_t percent, void* context)
{
    auto& to = *static_cast<ThrProgress_t*>(context);
    to.progress.Total(100);
    to.progress.Completed(percent);
    return !to.cancel();
}
} // namespace trf
