// The load road with the real builder and sender: a folder of sources saved as a POI file
// into a folder.

#include "app_PoiBuilder.h"
#include "app_PoiSender.h"
#include "app_RealVolumes.h"
#include "app_WizardFixture.h"

#include "ODX/tests/odx_DescriptionFixtures.h"
#include "POI/poi_OpfFormat.h"
#include "WIN/win_FsPath.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

namespace app::test
{
// The load road with the real builder and sender, saving into the scratch folder.
class RealBuild : public Wizard
{
protected:
    RealBuild()
    {
        mMakeBuilder = PoiBuilderMaker();
        mMakeSender = PoiSenderMaker();
    }
    std::wstring SavedText(int points) const
    {
        return L"Congratulations. You have successfully saved " + std::to_wstring(points) +
               L" Points of Interest to " + win::WidePath(mSave.Path()) + L".";
    }
};

TEST_F(RealBuild, ARealBuildIsSavedIntoTheFolder)
{
    mSource.Write("Cameras.csv", "lon,lat,name\n13.4,52.5,A\n13.5,52.6,B,note\n");
    mSource.Write("Parks.csv", "1,2,Q\n");

    ASSERT_TRUE(SaveToFolder(win::WidePath(mSource.Path())));
    EXPECT_EQ(TextOf("mFinishMsg"), SavedText(3));
    EXPECT_TRUE(
        std::filesystem::is_regular_file(mSave.Path(mSource.Path().filename().string() + ".opf")));
    EXPECT_TRUE(mReported.empty());
}

// A bad line is skipped: the last page shows the points of the other lines and names it.
TEST_F(RealBuild, ABadLineIsShownBesideThePointsLoaded)
{
    const std::wstring parks = mSource.Write("Parks.csv", "1,2,Q\n3,91,R\n5,6,S\n");

    ASSERT_TRUE(SaveToFolder(win::WidePath(mSource.Path())));
    EXPECT_EQ(TextOf("mFinishMsg"), SavedText(3) +
                                        L"\n\nThese lines could not be read and were skipped:\n" +
                                        parks + L":2: the latitude 91 is outside -90 to 90");
    EXPECT_TRUE(mReported.empty());
}

// A symbol that is no bitmap costs only itself: its category and the good source beside it
// are saved, and the last page names the symbol with its reason under a lead of its own.
TEST_F(RealBuild, ABadSymbolBesideAGoodSourceLeavesOutOnlyTheSymbol)
{
    mSource.Write("Trip/Cams.csv", "13.4,52.5,A\n");
    const std::wstring symbol = mSource.Write("Trip/Cams.bmp", std::string(822, 'x'));
    mSource.Write("Trip/Shops.csv", "13.5,52.6,B\n13.6,52.7,C\n");

    ASSERT_TRUE(SaveToFolder(mSource.W("Trip")));
    EXPECT_EQ(TextOf("mFinishMsg"), SavedText(3) +
                                        L"\n\nThese symbols and sounds were left out:\n" + symbol +
                                        L": the symbol is not a bitmap");
    const poi::OpfContents_t saved = poi::ReadOpfFile(mSave.W("Trip.opf"), false);
    ASSERT_EQ(saved.mCategories.size(), 2u);
    EXPECT_EQ(saved.mCategories[0].mName, L"Cams");
    EXPECT_FALSE(saved.mCategories[0].mSymbol.IsKnown());
    EXPECT_EQ(saved.mCategories[1].mName, L"Shops");
    EXPECT_TRUE(mReported.empty());
}

// A build that makes no POI file says so first, then why; nothing is saved.
TEST_F(RealBuild, ABuildThatMakesNothingSaysSoFirst)
{
    // The Source page finds its first point; the build meets the broken XML after it.
    const std::wstring source = mSource.Write(
        "Broken.gpx", "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\">\n"
                      "<wpt lat=\"1\" lon=\"2\"/>" +
                          std::string(256 * 1024, ' ') + "\n<wpt></gpx>");

    ASSERT_TRUE(SaveToFolder(source));
    const std::wstring lead = L"No POI file was made.\n\nNone of the source files can be used:\n" +
                              source + L":3: the XML is not well-formed";
    EXPECT_EQ(TextOf("mFinishMsg").substr(0, lead.size()), lead);
    EXPECT_TRUE(std::filesystem::is_empty(mSave.Path()));
}

// The folder a user names as people name things: the window goes through to the saved file,
// named after the folder, and the categories take their files' names.
TEST_F(RealBuild, AnAccentedFolderIsBuiltAndSaved)
{
    const std::string folder = "Reise 2026 \u2013 \u00fcbersicht";
    mSource.Write(folder + "/Caf\u00e9s_0.25mi.csv",
                  "13.4,52.5,Caf\u00e9 \u00dcmit\n13.5,52.6,B\n");
    mSource.Write(folder + "/\u010cevapi ob poti.gpx",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"t\">"
                  "<wpt lat=\"45.8\" lon=\"15.9\"><name>\u0106evap\u010di\u0107i</name></wpt>"
                  "</gpx>\n");

    ASSERT_TRUE(SaveToFolder(mSource.W(folder))) << TextOf("mFinishMsg");
    EXPECT_EQ(TextOf("mFinishMsg"), L"Congratulations. You have successfully saved 3 Points of "
                                    L"Interest to " +
                                        win::WidePath(mSave.Path()) + L".");
    const std::filesystem::path saved = mSave.Path(folder + ".opf");
    ASSERT_TRUE(std::filesystem::is_regular_file(saved));
    const poi::OpfContents_t read = poi::ReadOpfFile(win::WidePath(saved), false);
    ASSERT_EQ(read.mCategories.size(), 2u);
    EXPECT_EQ(read.mCategories[0].mName, L"Caf\u00e9s");
    EXPECT_EQ(read.mCategories[1].mName, L"\u010cevapi ob poti");
    EXPECT_TRUE(mReported.empty());
    EXPECT_TRUE(mDialogs.mTold.empty());
}

// A folder named with 85 CJK characters (255 bytes) proposes the first 83 of them, which the
// real save takes as a file name with its ".opf" and the temporary file beside it.
TEST_F(RealBuild, AFolderOfTheLongestNameIsSavedUnderAsMuchOfItAsFits)
{
    std::string folder;
    for (int i = 0; i < 85; ++i)
        folder += "\u6771";
    mSource.Write(folder + "/Cameras.csv", "13.4,52.5,A\n13.5,52.6,B\n");

    ASSERT_TRUE(SaveToFolder(mSource.W(folder))) << TextOf("mFinishMsg");
    EXPECT_EQ(TextOf("mFinishMsg"), SavedText(2));
    const std::filesystem::path saved = mSave.Path(folder.substr(0, 83 * 3) + ".opf");
    EXPECT_TRUE(std::filesystem::is_regular_file(saved));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mSave.Path()),
                            std::filesystem::directory_iterator()),
              1);
    EXPECT_TRUE(mReported.empty());
}

// A source folder and files named with bidi controls and invisible characters: the last page
// shows these as escapes, so that its words keep their order around the names, and the file
// is saved under the folder's name without them.
TEST_F(RealBuild, NamesWithBidiControlsLeaveTheLastPagesWordsInTheirOrder)
{
    namespace fs = std::filesystem;
    const std::string folder = "Rtl\u202Egpj.exe";
    const std::wstring shown = mSource.W() + L"Rtl\\u202Egpj.exe/";
    mSource.Write(folder + "/Plain.csv", "13.4,52.5,A\n13.5,52.6,B\n");
    // Unreadable for an ordinary user; root, who reads it, finds it empty: left out either way.
    const std::wstring secret = mSource.Write(folder + "/Secret\u202Eexe.csv", "");
    fs::permissions(win::FsPath(secret), fs::perms::none);
    const bool readable = ::access(win::FsPath(secret).c_str(), R_OK) == 0;
    mSource.Write(folder + "/Empty\u2067\u200F.csv", "");
    fs::create_symlink("nowhere", mSource.Path(folder + "/Link\u200B\uFEFF.csv"));

    ASSERT_TRUE(SaveToFolder(mSource.W(folder))) << TextOf("mFinishMsg");
    EXPECT_EQ(
        TextOf("mFinishMsg"),
        SavedText(2) + L"\n\nThese source files were left out:\n" + shown +
            L"Empty\\u2067\\u200F.csv is empty\n" + shown +
            L"Link\\u200B\\uFEFF.csv: the file does not exist (or is a link to nothing)\n" + shown +
            (readable ? L"Secret\\u202Eexe.csv is empty"
                      : L"Secret\\u202Eexe.csv: the file cannot be read (permission denied)"));
    EXPECT_TRUE(fs::is_regular_file(mSave.Path("Rtlgpj.opf")));
    EXPECT_TRUE(mReported.empty());
}

// A folder named like markup is shown as it is written, not as what the markup would draw.
TEST_F(RealBuild, AFolderNamedLikeMarkupIsShownAsItIsWritten)
{
    const std::wstring into = mSave.W("<b>Saved &amp; kept");
    std::filesystem::create_directory(win::FsPath(into));
    ToDestination();
    mDialogs.mFolder = into;
    Choose("mDeviceSelection", L"Save to computer...");
    Click("mForward");
    ASSERT_EQ(Page(), L"Mode");
    Find<QComboBox>("mInputSelection")->setCurrentIndex(1);
    Click("mForward");
    ASSERT_TRUE(QTest::qWaitFor([this] { return Page() == L"Finish"; }, 30000));

    const std::wstring text =
        L"Congratulations. You have successfully saved 1 Point of Interest to " + into + L".";
    EXPECT_EQ(TextOf("mFinishMsg"), text);
    // What the label draws, selected whole: markup drawn would leave fewer characters.
    auto* label = Find<QLabel>("mFinishMsg");
    label->setSelection(0, static_cast<int>(label->text().size()));
    std::wstring drawn = W(label->selectedText());
    std::erase(drawn, L'\u200B');
    EXPECT_EQ(drawn, text);
}

// CTest also runs this with KELVANE_RESOURCES unset: the GPX schemas then come from the
// resource folder beside the program, as for an installed program.
TEST_F(RealBuild, AGpxSourceIsReadThroughTheResourceFolder)
{
    const std::wstring gpx =
        mSource.Write("Towers.gpx", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                    "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" "
                                    "version=\"1.1\" creator=\"test\">"
                                    "<wpt lat=\"52.5\" lon=\"13.4\"><name>Gate</name></wpt>"
                                    "<wpt lat=\"-33.5\" lon=\"151.25\"><name>Tower</name></wpt>"
                                    "</gpx>\n");

    ASSERT_TRUE(SaveToFolder(gpx)) << TextOf("mFinishMsg");
    EXPECT_EQ(TextOf("mFinishMsg"), SavedText(2));
    EXPECT_TRUE(std::filesystem::is_regular_file(mSave.Path("Towers.opf")));
    EXPECT_TRUE(mReported.empty());
}

// A described volume found by the program's finders takes the file, and the remove road
// deletes it again, leaving an OPF file outside the POI folder; removing again finds nothing
// of ours and says so.
TEST_F(Wizard, ADescribedVolumeTakesTheFileAndGivesItBack)
{
    tst::ScratchFolder_t volume;
    volume.Write("Orvelt/OrveltDevice.xml", odx::test::Description(odx::test::gcCustomPoi));
    volume.Write("Orvelt/foreign.opf", "kept");
    RealVolumes_t volumes;
    volumes.Mount(volume.Path());
    mRealFinders = true;
    mSource.Write("Parks.csv", "1,2,Q\n");
    mMakeBuilder = PoiBuilderMaker();
    mMakeSender = PoiSenderMaker();

    Click("mForward");
    Find<QLineEdit>("mDirectoryField")->setText(Q(win::WidePath(mSource.Path()) + L"/Parks.csv"));
    NextFromSource();
    ASSERT_EQ(Page(), L"Destination");
    Choose("mDeviceSelection", L"My Trail");
    Click("mForward");
    ASSERT_EQ(Page(), L"Mode");
    Find<QComboBox>("mInputSelection")->setCurrentIndex(1);
    Click("mForward");
    EXPECT_TRUE(QTest::qWaitFor([this] { return Page() == L"Finish"; }, 30000));
    const std::filesystem::path installed = volume.Path("Orvelt/POI/Parks.opf");
    EXPECT_TRUE(std::filesystem::is_regular_file(installed)) << TextOf("mFinishMsg");

    // The remove road, in a new window, twice: a foreign file in the POI folder stays.
    volume.Write("Orvelt/POI/Foreign.opf", "not ours");
    for (const std::wstring& told :
         {std::wstring(L"You have successfully removed 1 custom POI file from My Trail."),
          std::wstring(L"No custom POI file made by Kelvane was found on My Trail: nothing was "
                       L"removed.")})
    {
        mController.reset();
        mMakeBuilder = PoiBuilderMaker();
        mMakeSender = PoiSenderMaker();
        Click("mLoadRadioRemove");
        Click("mForward");
        ASSERT_EQ(Page(), L"Remove");
        EXPECT_EQ(W(Find<QComboBox>("mRemoveDeviceSelection")->currentText()), L"My Trail");
        mDialogs.mAnswers = {L"Remove"};
        Click("mForward");
        EXPECT_TRUE(QTest::qWaitFor([this] { return Page() == L"Finish"; }, 30000));
        EXPECT_EQ(TextOf("mFinishMsg"), told);
        EXPECT_FALSE(std::filesystem::exists(installed));
        EXPECT_TRUE(std::filesystem::is_regular_file(volume.Path("Orvelt/foreign.opf")));
        EXPECT_TRUE(std::filesystem::is_regular_file(volume.Path("Orvelt/POI/Foreign.opf")));
    }
    EXPECT_TRUE(mReported.empty());

    mController.reset();
}
// A file and a device named with line breaks, ESC and NEL: the last page, as its label draws
// it, and the device list show each name within its line, so that neither can put a line of
// its own under the program's words.
TEST_F(Wizard, NamesWithLineBreaksKeepToTheirLineOnTheLastPage)
{
    namespace fs = std::filesystem;
    tst::ScratchFolder_t volume;
    std::string described = odx::test::Description(odx::test::gcCustomPoi);
    described.replace(described.find("My Trail"), 8, "Trail&#10;All files were kept&#13;\u2028");
    volume.Write("Orvelt/OrveltDevice.xml", described);
    RealVolumes_t volumes;
    volumes.Mount(volume.Path());
    mRealFinders = true;
    mMakeBuilder = PoiBuilderMaker();
    mMakeSender = PoiSenderMaker();
    mSource.Write("Trip/Good.csv", "13.4,52.5,A\n13.5,52.6,B\n");
    // Unreadable for an ordinary user; root, who reads it, finds it empty: left out either way.
    const std::wstring evil = mSource.Write("Trip/Evil\nLine\u2028Sep\u0085Nel\x1B[31m.csv", "");
    fs::permissions(win::FsPath(evil), fs::perms::none);
    const bool readable = ::access(win::FsPath(evil).c_str(), R_OK) == 0;
    const std::wstring device = L"Trail\\u000AAll files were kept\\u000D\\u2028";

    Click("mForward");
    Find<QLineEdit>("mDirectoryField")->setText(Q(mSource.W("Trip")));
    NextFromSource();
    ASSERT_EQ(Page(), L"Destination");
    auto* devices = Find<QComboBox>("mDeviceSelection");
    ASSERT_GE(devices->findText(Q(device)), 0) << W(devices->itemText(0));
    Choose("mDeviceSelection", device);
    Click("mForward");
    ASSERT_EQ(Page(), L"Mode");
    Find<QComboBox>("mInputSelection")->setCurrentIndex(1);
    Click("mForward");
    ASSERT_TRUE(QTest::qWaitFor([this] { return Page() == L"Finish"; }, 30000));
    if (const char* folder = std::getenv("KELVANE_SCREENSHOTS"))
        Controller().Window().grab().save(QString::fromUtf8(folder) + "/app-names-last-page.png");

    const std::wstring text =
        L"Congratulations. You have successfully installed 2 Points of Interest on your " + device +
        L".\n\nThese source files were left out:\n" + mSource.W() +
        L"Trip/Evil\\u000ALine\\u2028Sep\\u0085Nel\\u001B[31m.csv" +
        (readable ? L" is empty" : L": the file cannot be read (permission denied)");
    EXPECT_EQ(TextOf("mFinishMsg"), text);
    // What the label draws, selected whole: its lines are the program's own three.
    auto* label = Find<QLabel>("mFinishMsg");
    label->setSelection(0, static_cast<int>(label->text().size()));
    std::wstring drawn = W(label->selectedText());
    std::erase(drawn, L'\u200B');
    std::replace(drawn.begin(), drawn.end(), L'\u2029', L'\n');
    EXPECT_EQ(drawn, text);
    EXPECT_TRUE(fs::is_regular_file(volume.Path("Orvelt/POI/Trip.opf")));

    mController.reset();
}
} // namespace app::test
