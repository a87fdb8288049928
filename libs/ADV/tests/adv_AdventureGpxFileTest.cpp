// The package's GPX file read back into the adventure, from hand-written GPX 1.1 files.
#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "ADV/tests/adv_ItemTestSupport.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "TST/tst_HttpServer.h"
#include "VID/tests/vid_TestSettings.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;
namespace fs = std::filesystem;
using Type = odb::WaypointType_t;

std::string Gpx(const std::string& body)
{
    // The default namespace on the root covers every element of the body, so the fragments below
    // can be written without prefixes.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"t\">" +
           body + "</gpx>";
}

const std::string gcPhoto = "<wpt lat=\"1\" lon=\"2\"><name>Summit</name>"
                            "<link href=\"IMG_1.JPG\"/><type>photo</type></wpt>";
// Carries two links, to show which of them becomes the video's address.
const std::string gcVideo = "<wpt lat=\"1\" lon=\"3\"><name>Clip</name>"
                            "<link href=\"https://v.example/a\"/>"
                            "<link href=\"https://v.example/b\"/><type>video</type></wpt>";
const std::string gcRoute = "<rte><name>Way</name><rtept lat=\"5\" lon=\"5\"><name>Via1</name>"
                            "</rtept><rtept lat=\"6\" lon=\"6\"><name>Via2</name></rtept></rte>";
const std::string gcTrack = "<trk><name>Walk</name><trkseg><trkpt lat=\"1\" lon=\"2\"/>"
                            "<trkpt lat=\"1.001\" lon=\"2.001\"/></trkseg></trk>";

// Each test writes trip.adb/adventure.gpx, has the adventure read it and then looks at the
// database, the folder on disk and the number of update notices.
class GpxFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(mFolder.Path("trip.adb/Photos"));
        mAdventure->Attach(mNotices);
    }
    // mNotices is declared last and so destroyed first. Without the detach, the adventure would
    // for a moment hold a recorder that no longer exists.
    void TearDown() override { mAdventure->Detach(mNotices); }
    void WriteGpx(const std::string& body) const
    {
        mFolder.Write("trip.adb/adventure.gpx", Gpx(body));
    }
    // Gives a pointer into the adventure's database, or null when there is no such waypoint, so
    // tests check for null before they read through it.
    const odb::Waypoint_t* Find(const std::wstring& name, Type::Type_t type) const
    {
        const auto found = mAdventure->Database().wpt_find(WaypointKey(name, type));
        return found == mAdventure->Database().wpt_end() ? nullptr : &found->second;
    }
    std::size_t Waypoints() const
    {
        return static_cast<std::size_t>(
            std::distance(mAdventure->Database().wpt_begin(), mAdventure->Database().wpt_end()));
    }

    win::test::ScratchFolder_t mFolder;
    std::unique_ptr<adv::Adventure_t> mAdventure = PackagedAdventure(mFolder);
    NoticeRecorder_t mNotices;
};

TEST_F(GpxFile, WithoutTheFileNothingHappens)
{
    mAdventure->UpdateDatabaseFromGpxFile();
    EXPECT_EQ(Waypoints(), 0U);
    EXPECT_EQ(mNotices.mDatabaseUpdates, 0);
}

TEST_F(GpxFile, PhotosPointIntoThePhotoFolderAndVideosTakeTheirFirstLink)
{
    WriteJpeg(mFolder.Path("trip.adb/Photos/IMG_1.JPG"));
    WriteGpx(gcPhoto + gcVideo + gcRoute + gcTrack);
    mAdventure->UpdateDatabaseFromGpxFile();

    const odb::Waypoint_t* photo = Find(L"Summit", Type::GeotaggedPhoto);
    ASSERT_NE(photo, nullptr);
    // The file names only "IMG_1.JPG"; the stored path is that name inside the package's photo
    // folder.
    EXPECT_EQ(photo->PhotoPath(), mFolder.W("trip.adb/Photos/IMG_1.JPG"));
    ASSERT_TRUE(photo->CreationTime().IsKnown());
    // The waypoint in the GPX text has no time element, so the time can only come from the picture
    // itself.
    EXPECT_EQ(photo->CreationTime().Value().Get(), DefaultCaptureTime().Get());

    const odb::Waypoint_t* video = Find(L"Clip", Type::Video);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->VideoUrl(), L"https://v.example/a");
    EXPECT_TRUE(video->Links().Vector().empty());

    // The route and its vias stay out; the track comes in.
    EXPECT_TRUE(mAdventure->Database().rte_empty());
    // Summit and Clip. Taking the route's points Via1 and Via2 as waypoints would make four.
    EXPECT_EQ(Waypoints(), 2U);
    EXPECT_NE(mAdventure->Database().trk_find(TrackKey(L"Walk")), mAdventure->Database().trk_end());
    EXPECT_GT(mNotices.mDatabaseUpdates, 0);

    // Reading the same file again must recognise what is already there and not add second copies.
    mAdventure->UpdateDatabaseFromGpxFile();
    EXPECT_EQ(Waypoints(), 2U);
    EXPECT_EQ(std::distance(mAdventure->Database().trk_begin(), mAdventure->Database().trk_end()),
              1);
}

TEST_F(GpxFile, APhotoWithoutItsFileHasNoCreationTime)
{
    WriteGpx("<wpt lat=\"1\" lon=\"2\"><time>2020-01-01T00:00:00Z</time><name>Lost</name>"
             "<link href=\"/elsewhere/gone.jpg\"/><type>photo</type></wpt>");
    mAdventure->UpdateDatabaseFromGpxFile();
    const odb::Waypoint_t* photo = Find(L"Lost", Type::GeotaggedPhoto);
    ASSERT_NE(photo, nullptr);
    // Only the last part of the link, gone.jpg, is kept; its folder is dropped. The time element
    // is not used in place of the missing picture's own time either.
    EXPECT_EQ(photo->PhotoPath(), mFolder.W("trip.adb/Photos/gone.jpg"));
    EXPECT_FALSE(photo->CreationTime().IsKnown());
}

TEST_F(GpxFile, ADamagedFileIsAFailedReadThatChangesNothing)
{
    // Three kinds of damage: a file cut off in the middle of its waypoint, text that is no XML at
    // all, and well-formed XML whose root belongs to GPX 1.0.
    for (const std::string& bytes :
         {Gpx(gcPhoto).substr(0, 150), std::string("not xml"),
          std::string("<gpx xmlns=\"http://www.topografix.com/GPX/1/0\" version=\"1.0\"/>")})
    {
        SCOPED_TRACE(bytes);
        mFolder.Write("trip.adb/adventure.gpx", bytes);
        EXPECT_THROW(mAdventure->UpdateDatabaseFromGpxFile(), adv::FailedRead_t);
        // The cut file breaks off after the waypoint has begun, so nothing read before the error
        // may stay in the database.
        EXPECT_EQ(Waypoints(), 0U);
        EXPECT_EQ(mNotices.mDatabaseUpdates, 0);
    }
}
std::string Jpeg()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(0x336699);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    // The size is passed along because JPEG data contains zero bytes, at which a plain C string
    // would end.
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

const std::string gcSiteVideo = "<wpt lat=\"1\" lon=\"4\"><name>Site</name>"
                                "<link href=\"https://main.example/watch?v=abc\"/>"
                                "<type>video</type></wpt>";

std::vector<fs::path> Thumbnails(const fs::path& folder)
{
    std::vector<fs::path> files;
    // A directory iterator throws on a folder that does not exist, so a missing folder is answered
    // with an empty list.
    if (fs::exists(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            files.push_back(entry.path());
    return files;
}

TEST_F(GpxFile, AVideoGetsItsThumbnailFromTheSiteOverVerifiedHttps)
{
    const tst::TestCertificates_t trusted = tst::TestCertificates_t::Make(false);
    tst::HttpServer_t server({{200, {}, Jpeg()}}, trusted);
    const vid::test::VideoSettings_t settings(server.Port(), trusted.mCaCertificate);
    WriteGpx(gcSiteVideo);
    mAdventure->UpdateDatabaseFromGpxFile();

    ASSERT_EQ(server.Requests().size(), 1U);
    // The "abc" comes from the v parameter of the video's address.
    EXPECT_EQ(server.Requests().front().mTarget, "/vi/abc/default.jpg");
    const auto files = Thumbnails(mFolder.Path("trip.adb/VideoThumbnails"));
    ASSERT_EQ(files.size(), 1U);
    EXPECT_EQ(files.front().extension(), ".jpg");
    EXPECT_GE(files.front().stem().string().size(), 32U) << files.front();
    const odb::Waypoint_t* video = Find(L"Site", Type::Video);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->DisplayMode(), 3);
    // The waypoint points at the very file that was written to the folder.
    EXPECT_EQ(video->PhotoPath(), glo::FromUtf8(files.front().string()));
    EXPECT_TRUE(video->Thumbnail().HasImage());

    // Again: the held thumbnail serves, nothing is fetched or added.
    mAdventure->UpdateDatabaseFromGpxFile();
    EXPECT_EQ(Waypoints(), 1U);
    EXPECT_EQ(server.Requests().size(), 1U);
    EXPECT_EQ(Thumbnails(mFolder.Path("trip.adb/VideoThumbnails")).size(), 1U);
}

TEST_F(GpxFile, OneReadFetchesABoundedNumberOfThumbnailsAndOnePerAddress)
{
    const tst::TestCertificates_t trusted = tst::TestCertificates_t::Make(false);
    // More answers than could be needed: without a bound the two reads would ask for 1 + 70 = 71,
    // so the count below is not held down by the server running out.
    tst::HttpServer_t server(std::vector<tst::HttpAnswer_t>(80, {200, {}, Jpeg()}), trusted);
    const vid::test::VideoSettings_t settings(server.Port(), trusted.mCaCertificate);
    const auto video = [](int name, int id)
    {
        return "<wpt lat=\"1\" lon=\"4\"><name>V" + std::to_string(name) +
               "</name><link href=\"https://main.example/watch?v=id" + std::to_string(id) +
               "\"/><type>video</type></wpt>";
    };
    // Two waypoints with different names but the same video id: one request serves both, and they
    // share one file.
    WriteGpx(video(1, 1) + video(2, 1));
    mAdventure->UpdateDatabaseFromGpxFile();
    EXPECT_EQ(server.Requests().size(), 1U);
    EXPECT_EQ(Find(L"V1", Type::Video)->PhotoPath(), Find(L"V2", Type::Video)->PhotoPath());

    std::string many;
    // From 100 up to 169 makes 70 videos, each with an id of its own.
    for (int i = 100; i < 170; ++i)
        many += video(i, i);
    WriteGpx(many);
    mAdventure->UpdateDatabaseFromGpxFile();
    // The fifty that the bound lets through; the rest have no thumbnail.
    EXPECT_EQ(server.Requests().size(), 51U);
    // One file from the first read and fifty from the second.
    EXPECT_EQ(Thumbnails(mFolder.Path("trip.adb/VideoThumbnails")).size(), 51U);
    // The second file no longer lists V1 and V2, yet they stay: 2 + 70. Videos beyond the bound
    // are stored too, only without a picture.
    EXPECT_EQ(Waypoints(), 72U);
}

TEST_F(GpxFile, AFailedOrUntrustedThumbnailLeavesNoFile)
{
    const tst::TestCertificates_t trusted = tst::TestCertificates_t::Make(false);
    const tst::TestCertificates_t selfSigned = tst::TestCertificates_t::Make(true);
    for (const auto* certificates : {&trusted, &selfSigned})
    {
        // The trusted server answers 404 and the self-signed one 200. Both send a proper JPEG, so
        // the status or the certificate alone has to make the fetch fail.
        tst::HttpServer_t server({{certificates == &trusted ? 404 : 200, {}, Jpeg()}},
                                 *certificates);
        // The same authority is set in both rounds, and it does not vouch for the self-signed
        // server.
        const vid::test::VideoSettings_t settings(server.Port(), trusted.mCaCertificate);
        WriteGpx(gcSiteVideo);
        mAdventure->UpdateDatabaseFromGpxFile();
        EXPECT_TRUE(Thumbnails(mFolder.Path("trip.adb/VideoThumbnails")).empty());
        const odb::Waypoint_t* video = Find(L"Site", Type::Video);
        ASSERT_NE(video, nullptr);
        EXPECT_TRUE(video->PhotoPath().empty());
        EXPECT_FALSE(video->Thumbnail().HasImage());
        // A missing thumbnail does not cost the video its address.
        EXPECT_EQ(video->VideoUrl(), L"https://main.example/watch?v=abc");
    }
}
} // namespace
