/*
 * Checks the corner geometry of KML ground overlays, how they find and delete their image files,
 * and how they and the record grouping them are stored at different data versions. The geometry
 * tests build boxes from optional degrees in the order north, south, east, west, rotation and look
 * at the resulting corners. The file tests share a workspace fixture, because resolving and
 * deleting depend on the workspace and its KML folder. Several storage tests start from one
 * well-filled overlay and change a single field before writing it.
 */
#include "ODB/overlays/odb_KmlGroundOverlay.h"

#include "GEO/geo_Semicircle.h"
#include "GLO/glo_Exception.h"
#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/database/tests/odb_TestOverlays.h"
#include "ODB/overlays/odb_InvalidOverlay.h"
#include "ODB/overlays/odb_KmlOverlayData.h"
#include "ODB/workspace/odb_WorkspaceFolders.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace odb
{
namespace
{
using Opt = glo::Optional_t<double>;
namespace fs = std::filesystem;

using geo::gcSemicirclesPerDegree;

// Converts back to degrees for comparison. 180 degrees are 2^31 semicircles, so one degree is
// about 11930464.7 of them.
double Lat(const geo::Position_t& p)
{
    return p.Lat().Value() / gcSemicirclesPerDegree;
}

double Lon(const geo::Position_t& p)
{
    return p.Lon().Value() / gcSemicirclesPerDegree;
}

// Leaves every argument but the box empty, so the result of BoundingBox() and Rotation() depends
// on the box alone.
KmlGroundOverlay_t WithBox(const DegreesBox_t& box)
{
    return KmlGroundOverlay_t({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, box);
}

TEST(DegreesBox, MissingEdgeGivesEmptyBoxAndZeroCornersAndBoundingBoxThrows)
{
    // Only the south edge is missing, and that is enough to drop all four corners to the default
    // position instead of keeping the known edges.
    const DegreesBox_t box(Opt(10.0), Opt(), Opt(5.0), Opt(1.0), Opt());
    EXPECT_TRUE(box.Box().IsEmpty());
    for (const geo::Position_t* corner : {&box.NW(), &box.NE(), &box.SW(), &box.SE()})
        EXPECT_EQ(*corner, geo::Position_t());
    // The box itself reports an empty area, but the overlay throws, so callers of BoundingBox()
    // must be ready for the exception when an edge or the whole box is missing.
    EXPECT_THROW(WithBox(box).BoundingBox(), glo::OutOfRange_t);
    EXPECT_THROW(KmlGroundOverlay_t().BoundingBox(), glo::OutOfRange_t);
}

TEST(DegreesBox, DirectCornersTruncateTowardZero)
{
    const DegreesBox_t box(Opt(1.0), Opt(-1.0), Opt(1.0), Opt(-1.0), Opt());
    // One degree is 11930464.71 semicircles. Rounding to nearest would give 11930465, and rounding
    // down would give -11930465 for the southern and western edges, so the values pin truncation
    // toward zero.
    EXPECT_EQ(box.NE().Lat().Value(), 11930464);
    EXPECT_EQ(box.NE().Lon().Value(), 11930464);
    EXPECT_EQ(box.SW().Lat().Value(), -11930464);
    EXPECT_EQ(box.SW().Lon().Value(), -11930464);
    EXPECT_EQ(box.Box().NE(), box.NE());
    EXPECT_EQ(box.Box().SW(), box.SW());
}

TEST(DegreesBox, EastBelowWestCrossesTheMeridianUncorrected)
{
    // The box runs from 170 east across the 180 degree line to 170 west. Its east edge stays
    // numerically below its west edge; the two are neither swapped nor shifted by 360 degrees.
    const DegreesBox_t box(Opt(10.0), Opt(0.0), Opt(-170.0), Opt(170.0), Opt());
    EXPECT_LT(box.Box().NE().Lon().Value(), box.Box().SW().Lon().Value());
}

TEST(DegreesBox, SouthAboveNorthTurnsByZeroAndPutsNorthOnTop)
{
    // North 10 lies below south 20. The named corners keep the edges as given, so NW is at 10 and
    // SE at 20, while Box() sorts them and has 20 at its top.
    const DegreesBox_t turned(Opt(10.0), Opt(20.0), Opt(5.0), Opt(1.0), Opt());
    // Corners that went through the turn are compared with a tolerance of 1e-6 degrees, about 12
    // semicircles, and not exactly as in the direct case.
    EXPECT_NEAR(Lat(turned.NW()), 10.0, 1e-6);
    EXPECT_NEAR(Lon(turned.NW()), 1.0, 1e-6);
    EXPECT_NEAR(Lat(turned.SE()), 20.0, 1e-6);
    EXPECT_NEAR(Lat(turned.Box().NE()), 20.0, 1e-6);
    EXPECT_NEAR(Lat(turned.Box().SW()), 10.0, 1e-6);
}

TEST(DegreesBox, RotationTurnsCornersCounterClockwise)
{
    const DegreesBox_t zero(Opt(10.0), Opt(0.0), Opt(10.0), Opt(0.0), Opt(0.0));
    EXPECT_NEAR(Lat(zero.NW()), 10.0, 1e-6);
    EXPECT_NEAR(Lon(zero.NW()), 0.0, 1e-6);
    // After a quarter turn counter-clockwise the corner that was at the upper left is at the lower
    // left, hence south and west of the centre.
    const DegreesBox_t quarter(Opt(10.0), Opt(0.0), Opt(10.0), Opt(0.0), Opt(90.0));
    const geo::Position_t centre = quarter.Box().Center();
    EXPECT_LT(quarter.NW().Lat().Value(), centre.Lat().Value());
    EXPECT_LT(quarter.NW().Lon().Value(), centre.Lon().Value());
    EXPECT_DOUBLE_EQ(WithBox(quarter).Rotation(), 90.0);
    // An unknown rotation reads as 0 through the overlay.
    EXPECT_DOUBLE_EQ(
        WithBox(DegreesBox_t(Opt(1.0), Opt(0.0), Opt(1.0), Opt(0.0), Opt())).Rotation(), 0.0);
}

TEST(DegreesBox, TurnedCornerBeyondTheMeridianWrapsAndBadEdgesThrow)
{
    // The east corners turn past 180 degrees.
    const DegreesBox_t box(Opt(60.0), Opt(-60.0), Opt(179.0), Opt(170.0), Opt(30.0));
    for (const geo::Position_t* corner : {&box.NW(), &box.NE(), &box.SW(), &box.SE()})
        EXPECT_LE(std::fabs(Lon(*corner)), 180.0);
    // An edge that is known but out of range throws in the constructor, unlike a missing edge,
    // which gives an empty box.
    EXPECT_THROW(DegreesBox_t(Opt(91.0), Opt(0.0), Opt(1.0), Opt(0.0), Opt()), glo::OutOfRange_t);
    // NaN compares false with every bound, so a check written as "below minimum or above maximum"
    // would let it through.
    EXPECT_THROW(DegreesBox_t(Opt(1.0), Opt(0.0), Opt(NAN), Opt(0.0), Opt()), glo::OutOfRange_t);
}

// Every stored corner form reads back the corners and box it was written with.
TEST(DegreesBox, CornerFormsByDataVersion)
{
    const DegreesBox_t box(Opt(10.0), Opt(-5.0), Opt(30.0), Opt(20.0), Opt(15.0));
    // The versions stand in pairs on both sides of a change of the stored form: 137 and 138, then
    // 143 and 144.
    for (const std::uint16_t version : {137, 138, 143, 144})
    {
        DegreesBox_t read;
        ASSERT_TRUE(test::RoundTrip(box, read, version)) << version;
        EXPECT_TRUE(read.Box().Equals(box.Box())) << version;
        EXPECT_EQ(read.SE(), box.SE()) << version;
        EXPECT_DOUBLE_EQ(read.Rotation().Value(), 15.0);
    }
    // The sizes tell three forms apart: 137 is shorter than 138, 138 and 143 are the same length,
    // and 144 differs from 143.
    EXPECT_LT(test::Written(box, 137).size(), test::Written(box, 138).size());
    EXPECT_NE(test::Written(box, 143).size(), test::Written(box, 144).size());
    EXPECT_EQ(test::Written(box, 138).size(), test::Written(box, 143).size());
}

class GroundOverlayFiles : public ::testing::Test
{
protected:
    // Sets up the workspace before the test body runs, so KmlFilesPath() and RelativePathRoot()
    // are first asked for afterwards.
    GroundOverlayFiles() : mWorkspace(test::OverlayWorkspace()) {}

    fs::path mWorkspace;
};

TEST_F(GroundOverlayFiles, ImagePathResolution)
{
    const KmlGroundOverlay_t::Icon_t icon(std::wstring(L"img/a.png"), {}, {}, {}, {}, {});
    KmlGroundOverlay_t relative;
    relative.ImagePath(L"overlays/x.png", true, true);
    EXPECT_EQ(relative.ImagePath(), KmlGroundOverlay_t::RelativePathRoot() + L"overlays/x.png");

    KmlGroundOverlay_t byIcon;
    // The file path must be set before the icon, because setting the icon resolves its relative
    // path against the folder of the KML file: /data/doc.kml and img/a.png give /data/img/a.png.
    byIcon.FilePath(L"/data/doc.kml");
    byIcon.Icon(icon);
    EXPECT_EQ(byIcon.ImagePath(), L"/data/img/a.png");
    // The file path alone leaves the resolved path; a new icon resolves again.
    byIcon.FilePath(L"doc.kml");
    EXPECT_EQ(byIcon.ImagePath(), L"/data/img/a.png");
    // The file path is now a bare name with no folder, so the icon path stays as it is.
    byIcon.Icon(icon);
    EXPECT_EQ(byIcon.ImagePath(), L"img/a.png");

    // A relative overlay with an empty path fails even though it has a usable icon: the icon is no
    // fallback there. The other two cases tell a missing icon from an icon without a path.
    const struct
    {
        bool relative;
        glo::Optional_t<KmlGroundOverlay_t::Icon_t> icon;
        const wchar_t* message;
    } failures[] = {
        {true, icon, L"GroundOverlay: Empty relative image path!"},
        {false, {}, L"No icon specified."},
        {false, KmlGroundOverlay_t::Icon_t(), L"No icon path specified."},
    };
    for (const auto& failure : failures)
    {
        KmlGroundOverlay_t overlay;
        overlay.ImagePath(L"", failure.relative, true);
        // Caught by hand because the reason text is compared too. Both calls are inside the block,
        // as the test leaves open which of them throws.
        try
        {
            overlay.Icon(failure.icon);
            overlay.ImagePath();
            ADD_FAILURE() << "no exception";
        }
        catch (const InvalidOverlay_t& error)
        {
            EXPECT_EQ(error.Reason(), failure.message);
        }
    }
}

TEST_F(GroundOverlayFiles, DownloadableImageIsValidOnlyWhenComplete)
{
    const fs::path image = mWorkspace / "dl" / "x.png";
    test::SaveImage(image, 40, 20);
    KmlGroundOverlay_t overlay;
    overlay.ImagePath(win::WidePath(image), false, true);
    // The file already exists with its full content, yet in state 2 the overlay reports no valid
    // image and size 0. State 4 makes the same file count.
    overlay.DownloadState(2);
    EXPECT_FALSE(overlay.HasValidImage());
    EXPECT_EQ(overlay.ImageFileSize(), 0u);
    overlay.DownloadState(4);
    EXPECT_TRUE(overlay.HasValidImage());
    EXPECT_EQ(overlay.ImageFileSize(), fs::file_size(image));
    EXPECT_EQ(overlay.ImageWidth(), 40.0f);
    EXPECT_EQ(overlay.ImageHeight(), 20.0f);
}

// Images are deleted only inside the workspace's KML overlay folder.
TEST_F(GroundOverlayFiles, ClearingDeletesOnlyImagesInsideTheOverlayFolder)
{
    const fs::path kml = win::FsPath(KmlFilesPath());
    const fs::path inside = kml / "Alps" / "in.png";
    const fs::path outside = mWorkspace / "outside.png";
    test::SaveImage(inside, 4, 4);
    test::SaveImage(outside, 4, 4);
    fs::create_symlink(outside, kml / "Alps" / "link.png");
    // Each path ends at the same outside image: directly, through "..", and through a link lying
    // in the overlay folder.
    const std::wstring paths[] = {win::WidePath(outside),
                                  win::WidePath(kml / "Alps" / ".." / ".." / "outside.png"),
                                  win::WidePath(kml / "Alps" / "link.png")};
    for (const std::wstring& path : paths)
    {
        KmlGroundOverlay_t overlay;
        overlay.ImagePath(path, false, false);
        overlay.ClearGroundOverlayImages();
        EXPECT_TRUE(fs::exists(outside));
        // State and size are reset although the file stays on disk.
        EXPECT_EQ(overlay.DownloadState(), 0);
        EXPECT_EQ(overlay.ImageFileSize(), 0u);
    }
    // Shows that clearing does delete when the image is inside, here through the variant for
    // downloadable images.
    KmlGroundOverlay_t overlay;
    overlay.ImagePath(win::WidePath(inside), false, true);
    overlay.ClearDownloadableGroundOverlayImages();
    EXPECT_FALSE(fs::exists(inside));
}

TEST_F(GroundOverlayFiles, CleanupDeletesOnlyAnOverlayFolderInsideTheKmlFolder)
{
    const fs::path kml = win::FsPath(KmlFilesPath());
    test::SaveImage(kml / "Alps" / "in.png", 4, 4);
    test::SaveImage(mWorkspace / "keep" / "k.png", 4, 4);
    KmlOverlayData_t data;
    // The KML folder itself is in the list because deleting it would take every overlay with it;
    // only a folder below it may go.
    for (const std::wstring& folder :
         {KmlFilesPath(), win::WidePath(kml / ".." / "keep"), win::WidePath(mWorkspace / "keep")})
    {
        data.FolderPath(folder);
        data.CleanupFilesOnDisk();
        EXPECT_TRUE(fs::exists(mWorkspace / "keep" / "k.png"));
        EXPECT_TRUE(fs::exists(kml / "Alps" / "in.png"));
    }
    // The trailing slash must not keep the folder from being recognised. It is removed with its
    // content, while the KML folder stays.
    data.FolderPath(win::WidePath(kml / "Alps") + L"/");
    data.CleanupFilesOnDisk();
    EXPECT_FALSE(fs::exists(kml / "Alps"));
    EXPECT_TRUE(fs::exists(kml));
}

// Fills most fields with distinct values and leaves some unknown, so that the storage tests cover
// both present and absent fields.
KmlGroundOverlay_t FullOverlay()
{
    KmlGroundOverlay_t::LookAtType_t lookAt;
    lookAt.position = geo::Position_t(geo::Semicircle_t(100), geo::Semicircle_t(-200));
    lookAt.altitude = 12.5;
    // value3 is set while value1 stays unknown, so a reader that mixed up the optional values
    // would be noticed.
    lookAt.value3 = 3.0;
    // The name holds a character outside ASCII, to check that the text encoding survives the round
    // trip.
    KmlGroundOverlay_t overlay(std::wstring(L"Gipfel ü"), false, true, std::wstring(L"addr"), {},
                               std::wstring(L"snip"), {}, lookAt, {}, 0xFF00FF00u, 7,
                               DegreesBox_t(Opt(2.0), Opt(1.0), Opt(4.0), Opt(3.0), Opt(10.0)));
    overlay.Icon(KmlGroundOverlay_t::Icon_t(std::wstring(L"i.png"),
                                            KmlGroundOverlay_t::Icon_t::eOnExpire, 2.5f, {}, {},
                                            std::wstring(L"q")));
    overlay.AltitudeMode(KmlGroundOverlay_t::eAbsolute);
    overlay.ImagePath(L"KmlOverlays/a/i.png", true, true);
    overlay.DownloadState(1);
    return overlay;
}

TEST_F(GroundOverlayFiles, GroundOverlayRoundTripsThroughADocument)
{
    const KmlGroundOverlay_t overlay = FullOverlay();
    KmlGroundOverlay_t read;
    ASSERT_TRUE(test::RoundTrip(overlay, read, 182));
    EXPECT_EQ(read.Name().Value(), L"Gipfel ü");
    EXPECT_FALSE(read.Visibility());
    EXPECT_EQ(read.LookAtType().Value().altitude.Value(), 12.5);
    EXPECT_EQ(read.LookAtType().Value().value3.Value(), 3.0);
    EXPECT_FALSE(read.LookAtType().Value().value1.IsKnown());
    EXPECT_EQ(read.Icon().Value().refreshMode.Value(), KmlGroundOverlay_t::Icon_t::eOnExpire);
    EXPECT_EQ(read.Icon().Value().httpQuery.Value(), L"q");
    EXPECT_EQ(read.AltitudeMode().Value(), KmlGroundOverlay_t::eAbsolute);
    EXPECT_TRUE(read.BoundingBox().Equals(overlay.BoundingBox()));
    // StoredImagePath() gives the relative path as it was set, whereas ImagePath() puts the root
    // in front of it.
    EXPECT_EQ(read.StoredImagePath(), L"KmlOverlays/a/i.png");
    EXPECT_EQ(read.DownloadState(), 1);
    EXPECT_EQ(read.Color().Value(), 0xFF00FF00u);
    // The predicate accepts a target whose name is still unknown, so a failed read must not leave
    // the name behind.
    test::ExpectCutBodiesFail<KmlGroundOverlay_t>(overlay, KmlGroundOverlay_t(), 182,
                                                  [](const KmlGroundOverlay_t& target)
                                                  { return !target.Name().IsKnown(); });
}

TEST_F(GroundOverlayFiles, OldHeaderWritesADefaultIconAfterAnUnknownOne)
{
    KmlGroundOverlay_t overlay = FullOverlay();
    overlay.Icon({});
    // Both calls use data version 182; only the last argument, the older header version 101, makes
    // the record longer.
    const std::size_t current = test::Written(overlay, 182).size();
    const std::size_t old = test::Written(overlay, 182, 101).size();
    // The default icon: six presence bytes, two empty texts with their placeholders, ...
    EXPECT_GT(old, current + 6);
    KmlGroundOverlay_t read;
    // The reader has to consume the extra default icon and still report the icon as unknown.
    // Leaving those bytes unread would shift all fields after it.
    ASSERT_TRUE(test::RoundTrip(overlay, read, 182, 101));
    EXPECT_FALSE(read.Icon().IsKnown());
}

TEST_F(GroundOverlayFiles, AbsolutePathsAreStoredRelativeToTheWorkspace)
{
    KmlGroundOverlay_t overlay = FullOverlay();
    const std::wstring file = win::WidePath(mWorkspace / "KmlOverlays" / "a" / "doc.kml");
    // The path is absolute here and lies in the workspace, so it can be shortened on writing and
    // completed again on reading.
    overlay.FilePath(file);
    KmlGroundOverlay_t read;
    ASSERT_TRUE(test::RoundTrip(overlay, read, 182));
    EXPECT_EQ(read.FilePath(), file);
    const test::Bytes_t bytes = test::Written(overlay, 182);
    const std::string stored = "KmlOverlays/a/doc.kml";
    // Must stop the test on a short record, since the iterator range below would otherwise run
    // past the end.
    ASSERT_GT(bytes.size(), stored.size());
    // The file path is the first thing in the body, so the relative text is expected from byte 0.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + stored.size()), stored);
}

TEST(KmlOverlayData, DrawOrderIsStoredFrom147AndDefaultsTo20)
{
    KmlOverlayData_t data;
    EXPECT_EQ(data.DrawOrder(), 20);
    data.DrawOrder(7);
    data.GroundOverlayIds({KmlGroundOverlayId_t("b"), KmlGroundOverlayId_t("a")});
    // A box that is not empty is needed for the equal() check below to succeed.
    data.Box(geo::Box_t(geo::Position_t(geo::Semicircle_t(10), geo::Semicircle_t(10)),
                        geo::Position_t(geo::Semicircle_t(0), geo::Semicircle_t(0))));
    // Version 146 drops the 7 and the reader falls back to the default 20; version 147 brings the
    // 7 back.
    for (const auto& [version, drawOrder] : {std::pair{146, 20}, std::pair{147, 7}})
    {
        KmlOverlayData_t read;
        ASSERT_TRUE(test::RoundTrip(data, read, version)) << version;
        EXPECT_EQ(read.DrawOrder(), drawOrder) << version;
        // This holds at version 146 too, where the draw orders are 20 and 7, so equal() does not
        // look at the draw order.
        EXPECT_TRUE(read.equal(data));
    }
}

TEST(KmlOverlayData, CountsDownloadableAndUndownloadedGroundOverlays)
{
    KmlGroundOverlay_t ready;
    // This overlay gets no image path, and the second one gets a downloadable one. That is why the
    // count is 1 of 2.
    ready.DownloadState(2);
    KmlGroundOverlay_t pending;
    pending.ImagePath(L"x.png", true, true);
    pending.DownloadState(1);
    const KmlOverlayData_t some(
        {{KmlGroundOverlayId_t("a"), ready}, {KmlGroundOverlayId_t("b"), pending}}, geo::Box_t(),
        L"");
    EXPECT_EQ(some.size(), 2u);
    EXPECT_EQ(some.DownloadableCount(), 1u);
    EXPECT_FALSE(some.AllDownloaded());
    // True although the only overlay is in state 2 and not 4.
    EXPECT_TRUE(
        KmlOverlayData_t({{KmlGroundOverlayId_t("a"), ready}}, geo::Box_t(), L"").AllDownloaded());
    // Empty boxes are never equal.
    EXPECT_FALSE(some.equal(some));
}

TEST(OverlayIds, KeyTextsAndOrder)
{
    EXPECT_EQ(KmlGroundOverlayId_t("g1").String(), L"KML ground overlay: g1");
    EXPECT_EQ(JnxTileId_t("t1").String(), L"JNX Tile: t1");
    EXPECT_EQ(KmlOverlayDataId_t(Name_t(L"Alps")).String(), L"KML overlay: Alps");
    EXPECT_EQ(JnxOverlayDataId_t(Name_t(L"Alps")).String(), L"KML overlay: Alps");
    EXPECT_TRUE(KmlGroundOverlayId_t("a") < KmlGroundOverlayId_t("ab"));
    // Bytes compare as unsigned: 0xC3 is 195 and sorts after "z" at 122. As a signed char it would
    // be -61 and come first.
    EXPECT_TRUE(KmlGroundOverlayId_t("z") < KmlGroundOverlayId_t("\xC3"));
    EXPECT_FALSE(KmlOverlayDataId_t(Name_t(L"alps")) < KmlOverlayDataId_t(Name_t(L"ALPS")));
}
} // namespace
} // namespace odb
