// win::SafeReplaceBytes of 4 KiB into a folder that holds 10^4 and 10^5 other entries beside the
// same write into an empty folder, on tmpfs and in the temporary folder: each write lists its
// folder once for the hidden files that ended writes of its name left. The reference is that
// listing's floor, the C library's readdir over the same folder: prints the time of each write
// over that of the write into the empty folder plus one bare listing of the folder.

#include "bench_Main.h"
#include "bench_Ratio.h"

#include "WIN/win_FsPath.h"
#include "WIN/win_SafeReplace.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Folders of 0 and more empty files below a root, each made on first use, removed at exit.
class Folders_t
{
public:
    explicit Folders_t(const fs::path& below)
    {
        std::string pattern = (below / "kelvane-replace-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        mRoot = made != nullptr ? fs::path(made) : fs::temp_directory_path() / "kelvane-replace";
        fs::create_directories(mRoot);
    }
    ~Folders_t() { fs::remove_all(mRoot); }
    Folders_t(const Folders_t&) = delete;
    Folders_t& operator=(const Folders_t&) = delete;

    fs::path Target(std::int64_t entries)
    {
        const fs::path folder = mRoot / std::to_string(entries);
        if (mMade.emplace(entries, true).second)
        {
            fs::create_directories(folder);
            for (std::int64_t i = 0; i < entries; ++i)
                ::close(::open((folder / ("entry" + std::to_string(i) + ".opf")).c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        }
        return folder / "target.opf";
    }

private:
    fs::path mRoot;
    std::map<std::int64_t, bool> mMade;
};

Folders_t& OnTmpfs()
{
    static Folders_t folders("/dev/shm");
    return folders;
}

Folders_t& InTemporaryFolder()
{
    static Folders_t folders(fs::temp_directory_path());
    return folders;
}

void Replace(benchmark::State& state, Folders_t& folders)
{
    const std::wstring target = win::WidePath(folders.Target(state.range(0)));
    const std::string bytes(4096, 'r');
    for (auto _ : state)
        win::SafeReplaceBytes(target, bytes);
}

// The folder read once through, as the C library lists it.
void List(benchmark::State& state, Folders_t& folders)
{
    const std::string folder = folders.Target(state.range(0)).parent_path().string();
    for (auto _ : state)
    {
        DIR* listing = ::opendir(folder.c_str());
        std::size_t names = 0;
        while (listing != nullptr && ::readdir(listing) != nullptr)
            ++names;
        if (listing != nullptr)
            ::closedir(listing);
        benchmark::DoNotOptimize(names);
    }
}

void BM_ListOnTmpfs(benchmark::State& state)
{
    List(state, OnTmpfs());
}

void BM_ListInTemporaryFolder(benchmark::State& state)
{
    List(state, InTemporaryFolder());
}

void BM_ReplaceOnTmpfs(benchmark::State& state)
{
    Replace(state, OnTmpfs());
}

void BM_ReplaceInTemporaryFolder(benchmark::State& state)
{
    Replace(state, InTemporaryFolder());
}

void Entries(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
}
} // namespace

BENCHMARK(BM_ReplaceOnTmpfs)->Apply(Entries);
BENCHMARK(BM_ReplaceInTemporaryFolder)->Apply(Entries);
BENCHMARK(BM_ListOnTmpfs)->Apply(Entries);
BENCHMARK(BM_ListInTemporaryFolder)->Apply(Entries);

KELVANE_BENCH_MAIN(SafeReplace)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter_t reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nA write into a folder of 10^4 and 10^5 entries over one into an empty folder "
                "plus one bare listing of that folder:\n");
    for (const std::string where : {"OnTmpfs", "InTemporaryFolder"})
        for (const char* entries : {"10000", "100000"})
        {
            const std::string run = "BM_Replace" + where + "/";
            const double floor =
                reporter.Time(run + "0") + reporter.Time("BM_List" + where + "/" + entries);
            if (floor > 0)
                std::printf("  %-48s %.2f\n", (run + entries).c_str(),
                            reporter.Time(run + entries) / floor);
        }
    benchmark::Shutdown();
    return 0;
}
