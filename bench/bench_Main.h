// The entry point of a benchmark: KELVANE_BENCH_MAIN(<name>), followed by its body with argc and
// argv, stands where the program's main would. Before the body runs, the program keeps its
// files in a private folder of its own, as the test programs do (tst::SetUpPrivateFolder): the
// home, the settings, the caches and the temporary folder lie in it, and it goes with
// everything in it when the program ends, so that a run leaves the temporary folder as it was.
// Built with KELVANE_BENCH=ON each benchmark is a program of its own and this is its main. With
// KELVANE_BENCH=CHECK every benchmark is compiled into one program, bench_check: the entry point
// is then a function of the benchmark's name, registered under that name, which that program
// runs only when asked (`bench_check --run <name> ...`), and the rows each source registers are
// kept as its benchmark's (KELVANE_BENCH_OWNER, which the build defines for each source).
#pragma once

#include "TST/tst_TestProgram.h"

#ifdef KELVANE_BENCH_CHECK
#include <benchmark/benchmark.h>

namespace bench
{
using Entry_t = int (*)(int argc, char** argv);
// Registers a benchmark's entry point under its name; true, so that it can initialize a static.
bool RegisterEntry(const char* name, Entry_t entry);

// Takes a row registered by a source of the benchmark `owner` as that benchmark's.
class RowOwner_t
{
public:
    explicit RowOwner_t(const char* owner) : mOwner(owner) {}
    benchmark::internal::Benchmark* operator=(benchmark::internal::Benchmark* row) const;

private:
    const char* mOwner;
};
} // namespace bench

#if defined(KELVANE_BENCH_OWNER)
// Every registration of a row at static initialization (BENCHMARK, BENCHMARK_CAPTURE,
// BENCHMARK_TEMPLATE) reads "BENCHMARK_PRIVATE_DECLARE(...) = (row)": the row passes through
// its owner on the way.
#undef BENCHMARK_PRIVATE_DECLARE
#define BENCHMARK_PRIVATE_DECLARE(n)                                                               \
    static ::benchmark::internal::Benchmark* BENCHMARK_PRIVATE_NAME(n) BENCHMARK_UNUSED =          \
        ::bench::RowOwner_t(KELVANE_BENCH_OWNER)
#elif !defined(KELVANE_BENCH_CHECK_MAIN)
#error "KELVANE_BENCH_OWNER names the benchmark of each source of bench_check"
#endif

#define KELVANE_BENCH_MAIN(name)                                                                   \
    static int kelvane_bench_##name(int argc, char** argv);                                        \
    [[maybe_unused]] static const bool kelvane_bench_registered_##name =                           \
        bench::RegisterEntry(#name, kelvane_bench_##name);                                         \
    static int kelvane_bench_##name(int argc, char** argv)
#else
#define KELVANE_BENCH_MAIN(name)                                                                   \
    static int kelvane_bench_##name(int argc, char** argv);                                        \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        tst::SetUpPrivateFolder();                                                                 \
        return kelvane_bench_##name(argc, argv);                                                   \
    }                                                                                              \
    static int kelvane_bench_##name(int argc, char** argv)
#endif
