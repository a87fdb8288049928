// The device layer's map images made by this builder, as the program joins them: the
// builder's services installed (mic::InstallMapImageServices), an image built for a memory
// card and for a serial-protocol unit from writer-made maps, placed and read back.
#include "MIC/mic_MapSetEdits.h"

#include "mic_TestCatalogue.h"

#include "DSK/dsk_Disk.h"
#include "GLO/glo_Exception.h"
#include "IOA/ioa_FileSender.h"
#include "MPL/media/mpl_FileMedia.h"
#include "ODB/maps/odb_Map.h"
#include "ODB/maps/odb_Volume.h"
#include "ODX/odx_MapImageServices.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/tests/odx_FakeGps.h"
#include "ODX/tests/odx_NamedTrailsFixture.h"
#include "ODX/tests/odx_TestSupport.h"
#include "THR/thr_CancelRequested.h"
#include "TUI/tui_MessageBox.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_SmartTempFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A family whose named-trails database has the part number "006-d5000-00", and one more.
constexpr std::uint32_t gcCardTrails = 0x00910001;
constexpr std::uint32_t gcCardOther = 0x00920001;

const tst::ScratchFolder_t& CardCatalogue()
{
    static const auto folder = []
    {
        auto made = std::make_unique<tst::ScratchFolder_t>();
        odx::test::WriteNamedTrailsDb(made->Path("catalogue145/maps/trails.db"), "006-d5000-00");
        odx::test::WriteNamedTrailsDb(made->Path("catalogue146/maps/trails.db"), "006-D6000-00");
        for (const std::uint16_t family : {0x91, 0x92})
        {
            mict::CatalogueProduct_t product;
            product.family = family;
            product.name = L"Card Topo";
            product.namedTrails = L"trails.db";
            product.maps = {{1, {901}, {}}, {2, {902}, {}}, {3, {903}, {}}};
            mict::InstallCatalogueProduct(*made, product);
        }
        return made;
    }();
    return *folder;
}

odb::Database_t CardSet(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& maps)
{
    CardCatalogue();
    odb::Database_t set(odb::Name_t(L"Set"), 32);
    set.vol_update(odb::Volume_t(L"CARD"));
    for (const auto& [product, map] : maps)
        set.map_insert(odb::Map_t(map, L"Map", product, L"Card Topo", L""));
    return set;
}

std::vector<std::uint32_t> MapIds(const odb::Database_t& set)
{
    std::vector<std::uint32_t> ids;
    for (const odb::Map_t& map : set.maps())
        ids.push_back(map.MapId());
    return ids;
}

std::wstring ImagePartNumber(const std::wstring& path)
{
    const thr::CancelRequestedFunctor_t never(nullptr);
    glo::SmartPtr_t<dsk::Media_t> medium(new mpl::FileMedia_t(path, true, never));
    return dsk::Disk_t(medium, 8).PartNumber();
}

class CardBox_t : public tui::MessageBoxIntf_t
{
public:
    int Ask(const std::wstring& text, std::uint32_t) override
    {
        texts.push_back(text);
        return 6;
    }
    std::vector<std::wstring> texts;
};

// The builder's services while the test runs, as the program installs them at start-up.
class DeviceMapImage : public ::testing::Test
{
protected:
    DeviceMapImage()
    {
        std::filesystem::create_directories(scratch.Path("card"));
        mic::InstallMapImageServices();
    }
    ~DeviceMapImage() override { odx::InstallMapImageServices({}); }

    win::test::ScratchFolder_t scratch;
    odx::test::PhaseLog_t progress;
    thr::CancelRequestedFunctor_t cancel{nullptr};
    CardBox_t box;
};

TEST_F(DeviceMapImage, ACardImageIsBuiltPlacedAndReadBack)
{
    odx::RemovableMedia_t device(scratch.W("card/"), L"CARD");
    const odb::Database_t set = CardSet({{gcCardTrails, 1}, {gcCardTrails, 3}});
    win::SmartTempFile_t image(L"img", 0);
    device.BuildMapImage(set, cancel, progress, box, image);
    using P = thr::TransferPhase_t;
    const std::vector<std::pair<P, std::uint32_t>> phases = {
        {P::eBuildingIndexFiles, 0}, {P::eBuildingTrafficFiles, 0}, {P::eBuildingMapSet, 0}};
    EXPECT_EQ(progress.phases, phases);
    EXPECT_TRUE(box.texts.empty());
    // The image carries the part number of the family's named trails, upper-cased.
    EXPECT_EQ(ImagePartNumber(image.Path()), L"006-D5000-00");

    device.SendMapImage(image, set, L"Trip", cancel, progress, box);
    const std::uint64_t size = std::filesystem::file_size(win::FsPath(image.Path()));
    EXPECT_EQ(progress.phases.back(),
              std::make_pair(P::eMapImageCopy, static_cast<std::uint32_t>(size)));
    EXPECT_EQ(std::filesystem::file_size(scratch.Path("card/Orvelt/omapsupp.img")), size);

    odb::Database_t back = CardSet({{gcCardOther, 2}});
    device.ReceiveSupplementalMaps(back, cancel, progress, box);
    EXPECT_EQ(MapIds(back), (std::vector<std::uint32_t>{1, 3}));
    EXPECT_EQ(progress.phases.back(), std::make_pair(P::eComplete, 0u));

    // Maps of two products take no named-trails part number.
    win::SmartTempFile_t mixed(L"img", 0);
    device.BuildMapImage(CardSet({{gcCardTrails, 1}, {gcCardOther, 2}}), cancel, progress, box,
                         mixed);
    EXPECT_NE(ImagePartNumber(mixed.Path()), L"006-D5000-00");
    EXPECT_NE(ImagePartNumber(mixed.Path()), L"006-D6000-00");
}

TEST_F(DeviceMapImage, ACancelledCopyLeavesTheOldImageWhole)
{
    odx::RemovableMedia_t card(scratch.W("card/"), L"CARD");
    scratch.Write("card/Orvelt/omapsupp.img", "the image before");
    const odb::Database_t set = CardSet({{gcCardOther, 2}});
    win::SmartTempFile_t image(L"img", 0);
    card.BuildMapImage(set, cancel, progress, box, image);
    cancel.Set();
    EXPECT_THROW(card.SendMapImage(image, set, L"Trip", cancel, progress, box), glo::Terminate_t);
    EXPECT_EQ(scratch.Read("card/Orvelt/omapsupp.img"), "the image before");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path("card/Orvelt")))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"omapsupp.img"});
}

TEST_F(DeviceMapImage, ASerialUnitGetsTheImageBuiltForItsMapSpace)
{
    odx::test::FakeUnit_t unit;
    unit.protocols = {{'A', 920}};
    glo::SmartPtr_t<odx::test::FakeGps_t> gps(new odx::test::FakeGps_t(unit));
    gps->Init(ioa::Protocols_t(unit.protocols), {501, 230, {L"Trailmark 20 Software"}},
              odx::GetAllCapabilitiesFinders(), nullptr);
    // Region 0x2A, 10 items at most, 16 MiB of map space, state 0.
    const iol::Frame_t region(ioa::OmapRgnInfo_t::gcPacketId, {0x2A, 0, 10, 0, 0, 0, 0, 1, 0});
    const odb::Database_t set = CardSet({{gcCardOther, 1}, {gcCardOther, 2}});
    win::SmartTempFile_t image(L"img", 0);
    unit.StartUp();
    unit.Script(region);
    gps->BuildMapImage(set, cancel, progress, box, image);
    EXPECT_TRUE(box.texts.empty());
    EXPECT_EQ(progress.phases.back().first, thr::TransferPhase_t::eBuildingMapSet);
    EXPECT_EQ(unit.log.back(), "close");

    unit.sent.clear();
    unit.StartUp();
    unit.Script(region);
    unit.Script(iol::Frame_t(ioa::gcRegionStatus, {0x2A, 0, 0, 0}));
    gps->SendMapImage(image, set, L"", cancel, progress, box);
    std::string uploaded;
    for (const iol::Frame_t& frame : unit.sent)
        if (frame.Id() == ioa::gcRegionData)
            uploaded.append(frame.Data().begin() + 4, frame.Data().end());
    std::ifstream in(win::FsPath(image.Path()), std::ios::binary);
    const std::string built((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(built.empty());
    EXPECT_EQ(uploaded, built);
    EXPECT_EQ(progress.phases.back(), std::make_pair(thr::TransferPhase_t::eComplete, 0u));
}
} // namespace
