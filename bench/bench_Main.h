// The entry point of a benchmark: KELVANE_BENCH_MAIN(<name>), followed by its body with argc and
// argv, stands where the program's main would. Built with KELVANE_BENCH=ON each benchmark is a
// program of its own and this is its main, which keeps the program's files in a private folder
// of its own before the body runs, as the test programs do (tst::SetUpPrivateFolder): the home,
// the settings, the caches and the temporary folder lie in it, and it goes with everything in it
// when the program ends, so that a run leaves the temporary folder as it was. With
// KELVANE_BENCH=CHECK every benchmark is compiled into one program, bench_check, only to prove
// that it builds: the entry point is then a function of the benchmark's name, registered under
// that name, which that program does not run.
#pragma once

#ifdef KELVANE_BENCH_CHECK
namespace bench
{
using Entry_t = int (*)(int argc, char** argv);
// Registers a benchmark's entry point under its name; true, so that it can initialize a static.
bool RegisterEntry(const char* name, Entry_t entry);
} // namespace bench

#define KELVANE_BENCH_MAIN(name)                                                                   \
    static int kelvane_bench_##name(int argc, char** argv);                                        \
    [[maybe_unused]] static const bool kelvane_bench_registered_##name =                           \
        bench::RegisterEntry(#name, kelvane_bench_##name);                                         \
    static int kelvane_bench_##name(int argc, char** argv)
#else
#include "TST/tst_TestProgram.h"

#define KELVANE_BENCH_MAIN(name)                                                                   \
    static int kelvane_bench_##name(int argc, char** argv);                                        \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        tst::SetUpPrivateFolder();                                                                 \
        return kelvane_bench_##name(argc, argv);                                                   \
    }                                                                                              \
    static int kelvane_bench_##name(int argc, char** argv)
#endif
