// Files in IMG images. A host file of 10 MiB and 100 MiB copied into an image kept in a host
// file (mpl::FileMedia_t) and out again, beside a plain fread/fwrite copy into a file and out
// again; 1,000 and 5,000 small files written into an image in memory with and without
// SuspendedFlush_t (the medium's writes are counted), beside a memcpy of their bytes; and
// opening an image of 1,000 and 10,000 entries with its tree, beside a memcpy of its records.
#include "bench_Main.h"
#include "bench_Ratio.h"

#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Disk.h"
#include "DSK/dsk_File.h"
#include "DSK/dsk_MemoryMedia.h"
#include "DSK/dsk_Partition.h"
#include "DSK/dsk_SizePlan.h"
#include "MPL/media/mpl_FileMedia.h"
#include "TST/tst_ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// 700 bytes need two sectors of 512, since (700 + 511) / 512 = 2. The memcpy baseline therefore
// gives a file a slot of 1024 bytes.
constexpr std::size_t gcSmallFileSize = 700;

std::wstring BenchFileName(std::size_t index)
{
    return L"F" + std::to_wstring(index) + L".DAT";
}

// A memory medium that counts the writes that reach it.
class CountingMedia_t : public dsk::MemoryMedia_t
{
public:
    using MemoryMedia_t::MemoryMedia_t;
    void Write(const void* data, std::uint64_t count) override
    {
        // Counts calls, not bytes, and does so before the write, so a write that throws is counted
        // too.
        ++mWrites;
        MemoryMedia_t::Write(data, count);
    }
    std::uint64_t mWrites = 0;
};

// A partition planned for the files, formatted for them.
dsk::Partition_t& PlannedPartition(dsk::Disk_t& disk, const dsk::UsedBlocks_t::Sizes_t& sizes)
{
    // The plan gives both the number of blocks and the block exponent, so the partition is created
    // with a pair that belongs together.
    const dsk::UsedBlocks_t plan(sizes);
    dsk::Partition_t& partition = disk.CreatePartition(
        L"BENCH", dsk::PartitionParams_t(plan.mTotalBlocks, plan.mBlockExponent), true);
    // Format must get the same sizes as the plan above, because the partition was dimensioned for
    // exactly those files.
    partition.Format(sizes);
    return partition;
}

struct HostFiles_t
{
    tst::ScratchFolder_t folder;
    std::wstring in;
};

// Both copy benchmarks share the one static folder. A call writes the input of the wanted size
// again and points `in` at it, so `in` belongs to the latest call.
HostFiles_t& HostFiles(std::int64_t mib)
{
    static HostFiles_t files;
    std::string bytes(static_cast<std::size_t>(mib) << 20, '\0');
    // The low byte of i * 31 repeats after 256 bytes; i / 4093 shifts the pattern by one every
    // 4093 bytes, so sectors don't all look alike. Byte 4093 becomes 164 where i * 31 alone would
    // give 163.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 31 + i / 4093);
    files.in = files.folder.Write("in" + std::to_string(mib) + ".bin", bytes);
    return files;
}

// The timed loop covers the whole life of an image: creating the file, planning, formatting,
// copying in, copying out and closing. Only the input file and the plan that chooses the geometry
// are made beforehand.
void BM_DskHostCopy(benchmark::State& state)
{
    HostFiles_t& files = HostFiles(state.range(0));
    // The braces make a list of one size, 10 << 20 = 10,485,760 for the argument 10. Parentheses,
    // as used for the small files, would take the number as a count.
    const dsk::UsedBlocks_t::Sizes_t sizes{static_cast<unsigned long>(state.range(0) << 20)};
    const dsk::UsedBlocks_t plan(sizes);
    thr::CancelRequestedFunctor_t cancel(nullptr);
    for (auto _ : state)
    {
        const std::wstring image = files.folder.Write("image.img", "");
        glo::SmartPtr_t<dsk::Media_t> medium(new mpl::FileMedia_t(image, false, cancel));
        glo::SmartPtr_t<dsk::Disk_t> disk(new dsk::Disk_t(
            medium, 64, dsk::BestGeometry(static_cast<std::uint32_t>(plan.Sectors())), false));
        dsk::Directory_t root = PlannedPartition(*disk, sizes).RootDirectory();
        {
            // The inner scope ends the writing File_t before the same name is opened for reading
            // below.
            dsk::File_t file(L"MAP.IMG", root, dsk::File_t::eWrite, disk);
            dsk::CopyDskFile(files.in, file);
        }
        dsk::File_t file(L"MAP.IMG", root, dsk::File_t::eRead, disk);
        dsk::CopyDskFile(file, files.folder.W("out.bin"));
        // Closed by hand because the object outlives the next statement, and the disk must not be
        // closed under an open file.
        file.Close();
        disk->Close();
    }
    // The factor 2 counts the way in and the way out: 20 MiB an iteration for the argument 10.
    state.SetBytesProcessed(state.iterations() * 2 * (state.range(0) << 20));
}

void BenchStdioCopy(const std::string& from, const std::string& to)
{
    std::FILE* in = std::fopen(from.c_str(), "rb");
    std::FILE* out = std::fopen(to.c_str(), "wb");
    std::vector<char> buffer(2048);
    // Writes n bytes, not the buffer size, so a short last block is copied exactly. 10 MiB take
    // 5,120 full reads and one more that returns 0 and ends the loop.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;)
        std::fwrite(buffer.data(), 1, n, out);
    std::fclose(in);
    std::fclose(out);
}

void BM_StdioCopy(benchmark::State& state)
{
    HostFiles_t& files = HostFiles(state.range(0));
    // This name must stay the one HostFiles writes. It is built again here because fopen takes a
    // narrow path while `in` is wide.
    const std::string in = files.folder.Path("in" + std::to_string(state.range(0)) + ".bin");
    for (auto _ : state)
    {
        BenchStdioCopy(in, files.folder.Path("image.img"));
        BenchStdioCopy(files.folder.Path("image.img"), files.folder.Path("out.bin"));
    }
    state.SetBytesProcessed(state.iterations() * 2 * (state.range(0) << 20));
}

// The first argument is the number of files, the second says whether flushing is suspended while
// they are written. Disk and medium are new in each iteration, so the write count starts from
// zero.
void BM_DskSmallFiles(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const bool suspended = state.range(1) != 0;
    const dsk::UsedBlocks_t::Sizes_t sizes(count, gcSmallFileSize);
    const std::vector<std::uint8_t> bytes(gcSmallFileSize, 0x5A);
    std::uint64_t writes = 0;
    for (auto _ : state)
    {
        // The smart pointer below takes ownership; the raw pointer is kept just to read mWrites
        // and is valid while `medium` is in scope.
        auto* counting = new CountingMedia_t();
        glo::SmartPtr_t<dsk::Media_t> medium(counting);
        glo::SmartPtr_t<dsk::Disk_t> disk(
            new dsk::Disk_t(medium, 64, dsk::Geometry_t(32, 256, 1024), false));
        dsk::Directory_t root = PlannedPartition(*disk, sizes).RootDirectory();
        {
            if (suspended)
                root.SuspendFlush();
            for (std::size_t i = 0; i < count; ++i)
            {
                // The File_t ends with each pass, so one file is finished before the next is
                // opened.
                dsk::File_t file(BenchFileName(i), root, dsk::File_t::eWrite, disk);
                file.Write(bytes.data(), bytes.size());
            }
            if (suspended)
            {
                // Flushing is resumed before the one explicit flush, and both precede closing the
                // disk, so their writes are part of the count.
                root.ResumeFlush();
                root.Flush();
            }
        }
        disk->Close();
        // Read after Close, so that writes made while closing count as well. The value of the last
        // iteration is the one reported.
        writes = counting->mWrites;
    }
    state.counters["medium_writes"] = static_cast<double>(writes);
    // Counts payload alone, 1,000 * 700 = 700,000 bytes an iteration, without sector padding or
    // directory records.
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * count * gcSmallFileSize));
}

// Ignores the second argument. It is registered with the same pairs as BM_DskSmallFiles so that
// the two can be matched run by run.
void BM_MemcpySmallFiles(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<std::uint8_t> bytes(gcSmallFileSize, 0x5A);
    for (auto _ : state)
    {
        // Allocated inside the loop, as the memory medium is in the benchmark it is compared with.
        std::vector<std::uint8_t> image(count * 1024);
        for (std::size_t i = 0; i < count; ++i)
            std::memcpy(image.data() + i * 1024, bytes.data(), bytes.size());
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(
        static_cast<std::int64_t>(state.iterations() * count * gcSmallFileSize));
}

// An image of `count` small files in the root, built once per count.
const std::vector<std::uint8_t>& ImageOfEntries(std::size_t count)
{
    static std::size_t built = 0;
    static std::vector<std::uint8_t> image;
    // Just the last count is kept: going from 1,000 to 10,000 and back builds again. A rebuild
    // also changes the vector behind references returned earlier, so a caller must be done with
    // one before asking for another count.
    if (built == count)
        return image;
    const dsk::UsedBlocks_t::Sizes_t sizes(count, 100);
    auto* memory = new dsk::MemoryMedia_t();
    glo::SmartPtr_t<dsk::Media_t> medium(memory);
    glo::SmartPtr_t<dsk::Disk_t> disk(
        new dsk::Disk_t(medium, 64, dsk::Geometry_t(32, 256, 1024), false));
    dsk::Directory_t root = PlannedPartition(*disk, sizes).RootDirectory();
    {
        // The guard's scope ends before the disk is closed, so flushing is no longer suspended by
        // then.
        dsk::SuspendedFlush_t once(root);
        const std::vector<std::uint8_t> bytes(100, 1);
        for (std::size_t i = 0; i < count; ++i)
            dsk::File_t(BenchFileName(i), root, dsk::File_t::eWrite, disk)
                .Write(bytes.data(), bytes.size());
    }
    disk->Close();
    image = memory->Bytes();
    // Set last: if building throws, `built` still names the old count and the next call tries
    // again.
    built = count;
    return image;
}

void BM_DskOpenEntries(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<std::uint8_t>& image = ImageOfEntries(count);
    for (auto _ : state)
    {
        glo::SmartPtr_t<dsk::Media_t> medium(new dsk::MemoryMedia_t(image, true));
        dsk::Disk_t disk(medium, 64);
        const dsk::Directory_t root = disk.GetPartition(0).RootDirectory();
        std::uint64_t total = 0;
        // Walking the root and summing the sizes makes the benchmark visit the entries as well as
        // open the disk.
        for (auto at = root.begin(); at != root.end(); ++at)
            total += (*at).Size();
        benchmark::DoNotOptimize(total);
    }
}

void BM_MemcpyEntries(benchmark::State& state)
{
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<std::uint8_t>& image = ImageOfEntries(count);
    for (auto _ : state)
    {
        // The image copied once, and its records once more.
        std::vector<std::uint8_t> copy(image);
        // Takes 512 bytes an entry from offset 4096, so 1,000 entries copy 512,000 bytes. The
        // image must be at least 4096 + count * 512 bytes long.
        std::vector<std::uint8_t> records(copy.begin() + 4096,
                                          copy.begin() + 4096 + std::ptrdiff_t(count) * 512);
        benchmark::DoNotOptimize(records.data());
    }
}
} // namespace

// A fixed count of three keeps the library from choosing its own number of these long iterations.
BENCHMARK(BM_DskHostCopy)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_StdioCopy)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DskSmallFiles)
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Args({5000, 1})
    ->Args({5000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySmallFiles)
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->Args({5000, 1})
    ->Args({5000, 0})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DskOpenEntries)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyEntries)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

KELVANE_BENCH_MAIN(DskFiles)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("fread/fwrite time / image copy time (MiB; goal >= 0.5):\n");
    // Here the baseline comes first, so a larger ratio is better for the image copy. The two calls
    // below put the DSK benchmark first, and there a smaller one is better.
    reporter.PrintTimeRatios("BM_StdioCopy", "BM_DskHostCopy");
    std::printf("small files time / memcpy time (files/suspended):\n");
    reporter.PrintTimeRatios("BM_DskSmallFiles", "BM_MemcpySmallFiles");
    std::printf("opening time / memcpy time (entries):\n");
    reporter.PrintTimeRatios("BM_DskOpenEntries", "BM_MemcpyEntries");
    return 0;
}
