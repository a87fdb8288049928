// The memory of the GPX benchmarks' runs, beside the peak heap of bench_PeakHeap.h: the peak
// resident set of a run above the one at its start, which also holds what does not come
// through operator new (the XML runtime's large blocks, libxslt's trees), and the records' own
// size, the heap that the database holds for them once the read is over.
#pragma once

#include "bench_PeakHeap.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace bench
{
// A field of /proc/self/status in bytes (VmRSS, VmHWM); 0 when it cannot be read.
inline std::size_t StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':')
            return std::stoull(line.substr(length + 1)) * 1024;
    return 0;
}

// Peak resident set of a run in MB, counted from the resident set when it started: the heap
// that earlier runs freed is given back first, and the peak is reset then.
class PeakRss_t
{
public:
    PeakRss_t()
    {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        mStart = StatusBytes("VmRSS");
    }
    void Report(benchmark::State& state) const
    {
        state.counters["peak_rss_MB"] = static_cast<double>(StatusBytes("VmHWM") - mStart) / 1e6;
    }

private:
    std::size_t mStart = 0;
};

// The heap that what was made since it was built still holds, in MB: a database read, say.
class HeldHeap_t
{
public:
    HeldHeap_t() : mStart(gHeap) {}
    double Megabytes() const { return static_cast<double>(gHeap - mStart) / 1e6; }

private:
    std::size_t mStart;
};

// The counters of a read's run: its peak heap and resident set, the records' own size in MB and
// the peak heap over it.
inline void ReportReadMemory(benchmark::State& state, const PeakHeap_t& peak, const PeakRss_t& rss,
                             double records)
{
    peak.Report(state);
    rss.Report(state);
    state.counters["records_MB"] = records;
    if (records > 0)
        state.counters["peak_per_records"] = state.counters["peak_MB"] / records;
}
} // namespace bench
