/*
 * Checks the paged read cache against files of known content, where TestFolder_t::Byte gives the
 * byte expected at an offset. Some tests compare results and positions with a plain file or with
 * worked numbers. Others install a CountingStdio_t before they open the file, to count the bytes
 * that reach it or to make reads fail from an offset on.
 */
#include "FIL/fil_CachedReadFile.h"

#include "FIL/fil_Exception.h"
#include "FIL/fil_File.h"
#include "fil_CountingStdio.h"
#include "fil_TestFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
using fil::CachedReadFile_t;

// The fixed seed repeats the same 500 reads on each run. Positions include the size itself, and
// lengths run from 0 to three pages, as many as this cache holds, so reads fall within a page,
// across pages and over the end.
TEST(CachedReadFile, ReadsAsAPlainFileDoesAtRandomPlaces)
{
    TestFolder_t folder;
    const std::wstring path = folder.MakeFile("a.bin", 3 * 4096 * 5 + 123);
    CachedReadFile_t cached(path, 3);
    fil::File_t plain(path, fil::FileIntf_t::eRead, fil::FileIntf_t::eShareNone);
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint64_t> position(0, cached.Size());
    std::uniform_int_distribution<std::uint64_t> length(0, 3 * 4096);
    for (int i = 0; i < 500; ++i)
    {
        const std::uint64_t at = position(random);
        const std::uint64_t n = length(random);
        std::vector<unsigned char> expected(n), actual(n);
        ASSERT_EQ(cached.ReadAt(at, actual.data(), n), plain.ReadAt(at, expected.data(), n))
            << at << " " << n;
        ASSERT_EQ(actual, expected) << at << " " << n;
        ASSERT_EQ(cached.CurrentPosition(), plain.CurrentPosition());
    }
}

TEST(CachedReadFile, ReadsAcrossPagesAndStopsAtTheEnd)
{
    TestFolder_t folder;
    CachedReadFile_t file(folder.MakeFile("a.bin", 10000), 12);
    EXPECT_EQ(file.Size(), 10000u);
    unsigned char buffer[100];
    // The read crosses a page boundary: bytes 4090 to 4095 fill buffer[0] to buffer[5], and
    // buffer[6] is the first byte of the second page.
    EXPECT_EQ(file.ReadAt(4090, buffer, 100), 100u);
    EXPECT_EQ(buffer[5], TestFolder_t::Byte(4095));
    EXPECT_EQ(buffer[6], TestFolder_t::Byte(4096));
    EXPECT_EQ(file.CurrentPosition(), 4190u);

    EXPECT_EQ(file.ReadAt(9950, buffer, 100), 50u);
    EXPECT_EQ(buffer[49], TestFolder_t::Byte(9999));
    EXPECT_EQ(file.Read(buffer, 100), 0u);
    EXPECT_EQ(file.ReadAt(10000, buffer, 100), 0u);
    EXPECT_EQ(file.ReadAt(123, buffer, 0), 0u);
    EXPECT_EQ(file.CurrentPosition(), 123u);
}

TEST(CachedReadFile, GetBufferServesThePageAroundThePosition)
{
    TestFolder_t folder;
    CachedReadFile_t file(folder.MakeFile("a.bin", 10000), 12);
    const unsigned char* data = nullptr;
    std::uint32_t before = 0;
    file.AbsoluteSeek(9990);
    EXPECT_EQ(file.GetBuffer(&data, &before), 10u);
    // The last page starts at 8192, so 9990 is its byte 1798, and the count up to and including it
    // is 1799.
    EXPECT_EQ(before, 1799u);
    EXPECT_EQ(data[0], TestFolder_t::Byte(9990));
    file.AbsoluteSeek(10000);
    EXPECT_EQ(file.GetBuffer(&data, &before), 0u);
    EXPECT_EQ(data, nullptr);
}

TEST(CachedReadFile, PositionsOutsideTheFileThrow)
{
    TestFolder_t folder;
    const std::wstring path = folder.MakeFile("a.bin", 10000);
    CachedReadFile_t file(path, 12);
    unsigned char byte = 0;
    // Caught by hand rather than with EXPECT_THROW, so that the position and path in the exception
    // can be checked.
    try
    {
        file.ReadAt(10001, &byte, 1);
        FAIL();
    }
    catch (const fil::BadFilePosition_t& e)
    {
        EXPECT_EQ(e.Position(), 10001u);
        EXPECT_EQ(e.Path(), path);
    }
    file.AbsoluteSeek(100);
    // From 100, the first two offsets lead to -1 and 10001, each one step outside the file.
    // INT64_MIN has no positive counterpart in 64 bits, so a range check that simply negated it
    // would overflow.
    EXPECT_THROW(file.RelativeSeek(-101), fil::FileError_t);
    EXPECT_THROW(file.RelativeSeek(9901), fil::FileError_t);
    EXPECT_THROW(file.RelativeSeek(INT64_MIN), fil::FileError_t);
    EXPECT_EQ(file.RelativeSeek(9900), 10000u);
    EXPECT_EQ(file.RelativeSeek(-10000), 0u);
}

TEST(CachedReadFile, KeepsTheMostRecentlyUsedPages)
{
    TestFolder_t folder;
    const std::wstring path = folder.MakeFile("a.bin", 12 * 4096);
    const CountingStdio_t counting;
    std::vector<unsigned char> buffer(12 * 4096);
    // With 12 pages the whole file fits and the second pass reads nothing from disk. With 11,
    // reading in order drops each page just before it is needed again, so the second pass reads
    // everything anew.
    for (const auto& [pages, passesRead] : {std::pair{12, 1u}, std::pair{11, 2u}})
    {
        CachedReadFile_t file(path, pages);
        for (int pass = 0; pass < 2; ++pass)
        {
            file.AbsoluteSeek(0);
            for (std::size_t at = 0; at < buffer.size(); at += 1000)
                file.Read(buffer.data() + at, std::min<std::size_t>(1000, buffer.size() - at));
        }
        EXPECT_EQ(CountingStdio_t::sBytesRead, passesRead * buffer.size()) << pages << " pages";
    }
}

TEST(CachedReadFile, AFailedReadThrowsAfterTheBytesAlreadyCopied)
{
    TestFolder_t folder;
    const std::wstring path = folder.MakeFile("a.bin", 10000);
    const CountingStdio_t counting;
    CachedReadFile_t file(path, 12);
    // Set after the file is open, because opening resets the limit.
    CountingStdio_t::sFailFrom = 4096;
    unsigned char buffer[100];
    file.AbsoluteSeek(4090);
    EXPECT_THROW(file.Read(buffer, 100), fil::FileError_t);
    // The 6 bytes left in the first page were copied before the second page failed, so the
    // position has moved from 4090 to 4096.
    EXPECT_EQ(file.CurrentPosition(), 4096u);
    const unsigned char* data = nullptr;
    EXPECT_EQ(file.GetBuffer(&data, nullptr), 0u);
    EXPECT_EQ(data, nullptr);
    file.AbsoluteSeek(10);
    EXPECT_EQ(file.Read(buffer, 1), 1u);
}

// A read of a page or more goes to the file once for its own bytes, not through two pages.
TEST(CachedReadFile, ReadsOfAPageOrMoreGoStraightToTheFile)
{
    TestFolder_t folder;
    const std::wstring path = folder.MakeFile("a.bin", 10000);
    const CountingStdio_t counting;
    CachedReadFile_t file(path, 12);
    std::vector<unsigned char> buffer(4096);
    EXPECT_EQ(file.ReadAt(100, buffer.data(), buffer.size()), 4096u);
    EXPECT_EQ(buffer[0], TestFolder_t::Byte(100));
    EXPECT_EQ(buffer[4095], TestFolder_t::Byte(4195));
    // Going through the cache would have read two whole pages, 8192 bytes.
    EXPECT_EQ(CountingStdio_t::sBytesRead, 4096u);
    EXPECT_EQ(file.ReadAt(8000, buffer.data(), buffer.size()), 2000u);
    EXPECT_EQ(buffer[1999], TestFolder_t::Byte(9999));
    EXPECT_EQ(file.CurrentPosition(), 10000u);

    CountingStdio_t::sFailFrom = 4096;
    EXPECT_THROW(file.ReadAt(5000, buffer.data(), buffer.size()), fil::FileError_t);
    // The seek to 5000 has taken effect, but the failed read has not moved the position further.
    EXPECT_EQ(file.CurrentPosition(), 5000u);
}

TEST(CachedReadFile, OpensTheNameInTheFolderAndCopiesOpenAnew)
{
    TestFolder_t folder;
    folder.MakeFile("a.bin", 5000);
    CachedReadFile_t file(L"a.bin", folder.WPath(""));
    file.AbsoluteSeek(4999);
    const glo::SmartPtr_t<fil::FileIntf_t> clone = file.CloneForRead();
    EXPECT_EQ(clone->Size(), 5000u);
    EXPECT_EQ(clone->CurrentPosition(), 0u);
    // The original is closed before the clone reads, which shows that the clone does not depend on
    // it.
    file.Close();
    EXPECT_EQ(file.Size(), 0u);
    EXPECT_THROW(file.CurrentPosition(), fil::FileError_t);
    unsigned char byte = 0;
    EXPECT_EQ(clone->ReadAt(4999, &byte, 1), 1u);
    EXPECT_EQ(byte, TestFolder_t::Byte(4999));
    // A copy of a closed file is closed as well.
    EXPECT_FALSE(CachedReadFile_t(file).IsOpen());
}

TEST(CachedReadFile, AMissingFileIsNotFound)
{
    TestFolder_t folder;
    try
    {
        CachedReadFile_t file(folder.WPath("missing.bin"), 12);
        FAIL();
    }
    catch (const fil::FileNotFound_t& e)
    {
        EXPECT_EQ(e.Path(), folder.WPath("missing.bin"));
    }
}

TEST(CachedReadFileDeathTest, WritingIsAProgrammingError)
{
    TestFolder_t folder;
    CachedReadFile_t file(folder.MakeFile("a.bin", 10), 12);
    const unsigned char byte = 0;
    EXPECT_DEATH(file.Write(&byte, 1), "");
}
} // namespace
