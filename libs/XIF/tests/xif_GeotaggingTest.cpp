/*
 * Checks how a photo gets its position and altitude from its own tags or from a recorded track,
 * and how these are written back to the photo and into a waypoint database. The tests build small
 * tracks by hand, set tags straight through Exiv2 and then call the geotagging functions on the
 * file's path. The fixture gives each test its own new JPEG, so tags written by one test are not
 * seen by another. After a change to the file a new Image_t is built to read it.
 */
#include "XIF/xif_Geotagging.h"

#include "WIN/tests/win_TestTree.h"
#include "XIF/tests/xif_TestPhoto.h"
#include "XIF/xif_Dms.h"
#include "XIF/xif_Image.h"

#include <gtest/gtest.h>

namespace xif
{
namespace
{
using test::AddRationals;
using test::SetTags;
using test::Tags;

// One track point as the tables spell it: latitude and longitude in semicircles (2^31 of them are
// 180 degrees), then time and altitude, either of which {} leaves unknown. The tables fill it by
// position, so the order of the fields matters.
struct Point_t
{
    std::int32_t mLat;
    std::int32_t mLon;
    glo::Optional_t<glo::Time_t> mTime;
    glo::Optional_t<double> mAltitude;
};

// The date is fixed, so times in the tables differ only by the clock.
glo::Time_t At(int hour, int minute, int second)
{
    return glo::Time_t(2020, 5, 1, static_cast<std::uint16_t>(hour),
                       static_cast<std::uint16_t>(minute), static_cast<std::uint16_t>(second));
}

odb::Track_t Track(std::initializer_list<Point_t> points)
{
    odb::Track_t track;
    for (const Point_t& point : points)
    {
        odb::Trackpoint_t trackpoint(
            geo::Position_t(geo::Semicircle_t(point.mLat), geo::Semicircle_t(point.mLon)));
        trackpoint.mTime = point.mTime;
        trackpoint.mAltitude = point.mAltitude;
        track.push_back(trackpoint);
    }
    return track;
}

class GeotaggingTest : public ::testing::Test
{
protected:
    GeotaggingTest() : mPhoto(mFolder.Path("IMG 1.jpg")) { test::MakeJpeg(mPhoto); }

    std::wstring Photo() const { return mFolder.W("IMG 1.jpg"); }

    // Must stay declared before mPhoto, whose initializer asks this folder for the path.
    win::test::ScratchFolder_t mFolder;
    std::filesystem::path mPhoto;
};

TEST_F(GeotaggingTest, TrackMatchInterpolatesBetweenTimedPoints)
{
    const odb::Track_t two = Track({{0, 0, At(10, 0, 0), 100.0}, {1000, 0, At(10, 0, 10), 200.0}});
    // The middle point has no time. At 10:05 no match is expected, though the two timed points
    // alone would give 500.
    const odb::Track_t gap =
        Track({{0, 0, At(10, 0, 0), {}}, {500, 0, {}, {}}, {1000, 0, At(10, 10, 0), {}}});
    // Five hours between two neighbouring points are still bridged: 12:30 is halfway and gives
    // 1000.
    const odb::Track_t long_ = Track({{0, 0, At(10, 0, 0), {}}, {2000, 4000, At(15, 0, 0), {}}});
    const odb::Track_t one = Track({{0, 0, At(10, 0, 0), {}}});
    // Time runs backwards at the third point. 10:12 lies only between the last two points, 7 of 15
    // minutes on: 5000 + 466.67, cut to 5466. 10:05 gives 500 from the first pair, halfway from 0
    // to 1000, and not the 5000 of the point with exactly that time.
    const odb::Track_t back = Track({{0, 0, At(10, 0, 0), {}},
                                     {1000, 0, At(10, 10, 0), {}},
                                     {5000, 0, At(10, 5, 0), {}},
                                     {6000, 0, At(10, 20, 0), {}}});
    // About 2,135,553,183 semicircles, just below the 32-bit maximum of 2,147,483,647; 180 degrees
    // would no longer fit.
    const std::int32_t east = static_cast<std::int32_t>(179 * geo::gcSemicirclesPerDegree);
    const odb::Track_t wrap = Track({{0, east, At(10, 0, 0), {}}, {0, -east, At(10, 0, 10), {}}});
    // An empty latitude means that no match is expected. In the first row 4 of 10 seconds have
    // passed, so 0 to 1000 gives 400 and 100.0 to 200.0 gives 140.0. The end points themselves
    // match, one second outside them does not.
    const struct
    {
        const odb::Track_t* mTrack;
        glo::Time_t mTime;
        glo::Optional_t<std::int32_t> mLat;
        glo::Optional_t<double> mAltitude;
    } cases[] = {
        {&two, At(10, 0, 4), 400, 140.0},   {&two, At(10, 0, 0), 0, 100.0},
        {&two, At(10, 0, 10), 1000, 200.0}, {&two, At(9, 59, 59), {}, {}},
        {&two, At(10, 0, 11), {}, {}},      {&gap, At(10, 5, 0), {}, {}},
        {&long_, At(12, 30, 0), 1000, {}},  {&one, At(10, 0, 0), {}, {}},
        {&back, At(10, 12, 0), 5466, {}},   {&back, At(10, 5, 0), 500, {}},
    };
    const Image_t image(Photo());
    for (const auto& c : cases)
        // The walk along the track and the search over its collected pairs agree.
        for (const PhotoPosition_t& match : {TrackMatch(image, *c.mTrack, c.mTime),
                                             TrackMatch(image, TrackTimes_t(*c.mTrack), c.mTime)})
        {
            // An ASSERT, so that Value() below is not asked of an unknown position.
            ASSERT_EQ(match.first.IsKnown(), c.mLat.IsKnown()) << c.mTime.Get();
            if (c.mLat.IsKnown())
            {
                EXPECT_EQ(match.first.Value().Lat().Value(), c.mLat.Value()) << c.mTime.Get();
            }
            // Two unknown altitudes count as equal here, which the rows without altitude rely on.
            EXPECT_TRUE(match.second.Equal(c.mAltitude)) << c.mTime.Get();
        }
    // Halfway from 179 E to 179 W is the 180th meridian. Interpolating the plain numbers would
    // give longitude 0, on the other side of the globe.
    const PhotoPosition_t across = TrackMatch(image, wrap, At(10, 0, 5));
    EXPECT_GT(std::abs(across.first.Value().LonDegrees()), 179.9);
    EXPECT_FALSE(TrackMatch(image, two, {}).first.IsKnown());
}

TEST_F(GeotaggingTest, ThePhotosOwnValuesWinAndGapsComeFromTheTrack)
{
    const odb::Track_t track =
        Track({{0, 0, At(10, 0, 0), 100.0}, {1000, 0, At(10, 0, 10), 200.0}});
    // A position but no altitude, so that the two values must come from different sources.
    SetTags(mPhoto,
            [](Exiv2::ExifData& exif)
            {
                exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
                AddRationals(exif, "Exif.GPSInfo.GPSLatitude", {{10, 1}, {0, 1}, {0, 1}});
                exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
                AddRationals(exif, "Exif.GPSInfo.GPSLongitude", {{20, 1}, {0, 1}, {0, 1}});
            });
    const PhotoPosition_t ownPosition = GetPhotoPosition(Image_t(Photo()), track, At(10, 0, 4));
    EXPECT_NEAR(ownPosition.first.Value().LatDegrees(), 10.0, 1e-6);
    EXPECT_DOUBLE_EQ(ownPosition.second.Value(), 140.0);
    // At 11:00 the track has ended, so nothing fills the missing altitude.
    EXPECT_FALSE(GetPhotoPosition(Image_t(Photo()), track, At(11, 0, 0)).second.IsKnown());

    ASSERT_TRUE(UpdatePhotoExifData(ownPosition.first.Value(), 55.5, L"", Photo()));
    const PhotoPosition_t own = GetPhotoPosition(Image_t(Photo()), track, At(10, 0, 4));
    EXPECT_DOUBLE_EQ(own.second.Value(), 55.5);
    // Written seconds are rounded down to hundredths.
    EXPECT_NEAR(own.first.Value().LatDegrees(), 10.0, 1e-5);
}

TEST_F(GeotaggingTest, UpdatingAndReadingPhotosNeverThrow)
{
    // 22.5 and 11.25 degrees, which are whole minutes (22°30' and 11°15'). Rounding the seconds
    // loses nothing, so the semicircles can be compared exactly below.
    const geo::Position_t position(geo::Semicircle_t(1 << 28), geo::Semicircle_t(1 << 27));
    EXPECT_FALSE(UpdatePhotoExifData(position, 10.0, L"x", mFolder.W("missing.jpg")));
    EXPECT_FALSE(GetPhotoCreationTime(mFolder.W("missing.jpg")).IsKnown());

    odb::Waypoint_t waypoint(position);
    waypoint.Description(L"Summit");
    waypoint.Altitude(812.25);
    ASSERT_TRUE(UpdatePhotoExifData(waypoint, Photo()));
    const Image_t image(Photo());
    EXPECT_EQ(image.Position().Value().Lat().Value(), 1 << 28);
    EXPECT_DOUBLE_EQ(image.Altitude().Value(), 812.25);
    EXPECT_EQ(image.Description(), L"Summit");

    // An unknown altitude and an empty description leave the stored ones as they are; they do not
    // erase them.
    ASSERT_TRUE(UpdatePhotoExifData(position, {}, L"", Photo()));
    EXPECT_EQ(Image_t(Photo()).Description(), L"Summit");
    EXPECT_DOUBLE_EQ(Image_t(Photo()).Altitude().Value(), 812.25);
}

TEST_F(GeotaggingTest, GeotaggedPhotoWaypointsAreInsertedEvenWithoutThePhoto)
{
    SetTags(mPhoto, [](Exiv2::ExifData& exif)
            { exif["Exif.Photo.DateTimeOriginal"] = "2019:08:15 07:45:00"; });
    odb::Database_t database(odb::Name_t(L"Photos"), 32);
    const geo::Position_t position(geo::Semicircle_t(1 << 28), geo::Semicircle_t(1 << 27));

    const odb::WaypointId_t withPhoto =
        CreateGeotaggedPhoto(position, 300.0, L"Lake", Photo(), database);
    // The same photo again: its name is taken in the database, so the second waypoint has to get
    // another one.
    const odb::WaypointId_t again = CreateGeotaggedPhoto(position, {}, L"", Photo(), database);
    const odb::WaypointId_t missing =
        CreateGeotaggedPhoto(position, {}, L"", mFolder.W("gone.jpg"), database);

    EXPECT_EQ(withPhoto.Name(), L"IMG 1");
    EXPECT_NE(again.Name(), L"IMG 1");
    EXPECT_EQ(missing.Name(), L"gone");
    ASSERT_EQ(database.wpt_size(), 3U);
    const odb::Waypoint_t& tagged = database.wpt_find(withPhoto)->second;
    EXPECT_TRUE(withPhoto.Type().IsGeotaggedPhoto());
    EXPECT_EQ(tagged.Symbol(), gcPhotoSymbol);
    EXPECT_EQ(tagged.Description(), L"Lake");
    EXPECT_EQ(tagged.CreationTime().Value().Get(),
              glo::Time_t::MakeLocalTime(2019, 8, 15, 7, 45, 0).Get());
    EXPECT_FALSE(database.wpt_find(missing)->second.CreationTime().IsKnown());

    // Read after the second call for this photo, whose empty values must not have replaced these.
    const Image_t image(Photo());
    EXPECT_EQ(image.Description(), L"Lake");
    EXPECT_DOUBLE_EQ(image.Altitude().Value(), 300.0);
}
} // namespace
} // namespace xif
