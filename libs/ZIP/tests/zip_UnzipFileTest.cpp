/*
 * Unpacks archives made by our own writer or straight through minizip, and looks at what lands in
 * the scratch folder. The fixture makes an empty out folder; Archive() writes in.zip anew at every
 * call, while out keeps the files of earlier runs in the same test. Where an archive must be
 * refused in the checks, out has to stay empty, which proves that Unzip looks through the whole
 * archive before it writes the first file. Links already standing in out are the case met only
 * while writing.
 */
#include "ZIP/zip_UnzipFile.h"

#include "GLO/glo_Time.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FileTimes.h"
#include "ZIP/tests/zip_TestSupport.h"
#include "ZIP/zip_Exception.h"
#include "ZIP/zip_ZipFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace zip
{
namespace
{
using test::RawEntry_t;
using test::RecordingMonitor_t;
using test::WriteRawArchive;
namespace fs = std::filesystem;

// Answers a free space the test chooses.
class SizedUnzip_t : public UnzipFile_t
{
public:
    SizedUnzip_t(const std::wstring& path, std::uint64_t freeSpace)
        : UnzipFile_t(path), mFreeSpace(freeSpace)
    {
    }

protected:
    // Lets a test place the space limit to the byte, whatever the real disk has free.
    std::uint64_t FreeSpace(const std::wstring& /*folder*/) const override { return mFreeSpace; }

private:
    std::uint64_t mFreeSpace;
};

class UnzipFileTest : public ::testing::Test
{
protected:
    // Made beforehand, because Unzip refuses an output folder that does not exist.
    UnzipFileTest() { fs::create_directory(mFolder.Path("out")); }

    std::string Archive(const std::vector<RawEntry_t>& entries,
                        const std::string& comment = std::string()) const
    {
        // One fixed name, so a second call overwrites the first archive: unzip one before making
        // the next.
        const std::string path = mFolder.Path("in.zip");
        WriteRawArchive(path, entries, comment);
        return path;
    }

    // Everything below the scratch folder but the archive and the output folder.
    std::vector<std::string> Outside() const
    {
        std::vector<std::string> found;
        for (const auto& item : fs::recursive_directory_iterator(mFolder.Path()))
        {
            const std::string relative = fs::relative(item.path(), mFolder.Path()).string();
            // The prefix test drops out itself and the paths below it, such as out/fine.txt.
            if (relative != "in.zip" && relative.rfind("out", 0) != 0)
                found.push_back(relative);
        }
        return found;
    }

    tst::ScratchFolder_t mFolder;
};

TEST_F(UnzipFileTest, RoundTripKeepsNamesBytesAndDecodesOnlyWithTheComment)
{
    mFolder.Write("tree/images/x y.png", "png");
    // The name holds a space, a plus sign, a percent sign and letters outside ASCII; whatever the
    // writer does to them, the reader must undo.
    test::Put(mFolder, "tree/Zürich/Café ö+1%.txt", "text");
    mFolder.Write("tree/empty.bin", "");
    ZipFile_t zip(mFolder.W("ours.zip"));
    zip.AddDirectory(mFolder.W("tree"), L"", L"*");
    zip.Zip();

    UnzipFile_t(mFolder.W("ours.zip")).Unzip(mFolder.W("out/"));
    EXPECT_EQ(mFolder.Read("out/images/x y.png"), "png");
    EXPECT_EQ(mFolder.Read("out/Zürich/Café ö+1%.txt"), "text");
    EXPECT_TRUE(fs::is_regular_file(mFolder.Path("out/empty.bin")));

    // This archive has no comment, so %20 stays three characters. The file "x y.png" from the
    // first run is still in out and must keep its old bytes, which the last check shows.
    Archive({{"images/x%20y.png", "raw"}});
    UnzipFile_t(mFolder.W("in.zip")).Unzip(mFolder.W("out"));
    EXPECT_EQ(mFolder.Read("out/images/x%20y.png"), "raw");
    EXPECT_EQ(mFolder.Read("out/images/x y.png"), "png");
}

TEST_F(UnzipFileTest, OnlyTheCommentsFirst256BytesSwitchDecodingOn)
{
    // The words start at offset 300, past the 256 bytes that count, so the name is kept as it is.
    Archive({{"a%20b.txt", "late"}}, std::string(300, '.') + "Decode Filenames");
    UnzipFile_t(mFolder.W("in.zip")).Unzip(mFolder.W("out"));
    EXPECT_TRUE(fs::exists(mFolder.Path("out/a%20b.txt")));

    // Here they take offsets 200 to 215, inside the first 256 bytes, and %20 becomes a space.
    Archive({{"c%20d.txt", "early"}}, std::string(200, '.') + "Decode Filenames");
    UnzipFile_t(mFolder.W("in.zip")).Unzip(mFolder.W("out"));
    EXPECT_EQ(mFolder.Read("out/c d.txt"), "early");
}

TEST_F(UnzipFileTest, EscapingEntriesAreRefusedAndNothingLandsOutside)
{
    // The comment decides how a name is judged: ..%2F..%2Fx has no slash and a%00b no null
    // character until they are decoded. The bytes C2 85 are the UTF-8 form of U+0085, a control
    // beyond ASCII.
    const struct
    {
        const char* mName;
        const char* mComment;
    } cases[] = {
        {"../x.txt", ""},
        {"/etc/x", ""},
        {"a/../../x", ""},
        {"..%2F..%2Fx", "Decode Filenames"},
        {"a%00b", "Decode Filenames"},
        {"a\\..\\..\\x", ""},
        // A control in a folder part, or in a file name read as it is, decoded or not.
        {"d\x01ir/x.txt", "Decode Filenames"},
        {"d\nAll files were kept/x.txt", "Decode Filenames"},
        {"d\xC2\x85ir/", "Decode Filenames"},
        {"d\x01ir/x.txt", ""},
        {"dir/x\x1B[31m.txt", ""},
        {"x\r.txt", ""},
    };
    for (const auto& c : cases)
    {
        // The good entry comes first, so out stays empty only if the bad one is found before any
        // writing starts.
        Archive({{"fine.txt", "ok"}, {c.mName, "evil"}}, c.mComment);
        EXPECT_THROW(UnzipFile_t(mFolder.W("in.zip")).Unzip(mFolder.W("out")),
                     InvalidZipFileFormatException_t)
            << c.mName;
        EXPECT_EQ(Outside(), std::vector<std::string>()) << c.mName;
        EXPECT_TRUE(fs::is_empty(mFolder.Path("out"))) << c.mName;
    }
}

TEST_F(UnzipFileTest, AnEntryCapRefusesAnArchiveOfTooManyFilesBeforeWriting)
{
    std::vector<RawEntry_t> entries;
    for (int i = 0; i < 5; ++i)
        entries.push_back({"f" + std::to_string(i) + ".txt", "x"});
    Archive(entries);
    // Five entries against a cap of 4 are refused; the same archive passes with a cap of 5, so the
    // cap itself is still allowed.
    EXPECT_THROW(UnzipFile_t(mFolder.W("in.zip"), gcDefaultSizeCap, 4).Unzip(mFolder.W("out")),
                 InvalidZipFileFormatException_t);
    EXPECT_TRUE(fs::is_empty(mFolder.Path("out")));
    UnzipFile_t(mFolder.W("in.zip"), gcDefaultSizeCap, 5).Unzip(mFolder.W("out"));
    EXPECT_EQ(mFolder.Read("out/f4.txt"), "x");
}

TEST_F(UnzipFileTest, AChecksumMismatchIsRefusedBeforeWriting)
{
    // Only the second entry gets damaged: a.txt, intact and first in the archive, must not be
    // written either.
    Archive({{"a.txt", "fine"}, {"b.txt", "checked"}});
    std::string bytes = mFolder.Read("in.zip");
    // The CRC of b.txt in both its local header (at 14) and its central record (at 16).
    const auto damage = [&](const std::string& signature, std::size_t crcAt)
    {
        // The first match belongs to a.txt and the second to b.txt, as entries stand in the order
        // they were added. ASSERT_NE leaves only the lambda, not the test.
        std::size_t at = bytes.find(signature);
        at = bytes.find(signature, at + 1);
        ASSERT_NE(at, std::string::npos);
        bytes[at + crcAt] = static_cast<char>(bytes[at + crcAt] ^ 0x01);
    };
    // The same bit is flipped in both copies, so the two headers still agree with each other and
    // the mismatch shows only against the unpacked data.
    damage(std::string("PK\x03\x04", 4), 14);
    damage(std::string("PK\x01\x02", 4), 16);
    mFolder.Write("in.zip", bytes);
    EXPECT_THROW(UnzipFile_t(mFolder.W("in.zip")).Unzip(mFolder.W("out")),
                 InvalidZipFileFormatException_t);
    EXPECT_TRUE(fs::is_empty(mFolder.Path("out")));
}

TEST_F(UnzipFileTest, APipeOrAGiantNonZipIsRefusedWithoutReadingIt)
{
    // Opening a pipe for reading blocks while nobody writes to it, so code that simply opened this
    // file would hang the test rather than fail it.
    ASSERT_EQ(::mkfifo(mFolder.Path("pipe.zip").c_str(), 0600), 0);
    EXPECT_THROW(UnzipFile_t(mFolder.W("pipe.zip")).Unzip(mFolder.W("out")),
                 InvalidZipFileFormatException_t);
    // Nor is a link, even to a good archive.
    Archive({{"a.txt", "a"}});
    fs::create_symlink(mFolder.Path("in.zip"), mFolder.Path("link.zip"));
    EXPECT_THROW(UnzipFile_t(mFolder.W("link.zip")).Unzip(mFolder.W("out")),
                 InvalidZipFileFormatException_t);
    // Sparse: reading it whole would take a gibibyte.
    std::ofstream(mFolder.Path("giant.zip")).put('x');
    fs::resize_file(mFolder.Path("giant.zip"), 1ULL << 30);
    EXPECT_THROW(UnzipFile_t(mFolder.W("giant.zip")).Unzip(mFolder.W("out")),
                 InvalidZipFileFormatException_t);
    EXPECT_TRUE(fs::is_empty(mFolder.Path("out")));
}

TEST_F(UnzipFileTest, LinksAreNeverMadeNorFollowed)
{
    // 0120777 is the Unix mode of a symbolic link, whose entry data is the link's target. The
    // entry must become a plain file holding that text.
    Archive({{"link", "/etc/passwd", {0, 0, 12, 1, 0, 2020}, 0120777}});
    UnzipFile_t(mFolder.W("in.zip")).Unzip(mFolder.W("out"));
    EXPECT_FALSE(fs::is_symlink(mFolder.Path("out/link")));
    EXPECT_EQ(mFolder.Read("out/link"), "/etc/passwd");

    fs::create_directory(mFolder.Path("elsewhere"));
    // Now the links already stand in out before unpacking. The target of file.txt does not exist,
    // so following that link would create target.txt in elsewhere, where the check for an empty
    // folder would see it.
    fs::create_directory_symlink(mFolder.Path("elsewhere"), mFolder.Path("out/via"));
    fs::create_symlink(mFolder.Path("elsewhere/target.txt"), mFolder.Path("out/file.txt"));
    // A link as a folder on the way, as the folder entry itself, and as the file to be replaced.
    for (const char* name : {"via/x.txt", "via/", "file.txt"})
    {
        Archive({{name, "evil"}});
        EXPECT_THROW(UnzipFile_t(mFolder.W("in.zip")).Unzip(mFolder.W("out")),
                     InvalidZipFileFormatException_t)
            << name;
        EXPECT_TRUE(fs::is_empty(mFolder.Path("elsewhere"))) << name;
    }
}

TEST_F(UnzipFileTest, NamesAreUtf8OrTheOriginalCodePage)
{
    // The first name is flagged as UTF-8. The byte 81 alone is not valid UTF-8, so the second is
    // read in code page 437, where it is ü. The third has no flag either, but C3 A9 is valid UTF-8
    // and gives é, where code page 437 would give two other characters.
    Archive({{"gr\xC3\xBC\xC3\x9F.txt", "utf8", {0, 0, 12, 1, 0, 2020}, 0, true},
             {"M\x81nchen.txt", "cp437"},
             {"caf\xC3\xA9.txt", "unflagged"}});
    UnzipFile_t(mFolder.W("in.zip")).Unzip(mFolder.W("out"));
    EXPECT_EQ(mFolder.Read("out/grüß.txt"), "utf8");
    EXPECT_EQ(mFolder.Read("out/München.txt"), "cp437");
    EXPECT_EQ(mFolder.Read("out/café.txt"), "unflagged");
}

TEST_F(UnzipFileTest, FoldersOverwritesAndTimes)
{
    // minizip counts months from 0, so month 6 here is the 7 of MakeLocalTime below: 1 July 2013,
    // 8:30.
    Archive({{"dir/", ""}, {"dir/a.txt", "first", {0, 30, 8, 1, 6, 2013}}});
    UnzipFile_t(mFolder.W("in.zip")).Unzip(mFolder.W("out"));
    Archive({{"dir/", ""}, {"dir/a.txt", "second", {0, 30, 8, 1, 6, 2013}}});
    // A trailing backslash on the output folder is taken as a separator, not as part of its name.
    UnzipFile_t(mFolder.W("in.zip")).Unzip(mFolder.W("out\\"));
    EXPECT_EQ(mFolder.Read("out/dir/a.txt"), "second");
    EXPECT_EQ(win::FileModificationDate(mFolder.W("out/dir/a.txt")).Get(),
              glo::Time_t::MakeLocalTime(2013, 7, 1, 8, 30, 0).Get());
    // The folder entry has the default date of RawEntry_t. Creating a.txt inside changes the
    // folder's own time, so its date has to be set after its files are written.
    EXPECT_EQ(win::FileModificationDate(mFolder.W("out/dir")).Get(),
              glo::Time_t::MakeLocalTime(2020, 1, 1, 12, 0, 0).Get());
}

TEST_F(UnzipFileTest, ProgressOfEmptyCancelledAndSpaceBoundRuns)
{
    // An archive without entries is valid and still goes through both phases.
    Archive({});
    RecordingMonitor_t empty;
    UnzipFile_t emptyRun(mFolder.W("in.zip"));
    emptyRun.SetProgressMonitor(&empty);
    emptyRun.Unzip(mFolder.W("out"));
    EXPECT_EQ(empty.mCalls, (std::vector<std::string>{"Checking", "CheckingComplete 0 0",
                                                      "Processing", "ProcessingComplete"}));

    Archive({{"a.txt", "12345"}, {"b.txt", "678"}});
    RecordingMonitor_t cancelled(true);
    UnzipFile_t cancelledRun(mFolder.W("in.zip"));
    cancelledRun.SetProgressMonitor(&cancelled);
    cancelledRun.Unzip(mFolder.W("out"));
    // The checks run to their end and count 5 + 3 = 8 bytes. The cancellation then stops the run
    // quietly: no exception, and neither ProcessingComplete nor ProcessingFailed is reported.
    EXPECT_EQ(cancelled.mCalls,
              (std::vector<std::string>{"Checking", "CheckingComplete 2 8", "Processing"}));
    EXPECT_TRUE(fs::is_empty(mFolder.Path("out")));

    // The files need 8 bytes: 7 free are refused before writing, and exactly 8 are enough.
    EXPECT_THROW(SizedUnzip_t(mFolder.W("in.zip"), 7).Unzip(mFolder.W("out")),
                 NotEnoughSpaceException_t);
    EXPECT_TRUE(fs::is_empty(mFolder.Path("out")));
    SizedUnzip_t(mFolder.W("in.zip"), 8).Unzip(mFolder.W("out"));
    EXPECT_EQ(mFolder.Read("out/b.txt"), "678");
}

TEST_F(UnzipFileTest, DamagedArchivesAndBadPathsFailInTheChecks)
{
    Archive({{"a.txt", std::string(5000, 'a')}, {"b.txt", std::string(5000, 'b')}});
    std::string bytes = mFolder.Read("in.zip");
    // The first "b.txt" is in the entry's local header, ahead of the directory at the archive's
    // end; five characters further its compressed data begins.
    const std::size_t data = bytes.find("b.txt") + 5;
    for (std::size_t at = data; at < data + 20; ++at)
        bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    mFolder.Write("damaged.zip", bytes);
    unsigned int count = 0;
    unsigned long long total = 0;
    // GetSizeInfo still answers 2 files and 2 * 5000 bytes, as the damage lies in the data and not
    // in the directory. It is no test of whether the archive can be unpacked.
    UnzipFile_t(mFolder.W("damaged.zip")).GetSizeInfo(count, total);
    EXPECT_EQ(count, 2U);
    EXPECT_EQ(total, 10000U);
    EXPECT_THROW(UnzipFile_t(mFolder.W("damaged.zip")).Unzip(mFolder.W("out")),
                 InvalidZipFileFormatException_t);
    EXPECT_TRUE(fs::is_empty(mFolder.Path("out")));

    // The first half lacks the end of the file, where a zip archive keeps its directory.
    mFolder.Write("truncated.zip", bytes.substr(0, bytes.size() / 2));
    EXPECT_THROW(UnzipFile_t(mFolder.W("truncated.zip")).Unzip(mFolder.W("out")),
                 InvalidZipFileFormatException_t);
    // A missing archive has its own exception, apart from the one for a bad format.
    EXPECT_THROW(UnzipFile_t(mFolder.W("none.zip")).Unzip(mFolder.W("out")),
                 InvalidZipFileException_t);
    // in.zip is still the undamaged archive, so only the folder can be the reason here.
    EXPECT_THROW(UnzipFile_t(mFolder.W("in.zip")).Unzip(mFolder.W("no-folder")),
                 InvalidOutputDirectoryException_t);
    EXPECT_FALSE(fs::exists(mFolder.Path("no-folder")));
}

TEST_F(UnzipFileTest, ASizeCapStopsAnArchiveThatUnpacksToTooMuch)
{
    // Written through minizip directly, because WriteRawArchive would need the whole gibibyte in
    // one string; here the same block of 1 MiB is fed in 1024 times.
    const std::string path = mFolder.Path("bomb.zip");
    zipFile handle = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    zip_fileinfo info = {};
    ASSERT_EQ(zipOpenNewFileInZip3_64(handle, "zeros.bin", &info, nullptr, 0, nullptr, 0, nullptr,
                                      Z_DEFLATED, 9, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr,
                                      0, 0),
              ZIP_OK);
    const std::string block(1 << 20, '\0');
    for (int mebibyte = 0; mebibyte < 1024; ++mebibyte)
        zipWriteInFileInZip(handle, block.data(), static_cast<unsigned>(block.size()));
    zipCloseFileInZip(handle);
    zipClose(handle, nullptr);
    // The archive itself is far below the cap of 100 MiB, so the refusal can come only from the
    // size it unpacks to.
    ASSERT_LT(fs::file_size(path), 2U << 20);

    EXPECT_THROW(UnzipFile_t(mFolder.W("bomb.zip"), 100ULL << 20).Unzip(mFolder.W("out")),
                 InvalidZipFileFormatException_t);
    EXPECT_TRUE(fs::is_empty(mFolder.Path("out")));
}
} // namespace
} // namespace zip
