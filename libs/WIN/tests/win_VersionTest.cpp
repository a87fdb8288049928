/*
 * Checks how version numbers are parsed, printed, compared and moved over a byte stack. Two
 * parsers are held apart here: the constructor drops pieces it cannot use and closes the gap,
 * while StringToVersion keeps each piece in its position. Both tables compare all four parts, so
 * missing ones must come out as zero.
 */
#include "WIN/win_Version.h"

#include "THR/thr_Exception.h"
#include "THR/thr_Stack.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using Parts_t = std::array<std::uint16_t, 4>;

Parts_t PartsOf(const win::Version_t& v)
{
    return {v.Major(), v.Minor(), v.Build(), v.Revision()};
}

struct VersionCase_t
{
    std::wstring text;
    Parts_t parts;
};

TEST(Version, ParsesDottedText)
{
    // Unusable pieces are skipped, not read as zero: in "70000.1" the first exceeds 65535, so 1
    // becomes the major number. The same happens to empty pieces, "x", "-1" and digits outside
    // ASCII.
    const VersionCase_t cases[] = {
        {L"2.3.0.1", {2, 3, 0, 1}},
        {L"2.3", {2, 3, 0, 0}},
        {L"2.3.0.7 Beta", {2, 3, 0, 7}},
        {L"4..5", {4, 5, 0, 0}},
        {L".4.", {4, 0, 0, 0}},
        {L"70000.1", {1, 0, 0, 0}},
        {L"1.x.3", {1, 3, 0, 0}},
        {L"1.2.3.4.5", {1, 2, 3, 4}},
        {L" 7. 8", {7, 8, 0, 0}},
        {L"65535.0", {65535, 0, 0, 0}},
        {L"-1.2", {2, 0, 0, 0}},
        {L"1.\u0663.\U0001D7D8.2", {1, 2, 0, 0}},
        {L"", {0, 0, 0, 0}},
    };
    for (const VersionCase_t& c : cases)
        EXPECT_EQ(PartsOf(win::Version_t(c.text)), c.parts) << c.text;
    EXPECT_EQ(PartsOf(win::Version_t()), (Parts_t{0, 0, 0, 0}));
}

TEST(Version, TextForms)
{
    EXPECT_EQ(win::Version_t(L"2.3.0.1").Str(), L"2.3.0.1");
    EXPECT_EQ(win::Version_t(L"2.3").Str(), L"2.3.0.0");
    EXPECT_EQ(win::Version_t(L"02.003").Str(), L"2.3.0.0");
    EXPECT_EQ(win::Version_t(L"2.3.9").MajorMinorString(), L"2.3");
    // The minor number is padded to two digits, which keeps 3.5 ("3.05") distinct from 3.10.
    EXPECT_EQ(win::Version_t(L"3.5").DeviceString(), L"3.05");
    EXPECT_EQ(win::Version_t(L"3.10").DeviceString(), L"3.10");
    EXPECT_EQ(win::Version_t(L"3.123").DeviceString(), L"3.123");
    EXPECT_EQ(win::Version_t(L"3").DeviceString(), L"3.00");
}

TEST(Version, OrdersPartByPart)
{
    const win::Version_t a(L"2.3.0.9");
    const win::Version_t b(L"2.3.1.0");
    EXPECT_TRUE(a.LessThan(b));
    EXPECT_FALSE(b.LessThan(a));
    EXPECT_FALSE(a.LessThan(a));
    // No part carries into the next, so the largest minor number still stays below the next major.
    EXPECT_TRUE(win::Version_t(L"9.65535").LessThan(win::Version_t(L"10")));
}

TEST(Version, TravelsOnTheStackAsFourShorts)
{
    thr::Stack_t stack;
    // The extra byte lies under the version: size 9 is 1 + 4 * 2, and the pop must leave it
    // behind.
    stack << std::uint8_t{9};
    stack << win::Version_t(L"1.2.3.4");
    EXPECT_EQ(stack.Size(), 9u);
    win::Version_t popped;
    stack >> popped;
    EXPECT_EQ(PartsOf(popped), (Parts_t{1, 2, 3, 4}));
    EXPECT_EQ(stack.Bytes(), std::vector<std::uint8_t>{9});

    // Major travels last, so it is the first to come off.
    thr::Stack_t raw;
    raw << std::uint16_t{4} << std::uint16_t{3} << std::uint16_t{2} << std::uint16_t{1};
    raw >> popped;
    EXPECT_EQ(PartsOf(popped), (Parts_t{1, 2, 3, 4}));
}

TEST(Version, PopFromAShortStackThrowsAndKeepsTheVersion)
{
    thr::Stack_t stack;
    // Two shorts are half a version. Pop must not assign the parts it could read before it knows
    // that all four are there.
    stack << std::uint16_t{7} << std::uint16_t{8};
    win::Version_t version(L"5.6.7.8");
    EXPECT_THROW(version.Pop(stack), thr::BadStackException_t);
    EXPECT_EQ(PartsOf(version), (Parts_t{5, 6, 7, 8}));
}

TEST(Version, StringToVersionReadsTheFirstFourPieces)
{
    // Here a bad piece counts as 0 in its place, and numbers are cut to 16 bits: 70000 - 65536 =
    // 4464, and -1 becomes 65535. The last row gives 65535 instead of its own low bits, 59391, so
    // the value is capped before the cut.
    const VersionCase_t cases[] = {
        {L"2.3", {2, 3, 0, 0}},
        {L"1.2.3.4.5", {1, 2, 3, 4}},
        {L"", {0, 0, 0, 0}},
        {L"4..5", {4, 0, 5, 0}},
        {L"1.x.3", {1, 0, 3, 0}},
        {L" 7b.+8", {7, 8, 0, 0}},
        {L"70000", {4464, 0, 0, 0}},
        {L"-1", {65535, 0, 0, 0}},
        {L"99999999999", {65535, 0, 0, 0}},
    };
    for (const VersionCase_t& c : cases)
        EXPECT_EQ(PartsOf(win::StringToVersion(c.text)), c.parts) << c.text;
}
} // namespace
