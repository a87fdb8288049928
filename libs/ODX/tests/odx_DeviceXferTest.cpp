/*
 * Runs DeviceXfer_t against scratch folders and small mounted volumes that stand for a card. The
 * path tests need no disk. The others prepare files through the scratch folder, act through
 * DeviceXfer_t and read the bytes back through the scratch folder, so that the class under test
 * does not vouch for itself. Failures are mostly judged by their reason text, since that is what
 * tells one cause from another. Tests that need a mounted volume skip where none can be made.
 */
#include "ODX/odx_DeviceXfer.h"

#include "DSK/dsk_Media.h"
#include "FIL/fil_File.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODX/odx_Exception.h"
#include "ODX/tests/odx_SmallVolume.h"
#include "ODX/tests/odx_TestSupport.h"
#include "TST/tst_Mount.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PathNames.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using odx::CommunicationsError_t;
using odx::DeviceXfer_t;
using namespace odx::test;

// Expected() puts the absolute path in the place of %1. CARD is the device name the fixture gives
// to its transfer object.
const std::wstring gcWriteProtected = L"The file %1 could not be written.\n\nPlease check to make "
                                      L"sure that the Orvelt device CARD is not write-protected.";

// A card in a scratch folder, with a file beside it that no device path may reach.
class Card : public ::testing::Test
{
protected:
    // Members are initialised in the order of their declaration, so scratch must stay declared
    // before root, and root before xfer. The root ends in a slash because paths are appended to it
    // as it stands.
    Card() : root(scratch.W("card/")), xfer(root, L"CARD")
    {
        // The root has to exist beforehand: a write does not create a missing one.
        std::filesystem::create_directories(scratch.Path("card"));
        scratch.Write("victim.txt", "keep");
    }

    // A directory is listed in no fixed order, so results are sorted before they are compared.
    // Capitals sort first, which puts B.OPF ahead of a.opf.
    std::vector<std::wstring> Sorted(std::vector<std::wstring> paths) const
    {
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    std::wstring Expected(const std::wstring& path) const
    {
        std::wstring text = gcWriteProtected;
        text.replace(text.find(L"%1"), 2, path);
        return text;
    }

    win::test::ScratchFolder_t scratch;
    std::wstring root;
    DeviceXfer_t xfer;
    PhaseLog_t progress;
    // Passed wherever a test wants the transfer to run to its end.
    thr::CancelRequestedFunctor_t never{nullptr};
};

TEST(DeviceXferPaths, AbsolutePathJoinsOrKeepsAPathAlreadyBelowTheRoot)
{
    const DeviceXfer_t card(L"/Volumes/CARD/", L"CARD");
    // A leading slash alone still means the card's root. A path that already starts with the root,
    // in whatever case, keeps its own spelling, as "/volumes/card/x" shows. Empty and dot parts
    // are folded: in "Orvelt//POI/./b/../a.opf" the ".." takes "b" away and "Orvelt/POI/a.opf"
    // remains.
    const struct
    {
        std::wstring path;
        std::wstring absolute;
    } cases[] = {
        {L"Orvelt/POI/a.opf", L"/Volumes/CARD/Orvelt/POI/a.opf"},
        {L"/Orvelt/POI/a.opf", L"/Volumes/CARD/Orvelt/POI/a.opf"},
        {L"\\Orvelt\\POI\\a.opf", L"/Volumes/CARD/Orvelt/POI/a.opf"},
        {L"/volumes/card/x", L"/volumes/card/x"},
        {L"Orvelt//POI/./b/../a.opf", L"/Volumes/CARD/Orvelt/POI/a.opf"},
        {L"", L"/Volumes/CARD/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(card.AbsolutePath(c.path), c.absolute) << glo::Utf8(c.path);
    // No separator is put in between, so a root given without its trailing slash runs into the
    // name that follows.
    EXPECT_EQ(DeviceXfer_t(L"/mnt/card", L"C").AbsolutePath(L"x"), L"/mnt/cardx");
}

TEST(DeviceXferPaths, RelativePathStripsTheRootOrNormalisesAPathOutsideIt)
{
    const DeviceXfer_t card(L"/Volumes/CARD/", L"CARD");
    EXPECT_EQ(card.RelativePath(L"/Volumes/CARD/Orvelt//POI/a.opf"), L"Orvelt/POI/a.opf");
    // The root is recognised without regard to case and cut off whole.
    EXPECT_EQ(card.RelativePath(L"/VOLUMES/card/x"), L"x");
    // A path outside the root is not refused here. It keeps its leading slash, and doubled slashes
    // and backslashes become single slashes.
    EXPECT_EQ(card.RelativePath(L"/tmp//other\\y"), L"/tmp/other/y");
}

// A card mounted where a backslash stands in a name (an ext4 label may hold one): the root is
// that folder as it stands, while a backslash below it still reads as a separator; the root's
// spelling with slashes is no path on the card but a name below its root.
TEST(DeviceXferPaths, TheRootIsTakenAsMountedBackslashesAndAll)
{
    // The backslash stands inside a name, right before the closing slash, twice in a row, and at
    // two places in one name.
    for (const std::wstring root :
         {L"/media/u/back\\slash/", L"/media/u/x\\/", L"/media/u/x\\\\y/", L"/media/u/x\\y\\z/"})
    {
        SCOPED_TRACE(glo::Utf8(root));
        const DeviceXfer_t card(root, L"CARD");
        // For the first root this gives "/media/u/back/slash/", which is a different folder from
        // the mounted one.
        const std::wstring slashed = win::NormalizePath(root);
        EXPECT_EQ(card.AbsolutePath(L""), root);
        EXPECT_EQ(card.LocalRoot(), root);
        EXPECT_EQ(card.AbsolutePath(L"Orvelt\\POI\\a.opf"), root + L"Orvelt/POI/a.opf");
        EXPECT_EQ(card.AbsolutePath(root + L"Orvelt//POI\\.\\a.opf"), root + L"Orvelt/POI/a.opf");
        EXPECT_EQ(card.RelativePath(root + L"Orvelt\\POI//a.opf"), L"Orvelt/POI/a.opf");
        // The slashed spelling does not match the root, so it is joined below it like any other
        // path. The substr drops its leading slash, and the first root gives
        // "/media/u/back\slash/media/u/back/slash/a.opf".
        EXPECT_EQ(card.AbsolutePath(slashed + L"a.opf"), root + slashed.substr(1) + L"a.opf");
        // For the same reason it counts as outside the root here and comes back unchanged.
        EXPECT_EQ(card.RelativePath(slashed + L"a.opf"), slashed + L"a.opf");
        // Backslashes separate parts for this check as well: the first ".." undoes "Orvelt" and
        // the second would leave the root.
        EXPECT_THROW(card.AbsolutePath(root + L"Orvelt\\..\\.."), CommunicationsError_t);
    }
}

TEST_F(Card, APathLeavingTheRootIsRefusedAndNothingOutsideIsTouched)
{
    // Gives the paths that climb through "Orvelt/../.." a real folder to climb from.
    scratch.Write("card/Orvelt/a.opf", "a");
    fil::File_t source(scratch.Write("source.bin", "new"), fil::File_t::eRead,
                       fil::File_t::eShareRead);
    // A plain climb, a climb through an existing folder, one behind a leading slash, and one that
    // begins with the root itself. The last shows that starting with the root's text is not enough
    // to be accepted.
    const std::wstring outside[] = {L"../victim.txt", L"Orvelt/../../victim.txt", L"/../victim.txt",
                                    root + L"../victim.txt"};
    for (const std::wstring& path : outside)
    {
        SCOPED_TRACE(glo::Utf8(path));
        EXPECT_THROW(xfer.AbsolutePath(path), CommunicationsError_t);
        EXPECT_THROW(xfer.SendFile(source, path, progress, never), CommunicationsError_t);
        EXPECT_THROW(xfer.RemoveFile(path), CommunicationsError_t);
        EXPECT_THROW(xfer.RemoveFolderAndContents(L"Orvelt/../.."), CommunicationsError_t);
        EXPECT_THROW(xfer.CreateDirectory(path + L"/x"), CommunicationsError_t);
        EXPECT_THROW(xfer.ReceiveFile(path, scratch.W("got.txt"), progress, never),
                     CommunicationsError_t);
        std::vector<std::wstring> found;
        EXPECT_THROW(xfer.RecursiveFindFiles(L"Orvelt/../../*.txt", found), CommunicationsError_t);
        EXPECT_THROW(xfer.FindFiles(path, found), CommunicationsError_t);
        // The searches fail before they add anything to the caller's list.
        EXPECT_TRUE(found.empty());
    }
    EXPECT_EQ(scratch.Read("victim.txt"), "keep");
    EXPECT_EQ(scratch.Read("card/Orvelt/a.opf"), "a");
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("got.txt")));
}

TEST_F(Card, FindsOneLevelOrFiftyAndMatchesTheEndingWithoutRegardToCase)
{
    // Three files lie directly in POI, one of them with its ending in capitals. Two more lie
    // deeper, and the one in .Trashes must not turn up in a search.
    for (const char* file :
         {"Orvelt/POI/a.opf", "Orvelt/POI/B.OPF", "Orvelt/POI/c.txt", "Orvelt/POI/sub/d.opf",
          "Orvelt/POI/sub/deeper/e.opf", "Orvelt/POI/.Trashes/f.opf"})
        scratch.Write(std::string("card/") + file, "x");
    std::vector<std::wstring> found;
    xfer.FindFiles(L"Orvelt/POI/*.opf", found);
    EXPECT_EQ(Sorted(found), (std::vector<std::wstring>{L"Orvelt/POI/B.OPF", L"Orvelt/POI/a.opf"}));

    found.clear();
    // The search goes down through "sub" into "deeper" but leaves .Trashes out.
    xfer.RecursiveFindFiles(L"Orvelt/POI/*.opf", never, found);
    EXPECT_EQ(Sorted(found),
              (std::vector<std::wstring>{L"Orvelt/POI/B.OPF", L"Orvelt/POI/a.opf",
                                         L"Orvelt/POI/sub/d.opf", L"Orvelt/POI/sub/deeper/e.opf"}));

    // "*" and "*.*" both take every file of the folder: a.opf, B.OPF and c.txt make three, and the
    // folders are not counted. The third pattern reaches the same folder through another case.
    for (const std::wstring pattern : {L"Orvelt/POI/*", L"Orvelt/POI/*.*", L"orvelt/poi/*"})
    {
        found.clear();
        xfer.FindFiles(pattern, found);
        EXPECT_EQ(found.size(), 3U) << glo::Utf8(pattern);
    }

    // Results are added to the list and do not replace it. Both calls therefore share one list,
    // and the missing file neither adds an entry nor removes one.
    found.clear();
    xfer.FindFiles(L"Orvelt/POI/a.opf", found);
    xfer.FindFiles(L"Orvelt/POI/missing.opf", found);
    EXPECT_EQ(found, std::vector<std::wstring>{L"Orvelt/POI/a.opf"});

    found.clear();
    // The files found are called d.opf and e.opf; it is their folder "sub" that begins with the
    // "s" of the pattern. The files directly in POI do not fit.
    xfer.RecursiveFindFiles(L"Orvelt/POI/s*.opf", found);
    EXPECT_EQ(Sorted(found),
              (std::vector<std::wstring>{L"Orvelt/POI/sub/d.opf", L"Orvelt/POI/sub/deeper/e.opf"}));
}

TEST_F(Card, AComponentInOtherCaseIsTheFolderOnDiskAndNewNamesAreMadeAsGiven)
{
    // The folder on disk is spelled GPX. The calls below name it gpx and Gpx.
    scratch.Write("card/Orvelt/GPX/old.gpx", "old");
    EXPECT_TRUE(xfer.FileExists(L"orvelt/gpx/OLD.gpx"));
    EXPECT_EQ(xfer.FileSize(L"ORVELT/Gpx/old.gpx"), 3U);

    fil::File_t source(scratch.Write("source.gpx", "new"), fil::File_t::eRead,
                       fil::File_t::eShareRead);
    // Only the part that has no match on disk is created as spelled: New.gpx goes into the
    // existing GPX folder.
    xfer.SendFile(source, L"Orvelt/gpx/New.gpx", progress, never);
    EXPECT_EQ(scratch.Read("card/Orvelt/GPX/New.gpx"), "new");
    // On a file system that tells case apart, a second folder gpx could otherwise appear beside
    // GPX, and the card's files would be split between them.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("card/Orvelt/gpx")));

    xfer.RemoveFile(L"orvelt/gpx/old.GPX");
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("card/Orvelt/GPX/old.gpx")));
}

// A volume whose free space holds still while other programs write to the disk.
class FixedFreeSpace_t : public DeviceXfer_t
{
public:
    using DeviceXfer_t::DeviceXfer_t;
    using DeviceXfer_t::FreeSpace;
    // The overload that takes a path starts from this number, so a test can expect exactly 5000
    // plus the bytes given back. Without the using declaration above, this override would hide
    // that overload.
    std::uint64_t FreeSpace() const override { return 5000; }
};

// The blocks a file holds, a sparse file's hole not counted, and nothing for a file that
// keeps a second name.
TEST_F(Card, FreeSpaceOfAPathCountsWhatRemovingTheFileThereGivesBack)
{
    // Where removing a file gives no room back, the sums below cannot come out, so the test ends
    // with the reason.
    if (const std::string why = tst::WhyNoRemovalFreesRoom(scratch.Path()); !why.empty())
        GTEST_SKIP() << why;
    scratch.Write("card/Orvelt/map.img", std::string(1000, 'm'));
    scratch.Write("card/Orvelt/sparse.img", "");
    // The file is 1 MiB long, but nothing was written to it: it is one hole and holds no data
    // blocks.
    std::filesystem::resize_file(scratch.Path("card/Orvelt/sparse.img"), 1 << 20);
    scratch.Write("card/Orvelt/linked.img", std::string(1000, 'l'));
    // Removing one of the two names leaves the other holding the blocks, so no room is gained.
    std::filesystem::create_hard_link(scratch.Path("card/Orvelt/linked.img"),
                                      scratch.Path("card/linked.img"));
    struct stat status = {};
    ASSERT_EQ(::stat(scratch.Path("card/Orvelt/map.img").c_str(), &status), 0);
    // st_blocks counts units of 512 bytes whatever the block size of the file system. If the 1000
    // bytes take one block of 4096, it reads 8, and 8 * 512 is 4096.
    const std::uint64_t blocks = static_cast<std::uint64_t>(status.st_blocks) * 512;
    // Fewer blocks than the contents need would make the sums below prove nothing.
    ASSERT_GE(blocks, 1000U);
    const FixedFreeSpace_t card(root, L"CARD");
    EXPECT_EQ(card.FreeSpace(L"Orvelt/map.img"), 5000 + blocks);
    EXPECT_EQ(card.FreeSpace(L"orvelt/MAP.img"), 5000 + blocks);
    EXPECT_EQ(card.FreeSpace(L"Orvelt/sparse.img"), 5000U);
    EXPECT_EQ(card.FreeSpace(L"Orvelt/linked.img"), 5000U);
    EXPECT_EQ(card.FreeSpace(L"Orvelt/missing.img"), 5000U);
    // A folder adds nothing, although it holds files.
    EXPECT_EQ(card.FreeSpace(L"Orvelt"), 5000U);
}

TEST_F(Card, SizesAreSixtyFourBitAndMissingFilesGiveThePartsText)
{
    std::filesystem::create_directories(scratch.Path("card/big"));
    // 5 GiB are 5368709120 bytes, more than 32 bits can hold: a size cut to 32 bits would read
    // 1073741824. The file is only lengthened and never filled, so the test does not need that
    // much disk.
    std::filesystem::resize_file(win::FsPath(scratch.Write("card/big/5g.img", "")), 5ULL << 30);
    EXPECT_EQ(xfer.FileSize(L"big/5g.img"), 5ULL << 30);

    // With a time as second argument the calls set the date, without one they read it. A missing
    // file gives the same text either way.
    const std::function<void()> missing[] = {
        [&] { xfer.FileSize(L"none"); },
        [&] { xfer.ModificationDate(L"none"); },
        [&] { xfer.ModificationDate(L"none", glo::Time_t(1000L)); },
        [&] { xfer.CreationDate(L"none"); },
        [&] { xfer.CreationDate(L"none", glo::Time_t(1000L)); },
    };
    for (const auto& call : missing)
        EXPECT_EQ(ReasonOf(call), L"File did not exist");
}

TEST_F(Card, DatesAreReadAndSet)
{
    scratch.Write("card/a.txt", "a");
    EXPECT_TRUE(xfer.ModificationDate(L"a.txt", glo::Time_t(1234567890L)));
    // The file is named in another case than it was made with, and the date set above comes back
    // to the second.
    EXPECT_EQ(xfer.ModificationDate(L"A.TXT").Get(), 1234567890);
    EXPECT_GT(xfer.CreationDate(L"a.txt").Get(), 0);
}

TEST_F(Card, SendFileCopiesFromTheSourcePositionIntoNewFolders)
{
    // From position 5 onwards this leaves three whole blocks and a rest of 12 bytes, so both full
    // and short pieces are copied.
    std::string bytes(3 * DeviceXfer_t::gcBlockSize + 17, '\0');
    // Since 7 and 256 have no common factor, the values repeat only after 256 bytes. A copy that
    // starts a few bytes off therefore cannot compare equal.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    fil::File_t source(scratch.Write("source.bin", bytes), fil::File_t::eRead,
                       fil::File_t::eShareRead);
    // The copy begins where the source stands and does not go back to its start, so a caller that
    // wants the whole file must have it positioned at 0.
    source.AbsoluteSeek(5);
    progress.Phase(thr::TransferPhase_t::eFileCopy, static_cast<std::uint32_t>(bytes.size()));
    xfer.SendFile(source, L"/Orvelt/POI/a.opf", progress, never);
    EXPECT_EQ(scratch.Read("card/Orvelt/POI/a.opf"), bytes.substr(5));
    // Progress counts the bytes really copied, 5 fewer than the total the phase was opened with.
    EXPECT_EQ(progress.Completed(), bytes.size() - 5);
}

// Writes of files beyond the size fail (EFBIG) while it lives: the tests run as root, where
// a full or read-only volume cannot be made.
class FileSizeLimit_t
{
public:
    // By default SIGXFSZ ends the process. With the signal ignored, the write that crosses the
    // limit returns an error instead, which is what the tests want to see handled.
    explicit FileSizeLimit_t(rlim_t bytes) : mOldSignal(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &mOld);
        rlimit limited = mOld;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // The limit goes back first and the signal handling second, so that no write can meet the
    // default action while the low limit still holds.
    ~FileSizeLimit_t()
    {
        ::setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldSignal);
    }
    // A copy would put the saved limit and handler back a second time, perhaps in the middle of
    // another object's life.
    FileSizeLimit_t(const FileSizeLimit_t&) = delete;
    FileSizeLimit_t& operator=(const FileSizeLimit_t&) = delete;

private:
    rlimit mOld = {};
    void (*mOldSignal)(int);
};

// A copy that does not complete is reported as what stopped it and replaces nothing, on the
// card or on the computer: no short file, no temporary file left beside the old one.
TEST_F(Card, ACancelOrAFailedCopyLeavesTheOldFileByteForByte)
{
    scratch.Write("card/Orvelt/POI/a.opf", "old poi");
    scratch.Write("local/a.opf", "old local");
    const std::string bytes(3 * DeviceXfer_t::gcBlockSize, 's');
    const std::wstring sourcePath = scratch.Write("source.bin", bytes);
    // Three blocks leave a middle of the copy in which the cancel or the failing write can strike.
    scratch.Write("card/Orvelt/big.opf", bytes);
    // "kept" is the folder that is listed afterwards, and "old" is what a.opf in it must still
    // contain.
    const struct
    {
        const char* what;
        std::function<void()> call;
        const char* kept;
        std::string old;
    } cases[] = {
        {"a cancelled send",
         [&]
         {
             // Opened anew for each case, because SendFile copies from the current position and an
             // earlier copy may have moved it.
             fil::File_t source(sourcePath, fil::File_t::eRead, fil::File_t::eShareRead);
             CancelAfter_t cancel(1);
             // While the old file can be kept, a cancel comes out as glo::Terminate_t and not as a
             // communications error.
             EXPECT_THROW(xfer.SendFile(source, L"Orvelt/POI/a.opf", progress, cancel),
                          glo::Terminate_t);
         },
         "card/Orvelt/POI", "old poi"},
        {"a send whose writes fail after the first block",
         [&]
         {
             fil::File_t source(sourcePath, fil::File_t::eRead, fil::File_t::eShareRead);
             // The first block fits below the limit and the second crosses it, so the failure
             // comes when part of the new file is already written.
             const FileSizeLimit_t limit(DeviceXfer_t::gcBlockSize + 1);
             EXPECT_THROW(xfer.SendFile(source, L"Orvelt/POI/a.opf", progress, never),
                          CommunicationsError_t);
         },
         "card/Orvelt/POI", "old poi"},
        {"a cancelled receive",
         [&]
         {
             CancelAfter_t cancel(1);
             EXPECT_THROW(
                 xfer.ReceiveFile(L"Orvelt/big.opf", scratch.W("local/a.opf"), progress, cancel),
                 glo::Terminate_t);
         },
         "local", "old local"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.call();
        const std::string folder = c.kept;
        EXPECT_TRUE(scratch.Read(folder + "/a.opf") == c.old);
        // The whole folder is listed, since looking at a.opf alone would not show a leftover
        // beside it.
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Path(folder)))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"a.opf"});
    }
}

// The unit of all sizes in the volume tests. 1024 pages are 4 MiB, so an old file of 640 pages
// leaves at most 384 free.
constexpr std::uint64_t gcPage = 4096;

// A 4 MiB card holding an old file: a new one that fits beside it replaces it safely, one that
// fits only in its place replaces it all the same, and one a byte too large is refused before
// anything is touched, with the size of the old file and of the new one each ways round. Only
// what removing the old file surely gives back counts: the blocks a sparse file holds, nothing
// for a file with a second name or one held open (its blocks stay until it is closed).
TEST_F(Card, ANewFileReplacesTheOldOneWhereverItFitsOnASmallCard)
{
    tst::WhereItMayMount(
        [&]
        {
            enum class Keeper_t
            {
                eNone,
                // A second name of the old file, beside it.
                eSecondName,
                // A descriptor open on the old file while it is sent.
                eOpenDescriptor
            };
            using enum Keeper_t;
            // In the first row the new file is as large as the free space and the 640 old pages
            // together, so it fits only once the old file is gone. At 128 pages less it is still
            // far larger than the 384 pages at most that are free. In the rows with a keeper, a
            // file of exactly the free space fits beside the old one.
            const struct
            {
                const char* what;
                std::uint64_t old;
                // The bytes of the old file written from its start; the rest is a hole.
                std::uint64_t written;
                // What keeps the old file's blocks when it is removed.
                Keeper_t keeper;
                // The new size less the free space with what removing the old file frees counted.
                std::int64_t overFit;
                bool sent;
            } cases[] = {
                {"a larger old file, exactly", 640 * gcPage, 640 * gcPage, eNone, 0, true},
                {"a larger old file, a byte over", 640 * gcPage, 640 * gcPage, eNone, 1, false},
                {"a larger old file, well within", 640 * gcPage, 640 * gcPage, eNone,
                 -128 * std::int64_t(gcPage), true},
                {"a smaller old file, exactly", 64 * gcPage, 64 * gcPage, eNone, 0, true},
                {"a smaller old file, a byte over", 64 * gcPage, 64 * gcPage, eNone, 1, false},
                {"no old file, exactly", 0, 0, eNone, 0, true},
                {"a sparse old file, exactly its written page", 640 * gcPage, gcPage, eNone, 0,
                 true},
                {"a sparse old file, a byte over its written page", 640 * gcPage, gcPage, eNone, 1,
                 false},
                {"a hard-linked old file, exactly the free space", 64 * gcPage, 64 * gcPage,
                 eSecondName, 0, true},
                {"a hard-linked old file, a byte over the free space", 64 * gcPage, 64 * gcPage,
                 eSecondName, 1, false},
                {"an old file held open, exactly the free space", 64 * gcPage, 64 * gcPage,
                 eOpenDescriptor, 0, true},
                {"an old file held open, a byte over the free space", 640 * gcPage, 640 * gcPage,
                 eOpenDescriptor, 1, false},
            };
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.what);
                // Made anew for each row and given up at its end, so no row sees the files or the
                // free space of the one before.
                const SmallVolume_t volume(scratch.Path("small"), 1024 * gcPage);
                // The skip returns from the lambda, so the rows still to come are dropped with it.
                if (!volume.Mounted())
                    GTEST_SKIP() << "no small volume can be mounted here";
                const DeviceXfer_t card(scratch.W("small/"), L"CARD");
                std::string oldBytes(c.written, 'o');
                // Lengthening the string adds zero bytes, which is how the hole in the file reads.
                oldBytes.resize(c.old);
                if (c.old != 0)
                {
                    scratch.Write("small/map.img", std::string(c.written, 'o'));
                    std::filesystem::resize_file(scratch.Path("small/map.img"), c.old);
                }
                if (c.keeper == eSecondName)
                    std::filesystem::create_hard_link(scratch.Path("small/map.img"),
                                                      scratch.Path("small/other.img"));
                // Stays open until the row ends. It is declared after the volume and so is closed
                // before the volume is given up; -1 stands for no open file.
                const win::Descriptor_t held(
                    c.keeper == eOpenDescriptor
                        ? ::open(scratch.Path("small/map.img").c_str(), O_RDONLY)
                        : -1);
                // Counts the bytes written and not the length: the sparse file is 640 pages long
                // but gives back a single page.
                const std::uint64_t freed = c.keeper == eNone ? c.written : 0;
                // Measured when the old file, its second name and the open descriptor are all in
                // place. A negative overFit wraps around when converted to unsigned, and the sum
                // still comes out right: -128 pages take 524288 bytes off.
                const std::uint64_t size = volume.Free() + freed + c.overFit;
                // The source lies outside the small volume and takes none of its room.
                fil::File_t source(scratch.Write("new.img", std::string(size, 'n')),
                                   fil::File_t::eRead, fil::File_t::eShareRead);
                if (c.sent)
                {
                    card.SendFile(source, L"map.img", progress, never);
                    EXPECT_EQ(std::filesystem::file_size(scratch.Path("small/map.img")), size);
                    // The new file consists of "n" only, so a single "o" would be a remnant of the
                    // old one.
                    EXPECT_EQ(scratch.Read("small/map.img").find('o'), std::string::npos);
                }
                else
                {
                    EXPECT_EQ(
                        ReasonOf([&] { card.SendFile(source, L"map.img", progress, never); }),
                        L"There is not enough free disk space on CARD.\nPlease free up some space "
                        L"and try again.");
                    // A refused send must not create a file where there was none, nor remove the
                    // one that was there.
                    EXPECT_EQ(std::filesystem::exists(scratch.Path("small/map.img")), c.old != 0);
                    EXPECT_TRUE(scratch.Read("small/map.img") == oldBytes);
                }
                if (c.keeper == eSecondName)
                {
                    // Even after a successful send the second name shows the old bytes: the new
                    // file takes over the name and is not written into the file that both names
                    // share.
                    EXPECT_TRUE(scratch.Read("small/other.img") == oldBytes);
                }
                std::vector<std::string> names;
                for (const auto& entry : std::filesystem::directory_iterator(scratch.Path("small")))
                    names.push_back(entry.path().filename().string());
                // One entry for map.img if it was sent or already there, and one for other.img if
                // the row made it. A refused row with a second name gives 2, and a leftover
                // temporary file would raise the count.
                EXPECT_EQ(names.size(),
                          (c.sent || c.old != 0 ? 1u : 0u) + (c.keeper == eSecondName ? 1u : 0u));
            }
        });
}

// On a nearly full volume whose copies share blocks (XFS), an old file that is a clone of
// another frees nothing when removed: a new file that fits only in its place is refused before
// anything is touched, and one that fits beside it replaces it; the other file stays as it was.
TEST_F(Card, AClonedOldFileFreesNothingOnANearlyFullVolume)
{
    const tst::Mount_t volume(scratch.Path("xfs"),
                              tst::XfsOnImage(scratch.Path("xfs.img"), scratch.Path("xfs")));
    if (!volume.Mounted())
        GTEST_SKIP() << tst::NoVolumeOnAnImage("XFS") << ": the clone rows are skipped";
    const DeviceXfer_t card(scratch.W("xfs/"), L"CARD");
    std::string oldBytes(256 * gcPage, 'o');
    for (std::size_t i = 0; i < oldBytes.size(); i += 97)
        oldBytes[i] = static_cast<char>(i);
    scratch.Write("xfs/map.img", oldBytes);
    {
        // The braces close both descriptors before anything is sent. What keeps the old blocks in
        // use is then the clone alone and not an open file.
        const win::Descriptor_t original(::open(scratch.Path("xfs/map.img").c_str(), O_RDONLY));
        const win::Descriptor_t clone(
            ::open(scratch.Path("xfs/copy.img").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644));
        // After this call copy.img shares its blocks with map.img, so the removal of map.img gives
        // none of them back.
        ASSERT_EQ(::ioctl(clone.Get(), FICLONE, original.Get()), 0);
    }
    {
        // Room taken but for about 512 pages.
        const win::Descriptor_t filler(
            ::open(scratch.Path("xfs/filler").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644));
        // This really reserves the blocks. Merely lengthening the file would leave a hole and take
        // no room. The call returns an error number, with 0 for success.
        ASSERT_EQ(::posix_fallocate(filler.Get(), 0, volume.Free() - 512 * gcPage), 0);
    }
    // The files below are sized by the free space and built in memory, so the test stops here if
    // the filler took too little.
    ASSERT_LT(volume.Free(), 1024 * gcPage);

    // One byte more than is free. Were the old file's 256 pages counted as room to be gained,
    // about 768 pages would seem available and the send would go ahead.
    fil::File_t over(scratch.Write("over.img", std::string(volume.Free() + 1, 'n')),
                     fil::File_t::eRead, fil::File_t::eShareRead);
    EXPECT_EQ(
        ReasonOf([&] { card.SendFile(over, L"map.img", progress, never); }),
        L"There is not enough free disk space on CARD.\nPlease free up some space and try again.");
    EXPECT_TRUE(scratch.Read("xfs/map.img") == oldBytes);

    // About 512 less 64 pages, so 448: larger than the old file, yet within the free space beside
    // it.
    const std::string newBytes(volume.Free() - 64 * gcPage, 'n');
    fil::File_t within(scratch.Write("within.img", newBytes), fil::File_t::eRead,
                       fil::File_t::eShareRead);
    card.SendFile(within, L"map.img", progress, never);
    EXPECT_TRUE(scratch.Read("xfs/map.img") == newBytes);
    EXPECT_TRUE(scratch.Read("xfs/copy.img") == oldBytes);
}

// A copy into the old file's place that stops says that the old file is gone and leaves no
// partial file; a volume that fills while the copy runs reads as full.
TEST_F(Card, AStoppedCopyInTheOldFilesPlaceSaysTheOldFileIsGone)
{
    tst::WhereItMayMount(
        [&]
        {
            // Shared by both cases. A cancel gives this text alone; a failed write adds a blank
            // line and its cause, here the system's text for EFBIG.
            const std::wstring gone =
                L"The file " + scratch.W("small/map.img") +
                L" could not be written to CARD. There was room for it only in "
                L"place of the file of that name, which had to be removed first: "
                L"that file is gone.";
            const struct
            {
                const char* what;
                std::function<void(const DeviceXfer_t&, fil::File_t&)> send;
                std::wstring reason;
            } cases[] = {
                {"a cancel",
                 [&](const DeviceXfer_t& card, fil::File_t& source)
                 {
                     CancelAfter_t cancel(1);
                     card.SendFile(source, L"map.img", progress, cancel);
                 },
                 gone},
                {"a write that fails",
                 [&](const DeviceXfer_t& card, fil::File_t& source)
                 {
                     // The limit holds for the whole process, so it is set only around the send,
                     // when the larger files of the test have already been written.
                     const FileSizeLimit_t limit(DeviceXfer_t::gcBlockSize + 1);
                     card.SendFile(source, L"map.img", progress, never);
                 },
                 gone + L"\n\n" + scratch.W("small/map.img") + L": File too large."},
            };
            for (const auto& c : cases)
            {
                SCOPED_TRACE(c.what);
                const SmallVolume_t volume(scratch.Path("small"), 1024 * gcPage);
                if (!volume.Mounted())
                    GTEST_SKIP() << "no small volume can be mounted here";
                const DeviceXfer_t card(scratch.W("small/"), L"CARD");
                scratch.Write("small/map.img", std::string(640 * gcPage, 'o'));
                // The old file takes 640 of the 1024 pages. The new one is a page larger than what
                // is left, so it does not fit beside the old file but fits in its place, which
                // forces the removal.
                fil::File_t source(
                    scratch.Write("new.img", std::string(volume.Free() + gcPage, 'n')),
                    fil::File_t::eRead, fil::File_t::eShareRead);
                EXPECT_EQ(ReasonOf([&] { c.send(card, source); }), c.reason);
                // Empty means both that the old file is gone and that no part of the new one was
                // left behind.
                EXPECT_TRUE(std::filesystem::is_empty(scratch.Path("small")));
            }

            // Free space that another writer takes while the copy runs.
            const SmallVolume_t volume(scratch.Path("small"), 1024 * gcPage);
            if (!volume.Mounted())
                GTEST_SKIP() << "no small volume can be mounted here";
            // This card claims 5000 free bytes whatever the volume holds, so the 4000 bytes pass
            // the check made before the copy. The filler has taken the real space, and the
            // shortage is met only when the copy writes.
            const FixedFreeSpace_t card(scratch.W("small/"), L"CARD");
            fil::File_t source(scratch.Write("new.img", std::string(4000, 'n')), fil::File_t::eRead,
                               fil::File_t::eShareRead);
            scratch.Write("small/filler", std::string(volume.Free(), 'f'));
            EXPECT_EQ(ReasonOf([&] { card.SendFile(source, L"map.img", progress, never); }),
                      L"There is not enough free disk space on CARD.\nPlease free up some space "
                      L"and try again.");
            // The partial file is removed here too, although there was no old file to protect.
            EXPECT_FALSE(std::filesystem::exists(scratch.Path("small/map.img")));
        });
}

// Links planted on a card, for a file or for a folder on the way: every write is refused
// with the link text and lands nowhere, every read is refused, and the queries see nothing
// there. Names that differ in case reach the link all the same.
TEST_F(Card, LinksPlantedOnTheCardAreRefusedAndNothingOutsideIsWrittenOrRead)
{
    namespace fs = std::filesystem;
    // The folder the planted link leads to. Its one file must be unchanged and still alone at the
    // end.
    scratch.Write("outside/o.opf", "keep");
    scratch.Write("card/Orvelt/POI/real.opf", "poi");
    fs::create_directory_symlink(scratch.Path("outside"), scratch.Path("card/Orvelt/Linked"));
    fs::create_symlink(scratch.Path("victim.txt"), scratch.Path("card/Orvelt/POI/link.opf"));
    fil::File_t source(scratch.Write("source.bin", "new"), fil::File_t::eRead,
                       fil::File_t::eShareRead);
    // Searched for inside the reason, since the rest of the text is of no concern here.
    const std::wstring linkText = L"is a link or leads through one";
    // Each row hands its path to one call. The rows with "Sub" name a folder that does not exist
    // behind the link: if the link were followed, it could be created outside the card, and the
    // listing at the end would show it.
    const struct
    {
        const wchar_t* path;
        std::function<void(const std::wstring&)> call;
    } refused[] = {
        {L"Orvelt/POI/link.opf",
         [&](const std::wstring& path) { xfer.SendFile(source, path, progress, never); }},
        {L"Orvelt/Linked/new.opf",
         [&](const std::wstring& path) { xfer.SendFile(source, path, progress, never); }},
        {L"orvelt/LINKED/Sub/new.opf",
         [&](const std::wstring& path) { xfer.SendFile(source, path, progress, never); }},
        {L"Orvelt/Linked/Sub/x.opf", [&](const std::wstring& path) { xfer.CreateDirectory(path); }},
        {L"Orvelt/Linked/o.opf", [&](const std::wstring& path) { xfer.RemoveFile(path); }},
        {L"Orvelt/Linked/",
         [&](const std::wstring& path) { xfer.RemoveFolderAndContents(path + L"x"); }},
        {L"Orvelt/Linked/o.opf", [&](const std::wstring& path)
         { xfer.ReceiveFile(path, scratch.W("got.opf"), progress, never); }},
        {L"Orvelt/Linked/o.opf", [&](const std::wstring& path) { xfer.FileSize(path); }},
        {L"Orvelt/POI/link.opf", [&](const std::wstring& path) { xfer.FileSize(path); }},
        {L"Orvelt/Linked/o.opf",
         [&](const std::wstring& path) { xfer.ModificationDate(path, glo::Time_t(1000L)); }},
        {L"Orvelt/Linked/o.opf",
         [&](const std::wstring& path) { xfer.MediaPointer(path, true, L"", never); }},
    };
    for (const auto& c : refused)
    {
        SCOPED_TRACE(glo::Utf8(c.path));
        EXPECT_NE(ReasonOf([&] { c.call(c.path); }).find(linkText), std::wstring::npos);
    }
    // Queries do not raise an error for a path that leads through a link but answer as if nothing
    // were there: false, a null pointer, or the bare 5000 bytes of free space.
    EXPECT_FALSE(xfer.FileExists(L"Orvelt/Linked/o.opf"));
    EXPECT_EQ(xfer.OpenReadOnlyFile(L"Orvelt/Linked/o.opf").Get(), nullptr);
    EXPECT_EQ(FixedFreeSpace_t(root, L"CARD").FreeSpace(L"Orvelt/Linked/o.opf"), 5000U);
    // The 3 bytes are those of real.opf. The 4 bytes behind each of the two links are not counted.
    EXPECT_EQ(xfer.DirectorySize(L"Orvelt"), 3U);
    std::vector<std::wstring> found;
    xfer.FindFiles(L"Orvelt/Linked/*.opf", found);
    // Both searches add to one list, so its single entry shows that neither of them followed a
    // link.
    xfer.RecursiveFindFiles(L"*.opf", found);
    EXPECT_EQ(found, std::vector<std::wstring>{L"Orvelt/POI/real.opf"});

    EXPECT_EQ(scratch.Read("victim.txt"), "keep");
    EXPECT_EQ(scratch.Read("outside/o.opf"), "keep");
    // Listed recursively, so that a folder made behind the link would be seen as well.
    std::vector<std::string> outside;
    for (const auto& entry : fs::recursive_directory_iterator(scratch.Path("outside")))
        outside.push_back(entry.path().filename().string());
    EXPECT_EQ(outside, std::vector<std::string>{"o.opf"});
    EXPECT_FALSE(fs::exists(scratch.Path("got.opf")));
}

TEST_F(Card, ReceivingAnEmptyFileSetsATotalOfTwoAndLeavesAnEmptyFile)
{
    scratch.Write("card/Orvelt/empty.gpx", "");
    // The folders local and sub do not exist yet; receiving the file creates them.
    xfer.ReceiveFile(L"Orvelt/empty.gpx", scratch.W("local/sub/empty.gpx"), progress, never);
    ASSERT_EQ(progress.phases.size(), 1U);
    EXPECT_EQ(progress.phases[0].first, thr::TransferPhase_t::eFileCopy);
    // The total is the file's size plus 2, so even an empty file has a total above zero. The 5
    // bytes received below give 7.
    EXPECT_EQ(progress.phases[0].second, 2U);
    EXPECT_TRUE(std::filesystem::exists(scratch.Path("local/sub/empty.gpx")));
    EXPECT_EQ(scratch.Read("local/sub/empty.gpx"), "");

    scratch.Write("card/Orvelt/data.gpx", "12345");
    xfer.ReceiveFile(L"orvelt/DATA.gpx", scratch.W("local/data.gpx"), progress, never);
    EXPECT_EQ(scratch.Read("local/data.gpx"), "12345");
    EXPECT_EQ(progress.phases.back().second, 7U);
    EXPECT_THROW(xfer.ReceiveFile(L"none.gpx", scratch.W("local/none.gpx"), progress, never),
                 CommunicationsError_t);
}

TEST_F(Card, AWriteProtectedCardGivesTheTextNamingTheFileAndTheDevice)
{
    scratch.Write("card/Orvelt/POI/old.opf", "old");
    fil::File_t source(scratch.Write("source.bin", "new"), fil::File_t::eRead,
                       fil::File_t::eShareRead);
    // Taken only after the files are in place. While it lives, the writes below are answered as on
    // a write-protected volume.
    const ReadOnlyVolumes_t readOnly;
    // The message names the absolute path of what the caller asked for. For CreateDirectory that
    // is the whole path given, with x.opf at its end.
    const struct
    {
        std::function<void()> call;
        std::wstring path;
    } cases[] = {
        {[&] { xfer.SendFile(source, L"Orvelt/POI/new.opf", progress, never); },
         root + L"Orvelt/POI/new.opf"},
        {[&] { xfer.CreateDirectory(L"Orvelt/New/x.opf"); }, root + L"Orvelt/New/x.opf"},
        {[&] { xfer.RemoveFile(L"Orvelt/POI/old.opf"); }, root + L"Orvelt/POI/old.opf"},
        {[&] { xfer.RemoveFolderAndContents(L"Orvelt/POI"); }, root + L"Orvelt/POI"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReasonOf(c.call), Expected(c.path)) << glo::Utf8(c.path);
    EXPECT_EQ(scratch.Read("card/Orvelt/POI/old.opf"), "old");
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("card/Orvelt/POI/new.opf")));
}

TEST_F(Card, OtherFileErrorsBecomeCommunicationsErrorsAndTheDeviceStaysUsable)
{
    // A folder already has the name the file should get, so the send fails for a reason other than
    // write protection.
    std::filesystem::create_directories(scratch.Path("card/Orvelt/POI/a.opf"));
    fil::File_t source(scratch.Write("source.bin", "new"), fil::File_t::eRead,
                       fil::File_t::eShareRead);
    EXPECT_THROW(xfer.SendFile(source, L"Orvelt/POI/a.opf", progress, never),
                 CommunicationsError_t);
    // Removes the folder with all it holds, which frees the name a.opf for the next send.
    xfer.RemoveFolderAndContents(L"Orvelt/POI");
    EXPECT_FALSE(xfer.FileExists(L"Orvelt/POI"));
    // The same source serves again. As SendFile copies from the current position, the complete
    // "new" on the card shows that the failed send left the source at its start.
    xfer.SendFile(source, L"Orvelt/POI/a.opf", progress, never);
    EXPECT_EQ(scratch.Read("card/Orvelt/POI/a.opf"), "new");
}

// A file error met on the card or on the computer's side keeps its cause in the error the
// transfer raises: here a file where a folder is wanted.
TEST_F(Card, AFileErrorPassedOnKeepsItsCause)
{
    scratch.Write("card/Orvelt/file.txt", "file");
    scratch.Write("card/Orvelt/a.gpx", "gpx");
    scratch.Write("plain", "file");
    // Only a CommunicationsError_t is caught. An error of another type would leave the lambda and
    // fail the test, and a call that raises nothing returns a text that matches neither
    // expectation.
    const auto reason = [](const std::function<void()>& transfer)
    {
        try
        {
            transfer();
        }
        catch (const CommunicationsError_t& error)
        {
            return error.Reason();
        }
        return std::wstring(L"no error");
    };
    // The cause lies on the card: file.txt is a file, but the path goes on below it.
    EXPECT_EQ(reason([&] { xfer.FileSize(L"Orvelt/file.txt/x"); }),
              scratch.W("card/Orvelt/file.txt") + L" is a file, not a folder.");
    // Here the card's file is in order and the cause lies on the computer, where "plain" is a file
    // and cannot hold a.gpx.
    EXPECT_EQ(
        reason([&]
               { xfer.ReceiveFile(L"Orvelt/a.gpx", scratch.W("plain/a.gpx"), progress, never); }),
        scratch.W("plain") + L" is a file, not a folder.");
    EXPECT_EQ(scratch.Read("plain"), "file");
}

TEST_F(Card, ReadOnlyFilesAreOpenedWhenTheyExist)
{
    scratch.Write("card/a.txt", "abc");
    // A missing file gives a null pointer and no exception, so callers have to test the result
    // before they use it.
    EXPECT_EQ(xfer.OpenReadOnlyFile(L"none.txt").Get(), nullptr);
    const glo::SmartPtr_t<fil::FileIntf_t> file = xfer.OpenReadOnlyFile(L"A.txt");
    ASSERT_NE(file.Get(), nullptr);
    // Holds exactly the three bytes without a terminating zero, which is why the string below is
    // built with its length.
    char bytes[3] = {};
    EXPECT_EQ(file->Read(bytes, 3), 3U);
    EXPECT_EQ(std::string(bytes, 3), "abc");
}

// Hostile contents: named pipes (opening one for reading would wait for a writer), links out
// of the card and links that loop. Each call ends at once and nothing outside is touched.
TEST_F(Card, NamedPipesAndLinksAreNoFiles)
{
    namespace fs = std::filesystem;
    fs::create_directories(scratch.Path("card/Orvelt/POI"));
    scratch.Write("card/Orvelt/POI/real.opf", "poi");
    ASSERT_EQ(::mkfifo(scratch.Path("card/Id.txt").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(scratch.Path("card/Orvelt/POI/x.opf").c_str(), 0600), 0);
    fs::create_symlink(scratch.Path("victim.txt"), scratch.Path("card/Orvelt/POI/out.opf"));
    // This link and the next both lead back up to Orvelt. If they were followed, the number of
    // paths would double with every round, and a limit on the depth alone would not end the search
    // soon.
    fs::create_directory_symlink(scratch.Path("card/Orvelt"), scratch.Path("card/Orvelt/POI/a"));
    fs::create_directory_symlink(scratch.Path("card/Orvelt"), scratch.Path("card/Orvelt/POI/b"));
    scratch.Write("outside/o.opf", "o");
    fs::create_directory_symlink(scratch.Path("outside"), scratch.Path("card/Orvelt/POI/linked"));

    for (const wchar_t* path : {L"Id.txt", L"Orvelt/POI/x.opf", L"Orvelt/POI/out.opf"})
    {
        SCOPED_TRACE(glo::Utf8(path));
        // True because an entry of that name is on the card. It does not mean the entry can be
        // read: the size, the copy and the pointer are refused below, and opening it gives null.
        EXPECT_TRUE(xfer.FileExists(path));
        EXPECT_THROW(xfer.FileSize(path), CommunicationsError_t);
        EXPECT_THROW(xfer.ReceiveFile(path, scratch.W("got.txt"), progress, never),
                     CommunicationsError_t);
        EXPECT_EQ(xfer.OpenReadOnlyFile(path).Get(), nullptr);
        EXPECT_THROW(xfer.MediaPointer(path, false, L"", never), CommunicationsError_t);
    }
    EXPECT_FALSE(fs::exists(scratch.Path("got.txt")));

    std::vector<std::wstring> found;
    xfer.RecursiveFindFiles(L"Orvelt/*.opf", found);
    // Found once. Through the loops the same file would appear again under longer paths, and o.opf
    // would come in through "linked".
    EXPECT_EQ(found, std::vector<std::wstring>{L"Orvelt/POI/real.opf"});
    found.clear();
    // Even "*" leaves out the pipe, the links and the linked folders.
    xfer.FindFiles(L"Orvelt/POI/*", found);
    EXPECT_EQ(found, std::vector<std::wstring>{L"Orvelt/POI/real.opf"});

    // A linked folder named with a trailing "/" is not emptied.
    EXPECT_NO_THROW(xfer.RemoveFolderAndContents(L"Orvelt/POI/linked/"));
    // A trailing slash makes the system resolve the link, so a removal that took the path as given
    // could empty the folder outside the card.
    EXPECT_EQ(scratch.Read("outside/o.opf"), "o");
    EXPECT_EQ(scratch.Read("victim.txt"), "keep");
}

// A volume whose root went is not made again; the failure says which folder is missing.
TEST_F(Card, AWriteToAVolumeWhoseRootIsGoneNamesTheMissingFolder)
{
    // Neither "gone" nor "card" below it exists.
    const DeviceXfer_t gone(scratch.W("gone/card/"), L"X");
    fil::File_t source(scratch.Write("source.bin", "new"), fil::File_t::eRead,
                       fil::File_t::eShareRead);
    // The missing folder is named without its trailing slash, and it is the root that is named,
    // not the folder wanted below it.
    const std::wstring told = L"The folder " + scratch.W("gone/card") + L" does not exist.";
    for (const std::function<void()>& write :
         {std::function<void()>([&] { gone.CreateDirectory(L"Orvelt/POI/a.opf"); }),
          std::function<void()>([&]
                                { gone.SendFile(source, L"Orvelt/POI/a.opf", progress, never); })})
    {
        try
        {
            write();
            // Without this line a write that returned normally would let the test pass unnoticed.
            ADD_FAILURE() << "no failure";
        }
        catch (const CommunicationsError_t& error)
        {
            EXPECT_EQ(error.Reason(), told);
        }
    }
    // Checks the parent, so that not even the upper part of the missing root may have been
    // created.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("gone")));
}

TEST_F(Card, FreeSpaceOfAMissingVolumeIsZero)
{
    // A volume that is not there gives 0 and raises no error, so to a caller of FreeSpace it looks
    // like a full one.
    EXPECT_EQ(DeviceXfer_t(scratch.W("gone/card/"), L"X").FreeSpace(), 0U);
    EXPECT_GT(xfer.FreeSpace(), 0U);
}
} // namespace
