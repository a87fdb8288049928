#pragma once
// The progress callback of a traffic-table build over the thread framework's types, for a
// build run by a worker: the percentage goes to a thr::Progress_t and the build stops (with
// trf::Abort_t) once the cancellation test answers true.

#include <cstdint>

namespace thr
{
class CancelRequested_t;
class Progress_t;
} // namespace thr

namespace trf
{
// The context of ReportThrProgress. Both outlive the build.
struct ThrProgress_t
{
    thr::Progress_t& progress;
    const thr::CancelRequested_t& cancel;
};

// A trf::ProgressCallback_t: sets the progress to percent of a total of 100; answers false
// once cancellation is requested.
bool ReportThrProgress(std::uint8_t percent, void* context);
} // namespace trf
