// The entry point of a fuzz target. Built with libFuzzer (KELVANE_FUZZ) each target is a program
// of its own and this is libFuzzer's LLVMFuzzerTestOneInput. In the replay build every target
// is compiled into one program, fuzz_replay, which names the target on its command line: the
// entry point is then a function of the target's name, registered under that name.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef KELVANE_FUZZ_REPLAY
namespace fuzz
{
using Target = int (*)(const std::uint8_t* data, std::size_t size);
// Registers a target under its name; true, so that it can initialize a static.
bool Register(const char* name, Target target);
} // namespace fuzz

#define KELVANE_FUZZ_TARGET(name, data, size)                                                      \
    static int kelvane_fuzz_##name(const std::uint8_t* data, std::size_t size);                    \
    [[maybe_unused]] static const bool kelvane_fuzz_registered_##name =                            \
        fuzz::Register(#name, kelvane_fuzz_##name);                                                \
    static int kelvane_fuzz_##name(const std::uint8_t* data, std::size_t size)
#else
#define KELVANE_FUZZ_TARGET(name, data, size)                                                      \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
#endif
