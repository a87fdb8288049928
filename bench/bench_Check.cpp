// The main of bench_check (KELVANE_BENCH=CHECK): every benchmark's sources compiled into this one
// program, in batches and without optimization, and linked once, which proves that they build.
// It runs none of them; `bench_check --list` names the benchmarks it holds.
#include "bench_Main.h"

// The replacement operator new and delete that the peak-heap benchmarks count with, defined once
// here for all of them (kept out of the batches, so that this source reads the header itself).
#define KELVANE_BENCH_PEAK_HEAP_OPERATORS
#include "bench_PeakHeap.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace bench
{
namespace
{
std::map<std::string, Entry_t>& Entries()
{
    static std::map<std::string, Entry_t> entries;
    return entries;
}
} // namespace

bool RegisterEntry(const char* name, Entry_t entry)
{
    Entries().emplace(name, entry);
    return true;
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
    std::printf("bench_check holds %zu benchmarks and runs none; the programs of a build with "
                "KELVANE_BENCH=ON run them\n",
                bench::Entries().size());
    return 0;
}
