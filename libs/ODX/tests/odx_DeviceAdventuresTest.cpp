// Adventures on a card: the metadata document sent and found again, an adventure that cannot
// be written refused with the writer's reason, a document of an invalid id skipped.

#include "ODX/odx_DeviceAdventures.h"
#include "ODX/odx_DeviceXfer.h"
#include "ODX/odx_Exception.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_TestSupport.h"

#include "ADV/adv_Adventure.h"
#include "ADV/tests/adv_PackageTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace odx
{
namespace device_adventures
{
namespace
{
class DeviceAdventures : public ::testing::Test
{
protected:
    DeviceAdventures()
    {
        // The source package in "trip" and the card in "card" share one scratch folder but not a
        // subfolder, so a file found on the card can only have been put there by the test.
        std::filesystem::create_directories(scratch.Path("card"));
        adv::test::WritePackage(scratch, "trip", "g1");
    }

    win::test::ScratchFolder_t scratch;
    test::PhaseLog_t progress;
    test::CancelAfter_t never{1000000};
    test::AskLog_t answers;
};

TEST_F(DeviceAdventures, AnAdventureSentIsFoundAgain)
{
    const adv::Adventure_t adventure(scratch.W("trip"));
    RemovableMedia_t card(scratch.W("card/"), L"CARD");
    card.SendAdventure(adventure, scratch.W("card/Orvelt/Adventures/Trip.adv"), never, progress,
                       answers);
    // Written beside the document just sent, so that discovery meets both. Skipping this one keeps
    // the count at one and the sent adventure at index 0.
    scratch.Write("card/Orvelt/Adventures/Bad.adv", adv::test::MinimalDocument("../bad"));

    Adventures_t found;
    DiscoverAdventures(card.GetFileXferIntf(), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Id(), adventure.Id());
}

TEST_F(DeviceAdventures, AnAdventureThatCannotBeWrittenIsAnErrorAndNothingIsSent)
{
    adv::Adventure_t adventure(scratch.W("trip"));
    // The empty first string of the pair is what cannot be written. It is set on the loaded
    // adventure, so the package on disk stays good.
    adventure.DeviceUserDataFiles({{L"", L"x.gpx"}});
    RemovableMedia_t card(scratch.W("card/"), L"CARD");
    EXPECT_NE(test::ReasonOf(
                  [&]
                  {
                      card.SendAdventure(adventure, scratch.W("card/Orvelt/Adventures/Trip.adv"),
                                         never, progress, answers);
                  }),
              L"no exception");
    // Not even an empty file may remain at the target, or a later discovery would meet it.
    EXPECT_FALSE(std::filesystem::exists(scratch.Path("card/Orvelt/Adventures/Trip.adv")));
}

TEST_F(DeviceAdventures, ComponentFilesLeaveOverlaysOut)
{
    glo::SmartPtr_t<adv::Adventure_t> adventure(new adv::Adventure_t(scratch.W("trip")));
    adventure->DeviceUserDataFiles(
        {{L"customMaps", L"a.kmz"}, {L"GPSData", L"Trail.gpx"}, {L"Corvaine", L"c.jnx"}});
    // The old entry shows that the call replaces the contents of the set instead of adding to
    // them.
    std::set<std::wstring> files{L"OLD"};
    AdventureComponentFiles({adventure}, files);
    // Three files go in and one comes out: a.kmz of "customMaps" and c.jnx of "Corvaine" are
    // dropped, and Trail.gpx of "GPSData" stays, upper-cased.
    EXPECT_EQ(files, std::set<std::wstring>{L"TRAIL.GPX"});
}
} // namespace
} // namespace device_adventures
} // namespace odx
