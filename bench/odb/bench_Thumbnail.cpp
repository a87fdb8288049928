// Thumbnails of a folder of 200 photos of 4000 × 3000 through odb::Thumbnail_t, beside Qt's
// own reduced decode (QImageReader::setScaledSize to the same 128-pixel box) of the same
// files. After the runs the thumbnail time is printed as a multiple of Qt's.
#include "ODB/workspace/odb_Thumbnail.h"
#include "WIN/win_FsPath.h"

#include "bench_Main.h"
#include "bench_Photo.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QImageReader>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr int gcThumbnailWidth = 4000;
constexpr int gcThumbnailHeight = 3000;
constexpr int gcPhotos = 200;

// One photo-like JPEG, copied under 200 names into a folder kept for the process.
class Photos_t
{
public:
    // The process id in the folder name keeps runs at the same time apart. That matters because
    // copy_file throws when its target already exists.
    Photos_t()
        : mFolder(std::filesystem::temp_directory_path() /
                  ("kelvane-bench-thumbnails-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(mFolder);
        const std::filesystem::path first = mFolder / "photo0.jpg";
        // The image is encoded once and the other 199 files are copies, which shortens the setup
        // and gives each file the same content and size.
        bench::PhotoLikeImage(gcThumbnailWidth, gcThumbnailHeight)
            .save(QString::fromStdString(first.string()), "JPEG", 90);
        mPaths.push_back(first);
        for (int i = 1; i < gcPhotos; ++i)
        {
            mPaths.push_back(mFolder / ("photo" + std::to_string(i) + ".jpg"));
            std::filesystem::copy_file(first, mPaths.back());
        }
    }
    // The object owns the folder and deletes it with all photos. Photos() hands it out by
    // reference only, since destroying a copy would remove files still in use.
    ~Photos_t() { std::filesystem::remove_all(mFolder); }

    const std::vector<std::filesystem::path>& Paths() const { return mPaths; }
    // One file's size stands for all, as they are copies. The product is taken in 64 bits: at
    // 12,000,000 bytes a photo it would be 2,400,000,000, too much for a 32-bit int.
    std::int64_t Bytes() const
    {
        return gcPhotos * static_cast<std::int64_t>(std::filesystem::file_size(mPaths[0]));
    }

private:
    std::filesystem::path mFolder;
    std::vector<std::filesystem::path> mPaths;
};

const Photos_t& Photos()
{
    static const Photos_t photos;
    return photos;
}

void BM_QtScaledRead(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::filesystem::path& path : Photos().Paths())
        {
            QImageReader reader(QString::fromStdString(path.string()));
            // The target size has to be set before read(). Fitting 4000 x 3000 into the 128-pixel
            // box with its aspect kept gives 128 x 96.
            reader.setScaledSize(reader.size().scaled(odb::gcThumbnailSize, odb::gcThumbnailSize,
                                                      Qt::KeepAspectRatio));
            const QImage image = reader.read();
            benchmark::DoNotOptimize(image.constBits());
        }
    state.SetBytesProcessed(state.iterations() * Photos().Bytes());
}

void BM_Thumbnail(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::filesystem::path& path : Photos().Paths())
        {
            const odb::Thumbnail_t thumbnail(win::WidePath(path));
            benchmark::DoNotOptimize(thumbnail.HasImage());
        }
    // Both benchmarks report the same bytes per pass over the folder, so the ratio of their times
    // per byte equals the ratio of their times.
    state.SetBytesProcessed(state.iterations() * Photos().Bytes());
}

BENCHMARK(BM_QtScaledRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Thumbnail)->Unit(benchmark::kMillisecond);
} // namespace

KELVANE_BENCH_MAIN(Thumbnail)
{
    // Asking for the size here creates the photos before any benchmark starts, so their creation
    // is not timed.
    std::printf("%d photos of %d x %d, %.1f MB\n", gcPhotos, gcThumbnailWidth, gcThumbnailHeight,
                Photos().Bytes() / 1e6);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double qt = reporter.SecondsPerByte("BM_QtScaledRead");
    const double thumbnails = reporter.SecondsPerByte("BM_Thumbnail");
    // Printed only when both benchmarks have a time. A result of 0.500 means that a thumbnail
    // takes half as long as Qt's scaled read.
    if (qt > 0 && thumbnails > 0)
        std::printf("odb::Thumbnail_t: %.3f x QImageReader scaled read\n", thumbnails / qt);
    benchmark::Shutdown();
    return 0;
}
