#include "BIN/bin_fstream.h"
#include "bin_TestBytes.h"
#include "bin_TestFolder.h"

#include <gtest/gtest.h>

using bin::ios;
using std::ios_base;

namespace
{
}

TEST(ReadWriteFileStream, OpenModesMapToTheFileModes)
{
    struct Case_t
    {
        ios_base::openmode mode;
        bool opens;
        std::size_t sizeAfter; // of an existing 10-byte file
    };
    const Case_t cases[] = {
        {ios_base::in, true, 10},
        {ios_base::out, true, 0},
        {ios_base::out | ios_base::trunc | ios_base::binary, true, 0},
        {ios_base::out | ios_base::app, true, 10},
        {ios_base::in | ios_base::out, true, 10},
        {ios_base::in | ios_base::out | ios_base::trunc, true, 0},
        {ios_base::in | ios_base::out | ios_base::app, true, 10},
        {ios_base::trunc, false, 10},
        {ios_base::app, false, 10},
    };
    for (const Case_t& c : cases)
    {
        TestFolder_t folder;
        bin::fstream stream(folder.MakeFile("f", Bytes_t(10, 1)), c.mode,
                            fil::FileIntf_t::eShareNone);
        EXPECT_EQ(stream.isopen(), c.opens) << c.mode;
        EXPECT_EQ(stream.bad(), !c.opens) << c.mode;
        stream.close();
        EXPECT_EQ(folder.Contents("f").size(), c.sizeAfter) << c.mode;
    }

    TestFolder_t folder;
    bin::fstream missing(folder.Path("missing"), ios_base::in | ios_base::out,
                         fil::FileIntf_t::eShareNone);
    EXPECT_TRUE(missing.bad());
    bin::fstream empty(folder.MakeFile("empty", {}), ios_base::in | ios_base::out,
                       fil::FileIntf_t::eShareNone);
    EXPECT_EQ(empty.rdstate(), ios::gcEnd);
    bin::fstream atEnd(folder.MakeFile("g", Bytes_t(6, 2)),
                       ios_base::in | ios_base::out | ios_base::ate, fil::FileIntf_t::eShareNone);
    EXPECT_EQ(atEnd.tellg(), 6u);
    EXPECT_EQ(atEnd.tellp(), 6u);
}

TEST(ReadWriteFileStream, AWriteIsSeenByTheNextReadNotStaleReadAhead)
{
    TestFolder_t folder;
    bin::fstream stream(folder.MakeFile("f", Bytes_t(2000, 1)), ios_base::in | ios_base::out,
                        fil::FileIntf_t::eShareNone);
    std::uint32_t value = 0;
    stream >> value;
    EXPECT_EQ(value, 0x01010101u);
    stream << std::uint32_t{0xA1B2C3D4};
    stream.seekg(0);
    stream >> value;
    EXPECT_EQ(value, 0xA1B2C3D4u);
    EXPECT_EQ(stream.tellp(), 4u);
    EXPECT_EQ(stream.tellg(), 4u);

    // A long read goes straight to the file.
    Bytes_t rest(1996);
    stream.BinInput(rest.data(), 1996);
    EXPECT_EQ(rest, Bytes_t(1996, 1));
    EXPECT_EQ(stream.rdstate(), ios::gcEnd);

    // Growing the file past the read position clears the end bit.
    stream.seekp(2000);
    stream << std::string("tail");
    EXPECT_EQ(stream.rdstate(), ios::gcGood);
    std::string text;
    stream >> text;
    EXPECT_EQ(text, "tail");
    EXPECT_EQ(stream.rdstate(), ios::gcEnd);
}

TEST(ReadWriteFileStream, TextsAndSkipsGoThroughTheBlock)
{
    TestFolder_t folder;
    Bytes_t bytes(1020, 'a');
    bytes.push_back(0);
    const Bytes_t more = BytesOf("next");
    bytes.insert(bytes.end(), more.begin(), more.end());
    bin::fstream stream(folder.MakeFile("f", bytes), ios_base::in, fil::FileIntf_t::eShareNone);
    std::string text;
    stream >> text;
    EXPECT_EQ(text, std::string(1020, 'a'));
    EXPECT_EQ(stream.peek(), 'n');
    stream.ignore(2);
    EXPECT_EQ(stream.get(), 'x');
    stream >> text;
    EXPECT_TRUE(stream.fail());
    stream.clear();
    stream.seekg(-1, ios_base::end);
    EXPECT_EQ(stream.get(), 't');
    EXPECT_EQ(stream.rdstate(), ios::gcEnd);
}

TEST(ReadWriteFileStream, RelativeSeeksFailOutsideTheFile)
{
    TestFolder_t folder;
    bin::fstream stream(folder.MakeFile("f", Bytes_t(10, 0)), ios_base::in | ios_base::out,
                        fil::FileIntf_t::eShareNone);
    stream.seekp(-2, ios_base::end);
    EXPECT_EQ(stream.tellp(), 8u);
    stream.seekp(3, ios_base::cur);
    EXPECT_TRUE(stream.fail());
    stream.clear();
    EXPECT_EQ(stream.tellp(), 8u);
    stream.seekg(10, ios_base::beg);
    EXPECT_EQ(stream.rdstate(), ios::gcEnd);
    stream.seekg(-4, ios_base::cur);
    EXPECT_EQ(stream.rdstate(), ios::gcGood);
    EXPECT_EQ(stream.tellg(), 6u);
}

TEST(ReadWriteFileStream, ExpandsThroughItsOwnWrite)
{
    TestFolder_t folder;
    bin::fstream stream(folder.MakeFile("f", Bytes_t(10, 5)), ios_base::in | ios_base::out,
                        fil::FileIntf_t::eShareNone);
    stream.seekp(4);
    stream.expand(16, 0xEE);
    EXPECT_EQ(stream.size(), 26u);
    EXPECT_EQ(stream.tellp(), 4u);
    stream.close();
    Bytes_t expected(10, 5);
    expected.resize(26, 0xEE);
    EXPECT_EQ(folder.Contents("f"), expected);

    std::int32_t value = 4;
    stream >> value;
    stream << value;
    EXPECT_EQ(stream.rdstate(), ios::gcGood);
    EXPECT_EQ(value, 4);
}
