#include "MIC/mic_CreateMapImage.h"
#include "MIC/mic_SizeEstimate.h"

#include "mic_TestCatalogue.h"

#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Disk.h"
#include "DSK/dsk_Geometry.h"
#include "DSK/dsk_Partition.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "MPL/media/mpl_FileMedia.h"
#include "ODB/maps/odb_Map.h"
#include "ODB/maps/odb_Volume.h"
#include "ODX/odx_ExcessText.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <new>

namespace
{
// The upper 16 bits of these product ids equal the family numbers installed below (0x51, 0x52,
// 0x53); change them together.
constexpr std::uint32_t gcDriven = 0x00510001;
constexpr std::uint32_t gcHuge = 0x00520001;
constexpr std::uint32_t gcUnderstated = 0x00530001;

const tst::ScratchFolder_t& DriverCatalogue()
{
    // Installed on first use and kept until the program ends, so all tests share one catalogue and
    // must not alter it.
    static const auto folder = []
    {
        auto made = std::make_unique<tst::ScratchFolder_t>();
        mict::CatalogueProduct_t driven;
        driven.family = 0x51;
        driven.name = L"Driven";
        driven.typBytes = "types";
        driven.maps = {{1, {501}, {}}, {2, {502}, {}}, {3, {2005}, {}}};
        driven.trfBytes = mict::TrafficTable(2000);
        mict::InstallCatalogueProduct(*made, driven);
        // Listed files that add up to more than 4 GiB.
        mict::CatalogueProduct_t huge;
        huge.family = 0x52;
        huge.name = L"Huge";
        huge.maps = {{1, {601}, {}}};
        // Each size fits 32 bits, but together they make 0x1FFFFFE00 bytes, about 8 GiB. They are
        // only listed, so the test needs no such files on disk.
        huge.listedOnly = {{"BIG1.DAT", 0xFFFFFF00}, {"BIG2.DAT", 0xFFFFFF00}};
        mict::InstallCatalogueProduct(*made, huge);
        // A catalogue that lists the map's files far smaller than they are.
        mict::CatalogueProduct_t understated;
        understated.family = 0x53;
        understated.name = L"Understated";
        understated.understated = true;
        // The file really holds 300000 bytes, so an estimate made from the listed sizes comes out
        // too low.
        understated.maps = {{1, {701}, {{"LARGE.DAT", std::string(300000, 'x')}}}};
        mict::InstallCatalogueProduct(*made, understated);
        return made;
    }();
    return *folder;
}

odb::Database_t DriverSet(std::uint32_t product, std::vector<std::uint32_t> maps)
{
    // Called for its effect: the products must be installed before a map set refers to them.
    DriverCatalogue();
    odb::Database_t set(odb::Name_t(L"Set"), 32);
    odb::Volume_t volume(L"DRIVEN");
    set.vol_update(volume);
    for (const std::uint32_t map : maps)
        set.map_insert(odb::Map_t(map, L"Map", product, L"Driven", L""));
    return set;
}

// Answers at once and keeps the text, so a test can tell both what was said and that nothing was
// said.
class DriverBox_t : public tui::MessageBoxIntf_t
{
public:
    int Ask(const std::wstring& text, std::uint32_t style) override
    {
        texts.push_back(text);
        // Checked on every box, so a message shown in another style fails whichever test raised
        // it.
        EXPECT_EQ(style, 48u);
        return 0;
    }
    std::vector<std::wstring> texts;
};

// Notes the phases; can arm the progress or the cancellation when the image phase starts.
class DriverPhases_t : public mic::MapImagePhaseChangeIntf_t
{
public:
    void BuildingMdr() override { heard += "M"; }
    void BuildingTrf() override { heard += "T"; }
    void BuildingImg() override
    {
        heard += "I";
        // Optional: calling an empty std::function would throw std::bad_function_call.
        if (onImage)
            onImage();
    }
    std::string heard;
    std::function<void()> onImage;
};

// Once armed, throws at the next step of progress, which simulates running out of memory in the
// middle of the work.
class DriverProgress_t : public thr::Progress_t
{
public:
    void Increment(std::uint32_t n) override
    {
        if (outOfMemory)
            throw std::bad_alloc();
        thr::Progress_t::Increment(n);
    }
    bool outOfMemory = false;
};

struct DriverRun_t
{
    // Must stay declared before the image path, which is initialised by writing into this folder.
    tst::ScratchFolder_t folder;
    std::wstring image = folder.Write("image.img", "");
    DriverBox_t box;
    DriverPhases_t phases;
    DriverProgress_t progress;
    thr::CancelRequestedFunctor_t cancel{nullptr};

    void Build(const odb::Database_t& set, const glo::Optional_t<std::uint64_t>& available,
               const glo::Optional_t<std::wstring>& partNumber = {}, bool useEntireDisk = false)
    {
        mic::CreateMapImage(box, progress, cancel, phases, image, set, L"Card", available,
                            partNumber, false, useEntireDisk, false);
    }
};

TEST(CreateMapImage, BuildsAClosedImageWithItsPartNumberInThreePhases)
{
    DriverRun_t run;
    run.Build(DriverSet(gcDriven, {1, 2}), {}, std::wstring(L"010-12345-00"));
    // One letter per phase, so this checks the order as well as that none ran twice.
    EXPECT_EQ(run.phases.heard, "MTI");
    EXPECT_TRUE(run.box.texts.empty());
    thr::CancelRequestedFunctor_t never(nullptr);
    // Reopened from the file through a fresh medium, so the checks see what was written and not
    // the builder's own state.
    glo::SmartPtr_t<dsk::Media_t> medium(new mpl::FileMedia_t(run.image, true, never));
    dsk::Disk_t disk(medium, 8);
    EXPECT_EQ(disk.PartNumber(), L"010-12345-00");
    const dsk::Directory_t root = disk.GetPartition(0).RootDirectory();
    EXPECT_TRUE(root.FileExists(L"VANTRELL.VTL"));
    EXPECT_TRUE(root.FileExists(L"00000501.TRE"));
    EXPECT_TRUE(root.FileExists(L"FAMILY.TYP"));
}

TEST(CreateMapImage, AvailableSpaceBoundsTheGeometryOnlyBelowTheLargestImage)
{
    // In sectors, as is the disk size it is compared with.
    const std::uint64_t largest = dsk::LargestGeometryFittingIn(0xFFFFFFFF).Sectors();
    // The values at and just above 4 GiB would become 0 and 5 if cut to 32 bits, which these cases
    // would show. Only 64 MiB, the last one, gives a smaller geometry.
    const struct
    {
        glo::Optional_t<std::uint64_t> available;
        std::uint64_t sectors;
    } cases[] = {{{}, largest},
                 {std::uint64_t{1} << 32, largest},
                 {(std::uint64_t{1} << 32) + 5, largest},
                 {0xFFFFFFFF, largest},
                 {64u << 20, dsk::LargestGeometryFittingIn(64u << 20).Sectors()}};
    for (const auto& c : cases)
    {
        DriverRun_t run;
        run.Build(DriverSet(gcDriven, {1}), c.available);
        thr::CancelRequestedFunctor_t never(nullptr);
        glo::SmartPtr_t<dsk::Media_t> medium(new mpl::FileMedia_t(run.image, true, never));
        EXPECT_EQ(dsk::Disk_t(medium, 8).Size(), c.sectors);
    }
}

TEST(CreateMapImage, AvailableSpaceBelowTheMapsStopsBeforeAnyPhase)
{
    // The traffic table counts in the image, not among the maps.
    const odb::Database_t set = DriverSet(gcDriven, {1, 3});
    const std::uint32_t maps = mic::GetMapsSize(set, false, false);
    const std::uint32_t estimate = mic::GetSizeEstimate(set, false, false);
    DriverRun_t below;
    // One byte less than the maps need is refused, and the empty phase record shows that no
    // building had begun.
    EXPECT_THROW(below.Build(set, std::uint64_t{maps} - 1), glo::ExitThread_t);
    EXPECT_EQ(below.phases.heard, "");
    // The check compares the maps alone, yet the message states the estimate of the whole image.
    EXPECT_EQ(below.box.texts, std::vector<std::wstring>{odx::ExcessText(estimate, maps - 1)});

    // Equal passes the check; the image then finds no room and says so the same way.
    DriverRun_t equal;
    EXPECT_THROW(equal.Build(set, std::uint64_t{maps}), glo::ExitThread_t);
    EXPECT_EQ(equal.phases.heard, "MTI");
    EXPECT_EQ(equal.box.texts, std::vector<std::wstring>{odx::ExcessText(estimate, maps)});
}

TEST(CreateMapImage, MapSetOverFourGigabytesNamesTheProgram)
{
    DriverRun_t run;
    EXPECT_THROW(run.Build(DriverSet(gcHuge, {1}), {}), glo::ExitThread_t);
    EXPECT_EQ(run.phases.heard, "");
    // Asserted rather than expected, since reading the first text of an empty vector would be
    // undefined.
    ASSERT_EQ(run.box.texts.size(), 1u);
    EXPECT_NE(run.box.texts[0].find(L"larger than 4 GB"), std::wstring::npos);
}

TEST(CreateMapImage, ImageWithoutRoomIsToldAlsoWithoutAnAvailableSpace)
{
    DriverRun_t run;
    // No available space is given, and the low listed sizes let the early checks pass. The
    // shortage shows only while the image is written, after all three phases have been announced.
    EXPECT_THROW(run.Build(DriverSet(gcUnderstated, {1}), {}), glo::ExitThread_t);
    EXPECT_EQ(run.phases.heard, "MTI");
    ASSERT_EQ(run.box.texts.size(), 1u);
    EXPECT_NE(run.box.texts[0].find(L"is available in the destination"), std::wstring::npos);
}

TEST(CreateMapImage, OutOfMemoryIsToldAndCancellationPassesThrough)
{
    DriverRun_t memory;
    // Armed when the image phase starts, so the index and traffic phases finish normally and the
    // failure strikes while the image is built.
    memory.phases.onImage = [&] { memory.progress.outOfMemory = true; };
    EXPECT_THROW(memory.Build(DriverSet(gcDriven, {1}), {}), glo::ExitThread_t);
    ASSERT_EQ(memory.box.texts.size(), 1u);
    EXPECT_NE(memory.box.texts[0].find(L"not enough memory"), std::wstring::npos);

    DriverRun_t cancelled;
    cancelled.phases.onImage = [&] { cancelled.cancel.Set(); };
    // Cancellation leaves as its own exception type and shows no box, unlike the failures that are
    // told and then end in glo::ExitThread_t.
    EXPECT_THROW(cancelled.Build(DriverSet(gcDriven, {1}), {}), glo::Terminate_t);
    EXPECT_TRUE(cancelled.box.texts.empty());
}

TEST(CreateMapImage, FreeSpaceMessageNamesAVolumeNeverAnEmptyDrive)
{
    const tst::ScratchFolder_t folder;
    const std::wstring name = mic::ImageVolumeName(folder.W("image.img"));
    EXPECT_FALSE(name.empty());
    // Position 0 means that the folder's path begins with the volume name; searching from 0
    // backwards tests no other position.
    EXPECT_EQ(folder.W().rfind(name, 0), 0u) << glo::Utf8(name);
}
} // namespace
