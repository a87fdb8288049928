// Map files read through the engine's file hooks: 10,000 and 100,000 reads of 4 KiB at
// random offsets of a 64 MiB file opened with mdb_fopen and read with mdb_fread, from a
// folder database and from an IMG image database (the image kept in a host file), beside
// pread of the same offsets of the same host file.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "DSK/dsk_Disk.h"
#include "DSK/dsk_File.h"
#include "DSK/dsk_Partition.h"
#include "DSK/dsk_SizePlan.h"
#include "MPL/databases/mpl_FolderMapsDatabase.h"
#include "MPL/databases/mpl_ImgMapsDatabase.h"
#include "MPL/host/mpl_HostFiles.h"
#include "MPL/media/mpl_FileMedia.h"
#include "TST/tst_ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace
{
// 67,108,864 bytes, so an offset into the file also fits the signed 32-bit offset passed to
// mdb_fread.
constexpr std::uint32_t gcMapsDbFileBytes = 64u << 20;
constexpr std::uint32_t gcMapsDbReadBytes = 4096;

struct MapsDbFiles_t
{
    MapsDbFiles_t()
    {
        std::string bytes(gcMapsDbFileBytes, '\0');
        // The second term shifts the pattern by one every 4093 bytes; i * 31 alone would repeat
        // every 256. Byte 4093 is 164 instead of 163.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 31 + i / 4093);
        plain = folder.Write("maps/00000001.TRE", bytes);

        // The same sizes feed the plan, which sets the disk geometry and partition, and Format, so
        // the layout is made for exactly this one file.
        const dsk::UsedBlocks_t::Sizes_t sizes{gcMapsDbFileBytes};
        const dsk::UsedBlocks_t plan(sizes);
        image = folder.Write("maps.img", "");
        thr::CancelRequestedFunctor_t cancel(nullptr);
        glo::SmartPtr_t<dsk::Media_t> medium(new mpl::FileMedia_t(image, false, cancel));
        glo::SmartPtr_t<dsk::Disk_t> disk(new dsk::Disk_t(
            medium, 64, dsk::BestGeometry(static_cast<std::uint32_t>(plan.Sectors())), false));
        dsk::Partition_t& partition = disk->CreatePartition(
            L"MAPS", dsk::PartitionParams_t(plan.mTotalBlocks, plan.mBlockExponent), false);
        partition.Format(sizes);
        {
            // The inner scope ends the file object before the disk is closed.
            dsk::File_t file(L"00000001.TRE", partition.RootDirectory(), dsk::File_t::eWrite, disk);
            dsk::CopyDskFile(plain, file);
        }
        disk->Close();

        // A fixed seed, so runs with the same standard library read the same offsets.
        std::mt19937 random(7);
        // Both bounds are included: the last offset, 67,104,768, gives a read that ends exactly at
        // the end of the file, so no read is short.
        std::uniform_int_distribution<std::uint32_t> at(0, gcMapsDbFileBytes - gcMapsDbReadBytes);
        // As many as the largest Arg below. The read loops index this without a bounds check, so a
        // larger Arg needs more offsets here.
        offsets.resize(100000);
        for (std::uint32_t& offset : offsets)
            offset = at(random);
    }

    tst::ScratchFolder_t folder;
    std::wstring plain;
    std::wstring image;
    std::vector<std::uint32_t> offsets;
};

MapsDbFiles_t& MapsDbBenchFiles()
{
    // Built on the first call, which each benchmark makes before its timed loop, then shared by
    // the rest.
    static MapsDbFiles_t files;
    return files;
}

// Runs the same loop for both databases, so they differ just in where the hooks find the file.
// Opening and closing are timed with the reads, as in the pread benchmark.
void MapsDbHookReads(benchmark::State& state, const mpl::MapsDatabase_t& database)
{
    const std::vector<std::uint32_t>& offsets = MapsDbBenchFiles().offsets;
    mpl::InstallHostFileHooks();
    MDB_user_hndl_type_struct host;
    host.database = database;
    std::vector<std::uint8_t> buffer(gcMapsDbReadBytes);
    const auto reads = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
    {
        MDB_file_hndl_type file = nullptr;
        if (mdb_fopen(&host, &file, "00000001.TRE") != 0)
            state.SkipWithError("the map file does not open");
        for (std::size_t i = 0; i < reads; ++i)
            if (mdb_fread(file, static_cast<std::int32_t>(offsets[i]), buffer.data(),
                          gcMapsDbReadBytes, nullptr) != 0)
                state.SkipWithError("a read failed");
        (void)mdb_fclose(&file);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0) * gcMapsDbReadBytes);
}

void BM_FolderRead(benchmark::State& state)
{
    MapsDbHookReads(state, mpl::MapsDatabase_t(
                               new mpl::FolderMapsDatabase_t(MapsDbBenchFiles().folder.W("maps"))));
}

void BM_ImgRead(benchmark::State& state)
{
    MapsDbHookReads(
        state, mpl::MapsDatabase_t(mpl::ImgMapsDatabase_t::OpenImage(MapsDbBenchFiles().image)));
}

void BM_PreadRead(benchmark::State& state)
{
    MapsDbFiles_t& files = MapsDbBenchFiles();
    const std::string path = files.folder.Path("maps/00000001.TRE").string();
    std::vector<std::uint8_t> buffer(gcMapsDbReadBytes);
    const auto reads = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
    {
        // A failed open gives -1, on which pread also returns -1, so it is reported through the
        // read error.
        const int fd = ::open(path.c_str(), O_RDONLY);
        for (std::size_t i = 0; i < reads; ++i)
            if (::pread(fd, buffer.data(), gcMapsDbReadBytes, files.offsets[i]) !=
                static_cast<ssize_t>(gcMapsDbReadBytes))
                state.SkipWithError("a read failed");
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
    // With Arg 10000 an iteration counts 40,960,000 bytes.
    state.SetBytesProcessed(state.iterations() * state.range(0) * gcMapsDbReadBytes);
}
} // namespace

BENCHMARK(BM_FolderRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImgRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreadRead)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(MapsDbRead)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The reference time is on top, so higher is better: 30 ms for pread against 50 ms for the
    // folder gives 0.6.
    std::printf("pread time / folder database time (reads; goal >= 0.6):\n");
    reporter.PrintTimeRatios("BM_PreadRead", "BM_FolderRead");
    std::printf("pread time / IMG database time (reads; goal >= 0.3):\n");
    reporter.PrintTimeRatios("BM_PreadRead", "BM_ImgRead");
    return 0;
}
