// Disk images in host files: opening, cancellation, and a map image built on a temporary
// file the way the image builder does it, then read back.
#include "MPL/media/mpl_FileMedia.h"
#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Disk.h"
#include "DSK/dsk_File.h"
#include "DSK/dsk_Partition.h"
#include "DSK/dsk_SizePlan.h"
#include "FIL/fil_Exception.h"
#include "GLO/glo_Exception.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace mpl
{
namespace
{
// Makes repeatable test bytes. The term i * 13 repeats every 256 bytes, but i / 509 grows by at
// least one over 512 bytes, so neighbouring 512-byte runs differ in every byte and a swapped or
// doubled block shows up. The seed tells files apart.
std::string FileMediaBytes(std::size_t size, char seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 13 + i / 509);
    return bytes;
}
} // namespace

TEST(MplFileMedia, OpensOnlyExistingRegularFiles)
{
    tst::ScratchFolder_t folder;
    thr::CancelRequestedFunctor_t cancel(nullptr);
    // Opening for writing does not create the file either.
    EXPECT_THROW(FileMedia_t(folder.W("missing.img"), false, cancel), fil::FileNotFound_t);
    EXPECT_THROW(FileMedia_t(folder.W("missing.img"), true, cancel), fil::FileNotFound_t);
    // Nobody writes to this pipe, so a plain blocking open for reading would hang the test instead
    // of failing it.
    ASSERT_EQ(::mkfifo(folder.Path("pipe.img").c_str(), 0600), 0);
    EXPECT_THROW(FileMedia_t(folder.W("pipe.img"), true, cancel), fil::BadFile_t);

    const std::wstring path = folder.Write("card.img", "0123456789");
    // A link is not followed, even to an image.
    std::filesystem::create_symlink(folder.Path("card.img"), folder.Path("link.img"));
    EXPECT_THROW(FileMedia_t(folder.W("link.img"), false, cancel), fil::BadFile_t);
    FileMedia_t media(path, false, cancel);
    EXPECT_EQ(media.Name(), path);
    EXPECT_FALSE(media.IsReadOnly());
    EXPECT_FALSE(media.IsBandwidthLimited());
    EXPECT_EQ(media.Size(), 10u);
    // From 8, the first write replaces the last two of the 10 bytes. The second follows without a
    // seek and takes the size to 12, which shows that the position moves on and that the size
    // grows.
    media.Seek(8);
    media.Write("AB", 2);
    media.Write("CD", 2);
    EXPECT_EQ(media.Size(), 12u);
    // The count is that of the second write alone, not the sum of 4.
    EXPECT_EQ(media.LastCount(), 2u);
    char bytes[16] = {};
    media.Seek(6);
    // Asked for 16 bytes at position 6 of 12, the read is cut to the 6 that are left.
    EXPECT_EQ(media.Read(bytes, sizeof bytes), 6u);
    EXPECT_EQ(std::string(bytes, 6), "67ABCD");
    // The position is now 12, the end: no bytes, and no error.
    EXPECT_EQ(media.Read(bytes, sizeof bytes), 0u);
}

TEST(MplFileMedia, TheTransferAfterACancelCompletesAndThenRaises)
{
    tst::ScratchFolder_t folder;
    const std::wstring path = folder.Write("card.img", "0123456789");
    glo::AutoPtr<thr::CancelRequested_t> cancel(new thr::CancelRequestedFunctor_t(nullptr));
    // The medium takes the object over and empties the AutoPtr, so the plain pointer is fetched
    // first; it stays usable while the medium lives.
    thr::CancelRequested_t* flag = cancel.get();
    FileMedia_t media(path, true, cancel);
    EXPECT_EQ(cancel.get(), nullptr);
    char bytes[4] = {};
    media.Seek(10);
    EXPECT_EQ(media.Read(bytes, 4), 0u);
    flag->Set();
    // Even a read that has no bytes to deliver tests for cancellation.
    EXPECT_THROW(media.Read(bytes, 4), glo::Terminate_t);
    media.Seek(0);
    // The exception comes after the transfer, so the buffer and the last count are already filled
    // when it arrives.
    EXPECT_THROW(media.Read(bytes, 4), glo::Terminate_t);
    EXPECT_EQ(media.LastCount(), 4u);
    EXPECT_EQ(std::string(bytes, 4), "0123");
}

TEST(MplFileMedia, AMapImageIsBuiltOnATemporaryFileAndReadBack)
{
    tst::ScratchFolder_t folder;
    const std::vector<std::string> names = {"00000001.IMG", "00000002.IMG", "FAMILY.TDB",
                                            "EMPTY.TYP"};
    const std::vector<std::string> contents = {FileMediaBytes(200000, 1), FileMediaBytes(5000, 2),
                                               FileMediaBytes(2048, 3), std::string()};
    // The sizes stand in the same order as the names, and both the plan and the format work from
    // this list.
    dsk::UsedBlocks_t::Sizes_t sizes;
    for (std::size_t i = 0; i < names.size(); ++i)
    {
        folder.Write("in/" + names[i], contents[i]);
        sizes.push_back(contents[i].size());
    }
    const dsk::UsedBlocks_t plan(sizes);
    // The medium opens only a file that exists, so an empty one is made first; the writes make it
    // grow.
    const std::wstring image = folder.Write("gmapsupp.img", "");
    thr::CancelRequestedFunctor_t cancel(nullptr);
    {
        // The inner block ends the writing disk and medium before the image is opened again, so
        // the check below uses a new medium that takes its size from the finished file.
        glo::SmartPtr_t<dsk::Media_t> medium(new FileMedia_t(image, false, cancel));
        glo::SmartPtr_t<dsk::Disk_t> disk(
            new dsk::Disk_t(medium, 16, dsk::LargestGeometryFittingIn(1024 * 1024), false));
        dsk::Partition_t& partition = disk->CreatePartition(
            L"MAPS", dsk::PartitionParams_t(plan.mTotalBlocks, plan.mBlockExponent), false);
        partition.Format(sizes);
        dsk::Directory_t root = partition.RootDirectory();
        {
            // Lives for the whole copy loop and ends before the free space is checked and the disk
            // is closed.
            dsk::SuspendedFlush_t once(root);
            for (const std::string& name : names)
            {
                dsk::File_t file(std::wstring(name.begin(), name.end()), root, dsk::File_t::eWrite,
                                 disk);
                dsk::CopyDskFile(folder.W("in/" + name), file);
            }
        }
        // The plan was exact: every block is taken.
        EXPECT_EQ(partition.AvailableSpace(), 0u);
        disk->Close();
    }
    // Opened read-only this time: a write during the check would fail the medium's assertion.
    glo::SmartPtr_t<dsk::Media_t> medium(new FileMedia_t(image, true, cancel));
    glo::SmartPtr_t<dsk::Disk_t> disk(new dsk::Disk_t(medium, 16));
    dsk::Directory_t root = disk->GetPartition(0).RootDirectory();
    // The root's own entry and three files: the empty one had no block and is gone.
    EXPECT_EQ(root.NumFiles(), 4u);
    std::filesystem::create_directory(folder.Path("out"));
    // The loop stops one short because the last name is the empty file, which has no entry to
    // open.
    for (std::size_t i = 0; i + 1 < names.size(); ++i)
    {
        dsk::File_t file(std::wstring(names[i].begin(), names[i].end()), root, dsk::File_t::eRead,
                         disk);
        dsk::CopyDskFile(file, folder.W("out/" + names[i]));
        EXPECT_EQ(folder.Read("out/" + names[i]), contents[i]) << names[i];
    }
}
} // namespace mpl
