#include "WIN/win_DiskSpace.h"

#include "GLO/glo_String.h"
#include "TST/tst_Child.h"
#include "TST/tst_Mount.h"
#include "TST/tst_Refusals.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_FileException.h"
#include "WIN/win_VolumeEntry.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using win::test::ScratchFolder_t;

TEST(DiskSpace, SizesOfFilesAndTrees)
{
    ScratchFolder_t scratch;
    const std::wstring file = scratch.Write("tree/a", std::string(1000, 'a'));
    scratch.Write("tree/sub/b", std::string(24, 'b'));
    scratch.Write("outside", std::string(5000, 'c'));
    fs::create_symlink(scratch.Path("outside"), scratch.Path("tree/link"));
    EXPECT_EQ(1000u, win::FileSize(file));
    EXPECT_EQ(0u, win::FileSize(scratch.W("missing")));
    EXPECT_EQ(1024u + fs::read_symlink(scratch.Path("tree/link")).string().size(),
              win::DirectorySize(scratch.W("tree")));
    EXPECT_EQ(0u, win::DirectorySize(scratch.W("missing")));
}

TEST(DiskSpace, FreeSpaceOfAMissingFileIsItsFolders)
{
    ScratchFolder_t scratch;
    const std::uint64_t capacity = win::GetDiskCapacity(scratch.W());
    EXPECT_GT(capacity, 0u);
    EXPECT_EQ(capacity, win::GetDiskCapacity(scratch.W("new.txt")));
    EXPECT_LE(win::GetFreeDiskSpacePath(scratch.W("new.txt")), capacity);
    EXPECT_LE(win::GetUsedDiskSpace(scratch.W()), capacity);
    try
    {
        win::GetFreeDiskSpace(scratch.W("missing/new.txt"));
        ADD_FAILURE();
    }
    catch (const win::FileNotFound_t& e)
    {
        EXPECT_EQ(scratch.W("missing"), e.Path());
    }
}

TEST(DiskSpace, SufficientSpaceOnVolume)
{
    ScratchFolder_t scratch;
    const std::wstring file = scratch.Write("file", std::string(4096, 'x'));
    EXPECT_TRUE(win::SufficientSpaceOnVolume(4096, file));
    EXPECT_TRUE(win::SufficientSpaceOnVolume(0, scratch.W("new")));
    EXPECT_FALSE(win::SufficientSpaceOnVolume(UINT64_MAX, file));
    EXPECT_FALSE(win::SufficientSpaceOnVolume(1, scratch.W("missing/new")));
}

// A file system that counts no blocks (ramfs, which holds its files in memory) has room and a
// size as the memory has, not none: what fits there fits.
TEST(DiskSpace, AFileSystemThatCountsNoBlocksHasTheMemorysRoom)
{
    ScratchFolder_t scratch;
    tst::WhereItMayMount(
        [&]
        {
            const tst::Mount_t ramfs(scratch.Path("ramfs"),
                                     "mount -t ramfs ramfs " + tst::Quoted(scratch.Path("ramfs")));
            if (!ramfs.Mounted())
                GTEST_SKIP() << "no ramfs can be mounted here";
            const std::wstring file = scratch.Write("ramfs/file", std::string(4096, 'x'));
            const std::uint64_t free = win::GetFreeDiskSpace(scratch.W("ramfs/new"));
            EXPECT_GE(free, 1u << 20);
            EXPECT_LE(free, win::GetDiskCapacity(file));
            EXPECT_EQ(win::GetUsedDiskSpace(file), 0u);
            EXPECT_TRUE(win::SufficientSpaceOnVolume(1 << 20, scratch.W("ramfs/new")));
            EXPECT_FALSE(win::SufficientSpaceOnVolume(UINT64_MAX, file));
        });
}

std::uint64_t Blocks(const fs::path& file)
{
    struct stat status = {};
    return ::stat(file.c_str(), &status) == 0 ? static_cast<std::uint64_t>(status.st_blocks) * 512
                                              : 0;
}

// What removing the file named in the folder gives back, asked by path and through a volume
// entry, which must agree.
std::uint64_t Freed(const ScratchFolder_t& scratch, const std::string& folder,
                    const std::string& name)
{
    const std::uint64_t byPath = win::FreedByRemoving(scratch.W(folder + "/" + name));
    EXPECT_EQ(byPath, win::VolumeEntry_t(scratch.W(folder + "/"), glo::FromUtf8(name)).Freed());
    return byPath;
}

// Each keeper holds the file's blocks until the function it gives back is called.
using Release_t = std::function<void()>;
struct Keeper_t
{
    const char* what;
    std::function<Release_t(const fs::path&)> keep;
};

// Only the blocks nothing else keeps count as freed: not those of a file with a second name,
// nor of one that a descriptor or a mapping holds open (they stay until it is closed), and
// they count again once it is. Anything but a regular file frees nothing; a named pipe does
// not block the question.
void ExpectOnlyWhatNothingElseKeepsCounts(const ScratchFolder_t& scratch, const std::string& folder)
{
    const Keeper_t keepers[] = {
        {"a second name",
         [](const fs::path& file)
         {
             fs::create_hard_link(file, file.string() + ".link");
             return [file] { fs::remove(file.string() + ".link"); };
         }},
        {"a descriptor open for reading",
         [](const fs::path& file)
         {
             auto held = std::make_shared<win::Descriptor_t>(::open(file.c_str(), O_RDONLY));
             return [held] { held->Close(); };
         }},
        {"a descriptor open for writing",
         [](const fs::path& file)
         {
             auto held = std::make_shared<win::Descriptor_t>(::open(file.c_str(), O_WRONLY));
             return [held] { held->Close(); };
         }},
        {"a mapping whose descriptor is closed",
         [](const fs::path& file)
         {
             const win::Descriptor_t descriptor(::open(file.c_str(), O_RDONLY));
             void* mapping = ::mmap(nullptr, 4096, PROT_READ, MAP_SHARED, descriptor.Get(), 0);
             EXPECT_NE(mapping, MAP_FAILED);
             return [mapping] { ::munmap(mapping, 4096); };
         }},
    };
    scratch.Write(folder + "/sparse", std::string(4096, 's'));
    fs::resize_file(scratch.Path(folder + "/sparse"), 1 << 20);
    EXPECT_EQ(Freed(scratch, folder, "sparse"), Blocks(scratch.Path(folder + "/sparse")));
    EXPECT_LT(Blocks(scratch.Path(folder + "/sparse")), 1u << 20);

    const fs::path file = scratch.Path(folder + "/file");
    scratch.Write(folder + "/file", std::string(64 * 1024, 'f'));
    const std::uint64_t blocks = Blocks(file);
    EXPECT_GE(blocks, 64u * 1024);
    EXPECT_EQ(Freed(scratch, folder, "file"), blocks);
    for (const Keeper_t& keeper : keepers)
    {
        SCOPED_TRACE(keeper.what);
        const Release_t release = keeper.keep(file);
        EXPECT_EQ(Freed(scratch, folder, "file"), 0u);
        release();
        EXPECT_EQ(Freed(scratch, folder, "file"), blocks);
    }

    fs::create_directory(scratch.Path(folder + "/folder"));
    fs::create_symlink(file, scratch.Path(folder + "/link"));
    ASSERT_EQ(::mkfifo(scratch.Path(folder + "/pipe").c_str(), 0600), 0);
    for (const char* name : {"missing", "folder", "link", "pipe"})
        EXPECT_EQ(Freed(scratch, folder, name), 0u) << name;
}

// Where the file system gives extent maps: the test tree's, unless no removal counts there.
TEST(FreedByRemoving, OnlyWhatNothingElseKeepsCounts)
{
    ScratchFolder_t scratch;
    if (const std::string why = tst::WhyNoRemovalFreesRoom(scratch.Path()); !why.empty())
        GTEST_SKIP() << why;
    ExpectOnlyWhatNothingElseKeepsCounts(scratch, "tree");
}

// Where the file system gives no extent map but never shares blocks.
TEST(FreedByRemoving, OnlyWhatNothingElseKeepsCountsOnTmpfs)
{
    ScratchFolder_t scratch;
    tst::WhereItMayMount(
        [&]
        {
            const tst::Mount_t tmpfs(scratch.Path("tmpfs"), "mount -t tmpfs -o size=4m tmpfs " +
                                                                tst::Quoted(scratch.Path("tmpfs")));
            if (!tmpfs.Mounted())
                GTEST_SKIP() << "no tmpfs can be mounted here";
            ExpectOnlyWhatNothingElseKeepsCounts(scratch, "tmpfs");
        });
}

// Another process that opens the old file again and again, waiting and not, breaks the lease
// the question takes whenever it opens the file while that stands, and the system sends the
// lease's owner a signal whose default ends a process. The program that asks lives through
// 10^5 questions, each answering all or nothing, and once the opener is gone the blocks count
// again. While another descriptor holds the file, the answer is nothing every time.
TEST(FreedByRemoving, AnOpenerBreakingTheLeaseNeverEndsTheProgramThatAsks)
{
    ScratchFolder_t scratch;
    if (const std::string why = tst::WhyNoRemovalFreesRoom(scratch.Path()); !why.empty())
        GTEST_SKIP() << why;
    const fs::path file = scratch.Path("tree/old");
    scratch.Write("tree/old", std::string(64 * 1024, 'o'));
    const std::uint64_t blocks = Blocks(file);
    ASSERT_EQ(Freed(scratch, "tree", "old"), blocks);
    const std::wstring path = scratch.W("tree/old");
    constexpr int questions = 100'000;
    {
        const tst::Child_t opener(
            [&]
            {
                for (unsigned i = 0;; ++i)
                {
                    const int flags = O_RDONLY | O_CLOEXEC | (i % 2 == 0 ? O_NONBLOCK : 0);
                    const win::Descriptor_t descriptor(::open(file.c_str(), flags));
                }
            });
        ASSERT_TRUE(opener.Started());
        int wrong = 0;
        for (int i = 0; i < questions; ++i)
        {
            const std::uint64_t freed = win::FreedByRemoving(path);
            wrong += freed != 0 && freed != blocks;
        }
        EXPECT_EQ(wrong, 0);
        const win::Descriptor_t held(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
        int counted = 0;
        for (int i = 0; i < questions / 10; ++i)
            counted += win::FreedByRemoving(path) != 0;
        EXPECT_EQ(counted, 0);
    }
    EXPECT_EQ(Freed(scratch, "tree", "old"), blocks);
}

// A lease another program holds on the file is seen in the lock table before anything here
// opens the file, whose open would break it: the file counts as held, and the holder keeps
// its lease.
TEST(FreedByRemoving, AnotherProgramsLeaseIsNeverBroken)
{
    ScratchFolder_t scratch;
    if (const std::string why = tst::WhyNoRemovalFreesRoom(scratch.Path()); !why.empty())
        GTEST_SKIP() << why;
    const fs::path file = scratch.Path("tree/old");
    scratch.Write("tree/old", std::string(64 * 1024, 'o'));
    int ready[2];
    int asked[2];
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(asked, O_CLOEXEC), 0);
    const win::Descriptor_t readyRead(ready[0]);
    win::Descriptor_t readyWrite(ready[1]);
    win::Descriptor_t askedRead(asked[0]);
    const win::Descriptor_t askedWrite(asked[1]);
    // The holder tells the lease it holds once it has it, and again once the question is
    // done; the break of its lease would end it, so that nothing comes the second time.
    const tst::Child_t holder(
        [&]
        {
            const win::Descriptor_t held(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
            const char lease = ::fcntl(held.Get(), F_SETLEASE, F_WRLCK) == 0
                                   ? static_cast<char>(::fcntl(held.Get(), F_GETLEASE))
                                   : 'x';
            if (::write(readyWrite.Get(), &lease, 1) != 1)
                return;
            char go = 0;
            if (::read(askedRead.Get(), &go, 1) != 1)
                return;
            const auto after = static_cast<char>(::fcntl(held.Get(), F_GETLEASE));
            (void)!::write(readyWrite.Get(), &after, 1);
        });
    ASSERT_TRUE(holder.Started());
    // The holder's ends only: its end is seen when it ends.
    readyWrite.Close();
    askedRead.Close();
    char lease = 0;
    ASSERT_EQ(::read(readyRead.Get(), &lease, 1), 1);
    if (lease == 'x')
        GTEST_SKIP() << "no lease can be had here";
    EXPECT_EQ(lease, F_WRLCK);
    EXPECT_EQ(Freed(scratch, "tree", "old"), 0u);
    ASSERT_EQ(::write(askedWrite.Get(), "", 1), 1);
    char after = 0;
    EXPECT_EQ(::read(readyRead.Get(), &after, 1), 1);
    EXPECT_EQ(after, F_WRLCK);
}

// A file a mount binds keeps its blocks when its name is removed: the old file mounted on
// another file, or another file mounted on it. Its blocks count again once the mount is gone.
TEST(FreedByRemoving, AFileAMountBindsCountsNothing)
{
    ScratchFolder_t scratch;
    if (const std::string why = tst::WhyNoRemovalFreesRoom(scratch.Path()); !why.empty())
        GTEST_SKIP() << why;
    const fs::path file = scratch.Path("tree/old");
    scratch.Write("tree/old", std::string(64 * 1024, 'o'));
    scratch.Write("tree/other", std::string(64 * 1024, 'a'));
    scratch.Write("elsewhere/target", "");
    const struct
    {
        const char* what;
        const char* from;
        const char* onto;
    } binds[] = {
        {"the old file mounted on another", "tree/old", "elsewhere/target"},
        {"another file mounted on the old one", "tree/other", "tree/old"},
    };
    tst::WhereItMayMount(
        [&]
        {
            for (const auto& bind : binds)
            {
                SCOPED_TRACE(bind.what);
                {
                    const tst::Mount_t mount(scratch.Path(bind.onto),
                                             "mount --bind " +
                                                 tst::Quoted(scratch.Path(bind.from)) + " " +
                                                 tst::Quoted(scratch.Path(bind.onto)));
                    if (!mount.Mounted())
                        GTEST_SKIP() << "no bind mount can be made here";
                    EXPECT_GT(Blocks(file), 0u);
                    EXPECT_EQ(Freed(scratch, "tree", "old"), 0u);
                }
                EXPECT_EQ(Freed(scratch, "tree", "old"), Blocks(file));
            }
        });
}

// Whether the process is root of the system's own user namespace, where it may take an
// ordinary user's ids; a root mapped from another user in a namespace of its own may not.
bool MayTakeOtherIds()
{
    std::ifstream map("/proc/self/uid_map");
    unsigned long inside = 1;
    unsigned long outside = 1;
    unsigned long count = 0;
    return ::geteuid() == 0 && map >> inside >> outside >> count && inside == 0 && outside == 0 &&
           count == 4294967295UL;
}

// The blocks of a file of another user, which an ordinary user may remove from a folder open
// to all, count nothing: whether another process holds that file open cannot be asked. Its
// own file beside it counts. As root the other user's file is root's, asked under an ordinary
// user's ids; as an ordinary user it is one of the system's files, where one lies on the test
// tree's file system.
TEST(FreedByRemoving, AFileOfAnotherUserCountsNothing)
{
    ScratchFolder_t scratch;
    if (const std::string why = tst::WhyNoRemovalFreesRoom(scratch.Path()); !why.empty())
        GTEST_SKIP() << why;
    const std::string own(64 * 1024, 'o');
    if (MayTakeOtherIds())
    {
        scratch.Write("shared/root's", std::string(64 * 1024, 'r'));
        ASSERT_EQ(::chmod(scratch.Path("shared").c_str(), 0777), 0);
        const win::Descriptor_t folder(
            ::open(scratch.Path("shared").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ASSERT_GE(folder.Get(), 0);
        tst::AsOrdinaryUser(
            [&]
            {
                ASSERT_EQ(::fchdir(folder.Get()), 0);
                win::Descriptor_t file(::open("own", O_WRONLY | O_CREAT | O_EXCL, 0644));
                ASSERT_EQ(::write(file.Get(), own.data(), own.size()),
                          static_cast<ssize_t>(own.size()));
                file.Close();
                EXPECT_GT(Blocks("own"), 0u);
                EXPECT_EQ(win::FreedByRemoving(L"own"), Blocks("own"));
                EXPECT_EQ(win::VolumeEntry_t(L"./", L"own").Freed(), Blocks("own"));
                EXPECT_EQ(win::FreedByRemoving(L"root's"), 0u);
                EXPECT_EQ(win::VolumeEntry_t(L"./", L"root's").Freed(), 0u);
            });
        return;
    }
    struct stat tree = {};
    ASSERT_EQ(::stat(scratch.Path().c_str(), &tree), 0);
    std::string other;
    for (const char* candidate : {"/etc/passwd", "/etc/group", "/etc/services", "/etc/protocols"})
    {
        struct stat status = {};
        if (::lstat(candidate, &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid != ::geteuid() && status.st_dev == tree.st_dev && status.st_nlink == 1 &&
            status.st_blocks > 0 && ::access(candidate, R_OK) == 0)
        {
            other = candidate;
            break;
        }
    }
    if (other.empty())
        GTEST_SKIP() << "no file of another user lies on the test tree's file system, and "
                        "only root can make one";
    scratch.Write("tree/own", own);
    EXPECT_GT(Blocks(scratch.Path("tree/own")), 0u);
    EXPECT_EQ(Freed(scratch, "tree", "own"), Blocks(scratch.Path("tree/own")));
    EXPECT_EQ(win::FreedByRemoving(glo::FromUtf8(other)), 0u);
    const fs::path folder = fs::path(other).parent_path();
    EXPECT_EQ(win::VolumeEntry_t(glo::FromUtf8(folder.string() + "/"),
                                 glo::FromUtf8(fs::path(other).filename().string()))
                  .Freed(),
              0u);
}

// On an overlay nothing counts, since the file may be a lower layer's, which removing only
// hides.
TEST(FreedByRemoving, OnAnOverlayNothingCounts)
{
    ScratchFolder_t scratch;
    const std::string lower = tst::Quoted(scratch.Path("lower"));
    const std::string upper = tst::Quoted(scratch.Path("upper"));
    const std::string work = tst::Quoted(scratch.Path("work"));
    scratch.Write("lower/below", std::string(64 * 1024, 'b'));
    fs::create_directories(scratch.Path("upper"));
    fs::create_directories(scratch.Path("work"));
    tst::WhereItMayMount(
        [&]
        {
            const tst::Mount_t overlay(scratch.Path("overlay"),
                                       "mount -t overlay overlay -o lowerdir=" + lower +
                                           ",upperdir=" + upper + ",workdir=" + work + " " +
                                           tst::Quoted(scratch.Path("overlay")));
            if (!overlay.Mounted())
                GTEST_SKIP() << "no overlay can be mounted here";
            scratch.Write("overlay/above", std::string(64 * 1024, 'a'));
            EXPECT_GT(Blocks(scratch.Path("overlay/below")), 0u);
            EXPECT_EQ(Freed(scratch, "overlay", "below"), 0u);
            EXPECT_EQ(Freed(scratch, "overlay", "above"), 0u);
        });
}

// Extents a file shares with another count nothing: a whole clone frees nothing, of either
// file, and a file half cloned frees its other half.
TEST(FreedByRemoving, SharedExtentsCountNothing)
{
    ScratchFolder_t scratch;
    const tst::Mount_t xfs(scratch.Path("xfs"),
                           tst::XfsOnImage(scratch.Path("xfs.img"), scratch.Path("xfs")));
    if (!xfs.Mounted())
        GTEST_SKIP() << tst::NoVolumeOnAnImage("XFS") << ": the clone rows are skipped";
    constexpr std::size_t size = 1 << 20;
    std::string bytes(size, 'x');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7919 >> 5);
    scratch.Write("xfs/original", bytes);
    scratch.Write("xfs/half", std::string(size, 'h'));
    scratch.Write("xfs/own", bytes);
    {
        const win::Descriptor_t original(::open(scratch.Path("xfs/original").c_str(), O_RDONLY));
        const win::Descriptor_t clone(
            ::open(scratch.Path("xfs/clone").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644));
        ASSERT_EQ(::ioctl(clone.Get(), FICLONE, original.Get()), 0);
        const win::Descriptor_t half(::open(scratch.Path("xfs/half").c_str(), O_WRONLY));
        file_clone_range range = {};
        range.src_fd = original.Get();
        range.src_length = size / 2;
        ASSERT_EQ(::ioctl(half.Get(), FICLONERANGE, &range), 0);
    }
    EXPECT_EQ(Freed(scratch, "xfs", "original"), 0u);
    EXPECT_EQ(Freed(scratch, "xfs", "clone"), 0u);
    EXPECT_EQ(Freed(scratch, "xfs", "half"), size / 2);
    EXPECT_EQ(Freed(scratch, "xfs", "own"), Blocks(scratch.Path("xfs/own")));
    EXPECT_GE(Blocks(scratch.Path("xfs/own")), size);
}

TEST(DiskSpace, SizeTextsInDecimalUnits)
{
    struct Case_t
    {
        std::uint64_t bytes;
        const wchar_t* text;
    };
    for (const Case_t& c : {Case_t{0, L"0 KB"}, Case_t{499, L"0 KB"}, Case_t{500, L"1 KB"},
                            Case_t{999'499, L"999 KB"}, Case_t{1'500'000, L"1.50 MB"},
                            Case_t{10'000'000, L"10.0 MB"}, Case_t{999'999'499, L"1000.0 MB"},
                            Case_t{2'250'000'000, L"2.25 GB"}, Case_t{12'340'000'000, L"12.3 GB"}})
        EXPECT_EQ(c.text, win::FileSizeString(c.bytes)) << c.bytes;
}

TEST(DiskSpace, SizeTextsInBinaryUnits)
{
    struct Case_t
    {
        std::uint64_t bytes;
        const wchar_t* text;
    };
    for (const Case_t& c : {Case_t{2048, L"2 KB"}, Case_t{1'048'576, L"1.00 MB"},
                            Case_t{1'023'999'999, L"976.6 MB"}, Case_t{1'024'000'000, L"1.0 GB"}})
        EXPECT_EQ(c.text, win::SizeStrForBytes(c.bytes)) << c.bytes;
}
} // namespace
