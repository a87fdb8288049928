// Map images on memory cards and described volumes: where an image goes, the free name of one
// more image, the free space it needs, the named-trails files that go with it and the maps
// read back. The image build itself runs through the map image builder (its tests join the
// two); here images are files of bytes.
#include "ODX/odx_DeviceMapImages.h"
#include "ODX/odx_DeviceXfer.h"
#include "ODX/odx_ExcessText.h"
#include "ODX/odx_MapImageServices.h"
#include "ODX/odx_OrveltDeviceFileFactory.h"
#include "ODX/odx_OrveltMassStorage.h"
#include "ODX/odx_OrveltXmlDevice.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/odx_RemovableMediaLocations.h"
#include "ODX/odx_XmlDeviceLocations.h"

#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_DescriptionFixtures.h"
#include "ODX/tests/odx_FaultyXfer.h"
#include "ODX/tests/odx_ImgFixture.h"
#include "ODX/tests/odx_NamedTrailsFixture.h"
#include "ODX/tests/odx_SmallVolume.h"
#include "ODX/tests/odx_TestSupport.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "ODB/maps/odb_Map.h"
#include "TST/tst_Mount.h"
#include "TST/tst_ScratchFolder.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_SmartTempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace odx;
using test::PhaseLog_t;

constexpr auto gcMiTo = XferDirection_t::eToDevice;
constexpr auto gcMiFrom = XferDirection_t::eFromDevice;
constexpr auto gcMiCopy = thr::TransferPhase_t::eFileCopy;
constexpr auto gcMiImageCopy = thr::TransferPhase_t::eMapImageCopy;
constexpr auto gcMiDone = thr::TransferPhase_t::eComplete;

// Products of families of their own: one of the second image format, a plain one, and four
// whose families list a named-trails database: with the part number "006-d3000-00", with none,
// with one that would name another folder, and one kept outside the product's folder.
constexpr std::uint32_t gcMiFormat2Product = 0x00E10001;
constexpr std::uint32_t gcMiPlainProduct = 0x00E20001;
constexpr std::uint32_t gcMiTrailsProduct = 0x00E30001;
constexpr std::uint32_t gcMiNoPartProduct = 0x00E40001;
constexpr std::uint32_t gcMiEscapingProduct = 0x00E50001;
constexpr std::uint32_t gcMiOutsideProduct = 0x00E60001;

// The products are made and installed on the first call and kept until the program ends, so every
// test shares one set. A test that needs them must come through here or through MiMaps before it
// asks for their files.
const tst::ScratchFolder_t& MiProducts()
{
    static const auto folder = []
    {
        auto made = std::make_unique<tst::ScratchFolder_t>();
        const std::wstring products = made->W("products");
        test::WriteNamedTrailsDb(made->Path("products/trails.db"), "006-d3000-00");
        test::WriteNamedTrailsDb(made->Path("products/nopart.db"), "");
        // As a file name this part number would climb two folders up from the trails folder, which
        // the sending test checks does not happen.
        test::WriteNamedTrailsDb(made->Path("products/escaping.db"), "../../Id");
        test::WriteNamedTrailsDb(made->Path("elsewhere/outside.db"), "006-D4000-00");
        // The last argument sets this product apart from the plain one: its maps are the ones that
        // take the place for the second image format.
        test::InstallTrailsProduct(gcMiFormat2Product, products, L"", 1);
        test::InstallTrailsProduct(gcMiPlainProduct, products, L"");
        test::InstallTrailsProduct(gcMiTrailsProduct, products, L"trails.db");
        test::InstallTrailsProduct(gcMiNoPartProduct, products, L"nopart.db");
        // Full paths in both of these. This one lies inside the products folder and is listed for
        // its product; the next lies in "elsewhere" and is not.
        test::InstallTrailsProduct(gcMiEscapingProduct, products, products + L"/escaping.db");
        test::InstallTrailsProduct(gcMiOutsideProduct, products, made->W("elsewhere/outside.db"));
        return made;
    }();
    return *folder;
}

odb::Database_t MiMaps(std::uint32_t product, std::uint32_t count = 2)
{
    // Called for its effect: the products must be installed before the maps that name them are
    // used.
    MiProducts();
    odb::Database_t maps(odb::Name_t(L"Maps"), 32);
    // Map ids run from 1 to the count, all of one product. Tests that read maps back start with
    // three of them to see the old ones go.
    for (std::uint32_t id = 1; id <= count; ++id)
        maps.map_insert(odb::Map_t(id, L"Tile", product, L"Topo", L""));
    return maps;
}

// A description entry: data type, image format, folder, base name (none when empty).
struct MiEntry_t
{
    std::string dataType;
    std::string format;
    std::string path;
    std::string baseName;
};

// Each entry becomes a "DataType" of its own with one "File", even when names repeat. An empty
// base name leaves "BaseName" out altogether, and the extension is "db" for NTRL and "img" for the
// rest. So {"NMaps", "IMG", "Orvelt/Sets", ""} describes a folder of .img files with no fixed
// name.
std::string MiDescription(const std::vector<MiEntry_t>& entries)
{
    std::string children = "<MassStorageMode>";
    for (const MiEntry_t& entry : entries)
        children += "<DataType><Name>" + entry.dataType +
                    "</Name><File><Specification><Identifier>" + entry.format +
                    "</Identifier></Specification><Location><Path>" + entry.path + "</Path>" +
                    (entry.baseName.empty() ? "" : "<BaseName>" + entry.baseName + "</BaseName>") +
                    "<FileExtension>" + (entry.format == "NTRL" ? "db" : "img") +
                    "</FileExtension></Location><TransferDirection>InputOutput</TransferDirection>"
                    "</File></DataType>";
    return test::Description(children + "</MassStorageMode>\n");
}

glo::SmartPtr_t<const OrveltDeviceFileIntf_t>
MiReadDescription(const tst::ScratchFolder_t& scratch, const std::string& file,
                  const std::vector<MiEntry_t>& entries)
{
    // Take releases the object from the factory's result and the smart pointer becomes its owner.
    return glo::SmartPtr_t<const OrveltDeviceFileIntf_t>(
        OrveltDeviceFileFactory_t()
            .GetDeviceFile(scratch.Write(file, MiDescription(entries)))
            .Take());
}

// A built image: a file of the bytes in the temporary folder.
std::unique_ptr<win::SmartTempFile_t> MiImage(const std::string& bytes)
{
    auto image = std::make_unique<win::SmartTempFile_t>(L"img", 0);
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file, so its size is complete before the image is handed on.
    std::ofstream(win::FsPath(image->Path()), std::ios::binary) << bytes;
    return image;
}

// Answers every question with the button given, keeping the questions.
class MiAnswer_t : public tui::MessageBoxIntf_t
{
public:
    // The default button is the one the tests use as a yes; 7 is the one they pass for a no.
    explicit MiAnswer_t(int answer = 6) : mAnswer(answer) {}
    int Ask(const std::wstring& text, std::uint32_t style) override
    {
        // The style is kept beside the text, so a test can tell a notice of too little space (48)
        // from a question for consent (308).
        asked.emplace_back(text, style);
        return mAnswer;
    }
    std::vector<std::pair<std::wstring, std::uint32_t>> asked;

private:
    int mAnswer;
};

// Also keeps the completed count at each new phase.
class MiCountingLog_t : public PhaseLog_t
{
public:
    void Phase(const thr::TransferPhase_t& phase, std::uint32_t total) override
    {
        // Taken before the base class handles the new phase, so this is the final count of the
        // phase that ends. The last entry therefore belongs to the phase before the last one.
        completedBefore.push_back(Completed());
        PhaseLog_t::Phase(phase, total);
    }
    using PhaseLog_t::Phase;
    std::vector<std::uint32_t> completedBefore;
};

// A plain card on the folder whose free space the test may set.
class MiCard_t : public RemovableMedia_t
{
public:
    explicit MiCard_t(const std::wstring& root)
        : RemovableMedia_t(L"CARD"), mVolume(root, L"CARD"),
          mFaulty(new test::FaultyXfer_t(mVolume))
    {
        // From here mXfer owns the transfer object; mFaulty stays only as a typed way to reach it
        // and must not be deleted. The locations are made afterwards because they are built on
        // *mXfer.
        mXfer.reset(mFaulty);
        mLocations.reset(new RemovableMediaLocations_t(*mXfer));
        InitUnitId(root);
    }
    // Changes the figure the transfer layer reports, not the room on the disk, so a test can ask
    // for a shortage without filling a volume.
    void SetFreeSpace(std::uint64_t bytes) { mFaulty->SetFreeSpace(bytes); }

private:
    // Declared before mFaulty because members are initialized in this order and the faulty
    // transfer is built on the volume.
    DeviceXfer_t mVolume;
    test::FaultyXfer_t* mFaulty;
};

// A volume with its description, as odx::OrveltMassStorage_t reads it, whose free space the
// test may set.
class MiVolume_t : public OrveltXmlDevice_t
{
public:
    MiVolume_t(const tst::ScratchFolder_t& scratch, const std::string& folder,
               const std::vector<MiEntry_t>& entries)
        : mRoot(scratch.W(folder + "/")), mVolume(mRoot, L"Trail"),
          mFaulty(new test::FaultyXfer_t(mVolume))
    {
        // The description is written into the volume's own folder and read back from there. Then
        // the order is fixed: the locations need both the description and the transfer object.
        mPath = scratch.Write(folder + "/Orvelt/OrveltDevice.xml", MiDescription(entries));
        mDescription.Set(OrveltDeviceFileFactory_t().GetDeviceFile(mPath).Take());
        mXfer.reset(mFaulty);
        mLocations.reset(new XmlDeviceLocations_t(*mDescription, *mXfer));
    }
    std::wstring XmlFilePath() const override { return mPath; }
    bool EnsureFileIsMarkedUnread(const std::wstring&) const override { return true; }
    void SetFreeSpace(std::uint64_t bytes) { mFaulty->SetFreeSpace(bytes); }
    const std::wstring& Root() const { return mRoot; }

private:
    // The order of these members matters: the root is used to build mVolume, and mVolume to build
    // the faulty transfer.
    std::wstring mRoot;
    std::wstring mPath;
    DeviceXfer_t mVolume;
    test::FaultyXfer_t* mFaulty;
};

// The three places share a base name and differ only in folder, so the path alone tells which
// format was chosen. The first entry is also the one picked when maps are read from the device.
const std::vector<MiEntry_t> gcMiFormats = {
    {"SupplementalMaps", "IMG-Format2", "Orvelt/F2", "supp"},
    {"SupplementalMaps", "IMG-Format1", "Orvelt/F1", "supp"},
    {"SupplementalMaps", "IMG", "Orvelt/Old", "supp"}};

// A device and a path on it.
using MiDeviceAt_t = std::pair<Device_t*, std::wstring>;
using MiDevicePath_t = std::pair<Device_t*, std::string>;

class DeviceMapImages : public ::testing::Test
{
protected:
    DeviceMapImages() { std::filesystem::create_directories(scratch.Path("card")); }

    // Without an argument this is the card's root with its "/" at the end, the form the devices
    // are built with.
    std::wstring Card(const std::string& relative = "") const
    {
        return scratch.W("card/" + relative);
    }

    win::test::ScratchFolder_t scratch;
    PhaseLog_t progress;
    thr::CancelRequestedFunctor_t never{nullptr};
    // Keeps its questions for the whole test, so an empty list at the end means that no step
    // before asked anything. Tests that count questions for each case make a box of their own.
    MiAnswer_t yes;
};

TEST_F(DeviceMapImages, APlainCardKeepsOneImageAtTheStandardPath)
{
    RemovableMedia_t card(Card(), L"CARD");
    EXPECT_EQ(card.LocationForMapXfer(MiMaps(gcMiPlainProduct), gcMiTo),
              Card("Orvelt/omapsupp.img"));
    EXPECT_EQ(card.LocationForMapXfer(MiMaps(gcMiPlainProduct), gcMiFrom),
              Card("Orvelt/omapsupp.img"));

    scratch.Write("card/Orvelt/omapsupp.img", "old image");
    // The name "Trip" has no effect on a card with a single image: the old file is replaced and no
    // Trip.img appears.
    card.SendMapImage(*MiImage("new image!"), MiMaps(gcMiPlainProduct), L"Trip", never, progress,
                      yes);
    EXPECT_EQ(scratch.Read("card/Orvelt/omapsupp.img"), "new image!");
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("card/Orvelt/Trip.img")));
    // The total of the copy phase is in bytes; "new image!" has 10.
    EXPECT_EQ(progress.phases.front(), std::make_pair(gcMiImageCopy, 10u));
    EXPECT_TRUE(yes.asked.empty());
}

TEST_F(DeviceMapImages, APlaceFromADescriptionFollowsTheImageFormatOfTheFirstMapsProduct)
{
    const std::wstring f1 = L"Orvelt/F1/supp.img";
    const std::wstring f2 = L"Orvelt/F2/supp.img";
    const std::wstring old = L"Orvelt/Old/supp.img";
    const std::vector<MiEntry_t> onlyImg = {gcMiFormats[2]};
    // Sending follows the product: format 2 goes to F2 and the plain one to F1. Receiving takes
    // the first place listed, so the plain product gives F2 there. With only the "IMG" entry, both
    // products end up in Old.
    const struct
    {
        std::vector<MiEntry_t> entries;
        std::uint32_t product;
        XferDirection_t direction;
        std::wstring expected;
    } cases[] = {
        {gcMiFormats, gcMiFormat2Product, gcMiTo, f2}, {gcMiFormats, gcMiPlainProduct, gcMiTo, f1},
        {gcMiFormats, gcMiPlainProduct, gcMiFrom, f2}, {onlyImg, gcMiFormat2Product, gcMiTo, old},
        {onlyImg, gcMiPlainProduct, gcMiFrom, old},
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(n);
        // The number goes up after each case, so every case has a description file and a volume
        // folder of its own.
        const std::string name = "v" + std::to_string(n++);
        RemovableMedia_t card(Card(), L"CARD");
        card.ParentDeviceFile(MiReadDescription(scratch, name + ".xml", c.entries));
        EXPECT_EQ(card.LocationForMapXfer(MiMaps(c.product), c.direction), Card() + c.expected);
        const MiVolume_t volume(scratch, name, c.entries);
        EXPECT_EQ(volume.LocationForMapXfer(MiMaps(c.product), c.direction),
                  volume.Root() + c.expected);
    }

    // A description without a place for map images.
    const std::vector<MiEntry_t> none = {{"PreProgrammedMaps", "IMG", "Orvelt", "gmapprom"}};
    RemovableMedia_t card(Card(), L"CARD");
    card.ParentDeviceFile(MiReadDescription(scratch, "none.xml", none));
    EXPECT_THROW(card.LocationForMapXfer(MiMaps(gcMiPlainProduct), gcMiTo), CommunicationsError_t);
    MiVolume_t volume(scratch, "none", none);
    EXPECT_THROW(volume.LocationForMapXfer(MiMaps(gcMiPlainProduct), gcMiTo),
                 CommunicationsError_t);
    EXPECT_THROW(volume.ReceiveMapSpace(), CommunicationsError_t);
}

TEST_F(DeviceMapImages, SeveralImagesInAFolderTakeTheFirstFreeName)
{
    const std::vector<MiEntry_t> sets = {{"NMaps", "IMG", "Orvelt/Sets", ""},
                                         {"SupplementalMaps", "IMG", "Orvelt", "supp"}};
    MiCard_t card(Card());
    card.ParentDeviceFile(MiReadDescription(scratch, "sets.xml", sets));
    // The "NMaps" entry is what gives the device this capability. Without it the image would go to
    // the single supplemental place and the names below would mean nothing.
    ASSERT_TRUE(card.Capabilities().count(Capability_t::eNMapsToDevice));
    MiVolume_t volume(scratch, "volume", sets);
    ASSERT_TRUE(volume.Capabilities().count(Capability_t::eNMapsToDevice));

    const auto image = MiImage("map set");
    for (const auto& [device, root] :
         {MiDeviceAt_t(&card, Card()), MiDeviceAt_t(&volume, volume.Root())})
    {
        // The same name three times: the first image takes Trip.img, and the numbers start at 2
        // for the next ones.
        device->SendMapImage(*image, MiMaps(gcMiPlainProduct), L"Trip", never, progress, yes);
        device->SendMapImage(*image, MiMaps(gcMiPlainProduct), L"Trip", never, progress, yes);
        device->SendMapImage(*image, MiMaps(gcMiPlainProduct), L"Trip", never, progress, yes);
        for (const wchar_t* name : {L"Trip.img", L"Trip 2.img", L"Trip 3.img"})
            EXPECT_TRUE(std::filesystem::exists(glo::Utf8(root + L"Orvelt/Sets/" + name))) << name;
    }
    // A free name is taken each time, so no image is replaced and there is nothing to ask.
    EXPECT_TRUE(yes.asked.empty());

    // 1,000 names taken: the next one.
    for (int i = 4; i <= 1000; ++i)
        scratch.Write("card/Orvelt/Sets/Trip " + std::to_string(i) + ".img", "");
    // Trip.img and the numbers 2 to 1000 are taken, empty files included, so the search has to go
    // on past a thousand instead of giving up or overwriting.
    card.SendMapImage(*image, MiMaps(gcMiPlainProduct), L"Trip", never, progress, yes);
    EXPECT_EQ(scratch.Read("card/Orvelt/Sets/Trip 1001.img"), "map set");
}

TEST_F(DeviceMapImages, AnImageMustFitTheFreeSpaceAtItsPlace)
{
    MiCard_t card(Card());
    MiVolume_t volume(scratch, "volume", gcMiFormats);
    const std::string bytes(1000, 'm');
    const auto image = MiImage(bytes);
    // Sizes are 64-bit: an image of 4 GiB and a byte does not wrap to a byte.
    auto huge = std::make_unique<win::SmartTempFile_t>(L"img", 0);
    // Only the length is set, so no 4 GiB of data is written by the test itself.
    std::filesystem::resize_file(win::FsPath(huge->Path()), (1ull << 32) + 1);
    const struct
    {
        std::uint64_t space;
        const win::SmartTempFile_t* file;
        std::uint64_t size;
        bool fits;
    } cases[] = {
        {1000, image.get(), 1000, true},
        {999, image.get(), 1000, false},
        {1ull << 32, huge.get(), (1ull << 32) + 1, false},
    };
    for (const auto& c : cases)
        for (const auto& [device, placed] : {MiDevicePath_t(&card, "card/Orvelt/omapsupp.img"),
                                             MiDevicePath_t(&volume, "volume/Orvelt/F1/supp.img")})
        {
            SCOPED_TRACE(placed + " " + std::to_string(c.space));
            card.SetFreeSpace(c.space);
            volume.SetFreeSpace(c.space);
            // An image left by the case before would count as room to be gained by replacing it,
            // and would also make the check for the placed file meaningless.
            std::filesystem::remove(scratch.Path(placed));
            MiAnswer_t box;
            bool sent = true;
            try
            {
                device->SendMapImage(*c.file, MiMaps(gcMiPlainProduct), L"", never, progress, box);
            }
            catch (const glo::ExitThread_t&)
            {
                // A refusal reaches the caller as ExitThread_t, after the user has been told why.
                sent = false;
            }
            EXPECT_EQ(sent, c.fits);
            EXPECT_EQ(std::filesystem::exists(scratch.Path(placed)), c.fits);
            if (c.fits)
            {
                EXPECT_EQ(scratch.Read(placed), bytes);
                continue;
            }
            ASSERT_EQ(box.asked.size(), 1u);
            // The text is built from the size needed and the space there is, in that order, and is
            // shown once.
            EXPECT_EQ(box.asked[0], std::make_pair(ExcessText(c.size, c.space), 48u));
        }
}

// On a 4 MiB card or described volume holding a 2.5 MiB image, a 2 MiB image takes its place
// although it does not fit beside it; an image a byte larger than the free space with the old
// one counted is refused with the excess text and the old image kept.
TEST_F(DeviceMapImages, ALargeImageReplacesALargeOneOnANearlyFullVolume)
{
    tst::WhereItMayMount(
        [&]
        {
            constexpr std::uint64_t oldSize = 640 * 4096;
            for (const bool card : {true, false})
                for (const std::uint64_t over : {0, 1})
                {
                    SCOPED_TRACE(std::string(card ? "card" : "described volume") + " over " +
                                 std::to_string(over));
                    // Made anew for each round, so every round starts from an empty volume. The
                    // device is declared after it and so is gone before the volume is.
                    const test::SmallVolume_t small(scratch.Path("small"), 1024 * 4096);
                    if (!small.Mounted())
                        GTEST_SKIP() << "no small volume can be mounted here";
                    std::unique_ptr<Device_t> device;
                    std::string placed;
                    if (card)
                    {
                        device = std::make_unique<RemovableMedia_t>(scratch.W("small/"), L"CARD");
                        placed = "small/Orvelt/omapsupp.img";
                    }
                    else
                    {
                        device = std::make_unique<MiVolume_t>(scratch, "small", gcMiFormats);
                        placed = "small/Orvelt/F1/supp.img";
                    }
                    scratch.Write(placed, std::string(oldSize, 'o'));
                    // The free space is measured after the description and the old image are in
                    // place, because both take room from it. With nothing over, the new image
                    // needs exactly the free space plus the old image's 2.5 MiB; with one byte
                    // over it can no longer fit.
                    const std::uint64_t size = small.Free() + oldSize + over;
                    // Guards the setup: at most 1.5 MiB of the 4 MiB can be free beside the old
                    // image, so the free space must be less than the old image's size.
                    ASSERT_LT(size - oldSize, oldSize);
                    // The source lies in the temporary folder, not on the small volume, and takes
                    // nothing from the space just measured.
                    const auto image = MiImage(std::string(size, 'n'));
                    MiAnswer_t box;
                    bool sent = true;
                    try
                    {
                        device->SendMapImage(*image, MiMaps(gcMiPlainProduct), L"", never, progress,
                                             box);
                    }
                    catch (const glo::ExitThread_t&)
                    {
                        sent = false;
                    }
                    EXPECT_EQ(sent, over == 0);
                    EXPECT_EQ(std::filesystem::file_size(scratch.Path(placed)),
                              sent ? size : oldSize);
                    // The first byte tells the images apart: 'n' for the new one, 'o' for the old
                    // one kept after a refusal.
                    EXPECT_EQ(scratch.Read(placed)[0], sent ? 'n' : 'o');
                    EXPECT_EQ(box.asked.size(), sent ? 0u : 1u);
                }
        });
}

TEST_F(DeviceMapImages, NamedTrailsDatabasesGoUnderTheirPartNumbers)
{
    const std::set<std::uint32_t> ids = {gcMiPlainProduct, gcMiTrailsProduct, gcMiNoPartProduct,
                                         gcMiEscapingProduct, gcMiOutsideProduct};
    // As the system resolves it, as the listing names the files.
    const std::wstring products =
        win::WidePath(std::filesystem::canonical(MiProducts().Path("products")));
    const std::uint64_t trailsSize =
        std::filesystem::file_size(MiProducts().Path("products/trails.db"));
    // The trails entry names a folder without a base name, so files there are named by part
    // number. The card has no description and uses Orvelt/SQL instead.
    const std::vector<MiEntry_t> trails = {{"SupplementalMaps", "IMG", "Orvelt", "supp"},
                                           {"NamedTrails", "NTRL", "Orvelt/Trails", ""}};
    MiCard_t card(Card());
    MiVolume_t volume(scratch, "volume", trails);
    for (const auto& [device, folder] : {MiDevicePath_t(&card, "card/Orvelt/SQL/"),
                                         MiDevicePath_t(&volume, "volume/Orvelt/Trails/")})
    {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(device->Capabilities().count(Capability_t::eNamedTrails));
        std::multimap<Capability_t, std::wstring> files;
        // A value other than zero shows that the total is set by the call and not added to.
        std::uint64_t total = 7;
        device->AdditionalFilesInfo(ids, files, total);
        // The file outside its product's folder is no file of the product.
        const std::multimap<Capability_t, std::wstring> expected = {
            {Capability_t::eNamedTrails, products + L"/trails.db"},
            {Capability_t::eNamedTrails, products + L"/nopart.db"},
            {Capability_t::eNamedTrails, products + L"/escaping.db"}};
        // Entries with equal keys keep the order they were inserted in, and the comparison looks
        // at that order. The files must therefore come in ascending product number, as the set of
        // ids gives them.
        EXPECT_EQ(files, expected);
        std::uint64_t sizes = 0;
        for (const auto& [capability, path] : expected)
            sizes += std::filesystem::file_size(glo::Utf8(path));
        EXPECT_EQ(total, sizes);

        PhaseLog_t log;
        device->SendAdditionalFiles(ids, never, log, yes);
        // Upper-cased; the databases without a plain part number stay behind.
        EXPECT_EQ(scratch.Read(folder + "006-D3000-00.db"),
                  MiProducts().Read("products/trails.db"));
        // Three databases were listed but only one may arrive: the one without a part number and
        // the one with "../../Id" are not copied.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.Path(folder)),
                                std::filesystem::directory_iterator()),
                  1);
        // From the trails folder this path leads to Id.db in the device's root, where the unusual
        // part number would have put the file.
        EXPECT_FALSE(std::filesystem::exists(scratch.Path(folder + "../../Id.db")));
        // The phase total covers only the database that is copied, not the three listed by
        // AdditionalFilesInfo.
        const std::vector<std::pair<thr::TransferPhase_t, std::uint32_t>> phases = {
            {gcMiCopy, static_cast<std::uint32_t>(trailsSize)}, {gcMiDone, 0}};
        EXPECT_EQ(log.phases, phases);
    }

    // Too little room for them all.
    card.SetFreeSpace(trailsSize);
    MiAnswer_t box;
    EXPECT_THROW(
        card.SendAdditionalFiles({gcMiTrailsProduct, gcMiNoPartProduct}, never, progress, box),
        glo::ExitThread_t);
    ASSERT_EQ(box.asked.size(), 1u);
    EXPECT_EQ(box.asked[0].second, 48u);

    // A device without named trails lists none and only ends.
    RemovableMedia_t plain(Card(), L"CARD");
    // This description has places for images only, which takes away the named trails a card has
    // without a description.
    plain.ParentDeviceFile(MiReadDescription(scratch, "plain.xml", gcMiFormats));
    std::multimap<Capability_t, std::wstring> files;
    std::uint64_t total = 7;
    plain.AdditionalFilesInfo(ids, files, total);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(total, 0u);
    PhaseLog_t log;
    plain.SendAdditionalFiles(ids, never, log, yes);
    EXPECT_EQ(log.phases,
              (std::vector<std::pair<thr::TransferPhase_t, std::uint32_t>>{{gcMiDone, 0}}));
}

// The named-trails file belongs to the family: a product of it that is not installed itself
// lists it too; a family that is not installed lists nothing.
TEST_F(DeviceMapImages, ANamedTrailsFileIsTheFamilysForAProductNotInstalled)
{
    // No MiMaps call comes before the listing in this test, so the products have to be installed
    // here.
    MiProducts();
    MiCard_t card(Card());
    std::multimap<Capability_t, std::wstring> files;
    std::uint64_t total = 0;
    // The first number is one above the installed trails product and in its family; the second
    // belongs to a family without any installed product. Only one file may come back, and neither
    // number is an error.
    card.AdditionalFilesInfo({gcMiTrailsProduct + 1, 0x00EF0001}, files, total);
    const std::multimap<Capability_t, std::wstring> expected = {
        {Capability_t::eNamedTrails,
         win::WidePath(std::filesystem::canonical(MiProducts().Path("products/trails.db")))}};
    EXPECT_EQ(files, expected);
    EXPECT_EQ(total, std::filesystem::file_size(MiProducts().Path("products/trails.db")));
}

TEST_F(DeviceMapImages, ACardsMapSetIsReadBackFromItsImage)
{
    RemovableMedia_t card(Card(), L"CARD");
    const struct
    {
        std::string image;
        std::size_t maps;
    } cases[] = {{"", 0}, {"not a disk image", 0}, {"good", 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.image);
        // Each case starts without an image; removing a file that is not there is no error.
        std::filesystem::remove(scratch.Path("card/Orvelt/omapsupp.img"));
        if (c.image == "good")
            test::WriteImg(scratch, "card/Orvelt/omapsupp.img",
                           test::ImgVtl({{gcMiPlainProduct, 7}, {gcMiPlainProduct, 8}}));
        else if (!c.image.empty())
            scratch.Write("card/Orvelt/omapsupp.img", std::string(4096, 'x'));
        // Three maps are in the database beforehand. With no image or an unreadable one the result
        // is still empty, so the old maps are dropped in any case and not kept as a fallback.
        odb::Database_t database = MiMaps(gcMiPlainProduct, 3);
        PhaseLog_t log;
        card.ReceiveSupplementalMaps(database, never, log, yes);
        EXPECT_EQ(database.maps().size(), c.maps);
        EXPECT_EQ(log.phases.back(), std::make_pair(gcMiDone, 0u));
        // Without an image there is nothing to copy and completion is the only phase. An
        // unreadable image is copied first and found to be bad afterwards.
        EXPECT_EQ(log.phases.front().first, c.image.empty() ? gcMiDone : gcMiImageCopy);
    }
}

TEST_F(DeviceMapImages, FactoryMapsAreReplacedOnlyWithTheUsersConsent)
{
    RemovableMedia_t card(Card(), L"CARD");
    // With no image on the card there is nothing to lose, so the answer comes without a question.
    EXPECT_TRUE(card.SupportsMapXfer(yes));
    EXPECT_TRUE(yes.asked.empty());

    test::WriteImg(scratch, "card/Orvelt/omapsupp.img", test::ImgVtl({{gcMiPlainProduct, 7}}),
                   true);
    // Counted apart from the box of the fixture. The same object answers the later calls too, so
    // the number of questions is checked right after the first one.
    MiAnswer_t no(7);
    EXPECT_FALSE(card.SupportsMapXfer(no));
    ASSERT_EQ(no.asked.size(), 1u);
    EXPECT_EQ(no.asked[0].second, 308u);
    // The bytes are kept to show at the end that neither the refused question nor the refused
    // build touched the image.
    const std::string factory = scratch.Read("card/Orvelt/omapsupp.img");
    win::SmartTempFile_t image(L"img", 0);
    // The consent is asked for again when building, so a caller that skipped SupportsMapXfer is
    // still stopped. Sending on a described volume has the same guard, below.
    EXPECT_THROW(card.BuildMapImage(MiMaps(gcMiPlainProduct), never, progress, no, image),
                 glo::ExitThread_t);
    MiVolume_t volume(scratch, "volume", gcMiFormats);
    test::WriteImg(scratch, "volume/Orvelt/F1/supp.img", test::ImgVtl({{gcMiPlainProduct, 7}}),
                   true);
    EXPECT_THROW(
        volume.SendMapImage(*MiImage("new"), MiMaps(gcMiPlainProduct), L"", never, progress, no),
        glo::ExitThread_t);
    EXPECT_EQ(scratch.Read("card/Orvelt/omapsupp.img"), factory);
    EXPECT_NE(scratch.Read("volume/Orvelt/F1/supp.img"), "new");
}

TEST_F(DeviceMapImages, WithoutTheInstalledBuilderABuildFailsClearly)
{
    // Installing returns the services that were there before. They are shared by the whole program
    // and have to be put back for the tests that follow.
    const MapImageServices_t installed = InstallMapImageServices({});
    RemovableMedia_t card(Card(), L"CARD");
    win::SmartTempFile_t image(L"img", 0);
    std::wstring reason;
    try
    {
        card.BuildMapImage(MiMaps(gcMiPlainProduct), never, progress, yes, image);
    }
    catch (const glo::Exception_t& error)
    {
        reason = error.Reason();
    }
    // Put back before the first check, so that a failed expectation cannot leave other tests
    // without a builder.
    InstallMapImageServices(installed);
    EXPECT_EQ(reason, L"The map image builder has not installed CreateMapImage");
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("card/Orvelt/omapsupp.img")));

    // A described device refuses an empty map set before it asks the builder.
    MiVolume_t volume(scratch, "volume", gcMiFormats);
    EXPECT_THROW(volume.BuildMapImage(odb::Database_t(odb::Name_t(L"None"), 32), never, progress,
                                      yes, image),
                 glo::ExitThread_t);
}

TEST_F(DeviceMapImages, ADescribedDeviceListsItsImagesWithoutItsBaseMaps)
{
    // Lower-case folders on a file system that tells case apart: the upper-cased patterns
    // find them by the volume's case rule.
    const std::vector<MiEntry_t> entries = {{"SupplementalMaps", "IMG", "Orvelt/Maps", "supp"},
                                            {"BaseMaps", "IMG", "Orvelt/maps", "basemap"}};
    // Three of the six count as map images: supp.img, gmap.img and x.IMG. The base map is listed
    // apart, deep.img lies one folder too deep, and notes.txt is no image.
    for (const char* file : {"orvelt/maps/supp.img", "orvelt/maps/basemap.img", "orvelt/gmap.img",
                             "map/x.IMG", "orvelt/maps/sub/deep.img", "orvelt/maps/notes.txt"})
        scratch.Write(std::string("volume/") + file, "x");
    // The description in the same lower-case folder: with a second spelling of it beside, which
    // of the two the upper-cased patterns meet would follow the folder's listing order.
    const std::wstring root = scratch.W("volume/");
    scratch.Write("volume/orvelt/OrveltDevice.xml", MiDescription(entries));
    OrveltMassStorage_t volume(root, root + L"orvelt/OrveltDevice.xml",
                               OrveltDeviceFileFactory_t());
    // Upper-cased below the volume's root; the root, named outside ASCII here, as it is.
    EXPECT_EQ(volume.BaseMapLocations(),
              std::vector<std::wstring>{root + L"ORVELT/MAPS/BASEMAP.IMG"});
    // These carry the spelling found on the disk, down to the extension in capitals, while the
    // base map above is given by its upper-cased pattern.
    EXPECT_EQ(volume.MapLocations(),
              (std::vector<std::wstring>{root + L"map/x.IMG", root + L"orvelt/gmap.img",
                                         root + L"orvelt/maps/supp.img"}));

    // A base map is listed only while its file exists; the entry in the description is not enough.
    std::filesystem::remove(scratch.Path("volume/orvelt/maps/basemap.img"));
    EXPECT_TRUE(volume.BaseMapLocations().empty());
}

TEST_F(DeviceMapImages, ADescribedDeviceReadsItsMapSetsButNotItsBuiltInImages)
{
    const std::vector<MiEntry_t> entries = {{"SupplementalMaps", "IMG", "Orvelt/Maps", "supp"},
                                            {"NMaps", "IMG", "Orvelt/Sets", ""},
                                            {"BuiltInMaps", "IMG", "Orvelt/Sets", "builtin"}};
    MiVolume_t volume(scratch, "volume", entries);
    test::WriteImg(scratch, "volume/Orvelt/Sets/A.img", test::ImgVtl({{gcMiPlainProduct, 1}}));
    test::WriteImg(scratch, "volume/Orvelt/Sets/builtin.img",
                   test::ImgVtl({{gcMiPlainProduct, 9}}));
    // The names come from the entries with a base name, whether the file is there or not: supp.img
    // was never written. A.img belongs to the set folder, has no fixed name and is left out.
    EXPECT_EQ(volume.ReceiveSystemMapNames(never, nullptr),
              (std::set<std::wstring>{L"Orvelt/Maps/supp.img", L"Orvelt/Sets/builtin.img"}));

    odb::Database_t database = MiMaps(gcMiPlainProduct, 3);
    MiCountingLog_t log;
    volume.ReceiveSupplementalMaps(database, never, log, yes);
    ASSERT_EQ(database.maps().size(), 1u);
    // Map 1 comes from A.img. Map 9 of the built-in image must not show up, although that file
    // lies in the same folder.
    EXPECT_EQ(database.maps().begin()->MapId(), 1u);
    // Two names (the set and the missing supplemental image), two steps each.
    EXPECT_EQ(log.phases, (std::vector<std::pair<thr::TransferPhase_t, std::uint32_t>>{
                              {gcMiCopy, 4}, {gcMiDone, 0}}));
    // All four steps are counted by the time the transfer completes, those of the missing image
    // included, so the progress reaches its end.
    EXPECT_EQ(log.completedBefore.back(), 4u);

    // A damaged image after it takes the maps read before along.
    scratch.Write("volume/Orvelt/Sets/B.img", std::string(4096, 'x'));
    // The log still holds the phases of the first run, so only the last one is looked at. A
    // damaged image ends the transfer normally, without an exception.
    volume.ReceiveSupplementalMaps(database, never, log, yes);
    EXPECT_TRUE(database.maps().empty());
    EXPECT_EQ(log.phases.back(), std::make_pair(gcMiDone, 0u));
}
} // namespace
