// Overlays on a plain card: a KMZ file received as a KML overlay, a JNX file received by the
// download rule and imported each time, and a JNX overlay sent back.

#include "ODX/odx_RemovableMedia.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_TestSupport.h"

#include "JNX/tests/jnx_TestSupport.h"
#include "KML/tests/kml_TestSupport.h"
#include "ODB/database/odb_Database.h"
#include "WIN/win_FileTimes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace odx
{
namespace card_overlays
{
namespace
{
// Gives each test its own scratch folder with a card side and a local side, and an empty database.
class CardOverlays : public ::testing::Test
{
protected:
    CardOverlays()
    {
        jnx::test::Workspace();
        std::filesystem::create_directories(scratch.Path("card/Orvelt/Corvaine"));
        std::filesystem::create_directories(scratch.Path("local"));
    }

    win::test::ScratchFolder_t scratch;
    odb::Database_t database{odb::Name_t(L"Test"), 32};
    test::PhaseLog_t progress;
    // A count meant to lie beyond what a transfer here reaches, so that nothing is cancelled.
    test::CancelAfter_t never{1000000};
    test::AskLog_t answers;
};

TEST_F(CardOverlays, AKmzFileBecomesAKmlOverlay)
{
    using namespace kml::test;
    std::filesystem::create_directories(scratch.Path("card/Orvelt/CustomMaps"));
    // The overlay names its image by a relative path, a.png, which is found inside the archive
    // next to doc.kml.
    Kmz(scratch, "card/Orvelt/CustomMaps/map.kmz",
        {{"doc.kml", Kml(Overlay("<name>A</name>" + gcBox + "<Icon><href>a.png</href></Icon>"))},
         {"a.png", Png()}});
    RemovableMedia_t card(scratch.W("card/"), L"CARD");
    card.ReceiveKmlOverlay(database, never, progress, answers,
                           scratch.W("card/Orvelt/CustomMaps/map.kmz"), scratch.W("local/"));
    EXPECT_EQ(database.kovl_size(), 1u);
    EXPECT_EQ(progress.phases.back().first, thr::TransferPhase_t::eComplete);
}

TEST_F(CardOverlays, AJnxFileOfTheSameTimeIsNotFetchedButImportedAgain)
{
    jnx::test::Built()->WriteDemo(scratch.W("card/Orvelt/Corvaine/Alps.jnx"));
    const std::wstring device = scratch.W("card/Orvelt/Corvaine/Alps.jnx");
    RemovableMedia_t card(scratch.W("card/"), L"CARD");
    card.ReceiveJnxOverlay(database, never, progress, answers, device, scratch.W("local"));
    ASSERT_EQ(database.jovl_size(), 1u);
    // Kept as the reference for both later comparisons.
    const std::string fetched = scratch.Read("local/Alps.jnx");

    // The device file changes but keeps its time: the local copy stays as it was.
    const glo::Time_t time = win::FileModificationDate(device);
    // The temporary stream is closed at the end of this statement, so the tail is on disk before
    // the old time is put back. In the other order the write would renew the time, and the file
    // would count as changed.
    std::ofstream(scratch.Path("card/Orvelt/Corvaine/Alps.jnx"), std::ios::app) << "tail";
    win::SetFileWriteTimeStamp(device, time);
    card.ReceiveJnxOverlay(database, never, progress, answers, device, scratch.W("local"));
    // The import runs on each call, so the same overlay is now there twice.
    EXPECT_EQ(database.jovl_size(), 2u);
    EXPECT_EQ(scratch.Read("local/Alps.jnx"), fetched);

    // The file sent equals the first fetched copy, without the tail that the device file has
    // gained since.
    card.SendJnxOverlay(database, never, progress, answers,
                        scratch.W("card/Orvelt/Corvaine/Back.jnx"));
    EXPECT_EQ(scratch.Read("card/Orvelt/Corvaine/Back.jnx"), fetched);
}
} // namespace
} // namespace card_overlays
} // namespace odx
