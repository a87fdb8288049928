// odx::CopyFile of 1 MB, 100 MB and 1 GB on tmpfs beside std::filesystem::copy_file and a plain
// read/write loop of the same bytes in 1 MiB blocks. Prints the time of the copy over each
// reference and the peak resident set size after the copies.

#include "bench_Main.h"
#include "bench_Ratio.h"

#include "ODX/odx_CopyFile.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_FsPath.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Decimal megabytes, not 2^20 bytes, so the sizes are not whole multiples of the 1 MiB blocks that
// Source writes.
constexpr std::int64_t gcMB = 1000000;

// A folder in tmpfs with one source file per size, removed at exit.
class Folder_t
{
public:
    Folder_t()
    {
        // mkdtemp overwrites the X characters in place, so the pattern must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/dev/shm/kelvane-copy-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        mRoot = made != nullptr ? fs::path(made) : fs::temp_directory_path() / "kelvane-copy";
        // Needed for the fallback folder, which nothing has made yet; after a successful mkdtemp
        // it changes nothing.
        fs::create_directories(mRoot);
    }
    ~Folder_t() { fs::remove_all(mRoot); }

    // Writes the file at the first request for a size and only returns its path later. The library
    // may call a benchmark function several times while it settles the iteration count, so the
    // file must not be written anew each time. Callers ask for it before their timed loop, which
    // keeps the writing out of the result.
    fs::path Source(std::int64_t size) const
    {
        const fs::path path = mRoot / ("source" + std::to_string(size));
        if (!fs::exists(path))
        {
            std::ofstream out(path, std::ios::binary);
            const std::string block(1 << 20, 'c');
            for (std::int64_t written = 0; written < size;)
            {
                // The last block is cut to what is left: 100,000,000 bytes are 95 full blocks and
                // one of 385,280 bytes, while 1,000,000 bytes fit in a single short block.
                const std::int64_t n =
                    std::min<std::int64_t>(size - written, static_cast<std::int64_t>(block.size()));
                out.write(block.data(), n);
                written += n;
            }
        }
        return path;
    }
    fs::path Target() const { return mRoot / "target.opf"; }

private:
    fs::path mRoot;
};

const Folder_t& Folder()
{
    // Built at the first call and destroyed at normal program exit, which is when the destructor
    // removes the files.
    static const Folder_t folder;
    return folder;
}

long PeakRssKiB()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux gives this in KiB as the highest value the process has reached; it does not fall when
    // memory is released. A figure taken after a run therefore includes whatever ran before it.
    return usage.ru_maxrss;
}

void BM_OdxCopyFile(benchmark::State& state)
{
    // Both paths are made and widened ahead of the loop, so only the copy itself is timed.
    const std::wstring source = win::WidePath(Folder().Source(state.range(0)));
    const std::wstring target = win::WidePath(Folder().Target());
    thr::PhasedProgress_t<thr::TransferPhase_t> progress;
    const thr::CancelRequestedFunctor_t never(nullptr);
    for (auto _ : state)
        odx::CopyFile(source, target, progress, never);
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.counters["peak_rss_KiB"] = static_cast<double>(PeakRssKiB());
}

void BM_FilesystemCopyFile(benchmark::State& state)
{
    const fs::path source = Folder().Source(state.range(0));
    for (auto _ : state)
        fs::copy_file(source, Folder().Target(), fs::copy_options::overwrite_existing);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_ReadWriteLoop(benchmark::State& state)
{
    const fs::path source = Folder().Source(state.range(0));
    // One buffer serves all iterations, so its allocation is not part of the time.
    std::vector<char> block(odx::gcCopyChunk);
    for (auto _ : state)
    {
        const int in = ::open(source.c_str(), O_RDONLY);
        const int out = ::open(Folder().Target().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // A read of 0 bytes at the end of the file ends the loop. Each block must go out in one
        // write; a smaller count marks the run as failed. The fsync and both closes that follow
        // are inside the timed part.
        for (ssize_t got = ::read(in, block.data(), block.size()); got > 0;
             got = ::read(in, block.data(), block.size()))
            if (::write(out, block.data(), static_cast<std::size_t>(got)) != got)
                state.SkipWithError("short write");
        ::fsync(out);
        ::close(out);
        ::close(in);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(gcMB)->Arg(100 * gcMB)->Arg(1000 * gcMB)->Unit(benchmark::kMillisecond);
}
} // namespace

// The three share the sizes from Sizes, so that each copy has a reference with the same argument.
BENCHMARK(BM_OdxCopyFile)->Apply(Sizes);
BENCHMARK(BM_FilesystemCopyFile)->Apply(Sizes);
BENCHMARK(BM_ReadWriteLoop)->Apply(Sizes);

KELVANE_BENCH_MAIN(CopyFile)
{
    benchmark::Initialize(&argc, argv);
    // Makes the folder before the first run; the source files are still written on demand.
    Folder();
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nodx::CopyFile over std::filesystem::copy_file (tmpfs):\n");
    reporter.PrintTimeRatios("OdxCopyFile", "FilesystemCopyFile");
    std::printf("odx::CopyFile over a read/write loop (tmpfs):\n");
    reporter.PrintTimeRatios("OdxCopyFile", "ReadWriteLoop");
    std::printf("Peak resident set: %ld KiB\n", PeakRssKiB());
    benchmark::Shutdown();
    return 0;
}
