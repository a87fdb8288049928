// File access on a volume, on tmpfs: the recursive search of a card's folders beside
// std::filesystem::recursive_directory_iterator, and the copy of a file to the card beside
// std::filesystem::copy_file. Prints the time of each over its reference.

#include "bench_Main.h"
#include "bench_Ratio.h"

#include "FIL/fil_File.h"
#include "ODX/odx_DeviceXfer.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/win_FsPath.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

constexpr int gcFolders = 10;
constexpr int gcSubFolders = 10;
constexpr int gcFilesPerFolder = 100;
// 10 x 10 x 100 = 10,000 files, the number a full search must return.
constexpr std::int64_t gcFiles = gcFolders * gcSubFolders * gcFilesPerFolder;
// 268,435,456 bytes. It has to stay a multiple of the 1 MiB block written below and under 4 GiB,
// because BM_SendFile passes it on as a 32-bit number.
constexpr std::int64_t gcCopyBytes = 256LL << 20;

// A card in tmpfs: nested folders of small files and one large file, removed at exit.
class Card_t
{
public:
    Card_t()
    {
        char pattern[] = "/dev/shm/kelvane-bench-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        mRoot = made != nullptr ? fs::path(made) : fs::temp_directory_path() / "kelvane-bench";
        // The files lie two levels below Orvelt, as in Orvelt/f3/s7/p42.opf, so a search that does
        // not descend finds none of them.
        for (int f = 0; f < gcFolders; ++f)
            for (int s = 0; s < gcSubFolders; ++s)
            {
                const fs::path folder =
                    mRoot / "Orvelt" / ("f" + std::to_string(f)) / ("s" + std::to_string(s));
                fs::create_directories(folder);
                for (int n = 0; n < gcFilesPerFolder; ++n)
                    std::ofstream(folder / ("p" + std::to_string(n) + ".opf")) << n;
            }
        // Source() is built from mRoot, so this must come after mRoot is set. The stream closes
        // when the constructor ends, so the whole file is written out before a benchmark reads it.
        std::ofstream big(Source(), std::ios::binary);
        const std::string block(1 << 20, 'b');
        // Writes whole blocks only, 256 of them; a size that is no multiple of the block would
        // give a file longer than gcCopyBytes.
        for (std::int64_t written = 0; written < gcCopyBytes; written += block.size())
            big.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    ~Card_t() { fs::remove_all(mRoot); }

    fs::path Root() const { return mRoot; }
    fs::path Source() const { return mRoot / "source.bin"; }

private:
    fs::path mRoot;
};

const Card_t& Card()
{
    static const Card_t card;
    return card;
}

std::wstring Wide(const fs::path& path)
{
    // Adds the closing slash that WidePath's result is given wherever a card's root is handed to
    // DeviceXfer_t.
    return win::WidePath(path) + L"/";
}

void BM_RecursiveDirectoryIterator(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<fs::path> found;
        // Starts at Orvelt and keeps only .opf files, to match the pattern of the search it is
        // compared with.
        for (const auto& entry : fs::recursive_directory_iterator(Card().Root() / "Orvelt"))
            if (entry.is_regular_file() && entry.path().extension() == ".opf")
                found.push_back(entry.path());
        benchmark::DoNotOptimize(found.data());
    }
    // Counts files in place of bytes, so the reporter's seconds per byte are seconds per file
    // here. BM_RecursiveFindFiles does the same, and the two must stay alike for their ratio to
    // mean anything.
    state.SetBytesProcessed(state.iterations() * gcFiles);
}

void BM_RecursiveFindFiles(benchmark::State& state)
{
    // Made once before the loop, so only the searches are timed.
    const odx::DeviceXfer_t xfer(Wide(Card().Root()), L"Bench");
    for (auto _ : state)
    {
        std::vector<std::wstring> found;
        xfer.RecursiveFindFiles(L"Orvelt/*.opf", found);
        // Guards against a fast but incomplete search. The file that BM_SendFile puts below Orvelt
        // does not disturb the count, as it ends in .bin.
        if (found.size() != static_cast<std::size_t>(gcFiles))
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(found.data());
    }
    state.SetBytesProcessed(state.iterations() * gcFiles);
}

void BM_CopyFile(benchmark::State& state)
{
    const fs::path target = Card().Root() / "copy.bin";
    for (auto _ : state)
        fs::copy_file(Card().Source(), target, fs::copy_options::overwrite_existing);
    state.SetBytesProcessed(state.iterations() * gcCopyBytes);
}

void BM_SendFile(benchmark::State& state)
{
    const odx::DeviceXfer_t xfer(Wide(Card().Root()), L"Bench");
    thr::PhasedProgress_t<thr::TransferPhase_t> progress;
    thr::CancelRequestedFunctor_t never(nullptr);
    for (auto _ : state)
    {
        // Opened anew in each iteration so that every send begins with an unread file; the opening
        // is part of the time.
        fil::File_t source(win::WidePath(Card().Source()), fil::File_t::eRead,
                           fil::File_t::eShareRead);
        // Starts the phase again for each send, with the full size of the file as its total.
        progress.Phase(thr::TransferPhase_t::eFileCopy, static_cast<std::uint32_t>(gcCopyBytes));
        xfer.SendFile(source, L"Orvelt/POI/sent.bin", progress, never);
    }
    state.SetBytesProcessed(state.iterations() * gcCopyBytes);
}
} // namespace

BENCHMARK(BM_RecursiveDirectoryIterator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecursiveFindFiles)->Unit(benchmark::kMillisecond);
// The fixed count becomes part of the benchmark's name as "/iterations:8". The names in the ratio
// call at the end contain it too, so a new count must be entered there as well.
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond)->Iterations(8);
BENCHMARK(BM_SendFile)->Unit(benchmark::kMillisecond)->Iterations(8);

KELVANE_BENCH_MAIN(DeviceXfer)
{
    benchmark::Initialize(&argc, argv);
    // Writes the 10,000 small files and the large one before the first run.
    Card();
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Divides our seconds per byte by the reference's: 0.3 ns over 0.2 ns prints 1.50. The line is
    // left out unless both are above zero, which also prevents a division by zero. Adding 3 skips
    // the "BM_" prefix, so the names passed in must begin with it.
    const auto ratio = [&](const char* ours, const char* reference)
    {
        const double base = reporter.SecondsPerByte(reference);
        const double own = reporter.SecondsPerByte(ours);
        if (base > 0 && own > 0)
            std::printf("  %-26s %6.2f x %s\n", ours + 3, own / base, reference + 3);
    };
    std::printf("\nTime over the reference (tmpfs):\n");
    ratio("BM_RecursiveFindFiles", "BM_RecursiveDirectoryIterator");
    ratio("BM_SendFile/iterations:8", "BM_CopyFile/iterations:8");
    benchmark::Shutdown();
    return 0;
}
