/*
 * Checks how products and the map images on a device or card become rows of an install list, and
 * how map sets are edited and planned for transfer. A catalogue object installs three small
 * products once per process and replaces the size estimator while it lives. Images are either
 * records made in memory or real image files, written to a scratch card and read back by the scan.
 * Rows are checked by their fields, texts and HTML. The product directory and the estimate cache
 * outlive a test, so what a test changes there has to be undone.
 */
#include "MIC/mic_MapProductItem.h"
#include "MIC/mic_MapSetEdits.h"
#include "MIC/mic_MapSetFile.h"
#include "MIC/mic_ProductSizeEstimateCache.h"

#include "mic_TestCatalogue.h"

#include "BIN/bin_ofstream.h"
#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Disk.h"
#include "DSK/dsk_File.h"
#include "DSK/dsk_Geometry.h"
#include "DSK/dsk_Partition.h"
#include "DSK/dsk_SizePlan.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "MPL/media/mpl_FileMedia.h"
#include "ODB/core/odb_Key.h"
#include "ODB/maps/odb_Map.h"
#include "ODX/odx_ImgFileInfo.h"
#include "ODX/odx_MapImageServices.h"
#include "ODX/odx_MapSetPlanning.h"
#include "TDB/tdb_Exception.h"
#include "TDB/tdb_ProductDir.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_DiskSpace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace
{
// The upper 16 bits of an id are the family number given at installation: family 0x61 makes
// 0x00610001. gcUnknown belongs to no product installed here, and gcBroken is installed just for
// the test of the broken product.
constexpr std::uint32_t gcAlpha = 0x00610001;
constexpr std::uint32_t gcPlain = 0x00620001;
constexpr std::uint32_t gcBaseMap = 0x07F90001;
constexpr std::uint32_t gcBroken = 0x00640001;
constexpr std::uint32_t gcUnknown = 0x00990001;
constexpr std::uint32_t gcItemBytesPerMap = 1000000;

// Three products ("Topo Alpha" of three regions, "Topo" of one, the base map), and estimates
// of a million bytes per map in place of the real ones.
class ItemCatalogue_t
{
public:
    ItemCatalogue_t()
    {
        // Static, so the products are installed once and the folder with their files stays until
        // the process ends. The estimator, in contrast, is set anew for each catalogue object.
        static const auto folder = []
        {
            auto made = std::make_unique<tst::ScratchFolder_t>();
            mict::CatalogueProduct_t alpha;
            alpha.family = 0x61;
            alpha.name = L"Topo Alpha";
            // Three regions make a partial install possible; the other two products are complete
            // with a single map.
            alpha.maps = {{1, {611}, {}}, {2, {612}, {}}, {3, {613}, {}}};
            mict::InstallCatalogueProduct(*made, alpha);
            mict::CatalogueProduct_t plain;
            plain.family = 0x62;
            plain.name = L"Topo";
            plain.maps = {{1, {621}, {}}};
            mict::InstallCatalogueProduct(*made, plain);
            mict::CatalogueProduct_t base;
            base.family = 0x7F9;
            base.name = L"Base";
            base.maps = {{1, {791}, {}}};
            mict::InstallCatalogueProduct(*made, base);
            return made;
        }();
        (void)folder;
        // Sizes cached by an earlier test would be served without asking the new estimator.
        mic::ProductSizeEstimateCache().Clear();
        mic::ProductSizeEstimateCache().SetEstimator(
            [](const odb::Database_t& set)
            { return static_cast<std::uint32_t>(set.maps().size() * gcItemBytesPerMap); });
    }
    ~ItemCatalogue_t()
    {
        // The sizes made by the fake estimator go with it; left in the cache, they would pass for
        // real estimates in a later test.
        mic::ProductSizeEstimateCache().SetEstimator({});
        mic::ProductSizeEstimateCache().Clear();
    }
    // The destructor of a copy would take the estimator away while the first object still relies
    // on it.
    ItemCatalogue_t(const ItemCatalogue_t&) = delete;
    ItemCatalogue_t& operator=(const ItemCatalogue_t&) = delete;
};

// A map image at the path whose map-set file names the (product, region, product name) maps.
void WriteItemImage(const tst::ScratchFolder_t& folder, const std::string& relative,
                    const std::vector<std::tuple<std::uint32_t, std::uint32_t, std::wstring>>& maps,
                    bool factory = false)
{
    // The map set is first written as a plain file beside the image, because the copy into the
    // image takes a path as its source.
    const std::wstring vtl = folder.Write(relative + ".vtl", "");
    {
        bin::ofstream out(vtl, fil::FileIntf_t::eShareNone);
        for (const auto& [product, region, name] : maps)
            mic::WriteMapRecord(out, odb::Map_t(region, L"Tile", product, name, L""), {},
                                win::SystemEncoding());
        // Closed before the copy, since the file is opened without sharing and its last bytes may
        // still be buffered.
        out.close();
    }
    const std::wstring path = folder.Write(relative, "");
    {
        const thr::CancelRequestedFunctor_t never(nullptr);
        glo::SmartPtr_t<dsk::Media_t> medium(new mpl::FileMedia_t(path, false, never));
        glo::SmartPtr_t<dsk::Disk_t> disk(
            new dsk::Disk_t(medium, 8, dsk::LargestGeometryFittingIn(1u << 20), false));
        // The factory flag reaches the image only through the negated last argument; the scan has
        // to recover it from the partition.
        dsk::Partition_t& partition =
            disk->CreatePartition(L"MAPS", dsk::PartitionParams_t(512), !factory);
        partition.Format(std::vector<unsigned long>{4096});
        dsk::Directory_t root = partition.RootDirectory();
        dsk::File_t file(L"VANTRELL.VTL", root, dsk::File_t::eWrite,
                         glo::SmartPtr_t<dsk::Disk_t>());
        dsk::CopyDskFile(vtl, file);
        // Finished from the inside out: the file has its entry in the directory, and the directory
        // lies on the disk.
        file.Close();
        root.Flush();
        disk->Close();
    }
    // The tests list the card folder, so the helper file must not remain there next to the image.
    std::filesystem::remove(folder.Path(relative + ".vtl"));
}

// Describes an image without creating one, so the path need not exist. Each entry gets one map,
// and the region numbers run on across the products: Topo Alpha followed by Topo yields region 1
// of the first and region 2 of the second.
odx::ImgFileInfo_t ItemImage(const std::vector<std::pair<std::uint32_t, std::wstring>>& products,
                             const std::wstring& path, bool factory = false,
                             std::uint64_t size = 2000000)
{
    odb::Database_t maps(odb::Name_t(L"Maps"), 32);
    std::uint32_t region = 1;
    for (const auto& [product, name] : products)
        maps.map_insert(odb::Map_t(region++, L"Tile", product, name, L""));
    win::UniqueDeviceId_t id;
    id.mIdentifier = std::wstring(L"/card/");
    return odx::ImgFileInfo_t(id, path, path, factory, size, maps, L"");
}

// A device that has unit ids (capability 25) or not, and no images of its own.
class ItemDevice_t : public odx::Device_t
{
public:
    explicit ItemDevice_t(bool unitIds)
    {
        if (unitIds)
            mCapabilities.insert(odx::Capability_t::eUnitId);
    }
    std::wstring DisplayName() const override { return L"Unit"; }
    const odx::Capabilities_t& Capabilities() const override { return mCapabilities; }
    void AdditionalFilesInfo(const std::set<std::uint32_t>&,
                             std::multimap<odx::Capability_t, std::wstring>&,
                             std::uint64_t& total) override
    {
        // Assigned, not added: the total is 500 whatever the caller passed in and whichever
        // products it asks about.
        total = 500;
    }

private:
    odx::Capabilities_t mCapabilities;
};

// A missing name is reported as a failure, and the first row stands in so that the caller still
// has a valid reference. The list must therefore hold at least one row.
const mic::MapProductItem_t& ItemRow(const std::vector<mic::MapProductItem_t>& items,
                                     const std::wstring& name)
{
    const auto row =
        std::find_if(items.begin(), items.end(),
                     [&](const mic::MapProductItem_t& item) { return item.Name == name; });
    EXPECT_NE(row, items.end()) << glo::Utf8(name);
    return row == items.end() ? items.front() : *row;
}

// A row built from a product alone has no images yet, so it starts neither chosen nor installed.
// Its full size is three regions of 1000000 bytes plus the 500 of the device, 3000500 in all.
TEST(MapProductItem, ProductRowCountsItsFullEstimateAndAdditionalFiles)
{
    const ItemCatalogue_t catalogue;
    ItemDevice_t device(false);
    const mic::MapProductItem_t row(tdb::ProductDir().FindProduct(gcAlpha), device);
    EXPECT_EQ(row.ProductId.Value(), gcAlpha);
    EXPECT_EQ(row.Name, L"Topo Alpha");
    EXPECT_EQ(row.InstallState, mic::gcInstallLeave);
    EXPECT_FALSE(row.Chosen || row.Installed || row.PartlyInstalled || row.Uneditable);
    EXPECT_EQ(row.FullSizeText, win::FileSizeString(3 * gcItemBytesPerMap + 500));
}

// An image of two products is handled as one unit: the row is named after the file, the tool tip
// lists the products, and no product id is set.
TEST(MapProductItem, ImageOfTwoProductsIsOneChosenMixedRow)
{
    const mic::MapProductItem_t mixed(
        ItemImage({{gcAlpha, L"Topo Alpha"}, {gcPlain, L"Topo"}}, L"/card/Orvelt/both.img", true));
    EXPECT_EQ(mixed.Name, L"Mixed Maps: both.img");
    EXPECT_EQ(mixed.ToolTip, L"Mixed Maps: \n    Topo Alpha\n    Topo");
    EXPECT_TRUE(mixed.Chosen && mixed.Installed && mixed.Uneditable);
    EXPECT_FALSE(mixed.ProductId.IsKnown());
    const std::wstring html = mixed.Html(3);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The 3 passed to Html comes back in the id.
    EXPECT_EQ(html.rfind(L"<div id='map_3' class='map_item uneditable' >", 0), 0u)
        << glo::Utf8(html);
    EXPECT_NE(html.find(L" disabled='disabled'"), std::wstring::npos);
    EXPECT_EQ(html.find(L"OnClick"), std::wstring::npos);
}

TEST(MapProductItem, InstallTextsFollowTheStateAndRefuseAnUnknownOne)
{
    mic::MapProductItem_t row(ItemImage({{gcPlain, L"Topo"}}, L"/card/a.img"));
    row.FullSizeText = L"F";
    row.DeviceSizeText = L"D";
    // With the partial flag set, the state decides, and the device size D is shown unless a full
    // install is asked for. Without the flag the text follows the chosen and installed flags, and
    // even an uninstall shows the full size F.
    const struct
    {
        bool chosen, partly;
        mic::PartialInstallState_t state;
        bool installed;
        const wchar_t* text;
    } cases[] = {{false, true, 0, true, L"WILL UNINSTALL: D"},
                 {false, true, 1, true, L"PARTIAL INSTALL: D"},
                 {false, true, 2, true, L"WILL INSTALL: F"},
                 {true, false, 0, true, L"ALREADY INSTALLED: F"},
                 {true, false, 0, false, L"WILL INSTALL: F"},
                 {false, false, 0, true, L"WILL UNINSTALL: F"},
                 {false, false, 0, false, L"NOT INSTALLED: F"}};
    for (const auto& c : cases)
    {
        row.Installed = c.installed;
        EXPECT_EQ(row.InstallDescString(c.chosen, c.partly, c.state), c.text);
    }
    // The states run from 0 to 2; the first value beyond them is refused here and, below, also by
    // Html for an uneditable row.
    EXPECT_THROW(row.InstallDescString(false, true, 3), glo::OutOfRange_t);
    row.Uneditable = true;
    row.PartlyInstalled = true;
    row.InstallState = 3;
    EXPECT_THROW(row.Html(0), glo::OutOfRange_t);
    row.Uneditable = false;

    // New files are due when a partly installed row is set to full, or when a chosen row is not
    // installed yet. A chosen row that is already installed brings none.
    row.InstallState = mic::gcInstallFull;
    EXPECT_TRUE(row.WillInstallNewFiles());
    row.PartlyInstalled = false;
    row.Chosen = true;
    row.Installed = false;
    EXPECT_TRUE(row.WillInstallNewFiles());
    row.Installed = true;
    EXPECT_FALSE(row.WillInstallNewFiles());
}

// Image names and product names both come from the medium, so both are tried with mark-up: the
// file name ends up in the row's name, the product names in its tool tip.
TEST(MapProductItem, RowTextsAreEscapedSoNoImageNameBecomesMarkUp)
{
    const mic::MapProductItem_t mixed(
        ItemImage({{gcUnknown, L"O'Brien <b>Topo</b>"}, {gcPlain, L"Topo"}},
                  L"/card/Orvelt/<img src=x onerror=alert(1)>.img"));
    const std::wstring html = mixed.Html(12);
    EXPECT_EQ(html.find(L"<img"), std::wstring::npos) << glo::Utf8(html);
    EXPECT_EQ(html.find(L"<b>"), std::wstring::npos);
    // The text must also arrive in escaped form; a row that simply dropped it would pass the two
    // checks above.
    EXPECT_NE(html.find(L"Mixed Maps: &lt;img src=x onerror=alert(1)&gt;.img"), std::wstring::npos);
    mic::MapProductItem_t named(ItemImage({{gcUnknown, L"O'Brien & Sons \"Topo\""}}, L"/a.img"));
    const std::wstring row = named.Html(1);
    EXPECT_NE(row.find(L"O&#39;Brien &amp; Sons &quot;Topo&quot;"), std::wstring::npos);
    // Every '<' left opens one of the row's own tags.
    for (std::size_t at = row.find(L'<'); at != std::wstring::npos; at = row.find(L'<', at + 1))
    {
        // Four characters are enough to tell the tags apart; "inpu" is the start of input.
        const std::wstring tag = row.substr(at + 1, 4);
        EXPECT_TRUE(tag.rfind(L"div", 0) == 0 || tag.rfind(L"/div", 0) == 0 ||
                    tag.rfind(L"inpu", 0) == 0)
            << glo::Utf8(row.substr(at));
    }
}

TEST(MapProductItem, ListShowsDeviceImagesAgainstTheProducts)
{
    const ItemCatalogue_t catalogue;
    const tst::ScratchFolder_t folder;
    WriteItemImage(folder, "card/Orvelt/alpha1.img", {{gcAlpha, 1, L"Topo Alpha"}});
    WriteItemImage(folder, "card/Orvelt/alpha2.img", {{gcAlpha, 2, L"Topo Alpha"}});
    WriteItemImage(folder, "card/Orvelt/topo.img", {{gcPlain, 1, L"Topo"}}, true);
    WriteItemImage(folder, "card/Orvelt/<b>x.img",
                   {{gcAlpha, 3, L"Topo Alpha"}, {gcPlain, 1, L"Topo"}});
    WriteItemImage(folder, "card/Orvelt/stranger.img", {{gcUnknown, 1, L"Stranger"}});
    // The images are on the device's removable medium; the device itself holds none.
    odx::RemovableMedia_t card(folder.W("card/"), L"CARD");
    ItemDevice_t device(false);
    // The cache outlives a test, and images scanned earlier must not be taken for those of this
    // card.
    odx::DeviceImgFileInfoCache().Clear();
    std::vector<mic::MapProductItem_t> items;
    mic::CreateMapProductItemList({}, device, &card, items);

    // The base map is installed but gets no row. A row without a known product counts as id 0
    // here, so its missing value is not read.
    for (const mic::MapProductItem_t& item : items)
        EXPECT_NE(item.ProductId.IsKnown() ? item.ProductId.Value() : 0u, gcBaseMap);
    // Installed rows first; among them a name before its extensions.
    const auto firstFree = std::find_if(
        items.begin(), items.end(), [](const mic::MapProductItem_t& i) { return !i.Installed; });
    EXPECT_TRUE(std::all_of(firstFree, items.end(),
                            [](const mic::MapProductItem_t& i) { return !i.Installed; }));
    // A missing name gets the position after the last row, so these comparisons alone do not prove
    // that the right-hand row exists; the ItemRow calls below do.
    const auto position = [&](const std::wstring& name)
    {
        return std::find_if(items.begin(), items.end(),
                            [&](const mic::MapProductItem_t& i) { return i.Name == name; }) -
               items.begin();
    };
    EXPECT_LT(position(L"Topo"), position(L"Topo Alpha"));
    EXPECT_LT(position(L"Stranger"), position(L"Topo"));

    const mic::MapProductItem_t& alpha = ItemRow(items, L"Topo Alpha");
    // Regions 1 and 2 of three are on the card in images of this product. Region 3 lies in the
    // mixed image, which has its own row and does not complete this one.
    EXPECT_TRUE(alpha.PartlyInstalled);
    EXPECT_EQ(alpha.DeviceImages.size(), 2u);
    // Each image in the order it was attached, which is the card's listing order.
    std::wstring toolTip = L"Topo Alpha:";
    std::set<std::wstring> names;
    for (const odx::ImgFileInfo_t& image : alpha.DeviceImages)
    {
        const std::wstring name = image.mPath.substr(image.mPath.rfind(L'/') + 1);
        toolTip += L"\n    " + name;
        names.insert(name);
    }
    EXPECT_EQ(names, (std::set<std::wstring>{L"alpha1.img", L"alpha2.img"}));
    EXPECT_EQ(alpha.ToolTip, toolTip);
    const std::wstring html = alpha.Html(2);
    // The option values are the install states, and an untouched row has 1 selected. Of the three
    // descriptions the partial one is visible and the other two are hidden.
    EXPECT_NE(html.find(L"<option value='1' selected='selected'>Leave as is</option>"),
              std::wstring::npos)
        << glo::Utf8(html);
    EXPECT_NE(html.find(L"<option value='0' >Remove</option>"), std::wstring::npos);
    EXPECT_NE(html.find(L"<option value='2' >Full Install</option>"), std::wstring::npos);
    EXPECT_NE(html.find(L"<div class='description' id='map_2_partialsent'>"), std::wstring::npos);
    EXPECT_NE(html.find(L"style='display: none;' id='map_2_sent'"), std::wstring::npos);
    EXPECT_NE(html.find(L"style='display: none;' id='map_2_unsent'"), std::wstring::npos);

    // The factory image is a full install of its one-region product.
    const mic::MapProductItem_t& plain = ItemRow(items, L"Topo");
    EXPECT_TRUE(plain.Uneditable && plain.Chosen && !plain.PartlyInstalled);
    // The row is found by its raw name: escaping happens in Html, not in the field.
    EXPECT_EQ(ItemRow(items, L"Mixed Maps: <b>x.img").DeviceImages.size(), 1u);
    const mic::MapProductItem_t& stranger = ItemRow(items, L"Stranger");
    // No installed product has this id, so the row takes its name from the map in the image.
    EXPECT_FALSE(stranger.ProductId.IsKnown());
    EXPECT_EQ(stranger.ToolTip, L"Stranger:\n    stranger.img");
}

// Attaching the image with the product's only region turns a fresh row into a complete install.
// The result of the call tells whether the image was attached.
TEST(MapProductItem, CompleteInstalledRowIsSent)
{
    const ItemCatalogue_t catalogue;
    const tst::ScratchFolder_t folder;
    WriteItemImage(folder, "card/Orvelt/topo.img", {{gcPlain, 1, L"Topo"}});
    odx::RemovableMedia_t card(folder.W("card/"), L"CARD");
    odx::ImgFileInfos_t images;
    odx::GetInfoForImgFilesOnDevice(card, images);
    ASSERT_EQ(images.size(), 1u);
    mic::MapProductItem_t row(tdb::ProductDir().FindProduct(gcPlain), card);
    EXPECT_TRUE(row.AddInstallForImgInfo(images[0], card, nullptr));
    EXPECT_TRUE(row.Chosen && row.Installed && !row.PartlyInstalled);
    // A complete row that can be edited has a check box and a click handler instead of the option
    // list of a partly installed one.
    EXPECT_EQ(row.Html(7).rfind(L"<div id='map_7' class='map_item sent' OnClick=\"ItemClicked( 7 "
                                L");\" >\n    <input type='checkbox' id='map_7_check' "
                                L"checked='checked' />\n",
                                0),
              0u)
        << glo::Utf8(row.Html(7));
    // An image of another product is not attached.
    EXPECT_FALSE(
        row.AddInstallForImgInfo(ItemImage({{gcAlpha, L"Topo Alpha"}}, L"/x.img"), card, nullptr));
    // Removal takes the image's bytes off the row again; a second removal finds nothing and
    // returns false.
    EXPECT_TRUE(row.RemoveImgInfo(images[0]));
    EXPECT_EQ(row.DeviceImgBytes, 0u);
    EXPECT_FALSE(row.RemoveImgInfo(images[0]));
}

// A product without maps ends the list with an exception that carries its name. For a device with
// unit ids the same product is left out and the list goes on.
TEST(MapProductItem, BrokenProductStopsTheListUnlessTheDeviceHasUnitIds)
{
    const ItemCatalogue_t catalogue;
    const tst::ScratchFolder_t folder;
    mict::CatalogueProduct_t broken;
    broken.family = 0x64;
    broken.name = L"Broken";
    mict::InstallCatalogueProduct(folder, broken);
    ItemDevice_t plainDevice(false);
    std::vector<mic::MapProductItem_t> items;
    try
    {
        mic::CreateMapProductItemList({}, plainDevice, nullptr, items);
        // Reached only if nothing was thrown; without it the test would pass unchecked.
        ADD_FAILURE() << "no bad installation";
    }
    catch (const tdb::BadProductInstallation_t& bad)
    {
        EXPECT_EQ(bad.ProductName(), L"Broken");
        EXPECT_NE(bad.Reason().find(L"Could not determine size estimate, map must be bad."),
                  std::wstring::npos);
    }
    tdb::VersionedProducts_t versions;
    // One row comes of these three: the broken product is skipped and the base map gets none. Topo
    // is installed too, but it is not among the versions and so is not listed.
    for (const std::uint32_t id : {gcAlpha, gcBroken, gcBaseMap})
        tdb::AddProductToVersionedProducts(tdb::ProductDir().FindProduct(id), versions);
    ItemDevice_t unitDevice(true);
    mic::CreateMapProductItemList(versions, unitDevice, nullptr, items);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Name, L"Topo Alpha");
    // The product directory lives on after this test, and a broken product left in it would stop
    // the lists of later tests.
    tdb::ProductDir().RemoveProduct(gcBroken);
}

TEST(MapProductItem, RemovedImagesFreeTheSpaceOfTheirDeviceOrMedium)
{
    win::UniqueDeviceId_t unit;
    unit.mUnitId = 5u;
    win::UniqueDeviceId_t card;
    card.mIdentifier = std::wstring(L"/card/");
    // ItemImage fills in the identifier of the card, so the image on the unit needs its device id
    // replaced.
    odx::ImgFileInfo_t onUnit = ItemImage({{gcPlain, L"Topo"}}, L"/u.img", false, 100);
    onUnit.mDeviceId = unit;
    const odx::ImgFileInfo_t onCard = ItemImage({{gcPlain, L"Topo"}}, L"/c.img", false, 30);
    std::uint64_t free = 1;
    glo::Optional_t<std::uint64_t> cardFree(std::uint64_t{2});
    // Each size goes to the space with the same device id. The unit gets 1 + 100 + 100 = 201,
    // because an image listed twice counts twice, and the card gets 2 + 30 = 32.
    mic::UpdateFreeSpaceForRemovedImgs({onUnit, onCard, onUnit}, unit, card, free, cardFree);
    EXPECT_EQ(free, 201u);
    EXPECT_EQ(cardFree.Value(), 32u);
    // An unknown free space stays unknown; the 30 bytes must not turn it into a figure.
    glo::Optional_t<std::uint64_t> none;
    mic::UpdateFreeSpaceForRemovedImgs({onCard}, unit, card, free, none);
    EXPECT_FALSE(none.IsKnown());
}

TEST(MapSetEdits, ProductsAreAddedWholeOrByRegionAndRemovedAlone)
{
    const ItemCatalogue_t catalogue;
    const tdb::Product_t& alpha = tdb::ProductDir().FindProduct(gcAlpha);
    odb::Database_t set(odb::Name_t(L"Set"), 32);
    // Topo Alpha has regions 1 to 3, so 9 is passed over and just region 2 is added.
    mic::AddMapsInPartialProductToDb(alpha, {2, 9}, set);
    ASSERT_EQ(set.maps().size(), 1u);
    EXPECT_EQ(set.maps().begin()->MapId(), 2u);
    EXPECT_EQ(set.maps().begin()->ProductName(), L"Topo Alpha");
    // Region 2 is already there and is skipped, so region 1 makes two. Adding the whole product is
    // stricter and throws on a map that exists.
    mic::AddMapsInPartialProductToDb(alpha, {1, 2}, set);
    EXPECT_EQ(set.maps().size(), 2u);
    EXPECT_THROW(mic::AddMapsInProductToDb(alpha, set), odb::KeyExists_t);
    mic::AddMapsInProductToDb(tdb::ProductDir().FindProduct(gcPlain), set);
    // Removal goes by product, so it clears Topo Alpha whatever the failed call left behind, and
    // the map of Topo stays.
    mic::RemoveMapsInProductFromDb(alpha, set);
    ASSERT_EQ(set.maps().size(), 1u);
    EXPECT_EQ(set.maps().begin()->ProductId(), gcPlain);
}

TEST(MapSetEdits, TransferPlanningRunsOnTheInstalledServices)
{
    const ItemCatalogue_t catalogue;
    mic::InstallMapImageServices();
    const tst::ScratchFolder_t folder;
    odx::RemovableMedia_t card(folder.W("card/"), L"CARD");
    tdb::VersionedProducts_t versions;
    tdb::AddProductToVersionedProducts(tdb::ProductDir().FindProduct(gcAlpha), versions);
    win::UniqueDeviceId_t space;
    space.mIdentifier = std::wstring(L"/card/");
    std::map<win::UniqueDeviceId_t, std::uint64_t> spaces = {{space, 10 * gcItemBytesPerMap}};
    std::vector<std::uint32_t> productIds;
    odx::ImgFileInfos_t remove;
    odb::Database_t transfer(odb::Name_t(L"Transfer"), 32);
    EXPECT_TRUE(odx::BuildTransferDbForLatestDeviceProducts(0, card, {}, versions, spaces,
                                                            productIds, remove, transfer));
    EXPECT_EQ(productIds, std::vector<std::uint32_t>{gcAlpha});
    EXPECT_EQ(transfer.maps().size(), 3u);
    // Three maps take 3000000 of the 10000000 bytes, and the planner writes the rest back into the
    // map it was given.
    EXPECT_EQ(spaces[space], 7 * gcItemBytesPerMap);
    // Replaces the services with empty ones, so that later tests do not come to depend on this
    // one.
    odx::InstallMapImageServices({});
}
} // namespace
