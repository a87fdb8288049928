// Links planted in the folders of an adventure's package: every folder that the package
// writes, unpacks into or deletes from is reached without following one, so that nothing
// outside the package is read, written or removed.
#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_WaypointOrder.h"
#include "ADV/tests/adv_CancelTestSupport.h"
#include "ADV/tests/adv_CustomMapTestSupport.h"
#include "ADV/tests/adv_ItemTestSupport.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "GLO/glo_Exception.h"
#include "KML/kml_Utilities.h"
#include "WIN/win_FileException.h"
#include "WIN/win_SpecialFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;
namespace fs = std::filesystem;

// Lays out a scratch folder with the package "trip.adb" and, beside it, the folder "outside" that
// planted links lead to. A test plants a link, lets the adventure act on the package and compares
// Outside() with a snapshot taken before, so a file read through the link shows in the adventure's
// results and a file written or removed shows in the snapshot.
class PackageLinks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(mFolder.Path("trip.adb"));
        mFolder.Write("outside/secret.txt", "secret");
        mFolder.Write("outside/user.kml", "user");
        WriteJpeg(mFolder.Path("outside/IMG_1.JPG"));
    }
    // A link in the package's place of the folder, to the folder outside it.
    void Plant(const std::string& folder) const
    {
        const fs::path at = mFolder.Path("trip.adb/" + folder);
        // A nested name such as "KmlOverlays/user" needs its parent as a real folder, and the link
        // can't be created while something stands in its place. If that is already a link,
        // remove_all deletes the link and not its target.
        fs::create_directories(at.parent_path());
        fs::remove_all(at);
        fs::create_directory_symlink(mFolder.Path("outside"), at);
    }
    bool IsLink(const std::string& folder) const
    {
        // is_symlink looks at the entry itself; a check that follows links would report on the
        // target instead.
        return fs::is_symlink(mFolder.Path("trip.adb/" + folder));
    }
    // The folder outside, name by name with its contents.
    std::map<std::string, std::string> Outside() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(mFolder.Path("outside")))
        {
            const std::string name = fs::relative(entry.path(), mFolder.Path("outside")).string();
            // Folders are entered as "/", so an added or removed empty folder changes the map as
            // well as a changed file does.
            files[name] = entry.is_regular_file() ? mFolder.Read("outside/" + name) : "/";
        }
        return files;
    }
    // The images lie neither in the package nor in "outside", so making one doesn't disturb the
    // comparison of Outside().
    std::wstring Jpeg(const std::string& name) const
    {
        return WriteImage(mFolder.Path("images/" + name), 8, 8);
    }
    // A photo waypoint "P" naming the path below the scratch folder.
    void InsertPhoto(const std::string& path)
    {
        odb::Waypoint_t photo = WaypointAt(At(10, 20));
        // The path is stored as given, with any ".." in it, because some cases depend on that
        // spelling.
        photo.PhotoPath(glo::FromUtf8(mFolder.Path(path).string()));
        Db().wpt_insert(WaypointKey(L"P", odb::WaypointType_t::GeotaggedPhoto), photo);
    }
    // Publishes and geotags the photos: nothing comes into the publish folder, and the photo
    // named is skipped with one line naming it at each step.
    void PublishAndGeotagNothing(const std::string& named)
    {
        mAdventure->CreatePublishFolder();
        // The log is watched from here on, so the two lines counted below are one from the
        // resampling and one from the geotagging.
        const LogTail_t log;
        mAdventure->ResamplePhotos(mNever);
        EXPECT_TRUE(PublishedFiles().empty());
        mAdventure->GeotagPhotos();
        EXPECT_EQ(log.Count(mFolder.Path(named).string()), 2U) << log.Text();
    }
    // Walks the subfolders too but keeps bare file names, so a photo published into two folders is
    // listed twice.
    std::vector<std::string> PublishedFiles() const
    {
        std::vector<std::string> files;
        for (const auto& entry :
             fs::recursive_directory_iterator(fs::path(glo::Utf8(mAdventure->PublishFolderPath()))))
            if (!entry.is_directory())
                files.push_back(entry.path().filename().string());
        return files;
    }

    win::test::ScratchFolder_t mFolder;
    // Declared after mFolder because its initializer uses it; members are destroyed in reverse, so
    // the adventure goes before its folder.
    std::unique_ptr<adv::Adventure_t> mAdventure = PackagedAdventure(mFolder);
    // Looks up the current adventure at each call. A reference kept across a replacement of
    // mAdventure would dangle.
    odb::Database_t& Db() { return mAdventure->Database(); }
    const CancelAt_t mNever;
};

TEST_F(PackageLinks, NoFolderOfThePackageLeadsOutOfItThroughALink)
{
    // One situation: the folder to replace by a link, empty for none, and the steps with their own
    // expectations. What holds for all cases, an unchanged outside folder, is checked by the loop.
    struct Case_t
    {
        const char* name;
        std::string planted;
        std::function<void()> act;
    };
    // The lambdas capture by reference, so they work on the adventure that the loop creates for
    // their case, not on the one that exists here.
    const Case_t cases[] = {
        {"publishing replaces a linked publish folder by one of its own", "Publish",
         [&]
         {
             InsertCustomMap(Db(), L"Trail", {Jpeg("a.jpg")});
             mAdventure->CreatePublishFolder();
             EXPECT_FALSE(IsLink("Publish"));
             EXPECT_TRUE(mAdventure->CreatePublishKmls(mNever).empty());
             mAdventure->CreatePublishMetadata(adv::WaypointOrder_t(), mNever);
             EXPECT_TRUE(fs::exists(mFolder.Path("trip.adb/Publish/Trail.kmz")));
             // The metadata is read back as an adventure of its own, to see what was listed and
             // not just that a file was written.
             const adv::Adventure_t written(
                 glo::FromUtf8(mFolder.Path("trip.adb/Publish/metadata.adv").string()));
             EXPECT_EQ(written.DeviceUserDataFiles(),
                       (adv::Adventure_t::UserDataFiles_t{{L"CustomMaps", L"Trail.kmz"}}));
         }},
        {"a linked file in the publish folder is not listed for upload", "",
         [&]
         {
             // Creates the real folder first, since the file link is placed inside it.
             mAdventure->CreatePublishFolder();
             fs::create_symlink(mFolder.Path("outside/secret.txt"),
                                mFolder.Path("trip.adb/Publish/secret.txt"));
             mAdventure->CreatePublishMetadata(adv::WaypointOrder_t(), mNever);
             const adv::Adventure_t written(
                 glo::FromUtf8(mFolder.Path("trip.adb/Publish/metadata.adv").string()));
             EXPECT_TRUE(written.DeviceUserDataFiles().empty());
         }},
        {"the publish files refuse a linked publish folder", "Publish",
         [&]
         {
             // The photo lies in the package's own photos folder, so the linked publish folder is
             // what stops the resampling. CreatePublishFolder is not called, as it would replace
             // the link.
             Db().wpt_insert(WaypointKey(L"P", odb::WaypointType_t::GeotaggedPhoto),
                             [&]
                             {
                                 odb::Waypoint_t photo = WaypointAt(At(0, 0));
                                 photo.PhotoPath(
                                     WriteImage(mFolder.Path("trip.adb/Photos/p.jpg"), 8, 8));
                                 return photo;
                             }());
             // The three steps report the link differently: the resampling as a failed write, the
             // metadata as a refused link, and the KMLs by returning the name of the map that
             // failed, where success returns an empty list.
             EXPECT_THROW(mAdventure->ResamplePhotos(mNever), adv::FailedWrite_t);
             EXPECT_THROW(mAdventure->CreatePublishMetadata(adv::WaypointOrder_t(), mNever),
                          win::LinkRefused_t);
             InsertCustomMap(Db(), L"Trail", {Jpeg("a.jpg")});
             EXPECT_EQ(mAdventure->CreatePublishKmls(mNever), std::vector<std::wstring>{L"Trail"});
         }},
        {"removing the publish folder removes only the link", "Publish",
         [&]
         {
             mAdventure->RemovePublishFolder();
             // symlink_status doesn't follow the link, so this tells whether the link itself is
             // gone; the loop then checks that its target is still whole.
             EXPECT_FALSE(fs::exists(fs::symlink_status(mFolder.Path("trip.adb/Publish"))));
         }},
        {"the KMZ import refuses a linked overlay folder", "KmlOverlays",
         [&]
         {
             kml::WriteKmzFile(L"user",
                               {{odb::KmlGroundOverlayId_t("g"), GroundOverlayOf(Jpeg("m.jpg"))}},
                               mAdventure->RootFolderPath() + L"user.kmz");
             EXPECT_THROW(mAdventure->UpdateDatabaseFromKmzFiles(), win::LinkRefused_t);
             // The refusal comes before anything of the archive reaches the database.
             EXPECT_TRUE(Db().empty());
         }},
        {"the KMZ import refuses a linked folder of the archive's name", "KmlOverlays/user",
         [&]
         {
             // Here KmlOverlays is a real folder and the link sits one level down, under the
             // archive's name "user", so checking the top folder alone would not be enough.
             kml::WriteKmzFile(L"user",
                               {{odb::KmlGroundOverlayId_t("g"), GroundOverlayOf(Jpeg("m.jpg"))}},
                               mAdventure->RootFolderPath() + L"user.kmz");
             EXPECT_THROW(mAdventure->UpdateDatabaseFromKmzFiles(), win::LinkRefused_t);
         }},
        {"a video's thumbnail is not fetched into a linked folder", "VideoThumbnails",
         [&]
         {
             mFolder.Write(
                 "trip.adb/adventure.gpx",
                 "<?xml version=\"1.0\"?><gpx xmlns=\"http://www.topografix.com/GPX/1/1\" "
                 "version=\"1.1\" creator=\"t\"><wpt lat=\"1\" lon=\"3\"><name>Clip</name>"
                 "<link href=\"https://main.example/watch?v=abc\"/><type>video</type>"
                 "</wpt></gpx>");
             // The whole GPX read fails, not just the thumbnail of this waypoint.
             EXPECT_THROW(mAdventure->UpdateDatabaseFromGpxFile(), adv::FailedRead_t);
         }},
        {"the GPX read takes no photo through a linked photos folder", "Photos",
         [&]
         {
             // "outside" holds a real IMG_1.JPG, so following the link would find a readable
             // photo. The missing time and thumbnail below therefore show that it was not opened,
             // while the waypoint and its path are kept.
             mFolder.Write(
                 "trip.adb/adventure.gpx",
                 "<?xml version=\"1.0\"?><gpx xmlns=\"http://www.topografix.com/GPX/1/1\" "
                 "version=\"1.1\" creator=\"t\"><wpt lat=\"1\" lon=\"2\"><name>P</name>"
                 "<link href=\"IMG_1.JPG\"/><type>photo</type></wpt></gpx>");
             const LogTail_t log;
             mAdventure->UpdateDatabaseFromGpxFile();
             const auto photo =
                 Db().wpt_find(WaypointKey(L"P", odb::WaypointType_t::GeotaggedPhoto));
             ASSERT_NE(photo, Db().wpt_end());
             EXPECT_EQ(photo->second.PhotoPath(), mFolder.W("trip.adb/Photos/IMG_1.JPG"));
             EXPECT_FALSE(photo->second.CreationTime().IsKnown());
             EXPECT_FALSE(photo->second.Thumbnail().HasImage());
             EXPECT_EQ(log.Count(mFolder.Path("trip.adb/Photos/IMG_1.JPG").string()), 1U)
                 << log.Text();
         }},
        {"no photo is published or geotagged through a linked photos folder", "Photos",
         [&]
         {
             InsertPhoto("trip.adb/Photos/IMG_1.JPG");
             PublishAndGeotagNothing("trip.adb/Photos/IMG_1.JPG");
         }},
        {"nor through a linked folder below it", "Photos/sub",
         [&]
         {
             InsertPhoto("trip.adb/Photos/sub/IMG_1.JPG");
             PublishAndGeotagNothing("trip.adb/Photos/sub/IMG_1.JPG");
         }},
        {"a photo the database file names outside the package is kept but not used", "",
         [&]
         {
             InsertPhoto("outside/IMG_1.JPG");
             mAdventure->WriteDatabaseFile();
             // A second adventure on the same folder, so that the waypoint found below comes from
             // the database file and not from memory.
             mAdventure = PackagedAdventure(mFolder);
             mAdventure->ReadDatabaseFile();
             const auto photo =
                 Db().wpt_find(WaypointKey(L"P", odb::WaypointType_t::GeotaggedPhoto));
             ASSERT_NE(photo, Db().wpt_end());
             EXPECT_EQ(photo->second.PhotoPath(), mFolder.W("outside/IMG_1.JPG"));
             PublishAndGeotagNothing("outside/IMG_1.JPG");
         }},
        {"a photo path climbing out of the photos folder", "",
         [&]
         {
             // The path starts in the photos folder, but its two ".." lead up through trip.adb to
             // the scratch folder and from there into "outside". Comparing the start of the text
             // alone would accept it.
             InsertPhoto("trip.adb/Photos/../../outside/IMG_1.JPG");
             PublishAndGeotagNothing("trip.adb/Photos/../../outside/IMG_1.JPG");
         }},
        {"a video's thumbnail named outside the package is not read", "",
         [&]
         {
             // A waypoint already in the database with the same video address as the GPX file's
             // "Clip" but another name, and a thumbnail path outside the package. Clip must take
             // over neither that path nor the image.
             odb::Waypoint_t held = WaypointAt(At(0, 0));
             held.VideoUrl(L"https://v.example/a");
             held.PhotoPath(mFolder.W("outside/IMG_1.JPG"));
             Db().wpt_insert(WaypointKey(L"Held", odb::WaypointType_t::Video), held);
             mFolder.Write(
                 "trip.adb/adventure.gpx",
                 "<?xml version=\"1.0\"?><gpx xmlns=\"http://www.topografix.com/GPX/1/1\" "
                 "version=\"1.1\" creator=\"t\"><wpt lat=\"1\" lon=\"3\"><name>Clip</name>"
                 "<link href=\"https://v.example/a\"/><type>video</type></wpt></gpx>");
             mAdventure->UpdateDatabaseFromGpxFile();
             const auto clip = Db().wpt_find(WaypointKey(L"Clip", odb::WaypointType_t::Video));
             ASSERT_NE(clip, Db().wpt_end());
             EXPECT_TRUE(clip->second.PhotoPath().empty());
             EXPECT_FALSE(clip->second.Thumbnail().HasImage());
         }},
        {"a photo is not copied into a linked photos folder", "Photos",
         [&]
         {
             const std::wstring photo = Jpeg("p.jpg");
             const odb::WaypointId_t key = mAdventure->AddPhoto(L"P", At(0, 0), photo, L"");
             // Adding still succeeds: the waypoint names the original file, as no copy was made.
             EXPECT_EQ(Db().wpt_find(key)->second.PhotoPath(), photo);
         }},
        {"the database's side files refuse a linked folder", "TrackSegments",
         [&]
         {
             odb::Track_t track;
             track.push_back(odb::Trackpoint_t(At(0, 0)));
             track.push_back(odb::Trackpoint_t(At(0, 1000)));
             Db().trk_insert(TrackKey(L"T"), track);
             EXPECT_THROW(mAdventure->WriteDatabaseFile(), adv::FailedWrite_t);
             // Removes the link and not its target. The write that now succeeds shows that the
             // link caused the failure, and leaves a database file whose side files the read then
             // looks for behind the new link.
             fs::remove(mFolder.Path("trip.adb/TrackSegments"));
             mAdventure->WriteDatabaseFile();
             Plant("TrackSegments");
             EXPECT_THROW(mAdventure->ReadDatabaseFile(), adv::FailedRead_t);
         }},
        {"an overlay file is not moved into a linked imagery folder", "JnxFiles",
         [&]
         {
             const fs::path file = fs::path(glo::Utf8(win::AppTempPath())) / "adv-links.jnx";
             // The temporary stream closes at the end of the statement, so the file is complete
             // before it is handed over.
             std::ofstream(file) << "jnx";
             mAdventure->AddJnxOverlayData(odb::test::J(L"Tiles"),
                                           JovlOfFile(glo::FromUtf8(file.string())));
             EXPECT_TRUE(fs::exists(file));
             // The file lies in the application's temporary folder, not in the scratch folder, so
             // it is deleted here.
             fs::remove(file);
         }},
    };
    // Taken once before the loop: no case may change the folder, so the same snapshot serves them
    // all.
    const std::map<std::string, std::string> outside = Outside();
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets an empty package and a new adventure, so no link, file or waypoint
        // carries over. Deleting the package removes links in it without touching their targets.
        fs::remove_all(mFolder.Path("trip.adb"));
        fs::create_directories(mFolder.Path("trip.adb"));
        mAdventure = PackagedAdventure(mFolder);
        if (!c.planted.empty())
            Plant(c.planted);
        c.act();
        EXPECT_EQ(Outside(), outside);
    }
}

// First shows that the cache works as a real folder, then that the same photo is skipped once the
// cache is a link; without the first half, the skipping could have another cause.
TEST_F(PackageLinks, AnAdventureMadeFromAnIdReachesItsSharedPhotoCacheOnlyWithoutALink)
{
    // Its photos lie in the cache beside the folder of the packages.
    mAdventure = std::make_unique<adv::Adventure_t>("trip", mFolder.W("shared/packages/trip.adb"));
    const std::string name = "Gipfel-\u00fc\u6771.JPG";
    const std::wstring cached = WriteJpeg(mFolder.Path("shared/photos-cache/" + name));
    // A photo of the same name waits behind the later link, so the path still leads to a real
    // file.
    WriteJpeg(mFolder.Path("outside/" + name));
    const std::string before = FileBytes(cached);
    InsertPhoto("shared/photos-cache/" + name);
    mAdventure->CreatePublishFolder();
    mAdventure->ResamplePhotos(mNever);
    // The name appears twice because the photo is published into two folders, whose names
    // PublishedFiles drops.
    EXPECT_EQ(PublishedFiles(), (std::vector<std::string>{name, name}));
    mAdventure->GeotagPhotos();
    // Geotagging rewrites the cached file itself, which is why following a link here would alter a
    // file elsewhere.
    EXPECT_NE(FileBytes(cached), before);

    // Taken after the extra photo was written to "outside", so that photo belongs to the expected
    // state.
    const std::map<std::string, std::string> outside = Outside();
    fs::remove_all(mFolder.Path("shared/photos-cache"));
    // Made by hand, since Plant places links below trip.adb and the cache lies outside the
    // package.
    fs::create_directory_symlink(mFolder.Path("outside"), mFolder.Path("shared/photos-cache"));
    PublishAndGeotagNothing("shared/photos-cache/" + name);
    EXPECT_EQ(Outside(), outside);
}
} // namespace
