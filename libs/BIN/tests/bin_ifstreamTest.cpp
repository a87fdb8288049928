#include "BIN/bin_ifstream.h"
#include "FIL/fil_Exception.h"
#include "bin_TestBytes.h"
#include "bin_TestFolder.h"

#include <gtest/gtest.h>

using bin::ios;

namespace
{
}

TEST(InputFileStream, AMissingFileOrAFolderMakesTheStreamBad)
{
    TestFolder_t folder;
    for (const std::wstring& path : {folder.Path("missing"), folder.Path("")})
    {
        SCOPED_TRACE(path);
        bin::ifstream in(path, fil::FileIntf_t::eShareNone);
        EXPECT_TRUE(in.bad());
        EXPECT_FALSE(in.is_open());
        std::int32_t value = 3;
        in >> value;
        EXPECT_EQ(in.rdstate(), ios::gcBad | ios::gcFail);
        EXPECT_EQ(value, 3);
        char buffer[4];
        in.read(buffer, 4);
        EXPECT_EQ(in.gcount(), 0u);
        EXPECT_THROW(in.RemainingSize(), fil::FileError_t);
    }
}

TEST(InputFileStream, AnEmptyFileIsAtItsEndAtOnce)
{
    TestFolder_t folder;
    bin::ifstream in(folder.MakeFile("empty", {}), fil::FileIntf_t::eShareNone);
    EXPECT_EQ(in.rdstate(), ios::gcEnd);
    unsigned char byte = 0;
    in >> byte;
    EXPECT_TRUE(in.fail());
}

TEST(InputFileStream, ReadsTypedValuesAndSetsTheEndBitOnTheLastByte)
{
    TestFolder_t folder;
    bin::ifstream in(folder.MakeFile("f", {0x01, 0x00, 0x00, 0x00, 0x34, 0x12, 'h', 'i', 0x00}),
                     fil::FileIntf_t::eShareNone);
    EXPECT_EQ(in.size(), 9u);
    std::uint32_t u32 = 0;
    std::uint16_t u16 = 0;
    in >> u32;
    EXPECT_EQ(in.RemainingSize(), 5u);
    EXPECT_EQ(in.peek(), 0x34);
    in >> u16;
    EXPECT_EQ(u32, 1u);
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(in.tellg(), 6u);

    char nothing = 0;
    in.BinInput(&nothing, 0);
    EXPECT_TRUE(in.fail());
    in.clear();

    std::string text;
    in >> text;
    EXPECT_EQ(text, "hi");
    EXPECT_EQ(in.rdstate(), ios::gcEnd);
    EXPECT_EQ(in.peek(), -1);
}

TEST(InputFileStream, ATextWithoutTerminatorFails)
{
    TestFolder_t folder;
    bin::ifstream in(folder.MakeFile("f", BytesOf("AB")), fil::FileIntf_t::eShareNone);
    std::string text = "old";
    in >> text;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(text, "old");
}

TEST(InputFileStream, SeekingSetsAndClearsTheEndBit)
{
    TestFolder_t folder;
    bin::ifstream in(folder.MakeFile("f", Bytes_t(10, 1)), fil::FileIntf_t::eShareNone);
    in.seekg(10);
    EXPECT_EQ(in.rdstate(), ios::gcEnd);
    in.seekg(0);
    EXPECT_EQ(in.rdstate(), ios::gcGood);
    in.seekg(11);
    EXPECT_TRUE(in.fail());
    in.clear();
    in.ignore(4);
    EXPECT_EQ(in.tellg(), 4u);
    in.ignore(100);
    EXPECT_EQ(in.rdstate(), ios::gcEnd);
    in.ignore(1);
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(in.tellg(), ios::gcNoPosition);
    in.close();
    EXPECT_EQ(in.rdstate(), ios::gcGood);
}

TEST(InputFileStream, AReadBeyondTheEndFailsWithoutReading)
{
    TestFolder_t folder;
    bin::ifstream in(folder.MakeFile("f", {1, 2, 3}), fil::FileIntf_t::eShareNone);
    std::int32_t value = 9;
    in >> value;
    EXPECT_TRUE(in.fail());
    EXPECT_FALSE(in.bad());
    EXPECT_EQ(value, 9);
    in.clear();
    EXPECT_EQ(in.tellg(), 0u);
}
