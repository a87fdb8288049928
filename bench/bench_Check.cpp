// The main of bench_check (KELVANE_BENCH=CHECK): every benchmark's sources compiled into this one
// program, in batches and without optimization, and linked once, which proves that they build.
// `bench_check --list` names the benchmarks it holds; `bench_check --run <name> <arguments>`
// runs that one as its own program would with the arguments (Google Benchmark's among them),
// with only its own rows: the rows of the others are left out.
#define KELVANE_BENCH_CHECK_MAIN
#include "bench_Main.h"

// The replacement operator new and delete that the peak-heap benchmarks count with, defined once
// here for all of them (kept out of the batches, so that this source reads the header itself).
#define KELVANE_BENCH_PEAK_HEAP_OPERATORS
#include "bench_PeakHeap.h"

#include "TST/tst_TestProgram.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench
{
namespace
{
std::map<std::string, Entry_t>& Entries()
{
    static std::map<std::string, Entry_t> entries;
    return entries;
}

// Each row registered at static initialization, with the benchmark it belongs to.
std::vector<std::pair<benchmark::internal::Benchmark*, std::string>>& Rows()
{
    static std::vector<std::pair<benchmark::internal::Benchmark*, std::string>> rows;
    return rows;
}

// Runs the benchmark with its own rows alone: the others' are renamed as disabled, which
// Google Benchmark neither lists nor runs.
int Run(const std::string& name, int argc, char** argv)
{
    const auto entry = Entries().find(name);
    if (entry == Entries().end())
    {
        std::fprintf(stderr, "bench_check holds no benchmark %s (--list names them)\n",
                     name.c_str());
        return 2;
    }
    for (const auto& [row, owner] : Rows())
        if (owner != name)
            row->Name("DISABLED_" + owner);
    tst::SetUpPrivateFolder();
    return entry->second(argc, argv);
}
} // namespace

bool RegisterEntry(const char* name, Entry_t entry)
{
    Entries().emplace(name, entry);
    return true;
}

benchmark::internal::Benchmark* RowOwner_t::operator=(benchmark::internal::Benchmark* row) const
{
    Rows().emplace_back(row, mOwner);
    return row;
}
} // namespace bench

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0)
    {
        for (const auto& [name, entry] : bench::Entries())
            std::printf("%s\n", name.c_str());
        return 0;
    }
    // The benchmark's name stands for the program's in its arguments.
    if (argc >= 3 && std::strcmp(argv[1], "--run") == 0)
        return bench::Run(argv[2], argc - 2, argv + 2);
    std::printf("bench_check holds %zu benchmarks and runs one when asked (--run <name>); the "
                "programs of a build with KELVANE_BENCH=ON run them optimized\n",
                bench::Entries().size());
    return 0;
}
