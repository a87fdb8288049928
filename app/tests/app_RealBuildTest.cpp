// The load road with the real builder and sender: a folder of sources saved as a POI file
// into a folder.

#include "app_PoiBuilder.h"
#include "app_PoiSender.h"
#include "app_WizardFixture.h"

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
    EXPECT_TRUE(std::filesystem::is_regular_file(mSave.Path("POI.opf")));
    EXPECT_TRUE(mReported.empty());
}
} // namespace app::test
