// 1,000 photo times placed on a 100,000-point track through xif::TrackMatch, beside
// std::lower_bound over the sorted times of the same points: once with the track (its timed
// pairs are collected for every photo) and once with the pairs collected once.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "TST/tst_ScratchFolder.h"
#include "XIF/xif_Geotagging.h"
#include "XIF/xif_Image.h"

#include <QColor>
#include <QImage>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace
{
// Measures how long it takes to place a batch of photo times on a track, with and without the
// track's times collected beforehand, against a binary search over plain integers. MatchData
// builds the track, the integer times and the photo times once, and all runs read the same set.
// One iteration handles the whole batch, so a reported time is for all photos together.
constexpr int gcPoints = 100000;
constexpr int gcPhotos = 1000;
constexpr long gcStart = 1600000000;

struct MatchData_t
{
    tst::ScratchFolder_t mFolder;
    odb::Track_t mTrack;
    // Runs parallel to the points of mTrack and ascends in steps of 5, as lower_bound requires.
    // The largest value, 1,600,499,995, still fits in 32 bits.
    std::vector<std::int32_t> mTimes;
    std::vector<glo::Time_t> mPhotos;

    MatchData_t()
    {
        // A small real picture, because the benchmarks open their xif::Image_t from a file.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(QColor(90, 90, 90));
        image.save(QString::fromStdString(mFolder.Path("photo.jpg").string()), "JPG");
        for (int point = 0; point < gcPoints; ++point)
        {
            odb::Trackpoint_t trackpoint(
                geo::Position_t(geo::Semicircle_t(point * 100), geo::Semicircle_t(point * 50)));
            trackpoint.mTime = glo::Time_t(gcStart + point * 5L);
            trackpoint.mAltitude = 100.0 + point % 70;
            mTrack.push_back(trackpoint);
            mTimes.push_back(static_cast<std::int32_t>(gcStart + point * 5L));
        }
        // Spreads the photos over the track, nearly all between two points: photo 1 is at offset
        // 502, between points 100 and 101, while photo 3 is at 1,500, exactly on point 300. The
        // last offset is 498,504, so none falls after the final point at 499,995.
        for (int photo = 0; photo < gcPhotos; ++photo)
            mPhotos.emplace_back(gcStart + (photo * 499L + 3) % (gcPoints * 5L));
    }
};

const MatchData_t& MatchData()
{
    static const MatchData_t data;
    return data;
}

void BM_Match_Ours(benchmark::State& state)
{
    const MatchData_t& data = MatchData();
    const xif::Image_t image(data.mFolder.W("photo.jpg"));
    for (auto _ : state)
        for (const glo::Time_t& time : data.mPhotos)
            benchmark::DoNotOptimize(xif::TrackMatch(image, data.mTrack, time));
}

void BM_MatchIndexed_Ours(benchmark::State& state)
{
    const MatchData_t& data = MatchData();
    const xif::Image_t image(data.mFolder.W("photo.jpg"));
    // Collected before the loop, so this run times the matching alone.
    const xif::TrackTimes_t times(data.mTrack);
    for (auto _ : state)
        for (const glo::Time_t& time : data.mPhotos)
            benchmark::DoNotOptimize(xif::TrackMatch(image, times, time));
}

void BM_Match_LowerBound(benchmark::State& state)
{
    const MatchData_t& data = MatchData();
    for (auto _ : state)
        for (const glo::Time_t& time : data.mPhotos)
            benchmark::DoNotOptimize(
                std::lower_bound(data.mTimes.begin(), data.mTimes.end(), time.Get()));
}

// The same reference under the indexed run's name, for its ratio.
void BM_MatchIndexed_LowerBound(benchmark::State& state)
{
    BM_Match_LowerBound(state);
}

// PrintTimeRatios is given the endings Ours and LowerBound, so each measured run needs a partner
// with the same name up to the ending.
BENCHMARK(BM_Match_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchIndexed_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Match_LowerBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchIndexed_LowerBound)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(TrackMatch)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nTime over std::lower_bound on the sorted times:\n");
    reporter.PrintTimeRatios("Ours", "LowerBound");
    benchmark::Shutdown();
    return 0;
}
