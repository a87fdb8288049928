#include "ODX/odx_DeviceXfer.h"

#include "DSK/dsk_Media.h"
#include "FIL/fil_File.h"
#include "GLO/glo_String.h"
#include "ODX/odx_Exception.h"
#include "ODX/tests/odx_TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
using odx::CommunicationsError_t;
using odx::DeviceXfer_t;
using namespace odx::test;

const std::wstring gcWriteProtected = L"The file %1 could not be written.\n\nPlease check to make "
                                      L"sure that the Orvelt device CARD is not write-protected.";

// A card in a scratch folder, with a file beside it that no device path may reach.
class Card : public ::testing::Test
{
protected:
    Card() : root(scratch.W("card/")), xfer(root, L"CARD")
    {
        std::filesystem::create_directories(scratch.Path("card"));
        scratch.Write("victim.txt", "keep");
    }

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
    thr::CancelRequestedFunctor_t never{nullptr};
};

TEST(DeviceXferPaths, AbsolutePathJoinsOrKeepsAPathAlreadyBelowTheRoot)
{
    const DeviceXfer_t card(L"/Volumes/CARD/", L"CARD");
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
    EXPECT_EQ(DeviceXfer_t(L"/mnt/card", L"C").AbsolutePath(L"x"), L"/mnt/cardx");
}

TEST(DeviceXferPaths, RelativePathStripsTheRootOrNormalisesAPathOutsideIt)
{
    const DeviceXfer_t card(L"/Volumes/CARD/", L"CARD");
    EXPECT_EQ(card.RelativePath(L"/Volumes/CARD/Orvelt//POI/a.opf"), L"Orvelt/POI/a.opf");
    EXPECT_EQ(card.RelativePath(L"/VOLUMES/card/x"), L"x");
    EXPECT_EQ(card.RelativePath(L"/tmp//other\\y"), L"/tmp/other/y");
}

TEST_F(Card, APathLeavingTheRootIsRefusedAndNothingOutsideIsTouched)
{
    scratch.Write("card/Orvelt/a.opf", "a");
    fil::File_t source(scratch.Write("source.bin", "new"), fil::File_t::eRead,
                       fil::File_t::eShareRead);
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
        EXPECT_TRUE(found.empty());
    }
    EXPECT_EQ(scratch.Read("victim.txt"), "keep");
    EXPECT_EQ(scratch.Read("card/Orvelt/a.opf"), "a");
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("got.txt")));
}

TEST_F(Card, FindsOneLevelOrFiftyAndMatchesTheEndingWithoutRegardToCase)
{
    for (const char* file :
         {"Orvelt/POI/a.opf", "Orvelt/POI/B.OPF", "Orvelt/POI/c.txt", "Orvelt/POI/sub/d.opf",
          "Orvelt/POI/sub/deeper/e.opf", "Orvelt/POI/.Trashes/f.opf"})
        scratch.Write(std::string("card/") + file, "x");
    std::vector<std::wstring> found;
    xfer.FindFiles(L"Orvelt/POI/*.opf", found);
    EXPECT_EQ(Sorted(found), (std::vector<std::wstring>{L"Orvelt/POI/B.OPF", L"Orvelt/POI/a.opf"}));

    found.clear();
    xfer.RecursiveFindFiles(L"Orvelt/POI/*.opf", never, found);
    EXPECT_EQ(Sorted(found),
              (std::vector<std::wstring>{L"Orvelt/POI/B.OPF", L"Orvelt/POI/a.opf",
                                         L"Orvelt/POI/sub/d.opf", L"Orvelt/POI/sub/deeper/e.opf"}));

    for (const std::wstring pattern : {L"Orvelt/POI/*", L"Orvelt/POI/*.*", L"orvelt/poi/*"})
    {
        found.clear();
        xfer.FindFiles(pattern, found);
        EXPECT_EQ(found.size(), 3U) << glo::Utf8(pattern);
    }

    found.clear();
    xfer.FindFiles(L"Orvelt/POI/a.opf", found);
    xfer.FindFiles(L"Orvelt/POI/missing.opf", found);
    EXPECT_EQ(found, std::vector<std::wstring>{L"Orvelt/POI/a.opf"});

    found.clear();
    xfer.RecursiveFindFiles(L"Orvelt/POI/s*.opf", found);
    EXPECT_EQ(Sorted(found),
              (std::vector<std::wstring>{L"Orvelt/POI/sub/d.opf", L"Orvelt/POI/sub/deeper/e.opf"}));
}

TEST_F(Card, AComponentInOtherCaseIsTheFolderOnDiskAndNewNamesAreMadeAsGiven)
{
    scratch.Write("card/Orvelt/GPX/old.gpx", "old");
    EXPECT_TRUE(xfer.FileExists(L"orvelt/gpx/OLD.gpx"));
    EXPECT_EQ(xfer.FileSize(L"ORVELT/Gpx/old.gpx"), 3U);

    fil::File_t source(scratch.Write("source.gpx", "new"), fil::File_t::eRead,
                       fil::File_t::eShareRead);
    xfer.SendFile(source, L"Orvelt/gpx/New.gpx", progress, never);
    EXPECT_EQ(scratch.Read("card/Orvelt/GPX/New.gpx"), "new");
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
    std::uint64_t FreeSpace() const override { return 5000; }
};

TEST_F(Card, FreeSpaceOfAPathCountsTheFileThereAsFree)
{
    scratch.Write("card/Orvelt/map.img", std::string(1000, 'm'));
    const FixedFreeSpace_t card(root, L"CARD");
    EXPECT_EQ(card.FreeSpace(L"Orvelt/map.img"), 6000U);
    EXPECT_EQ(card.FreeSpace(L"orvelt/MAP.img"), 6000U);
    EXPECT_EQ(card.FreeSpace(L"Orvelt/missing.img"), 5000U);
    EXPECT_EQ(card.FreeSpace(L"Orvelt"), 5000U);
}

TEST_F(Card, SizesAreSixtyFourBitAndMissingFilesGiveThePartsText)
{
    std::filesystem::create_directories(scratch.Path("card/big"));
    std::filesystem::resize_file(scratch.Write("card/big/5g.img", ""), 5ULL << 30);
    EXPECT_EQ(xfer.FileSize(L"big/5g.img"), 5ULL << 30);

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
    EXPECT_EQ(xfer.ModificationDate(L"A.TXT").Get(), 1234567890);
    EXPECT_GT(xfer.CreationDate(L"a.txt").Get(), 0);
}

TEST_F(Card, SendFileCopiesFromTheSourcePositionIntoNewFolders)
{
    std::string bytes(3 * DeviceXfer_t::gcBlockSize + 17, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    fil::File_t source(scratch.Write("source.bin", bytes), fil::File_t::eRead,
                       fil::File_t::eShareRead);
    source.AbsoluteSeek(5);
    progress.Phase(thr::TransferPhase_t::eFileCopy, static_cast<std::uint32_t>(bytes.size()));
    xfer.SendFile(source, L"/Orvelt/POI/a.opf", progress, never);
    EXPECT_EQ(scratch.Read("card/Orvelt/POI/a.opf"), bytes.substr(5));
    EXPECT_EQ(progress.Completed(), bytes.size() - 5);
}

TEST_F(Card, ACancelledSendFileReturnsAndLeavesAShortFile)
{
    fil::File_t source(scratch.Write("source.bin", std::string(3 * DeviceXfer_t::gcBlockSize, 's')),
                       fil::File_t::eRead, fil::File_t::eShareRead);
    CancelAfter_t cancel(1);
    EXPECT_NO_THROW(xfer.SendFile(source, L"Orvelt/POI/a.opf", progress, cancel));
    EXPECT_EQ(scratch.Read("card/Orvelt/POI/a.opf").size(), DeviceXfer_t::gcBlockSize);
}

TEST_F(Card, ReceivingAnEmptyFileSetsATotalOfTwoAndLeavesAnEmptyFile)
{
    scratch.Write("card/Orvelt/empty.gpx", "");
    xfer.ReceiveFile(L"Orvelt/empty.gpx", scratch.W("local/sub/empty.gpx"), progress, never);
    ASSERT_EQ(progress.phases.size(), 1U);
    EXPECT_EQ(progress.phases[0].first, thr::TransferPhase_t::eFileCopy);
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
    const ReadOnlyVolumes_t readOnly;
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
    std::filesystem::create_directories(scratch.Path("card/Orvelt/POI/a.opf"));
    fil::File_t source(scratch.Write("source.bin", "new"), fil::File_t::eRead,
                       fil::File_t::eShareRead);
    EXPECT_THROW(xfer.SendFile(source, L"Orvelt/POI/a.opf", progress, never),
                 CommunicationsError_t);
    xfer.RemoveFolderAndContents(L"Orvelt/POI");
    EXPECT_FALSE(xfer.FileExists(L"Orvelt/POI"));
    xfer.SendFile(source, L"Orvelt/POI/a.opf", progress, never);
    EXPECT_EQ(scratch.Read("card/Orvelt/POI/a.opf"), "new");
}

TEST_F(Card, ReadOnlyFilesAreOpenedWhenTheyExist)
{
    scratch.Write("card/a.txt", "abc");
    EXPECT_EQ(xfer.OpenReadOnlyFile(L"none.txt").Get(), nullptr);
    const glo::SmartPtr_t<fil::FileIntf_t> file = xfer.OpenReadOnlyFile(L"A.txt");
    ASSERT_NE(file.Get(), nullptr);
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
    fs::create_directory_symlink(scratch.Path("card/Orvelt"), scratch.Path("card/Orvelt/POI/a"));
    fs::create_directory_symlink(scratch.Path("card/Orvelt"), scratch.Path("card/Orvelt/POI/b"));
    scratch.Write("outside/o.opf", "o");
    fs::create_directory_symlink(scratch.Path("outside"), scratch.Path("card/Orvelt/POI/linked"));

    for (const wchar_t* path : {L"Id.txt", L"Orvelt/POI/x.opf", L"Orvelt/POI/out.opf"})
    {
        SCOPED_TRACE(glo::Utf8(path));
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
    EXPECT_EQ(found, std::vector<std::wstring>{L"Orvelt/POI/real.opf"});
    found.clear();
    xfer.FindFiles(L"Orvelt/POI/*", found);
    EXPECT_EQ(found, std::vector<std::wstring>{L"Orvelt/POI/real.opf"});

    // A linked folder named with a trailing "/" is not emptied.
    EXPECT_NO_THROW(xfer.RemoveFolderAndContents(L"Orvelt/POI/linked/"));
    EXPECT_EQ(scratch.Read("outside/o.opf"), "o");
    EXPECT_EQ(scratch.Read("victim.txt"), "keep");
}

TEST_F(Card, FreeSpaceOfAMissingVolumeIsZero)
{
    EXPECT_EQ(DeviceXfer_t(scratch.W("gone/card/"), L"X").FreeSpace(), 0U);
    EXPECT_GT(xfer.FreeSpace(), 0U);
}
} // namespace
