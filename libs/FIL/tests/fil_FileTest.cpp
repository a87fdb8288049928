#include "FIL/fil_File.h"

#include "FIL/fil_CachedReadFile.h"
#include "FIL/fil_Exception.h"
#include "FIL/fil_Path.h"
#include "FIL/fil_Stdio.h"
#include "fil_TestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

namespace
{
using fil::File_t;
using fil::FileIntf_t;

struct ModeCase_t
{
    FileIntf_t::OpenFor_t openFor;
    std::uint64_t size; // after opening an existing 100-byte file
    std::uint64_t position;
    std::uint64_t sizeAfterWrite; // after writing 10 bytes there
};

class FileModes : public testing::TestWithParam<ModeCase_t>
{
};

TEST_P(FileModes, OpenAnExistingFileAtTheRightPlaceAndWriteThere)
{
    const ModeCase_t c = GetParam();
    TestFolder_t folder;
    File_t file(folder.MakeFile("a.bin", 100), c.openFor, FileIntf_t::eShareNone);
    EXPECT_EQ(file.Size(), c.size);
    EXPECT_EQ(file.CurrentPosition(), c.position);
    if (c.openFor == FileIntf_t::eRead)
        return;
    const unsigned char data[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    file.Write(data, sizeof data);
    EXPECT_EQ(file.Size(), c.sizeAfterWrite);
    EXPECT_EQ(file.CurrentPosition(), c.position + 10);
    file.Close();
    EXPECT_EQ(std::filesystem::file_size(folder.Path("a.bin")), c.sizeAfterWrite);
}

std::string ModeName(const testing::TestParamInfo<ModeCase_t>& info)
{
    static const char* names[] = {"rb", "wb", "ab", "rpb", "wpb", "apb"};
    return names[info.param.openFor];
}

INSTANTIATE_TEST_SUITE_P(AllModes, FileModes,
                         testing::Values(ModeCase_t{FileIntf_t::eRead, 100, 0, 100},
                                         ModeCase_t{FileIntf_t::eWrite, 0, 0, 10},
                                         ModeCase_t{FileIntf_t::eAppend, 100, 100, 110},
                                         ModeCase_t{FileIntf_t::eReadWrite, 100, 0, 100},
                                         ModeCase_t{FileIntf_t::eReadWriteNew, 0, 0, 10},
                                         ModeCase_t{FileIntf_t::eReadAppend, 100, 100, 110}),
                         ModeName);

TEST(File, ReadsFewerBytesOnlyAtTheEnd)
{
    TestFolder_t folder;
    File_t empty(folder.MakeFile("empty.bin", 0), FileIntf_t::eRead, FileIntf_t::eShareNone);
    unsigned char buffer[10];
    EXPECT_EQ(empty.Size(), 0u);
    EXPECT_EQ(empty.Read(buffer, 10), 0u);

    File_t file(folder.MakeFile("a.bin", 100), FileIntf_t::eRead, FileIntf_t::eShareNone);
    EXPECT_EQ(file.ReadAt(95, buffer, 10), 5u);
    EXPECT_EQ(buffer[0], TestFolder_t::Byte(95));
    EXPECT_EQ(file.CurrentPosition(), 100u);
    EXPECT_EQ(file.Read(buffer, 10), 0u);
    EXPECT_EQ(file.ReadAt(3, buffer, 2), 2u);
    EXPECT_EQ(buffer[1], TestFolder_t::Byte(4));
}

TEST(File, SwitchesBetweenWritingAndReadingWithoutLosingBytes)
{
    TestFolder_t folder;
    File_t file(folder.MakeFile("a.bin", 20), FileIntf_t::eReadWrite, FileIntf_t::eShareNone);
    unsigned char buffer[4];
    ASSERT_EQ(file.Read(buffer, 4), 4u);
    const unsigned char data[3] = {0xA1, 0xA2, 0xA3};
    file.Write(data, 3);
    ASSERT_EQ(file.Read(buffer, 2), 2u);
    EXPECT_EQ(buffer[0], TestFolder_t::Byte(7));
    file.AbsoluteSeek(4);
    ASSERT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_EQ(buffer[2], 0xA3);
}

TEST(File, WritesAfterASeekBeyondTheEndExtendTheFile)
{
    TestFolder_t folder;
    File_t file(folder.WPath("a.bin"), FileIntf_t::eReadWriteNew, FileIntf_t::eShareNone);
    EXPECT_EQ(file.AbsoluteSeek(1000), 1000u);
    EXPECT_EQ(file.RelativeSeek(-500), 500u);
    EXPECT_EQ(file.RelativeSeek(500), 1000u);
    const unsigned char byte = 0x5A;
    file.Write(&byte, 1);
    EXPECT_EQ(file.Size(), 1001u);
    unsigned char read = 0xFF;
    EXPECT_EQ(file.ReadAt(10, &read, 1), 1u);
    EXPECT_EQ(read, 0);
}

TEST(File, WritesInTheAppendModesLandAtTheEnd)
{
    TestFolder_t folder;
    File_t file(folder.MakeFile("a.bin", 100), FileIntf_t::eReadAppend, FileIntf_t::eShareNone);
    file.AbsoluteSeek(10);
    const unsigned char data[5] = {};
    file.Write(data, 5);
    EXPECT_EQ(file.CurrentPosition(), 105u);
    EXPECT_EQ(file.Size(), 105u);
}

TEST(File, SeeksThatCannotBeMadeThrow)
{
    TestFolder_t folder;
    File_t file(folder.MakeFile("a.bin", 100), FileIntf_t::eRead, FileIntf_t::eShareNone);
    file.AbsoluteSeek(10);
    EXPECT_THROW(file.RelativeSeek(-11), fil::FileError_t);
    EXPECT_THROW(file.RelativeSeek(INT64_MIN), fil::FileError_t);
    EXPECT_EQ(file.CurrentPosition(), 10u);
    try
    {
        file.AbsoluteSeek(UINT64_MAX);
        FAIL();
    }
    catch (const fil::BadFilePosition_t& e)
    {
        EXPECT_EQ(e.Position(), UINT64_MAX);
        EXPECT_EQ(e.Path(), folder.WPath("a.bin"));
    }
}

TEST(File, GetBufferServesTheAlignedBlockAroundThePosition)
{
    TestFolder_t folder;
    File_t file(folder.MakeFile("a.bin", 2000), FileIntf_t::eReadWrite, FileIntf_t::eShareNone);
    const unsigned char* data = nullptr;
    std::uint32_t before = 0;
    file.AbsoluteSeek(515);
    EXPECT_EQ(file.GetBuffer(&data, &before), 509u);
    EXPECT_EQ(before, 4u);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data[0], TestFolder_t::Byte(515));
    EXPECT_EQ(data[-3], TestFolder_t::Byte(512));
    EXPECT_EQ(file.CurrentPosition(), 515u);

    const unsigned char changed = 0xEE;
    file.Write(&changed, 1);
    file.AbsoluteSeek(515);
    EXPECT_EQ(file.GetBuffer(&data, nullptr), 509u);
    EXPECT_EQ(data[0], 0xEE);

    file.AbsoluteSeek(1990);
    EXPECT_EQ(file.GetBuffer(&data, &before), 10u);
    EXPECT_EQ(data[9], TestFolder_t::Byte(1999));

    for (const std::uint64_t end : {2000u, 5000u})
    {
        SCOPED_TRACE(end);
        file.AbsoluteSeek(end);
        EXPECT_EQ(file.GetBuffer(&data, &before), 0u);
        EXPECT_EQ(data, nullptr);
    }
}

TEST(File, ClonesAreIndependentHandles)
{
    TestFolder_t folder;
    auto file = std::make_unique<File_t>(folder.MakeFile("a.bin", 100), FileIntf_t::eRead,
                                         FileIntf_t::eShareNone);
    file->AbsoluteSeek(50);
    const glo::SmartPtr_t<FileIntf_t> clone = file->CloneForRead();
    EXPECT_EQ(clone->CurrentPosition(), 0u);
    file.reset();
    unsigned char byte = 0;
    EXPECT_EQ(clone->ReadAt(99, &byte, 1), 1u);
    EXPECT_EQ(byte, TestFolder_t::Byte(99));
}

TEST(File, OpensTheNameInTheFolder)
{
    EXPECT_EQ(fil::PathInFolder(L"a.bin", L"/x"), L"/x/a.bin");
    EXPECT_EQ(fil::PathInFolder(L"a.bin", L"/x/"), L"/x/a.bin");
    EXPECT_EQ(fil::PathInFolder(L"a.bin", L"x\\"), L"x\\a.bin");
    EXPECT_EQ(fil::PathInFolder(L"a.bin", L""), L"a.bin");

    TestFolder_t folder;
    folder.MakeFile("a.bin", 3);
    const File_t file(L"a.bin", folder.WPath(""), FileIntf_t::eRead, FileIntf_t::eShareNone);
    EXPECT_EQ(file.Size(), 3u);
}

TEST(File, OpensPathsWithNonAsciiNamesAsUtf8)
{
    TestFolder_t folder;
    File_t file(folder.WPath("") + L"caf\u00e9.bin", FileIntf_t::eWrite, FileIntf_t::eShareNone);
    file.Close();
    EXPECT_TRUE(std::filesystem::exists(folder.Path("caf\xc3\xa9.bin")));
}

TEST(File, AMissingFileIsNotFoundAndLeavesTheHandleClosed)
{
    TestFolder_t folder;
    File_t file;
    for (const auto openFor : {FileIntf_t::eRead, FileIntf_t::eReadWrite})
    {
        SCOPED_TRACE(openFor);
        try
        {
            file.Open(folder.WPath("missing.bin"), openFor, FileIntf_t::eShareNone);
            FAIL();
        }
        catch (const fil::FileNotFound_t& e)
        {
            EXPECT_EQ(e.Path(), folder.WPath("missing.bin"));
            EXPECT_EQ(e.Reason(), folder.WPath("missing.bin"));
        }
        EXPECT_FALSE(file.IsOpen());
        EXPECT_TRUE(file.Name().empty());
    }
}

int gOpenErrno = 0;
std::FILE* FailingOpen(const char*, const char*)
{
    errno = gOpenErrno;
    return nullptr;
}

TEST(File, RefusedOpensGiveTheirOwnExceptions)
{
    TestFolder_t folder;
    const std::wstring path = folder.MakeFile("a.bin", 10);
    fil::detail::SetStdioOpener(FailingOpen);
    gOpenErrno = EACCES;
    EXPECT_THROW(File_t(path, FileIntf_t::eRead, FileIntf_t::eShareNone),
                 fil::FilePermissionError_t);
    gOpenErrno = EROFS;
    EXPECT_THROW(File_t(path, FileIntf_t::eWrite, FileIntf_t::eShareNone),
                 fil::FileWriteProtectError_t);
    gOpenErrno = EISDIR;
    EXPECT_THROW(File_t(path, FileIntf_t::eWrite, FileIntf_t::eShareNone), fil::FileNotFound_t);
    fil::detail::SetStdioOpener(nullptr);
}

TEST(File, AClosedFileThrowsWithAnEmptyPath)
{
    File_t file;
    unsigned char byte = 0;
    const unsigned char* data = nullptr;
    EXPECT_FALSE(file.IsOpen());
    for (const auto& call :
         std::initializer_list<std::function<void()>>{
             [&] { file.Size(); }, [&] { file.CurrentPosition(); }, [&] { file.Read(&byte, 1); },
             [&] { file.Write(&byte, 1); }, [&] { file.AbsoluteSeek(1); },
             [&] { file.RelativeSeek(1); }, [&] { file.GetBuffer(&data, nullptr); }})
    {
        try
        {
            call();
            FAIL();
        }
        catch (const fil::FileError_t& e)
        {
            EXPECT_TRUE(e.Path().empty());
        }
    }
    EXPECT_NO_THROW(file.Close());
}

TEST(File, FailedWritesAreReportedByWriteOrClose)
{
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    File_t small(L"/dev/full", FileIntf_t::eWrite, FileIntf_t::eShareNone);
    const std::vector<unsigned char> data(1 << 20);
    small.Write(data.data(), 10);
    EXPECT_THROW(small.Close(), fil::FileError_t);
    EXPECT_FALSE(small.IsOpen());

    File_t large(L"/dev/full", FileIntf_t::eWrite, FileIntf_t::eShareNone);
    EXPECT_THROW(large.Write(data.data(), data.size()), fil::FileError_t);
}

// A file taken over from a descriptor is named by the path given, and its clones read the
// file that was opened even after its name has gone to another.
TEST(File, AnAdoptedDescriptorIsReadAndClonedByTheFileNotTheName)
{
    TestFolder_t folder;
    folder.Write("a.bin", "first");
    File_t file;
    file.Open(::open(folder.Path("a.bin").c_str(), O_RDONLY), L"card/a.bin", FileIntf_t::eRead);
    fil::CachedReadFile_t cached;
    cached.Open(::open(folder.Path("a.bin").c_str(), O_RDONLY), L"card/a.bin");
    std::filesystem::rename(folder.Path("a.bin"), folder.Path("b.bin"));
    folder.Write("a.bin", "other");
    EXPECT_EQ(file.Name(), L"card/a.bin");
    const glo::SmartPtr_t<FileIntf_t> clones[] = {file.CloneForRead(), cached.CloneForRead()};
    for (const glo::SmartPtr_t<FileIntf_t>& clone : clones)
    {
        char bytes[5] = {};
        ASSERT_EQ(clone->Read(bytes, 5), 5U);
        EXPECT_EQ(std::string(bytes, 5), "first");
    }
    EXPECT_THROW(file.Open(-1, L"card/none", FileIntf_t::eRead), fil::FileError_t);
}
} // namespace
