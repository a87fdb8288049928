// The load road with the real builder and sender: a folder of sources saved as a POI file
// into a folder.

#include "app_PoiBuilder.h"
#include "app_PoiSender.h"
#include "app_WizardFixture.h"

#include "ODX/odx_CopyFile.h"
#include "ODX/odx_Drives.h"
#include "ODX/tests/odx_CardTestSupport.h"
#include "ODX/tests/odx_DescriptionFixtures.h"

#include <filesystem>

namespace app::test
{
TEST_F(Wizard, ARealBuildIsSavedIntoTheFolder)
{
    mSource.Write("Cameras.csv", "lon,lat,name\n13.4,52.5,A\n13.5,52.6,B,note\n");
    mSource.Write("Parks.csv", "1,2,Q\n");
    mMakeBuilder = PoiBuilderMaker();
    mMakeSender = PoiSenderMaker();

    const std::wstring folder = mSave.Path().wstring();
    Click("mForward");
    Find<QLineEdit>("mDirectoryField")->setText(Q(mSource.Path().wstring()));
    Click("mForward");
    mDialogs.mFolder = folder;
    Click("mForward");
    ASSERT_EQ(Page(), L"Mode");
    Find<QComboBox>("mInputSelection")->setCurrentIndex(1);
    Click("mForward");
    EXPECT_TRUE(QTest::qWaitFor([this] { return Page() == L"Finish"; }, 30000));
    EXPECT_EQ(TextOf("mFinishMsg"), L"Congratulations. You have succesfully saved 3 Points of "
                                    L"Interest to " +
                                        folder + L".");
    const std::wstring name = mSource.Path().filename().wstring();
    EXPECT_TRUE(std::filesystem::is_regular_file(
        mSave.Path(std::string(name.begin(), name.end()) + ".opf")));
    EXPECT_TRUE(mReported.empty());
}
// A described volume found by the program's finders takes the file, and the remove road
// deletes it again, leaving an OPF file outside the POI folder.
TEST_F(Wizard, ADescribedVolumeTakesTheFileAndGivesItBack)
{
    tst::ScratchFolder_t volume;
    volume.Write("Orvelt/OrveltDevice.xml", odx::test::Description(odx::test::gcCustomPoi));
    volume.Write("Orvelt/foreign.opf", "kept");
    auto source = std::make_shared<odx::test::FakeVolumeSource_t>();
    source->volumes.push_back({volume.W(), L"TRAIL", true, ""});
    const auto old = iom::SetVolumeSource(source);
    // The folder plays a mounted volume.
    const odx::MountPointCheck_t oldMount =
        odx::SetMountPointCheck([&volume](const std::wstring& folder)
                                { return std::filesystem::equivalent(folder, volume.Path()); });
    odx::Drives().Clear();
    mRealFinders = true;
    mSource.Write("Parks.csv", "1,2,Q\n");
    mMakeBuilder = PoiBuilderMaker();
    mMakeSender = PoiSenderMaker();

    Click("mForward");
    Find<QLineEdit>("mDirectoryField")->setText(Q(mSource.Path().wstring() + L"/Parks.csv"));
    Click("mForward");
    ASSERT_EQ(Page(), L"Destination");
    Choose("mDeviceSelection", L"My Trail");
    Click("mForward");
    ASSERT_EQ(Page(), L"Mode");
    Find<QComboBox>("mInputSelection")->setCurrentIndex(1);
    Click("mForward");
    EXPECT_TRUE(QTest::qWaitFor([this] { return Page() == L"Finish"; }, 30000));
    const std::filesystem::path installed = volume.Path("Orvelt/POI/Parks.opf");
    EXPECT_TRUE(std::filesystem::is_regular_file(installed)) << TextOf("mFinishMsg");

    // The remove road, in a new window.
    mController.reset();
    mMakeBuilder = PoiBuilderMaker();
    Click("mLoadRadioRemove");
    Click("mForward");
    ASSERT_EQ(Page(), L"Remove");
    EXPECT_EQ(W(Find<QComboBox>("mRemoveDeviceSelection")->currentText()), L"My Trail");
    Click("mForward");
    EXPECT_TRUE(QTest::qWaitFor([this] { return Page() == L"Finish"; }, 30000));
    EXPECT_FALSE(std::filesystem::exists(installed));
    EXPECT_TRUE(std::filesystem::is_regular_file(volume.Path("Orvelt/foreign.opf")));
    EXPECT_TRUE(mReported.empty());

    mController.reset();
    odx::Drives().Clear();
    iom::SetVolumeSource(old);
    odx::SetMountPointCheck(oldMount);
}
} // namespace app::test
