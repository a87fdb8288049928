#include "BIN/bin_ofstream.h"
#include "bin_TestBytes.h"
#include "bin_TestFolder.h"

#include <gtest/gtest.h>

#include <cstdint>

using bin::ios;

namespace
{
}

TEST(OutputFileStream, WritesTypedValuesIntoANewFile)
{
    TestFolder_t folder;
    folder.MakeFile("f", Bytes_t(50, 7));
    bin::ofstream out(folder.Path("f"), fil::FileIntf_t::eShareNone);
    out << std::uint16_t{0x0102} << std::string("ab");
    out.close();
    EXPECT_EQ(out.rdstate(), ios::gcGood);
    EXPECT_EQ(folder.Contents("f"), (Bytes_t{0x02, 0x01, 'a', 'b', 0}));
}

TEST(OutputFileStream, ExpandsAtTheEndAndComesBack)
{
    TestFolder_t folder;
    bin::ofstream out(folder.Path("f"), fil::FileIntf_t::eShareNone);
    out.fill('x', 10);
    out.seekp(4);
    out.expand(16, 0);
    EXPECT_EQ(out.size(), 26u);
    EXPECT_EQ(out.tellp(), 4u);
    out << 'y';
    out.close();
    Bytes_t expected(10, 'x');
    expected[4] = 'y';
    expected.resize(26, 0);
    EXPECT_EQ(folder.Contents("f"), expected);
}

TEST(OutputFileStream, SeeksRelativeToADirection)
{
    TestFolder_t folder;
    bin::ofstream out(folder.Path("f"), fil::FileIntf_t::eShareNone);
    out.fill('x', 10);
    out.seekp(-2, std::ios_base::end);
    EXPECT_EQ(out.tellp(), 8u);
    out.seekp(-3, std::ios_base::cur);
    EXPECT_EQ(out.tellp(), 5u);
    out.seekp(3, std::ios_base::beg);
    EXPECT_EQ(out.tellp(), 3u);
    out.seekp(8, std::ios_base::cur);
    EXPECT_TRUE(out.fail());
    out.clear();
    EXPECT_EQ(out.tellp(), 3u);
    out.seekp(-4, std::ios_base::beg);
    EXPECT_TRUE(out.fail());
}

TEST(OutputFileStream, AFailedFinalWriteShowsAfterClose)
{
    bin::ofstream out(L"/dev/full", fil::FileIntf_t::eShareNone);
    ASSERT_TRUE(out.is_open());
    out.fill('x', 100);
    out.close();
    EXPECT_TRUE(out.bad());
}

TEST(OutputFileStream, AClosedStreamWritesNothingAndSetsNoBit)
{
    TestFolder_t folder;
    bin::ofstream out(folder.Path("missing/f"), fil::FileIntf_t::eShareNone);
    EXPECT_TRUE(out.bad());
    out.clear();
    out << std::int32_t{1};
    out.expand(4, 0);
    EXPECT_EQ(out.rdstate(), ios::gcGood);
    EXPECT_EQ(out.tellp(), ios::gcNoPosition);
}

TEST(OutputFileStream, TypedValuesOverManyBlocksLandInOrder)
{
    // 100,000 values, six blocks' worth, with the position asked and a value patched behind
    // on the way.
    TestFolder_t folder;
    bin::ofstream out(folder.Path("f"), fil::FileIntf_t::eShareNone);
    Bytes_t expected;
    for (std::uint32_t i = 0; i < 100000; ++i)
    {
        out << i;
        const auto* bytes = reinterpret_cast<const unsigned char*>(&i);
        expected.insert(expected.end(), bytes, bytes + sizeof i);
        if (i % 9999 == 0)
        {
            ASSERT_EQ(out.tellp(), expected.size());
        }
    }
    out.seekp(6);
    out << std::uint8_t{0xEE};
    expected[6] = 0xEE;
    out.close();
    EXPECT_EQ(out.rdstate(), ios::gcGood);
    EXPECT_EQ(folder.Contents("f"), expected);
}
