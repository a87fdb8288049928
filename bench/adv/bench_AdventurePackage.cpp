// Saving an adventure package and packing it into an archive, each beside a reference in the
// same run:
// - Write() of an adventure whose main track has 10,000 or 100,000 points (500 or 5,000
//   waypoints), into a new package folder each time, beside fwrite of as many bytes into
//   files of the same sizes; also beside the same writes each followed by fsync, since the
//   package's files are replaced safely (synced, then renamed).
// - WriteArchive of a package of 20 or 200 MB of photo-like (incompressible) files beside
//   zlib's compress2 of the same bytes in memory at the archive's level.
// - ReadAdvFile of a metadata document of 6,400 or 64,000 photo waypoints, each listed among
//   the user-data files too, beside the XML runtime's read of the same bytes, validated, into
//   the binding (the floor of every read).

#include "ADV/OADV1/oadv1_Adventure.h"
#include "ADV/adv_Adventure.h"
#include "GLO/glo_String.h"
#include "TST/tst_Random.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_ResourceId.h"
#include "XML/xml_Document.h"
#include "XML/xml_IStream.h"
#include "bench_Main.h"
#include "bench_Ratio.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int scPackageWaypointsPer = 20;
constexpr std::size_t scPackagePhotoBytes = 2 * 1024 * 1024;

const tst::ScratchFolder_t& PackageBenchFolder()
{
    static const tst::ScratchFolder_t folder;
    return folder;
}

geo::Position_t PackagePosition(std::int64_t lat, std::int64_t lon)
{
    return geo::Position_t(geo::Semicircle_t(static_cast<std::int32_t>(lat)),
                           geo::Semicircle_t(static_cast<std::int32_t>(lon)));
}

// An adventure whose main track has the points, with a waypoint taken at every 20th point
// (placed along the track by its time), made once per size.
adv::Adventure_t& PackageAdventure(int points)
{
    static std::map<int, std::unique_ptr<adv::Adventure_t>> adventures;
    std::unique_ptr<adv::Adventure_t>& made = adventures[points];
    if (made)
        return *made;
    auto adventure = std::make_unique<adv::Adventure_t>("bench-" + std::to_string(points),
                                                        PackageBenchFolder().W("unused"));
    odb::Track_t track;
    for (int i = 0; i < points; ++i)
    {
        odb::Trackpoint_t point(PackagePosition(i % 200 * 1000, i * 800));
        point.mTime = glo::Time_t(1000000 + 5L * i);
        point.mAltitude = 100.0 + i % 50;
        track.push_back(point);
    }
    const odb::TrackId_t key(odb::Name_t(L"Main"), odb::TrackType_t::UserTrack);
    for (int i = 0; i < points / scPackageWaypointsPer; ++i)
    {
        const odb::Trackpoint_t& at = track[static_cast<unsigned long>(i) * scPackageWaypointsPer];
        odb::Waypoint_t waypoint(at.Position());
        waypoint.CreationTime(at.mTime);
        adventure->Database().wpt_insert(odb::WaypointId_t(odb::Name_t(L"W" + std::to_wstring(i)),
                                                           odb::WaypointType_t::UserWaypoint),
                                         waypoint);
    }
    adventure->Database().trk_insert(key, track);
    adventure->MainTrackId(key);
    adventure->CalculateProperties();
    made = std::move(adventure);
    return *made;
}

// The sizes of the regular files below the folder.
std::vector<std::uintmax_t> FileSizes(const std::filesystem::path& folder)
{
    std::vector<std::uintmax_t> sizes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            sizes.push_back(entry.file_size());
    return sizes;
}

std::uintmax_t Sum(const std::vector<std::uintmax_t>& sizes)
{
    std::uintmax_t sum = 0;
    for (const std::uintmax_t size : sizes)
        sum += size;
    return sum;
}

void BM_Package_Write(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    adv::Adventure_t* const adventure = &PackageAdventure(points);
    int run = 0;
    std::filesystem::path previous;
    for (auto _ : state)
    {
        state.PauseTiming();
        if (!previous.empty())
            std::filesystem::remove_all(previous);
        previous = PackageBenchFolder().Path("write-" + std::to_string(++run));
        adventure->InitializePaths(PackageBenchFolder().W("write-" + std::to_string(run)));
        state.ResumeTiming();
        adventure->Write();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * Sum(FileSizes(previous)));
}

// The files of one saved package, written again with fwrite (and fsync when asked).
void PackageFileWrites(benchmark::State& state, bool sync)
{
    adv::Adventure_t* const adventure = &PackageAdventure(static_cast<int>(state.range(0)));
    const std::filesystem::path saved = PackageBenchFolder().Path("reference");
    adventure->InitializePaths(glo::FromUtf8(saved.string()));
    adventure->Write();
    const std::vector<std::uintmax_t> sizes = FileSizes(saved);
    std::filesystem::remove_all(saved);
    const std::string bytes(Sum(sizes), 'x');
    const std::filesystem::path out = PackageBenchFolder().Path("fwrite");
    std::filesystem::create_directories(out);
    for (auto _ : state)
    {
        std::size_t at = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i)
        {
            std::FILE* file = std::fopen((out / std::to_string(i)).c_str(), "wb");
            std::fwrite(bytes.data() + at, 1, sizes[i], file);
            std::fflush(file);
            if (sync)
                ::fsync(::fileno(file));
            std::fclose(file);
            at += sizes[i];
        }
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * Sum(sizes));
}

void BM_Package_Fwrite(benchmark::State& state)
{
    PackageFileWrites(state, false);
}

void BM_Package_FwriteSync(benchmark::State& state)
{
    PackageFileWrites(state, true);
}

// A saved package of that many megabytes of photos, made once per size.
const adv::Adventure_t& ArchivePackage(int megabytes)
{
    static std::map<int, std::unique_ptr<adv::Adventure_t>> packages;
    std::unique_ptr<adv::Adventure_t>& package = packages[megabytes];
    if (package)
        return *package;
    package = std::make_unique<adv::Adventure_t>(PackageAdventure(1000));
    package->InitializePaths(PackageBenchFolder().W("archive-" + std::to_string(megabytes)));
    std::filesystem::create_directories(glo::Utf8(package->PhotosFolderPath()));
    tst::Random_t random(219);
    std::string photo(scPackagePhotoBytes, '\0');
    const std::size_t photos = std::size_t(megabytes) * 1024 * 1024 / scPackagePhotoBytes;
    for (std::size_t i = 0; i < photos; ++i)
    {
        for (char& c : photo)
            c = static_cast<char>(random(0, 255));
        std::ofstream(glo::Utf8(package->PhotosFolderPath()) + "IMG_" + std::to_string(i) + ".jpg",
                      std::ios::binary)
            .write(photo.data(), static_cast<std::streamsize>(photo.size()));
    }
    package->Write();
    return *package;
}

// The bytes of every file of the package, one after the other.
std::string PackageBytes(const adv::Adventure_t& package)
{
    std::string bytes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(glo::Utf8(package.RootFolderPath()))))
        if (entry.is_regular_file())
        {
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    return bytes;
}

void BM_Archive_WriteArchive(benchmark::State& state)
{
    const adv::Adventure_t& package = ArchivePackage(static_cast<int>(state.range(0)));
    const std::wstring archive = PackageBenchFolder().W("archives/package.zip");
    for (auto _ : state)
        package.WriteArchive(archive);
    state.SetBytesProcessed(std::int64_t(state.iterations()) *
                            std::int64_t(PackageBytes(package).size()));
}

void BM_Archive_Compress2(benchmark::State& state)
{
    const std::string bytes = PackageBytes(ArchivePackage(static_cast<int>(state.range(0))));
    std::vector<Bytef> out(compressBound(bytes.size()));
    for (auto _ : state)
    {
        uLongf length = out.size();
        compress2(out.data(), &length, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(),
                  Z_DEFAULT_COMPRESSION);
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(bytes.size()));
}

// A metadata document of that many photo waypoints, each also listed among the user-data
// files, written once per count: the read lists the order's photos among the files, and the
// document written after it holds them.
std::wstring PhotoMetadata(int photos)
{
    static std::map<int, std::wstring> documents;
    std::wstring& path = documents[photos];
    if (!path.empty())
        return path;
    const std::string name = "photos-" + std::to_string(photos);
    adv::Adventure_t adventure(name, PackageBenchFolder().W(name));
    for (int i = 0; i < photos; ++i)
        adventure.Database().wpt_insert(
            odb::WaypointId_t(odb::Name_t(L"P" + std::to_wstring(i)),
                              odb::WaypointType_t::GeotaggedPhoto),
            odb::Waypoint_t(PackagePosition(i % 1000 * 500, i / 1000 * 500)));
    path = PackageBenchFolder().W(name + ".adv");
    adventure.WriteAdvFile(path);
    adventure.ReadAdvFile(path);
    adventure.WriteAdvFile(path);
    return path;
}

void BM_Metadata_ReadAdvFile(benchmark::State& state)
{
    const std::wstring path = PhotoMetadata(static_cast<int>(state.range(0)));
    adv::Adventure_t adventure("reader", PackageBenchFolder().W("reader"));
    for (auto _ : state)
        adventure.ReadAdvFile(path);
    if (adventure.DeviceUserDataFiles().size() != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("the photos are not listed once each");
}

void BM_Metadata_XmlRead(benchmark::State& state)
{
    const std::wstring path = PhotoMetadata(static_cast<int>(state.range(0)));
    std::ifstream in(glo::Utf8(path), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const xml::Namespaces_t namespaces =
        oadv1::Namespaces(win::ResourceId_t(L"OrveltAdventurev1.xsd"));
    for (auto _ : state)
    {
        xml::IBytesStream_t stream(bytes, path, namespaces);
        xml::Document_t document;
        document.Read(stream);
        benchmark::DoNotOptimize(document.Get<oadv1::Adventure_t>().GlobalId());
    }
}
} // namespace

BENCHMARK(BM_Package_Write)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Package_Fwrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Package_FwriteSync)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Archive_WriteArchive)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Archive_Compress2)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Metadata_ReadAdvFile)->Arg(6400)->Arg(64000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Metadata_XmlRead)->Arg(6400)->Arg(64000)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(AdventurePackage)
{
    setenv("KELVANE_RESOURCES", KELVANE_RESOURCES_DIR, 0);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nWrite() over fwrite of as many bytes (1 is equal):\n");
    reporter.PrintTimeRatios("Package_Write", "Package_Fwrite");
    std::printf("Write() over fwrite and fsync of each file:\n");
    reporter.PrintTimeRatios("Package_Write", "Package_FwriteSync");
    std::printf("WriteArchive over compress2 of the same bytes in memory:\n");
    reporter.PrintTimeRatios("Archive_WriteArchive", "Archive_Compress2");
    std::printf("ReadAdvFile over the XML read of the same document:\n");
    reporter.PrintTimeRatios("Metadata_ReadAdvFile", "Metadata_XmlRead");
    return 0;
}
