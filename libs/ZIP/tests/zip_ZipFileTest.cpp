/*
 * Runs ZipFile_t against real files in a scratch folder and checks the bytes it leaves on disk. A
 * test writes sources, lists them with AddFile or AddDirectory, sets its options, and calls Zip(),
 * which does the checking and writing. ReadRawArchive then reads back names, data, methods, dates
 * and the archive comment, while failure cases look at exceptions and at what remains in the
 * folder. Recording monitors capture the order of progress calls and can also disturb or cancel a
 * run.
 */
#include "ZIP/zip_ZipFile.h"

#include "GLO/glo_String.h"
#include "GLO/glo_Time.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FileTimes.h"
#include "ZIP/tests/zip_TestSupport.h"
#include "ZIP/zip_Exception.h"
#include "ZIP/zip_Utilities.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zip
{
namespace
{
using test::ReadRawArchive;

class ZipFileTest : public ::testing::Test
{
protected:
    // Keeps the order of the entries in the archive, so a caller that expects no particular order
    // sorts the result first.
    std::vector<std::string> Names(const std::string& archive) const
    {
        std::vector<std::string> names;
        for (const test::ReadEntry_t& entry : ReadRawArchive(mFolder.Path(archive)).mEntries)
            names.push_back(entry.mName);
        return names;
    }

    // GoogleTest builds a new fixture for each test, so files written here by one test are not in
    // another's folder object.
    tst::ScratchFolder_t mFolder;
};

TEST_F(ZipFileTest, DirectoryEntriesFollowTheArchiveFolder)
{
    mFolder.Write("tree/a.txt", "a");
    mFolder.Write("tree/sub/b.txt", "bb");
    mFolder.Write("tree/sub/c.dat", "c");
    const struct
    {
        // The folder inside the archive, not the fixture's scratch folder of the same name.
        // "files" and "files/" must give the same prefix, and the pattern "*.TXT" must match a.txt
        // regardless of case while leaving out c.dat.
        const wchar_t* mFolder;
        const wchar_t* mPattern;
        std::vector<std::string> mNames;
    } cases[] = {
        {L"", L"*", {"a.txt", "sub/b.txt", "sub/c.dat"}},
        {L"files", L"*", {"files/a.txt", "files/sub/b.txt", "files/sub/c.dat"}},
        {L"files/", L"*.TXT", {"files/a.txt", "files/sub/b.txt"}},
    };
    for (const auto& c : cases)
    {
        ZipFile_t zip(mFolder.W("out.zip"));
        // Each pass writes the same out.zip, so without this the second would be refused with
        // FileAlreadyExistsException_t.
        zip.OverwriteIfFound(true);
        zip.AddDirectory(mFolder.W("tree/"), c.mFolder, c.mPattern);
        zip.Zip();
        auto names = Names("out.zip");
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.mNames) << glo::Utf8(c.mFolder);
    }
}

TEST_F(ZipFileTest, AFolderLinkLoopIsWalkedOnce)
{
    mFolder.Write("tree/a.txt", "a");
    mFolder.Write("tree/sub/b.txt", "b");
    // tree/sub/loop points back to tree, so a walk that followed it blindly would list a.txt again
    // under sub/loop/, and so on down.
    std::filesystem::create_directory_symlink(mFolder.Path("tree"), mFolder.Path("tree/sub/loop"));
    FileList_t files;
    GetAllFilesInDirectory(nullptr, files, mFolder.W("tree"), L"", L"*");
    EXPECT_EQ(files,
              (FileList_t{{mFolder.W("tree/a.txt"), L""}, {mFolder.W("tree/sub/b.txt"), L"sub/"}}));
}

TEST_F(ZipFileTest, OnlyTheFileNameIsPercentEncoded)
{
    mFolder.Write("x y.png", "png");
    ZipFile_t zip(mFolder.W("out.zip"));
    zip.AddFile(mFolder.W("x y.png"), L"images");
    zip.AddFile(mFolder.W("x y.png"), L"");
    zip.AddFile(test::Put(mFolder, "Zürich/Café ö.txt", "text"), L"Zürich/");
    zip.Zip();
    const test::ReadArchive_t archive = ReadRawArchive(mFolder.Path("out.zip"));
    EXPECT_EQ(archive.mComment, "Decode Filenames");
    ASSERT_EQ(archive.mEntries.size(), 3U);
    EXPECT_EQ(archive.mEntries[0].mName, "images/x%20y.png");
    EXPECT_EQ(archive.mEntries[1].mName, "x%20y.png");
    // The folder keeps its raw UTF-8 "ü", while in the file name é becomes its bytes C3 A9, the
    // space 20 and ö C3 B6.
    EXPECT_EQ(archive.mEntries[2].mName, "Zürich/Caf%C3%A9%20%C3%B6.txt");
    EXPECT_EQ(archive.mEntries[2].mData, "text");
    EXPECT_EQ(archive.mEntries[0].mMethod, Z_DEFLATED);
}

TEST_F(ZipFileTest, EntriesAreDatedInLocalTimeWithinTheWordsRange)
{
    const struct
    {
        glo::Time_t mModified;
        // The DOS date in the high 16 bits and the time in the low ones: day + 32 * month + 512 *
        // (year - 1980), and seconds / 2 + 32 * minute + 2048 * hour. So 2010 gives 30 and 9
        // seconds give 4. The year 1975 lies before the range and becomes 1 January 1980 at
        // midnight, its 10:00 dropped too.
        unsigned long mWord;
    } cases[] = {
        {glo::Time_t::MakeLocalTime(2010, 3, 5, 14, 7, 9),
         ((5UL + 32 * 3 + 512 * 30) << 16) | (4UL + 32 * 7 + 2048 * 14)},
        {glo::Time_t::MakeLocalTime(1975, 6, 1, 10, 0, 0), (1UL + 32 * 1) << 16},
    };
    for (const auto& c : cases)
    {
        const std::wstring source = mFolder.Write("dated.txt", "d");
        // Must come before Zip(), as the write above leaves the file with the current time.
        ASSERT_TRUE(win::SetFileWriteTimeStamp(source, c.mModified));
        ZipFile_t zip(mFolder.W("dated.zip"));
        zip.OverwriteIfFound(true);
        zip.AddFile(source, L"");
        zip.Zip();
        EXPECT_EQ(ReadRawArchive(mFolder.Path("dated.zip")).mEntries.at(0).mDosDate, c.mWord);
    }
}

TEST_F(ZipFileTest, LevelZeroStoresAndEmptyListsStillCarryTheComment)
{
    mFolder.Write("a.txt", std::string(1000, 'a'));
    ZipFile_t stored(mFolder.W("stored.zip"));
    stored.SetCompressionLevel(0);
    stored.AddFile(mFolder.W("a.txt"), L"");
    stored.Zip();
    const test::ReadArchive_t archive = ReadRawArchive(mFolder.Path("stored.zip"));
    EXPECT_EQ(archive.mEntries.at(0).mMethod, 0);
    EXPECT_EQ(archive.mEntries.at(0).mData, std::string(1000, 'a'));

    ZipFile_t missing(mFolder.W("missing.zip"));
    missing.IgnoreMissingFiles(true);
    missing.AddFile(mFolder.W("gone.txt"), L"");
    missing.Zip();
    // Zip() itself takes the missing file off the list, so this holds only after the run.
    EXPECT_TRUE(missing.Files().empty());
    // The end record alone: no entries, the comment's length and the comment.
    EXPECT_EQ(mFolder.Read("missing.zip"), std::string("PK\x05\x06", 4) + std::string(16, '\0') +
                                               std::string("\x10\0", 2) + "Decode Filenames");
}

TEST_F(ZipFileTest, ChecksRefuseBeforeAnythingIsWritten)
{
    mFolder.Write("a.txt", "a");
    mFolder.Write("old.zip", "old");
    std::filesystem::create_directory(mFolder.Path("folder.zip"));

    ZipFile_t missingSource(mFolder.W("new.zip"));
    missingSource.AddFile(mFolder.W("gone.txt"), L"");
    EXPECT_THROW(missingSource.Zip(), InvalidFileException_t);

    ZipFile_t exists(mFolder.W("old.zip"));
    exists.AddFile(mFolder.W("a.txt"), L"");
    EXPECT_THROW(exists.Zip(), FileAlreadyExistsException_t);
    EXPECT_EQ(mFolder.Read("old.zip"), "old");

    // In turn: a path without a folder, a path that is itself a folder, and one whose parent
    // folders don't exist.
    for (const std::wstring& path :
         {std::wstring(L"bare.zip"), mFolder.W("folder.zip"), mFolder.W("no/such/folder.zip")})
    {
        ZipFile_t zip(path);
        zip.AddFile(mFolder.W("a.txt"), L"");
        EXPECT_THROW(zip.Zip(), InvalidZipFileException_t) << glo::Utf8(path);
    }
    // The refused runs must leave neither an archive nor newly made parent folders behind.
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path("new.zip")));
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path("no")));
}

// A listed file that vanishes during the run, or a cancel, leaves the old archive whole.
class VanishingMonitor_t : public test::RecordingMonitor_t
{
public:
    explicit VanishingMonitor_t(std::filesystem::path victim) : mVictim(std::move(victim)) {}
    // Runs once a.txt is packed, after the checking phase has already found b.txt, so the failure
    // comes in the middle of writing rather than from the checks.
    void FileComplete() override
    {
        RecordingMonitor_t::FileComplete();
        std::filesystem::remove(mVictim);
    }

private:
    std::filesystem::path mVictim;
};

TEST_F(ZipFileTest, AFailedOrCancelledRunLeavesTheOldArchive)
{
    mFolder.Write("old.zip", "old archive");
    mFolder.Write("a.txt", "a");
    mFolder.Write("b.txt", "b");

    VanishingMonitor_t vanishing(mFolder.Path("b.txt"));
    ZipFile_t failing(mFolder.W("old.zip"));
    failing.OverwriteIfFound(true);
    failing.SetProgressMonitor(&vanishing);
    failing.AddFile(mFolder.W("a.txt"), L"");
    failing.AddFile(mFolder.W("b.txt"), L"");
    EXPECT_THROW(failing.Zip(), Exception_t);
    EXPECT_EQ(vanishing.mCalls.back(), "ProcessingFailed");
    EXPECT_EQ(mFolder.Read("old.zip"), "old archive");

    test::RecordingMonitor_t cancelled(true);
    ZipFile_t cancelling(mFolder.W("old.zip"));
    cancelling.OverwriteIfFound(true);
    cancelling.SetProgressMonitor(&cancelled);
    cancelling.AddFile(mFolder.W("a.txt"), L"");
    cancelling.Zip();
    // The cancel takes effect during checking, so no file or byte is counted although a.txt is
    // listed. Processing is still announced, but no file starts and no completion or failure
    // follows.
    EXPECT_EQ(cancelled.mCalls,
              (std::vector<std::string>{"Checking", "CheckingComplete 0 0", "Processing"}));
    EXPECT_EQ(mFolder.Read("old.zip"), "old archive");
    // Only old.zip and a.txt remain, since the first run's monitor removed b.txt; a temporary file
    // left by either run would make it three.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mFolder.Path()),
                            std::filesystem::directory_iterator()),
              2);
}

TEST_F(ZipFileTest, ProgressCountsEveryByte)
{
    mFolder.Write("a.txt", std::string(40000, 'x'));
    test::RecordingMonitor_t monitor;
    ZipFile_t zip(mFolder.W("progress.zip"));
    zip.SetProgressMonitor(&monitor);
    zip.AddFile(mFolder.W("a.txt"), L"");
    zip.Zip();
    // Progress counts source bytes, not the far fewer that 40000 equal letters deflate to, so the
    // sum matches the total announced by CheckingComplete.
    EXPECT_EQ(monitor.mBytes, 40000U);
    EXPECT_EQ(monitor.mCalls, (std::vector<std::string>{"Checking", "CheckingComplete 1 40000",
                                                        "Processing", "FileStarting 40000",
                                                        "FileComplete", "ProcessingComplete"}));
}
} // namespace
} // namespace zip
