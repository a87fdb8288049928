#include "ODB/core/odb_Links.h"

#include "ODB/core/tests/odb_TestDocument.h"

#include <gtest/gtest.h>

namespace
{
using namespace odb::test;
using Links = std::vector<std::wstring>;

TEST(Links, FormsByDataVersion)
{
    const struct
    {
        Links links;
        std::uint16_t version;
        Bytes_t stored;
        Links read;
    } cases[] = {
        {{L"a", L"b"}, 105, {}, {}},
        {{L"a", L"b"}, 107, LeBytes_t().CText("a").Vector(), {L"a"}},
        {{}, 107, LeBytes_t().CText("").Vector(), {}},
        {{L"a", L"b"}, 109, LeBytes_t().U32(2).CText("a").CText("b").Vector(), {L"a", L"b"}},
        {{L"a", L"a"}, 182, LeBytes_t().U32(2).CText("a").CText("a").Vector(), {L"a", L"a"}},
        {{}, 182, LeBytes_t().U32(0).Vector(), {}},
    };
    for (const auto& c : cases)
    {
        const odb::Links_t links(c.links);
        EXPECT_EQ(Written(links, c.version), c.stored) << c.version;
        odb::Links_t read(Links{L"old"});
        EXPECT_TRUE(ReadWhole(read, c.stored, c.version)) << c.version;
        EXPECT_EQ(read.Vector(), c.read) << c.version;
    }
}

TEST(Links, DamagedListKeepsTarget)
{
    const odb::Links_t old(Links{L"old"});
    const auto unchanged = [&old](const odb::Links_t& links) { return links == old; };
    ExpectCutBodiesFail<odb::Links_t>(odb::Links_t(Links{L"a", L"bc"}), old, 182, unchanged);
    ExpectCutBodiesFail<odb::Links_t>(odb::Links_t(Links{L"abc"}), old, 107, unchanged);

    // A count far beyond the bytes fails before anything is reserved.
    for (const std::uint32_t count : {3u, 0xFFFFFFFFu})
    {
        odb::Links_t read = old;
        EXPECT_FALSE(ReadWhole(read, LeBytes_t().U32(count).CText("a").CText("b").Vector(), 182));
        EXPECT_TRUE(unchanged(read)) << count;
    }
}
} // namespace
