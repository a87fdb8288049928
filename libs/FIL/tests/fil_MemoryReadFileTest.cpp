#include "FIL/fil_MemoryReadFile.h"

#include "FIL/fil_CachedReadFile.h"
#include "FIL/fil_Exception.h"
#include "FIL/fil_File.h"
#include "fil_TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

namespace
{
using fil::MemoryReadFile_t;
constexpr std::uint64_t gcChunk = MemoryReadFile_t::gcChunkSize;

// A small file and one held in huge pages (2 MiB and more), whose memory is rounded up; each
// read from its descriptor and served over another open file (through its clone).
TEST(MemoryReadFile, ReadsAsAPlainFileDoesAtRandomPlaces)
{
    for (const std::uint64_t size : {3 * gcChunk + 123, (std::uint64_t{2} << 20) + gcChunk + 123})
        for (const bool served : {false, true})
        {
            TestFolder_t folder;
            const std::wstring path = folder.MakeFile("a.bin", size);
            glo::SmartPtr_t<fil::FileIntf_t> memory =
                served ? fil::ServeFromMemory(
                             glo::SmartPtr_t<fil::FileIntf_t>(new fil::File_t(
                                 path, fil::FileIntf_t::eRead, fil::FileIntf_t::eShareNone)),
                             path)
                       : fil::OpenMemoryReadFile(path);
            ASSERT_NE(dynamic_cast<MemoryReadFile_t*>(memory.Get()), nullptr);
            if (served)
                memory = memory->CloneForRead();
            fil::File_t plain(path, fil::FileIntf_t::eRead, fil::FileIntf_t::eShareNone);
            ASSERT_EQ(memory->Size(), plain.Size());
            std::mt19937 random(7);
            std::uniform_int_distribution<std::uint64_t> position(0, size);
            std::uniform_int_distribution<std::uint64_t> length(0, 2 * gcChunk);
            for (int i = 0; i < 300; ++i)
            {
                const std::uint64_t at = i == 0 ? size - 10 : position(random);
                const std::uint64_t n = length(random);
                std::vector<unsigned char> expected(n), actual(n);
                ASSERT_EQ(memory->ReadAt(at, actual.data(), n),
                          plain.ReadAt(at, expected.data(), n))
                    << size << " " << at << " " << n;
                ASSERT_EQ(actual, expected) << size << " " << at << " " << n;
                ASSERT_EQ(memory->CurrentPosition(), plain.CurrentPosition());
            }
        }
}

TEST(MemoryReadFile, ServesTheWholeChunkAroundThePositionAndNothingAtTheEnd)
{
    TestFolder_t folder;
    const std::uint64_t size = gcChunk + 10;
    glo::SmartPtr_t<fil::FileIntf_t> file = fil::OpenMemoryReadFile(folder.MakeFile("a", size));
    const unsigned char* data = nullptr;
    std::uint32_t before = 0;
    struct Case_t
    {
        std::uint64_t at;
        std::uint32_t available, before;
    } const cases[] = {
        {0, gcChunk, 1}, {gcChunk - 1, 1, gcChunk}, {gcChunk, 10, 1}, {size - 1, 1, 10}};
    for (const Case_t& c : cases)
    {
        file->AbsoluteSeek(c.at);
        ASSERT_EQ(file->GetBuffer(&data, &before), c.available) << c.at;
        EXPECT_EQ(before, c.before) << c.at;
        EXPECT_EQ(*data, TestFolder_t::Byte(c.at)) << c.at;
    }
    file->AbsoluteSeek(size);
    EXPECT_EQ(file->GetBuffer(&data, &before), 0u);
    EXPECT_EQ(data, nullptr);
    unsigned char byte = 0;
    EXPECT_EQ(file->Read(&byte, 1), 0u);
    EXPECT_THROW(file->AbsoluteSeek(size + 1), fil::BadFilePosition_t);
    EXPECT_THROW(file->RelativeSeek(1), fil::FileError_t);
    EXPECT_EQ(file->RelativeSeek(-static_cast<std::int64_t>(size)), 0u);
    EXPECT_THROW(file->RelativeSeek(-1), fil::FileError_t);
}

// A truncated file fails the reads of chunks not read yet (no SIGBUS, as a mapping would
// raise); the chunks already read still serve. A replaced file reads on as the one opened.
TEST(MemoryReadFile, FailsOnAFileShrunkWhileOpenAndReadsOnAReplacedOne)
{
    TestFolder_t folder;
    const std::wstring path = folder.MakeFile("a.bin", 3 * gcChunk);
    glo::SmartPtr_t<fil::FileIntf_t> file = fil::OpenMemoryReadFile(path);
    unsigned char byte = 0;
    ASSERT_EQ(file->ReadAt(5, &byte, 1), 1u);
    std::filesystem::resize_file(folder.Path("a.bin"), gcChunk + 1);

    std::vector<unsigned char> bytes(gcChunk);
    EXPECT_THROW(file->ReadAt(gcChunk, bytes.data(), 2), fil::FileError_t);
    EXPECT_EQ(file->CurrentPosition(), gcChunk);
    const unsigned char* data = nullptr;
    file->AbsoluteSeek(2 * gcChunk);
    EXPECT_EQ(file->GetBuffer(&data, nullptr), 0u);
    EXPECT_EQ(data, nullptr);
    ASSERT_EQ(file->ReadAt(0, bytes.data(), 10), 10u);
    EXPECT_EQ(bytes[9], TestFolder_t::Byte(9));

    const std::wstring replaced = folder.MakeFile("b.bin", 100);
    glo::SmartPtr_t<fil::FileIntf_t> old = fil::OpenMemoryReadFile(replaced);
    std::filesystem::rename(folder.Path("b.bin"), folder.Path("old"));
    folder.Write("b.bin", std::string(200, 'x'));
    ASSERT_EQ(old->ReadAt(99, &byte, 1), 1u);
    EXPECT_EQ(byte, TestFolder_t::Byte(99));
    glo::SmartPtr_t<fil::FileIntf_t> clone = old->CloneForRead();
    EXPECT_EQ(clone->Size(), 100u);
    ASSERT_EQ(clone->ReadAt(50, &byte, 1), 1u);
    EXPECT_EQ(byte, TestFolder_t::Byte(50));
    EXPECT_EQ(old->CurrentPosition(), 100u);
}

TEST(MemoryReadFile, OpensRegularFilesOnlyNeverThroughALink)
{
    TestFolder_t folder;
    const std::wstring path = folder.MakeFile("a.bin", 10);
    std::filesystem::create_symlink(folder.Path("a.bin"), folder.Path("link"));
    std::filesystem::create_directory(folder.Path("folder"));
    EXPECT_THROW(fil::OpenMemoryReadFile(folder.WPath("link")), fil::FileNotFound_t);
    EXPECT_THROW(fil::OpenMemoryReadFile(folder.WPath("folder")), fil::FileNotFound_t);
    EXPECT_THROW(fil::OpenMemoryReadFile(folder.WPath("none")), fil::FileNotFound_t);
    EXPECT_THROW(fil::OpenMemoryReadFile(L"/dev/null"), fil::FileNotFound_t);
    EXPECT_EQ(fil::OpenMemoryReadFile(path)->Size(), 10u);
}

// Above the bound the paged read cache serves (a sparse file: no disk is used).
TEST(MemoryReadFile, LeavesFilesAboveItsBoundToThePagedCache)
{
    TestFolder_t folder;
    const std::wstring path = folder.MakeFile("big", 4);
    std::filesystem::resize_file(folder.Path("big"), MemoryReadFile_t::gcMaxSize + 1);
    glo::SmartPtr_t<fil::FileIntf_t> big = fil::OpenMemoryReadFile(path);
    EXPECT_NE(dynamic_cast<fil::CachedReadFile_t*>(big.Get()), nullptr);
    EXPECT_EQ(big->Size(), MemoryReadFile_t::gcMaxSize + 1);
    unsigned char bytes[2] = {};
    ASSERT_EQ(big->ReadAt(3, bytes, 2), 2u);
    EXPECT_EQ(bytes[0], TestFolder_t::Byte(3));
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(fil::ServeFromMemory(big, path).Get(), big.Get());
}

// A source that comes up short fails the chunk, as a shrunk file does; so does a closed file.
TEST(MemoryReadFile, FailsAChunkItsSourceCannotReadWhole)
{
    TestFolder_t folder;
    const std::wstring path = folder.MakeFile("a.bin", 2 * gcChunk);
    glo::SmartPtr_t<fil::FileIntf_t> source(
        new fil::File_t(path, fil::FileIntf_t::eRead, fil::FileIntf_t::eShareNone));
    glo::SmartPtr_t<fil::FileIntf_t> file = fil::ServeFromMemory(source, path);
    unsigned char byte = 0;
    ASSERT_EQ(file->ReadAt(1, &byte, 1), 1u);
    std::filesystem::resize_file(folder.Path("a.bin"), gcChunk + 1);
    EXPECT_THROW(file->ReadAt(gcChunk, &byte, 1), fil::FileError_t);
    ASSERT_EQ(file->ReadAt(2, &byte, 1), 1u);
    EXPECT_EQ(byte, TestFolder_t::Byte(2));
    file->Close();
    EXPECT_FALSE(file->IsOpen());
    EXPECT_THROW(file->ReadAt(0, &byte, 1), fil::FileError_t);
}
} // namespace
