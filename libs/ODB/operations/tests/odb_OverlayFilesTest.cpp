/*
 * Exercises how the files behind map overlays and geotagged photos are named, moved, merged into
 * the workspace and deleted, using real files in two folder trees. One tree is the workspace that
 * the tests share, the other a scratch folder that stands for places outside it. A typical test
 * writes files, stores records that name them, runs one operation and then compares the disk, the
 * stored paths and the recorded events. An erase recorded in a journal leaves its files in place
 * until the journal is cleared, so the order of those calls matters.
 */
#include "GLO/glo_Exception.h"
#include "JNL/jnl_Journal.h"
#include "ODB/database/odb_Database.h"
#include "ODB/database/tests/odb_TestDatabase.h"
#include "ODB/database/tests/odb_TestOverlays.h"
#include "ODB/operations/odb_OverlayMoves.h"
#include "ODB/workspace/odb_GeotaggedPhotos.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_AppWorkspace.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace odb
{
namespace
{
namespace fs = std::filesystem;
using test::At;
using test::J;
using test::K;
using Opt = glo::Optional_t<double>;
using Strings = std::vector<std::wstring>;

// The box is a fixed square of one degree without rotation; the tests care only about the two
// paths. The first object carries the box, the second is built from it with the paths added.
KmlGroundOverlay_t GovlOfFile(const fs::path& file, const fs::path& image)
{
    const KmlGroundOverlay_t boxed({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                   DegreesBox_t(Opt(1.0), Opt(0.0), Opt(1.0), Opt(0.0), Opt()));
    return KmlGroundOverlay_t(boxed, win::WidePath(file), win::WidePath(image));
}

// The folder is stored exactly as given. Callers choose whether it ends in a slash, and some of
// the path functions depend on that.
KmlOverlayData_t KovlInFolder(const GroundOverlayMap_t& govls, const std::wstring& folder)
{
    KmlOverlayData_t data = test::Listing(govls);
    data.FolderPath(folder);
    return data;
}

JnxOverlayData_t JovlOfFile(const fs::path& file, const std::wstring& nameText = L"Name")
{
    return JnxOverlayData_t(win::WidePath(file), nameText, L"", L"", L"", 0, geo::Box_t(), {}, 2,
                            false, 0, 0, 0, 30);
}

void Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the function returns.
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(OverlayPaths, RecordTextsBecomeOneFileName)
{
    // Separators and control characters each become one underscore, while dots stay. The limit is
    // 255 bytes including the extension: 300 x with .jnx keep 255 - 4 = 251 of them. The explicit
    // length 6 is needed because the text holds a null character that would otherwise end it.
    const struct
    {
        std::wstring name;
        std::wstring extension;
        std::wstring expected;
    } cases[] = {
        {L"Alps", L".jnx", L"Alps.jnx"},
        {L"../../etc/x", L"", L".._.._etc_x"},
        {L"a\\b", L"", L"a_b"},
        {std::wstring(L"a\0b\nc\x7f", 6), L"", L"a_b_c_"},
        {L"..", L".jnx", L"...jnx"},
        {std::wstring(300, L'x'), L".jnx", std::wstring(251, L'x') + L".jnx"},
        // Whole characters of three UTF-8 bytes: 85 of them fill 255.
        {std::wstring(100, L'\u20ac'), L"", std::wstring(85, L'\u20ac')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNameOf(c.name, c.extension), c.expected);
    // Without an extension these three would name no file or a folder itself. With one, as in the
    // case of two dots above, the result is an ordinary name.
    for (const wchar_t* refused : {L"", L".", L".."})
        EXPECT_THROW(FileNameOf(refused), glo::InvalidInput_t);
}

TEST(OverlayPaths, PathsOfOverlayFiles)
{
    // The doubled and the trailing slash both collapse into single separators.
    EXPECT_EQ(JnxFilePath(J(L"Alps"), L"", L"/ws//JnxFiles/", L".jnx"), L"/ws/JnxFiles/Alps.jnx");
    // The second argument goes in front of the folder, and the slashes inside the id cannot add
    // folder levels.
    EXPECT_EQ(JnxFilePath(J(L"a/../b"), L"/v", L"/f", L".jnx"), L"/v/f/a_.._b.jnx");
    EXPECT_EQ(KmlOverlayPath(K(L"Trip"), L"", L"/root/KmlOverlays"), L"/root/KmlOverlays/Trip/");
    // The folder is cut before the first level named like the overlay, so Trip/sub/Trip loses all
    // three levels. The match needs the closing slash: a path ending in plain Trip comes back
    // unchanged.
    const struct
    {
        std::wstring folder;
        std::wstring expected;
    } folders[] = {
        {L"/root/KmlOverlays/Trip/", L"/root/KmlOverlays/"},
        {L"/root/KmlOverlays/Trip/sub/Trip/", L"/root/KmlOverlays/"},
        {L"/root/KmlOverlays/Other/", L"/root/KmlOverlays/Other/"},
        {L"/root/KmlOverlays/Trip", L"/root/KmlOverlays/Trip"},
    };
    for (const auto& f : folders)
        EXPECT_EQ(KmlOverlayFolderPath(K(L"Trip"), KovlInFolder({}, f.folder)), f.expected)
            << f.folder;
}

TEST(WorkspaceFolders, KeepTheWorkspaceOfTheirFirstCall)
{
    const fs::path workspace = test::OverlayWorkspace();
    // The lambdas return addresses, which gives the five functions one common pointer type to loop
    // over.
    const std::vector<const std::wstring* (*)()> folders{
        [] { return &JnxFilesPath(); }, [] { return &KmlFilesPath(); },
        [] { return &GeoTaggedPhotosFilePath(); }, [] { return &ActivityImagesFilePath(); },
        [] { return &SonarRecordingsFolderPath(); }};
    // Copies of the texts, not the pointers: comparing a pointer's target with itself would hide a
    // change.
    std::vector<std::wstring> first;
    for (const auto folder : folders)
        first.push_back(*folder());
    // This holds only if no earlier call in the process fixed the folder under another workspace,
    // which is why the tests share one.
    EXPECT_EQ(first[2], win::WidePath(workspace) + L"/GeotaggedPhotos/");
    win::SetAppWorkspace(L"/elsewhere/");
    for (std::size_t i = 0; i < folders.size(); ++i)
        EXPECT_EQ(*folders[i](), first[i]);
    // The result is ignored; the call puts the shared workspace back in place of /elsewhere/ for
    // the tests that follow.
    test::OverlayWorkspace();
}

// The shared workspace of the overlay tests with empty side folders, and a scratch folder
// outside it.
class OverlayFiles : public ::testing::Test
{
protected:
    OverlayFiles() : mWorkspace(test::OverlayWorkspace())
    {
        // The workspace outlives a single test, so leftovers would spoil the checks for existing
        // files. Links left by a test are removed themselves, without touching what they point to.
        for (const char* folder : {"JnxFiles", "KmlOverlays", "GeotaggedPhotos", "tiles"})
            fs::remove_all(mWorkspace / folder);
        db.attach(observer);
    }

    fs::path Outside(const std::string& relative) const { return mOutside.Path() / relative; }

    fs::path mWorkspace;
    win::test::ScratchFolder_t mOutside;
    Database_t db{Name_t(L"Files"), 32};
    test::RecordingObserver_t observer;
};

TEST_F(OverlayFiles, DiscardedKmlEraseDeletesUnsharedImagesAndTheOverlayFolder)
{
    const fs::path trip = mWorkspace / "KmlOverlays" / "Trip";
    const fs::path keep = mWorkspace / "KmlOverlays" / "Keep";
    Write(trip / "own.png", "own");
    Write(keep / "shared.png", "shared");
    Write(Outside("far.png"), "far");
    // One image lies in the overlay's own folder, one in the folder of Keep and one outside the
    // workspace. Only the first may go when Trip is erased.
    const GroundOverlayMap_t tripGovls{
        {KmlGroundOverlayId_t("own"), GovlOfFile(trip / "a.kml", trip / "own.png")},
        {KmlGroundOverlayId_t("shared"), GovlOfFile(keep / "b.kml", keep / "shared.png")},
        {KmlGroundOverlayId_t("far"), GovlOfFile(Outside("c.kml"), Outside("far.png"))}};
    // The same id and paths as in Trip, so this ground overlay has two owners.
    const GroundOverlayMap_t keepGovls{
        {KmlGroundOverlayId_t("shared"), GovlOfFile(keep / "b.kml", keep / "shared.png")}};
    jnl::Journal_t journal;
    // Recording has to start before the erase, since clearing the journal is what deletes the
    // files here.
    db.record_to(&journal);
    db.kovl_insert(K(L"Trip"), KovlInFolder(tripGovls, win::WidePath(trip) + L"/"), tripGovls);
    db.kovl_insert(K(L"Keep"), KovlInFolder(keepGovls, win::WidePath(keep) + L"/"), keepGovls);
    db.kovl_erase(K(L"Trip"));
    // An overlay outside the workspace's folder, and one whose folder another stored overlay
    // also names.
    const GroundOverlayMap_t none;
    db.kovl_insert(K(L"Out"), KovlInFolder(none, win::WidePath(mOutside.Path()) + L"/"), none);
    db.kovl_erase(K(L"Out"));
    db.kovl_insert(K(L"Twin"), KovlInFolder(none, win::WidePath(keep) + L"/"), none);
    db.kovl_erase(K(L"Twin"));
    // Gives up the recorded erases. From here on nothing can bring the overlays back, so their
    // files are no longer needed.
    journal.clear();
    // The journal is a local and dies before the database, which must not go on recording into it.
    db.record_to(nullptr);

    // The whole folder is gone, not just the image in it.
    EXPECT_FALSE(fs::exists(trip));
    // Two erased overlays could have taken this file along: Trip through the shared image and Twin
    // through the folder.
    EXPECT_TRUE(fs::exists(keep / "shared.png"));
    EXPECT_TRUE(fs::exists(Outside("far.png")));
    // Erasing an overlay removes its own folder but never the parent that holds the others.
    EXPECT_TRUE(fs::exists(mWorkspace / "KmlOverlays"));
}

TEST_F(OverlayFiles, JnxFilesGoOnlyWhenNoOverlayNamesThem)
{
    const fs::path folder = mWorkspace / "JnxFiles";
    for (const char* name : {"a.jnx", "shared.jnx", "direct.jnx"})
        Write(folder / name, "jnx");
    Write(Outside("out.jnx"), "jnx");
    jnl::Journal_t journal;
    db.record_to(&journal);
    db.jovl_insert(J(L"A"), JovlOfFile(folder / "a.jnx"));
    // Both overlays name one file, and only S1 is erased below, so S2 must keep it on disk.
    db.jovl_insert(J(L"S1"), JovlOfFile(folder / "shared.jnx"));
    db.jovl_insert(J(L"S2"), JovlOfFile(folder / "shared.jnx"));
    db.jovl_insert(J(L"Out"), JovlOfFile(Outside("out.jnx")));
    for (const wchar_t* id : {L"A", L"S1", L"Out"})
        db.jovl_erase(J(id), true);
    // The erase is recorded but can still be undone, so the file has to stay until the journal is
    // cleared.
    EXPECT_TRUE(fs::exists(folder / "a.jnx"));
    journal.clear();
    db.record_to(nullptr);
    EXPECT_FALSE(fs::exists(folder / "a.jnx"));
    EXPECT_TRUE(fs::exists(folder / "shared.jnx"));
    EXPECT_TRUE(fs::exists(Outside("out.jnx")));

    // An erase without journal deletes at once, unless another overlay names the file.
    db.jovl_insert(J(L"S3"), JovlOfFile(folder / "shared.jnx"));
    // S3 still names the file, so it survives this erase and goes with the next one, when the last
    // name is gone.
    db.jovl_erase(J(L"S2"), false);
    EXPECT_TRUE(fs::exists(folder / "shared.jnx"));
    db.jovl_erase(J(L"S3"), false);
    EXPECT_FALSE(fs::exists(folder / "shared.jnx"));
}

TEST_F(OverlayFiles, CleanupDeletesEverySideFileOnlyWhileAJournalRecords)
{
    const fs::path jnx = mWorkspace / "JnxFiles" / "a.jnx";
    const fs::path trip = mWorkspace / "KmlOverlays" / "Trip";
    const fs::path photo = mWorkspace / "GeotaggedPhotos" / "p.jpg";
    Write(jnx, "jnx");
    Write(trip / "a.kml", "kml");
    Write(photo, "jpg");
    const GroundOverlayMap_t none;
    db.jovl_insert(J(L"A"), JovlOfFile(jnx));
    db.kovl_insert(K(L"Trip"), KovlInFolder(none, win::WidePath(trip) + L"/"), none);
    // A photo needs both the path in the waypoint and the photo type in its key, which is set at
    // the insert.
    Waypoint_t wpt(At(0, 0));
    wpt.PhotoPath(win::WidePath(photo));
    db.wpt_insert(test::Key(L"P", WaypointType_t::GeotaggedPhoto), wpt);

    // No journal records yet, so this call must leave the files alone.
    db.Cleanup();
    for (const fs::path& path : {jnx, trip, photo})
        EXPECT_TRUE(fs::exists(path)) << path;

    jnl::Journal_t journal;
    db.record_to(&journal);
    // The same call with a journal deletes the files, the overlay folder included. No clearing of
    // the journal is needed, unlike for a single erase.
    db.Cleanup();
    db.record_to(nullptr);
    for (const fs::path& path : {jnx, trip, photo})
        EXPECT_FALSE(fs::exists(path)) << path;
    // The cleanup concerns files only: the records stay in the database.
    EXPECT_EQ(db.jovl_size(), 1u);
    EXPECT_EQ(db.wpt_size(), 1u);
}

TEST_F(OverlayFiles, RemovedTilesLoseTheirImagesOnlyWhenUnowned)
{
    test::SaveImage(mWorkspace / "tiles" / "one.jpg", 8, 8, "JPG");
    test::SaveImage(mWorkspace / "tiles" / "two.jpg", 8, 8, "JPG");
    const geo::Box_t box(At(100, 100), At(0, 0));
    // The stored tile paths are relative to the workspace, where the images were saved above.
    db.jdt_insert(JnxTileId_t("one"), JnxTile_t(L"tiles/one.jpg", true, 1, 1, "t", box), J(L"A"));
    db.jdt_insert(JnxTileId_t("two"), JnxTile_t(L"tiles/two.jpg", true, 1, 1, "t", box), J(L"A"));
    // Tile two is inserted again for overlay B, which makes it a tile with two owners.
    db.jdt_insert(JnxTileId_t("two"), JnxTile_t(L"tiles/two.jpg", true, 1, 1, "t", box), J(L"B"));
    JnxOverlayData_t data;
    data.TileIds({JnxTileId_t("one"), JnxTileId_t("two")});
    // The list names both tiles. Tile one loses its only owner and its image; tile two merely
    // loses A and stays as the one tile counted below.
    db.RemoveJnxTiles(J(L"A"), data, true);
    EXPECT_FALSE(fs::exists(mWorkspace / "tiles" / "one.jpg"));
    EXPECT_TRUE(fs::exists(mWorkspace / "tiles" / "two.jpg"));
    EXPECT_EQ(db.jdt_size(), 1u);
}

TEST_F(OverlayFiles, MoveJovlCopiesIntoTheParentOfAFolderWithoutSlash)
{
    const fs::path target = Outside("Adventure");
    Write(Outside("src/a.jnx"), "a");
    Write(target / "B.jnx", "b");
    db.jovl_insert(J(L"A"), JovlOfFile(Outside("src/a.jnx")));
    // B already lies where the move would put it, so the single event expected below belongs to A.
    db.jovl_insert(J(L"B"), JovlOfFile(target / "B.jnx"));
    observer.events.clear();

    // Without a closing slash the last level is taken as a file name: Adventure/JnxFiles leads to
    // Adventure, not to a folder below it.
    EXPECT_TRUE(MoveJovl(db, win::WidePath(target / "JnxFiles")));
    EXPECT_EQ(observer.Changes(), (Strings{L"jovl_update A"}));
    // The new file is named after the overlay's id, A.jnx, although the source was called a.jnx.
    EXPECT_EQ(db.jovl_find(J(L"A"))->second.JnxFilePath().Value(), win::WidePath(target / "A.jnx"));
    EXPECT_EQ(test::FileBytes(target / "A.jnx"), "a");
    // A move copies; the source file is left where it was.
    EXPECT_TRUE(fs::exists(Outside("src/a.jnx")));
    // With the files in place a second run has nothing to do and reports that by returning false.
    EXPECT_FALSE(MoveJovl(db, win::WidePath(target / "JnxFiles")));
}

TEST_F(OverlayFiles, MovedOverlayNamesStayInsideTheNewFolder)
{
    Write(Outside("src/x.jnx"), "x");
    db.jovl_insert(J(L"../../evil"), JovlOfFile(Outside("src/x.jnx")));
    // Here the closing slash makes dst itself the target, and the id turns into the single name
    // .._.._evil.jnx.
    EXPECT_TRUE(MoveJovl(db, win::WidePath(Outside("dst/"))));
    EXPECT_EQ(test::FileBytes(Outside("dst/.._.._evil.jnx")), "x");
    EXPECT_FALSE(fs::exists(Outside("evil.jnx")));

    // A KML overlay named ".." has no folder of its own: the walk stops there.
    const GroundOverlayMap_t none;
    db.kovl_insert(K(L".."), KovlInFolder(none, win::WidePath(Outside("src/"))), none);
    db.kovl_insert(K(L"Z"), KovlInFolder(none, win::WidePath(Outside("src/"))), none);
    EXPECT_FALSE(MoveKovl(db, win::WidePath(Outside("kml"))));
    // The name Z is harmless, yet its folder is unchanged too, which shows that the walk did not
    // go on to it.
    EXPECT_EQ(db.kovl_find(K(L"Z"))->second.FolderPath(), win::WidePath(Outside("src/")));
}

TEST_F(OverlayFiles, MovedKmlOverlayKeepsSubFoldersBelowItsFolder)
{
    const fs::path old = Outside("old/Trip");
    Write(old / "doc.kml", "kml");
    test::SaveImage(old / "imgs" / "in.png", 4, 4);
    test::SaveImage(Outside("elsewhere/out.png"), 4, 4);
    // The first image lies below the old folder and keeps its relative path imgs/in.png. The
    // second lies elsewhere and lands directly in the new folder under its bare file name.
    const GroundOverlayMap_t govls{
        {KmlGroundOverlayId_t("in"), GovlOfFile(old / "doc.kml", old / "imgs" / "in.png")},
        {KmlGroundOverlayId_t("out"), GovlOfFile(old / "doc.kml", Outside("elsewhere/out.png"))}};
    const std::wstring oldFolder = win::WidePath(old) + L"/";
    const std::wstring newFolder = win::WidePath(Outside("new/Trip")) + L"/";

    const MovedKmlOverlay_t moved =
        MoveKmlOverlay(KovlInFolder(govls, oldFolder), govls, oldFolder, newFolder);
    ASSERT_TRUE(moved.moved);
    EXPECT_EQ(moved.data.FolderPath(), newFolder);
    const KmlGroundOverlay_t& in = moved.govls.at(KmlGroundOverlayId_t("in"));
    const KmlGroundOverlay_t& out = moved.govls.at(KmlGroundOverlayId_t("out"));
    EXPECT_EQ(in.FilePath(), newFolder + L"doc.kml");
    EXPECT_EQ(in.ImagePath(), newFolder + L"imgs/in.png");
    EXPECT_EQ(out.ImagePath(), newFolder + L"out.png");
    // An image that has been copied counts as downloaded.
    EXPECT_EQ(out.DownloadState(), KmlGroundOverlay_t::gcDownloadComplete);
    EXPECT_EQ(test::FileBytes(Outside("new/Trip/imgs/in.png")),
              test::FileBytes(old / "imgs" / "in.png"));
    EXPECT_TRUE(fs::exists(old / "imgs" / "in.png"));

    // Already in the new folder: nothing moves.
    EXPECT_FALSE(MoveKmlOverlay(moved.data, moved.govls, newFolder, newFolder).moved);
}

TEST_F(OverlayFiles, MovedKmlOverlayRefusesPathsLeavingTheNewFolder)
{
    const fs::path old = Outside("old/Trip");
    Write(Outside("escape.png"), "x");
    // As text this path begins with the old folder, so cutting that off leaves ../../escape.png.
    // Below a/b/Trip/ this would lead to a/escape.png, the place checked at the end.
    const GroundOverlayMap_t govls{{KmlGroundOverlayId_t("up"),
                                    GovlOfFile(old / "doc.kml", old / ".." / ".." / "escape.png")}};
    const std::wstring oldFolder = win::WidePath(old) + L"/";
    EXPECT_THROW(MoveKmlOverlay(KovlInFolder(govls, oldFolder), govls, oldFolder,
                                win::WidePath(Outside("a/b/Trip")) + L"/"),
                 glo::InvalidInput_t);
    EXPECT_FALSE(fs::exists(Outside("a/escape.png")));
}

TEST_F(OverlayFiles, MoveKovlStoresTheCopiedPaths)
{
    const fs::path old = Outside("old/Trip");
    Write(old / "doc.kml", "kml");
    test::SaveImage(old / "img.png", 4, 4);
    const GroundOverlayMap_t govls{
        {KmlGroundOverlayId_t("g"), GovlOfFile(old / "doc.kml", old / "img.png")}};
    db.kovl_insert(K(L"Trip"), KovlInFolder(govls, win::WidePath(old) + L"/"), govls);
    // Closes the transaction of the insert, so that the events collected afterwards come from the
    // move alone.
    db.transaction_complete();
    observer.events.clear();

    const fs::path root = Outside("adventure/KmlOverlays");
    // In contrast to the JNX move, a root without a closing slash is used as it is, and the
    // overlay gets its own folder named Trip below it.
    EXPECT_TRUE(MoveKovl(db, win::WidePath(root)));
    const std::wstring folder = win::WidePath(root / "Trip") + L"/";
    EXPECT_EQ(db.kovl_find(K(L"Trip"))->second.FolderPath(), folder);
    const KmlGroundOverlay_t& stored = db.govl_find(KmlGroundOverlayId_t("g"))->second;
    EXPECT_EQ(stored.FilePath(), folder + L"doc.kml");
    EXPECT_EQ(stored.ImagePath(), folder + L"img.png");
    // The overlay is reported before its ground overlay, and the single ground overlay is reported
    // twice.
    EXPECT_EQ(observer.Changes(),
              (Strings{L"kovl_update Trip", L"govl_update g", L"govl_update g"}));
    EXPECT_FALSE(MoveKovl(db, win::WidePath(root)));
}

TEST_F(OverlayFiles, MergeBringsOutsideFilesInWithoutMixingDifferentImages)
{
    // Three images share one file name: the first and the third have equal bytes, the second
    // differs.
    Write(Outside("maps/topo.jnx"), "jnx");
    Write(Outside("one/img.png"), "first");
    Write(Outside("two/img.png"), "second");
    Write(Outside("three/img.png"), "first");
    Write(Outside("one/doc.kml"), "kml");
    // The id and the name differ on purpose: the merged file is named after the name, with its
    // slashes replaced.
    db.jovl_insert(J(L"Topo"), JovlOfFile(Outside("maps/topo.jnx"), L"../../Topo"));
    const GroundOverlayMap_t govls{
        {KmlGroundOverlayId_t("1"), GovlOfFile(Outside("one/doc.kml"), Outside("one/img.png"))},
        {KmlGroundOverlayId_t("2"), GovlOfFile(Outside("one/doc.kml"), Outside("two/img.png"))},
        {KmlGroundOverlayId_t("3"), GovlOfFile(Outside("one/doc.kml"), Outside("three/img.png"))}};
    db.kovl_insert(K(L"Trip"), KovlInFolder(govls, win::WidePath(Outside("one"))), govls);
    db.transaction_complete();
    observer.events.clear();

    db.MergeOverlayImagesFromTemp();
    const fs::path jnx = mWorkspace / "JnxFiles" / ".._.._Topo.jnx";
    EXPECT_EQ(db.jovl_find(J(L"Topo"))->second.JnxFilePath().Value(), win::WidePath(jnx));
    EXPECT_EQ(test::FileBytes(jnx), "jnx");
    const fs::path trip = mWorkspace / "KmlOverlays" / "Trip";
    // The merged folder is stored without a closing slash, unlike the one a move stores.
    EXPECT_EQ(db.kovl_find(K(L"Trip"))->second.FolderPath(), win::WidePath(trip));
    const auto image = [this](const char* gid)
    { return db.govl_find(KmlGroundOverlayId_t(gid))->second.ImagePath(); };
    // Image 1 takes the free name. Image 2 finds other bytes there and gets a number, img1.png.
    // Image 3 finds its own bytes under img.png and shares that file.
    EXPECT_EQ(image("1"), win::WidePath(trip / "img.png"));
    EXPECT_EQ(image("2"), win::WidePath(trip / "img1.png"));
    EXPECT_EQ(image("3"), win::WidePath(trip / "img.png"));
    EXPECT_EQ(test::FileBytes(trip / "img1.png"), "second");
    EXPECT_EQ(db.govl_find(KmlGroundOverlayId_t("1"))->second.FilePath(),
              win::WidePath(trip / "doc.kml"));
    EXPECT_EQ(observer.Changes().back(), L"transaction_complete 448");
    EXPECT_TRUE(fs::exists(Outside("one/img.png")));

    // Once the paths lie inside the workspace a merge changes nothing and must not even announce a
    // transaction.
    observer.events.clear();
    db.MergeOverlayImagesFromTemp();
    EXPECT_TRUE(observer.events.empty());
}

TEST_F(OverlayFiles, MergeWritesNothingThroughALinkOutOfTheWorkspace)
{
    Write(Outside("maps/topo.jnx"), "new");
    Write(Outside("victim.jnx"), "victim");
    fs::create_directories(mWorkspace / "JnxFiles");
    // The link sits exactly where the merge wants to put the file, so a plain write would follow
    // it and replace the victim's bytes.
    fs::create_symlink(Outside("victim.jnx"), mWorkspace / "JnxFiles" / "Topo.jnx");
    db.jovl_insert(J(L"Topo"), JovlOfFile(Outside("maps/topo.jnx"), L"Topo"));

    EXPECT_THROW(db.MergeOverlayImagesFromTemp(), glo::InvalidInput_t);
    EXPECT_EQ(test::FileBytes(Outside("victim.jnx")), "victim");
    // The stored path must not change either, or it would name a file that was never copied.
    EXPECT_EQ(db.jovl_find(J(L"Topo"))->second.JnxFilePath().Value(),
              win::WidePath(Outside("maps/topo.jnx")));

    // An overlay folder that links out of the workspace takes no images.
    db.jovl_erase(J(L"Topo"), true);
    // The first overlay was erased above, otherwise it would throw again and hide the result of
    // this second case.
    fs::create_directories(Outside("victim"));
    fs::create_directories(mWorkspace / "KmlOverlays");
    fs::create_symlink(Outside("victim"), mWorkspace / "KmlOverlays" / "Trip");
    Write(Outside("one/doc.kml"), "kml");
    test::SaveImage(Outside("one/img.png"), 4, 4);
    const GroundOverlayMap_t govls{
        {KmlGroundOverlayId_t("g"), GovlOfFile(Outside("one/doc.kml"), Outside("one/img.png"))}};
    db.kovl_insert(K(L"Trip"),
                   KovlInFolder(govls, win::WidePath(mWorkspace / "KmlOverlays" / "Trip")), govls);
    EXPECT_THROW(db.MergeOverlayImagesFromTemp(), glo::InvalidInput_t);
    // The overlay's folder lies in the workspace by its text alone; nothing may arrive at the
    // place it links to.
    EXPECT_TRUE(fs::is_empty(Outside("victim")));
}

TEST_F(OverlayFiles, MergedPhotosAreNumberedUnlessTheSameTimeSaysSamePhoto)
{
    // Each photo gets the same file name but its folder's name as content, so the stored bytes
    // tell which one was copied.
    const auto photo = [this](const std::string& folder, int minutesAgo)
    {
        const fs::path path = Outside(folder + "/IMG_0007.jpg");
        Write(path, folder);
        fs::last_write_time(path,
                            fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
        return path;
    };
    const fs::path first = photo("a", 10);
    const fs::path second = photo("b", 20);
    const fs::path same = photo("c", 10);
    // The helper reads the clock anew for each photo, so two calls with 10 minutes differ
    // slightly. Copying the time makes it exactly equal.
    fs::last_write_time(same, fs::last_write_time(first));
    const std::vector<std::pair<std::wstring, fs::path>> photos{
        {L"A", first}, {L"B", second}, {L"C", same}};
    for (const auto& [name, path] : photos)
    {
        Waypoint_t wpt(At(0, 0));
        wpt.PhotoPath(win::WidePath(path));
        db.wpt_insert(test::Key(name, WaypointType_t::GeotaggedPhoto), wpt);
    }

    // A takes the free name. B has another time and gets the number 1 behind the stem. C has the
    // time of A and is taken for the same photo although its bytes differ, so it points to A's
    // file and is not copied.
    db.MergeGeoTaggedPhotosFromTemp();
    const fs::path folder = mWorkspace / "GeotaggedPhotos";
    const auto stored = [this](const wchar_t* name)
    { return db.wpt_find(test::Key(name, WaypointType_t::GeotaggedPhoto))->second.PhotoPath(); };
    EXPECT_EQ(stored(L"A"), win::WidePath(folder / "IMG_0007.jpg"));
    EXPECT_EQ(stored(L"B"), win::WidePath(folder / "IMG_00071.jpg"));
    EXPECT_EQ(stored(L"C"), win::WidePath(folder / "IMG_0007.jpg"));
    EXPECT_EQ(test::FileBytes(folder / "IMG_0007.jpg"), "a");
    EXPECT_EQ(test::FileBytes(folder / "IMG_00071.jpg"), "b");
    EXPECT_FALSE(fs::exists(folder / "IMG_00072.jpg"));
}
} // namespace
} // namespace odb
