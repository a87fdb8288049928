// Sonar recordings read in place on a described volume and on a card: one track each, the
// progress ending at phase 16, and a path off the volume refused.

#include "ODX/odx_OrveltDeviceFileFactory.h"
#include "ODX/odx_OrveltMassStorage.h"
#include "ODX/odx_RemovableMedia.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_DescriptionFixtures.h"
#include "ODX/tests/odx_TestSupport.h"
#include "SNR/tests/snr_TestRecording.h"

#include "GLO/glo_AutoPtr.h"
#include "ODB/odb_Database.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace odx
{
namespace sonar_recording
{
namespace
{
class SonarRecording : public ::testing::Test
{
protected:
    SonarRecording()
    {
        const auto bytes = snrtest::RecordingBytes(snrtest::Pings(5));
        scratch.Write("unit/Orvelt/Sonar_Recordings/Lake.RSD",
                      std::string(bytes.begin(), bytes.end()));
        scratch.Write("outside/Other.RSD", std::string(bytes.begin(), bytes.end()));
    }

    win::test::ScratchFolder_t scratch;
    test::PhaseLog_t progress;
    test::CancelAfter_t never{1000000};
    test::AskLog_t answers;
};

TEST_F(SonarRecording, ARecordingBecomesOneTrackOnEitherKind)
{
    const std::wstring description =
        scratch.Write("unit/Orvelt/OrveltDevice.xml", test::Description("<MassStorageMode/>\n"));
    OrveltMassStorage_t unit(scratch.W("unit/"), description, OrveltDeviceFileFactory_t());
    RemovableMedia_t card(scratch.W("unit/"), L"CARD");
    for (Device_t* device : {static_cast<Device_t*>(&unit), static_cast<Device_t*>(&card)})
    {
        odb::Database_t database(odb::Name_t(L"Test"), 32);
        progress.phases.clear();
        device->ReceiveSonarRecording(database, never, progress, answers,
                                      scratch.W("unit/Orvelt/Sonar_Recordings/Lake.RSD"));
        EXPECT_EQ(database.trk_size(), 1u);
        EXPECT_EQ(progress.phases.back(), std::make_pair(thr::TransferPhase_t::eComplete, 0u));

        EXPECT_THROW(device->ReceiveSonarRecording(database, never, progress, answers,
                                                   scratch.W("unit/../outside/Other.RSD")),
                     CommunicationsError_t);
        EXPECT_EQ(database.trk_size(), 1u);
    }
}
} // namespace
} // namespace sonar_recording
} // namespace odx
