// Loading a 6000 × 4000 JPEG photo reduced to 128 pixels through gdi::CoreGraphicsImage_t,
// beside a full decode of the same file with Qt alone followed by QImage::scaled. After the
// runs the reduced load's time is printed as a multiple of the full decode.
#include "GDI/gdi_CoreGraphicsImage.h"
#include "WIN/win_FsPath.h"

#include "bench_Main.h"
#include "bench_Photo.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <QtGui/QImage>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
// Both benchmarks read the one JPEG that Photo() writes on its first call and that static
// destruction removes at exit. The main body makes that first call in its opening printf, before
// any benchmark is set up, so encoding 24 million pixels falls outside the timed loops. Each loop
// opens the file anew in every iteration and counts its size as the bytes processed. Seconds per
// byte therefore share one divisor, and their quotient is the plain ratio of the times per load.
constexpr int gcWidth = 6000;
constexpr int gcHeight = 4000;
constexpr unsigned gcSize = 128;

// The photo, saved once for the process.
class Photo_t
{
public:
    // The process id in the name keeps two runs at the same time from overwriting or removing each
    // other's photo.
    Photo_t()
        : mPath(std::filesystem::temp_directory_path() /
                ("kelvane-bench-photo-" + std::to_string(::getpid()) + ".jpg"))
    {
        bench::PhotoLikeImage(gcWidth, gcHeight)
            .save(QString::fromStdString(mPath.string()), "JPEG", 90);
    }
    ~Photo_t() { std::filesystem::remove(mPath); }

    const std::filesystem::path& Path() const { return mPath; }
    std::int64_t Bytes() const
    {
        return static_cast<std::int64_t>(std::filesystem::file_size(mPath));
    }

private:
    std::filesystem::path mPath;
};

const Photo_t& Photo()
{
    static const Photo_t photo;
    return photo;
}

void BM_FullDecodeAndScale(benchmark::State& state)
{
    const QString path = QString::fromStdString(Photo().Path().string());
    for (auto _ : state)
    {
        // The constructor decodes the whole file. Keeping the aspect ratio then fits the result
        // into the 128-pixel square: 6000 x 4000 becomes 128 x 85.
        const QImage full(path);
        const QImage small =
            full.scaled(gcSize, gcSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(small.constBits());
    }
    state.SetBytesProcessed(state.iterations() * Photo().Bytes());
}

void BM_ReducedLoad(benchmark::State& state)
{
    const std::wstring path = win::WidePath(Photo().Path());
    for (auto _ : state)
    {
        // The image is built and destroyed within the iteration, so no decoded state of this
        // object carries over to the next.
        const gdi::CoreGraphicsImage_t image(path, gcSize);
        benchmark::DoNotOptimize(image.Width());
    }
    state.SetBytesProcessed(state.iterations() * Photo().Bytes());
}

BENCHMARK(BM_FullDecodeAndScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReducedLoad)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(ImageLoad)
{
    std::printf("photo: %d x %d, %.1f MB\n", gcWidth, gcHeight, Photo().Bytes() / 1e6);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double full = reporter.SecondsPerByte("BM_FullDecodeAndScale");
    const double reduced = reporter.SecondsPerByte("BM_ReducedLoad");
    // The ratio is printed only when both times are positive, which also keeps the division off
    // zero.
    if (full > 0 && reduced > 0)
        std::printf("gdi::CoreGraphicsImage_t reduced load: %.3f x full decode and scale\n",
                    reduced / full);
    benchmark::Shutdown();
    return 0;
}
