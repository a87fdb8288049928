/*
 * Checks that demangling a frame line replaces just a symbol that really demangles, leaving
 * module, offset and address alone, and that a captured trace ends each frame with a newline.
 */
#include "WIN/win_StackTrace.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(StackTrace, DemangledFramesKeepTheirSurroundings)
{
    const std::pair<std::string, std::string> cases[] = {
        {"./a.out(_ZN3win10StackTraceEv+0x1d) [0x4005d4]",
         "./a.out(win::StackTrace()+0x1d) [0x4005d4]"},
        {"/lib/libc.so.6(__libc_start_main+0xea) [0x7f00]",
         "/lib/libc.so.6(__libc_start_main+0xea) [0x7f00]"},
        {"./a.out(+0x1234) [0x5555]", "./a.out(+0x1234) [0x5555]"},
        {"./a.out [0x5555]", "./a.out [0x5555]"},
        {"./my_tool(_Zbad+0x1) [0x1]", "./my_tool(_Zbad+0x1) [0x1]"},
    };
    for (const auto& [line, expected] : cases)
        EXPECT_EQ(win::detail::DemangledFrame(line), expected);
}

TEST(StackTrace, HasALinePerFrame)
{
    const std::wstring trace = win::StackTrace();
    // A floor, not an exact count: how many frames lie above the test depends on the runner.
    EXPECT_GE(std::count(trace.begin(), trace.end(), L'\n'), 3);
    EXPECT_EQ(trace.back(), L'\n');
}
