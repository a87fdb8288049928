/*
 * Checks what Image_t reads from a photo's EXIF block and what it writes back. A typical test sets
 * tags straight through Exiv2, builds an Image_t, which reads and checks them in its constructor,
 * changes values and calls SaveExifData. The result is then looked at both as raw tags and through
 * a new Image_t, so that an error made alike in reading and writing still shows. The fixture makes
 * a new JPEG without GPS tags for each test, but the datum in geo::Settings() is shared by the
 * whole process.
 */
#include "XIF/xif_Image.h"

#include "GEO/geo_DatumNames.h"
#include "GEO/geo_Settings.h"
#include "GLO/glo_String.h"
#include "WIN/tests/win_TestTree.h"
#include "XIF/tests/xif_TestPhoto.h"
#include "XIF/xif_Dms.h"
#include "XIF/xif_Exception.h"

#include <gtest/gtest.h>

#include <memory>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace xif
{
namespace
{
using test::AddRationals;
using test::SetTags;
using test::Tags;

// Takes semicircles, of which 2^31 are 180 degrees: 536870912 (2^29) is 45 N and -1073741824
// (-2^30) is 90 W.
geo::Position_t At(std::int32_t lat, std::int32_t lon)
{
    return geo::Position_t(geo::Semicircle_t(lat), geo::Semicircle_t(lon));
}

// A missing tag gives «(none)» instead of reading through the end iterator, so tests can also
// compare for absence.
std::string Text(const Exiv2::ExifData& exif, const char* key)
{
    const auto found = exif.findKey(Exiv2::ExifKey(key));
    return found == exif.end() ? "(none)" : found->toString();
}

class ImageTest : public ::testing::Test
{
protected:
    ImageTest() : mPhoto(mFolder.Path("photo.jpg")) { test::MakeJpeg(mPhoto); }

    std::wstring Photo() const { return mFolder.W("photo.jpg"); }

    // A GPS block at 45 N 90 W, with the references unless left out.
    void SetGps(bool longitudeRef = true) const
    {
        // The rationals are appended, not replaced, so a second call on the same photo needs the
        // tags cleared first.
        SetTags(mPhoto,
                [&](Exiv2::ExifData& exif)
                {
                    exif["Exif.GPSInfo.GPSLatitudeRef"] = "N";
                    AddRationals(exif, "Exif.GPSInfo.GPSLatitude", {{45, 1}, {0, 1}, {0, 1}});
                    if (longitudeRef)
                        exif["Exif.GPSInfo.GPSLongitudeRef"] = "W";
                    // 90 degrees and 30 minutes: with the W reference this reads as -90.5.
                    AddRationals(exif, "Exif.GPSInfo.GPSLongitude", {{90, 1}, {30, 1}, {0, 1}});
                });
    }

    // Must stay declared before mPhoto, which is initialized from it.
    win::test::ScratchFolder_t mFolder;
    std::filesystem::path mPhoto;
};

TEST_F(ImageTest, APhotoWithoutExifGetsAPositionWrittenWithVersion220)
{
    Image_t image(Photo());
    EXPECT_FALSE(image.Position().IsKnown());
    EXPECT_FALSE(image.Altitude().IsKnown());
    EXPECT_TRUE(image.IsValid());
    image.Position(At(536870912, -1073741824));
    image.SaveExifData();

    const Exiv2::ExifData exif = Tags(mPhoto);
    const auto version = exif.findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSVersionID"));
    ASSERT_NE(version, exif.end());
    EXPECT_EQ(version->typeId(), Exiv2::undefined);
    EXPECT_EQ(version->toString(), "2 2 0 0");
    const auto latitude = exif.findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSLatitude"));
    EXPECT_EQ(latitude->typeId(), Exiv2::unsignedRational);
    // Degrees and minutes are written over 1, seconds as hundredths over 100.
    EXPECT_EQ(latitude->toString(), "45/1 0/1 0/100");
    EXPECT_EQ(Text(exif, "Exif.GPSInfo.GPSLatitudeRef"), "N");
    EXPECT_EQ(Text(exif, "Exif.GPSInfo.GPSLongitude"), "90/1 0/1 0/100");
    EXPECT_EQ(Text(exif, "Exif.GPSInfo.GPSLongitudeRef"), "W");
    // Only the form of the time stamp is checked, not its value.
    EXPECT_TRUE(std::regex_match(Text(exif, "Exif.Image.DateTime"),
                                 std::regex(R"(\d{4}:\d\d:\d\d \d\d:\d\d:\d\d)")));
    // The datum written is the one set in the settings, so the expected name is looked up there
    // and not spelled out.
    EXPECT_EQ(Text(exif, "Exif.GPSInfo.GPSMapDatum"),
              glo::Utf8(geo::DatumDisplayName(geo::Settings().Datum().Id())));

    // Whole degrees survive the rounding of the seconds, so the comparison can be exact.
    const Image_t back(Photo());
    EXPECT_EQ(back.Position().Value().Lat().Value(), 536870912);
    EXPECT_EQ(back.Position().Value().Lon().Value(), -1073741824);
}

TEST_F(ImageTest, OnlyAFourEntryVersionIsKept)
{
    // A version of three entries is replaced by 2 2 0 0, one of four is kept even though it
    // differs. The first pair names its type because the element type of the list cannot be
    // deduced from bare braces.
    for (const auto& [bytes, written] :
         {std::pair<std::string, std::string>{"2 3 0", "2 2 0 0"}, {"2 3 0 0", "2 3 0 0"}})
    {
        SetGps();
        SetTags(mPhoto,
                [&](Exiv2::ExifData& exif)
                {
                    // Exiv2 0.27 hands out a std::auto_ptr: taken over at once.
                    const std::unique_ptr<Exiv2::Value> version(
                        Exiv2::Value::create(Exiv2::unsignedByte).release());
                    version->read(bytes);
                    // Exiv2 stores a copy of the value, so the pointer keeps its ownership and
                    // frees its own.
                    exif.add(Exiv2::ExifKey("Exif.GPSInfo.GPSVersionID"), version.get());
                });
        Image_t image(Photo());
        // Saved without any setter called: saving alone puts the version right.
        image.SaveExifData();
        EXPECT_EQ(Text(Tags(mPhoto), "Exif.GPSInfo.GPSVersionID"), written) << bytes;
        // The next round uses the same photo; without this, its tags would be added behind the old
        // ones and the old version found first.
        SetTags(mPhoto, [](Exiv2::ExifData& exif) { exif.clear(); });
    }
}

TEST_F(ImageTest, PositionsReadFromReferencesAndWriteSecondsRoundedDown)
{
    SetGps();
    Image_t image(Photo());
    ASSERT_TRUE(image.Position().IsKnown());
    EXPECT_NEAR(image.Position().Value().LatDegrees(), 45.0, 1e-6);
    EXPECT_NEAR(image.Position().Value().LonDegrees(), -90.5, 1e-6);

    // 47.5 degrees are 566,697,073.78 semicircles, cut to 566,697,073. That is about 0.0002
    // seconds short of 47°30', so rounding down gives 47°29'59.99".
    image.Position(At(static_cast<std::int32_t>(47.5 * geo::gcSemicirclesPerDegree), 0));
    image.SaveExifData();
    EXPECT_EQ(Text(Tags(mPhoto), "Exif.GPSInfo.GPSLatitude"), "47/1 29/1 5999/100");

    SetTags(mPhoto, [](Exiv2::ExifData& exif) { exif.clear(); });
    SetGps(false);
    // A missing reference makes the position unknown; it is not an error, unlike the incomplete
    // latitude below.
    EXPECT_FALSE(Image_t(Photo()).Position().IsKnown());

    SetTags(mPhoto,
            [](Exiv2::ExifData& exif)
            {
                // Erased first, since adding would leave the complete latitude in front of the new
                // one.
                exif.erase(exif.findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSLatitude")));
                AddRationals(exif, "Exif.GPSInfo.GPSLatitude", {{45, 1}, {0, 1}});
                // Puts back the reference left out above, so that the latitude with two entries
                // instead of three is what makes the constructor throw.
                exif["Exif.GPSInfo.GPSLongitudeRef"] = "E";
            });
    EXPECT_THROW(Image_t{Photo()}, InvalidExifData_t);
}

TEST_F(ImageTest, AltitudesKeepTheirFraction)
{
    SetGps();
    {
        Image_t image(Photo());
        // The fraction is cut to hundredths toward zero: 1234.5 becomes 1234. The sign goes into
        // the reference, where 1 means below sea level, so the value reads back as -12.34.
        image.Altitude(-12.345);
        image.SaveExifData();
    }
    const Exiv2::ExifData exif = Tags(mPhoto);
    const auto altitude = exif.findKey(Exiv2::ExifKey("Exif.GPSInfo.GPSAltitude"));
    EXPECT_EQ(altitude->typeId(), Exiv2::signedRational);
    EXPECT_EQ(altitude->toString(), "1234/100");
    EXPECT_EQ(Text(exif, "Exif.GPSInfo.GPSAltitudeRef"), "1");
    EXPECT_DOUBLE_EQ(Image_t(Photo()).Altitude().Value(), -12.34);

    SetTags(mPhoto,
            [](Exiv2::ExifData& exif)
            {
                // A zero denominator has no value, and the altitude must then be unknown, not a
                // division by zero.
                exif["Exif.GPSInfo.GPSAltitude"] = Exiv2::Rational(0, 0);
                exif["Exif.GPSInfo.GPSAltitudeRef"] = std::int32_t(0);
            });
    EXPECT_FALSE(Image_t(Photo()).Altitude().IsKnown());
}

TEST_F(ImageTest, CaptureTimesInTheirForms)
{
    // Slashes are accepted in the date, but a «T» between date and time or a second of one digit
    // makes the time unknown.
    const struct
    {
        std::string mText;
        bool mKnown;
    } cases[] = {
        {"2012:06:01 14:30:05", true},
        {"2012/06/01 14:30:05", true},
        {"2012:06:01T14:30:05", false},
        {"2012:06:01 14:30:0", false},
    };
    for (const auto& c : cases)
    {
        // Assigning through the key replaces the value, so this loop needs no clearing between
        // rounds.
        SetTags(mPhoto,
                [&](Exiv2::ExifData& exif) { exif["Exif.Photo.DateTimeOriginal"] = c.mText; });
        const glo::Optional_t<glo::Time_t> time = Image_t(Photo()).TimeCreated();
        ASSERT_EQ(time.IsKnown(), c.mKnown) << c.mText;
        if (c.mKnown)
        {
            EXPECT_EQ(time.Value().Get(), glo::Time_t::MakeLocalTime(2012, 6, 1, 14, 30, 5).Get());
        }
    }
}

TEST_F(ImageTest, ADescriptionIsSavedWithOrWithoutAPosition)
{
    {
        Image_t image(Photo());
        // The photo has no GPS block, so saving must not depend on a position. The accented letter
        // shows that the tag holds UTF-8.
        image.Description(L"Café at the lake");
        image.SaveExifData();
    }
    EXPECT_EQ(Text(Tags(mPhoto), "Exif.Image.ImageDescription"), "Café at the lake");
    EXPECT_EQ(Image_t(Photo()).Description(), L"Café at the lake");
}

TEST_F(ImageTest, AFailedWriteLeavesThePhotoAsItWas)
{
    // The photo is replaced whole; a link in its place is refused, not written through.
    SetGps();
    std::filesystem::create_symlink(mPhoto, mFolder.Path("link.jpg"));
    std::ifstream before(mPhoto, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(before)), {});
    // Reading through the link works; only the save is refused.
    Image_t image(mFolder.W("link.jpg"));
    image.Description(L"changed");
    EXPECT_THROW(image.SaveExifData(), glo::Exception_t);
    std::ifstream after(mPhoto, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), {}), bytes);
    // The link must not have been replaced by a regular file either.
    EXPECT_TRUE(std::filesystem::is_symlink(mFolder.Path("link.jpg")));
}

TEST_F(ImageTest, ExportCopiesTheBlockWithoutTheOrientation)
{
    SetGps();
    SetTags(mPhoto,
            [](Exiv2::ExifData& exif) { exif["Exif.Image.Orientation"] = std::uint16_t(6); });
    test::MakeJpeg(mFolder.Path("copy.jpg"));
    Image_t image(Photo());
    // The target must already be an image: a missing one is not created.
    EXPECT_THROW(image.ExportExifData(mFolder.W("missing.jpg")), UnknownImage_t);
    image.ExportExifData(mFolder.W("copy.jpg"));
    const Exiv2::ExifData copy = Tags(mFolder.Path("copy.jpg"));
    EXPECT_EQ(Text(copy, "Exif.Image.Orientation"), "(none)");
    // The fresh copy had no GPS tags, so this reference can only have come from the export.
    EXPECT_EQ(Text(copy, "Exif.GPSInfo.GPSLongitudeRef"), "W");
    // The orientation is dropped from the copy alone; the source keeps its own.
    EXPECT_EQ(Text(Tags(mPhoto), "Exif.Image.Orientation"), "6");
}

TEST_F(ImageTest, APhotoInMemoryIsSavedAndExportedIntoBytesNeverIntoAFile)
{
    SetGps();
    SetTags(mPhoto,
            [](Exiv2::ExifData& exif) { exif["Exif.Image.Orientation"] = std::uint16_t(6); });
    const auto bytesOf = [](const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), {});
    };
    const std::vector<unsigned char> original = bytesOf(mPhoto);
    const std::wstring name = mFolder.W("named.jpg");
    // The name serves only as a label here: no such file exists, and saving must not create one.
    Image_t image(name, original);
    EXPECT_EQ(image.FileName(), name);
    ASSERT_TRUE(image.Position().IsKnown());
    EXPECT_EQ(image.Bytes(), original);

    image.Description(L"saved");
    image.SaveExifData();
    EXPECT_EQ(bytesOf(mPhoto), original);
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path("named.jpg")));
    // The saved state is found in Bytes(), from which a new image can be read.
    EXPECT_EQ(Image_t(name, image.Bytes()).Description(), L"saved");

    test::MakeJpeg(mFolder.Path("copy.jpg"));
    const std::vector<unsigned char> copy = bytesOf(mFolder.Path("copy.jpg"));
    const std::string exported = image.ExportedExifData(std::string(copy.begin(), copy.end()));
    mFolder.Write("exported.jpg", exported);
    const Exiv2::ExifData tags = Tags(mFolder.Path("exported.jpg"));
    EXPECT_EQ(Text(tags, "Exif.Image.Orientation"), "(none)");
    EXPECT_EQ(Text(tags, "Exif.GPSInfo.GPSLongitudeRef"), "W");
    EXPECT_EQ(bytesOf(mFolder.Path("copy.jpg")), copy);

    // A target that is no image gives ExivError_t here, while the constructors report unreadable
    // or empty bytes as UnknownImage_t.
    EXPECT_THROW(image.ExportedExifData("no image"), ExivError_t);
    EXPECT_THROW(Image_t(name, std::vector<unsigned char>{'n', 'o'}), UnknownImage_t);
    EXPECT_THROW(Image_t(name, std::vector<unsigned char>()), UnknownImage_t);
}

TEST_F(ImageTest, UnreadablePathsAndDatumsWithoutName)
{
    mFolder.Write("not.jpg", "no image here");
    EXPECT_THROW(Image_t{mFolder.W("none.jpg")}, UnknownImage_t);
    EXPECT_THROW(Image_t{mFolder.W("not.jpg")}, UnknownImage_t);
    EXPECT_THROW(Image_t{mFolder.W("")}, UnknownImage_t);

    // The settings are global, so the old datum is kept and set again at the end. Left in place,
    // the nameless one would make later calls of Position in this process throw too. Only EXPECT
    // checks stand in between, because a failed ASSERT would return before the datum is restored.
    const geo::Datum_t saved = geo::Settings().Datum();
    geo::Settings().Datum(geo::Datum_t(static_cast<geo::Datums_t>(200), saved.Spheroid(), 0, 0, 0));
    Image_t image(Photo());
    EXPECT_THROW(image.Position(At(1, 2)), geo::DatumNameNotFound_t);
    // The photo had no position before, so a known one shows that the new position stays set
    // although the datum's name was not found.
    EXPECT_TRUE(image.Position().IsKnown());
    geo::Settings().Datum(saved);
}

TEST_F(ImageTest, APhotoBecomesAWaypointNamedWithItsExtension)
{
    SetGps();
    SetTags(mPhoto, [](Exiv2::ExifData& exif)
            { exif["Exif.Photo.DateTimeOriginal"] = "2012:06:01 14:30:05"; });
    const auto [id, waypoint] = Image_t(Photo()).CreateWaypoint();
    // The extension is kept here, whereas CreateGeotaggedPhoto names its waypoint without it.
    EXPECT_EQ(id.Name(), L"photo.jpg");
    EXPECT_TRUE(id.Type().IsGeotaggedPhoto());
    EXPECT_EQ(waypoint.Symbol(), 48);
    EXPECT_EQ(waypoint.DisplayMode(), 3);
    EXPECT_EQ(waypoint.PhotoPath(), Photo());
    EXPECT_EQ(waypoint.CreationTime().Value().Get(),
              glo::Time_t::MakeLocalTime(2012, 6, 1, 14, 30, 5).Get());
}
} // namespace
} // namespace xif
