/*
 * Checks how file paths are translated between a form relative to the workspace and an absolute
 * one, and how choosing or leaving a workspace changes the result. The fixture clears the stored
 * settings with the calls under test, then builds the default folder and the versioned database
 * folder from the application's metadata, so the expected paths follow the product name and
 * version. Settings outlive a single test, so each test depends on that reset.
 */
#include "WIN/win_AppWorkspace.h"

#include "WIN/tests/win_TestTree.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_FileException.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_SpecialFolders.h"

#include <gtest/gtest.h>

namespace
{
using namespace win;

// Starts each test with neither workspace setting stored.
class Workspace : public ::testing::Test
{
protected:
    Workspace()
    {
        win::test::TestTree();
        // The order matters: leaving a chosen workspace records it as the last one, so the
        // recorded value is deleted after the switch back to the default.
        SetAppWorkspace(L"/reset");
        UseDefaultAppWorkspace();
        SettingsKey().Delete(L"LastApplicationWorkspace");
        defaultWorkspace = AppDataPath(AppMetaData().ProductName());
        const Version_t& version = AppMetaData().Version();
        current = L"Database/" + std::to_wstring(version.Major()) + L"." +
                  std::to_wstring(version.Minor()) + L"/";
    }

    std::wstring defaultWorkspace;
    std::wstring current;
};

TEST_F(Workspace, RelativePathsLandInTheWorkspace)
{
    // The expected paths are built by plain concatenation, which needs this trailing slash.
    ASSERT_EQ(L'/', defaultWorkspace.back());
    EXPECT_FALSE(ApplicationWorkspace().IsKnown());
    EXPECT_EQ(defaultWorkspace, AppWorkspace());
    // A leading slash is kept when a known folder such as KmlOverlays follows, giving a double
    // slash, while /Users/x/a.kmz counts as absolute. The version in Database/1.9/x is replaced by
    // the current one; Database/x names no version and stays.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"", defaultWorkspace},
        {L"photo.jpg", defaultWorkspace + L"photo.jpg"},
        {L"C:\\x\\y.kml", L"C:\\x\\y.kml"},
        {L"/KmlOverlays/a.kmz", defaultWorkspace + L"/KmlOverlays/a.kmz"},
        {L"\\GeotaggedPhotos\\p.jpg", defaultWorkspace + L"\\GeotaggedPhotos\\p.jpg"},
        {L"/Users/x/a.kmz", L"/Users/x/a.kmz"},
        {current + L"a.odb", defaultWorkspace + current + L"a.odb"},
        {L"Database/1.9/x/a.odb", defaultWorkspace + current + L"x/a.odb"},
        {L"Database/x", defaultWorkspace + L"Database/x"},
        {L"a/../b", defaultWorkspace + L"a/../b"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(expected, wsp::RelativeToAbsolutePath(path)) << path;
}

TEST_F(Workspace, StoredPathsMayNotClimbOutOfTheWorkspace)
{
    // Climbing is judged by depth: a/../b stays inside, but a/../../secret goes down one level and
    // up two.
    for (const wchar_t* path : {L"../secret", L"a/../../secret", L"/KmlOverlays/../../etc/passwd",
                                L"Database/1.0/../../../x"})
        EXPECT_THROW(wsp::RelativeToAbsolutePath(path), FileError_t);
}

TEST_F(Workspace, ChoosingAndLeavingAWorkspaceRemembersTheLastOne)
{
    UseDefaultAppWorkspace();
    EXPECT_FALSE(SettingsKey().ValueExists(L"LastApplicationWorkspace"));

    SetAppWorkspace(L"/data/first");
    SetAppWorkspace(L"/data/ws");
    EXPECT_EQ(L"/data/ws", AppWorkspace());
    EXPECT_EQ(L"/data/ws/" + current + L"a.odb", wsp::RelativeToAbsolutePath(current + L"a.odb"));
    EXPECT_EQ(current + L"a.odb", wsp::AbsoluteToRelativePath(L"/data/ws/" + current + L"a.odb"));
    // The previous workspace is still recognised after a switch, so its prefix is stripped as
    // well; a path under neither folder comes back unchanged.
    EXPECT_EQ(L"x.jpg", wsp::AbsoluteToRelativePath(L"/data/first/x.jpg"));
    EXPECT_EQ(L"/elsewhere/x.jpg", wsp::AbsoluteToRelativePath(L"/elsewhere/x.jpg"));
    EXPECT_EQ(L"/data/ws/KmlOverlays/a.kmz",
              wsp::ToWorkspaceAbsolutePath(L"/data/first/KmlOverlays/a.kmz"));

    UseDefaultAppWorkspace();
    EXPECT_EQ(defaultWorkspace, AppWorkspace());
    EXPECT_EQ(L"x.jpg", wsp::AbsoluteToRelativePath(L"/data/ws/x.jpg"));
    EXPECT_EQ(L"x.jpg", wsp::AbsoluteToRelativePath(defaultWorkspace + L"x.jpg"));

    // Text of nothing but white space counts as no workspace.
    SetAppWorkspace(L" \t\r\n");
    EXPECT_FALSE(ApplicationWorkspace().IsKnown());
    EXPECT_EQ(defaultWorkspace, AppWorkspace());
}
} // namespace
