// Resampling an adventure's photos for publishing: ResamplePhotos over 2 or 20 photos of
// 4000 x 3000 (12 MP), beside one scaled decode (QImageReader) and one JPEG write
// (QImageWriter) per photo, the floor of making the published copy alone. ResamplePhotos
// reads each photo's header and decodes it twice (copy, preview). Peak heap reported (the
// counter sees operator new only, not the image buffers).

#include "ADV/adv_Adventure.h"
#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"
#include "ODB/waypoints/odb_Waypoint.h"
#include "ODB/waypoints/odb_WaypointId.h"
#include "THR/thr_CancelRequested.h"
#include "TST/tst_ScratchFolder.h"
#include "bench_Main.h"
#include "bench_PeakHeap.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
const tst::ScratchFolder_t& ResampleBenchFolder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}

// The photo files, written once into the photos folder of the package of their count (the
// only place its photos are read from): a gradient so that the encoder has work to do.
const std::vector<std::wstring>& Photos(int count)
{
    static std::map<int, std::vector<std::wstring>> made;
    std::vector<std::wstring>& paths = made[count];
    if (!paths.empty())
        return paths;
    QImage image(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, Qt::darkGreen);
    gradient.setColorAt(1, Qt::cyan);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    for (int i = 0; i < count; ++i)
    {
        const std::string name =
            "trip-" + std::to_string(count) + "/Photos/" + std::to_string(i) + ".jpg";
        const std::wstring path = ResampleBenchFolder().Write(name, "");
        image.save(QString::fromStdWString(path), "JPG");
        paths.push_back(path);
    }
    return paths;
}

adv::Adventure_t& PhotoAdventure(int count)
{
    static std::map<int, std::unique_ptr<adv::Adventure_t>> adventures;
    std::unique_ptr<adv::Adventure_t>& made = adventures[count];
    if (made)
        return *made;
    const std::wstring folder = ResampleBenchFolder().W("trip-" + std::to_string(count));
    made = std::make_unique<adv::Adventure_t>("photos", folder);
    made->InitializePaths(folder);
    made->CreatePublishFolder();
    int i = 0;
    for (const std::wstring& path : Photos(count))
    {
        odb::Waypoint_t waypoint{geo::Position_t()};
        waypoint.PhotoPath(path);
        made->Database().wpt_insert(odb::WaypointId_t(odb::Name_t(L"P" + std::to_wstring(i++)),
                                                      odb::WaypointType_t::GeotaggedPhoto),
                                    waypoint);
    }
    return *made;
}

void BM_Photos_ResamplePhotos(benchmark::State& state)
{
    adv::Adventure_t& adventure = PhotoAdventure(static_cast<int>(state.range(0)));
    const thr::CancelRequestedFunctor_t never(nullptr);
    const bench::PeakHeap_t peak;
    for (auto _ : state)
        adventure.ResamplePhotos(never);
    peak.Report(state);
}

void BM_Photos_ScaledDecodeAndWrite(benchmark::State& state)
{
    const std::vector<std::wstring>& photos = Photos(static_cast<int>(state.range(0)));
    const QString target = QString::fromStdWString(ResampleBenchFolder().W("floor.jpg"));
    const bench::PeakHeap_t peak;
    for (auto _ : state)
        for (const std::wstring& path : photos)
        {
            QImageReader reader(QString::fromStdWString(path));
            reader.setAutoTransform(true);
            reader.setScaledSize(QSize(1200, 900));
            const QImage image = reader.read();
            QImageWriter writer(target, "jpg");
            writer.setQuality(50);
            benchmark::DoNotOptimize(writer.write(image));
        }
    peak.Report(state);
}
} // namespace

BENCHMARK(BM_Photos_ResamplePhotos)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Photos_ScaledDecodeAndWrite)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(ResamplePhotos)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nResamplePhotos over one scaled decode and JPEG write per photo:\n");
    reporter.PrintTimeRatios("Photos_ResamplePhotos", "Photos_ScaledDecodeAndWrite");
    return 0;
}
