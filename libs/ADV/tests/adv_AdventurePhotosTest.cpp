// Photos made ready for publishing (copies, web previews, their names in the publish GPX
// file), photos geotagged from their waypoints, and the main track's elevations.
#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_PublishPhotoNames.h"
#include "ADV/adv_WaypointOrder.h"
#include "ADV/tests/adv_CancelTestSupport.h"
#include "ADV/tests/adv_CustomMapTestSupport.h"
#include "ADV/tests/adv_ItemTestSupport.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "GDI/gdi_CoreGraphicsImage.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "GPXEX/gpxex_DocumentFactory.h"
#include "MAP/map_MapCache.h"
#include "MPL/factory/mpl_MapFactory.h"
#include "TDB/tdb_ProductDir.h"
#include "XIF/xif_Exception.h"
#include "XIF/xif_Image.h"

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;
namespace fs = std::filesystem;
using Type = odb::WaypointType_t;

// QImageReader gives an invalid size for a file that is missing or no image, so a comparison with
// the expected size fails without a check of its own.
QSize SizeOf(const fs::path& path)
{
    return QImageReader(QString::fromStdString(path.string())).size();
}

// Blue, with a red block at the top left corner, as a JPEG.
std::wstring WriteMarkedPhoto(const fs::path& path, int width, int height, QRect red)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The painter is a temporary that ends with this statement. It must be finished before the
    // image is saved.
    QPainter(&image).fillRect(red, Qt::red);
    fs::create_directories(path.parent_path());
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that has a result.
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "JPG"));
    return glo::FromUtf8(path.string());
}

bool IsRed(const fs::path& path, int x, int y)
{
    const QColor colour = QImage(QString::fromStdString(path.string())).pixelColor(x, y);
    // Compared with thresholds, since JPEG is lossy and does not return pure red or blue. An
    // unreadable file also answers false, so the size is checked before.
    return colour.red() > 128 && colour.blue() < 128;
}

// Leaves out folders, so the list for Publish does not contain its WebPreview subfolder. As a set
// it does not depend on the order in which the folder is read.
std::set<std::string> Names(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file())
            names.insert(entry.path().filename().string());
    return names;
}

// A 40 x 30 JPEG whose EXIF block has a GPS latitude of two rationals instead of three.
std::wstring WriteJpegWithMalformedLatitude(const fs::path& path)
{
    // Starts from an intact JPEG and adds only the EXIF block, so that the picture itself can
    // still be decoded.
    const std::wstring written = WriteImage(path, 40, 30);
    std::string jpeg = FileBytes(written);
    // The length is given because the text contains zero bytes, at which a plain literal would
    // end. The same goes for the other literals with zeros below.
    std::string tiff = std::string("II\x2a\x00\x08\x00\x00\x00", 8);
    const auto le16 = [&](std::uint16_t v) { tiff += {char(v & 0xff), char(v >> 8)}; };
    const auto le32 = [&](std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            tiff += char((v >> (8 * i)) & 0xff);
    };
    // IFD0: the GPS IFD at 26; the GPS IFD: the references inline, the rationals at 80 and 96.
    le16(1), le16(0x8825), le16(4), le32(1), le32(26), le32(0);
    // The offsets follow from the sizes: 8 bytes of header and 18 for IFD0 (2 + 12 + 4) give 26;
    // the GPS IFD takes 2 + 4 x 12 + 4 = 54 and ends at 80; two rationals of 8 bytes end at 96.
    // Adding an entry shifts all that follow.
    le16(4);
    le16(1), le16(2), le32(2), tiff += std::string("N\0\0\0", 4);
    // The count of 2 is the malformed part; the longitude below has the regular 3.
    le16(2), le16(5), le32(2), le32(80);
    le16(3), le16(2), le32(2), tiff += std::string("E\0\0\0", 4);
    le16(4), le16(5), le32(3), le32(96);
    le32(0);
    // Numerator and denominator in turn: the first two pairs are the latitude, the last three the
    // longitude.
    for (const std::uint32_t part : {45u, 1u, 0u, 1u, 8u, 1u, 0u, 1u, 0u, 1u})
        le32(part);
    const std::string exif = std::string("Exif\0\0", 6) + tiff;
    // A JPEG segment's length counts its own two bytes but not the marker, and is written high
    // byte first, unlike the little-endian block inside.
    const std::size_t length = exif.size() + 2;
    // Position 2 is right behind the two bytes that start every JPEG.
    jpeg.insert(2,
                std::string{char(0xff), char(0xe1), char(length >> 8), char(length & 0xff)} + exif);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << jpeg;
    return written;
}

class Photos : public ::testing::Test
{
protected:
    // The publish folder has to exist before photos are resampled: without it ResamplePhotos fails
    // with FailedWrite_t.
    void SetUp() override
    {
        fs::create_directories(mFolder.Path("trip.adb"));
        mAdventure->CreatePublishFolder();
    }
    // Only stores the path and does not look at the file, so tests can also enter a missing file,
    // a link or a pattern.
    void AddPhoto(const std::wstring& name, const std::wstring& path,
                  const geo::Position_t& position = At(10, 20))
    {
        odb::Waypoint_t waypoint = WaypointAt(position);
        waypoint.PhotoPath(path);
        Db().wpt_insert(WaypointKey(name, Type::GeotaggedPhoto), waypoint);
    }
    fs::path Publish(const std::string& relative) const
    {
        return mFolder.Path("trip.adb/Publish/" + relative);
    }
    fs::path Preview(const std::string& name) const { return Publish("WebPreview/" + name); }

    win::test::ScratchFolder_t mFolder;
    // Initialised from mFolder, which must therefore stay declared before it; on destruction the
    // adventure then goes before its folder.
    std::unique_ptr<adv::Adventure_t> mAdventure = PackagedAdventure(mFolder);
    odb::Database_t& Db() { return mAdventure->Database(); }
    const CancelAt_t mNever;
};

TEST_F(Photos, CopiesAndPreviewsHaveTheirSizesAndCuts)
{
    struct Case_t
    {
        int width, height;
        QRect block;
        QSize copy, preview;
        // A point of the preview and whether it shows the red block.
        int x, y;
        bool shown;
    };
    // The first copy is scaled by 0.3, from 4000 to 1200 wide; the other two fit already and keep
    // their size. The first preview is cut from the middle: (266 - 200) / 2 = 33, and the red edge
    // ends at 450 x 266 / 4000 = 30. For the square the block covers about 26 of 266 pixels, so a
    // cut from the centre would miss it.
    const std::vector<Case_t> cases = {
        // Cut from 266 x 133 at left 33: the red left edge (30 of 266) is cut away.
        {4000, 2000, QRect(0, 0, 450, 2000), {1200, 600}, {200, 133}, 1, 60, false},
        // Small: kept whole and uncut, the red corner stays.
        {180, 120, QRect(0, 0, 20, 20), {180, 120}, {180, 120}, 5, 5, true},
        // Square: the top left corner, not the centre.
        {1000, 1000, QRect(0, 0, 100, 100), {1000, 1000}, {200, 200}, 10, 10, true},
    };
    for (const Case_t& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        mAdventure->CreatePublishFolder();
        // All cases use the same key and file name, so the waypoint of the case before is taken
        // out first. In the first round there is none.
        Db().wpt_erase(WaypointKey(L"P", Type::GeotaggedPhoto));
        AddPhoto(L"P", WriteMarkedPhoto(mFolder.Path("trip.adb/Photos/p.jpg"), c.width, c.height,
                                        c.block));
        mAdventure->ResamplePhotos(mNever);
        EXPECT_EQ(SizeOf(Publish("p.jpg")), c.copy);
        EXPECT_EQ(SizeOf(Preview("p.jpg")), c.preview);
        EXPECT_EQ(IsRed(Preview("p.jpg"), c.x, c.y), c.shown);
    }
}

TEST_F(Photos, APanoramaPreviewIsTheSquareIntersectedWithItsReducedVersion)
{
    const std::wstring path =
        WriteMarkedPhoto(mFolder.Path("trip.adb/Photos/wide.jpg"), 6000, 1000, QRect(0, 0, 1, 1));
    AddPhoto(L"Wide", path);
    mAdventure->ResamplePhotos(mNever);
    // 1000 x 266 / 6000 is about 44, lower than the 200 of the square, so the preview is 200 wide
    // and only that high. The height is taken from the image class itself so that the test does
    // not depend on how it rounds.
    const gdi::CoreGraphicsImage_t reduced(path, 266);
    EXPECT_EQ(SizeOf(Preview("wide.jpg")), QSize(200, static_cast<int>(reduced.Height())));
    EXPECT_LT(reduced.Height(), 50U);
}

TEST_F(Photos, MissingUndecodableAndLinkedPhotosAreSkippedAndOthersStillDone)
{
    AddPhoto(L"Gone", mFolder.W("trip.adb/Photos/gone.jpg"));
    AddPhoto(L"Garbage", mFolder.Write("trip.adb/Photos/garbage.jpg", "no image"));
    AddPhoto(L"Good", WriteImage(mFolder.Path("trip.adb/Photos/good.jpg"), 40, 30));
    // A link is not followed out to what it names, nor a pattern matched against the folder.
    fs::create_symlink(glo::Utf8(WriteImage(mFolder.Path("outside/secret.jpg"), 40, 30)),
                       mFolder.Path("trip.adb/Photos/linked.jpg"));
    AddPhoto(L"Linked", mFolder.W("trip.adb/Photos/linked.jpg"));
    // The question mark would match good.jpg if the path were used as a search pattern.
    AddPhoto(L"Pattern", mFolder.W("trip.adb/Photos/goo?.jpg"));
    // Not a geotagged photo.
    odb::Waypoint_t other = WaypointAt(At(0, 0));
    other.PhotoPath(WriteImage(mFolder.Path("trip.adb/Photos/other.jpg"), 40, 30));
    Db().wpt_insert(WaypointKey(L"Other"), other);

    mAdventure->ResamplePhotos(mNever);
    // Exact sets, so a file written for any of the skipped entries would be noticed; the good
    // photo shows that a skipped one does not end the run.
    EXPECT_EQ(Names(Publish("")), std::set<std::string>{"good.jpg"});
    EXPECT_EQ(Names(Preview("")), std::set<std::string>{"good.jpg"});

    // The same photos must not stop the geotagging either: it neither creates the missing file nor
    // writes into the one that is no image.
    mAdventure->GeotagPhotos();
    EXPECT_FALSE(fs::exists(mFolder.Path("trip.adb/Photos/gone.jpg")));
    EXPECT_EQ(FileBytes(mFolder.W("trip.adb/Photos/garbage.jpg")), "no image");
}

TEST_F(Photos, APhotoWithMalformedGpsDataIsPublishedWithoutIt)
{
    const std::wstring path =
        WriteJpegWithMalformedLatitude(mFolder.Path("trip.adb/Photos/bad.jpg"));
    // Proves that the prepared file really is rejected by the EXIF reader; otherwise the rest
    // would only test an ordinary photo.
    EXPECT_THROW(xif::Image_t{path}, xif::InvalidExifData_t);
    AddPhoto(L"Bad", path);
    mAdventure->ResamplePhotos(mNever);
    EXPECT_EQ(SizeOf(Publish("bad.jpg")), QSize(40, 30));
    EXPECT_EQ(SizeOf(Preview("bad.jpg")), QSize(40, 30));
}

TEST_F(Photos, TheExifDataIsCarriedOverToCopyAndPreview)
{
    AddPhoto(L"Dated", WriteJpeg(mFolder.Path("trip.adb/Photos/dated.jpg")));
    mAdventure->ResamplePhotos(mNever);
    // The copy and the preview are new images, so the capture time can be in them only if it was
    // written there on purpose.
    for (const fs::path& written : {Publish("dated.jpg"), Preview("dated.jpg")})
    {
        const xif::Image_t exif(glo::FromUtf8(written.string()));
        ASSERT_TRUE(exif.TimeCreated().IsKnown()) << written;
        EXPECT_EQ(exif.TimeCreated().Value().Get(), DefaultCaptureTime().Get()) << written;
    }
}

TEST_F(Photos, CancellingStopsAtEachOfTheThreeChecksOfAPhoto)
{
    AddPhoto(L"P", WriteImage(mFolder.Path("trip.adb/Photos/p.jpg"), 400, 300));
    // Polls: before the photo, after reading its size, after its copy.
    const std::vector<std::pair<bool, bool>> written = {
        {false, false}, {false, false}, {true, false}};
    for (std::size_t poll = 0; poll < written.size(); ++poll)
    {
        SCOPED_TRACE(poll);
        mAdventure->CreatePublishFolder();
        EXPECT_THROW(mAdventure->ResamplePhotos(CancelAt_t(poll)), glo::Terminate_t);
        EXPECT_EQ(fs::exists(Publish("p.jpg")), written[poll].first);
        EXPECT_EQ(fs::exists(Preview("p.jpg")), written[poll].second);
    }
    // Polls 0 to 2 pass and number 3 would cancel but is never reached. The count shows that one
    // photo takes exactly three polls.
    CancelAt_t last(3);
    mAdventure->ResamplePhotos(last);
    EXPECT_EQ(last.Polls(), 3U);
}

TEST_F(Photos, AFailedWriteIsReportedAndLeavesNoFile)
{
    AddPhoto(L"P", WriteImage(mFolder.Path("trip.adb/Photos/p.jpg"), 40, 30));
    mAdventure->RemovePublishFolder();
    EXPECT_THROW(mAdventure->ResamplePhotos(mNever), adv::FailedWrite_t);
    // ResamplePhotos does not create the folder by itself, neither before nor after the failure.
    EXPECT_FALSE(fs::exists(Publish("")));
}

TEST_F(Photos, PhotosNamedAlikeGetOneUniqueNameEachAlsoInThePublishGpxFile)
{
    tdb::ProductDir_t::AllowNoMap(true);
    // Product 0 is added only if it is not there yet, so the test also works when another one has
    // entered it before.
    if (tdb::ProductDir().Products().count(0) == 0)
        tdb::ProductDir().AddProduct(tdb::Family_t(), tdb::NoMapProduct());
    AddPhoto(L"A", WriteImage(mFolder.Path("trip.adb/Photos/a/IMG_1.JPG"), 40, 30));
    AddPhoto(L"B", WriteImage(mFolder.Path("trip.adb/Photos/b/IMG_1.JPG"), 30, 40));
    AddPhoto(L"C", WriteImage(mFolder.Path("trip.adb/Photos/c/img_1.jpg"), 20, 20));

    const auto names = adv::PublishPhotoNames(Db());
    EXPECT_EQ(names.at(WaypointKey(L"A", Type::GeotaggedPhoto)), L"IMG_1.JPG");
    EXPECT_EQ(names.at(WaypointKey(L"B", Type::GeotaggedPhoto)), L"IMG_1-2.JPG");
    // Names that differ only in case count as alike, as they would overwrite each other on a file
    // system that ignores case. The number goes before the extension and each photo keeps its own
    // spelling.
    EXPECT_EQ(names.at(WaypointKey(L"C", Type::GeotaggedPhoto)), L"img_1-3.jpg");

    mAdventure->ResamplePhotos(mNever);
    const std::set<std::string> files = {"IMG_1.JPG", "IMG_1-2.JPG", "img_1-3.jpg"};
    EXPECT_EQ(Names(Publish("")), files);
    EXPECT_EQ(Names(Preview("")), files);
    // The 30 x 40 picture is the one of B, so the name and the content belong to the same
    // waypoint.
    EXPECT_EQ(SizeOf(Publish("IMG_1-2.JPG")), QSize(30, 40));

    mpl::MapFactory_t factory = mpl::UniqueMapFactory();
    const map::MapCache_t cache{factory, map::MapCache_t::TileCaching};
    mAdventure->CreateGpxFile(cache, mNever);
    odb::Database_t read(odb::Name_t(L"Read"), 32);
    gpxex::ReadDatabaseFromDocument(mFolder.W("trip.adb/Publish/adventure.gpx"), mNever, read);
    std::set<std::string> linked;
    // Compares file names only, as the folder part of the links is of no concern here. Equal sets
    // mean that every published file is linked and no link leads elsewhere.
    for (auto waypoint = read.wpt_begin(); waypoint != read.wpt_end(); ++waypoint)
        linked.insert(fs::path(glo::Utf8(waypoint->second.PhotoPath())).filename().string());
    EXPECT_EQ(linked, files);
}

TEST_F(Photos, GeotaggingWritesTheWaypointIntoThePhoto)
{
    const std::wstring path = WriteJpeg(mFolder.Path("trip.adb/Photos/tag.jpg"));
    geo::Position_t position;
    position.LatDegrees(47.5);
    // A western longitude, so that the sign must survive, which EXIF keeps apart from the value.
    // The tolerance allows for the rounding to rationals.
    position.LonDegrees(-8.25);
    AddPhoto(L"Tag", path, position);
    mAdventure->GeotagPhotos();
    const xif::Image_t exif(path);
    ASSERT_TRUE(exif.Position().IsKnown());
    EXPECT_NEAR(exif.Position().Value().LatDegrees(), 47.5, 1e-5);
    EXPECT_NEAR(exif.Position().Value().LonDegrees(), -8.25, 1e-5);
}

// The fake ground: 500 m and one more per look-up; or no data at all.
int gGroundLookups = 0;
// A plain function has no state of its own, so the counter is global and SetUp resets it for each
// test. The values come as 500, 501, 502, which shows the order of the look-ups.
glo::Optional_t<double> Ground(const geo::Position_t&, const tdb::Product_t&,
                               const map::MapCache_t&)
{
    return glo::Optional_t<double>(500.0 + gGroundLookups++);
}
glo::Optional_t<double> NoGround(const geo::Position_t&, const tdb::Product_t&,
                                 const map::MapCache_t&)
{
    ++gGroundLookups;
    return {};
}

class Elevation : public Photos
{
protected:
    void SetUp() override
    {
        Photos::SetUp();
        gGroundLookups = 0;
        // The points get the altitudes 10, 20 and 30, all different from the fake ground, so that
        // changed and restored values can be told apart.
        odb::Track_t track = EquatorTrack(3, 100);
        int i = 0;
        for (auto point = track.begin(); point != track.end(); ++point)
            point->mAltitude = glo::Optional_t<double>(10.0 * ++i);
        Db().trk_insert(TrackKey(L"Main"), track);
        mAdventure->MainTrackId(TrackKey(L"Main"));
        mAdventure->JournalingEnabled(true);
        // After this the journal holds nothing of the track's insert, and the first Undo concerns
        // the elevations alone.
        mAdventure->ClearUndoJournal();
    }
    std::vector<double> Altitudes() const
    {
        std::vector<double> altitudes;
        const auto& track = mAdventure->Database().trk_find(TrackKey(L"Main"))->second;
        // Takes the value of each point without asking, so every point must have a known altitude.
        for (auto point = track.begin(); point != track.end(); ++point)
            altitudes.push_back(point->mAltitude.Value());
        return altitudes;
    }
    // One transaction around the call makes all points a single step for Undo. The result is kept
    // until the transaction has been completed.
    bool Add(const adv::Adventure_t::DemElevation_t& dem)
    {
        mAdventure->StartTransaction();
        const bool complete = mAdventure->AddElevationToMainTrack(tdb::NoMapProduct(), mCache, dem);
        mAdventure->TransactionComplete();
        return complete;
    }

    // Must stay before mCache, which is constructed from it.
    mpl::MapFactory_t mFactory = mpl::UniqueMapFactory();
    const map::MapCache_t mCache{mFactory, map::MapCache_t::TileCaching};
};

TEST_F(Elevation, EveryPointTakesTheGroundElevation)
{
    EXPECT_TRUE(Add(&Ground));
    EXPECT_EQ(Altitudes(), (std::vector<double>{500, 501, 502}));
    mAdventure->Undo();
    EXPECT_EQ(Altitudes(), (std::vector<double>{10, 20, 30}));
}

TEST_F(Elevation, WithoutDataTheAltitudesStayInOneUndoableStep)
{
    EXPECT_FALSE(Add(&NoGround));
    // A point without data does not end the run: all three are asked, and the result is false.
    EXPECT_EQ(gGroundLookups, 3);
    EXPECT_EQ(Altitudes(), (std::vector<double>{10, 20, 30}));
    // The step is there although no altitude changed, and a single Undo uses it up.
    EXPECT_FALSE(mAdventure->IsUndoEmpty());
    mAdventure->Undo();
    EXPECT_TRUE(mAdventure->IsUndoEmpty());
}

TEST_F(Elevation, WithoutAMainTrackNothingChanges)
{
    Db().trk_erase(TrackKey(L"Main"));
    ASSERT_FALSE(mAdventure->HasMainTrack());
    mAdventure->ClearUndoJournal();
    // Called directly and not through Add, so that anything in the undo journal would come from
    // the call itself. The counter shows that it returns before asking for any elevation.
    EXPECT_FALSE(mAdventure->AddElevationToMainTrack(tdb::NoMapProduct(), mCache, &Ground));
    EXPECT_EQ(gGroundLookups, 0);
    EXPECT_TRUE(mAdventure->IsUndoEmpty());
}
} // namespace
