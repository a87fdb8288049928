#include "BIN/bin_CacheTransform.h"
#include "BIN/bin_EncryptedFileInStream.h"
#include "BIN/bin_EncryptedFileOutStream.h"
#include "bin_TestBytes.h"
#include "bin_TestFolder.h"

#include <gtest/gtest.h>

using bin::ios;

namespace
{

Bytes_t Pattern(std::size_t n)
{
    Bytes_t bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<unsigned char>(i * 31 + i / 256);
    return bytes;
}
} // namespace

TEST(EncryptedFileStream, WritesWholeBlocksAsDataArrivesAndReadsEveryByteBack)
{
    TestFolder_t folder;
    const Bytes_t data = Pattern(50000);
    bin::EncryptedFileOutStream_t out(folder.Path("cache"), fil::FileIntf_t::eShareNone);
    out.write(data.data(), 30000);
    EXPECT_EQ(out.size(), 20480u);
    out.write(data.data() + 30000, 20000);
    EXPECT_EQ(out.size(), 40960u);
    out.close();
    EXPECT_EQ(out.rdstate(), ios::gcGood);

    const Bytes_t stored = folder.Contents("cache");
    ASSERT_EQ(stored.size(), 50000u);
    for (std::size_t i = 0; i < stored.size(); ++i)
        ASSERT_EQ(static_cast<unsigned char>(stored[i] + bin::detail::gcCacheObfuscationByte),
                  data[i])
            << i;

    bin::EncryptedFileInStream_t in(folder.Path("cache"), fil::FileIntf_t::eShareNone);
    EXPECT_EQ(in.RemainingSize(), 50000u);
    Bytes_t read(50000);
    in.BinInput(read.data(), 12345);
    in.BinInput(read.data() + 12345, 50000 - 12345);
    EXPECT_EQ(read, data);
    EXPECT_EQ(in.rdstate(), ios::gcEnd);
    unsigned char more = 0;
    in >> more;
    EXPECT_TRUE(in.fail());
}

TEST(EncryptedFileStream, DestructionWritesTheLastBlockAndEveryByteValueSurvives)
{
    TestFolder_t folder;
    Bytes_t data(256);
    for (int i = 0; i < 256; ++i)
        data[i] = static_cast<unsigned char>(i);
    {
        bin::EncryptedFileOutStream_t out(folder.Path("cache"), fil::FileIntf_t::eShareNone);
        out.write(data.data(), 256);
    }
    bin::EncryptedFileInStream_t in(folder.Path("cache"), fil::FileIntf_t::eShareNone);
    Bytes_t read(256);
    in.BinInput(read.data(), 256);
    EXPECT_EQ(read, data);
}

TEST(EncryptedFileStream, NothingWrittenGivesAnEmptyFile)
{
    TestFolder_t folder;
    bin::EncryptedFileOutStream_t out(folder.Path("cache"), fil::FileIntf_t::eShareNone);
    out.close();
    EXPECT_TRUE(folder.Contents("cache").empty());
    bin::EncryptedFileInStream_t in(folder.Path("cache"), fil::FileIntf_t::eShareNone);
    std::string text;
    in >> text;
    EXPECT_TRUE(in.fail());
}

TEST(EncryptedFileStream, ATextIsReadAcrossABlockBoundary)
{
    TestFolder_t folder;
    {
        bin::EncryptedFileOutStream_t out(folder.Path("cache"), fil::FileIntf_t::eShareNone);
        out.fill('x', 20470);
        out << std::string("boundary-crossing") << std::string("tail");
    }
    bin::EncryptedFileInStream_t in(folder.Path("cache"), fil::FileIntf_t::eShareNone);
    Bytes_t skip(20470);
    in.BinInput(skip.data(), 20470);
    std::string first;
    std::string second;
    in >> first >> second;
    EXPECT_EQ(first, "boundary-crossing");
    EXPECT_EQ(second, "tail");
    EXPECT_FALSE(in.fail());
    in >> first;
    EXPECT_TRUE(in.fail());
}

TEST(EncryptedFileStream, AShortReadKeepsTheBytesCopiedAndFails)
{
    TestFolder_t folder;
    {
        bin::EncryptedFileOutStream_t out(folder.Path("cache"), fil::FileIntf_t::eShareNone);
        out << std::uint32_t{0x04030201} << std::uint16_t{0x0605};
    }
    bin::EncryptedFileInStream_t in(folder.Path("cache"), fil::FileIntf_t::eShareNone);
    std::uint32_t value = 0;
    in >> value;
    EXPECT_EQ(value, 0x04030201u);
    unsigned char bytes[4] = {0, 0, 0, 0};
    in.BinInput(bytes, 4);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(bytes[0], 0x05);
    EXPECT_EQ(bytes[1], 0x06);
}
