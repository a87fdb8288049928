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
#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"
#include "WIN/tests/win_TestTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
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
// A recording reached through a planted folder link or a final link, and a named pipe named
// like one, are refused with the text naming them before anything is read, on either kind.
TEST_F(SonarRecording, LinksAndNamedPipesAreRefusedWithATextNamingThem)
{
    const std::wstring description =
        scratch.Write("unit/Orvelt/OrveltDevice.xml", test::Description("<MassStorageMode/>\n"));
    std::filesystem::create_symlink(scratch.Path("outside"), scratch.Path("unit/Orvelt/Linked"));
    std::filesystem::create_symlink(scratch.Path("outside/Other.RSD"),
                                    scratch.Path("unit/Orvelt/Sonar_Recordings/Link.RSD"));
    ASSERT_EQ(::mkfifo(scratch.Path("unit/Orvelt/Sonar_Recordings/Pipe.RSD").c_str(), 0600), 0);
    OrveltMassStorage_t unit(scratch.W("unit/"), description, OrveltDeviceFileFactory_t());
    RemovableMedia_t card(scratch.W("unit/"), L"CARD");
    const struct
    {
        const char* path;
        const wchar_t* text;
    } cases[] = {
        {"unit/Orvelt/Linked/Other.RSD", L"is a link or leads through one"},
        {"unit/Orvelt/Sonar_Recordings/Link.RSD", L"is a link or leads through one"},
        {"unit/Orvelt/Sonar_Recordings/Pipe.RSD", L"Not a file: "},
    };
    for (Device_t* device : {static_cast<Device_t*>(&unit), static_cast<Device_t*>(&card)})
        for (const auto& c : cases)
        {
            SCOPED_TRACE(c.path);
            odb::Database_t database(odb::Name_t(L"Test"), 32);
            const std::wstring reason = test::ReasonOf(
                [&] {
                    device->ReceiveSonarRecording(database, never, progress, answers,
                                                  scratch.W(c.path));
                });
            EXPECT_NE(reason.find(c.text), std::wstring::npos) << glo::Utf8(reason);
            EXPECT_EQ(database.trk_size(), 0u);
        }
}
} // namespace
} // namespace sonar_recording
} // namespace odx
