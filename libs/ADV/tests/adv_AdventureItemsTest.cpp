// Adding items to an adventure: the kind each waypoint becomes, keys made unique, photos
// copied into the package, routes brought in with their waypoints, overlays with their files.
#include "ADV/adv_Adventure.h"

#include "ADV/tests/adv_ItemTestSupport.h"
#include "ODB/core/odb_Key.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "WIN/win_SpecialFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;
namespace fs = std::filesystem;
using Type = odb::WaypointType_t;

// Each test gets its own scratch folder with an adventure packaged in it. Items go in through the
// adventure's Add methods or Merge, and the checks then read the adventure's database directly
// through Db() and Stored(). Some tests first put entries into that database by hand, to take a
// key before the call under test asks for it.
class AdventureItems : public ::testing::Test
{
protected:
    win::test::ScratchFolder_t mFolder;
    // Must stay declared after mFolder: its initializer uses the folder, and members are destroyed
    // in reverse order, so the adventure goes before the folder it lives in.
    std::unique_ptr<adv::Adventure_t> mAdventure = PackagedAdventure(mFolder);
    odb::Database_t& Db() { return mAdventure->Database(); }
    // The id must be one that is stored. The result refers to the entry's own record, so take it
    // after the calls that add entries.
    const odb::Waypoint_t& Stored(const odb::WaypointId_t& id)
    {
        const auto entry = Db().wpt_find(id);
        EXPECT_NE(entry, Db().wpt_end());
        return entry->second;
    }
};

TEST_F(AdventureItems, EachWaypointBecomesTheKindItsRecordAndKeyTell)
{
    const std::wstring photo = WriteJpeg(mFolder.Path("camera/p.jpg"));
    // Every record starts out with symbol 7, so the table shows which kinds replace the symbol: 48
    // for a photo, 44 for an annotation, and 7 kept for the others.
    auto with = [&](bool video, bool withPhoto)
    {
        odb::Waypoint_t record(At(0, 10), L"d", {}, 0, 7);
        if (video)
            record.VideoUrl(L"https://video.invalid/v");
        if (withPhoto)
            record.PhotoPath(photo);
        return record;
    };
    // The field given is the kind in the key handed in, stored the kind expected in the key handed
    // back. A video address wins over a photo, and a photo wins over the annotation kind of the
    // key. With neither, the kind of the key stands, even for a video key without an address.
    const struct
    {
        const wchar_t* name;
        Type::Type_t given;
        bool video, photo;
        Type::Type_t stored;
        odb::Symbol_t symbol;
    } cases[] = {
        {L"video and photo", Type::UserWaypoint, true, true, Type::Video, 7},
        {L"photo under an annotation key", Type::Annotation, false, true, Type::GeotaggedPhoto, 48},
        {L"annotation", Type::Annotation, false, false, Type::Annotation, 44},
        {L"geocache", Type::Geocache, false, false, Type::Geocache, 7},
        {L"plain", Type::UserWaypoint, false, false, Type::UserWaypoint, 7},
        {L"video key without address", Type::Video, false, false, Type::Video, 7},
    };
    for (const auto& c : cases)
    {
        // The kind can change on the way in, so the entry is looked up by the returned key and not
        // by the one passed.
        const odb::WaypointId_t key =
            mAdventure->AddWaypoint(WaypointKey(c.name, c.given), with(c.video, c.photo));
        EXPECT_EQ(key.Name(), c.name);
        EXPECT_EQ(key.Type().Value(), c.stored) << glo::Utf8(c.name);
        // Finding the entry does not prove its kind, since equal names clash across kinds, as the
        // next test shows. The kind is therefore read from the stored key itself.
        EXPECT_EQ(Db().wpt_find(key)->first.Type().Value(), c.stored) << glo::Utf8(c.name);
        EXPECT_EQ(Stored(key).Symbol(), c.symbol) << glo::Utf8(c.name);
    }
}

TEST_F(AdventureItems, ATakenKeyGivesTheUniqueVariantAndLeavesTheHolderAlone)
{
    // Put in directly, so that the name is taken before any Add method runs. The description
    // "first" later shows that this record was not overwritten.
    Db().wpt_insert(WaypointKey(L"Spot"), odb::Waypoint_t(At(0, 0), L"first", {}, 1, 3));
    // Three ways in ask for the same name with three kinds. The kind does not keep the keys apart:
    // the annotation and the video have to give way as well.
    const odb::WaypointId_t plain =
        mAdventure->AddWaypoint(WaypointKey(L"Spot"), WaypointAt(At(0, 50)));
    const odb::WaypointId_t annotation = mAdventure->AddAnnotation(L"Spot", At(0, 60), L"a");
    const odb::WaypointId_t video = mAdventure->AddVideo(L"Spot", At(0, 70), L"u", L"v");
    for (const odb::WaypointId_t& key : {plain, annotation, video})
        EXPECT_NE(key.Name(), L"Spot");
    EXPECT_EQ(annotation.Type().Value(), Type::Annotation);
    EXPECT_EQ(video.Type().Value(), Type::Video);
    EXPECT_EQ(Stored(video).VideoUrl(), L"u");
    EXPECT_EQ(Stored(WaypointKey(L"Spot")).Description(), L"first");
    // The holder and three additions make 4, so the new names also differ from one another.
    EXPECT_EQ(Db().wpt_size(), 4u);
}

TEST_F(AdventureItems, PhotosAreCopiedIntoThePackageUnderShortUniqueNamesAndDated)
{
    const std::wstring source = WriteJpeg(mFolder.Path("camera/IMG_0001.JPG"));
    // The same name and the same source file are used twice, so both the waypoint key and the file
    // name in the package clash on the second call.
    const odb::WaypointId_t first = mAdventure->AddPhoto(L"P", At(0, 0), source, L"view");
    const odb::WaypointId_t second = mAdventure->AddPhoto(L"P", At(0, 0), source, L"view");
    const std::wstring photos = mAdventure->PhotosFolderPath();
    // The folder path ends in a slash, so file names can be appended to it as they are.
    EXPECT_EQ(photos, mFolder.W("trip.adb") + L"/Photos/");
    const odb::Waypoint_t& one = Stored(first);
    const odb::Waypoint_t& two = Stored(second);
    EXPECT_EQ(one.PhotoPath(), photos + L"IMG_0001.JPG");
    EXPECT_NE(two.PhotoPath(), one.PhotoPath());
    // The unique name is made without growing: IMG_0001.JPG has 12 characters and so has its
    // variant, which also keeps the extension in its original case.
    EXPECT_EQ(two.PhotoPath().size(), one.PhotoPath().size());
    EXPECT_EQ(two.PhotoPath().substr(two.PhotoPath().size() - 4), L".JPG");
    EXPECT_TRUE(fs::exists(glo::Utf8(two.PhotoPath())));
    EXPECT_EQ(first.Type().Value(), Type::GeotaggedPhoto);
    EXPECT_EQ(one.Symbol(), 48);
    EXPECT_EQ(one.DisplayMode(), 3);
    EXPECT_FALSE(one.Altitude().IsKnown());
    EXPECT_EQ(one.Description(), L"view");
    // An assertion, because the next line reads the value. AddPhoto is given no time, so the one
    // expected has to come with the photo file.
    ASSERT_TRUE(one.CreationTime().IsKnown());
    EXPECT_EQ(one.CreationTime().Value().Get(), DefaultCaptureTime().Get());

    // A name of 60 bytes of UTF-8 is cut to 45 with its extension.
    const std::string longName = std::string(28, 'a') + "\xc3\xa9\xc3\xa9" + std::string(24, 'b') +
                                 ".jpg"; // 28 + 4 + 24 + 4 = 60 bytes
    // The limit counts bytes, not characters: the name has 58 characters, but the two accented
    // letters take two bytes each, which makes 60. The extension has to survive the cut.
    const odb::WaypointId_t cut =
        mAdventure->AddPhoto(L"Long", At(0, 0), WriteJpeg(mFolder.Path(longName)), L"");
    const std::string copied = fs::path(glo::Utf8(Stored(cut).PhotoPath())).filename().string();
    EXPECT_LE(copied.size(), 45u);
    EXPECT_EQ(copied.substr(copied.size() - 4), ".jpg");

    // Only a regular file is copied, opened without following a link: a record may name any
    // file, and the package may be published.
    const std::wstring secret = mFolder.Write("secret/key.jpg", "secret");
    // The link has a photo's extension and its target exists, so being a link is the only thing
    // that can keep it from being copied.
    fs::create_symlink(glo::Utf8(secret), mFolder.Path("camera/linked.jpg"));
    const std::wstring linked = mFolder.W("camera/linked.jpg");
    const odb::WaypointId_t link = mAdventure->AddPhoto(L"Link", At(0, 0), linked, L"");
    // The waypoint is added all the same and keeps the path it was given; only the copy is left
    // out.
    EXPECT_EQ(Stored(link).PhotoPath(), linked);
    EXPECT_FALSE(fs::exists(glo::Utf8(photos + L"linked.jpg")));

    // A photo that is not there is added with the path it was given.
    const std::wstring missing = mFolder.W("camera/gone.jpg");
    const odb::WaypointId_t gone = mAdventure->AddPhoto(L"Gone", At(0, 0), missing, L"");
    EXPECT_EQ(Stored(gone).PhotoPath(), missing);
    // Without a file there is nothing to take a time from, so it stays unknown instead of becoming
    // zero.
    EXPECT_FALSE(Stored(gone).CreationTime().IsKnown());
}

TEST_F(AdventureItems, RoutesComeInWithTheirWaypointsFollowingRenamedOnes)
{
    auto source = EmptyDatabase();
    source->wpt_insert(WaypointKey(L"A"), WaypointAt(At(0, 0)));
    source->wpt_insert(WaypointKey(L"B"), WaypointAt(At(0, 1000)));
    // The adventure holds another waypoint named B.
    Db().wpt_insert(WaypointKey(L"B"), WaypointAt(At(500, 500)));
    // A route through A and B names its waypoints by key only. Their records come from the source
    // database, which is why AddRoute is given that as well.
    const odb::Route_t route = RouteThrough({WaypointKey(L"A"), WaypointKey(L"B")});

    mAdventure->AddRoute(RouteKey(L"Walk"), route, *source);
    const auto stored = Db().rte_find(RouteKey(L"Walk"));
    ASSERT_NE(stored, Db().rte_end());
    std::vector<std::wstring> vias;
    // The names are gathered from the stored route, since the route passed in still says B.
    for (auto via = stored->second.via_begin(); via != stored->second.via_end(); ++via)
        vias.push_back(via->WaypointId().Name());
    ASSERT_EQ(vias.size(), 2u);
    EXPECT_EQ(vias[0], L"A");
    EXPECT_NE(vias[1], L"B");
    // The via leads to the waypoint brought in from the source at (0, 1000), under its new name,
    // while the adventure's own B stays at (500, 500).
    EXPECT_TRUE(Stored(WaypointKey(vias[1])).Position() == At(0, 1000));
    EXPECT_TRUE(Stored(WaypointKey(L"B")).Position() == At(500, 500));
    EXPECT_TRUE(mAdventure->Dirty());

    // The second form names an automatically named route and hands the name back.
    source->wpt_insert(WaypointKey(L"C"), WaypointAt(At(0, 2000)));
    // Not const, because AddRoute writes the name it makes into this id. The name is built from
    // the first and last via, here "A to C".
    odb::RouteId_t automatic(odb::Name_t(L""), true);
    mAdventure->AddRoute(automatic, RouteThrough({WaypointKey(L"A"), WaypointKey(L"C")}), *source);
    EXPECT_EQ(automatic.Name(), L"A to C");
    EXPECT_NE(Db().rte_find(automatic), Db().rte_end());

    // A via the source lacks: nothing comes in.
    const std::size_t waypoints = Db().wpt_size();
    // A is found in the source and only the second via is missing, so the unchanged count below
    // shows that no part of the route is left behind.
    EXPECT_THROW(mAdventure->AddRoute(RouteKey(L"Lost"),
                                      RouteThrough({WaypointKey(L"A"), WaypointKey(L"Nowhere")}),
                                      *source),
                 odb::KeyNotFound_t);
    EXPECT_EQ(Db().wpt_size(), waypoints);
    EXPECT_EQ(Db().rte_find(RouteKey(L"Lost")), Db().rte_end());
}

TEST_F(AdventureItems, OverlayFilesEndInThePackageAlsoUnderATakenKey)
{
    const std::wstring root = mAdventure->RootFolderPath();
    // Files in the application's temporary folder, as an import leaves them.
    const fs::path temp = fs::path(glo::Utf8(win::AppTempPath())) / "adv-items-test";
    // Clears what an interrupted earlier run may have left in this fixed folder.
    fs::remove_all(temp);
    // The image has to be saved first: an ofstream makes no folders, so "trip" must exist before
    // doc.kml is opened in it.
    odb::test::SaveImage(temp / "trip" / "img.png", 4, 4);
    std::ofstream(temp / "trip" / "doc.kml") << "kml";
    std::ofstream(temp / "a.jnx") << "jnx";
    const odb::GroundOverlayMap_t govls{
        {odb::KmlGroundOverlayId_t("g"),
         GovlOfFile(glo::FromUtf8((temp / "trip" / "doc.kml").string()),
                    glo::FromUtf8((temp / "trip" / "img.png").string()))}};
    const odb::KmlOverlayData_t kml =
        KovlInFolder(govls, glo::FromUtf8((temp / "trip").string()) + L"/");
    // Takes both keys beforehand with records whose paths lie in the package. No file is written
    // for Tiles.jnx, which is why the loop over the JNX overlays passes that entry by.
    Db().kovl_insert(odb::test::K(L"Map"), KovlInFolder({}, root), {});
    Db().jovl_insert(odb::test::J(L"Tiles"), JovlOfFile(root + L"JnxFiles/Tiles.jnx"));

    mAdventure->AddKmlOverlayData(odb::test::K(L"Map"), kml, govls);
    mAdventure->AddJnxOverlayData(odb::test::J(L"Tiles"),
                                  JovlOfFile(glo::FromUtf8((temp / "a.jnx").string())));

    ASSERT_EQ(Db().kovl_size(), 2u);
    ASSERT_EQ(Db().jovl_size(), 2u);
    // Searching backwards from position 0 can match only at the start, so a result of 0 means that
    // the path begins with the package's root.
    for (auto entry = Db().kovl_begin(); entry != Db().kovl_end(); ++entry)
        EXPECT_EQ(entry->second.FolderPath().rfind(root, 0), 0u) << glo::Utf8(entry->first.Name());
    // The ground overlay keeps its key, but its image path now leads to a copy below KmlOverlays.
    const auto image = Db().govl_find(odb::KmlGroundOverlayId_t("g"));
    ASSERT_NE(image, Db().govl_end());
    EXPECT_EQ(image->second.ImagePath().rfind(root + L"KmlOverlays/", 0), 0u);
    EXPECT_TRUE(fs::exists(glo::Utf8(image->second.ImagePath())));
    for (auto entry = Db().jovl_begin(); entry != Db().jovl_end(); ++entry)
        if (entry->first.Name() != L"Tiles")
        {
            EXPECT_EQ(entry->second.JnxFilePath().Value().rfind(root + L"JnxFiles/", 0), 0u);
            EXPECT_TRUE(fs::exists(glo::Utf8(entry->second.JnxFilePath().Value())));
        }
    fs::remove_all(temp);
}

TEST_F(AdventureItems, AMergedOverlayNamingAFileOutsideTheKnownFoldersLeavesItThere)
{
    const LogTail_t log;
    // A second scratch folder, outside both the package and the application's temporary folder
    // that the test before this one imports from.
    const win::test::ScratchFolder_t user;
    const std::wstring privateFile = user.Write("private/secret.jnx", "mine");
    odb::Database_t incoming(odb::Name_t(L"In"), 32);
    incoming.jovl_insert(odb::test::J(L"Mine"), JovlOfFile(privateFile));
    mAdventure->Merge(incoming);
    const auto stored = Db().jovl_find(odb::test::J(L"Mine"));
    ASSERT_NE(stored, Db().jovl_end());
    EXPECT_EQ(stored->second.JnxFilePath().Value(), privateFile);
    // Not even the folder for JNX files is made when there is nothing to copy.
    EXPECT_FALSE(fs::exists(glo::Utf8(mAdventure->RootFolderPath() + L"JnxFiles")));
    // Skipping ends the test at once, so the checks that need no log come before it.
    if (!win::DebugServer().Enabled())
        GTEST_SKIP() << "the debug log was made before the setting was on";
    EXPECT_EQ(log.Count("Overlay file left where it is, outside the package: \"" +
                        glo::Utf8(privateFile) + "\""),
              1u);
}

TEST_F(AdventureItems, DistanceIntoAMissingMainTrackIsZeroWithOneLine)
{
    const LogTail_t log;
    // The id names a track that was never stored. The distance is then 0 and no exception is
    // thrown, and the log gets a single line.
    mAdventure->MainTrackId(TrackKey(L"Gone"));
    EXPECT_EQ(mAdventure->FindDistanceIntoMainTrack(WaypointAt(At(0, 0))), 0u);
    if (!win::DebugServer().Enabled())
        GTEST_SKIP() << "the debug log was made before the setting was on";
    EXPECT_EQ(log.Count("Log: Error: Main track Gone is not found.\n"), 1u);
}
} // namespace
