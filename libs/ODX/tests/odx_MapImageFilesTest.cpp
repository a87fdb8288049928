/*
 * Checks how map images on a device are read, described, judged and replaced. WriteImg makes small
 * disk images whose map-set file lists product and region pairs, and a catalogue of two installed
 * products decides what counts as known or complete. Tests of pure logic skip the disk and build
 * image records in memory with ImgInfo. The image builder is replaced by ImgServices_t, which
 * notes the requests and gives prepared answers. The planning tests then combine records, free
 * space and those answers, and check what is removed, sent and left over.
 */
#include "ODX/odx_ImgFileInfo.h"
#include "ODX/odx_MapImageServices.h"
#include "ODX/odx_MapSetPlanning.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/odx_VtlFile.h"

#include "ODX/tests/odx_FaultyXfer.h"
#include "ODX/tests/odx_ImgFixture.h"

#include "BIN/bin_stringstream.h"
#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Disk.h"
#include "DSK/dsk_File.h"
#include "DSK/dsk_Geometry.h"
#include "DSK/dsk_Partition.h"
#include "DSK/dsk_SizePlan.h"
#include "GLO/glo_String.h"
#include "MPL/media/mpl_FileMedia.h"
#include "ODB/maps/odb_Map.h"
#include "TDB/tdb_ProductDir.h"
#include "TDB/tdb_RegionDir.h"
#include "THR/thr_CancelRequested.h"
#include "TST/tst_LeBytes.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace
{
using odx::test::ImgRecord;
using odx::test::ImgU32;
using odx::test::ImgVtl;
using odx::test::WriteImg;

// Four leaf regions, version 2.00; its older version 1.00; a product that is not installed.
constexpr std::uint32_t gcImgTopo = 0x00A10002;
// The older product has a different id in its upper half as well, so it belongs to another family
// number.
constexpr std::uint32_t gcImgTopoOld = 0x00A30001;
constexpr std::uint32_t gcImgStranger = 0x00A20001;

// Adds a product to the program-wide product directory without any map files: its regions are
// written as bytes and read back through RegionDir_t, like a real region file.
void InstallImgProduct(std::uint32_t id, const std::wstring& name, std::uint16_t version,
                       std::uint32_t regions)
{
    win::test::TestTree();
    tdb::ProductDir_t::AllowNoMap(true);
    std::string records;
    // Regions are numbered from 1, so the pairs in the tests name 1 to 4.
    for (std::uint32_t region = 1; region <= regions; ++region)
    {
        tst::LeBytes_t body;
        body.U32(region).U32(0).I32(0x2000).I32(0x2000).I32(0x1000).I32(0x1000).CText("Tile");
        body.U16(0).U16(0).U8(0).U8(0).U8(0).U32(0);
        records += ImgRecord('L', body.Str());
    }
    tdb::Family_t family;
    // The family number is the upper 16 bits of the product id, 0x00A1 for 0x00A10002.
    family.mId = static_cast<std::uint16_t>(id >> 16);
    family.mName = L"Family";
    tdb::Product_t product(name, L"/nowhere", L"/nowhere", L"", {}, {}, {}, false, 0, tdb::eBundle,
                           {}, false);
    product.mId = id;
    product.mVersion = tdb::Version_t(version);
    glo::SmartPtr_t<tdb::RegionDir_t> directory(new tdb::RegionDir_t);
    directory->ProductId(id);
    bin::stringstream in(std::vector<unsigned char>(records.begin(), records.end()));
    // Set before Read, since the records contain text in this encoding.
    in.encodingg(win::gcEncodingWindowsLatin1);
    directory->Read(in);
    // The region directory has to be in the product before AddProduct is called with it.
    product.mRegionDir = directory;
    tdb::ProductDir().AddProduct(family, product);
}

// The product directory outlives a single test, so the static initializer installs both products
// once, however many tests call this.
void ImgCatalogue()
{
    static const bool installed = []
    {
        InstallImgProduct(gcImgTopo, L"Topo v2", 200, 4);
        InstallImgProduct(gcImgTopoOld, L"Topo v1", 100, 4);
        return true;
    }();
    (void)installed;
}

// Answers questions from a prepared list and keeps their texts, so a test can check how often it
// was asked. In the cases below 6 lets an overwrite go on and 7 refuses it.
class ImgAnswers_t : public tui::MessageBoxIntf_t
{
public:
    explicit ImgAnswers_t(std::vector<int> answers) : mAnswers(std::move(answers)) {}
    int Ask(const std::wstring& text, std::uint32_t style) override
    {
        asked.push_back(text);
        EXPECT_EQ(style, 308u);
        // With the list used up the answer is 6, so an unexpected question shows in the number
        // asked, not in a refusal.
        const int answer = mAnswers.empty() ? 6 : mAnswers.front();
        if (!mAnswers.empty())
            mAnswers.erase(mAnswers.begin());
        return answer;
    }
    std::vector<std::wstring> asked;

private:
    std::vector<int> mAnswers;
};

// Every map gets the product name Topo, whatever its id, so descriptions of different products can
// read alike.
odb::Database_t ImgMaps(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& maps)
{
    odb::Database_t set(odb::Name_t(L"Maps"), 32);
    for (const auto& [product, region] : maps)
        set.map_insert(odb::Map_t(region, L"Tile", product, L"Topo", L""));
    return set;
}

// The record has no file behind it. Its default prefix is also the identifier of the card in
// ImgPlan_t, which is how the size of a removed image gets credited to that card.
odx::ImgFileInfo_t ImgInfo(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& maps,
                           bool factory = false, std::uint64_t size = 1000,
                           const std::wstring& prefix = L"/card/")
{
    win::UniqueDeviceId_t id;
    id.mIdentifier = prefix;
    return odx::ImgFileInfo_t(id, prefix + L"Orvelt/a.img", L"ORVELT/A.IMG", factory, size,
                              ImgMaps(maps), L"006-D1234-00");
}

TEST(VtlReceive, CopiesTheMapSetFileOutOfAnImage)
{
    const tst::ScratchFolder_t folder;
    const std::string vtl = ImgVtl({{gcImgTopo, 1}});
    WriteImg(folder, "a.img", vtl);
    // Same contents under another file name, to show that the map-set file is found by name.
    WriteImg(folder, "other.img", vtl, false, L"006-D1234-00", L"OTHER.VTL");
    const thr::CancelRequestedFunctor_t never(nullptr);
    glo::SmartPtr_t<dsk::Media_t> medium(new mpl::FileMedia_t(folder.W("a.img"), true, never));
    odx::ReceiveVtlFile(medium, folder.W("out.vtl"));
    EXPECT_EQ(folder.Read("out.vtl"), vtl);

    // Without the file nothing is copied and the host file stays.
    folder.Write("kept.vtl", "kept");
    glo::SmartPtr_t<dsk::Media_t> other(new mpl::FileMedia_t(folder.W("other.img"), true, never));
    odx::ReceiveVtlFile(other, folder.W("kept.vtl"));
    EXPECT_EQ(folder.Read("kept.vtl"), "kept");

    // This is no disk image at all, and unlike an image without the map-set file it is an error.
    folder.Write("junk.img", std::string(4096, 'j'));
    glo::SmartPtr_t<dsk::Media_t> junk(new mpl::FileMedia_t(folder.W("junk.img"), true, never));
    EXPECT_THROW(odx::ReceiveVtlFile(junk, folder.W("junk.vtl")), odx::BadStream_t);
}

TEST(ImgFileInfo, RelativePathIsBelowTheVolumeInCapitals)
{
    // The volume is matched without regard to case and cut off, and the rest is put in capitals. A
    // path on another volume comes back untouched, its case included.
    EXPECT_EQ(odx::ImgRelativePath(L"/Volumes/CARD/Orvelt/omapsupp.img", L"/Volumes/card/"),
              L"ORVELT/OMAPSUPP.IMG");
    EXPECT_EQ(odx::ImgRelativePath(L"/elsewhere/Orvelt/omapsupp.img", L"/Volumes/card/"),
              L"/elsewhere/Orvelt/omapsupp.img");
}

TEST(ImgFileInfo, CardImagesGiveRecordsAndTheCacheReadsEachFileOnce)
{
    ImgCatalogue();
    const tst::ScratchFolder_t folder;
    WriteImg(folder, "card/Orvelt/maps.img", ImgVtl({{gcImgTopo, 1}, {gcImgTopo, 2}}));
    WriteImg(folder, "card/Orvelt/factory.img", ImgVtl({{gcImgTopo, 3}}), true, L"006-D9999-00");
    // Neither this file nor the image without any map records may give a record or stop the
    // search, so two of four files remain.
    folder.Write("card/Orvelt/junk.img", std::string(3000, 'j'));
    WriteImg(folder, "card/Map/empty.img", ImgRecord('P', ImgU32(1)));
    odx::RemovableMedia_t card(folder.W("card/"), L"CARD");

    odx::ImgFileInfos_t infos;
    odx::GetInfoForImgFilesOnDevice(card, infos);
    ASSERT_EQ(infos.size(), 2u);
    // The order of the records is not fixed, so they are told apart by the factory flag.
    const odx::ImgFileInfo_t& factory = infos[0].mPreprogrammed ? infos[0] : infos[1];
    const odx::ImgFileInfo_t& maps = infos[0].mPreprogrammed ? infos[1] : infos[0];
    EXPECT_EQ(factory.mPartNumber, L"006-D9999-00");
    EXPECT_EQ(maps.mRelativePath, L"ORVELT/MAPS.IMG");
    // The name comes from the image, which says Topo, not from the catalogue, where this product
    // is called Topo v2.
    EXPECT_EQ(maps.mProducts, (std::map<std::uint32_t, std::wstring>{{gcImgTopo, L"Topo"}}));
    EXPECT_EQ(maps.mRegions.size(), 2u);
    EXPECT_FALSE(maps.mDeviceId.mUnitId.IsKnown());
    EXPECT_EQ(maps.mSize, std::filesystem::file_size(folder.Path("card/Orvelt/maps.img")));

    // The cache is one object shared by the whole program, so it is emptied before its reads are
    // tested.
    odx::DeviceImgFileInfoCache().Clear();
    odx::ImgFileInfos_t first;
    odx::DeviceImgFileInfoCache().ImgFileInfo(card, first);
    EXPECT_EQ(first.size(), 2u);
    // Damage both images in place (same size, same file): the cache still answers.
    for (const char* image : {"card/Orvelt/maps.img", "card/Orvelt/factory.img"})
    {
        // Opened for reading and writing, so the file is neither truncated nor lengthened.
        std::fstream file(folder.Path(image), std::ios::in | std::ios::out | std::ios::binary);
        file.write(std::string(1024, 'x').data(), 1024);
    }
    odx::ImgFileInfos_t second;
    odx::DeviceImgFileInfoCache().ImgFileInfo(card, second);
    EXPECT_EQ(second.size(), 2u);
    // Only after this are the files read again, and the damage now leaves no records.
    odx::DeviceImgFileInfoCache().Clear();
    odx::ImgFileInfos_t again;
    odx::DeviceImgFileInfoCache().ImgFileInfo(card, again);
    EXPECT_TRUE(again.empty());
}

TEST(ImgFileInfo, RecognizedImagesHoldOnlyInstalledProductsAndFactoryImagesAreLeftOut)
{
    ImgCatalogue();
    const tst::ScratchFolder_t folder;
    WriteImg(folder, "card/Orvelt/maps.img", ImgVtl({{gcImgTopo, 1}}));
    WriteImg(folder, "card/Orvelt/factory.img", ImgVtl({{gcImgTopo, 3}}), true);
    WriteImg(folder, "card/Orvelt/mixed.img", ImgVtl({{gcImgTopo, 2}, {gcImgStranger, 1}}));
    odx::RemovableMedia_t card(folder.W("card/"), L"CARD");
    // Both outputs start with wrong values, three records and 99, to show that they are set
    // afresh.
    odx::ImgFileInfos_t recognized(3, ImgInfo({}));
    odx::ImgFileInfos_t unrecognized;
    std::uint64_t size = 99;
    odx::GetRecognizedProductInfos(card, nullptr, recognized, unrecognized, size);
    ASSERT_EQ(recognized.size(), 1u);
    EXPECT_EQ(recognized[0].mRelativePath, L"ORVELT/MAPS.IMG");
    // One product that is not installed is enough: mixed.img is unrecognized although it also
    // holds an installed one. The factory image is in neither list, and the size covers the
    // unrecognized image alone.
    ASSERT_EQ(unrecognized.size(), 1u);
    EXPECT_EQ(size, unrecognized[0].mSize);
}

TEST(ImgFileInfo, FullInstallCountsDistinctRegionsOverAllImages)
{
    ImgCatalogue();
    const tdb::Product_t& topo = tdb::ProductDir().FindProduct(gcImgTopo);
    // Regions 1, 2 and 3 of four are present, so the install is partial.
    EXPECT_FALSE(odx::ImgFilesAreFullInstallOfProduct(
        {ImgInfo({{gcImgTopo, 1}, {gcImgTopo, 2}}), ImgInfo({{gcImgTopo, 3}})}, topo));
    // Region 4 completes it, and a factory image counts here, although other functions leave such
    // images out.
    EXPECT_TRUE(
        odx::ImgFilesAreFullInstallOfProduct({ImgInfo({{gcImgTopo, 1}, {gcImgTopo, 2}}),
                                              ImgInfo({{gcImgTopo, 3}, {gcImgTopo, 4}}, true)},
                                             topo));
    // Regions of another product in the same image do not count.
    EXPECT_FALSE(odx::ImgFilesAreFullInstallOfProduct(
        {ImgInfo({{gcImgTopo, 1}, {gcImgTopoOld, 2}, {gcImgTopoOld, 3}, {gcImgTopoOld, 4}})},
        topo));
}

TEST(ImgFileInfo, DescriptionHasOneLinePerProductAndMarksPartialInstalls)
{
    ImgCatalogue();
    const odx::ImgFileInfos_t infos = {ImgInfo({{gcImgTopo, 1}, {gcImgStranger, 1}}),
                                       ImgInfo({{gcImgTopo, 2}, {gcImgStranger, 2}})};
    // Both images together give one line per product. Topo has 2 of its 4 regions and is marked;
    // the other product is not installed, so there is no region count to compare with and it gets
    // no mark.
    EXPECT_EQ(odx::DescriptionForImgContents(infos),
              (std::vector<std::wstring>{L"Topo (Partial)", L"Topo"}));
    // Each line ends with a line break, the last one too.
    EXPECT_EQ(odx::DescriptionStringForImgContents(infos), L"Topo (Partial)\nTopo\n");
    EXPECT_TRUE(odx::DescriptionForImgContents({}).empty());
}

// Services of the map image builder that note what they were asked.
struct ImgServices_t
{
    // One entry per request for part of a product: its id and the regions asked for.
    std::vector<std::pair<std::uint32_t, std::set<std::uint32_t>>> partial;
    std::vector<std::uint32_t> full;
    // Handed out as the result of the split, whatever the transfer set holds. Tests fill it before
    // they run a plan.
    std::vector<odx::SplitImage_t> split;
    // What the split call returns; false stands for a split that failed.
    bool splits = true;
    // The size reported for the additional files, in the same unit as the free spaces.
    std::uint64_t extras = 0;
    // Kept so that the destructor can put back what was installed before.
    odx::MapImageServices_t previous;

    // The installed functions hold a pointer to this object, so it must stay where it was built
    // until the destructor removes them.
    ImgServices_t()
    {
        odx::MapImageServices_t services;
        services.AddMapsInPartialProductToDb =
            [this](const tdb::Product_t& product, const std::set<std::uint32_t>& ids,
                   odb::Database_t&) { partial.emplace_back(product.mId, ids); };
        services.AddMapsInProductToDb = [this](const tdb::Product_t& product, odb::Database_t& set)
        {
            full.push_back(product.mId);
            const odb::Map_t map(1, L"", product.mId, L"", L"");
            // The request may come again for a set that already has this map, and then nothing is
            // inserted twice.
            if (set.maps().count(map) == 0)
                set.map_insert(map);
        };
        services.SplitNMapDatabase = [this](const odb::Database_t&,
                                            const std::vector<std::uint64_t>&,
                                            std::vector<odx::SplitImage_t>& images)
        {
            images = split;
            return splits;
        };
        services.AdditionalFilesSizeEstimate = [this](const odb::Database_t&, odx::Device_t&)
        { return extras; };
        previous = odx::InstallMapImageServices(services);
    }
    // Without this, the next caller would run functions that refer to an object already gone.
    ~ImgServices_t() { odx::InstallMapImageServices(previous); }
};

TEST(ImgFileInfo, ImageMapsOfInstalledProductsJoinATransferWithoutFactoryImages)
{
    ImgCatalogue();
    const ImgServices_t services;
    odb::Database_t transfer(odb::Name_t(L"Transfer"), 32);
    odx::AddImgFilesToDatabase({ImgInfo({{gcImgTopo, 1}, {gcImgStranger, 1}}),
                                ImgInfo({{gcImgTopo, 3}}, true), ImgInfo({{gcImgTopo, 2}})},
                               transfer);
    // Regions 1 and 2 come from two images but make one request. The product that is not installed
    // makes none, and region 3 is missing because its image is a factory one.
    ASSERT_EQ(services.partial.size(), 1u);
    EXPECT_EQ(services.partial[0].first, gcImgTopo);
    EXPECT_EQ(services.partial[0].second, (std::set<std::uint32_t>{1, 2}));
}

TEST(ImgFileInfo, MissingServiceIsAClearError)
{
    // Installing an empty set returns the current one, which is put back at the end; the check in
    // between does not leave the test when it fails.
    const odx::MapImageServices_t previous = odx::InstallMapImageServices({});
    odb::Database_t set(odb::Name_t(L"Set"), 32);
    std::vector<odx::SplitImage_t> images;
    EXPECT_THROW(odx::SplitNMapDatabase(set, {}, images), glo::Exception_t);
    odx::InstallMapImageServices(previous);
}

TEST(ImgFileInfo, CompanionFileIsTheNamedTrailsDatabaseOfThePartNumber)
{
    const tst::ScratchFolder_t folder;
    folder.Write("card/Orvelt/SQL/006-D1234-00.db", "trails");
    odx::RemovableMedia_t card(folder.W("card/"), L"CARD");
    odx::ImgFileInfo_t info = ImgInfo({{gcImgTopo, 1}}, false, 1000, card.VolumePrefix());
    info.mPath = L"Orvelt/a.img";
    folder.Write("card/Orvelt/a.img", "x");
    std::vector<std::wstring> paths;
    odx::FilesToRemoveForImg(card, info, paths);
    ASSERT_EQ(paths.size(), 2u);
    // The image itself comes first, its companion after it.
    EXPECT_EQ(paths[0], L"Orvelt/a.img");
    EXPECT_NE(paths[1].find(L"Orvelt/SQL/006-D1234-00.db"), std::wstring::npos);
    std::vector<std::wstring> none;
    // Without a device to look on, and with a part number that has no database, the list stays
    // empty.
    odx::AdditionalFilesForImg(nullptr, info, none);
    info.mPartNumber = L"006-D0000-00";
    odx::AdditionalFilesForImg(&card, info, none);
    EXPECT_TRUE(none.empty());
}

// The part number is read from the image: an empty one, or one naming another folder inside
// the volume or out of it, gives no companion and no error.
TEST(ImgFileInfo, PartNumberEmptyOrNamingAnotherFolderHasNoCompanion)
{
    const tst::ScratchFolder_t folder;
    // These files lie just where the part numbers would lead from Orvelt/SQL: three steps up is
    // the scratch folder, one step up is Orvelt. Since they exist, an empty result cannot come
    // from a file merely being absent.
    folder.Write("X.db", "outside");
    folder.Write("card/Orvelt/X.db", "beside");
    folder.Write("card/Orvelt/SQL/SUB/X.db", "below");
    folder.Write("card/Orvelt/SQL/.db", "nameless");
    odx::RemovableMedia_t card(folder.W("card/"), L"CARD");
    odx::ImgFileInfo_t info = ImgInfo({{gcImgTopo, 1}}, false, 1000, card.VolumePrefix());
    for (const wchar_t* partNumber : {L"../../../X", L"../X", L"SUB/X", L"..", L""})
    {
        info.mPartNumber = partNumber;
        std::vector<std::wstring> paths;
        EXPECT_NO_THROW(odx::AdditionalFilesForImg(&card, info, paths)) << glo::Utf8(partNumber);
        EXPECT_TRUE(paths.empty()) << glo::Utf8(partNumber);
    }
}

// A missing file, a file that is no image and an ordinary image may be replaced without a
// question. A factory image takes two agreements: 7 ends it after the first question, 6 then 7
// after the second.
TEST(OverwriteMapSet, OnlyAFactoryImageIsAskedAboutTwice)
{
    const tst::ScratchFolder_t folder;
    WriteImg(folder, "card/plain.img", ImgVtl({{gcImgTopo, 1}}));
    WriteImg(folder, "card/factory.img", ImgVtl({{gcImgTopo, 1}}), true);
    folder.Write("card/junk.img", std::string(4096, 'j'));
    odx::DeviceXfer_t xfer(folder.W("card/"), L"CARD");
    const struct
    {
        const wchar_t* path;
        std::vector<int> answers;
        bool ok;
        std::size_t asked;
    } cases[] = {{L"missing.img", {}, true, 0},      {L"junk.img", {}, true, 0},
                 {L"plain.img", {}, true, 0},        {L"factory.img", {7}, false, 1},
                 {L"factory.img", {6, 7}, false, 2}, {L"factory.img", {6, 6}, true, 2}};
    for (const auto& c : cases)
    {
        ImgAnswers_t box(c.answers);
        EXPECT_EQ(odx::IsOkToOverwriteMapSet(xfer, box, c.path), c.ok) << glo::Utf8(c.path);
        EXPECT_EQ(box.asked.size(), c.asked) << glo::Utf8(c.path);
    }
}

TEST(OverwriteMapSet, ReadErrorAsksInsteadOfOverwritingSilently)
{
    const tst::ScratchFolder_t folder;
    WriteImg(folder, "card/plain.img", ImgVtl({{gcImgTopo, 1}}));
    const odx::DeviceXfer_t inner(folder.W("card/"), L"CARD");
    odx::test::FaultyXfer_t xfer(inner);
    // Opening the image fails here, so whether it is a factory image cannot be known. That differs
    // from junk.img above, which can be read and is plainly no image.
    xfer.Fail(odx::test::FaultyXfer_t::Operation_t::eMediaPointer,
              odx::test::FaultyXfer_t::Fault_t::eFileError);
    ImgAnswers_t refuse({7});
    EXPECT_FALSE(odx::IsOkToOverwriteMapSet(xfer, refuse, L"plain.img"));
    EXPECT_EQ(refuse.asked.size(), 1u);
}

// Holds the inputs and outputs of one planning call. Run passes them by reference and resets
// nothing, so a second Run goes on from the spaces and lists the first one left.
struct ImgPlan_t
{
    // Free space per device; planning credits removed images to it and takes off what will be
    // sent.
    std::map<win::UniqueDeviceId_t, std::uint64_t> spaces;
    std::vector<std::uint32_t> productIds;
    odx::ImgFileInfos_t remove;
    odb::Database_t transfer{odb::Name_t(L"Transfer"), 32};
    tdb::VersionedProducts_t products;
    win::UniqueDeviceId_t card;
    win::UniqueDeviceId_t memory;

    ImgPlan_t()
    {
        ImgCatalogue();
        tdb::AddProductToVersionedProducts(tdb::ProductDir().FindProduct(gcImgTopo), products);
        tdb::AddProductToVersionedProducts(tdb::ProductDir().FindProduct(gcImgTopoOld), products);
        card.mIdentifier = std::wstring(L"/card/");
        // The same unit number that Run passes, so this entry is the device's own memory.
        memory.mUnitId = 77u;
        memory.mIdentifier = std::wstring(L"/unit/");
        spaces = {{card, 10000}, {memory, 5000}};
    }

    bool Run(odx::Device_t& device, const odx::ImgFileInfos_t& infos)
    {
        return odx::BuildTransferDbForLatestDeviceProducts(77, device, infos, products, spaces,
                                                           productIds, remove, transfer);
    }
};

TEST(TransferPlanning, CurrentFullInstallNeedsOnlyTheAdditionalFiles)
{
    ImgServices_t services;
    ImgPlan_t plan;
    const tst::ScratchFolder_t folder;
    odx::RemovableMedia_t device(folder.W(), L"CARD");
    // All four regions of the newest version are there, spread over two images, so no maps are
    // removed or sent.
    const odx::ImgFileInfos_t infos = {ImgInfo({{gcImgTopo, 1}, {gcImgTopo, 2}}),
                                       ImgInfo({{gcImgTopo, 3}, {gcImgTopo, 4}})};
    EXPECT_TRUE(plan.Run(device, infos));
    EXPECT_TRUE(plan.remove.empty());
    EXPECT_TRUE(plan.productIds.empty());
    EXPECT_TRUE(services.full.empty());

    // 20000 is more than the card's 10000 and the run fails. The 6000 after it fit on the card,
    // leaving 4000, which also shows that the failed run took nothing off.
    services.extras = 20000;
    EXPECT_FALSE(plan.Run(device, infos));
    services.extras = 6000;
    EXPECT_TRUE(plan.Run(device, infos));
    EXPECT_EQ(plan.spaces[plan.card], 4000u);
}

TEST(TransferPlanning, OlderImagesAreRemovedAndTheLatestSentInFull)
{
    ImgServices_t services;
    ImgPlan_t plan;
    const tst::ScratchFolder_t folder;
    odx::RemovableMedia_t device(folder.W(), L"CARD");
    const odx::ImgFileInfos_t infos = {ImgInfo({{gcImgTopoOld, 1}}, false, 700),
                                       ImgInfo({{gcImgTopoOld, 2}}, true, 800),
                                       ImgInfo({{gcImgTopo, 1}}, false, 300)};
    // The card takes the first place in the split.
    services.split = {{0u, 900, {}}, {1u, 100, {}}};
    // Of the two versions only the newer is requested, and once, although images of both were
    // found.
    EXPECT_TRUE(plan.Run(device, infos));
    EXPECT_EQ(plan.productIds, std::vector<std::uint32_t>{gcImgTopo});
    EXPECT_EQ(services.full, std::vector<std::uint32_t>{gcImgTopo});
    // The older image and the partial current one, not the factory image.
    ASSERT_EQ(plan.remove.size(), 2u);
    // The removed images give back 700 and 300, and the new one takes 900, leaving 10100. The
    // factory image stays, so its 800 are not counted as free.
    EXPECT_EQ(plan.spaces[plan.card], 10000u + 700 + 300 - 900);
    EXPECT_EQ(plan.spaces[plan.memory], 5000u - 100);
}

TEST(TransferPlanning, ImageLargerThanItsSpaceEmptiesItAndFails)
{
    ImgServices_t services;
    ImgPlan_t plan;
    const tst::ScratchFolder_t folder;
    odx::RemovableMedia_t device(folder.W(), L"CARD");
    // The first image exceeds even the card's 10000 plus the 1000 of the removed image. The card's
    // space is set to 0 instead of wrapping below it, and the second image is still taken off the
    // memory, 5000 to 4000.
    services.split = {{0u, 20000, {}}, {1u, 1000, {}}};
    EXPECT_FALSE(plan.Run(device, {ImgInfo({{gcImgTopo, 1}})}));
    EXPECT_EQ(plan.spaces[plan.card], 0u);
    EXPECT_EQ(plan.spaces[plan.memory], 4000u);

    // An image that was given no place fails the plan, however small it is.
    services.split = {{{}, 10, {}}};
    EXPECT_FALSE(plan.Run(device, {ImgInfo({{gcImgTopo, 1}})}));
    // A failed split fails the plan as well.
    services.splits = false;
    EXPECT_FALSE(plan.Run(device, {ImgInfo({{gcImgTopo, 1}})}));
}
} // namespace
