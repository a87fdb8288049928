// Tile downloads completed in place, and image clipping.

#include "JNX/jnx_ClipImage.h"
#include "JNX/jnx_Exception.h"
#include "JNX/jnx_File.h"
#include "JNX/tests/jnx_TestSupport.h"

#include "BIN/bin_stringstream.h"
#include "GDI/gdi_CoreGraphicsImage.h"
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <string>
#include <vector>

namespace jnx
{
namespace
{
// A file of the three overlay tiles written while all of them are still to be downloaded.
class JnxDownloads : public ::testing::Test
{
protected:
    JnxDownloads() : mPath(mScratch.W("d.jnx"))
    {
        // Each image covers its tile and is cut to it.
        for (std::uint32_t index = 0; index < 3; ++index)
        {
            const glo::SmartPtr_t<Tile_t> tile = mFile->GetTile(index);
            tile->info->imageBox = tile->entry.box;
            tile->info->clipBox = tile->entry.box;
        }
        thr::Progress_t progress;
        mFile->WriteMigration(mPath, progress);
    }

    std::string Bytes() const { return test::ReadFile(mScratch.Path("d.jnx")); }

    // A downloaded file of the bytes.
    std::wstring Download(const std::string& name, const std::string& bytes) const
    {
        return mScratch.Write(name, bytes);
    }

    DownloadState_t StateOnDisk(std::uint32_t index) const
    {
        File_t read;
        read.Read(mPath);
        return read.GetTile(index)->info->state;
    }

    tst::ScratchFolder_t mScratch;
    glo::SmartPtr_t<File_t> mFile = test::Built(gcDownloadStarted);
    std::wstring mPath;
};

TEST_F(JnxDownloads, CompletedTileIsAppendedAndBecomesMainOnceHidden)
{
    const std::string before = Bytes();
    const std::string jpeg = test::Jpeg(8, 8);
    mFile->DownloadCompleted(1, Download("t.jpg", jpeg));
    mFile->CloseFile();

    const std::string after = Bytes();
    // The trailer moved behind the appended data; the entry points at the old trailer.
    ASSERT_EQ(after.size(), before.size() + jpeg.size() - 2);
    EXPECT_EQ(after.substr(before.size() - 8, jpeg.size() - 2), jpeg.substr(2));
    EXPECT_EQ(after.substr(after.size() - 8), "Corvaine");
    EXPECT_EQ(mFile->GetTile(1)->entry.dataOffset, before.size() - 8);
    EXPECT_EQ(StateOnDisk(1), gcDownloadCompleted);

    // Still a supplemental entry until the front part is written again.
    File_t unpublished;
    unpublished.Read(mPath);
    EXPECT_EQ(unpublished.Levels().at(1).tileCount, 0u);

    mFile->AllDownloadsCompleted();
    File_t read;
    read.Read(mPath);
    EXPECT_EQ(read.Levels().at(1).tileCount, 1u);
    std::vector<unsigned char> bytes;
    read.ReadImageData(read.GetTile(1), bytes);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), jpeg);
    EXPECT_TRUE(read.HasIncompleteDownloads());
}

TEST_F(JnxDownloads, PublishingStatesLeavesTheTileDataUnchanged)
{
    mFile->DownloadCompleted(0, Download("t.jpg", test::Jpeg(8, 8)));
    mFile->DownloadFailed(2);
    mFile->HideFailedDownloads();
    mFile->CloseFile();
    const std::string before = Bytes();
    const std::uint32_t dataStart = mFile->GetTile(2)->entry.position + gcTileEntrySize;

    File_t read;
    read.Read(mPath);
    read.GetTile(2)->info->state = gcDownloadCompleted;
    read.HideFailedDownloads();
    read.CloseFile();
    const std::string after = Bytes();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(dataStart), before.substr(dataStart));
    EXPECT_NE(after.substr(0, dataStart), before.substr(0, dataStart));
}

// An image stored where the front part now reaches (a file from elsewhere whose tables were
// shorter): rewriting the front part would overwrite it, so nothing is written.
TEST_F(JnxDownloads, AFrontPartReachingAnImageIsNotWritten)
{
    mFile->DownloadCompleted(0, Download("t.jpg", test::Jpeg(8, 8)));
    mFile->CloseFile();
    File_t read;
    read.Read(mPath);
    read.GetTile(0)->entry.dataOffset = 40;
    const std::string before = Bytes();
    EXPECT_THROW(read.HideFailedDownloads(), FileWriteException_t);
    read.CloseFile();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(JnxDownloads, UnusableDownloadsMarkTheTileFailedAndLeaveTheDataAlone)
{
    const std::string html = "<html><body>Not found</body></html>";
    struct Case_t
    {
        const char* what;
        std::string bytes;
    };
    const Case_t cases[] = {
        {"empty file", ""},
        {"one byte", "\xFF"},
        {"HTML page", html},
        {"JPEG marker, then garbage", "\xFF\xD8" + html},
    };
    for (const Case_t& c : cases)
    {
        const std::string before = Bytes();
        mFile->DownloadCompleted(0, Download("bad", c.bytes));
        mFile->CloseFile();
        EXPECT_EQ(mFile->GetTile(0)->info->state, gcDownloadFailed) << c.what;
        EXPECT_EQ(StateOnDisk(0), gcDownloadFailed) << c.what;
        EXPECT_EQ(Bytes().size(), before.size()) << c.what;
    }
    EXPECT_TRUE(mFile->HasFailedDownloads());
}

TEST_F(JnxDownloads, ImageBoxBeyondTheClipBoxStoresTheClippedImage)
{
    // Tile 2 covers the whole file box; clip it to the western half.
    TileInfo_t& info = *mFile->GetTile(2)->info;
    info.imageBox = test::Box(100000, 100000, 0, 0);
    info.clipBox = test::Box(100000, 50000, 0, 0);
    mFile->HideFailedDownloads();
    mFile->DownloadCompleted(2, Download("big.jpg", test::Jpeg(16, 8)));
    mFile->AllDownloadsCompleted();

    File_t read;
    read.Read(mPath);
    const glo::SmartPtr_t<Tile_t> tile = read.GetTile(2);
    EXPECT_EQ(tile->entry.width, 8);
    EXPECT_EQ(tile->entry.height, 8);
    read.ReadTileImage(tile);
    ASSERT_NE(tile->image.Get(), nullptr);
    EXPECT_EQ(tile->image->Width(), 8u);
}

TEST_F(JnxDownloads, DataBeyondWhatOffsetsReachIsRefusedBeforeItIsWritten)
{
    // A sparse file whose trailer ends just short of 4 GiB.
    const std::filesystem::path file = mScratch.Path("d.jnx");
    const std::uintmax_t size = 0xFFFFFFF0u;
    std::filesystem::resize_file(file, size - 8);
    {
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(static_cast<std::streamoff>(size - 8));
        out << "Corvaine";
    }
    EXPECT_THROW(mFile->DownloadCompleted(0, Download("t.jpg", test::Jpeg(8, 8))),
                 FileWriteException_t);
    mFile->CloseFile();
    EXPECT_EQ(std::filesystem::file_size(file), size);
}

TEST_F(JnxDownloads, UnknownIndexesChangeNothingAndOpenNoFile)
{
    const std::string before = Bytes();
    std::filesystem::remove(mScratch.Path("d.jnx"));
    // No writer is opened: the file's absence would make the open fail.
    EXPECT_NO_THROW(mFile->DownloadFailed(99));
    EXPECT_NO_THROW(mFile->DownloadStarted(99));
    test::WriteFile(mScratch.Path("d.jnx"), before);
    mFile->DownloadCompleted(99, mScratch.W("none"));
    mFile->CloseFile();
    EXPECT_EQ(Bytes(), before);
}

TEST_F(JnxDownloads, QueueFailedDownloadsSetsFailedTilesBackToQueued)
{
    EXPECT_FALSE(mFile->QueueFailedDownloads());
    mFile->CloseFile();
    const std::string untouched = Bytes();
    EXPECT_EQ(test::ReadFile(mScratch.Path("d.jnx")), untouched);

    mFile->DownloadFailed(0);
    mFile->DownloadCancelled(1);
    mFile->DownloadFailed(2);
    EXPECT_TRUE(mFile->QueueFailedDownloads());
    mFile->CloseFile();
    EXPECT_EQ(StateOnDisk(0), gcDownloadQueued);
    EXPECT_EQ(StateOnDisk(1), gcDownloadCancelled);
    EXPECT_EQ(StateOnDisk(2), gcDownloadQueued);
    EXPECT_FALSE(mFile->HasFailedDownloads());
}

TEST_F(JnxDownloads, DrawOrderReachesTheFileOnlyFromVersionFour)
{
    mFile->DrawOrder(12);
    File_t read;
    read.ReadHeader(mPath, false);
    EXPECT_EQ(read.DrawOrder(), 12u);

    const std::wstring three = mScratch.W("three.jnx");
    glo::SmartPtr_t<File_t> old = test::Built(gcDownloadStarted, 3);
    old->WriteSkeleton(three);
    const std::string before = test::ReadFile(mScratch.Path("three.jnx"));
    old->DrawOrder(12);
    EXPECT_EQ(test::ReadFile(mScratch.Path("three.jnx")), before);
}

TEST(JnxClipImage, CutsTheImageToTheTargetBox)
{
    tst::ScratchFolder_t scratch;
    const std::wstring path = scratch.Write("i.jpg", test::Jpeg(16, 8));
    const geo::Box_t image = test::Box(80000, 160000, 0, 0);
    struct Case_t
    {
        const char* what;
        geo::Box_t target;
        std::uint16_t width;
        std::uint16_t height;
    };
    const Case_t cases[] = {
        {"whole image", image, 16, 8},
        {"eastern half", test::Box(80000, 160000, 0, 80000), 8, 8},
        {"southern half", test::Box(40000, 160000, 0, 0), 16, 4},
        {"a sliver narrower than a pixel", test::Box(80000, 160000, 0, 159999), 1, 8},
    };
    for (const Case_t& c : cases)
    {
        bin::stringstream out;
        std::uint16_t width = 0;
        std::uint16_t height = 0;
        ClipImage(path, out, image, c.target, width, height);
        EXPECT_EQ(width, c.width) << c.what;
        EXPECT_EQ(height, c.height) << c.what;
        EXPECT_NE(gdi::LoadJpgImage(out.Buffer()).Get(), nullptr) << c.what;
    }
    bin::stringstream out;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    EXPECT_THROW(ClipImage(scratch.W("missing.jpg"), out, image, image, width, height),
                 Exception_t);
    EXPECT_THROW(ClipImage(path, out, image, geo::Box_t(), width, height), Exception_t);
}
} // namespace
} // namespace jnx
