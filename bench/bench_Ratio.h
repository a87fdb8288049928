// Console reporter that notes the time per byte and the time per iteration of every run, so
// that a benchmark program can print its runs as multiples of a reference run after they
// finish.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench
{
class RatioReporter_t : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            const auto bytes = run.counters.find("bytes_per_second");
            if (bytes != run.counters.end() && bytes->second.value > 0)
                mSecondsPerByte[run.benchmark_name()] = 1.0 / bytes->second.value;
            if (run.run_type == Run::RT_Iteration)
                mTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    // For each run whose name holds `ours`, prints its time over that of the run named with
    // `reference` in its place.
    void PrintTimeRatios(const std::string& ours, const std::string& reference) const
    {
        for (const auto& [name, time] : mTimes)
        {
            const auto at = name.find(ours);
            if (at == std::string::npos)
                continue;
            const auto other = mTimes.find(std::string(name).replace(at, ours.size(), reference));
            if (other != mTimes.end())
                std::printf("  %-48s %.2f\n", name.c_str(), time / other->second);
        }
    }

    // The time per iteration of the named run, in its own unit; 0 when it did not run.
    double Time(const std::string& name) const
    {
        const auto run = mTimes.find(name);
        return run == mTimes.end() ? 0.0 : run->second;
    }

    // Seconds per byte of every run that reported a byte rate, by benchmark name.
    const std::map<std::string, double>& Runs() const { return mSecondsPerByte; }

    // Seconds per byte of the named run; 0 when it did not run or reported no byte rate.
    double SecondsPerByte(const std::string& name) const
    {
        const auto run = mSecondsPerByte.find(name);
        return run == mSecondsPerByte.end() ? 0.0 : run->second;
    }

private:
    std::map<std::string, double> mSecondsPerByte;
    std::map<std::string, double> mTimes;
};
} // namespace bench
