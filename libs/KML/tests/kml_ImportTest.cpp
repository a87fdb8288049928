/*
 * Runs whole imports of KML and KMZ files against a database and a scratch folder, then looks at
 * three results: the returned status, the stored overlays and the files left on disk. Test files
 * go into the scratch folder and are unpacked below its unzip subfolder, in a folder named after
 * the file. Since an import is refused when its file's name is already taken, the file names
 * within a test matter.
 */
#include "KML/kml_Exception.h"
#include "KML/kml_Utilities.h"
#include "KML/tests/kml_TestSupport.h"

#include "ODB/database/odb_Database.h"
#include "WIN/win_FoundFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kml
{
namespace
{
using test::gcBox;
using test::Kml;
using test::Overlay;

// Googletest makes a new fixture for each test, so the database and the scratch folder start empty
// and names may recur between tests.
class Import : public ::testing::Test
{
protected:
    // The unzip root needs its trailing slash because it is used as a bare prefix: unzip/ and map
    // give unzip/map/.
    ImportFileSuccessStatus_t Imagery(const std::wstring& path,
                                      const std::set<std::wstring>& keep = {})
    {
        return ImportImagery(path, L"KmlOverlays", mDatabase, mFolder.W("unzip/"), keep);
    }

    // The ground overlays of the KML overlay, in its id order.
    std::vector<odb::KmlGroundOverlay_t> GroundOverlays(const std::wstring& name) const
    {
        std::vector<odb::KmlGroundOverlay_t> overlays;
        const auto found = mDatabase.kovl_find(odb::KmlOverlayDataId_t(odb::Name_t(name)));
        EXPECT_NE(found, mDatabase.kovl_end());
        // EXPECT_NE only records the failure and carries on, so this return keeps the end iterator
        // from being dereferenced.
        if (found == mDatabase.kovl_end())
            return overlays;
        for (const odb::KmlGroundOverlayId_t& id : found->second.GroundOverlayIds())
            overlays.push_back(mDatabase.govl_find(id)->second);
        return overlays;
    }

    // Gives the reason of an InvalidKmlFile_t, or a fixed text when the import succeeds. Any other
    // exception passes through and fails the test, so comparing the message also checks the type.
    static std::wstring Message(const std::function<void()>& import)
    {
        try
        {
            import();
        }
        catch (const InvalidKmlFile_t& error)
        {
            return error.Reason();
        }
        return L"nothing thrown";
    }

    win::test::ScratchFolder_t mFolder;
    odb::Database_t mDatabase{odb::Name_t(L"test"), 30};
};

// The upper-case extension shows that letter case does not matter for a KMZ.
TEST_F(Import, ImportsAKmzWithItsImagesAndPrunesTheRest)
{
    const std::wstring kmz =
        test::Kmz(mFolder, "map.KMZ",
                  {{"doc.kml", Kml(Overlay("<name>A</name><drawOrder>150</drawOrder>" + gcBox +
                                           "<Icon><href>files/a.png</href></Icon>") +
                                   Overlay("<name>B</name><drawOrder>5</drawOrder>" + gcBox))},
                   {"files/a.png", test::Png()},
                   {"files/unused.png", test::Png()}});
    const ImportFileSuccessStatus_t status = Imagery(kmz);
    ASSERT_TRUE(status.Id().IsKnown());
    EXPECT_EQ(status.Id().Value().Name(), L"map");
    EXPECT_TRUE(status.Warnings().empty());

    const auto overlays = GroundOverlays(L"map");
    ASSERT_EQ(overlays.size(), 2U);
    for (const odb::KmlGroundOverlay_t& overlay : overlays)
    {
        // The first overlay's 150 is cut to 100 and then applied to all, so the second loses its
        // own 5.
        EXPECT_EQ(overlay.DrawOrder().Value(), 100);
        EXPECT_TRUE(overlay.Visibility());
    }
    const auto& record = mDatabase.kovl_find(status.Id().Value())->second;
    EXPECT_EQ(record.DrawOrder(), 100);
    EXPECT_EQ(record.FolderPath(), mFolder.W("unzip/map/"));
    EXPECT_FALSE(record.Box().IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(mFolder.Path("unzip/map/files/a.png")));
    // Once the import is done, only images that an overlay refers to remain. The KML itself goes
    // too, as its content is now in the database.
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path("unzip/map/files/unused.png")));
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path("unzip/map/doc.kml")));

    // The overlay called map is now stored, so the very same file is refused the second time.
    EXPECT_EQ(Message([&] { Imagery(kmz); }), L"File could not be imported.");
}

// In the first case the overlay without an order is skipped, and the -4 of the next one is raised
// to 0 and given to both. In the second case no overlay has an order and 20 is used.
TEST_F(Import, TakesTheDrawOrderOfTheFirstOverlayThatHasOne)
{
    const struct
    {
        const char* name;
        std::string overlays;
        std::int32_t drawOrder;
    } cases[] = {
        {"a", Overlay(gcBox) + Overlay("<drawOrder>-4</drawOrder>" + gcBox), 0},
        {"b", Overlay(gcBox), 20},
    };
    for (const auto& c : cases)
    {
        const std::wstring path = mFolder.Write(std::string(c.name) + ".kml", Kml(c.overlays));
        const ImportFileSuccessStatus_t status = Imagery(path);
        ASSERT_TRUE(status.Id().IsKnown()) << c.name;
        EXPECT_EQ(mDatabase.kovl_find(status.Id().Value())->second.DrawOrder(), c.drawOrder);
        for (const odb::KmlGroundOverlay_t& overlay : GroundOverlays(status.Id().Value().Name()))
            EXPECT_EQ(overlay.DrawOrder().Value(), c.drawOrder) << c.name;
    }
}

// Last means last in the folder listing, which need be neither archive order nor alphabetical
// order. The test therefore lists the unpacked folder itself to learn which file to expect.
TEST_F(Import, ReadsTheLastKmlListedAtTheArchiveTop)
{
    const std::wstring kmz = test::Kmz(mFolder, "two.kmz",
                                       {{"doc.kml", Kml(Overlay("<name>doc</name>" + gcBox))},
                                        {"b.kml", Kml(Overlay("<name>b</name>" + gcBox))},
                                        {"sub/c.kml", Kml(Overlay("<name>c</name>" + gcBox))}});
    const std::wstring read = UnzipKmz(kmz, mFolder.W("listed/"));
    std::wstring last;
    for (win::FoundFile_t entry(mFolder.W("listed/*")); entry.IsValid(); ++entry)
        if (entry.Name().ends_with(L".kml"))
            last = entry.Name();
    EXPECT_EQ(read, mFolder.W("listed/") + last);

    Imagery(kmz);
    const auto overlays = GroundOverlays(L"two");
    ASSERT_EQ(overlays.size(), 1U);
    // Each overlay is named after its KML file, so the stored name tells which file was read. The
    // one in the subfolder must never be it.
    EXPECT_EQ(overlays[0].Name().Value() + L".kml", last);
}

// Lake lacks an east edge, and the second overlay has neither box nor name. Each gives one
// warning, with the overlay's name in front only where there is one.
TEST_F(Import, WarnsOfIncompleteBoxesAndLeavesThoseOverlaysOut)
{
    const std::wstring some = mFolder.Write(
        "some.kml",
        Kml(Overlay("<name>Lake</name><LatLonBox><north>2</north><south>1</south><west>1</west>"
                    "</LatLonBox>") +
            Overlay("") + Overlay("<name>Good</name>" + gcBox)));
    const ImportFileSuccessStatus_t status = Imagery(some);
    EXPECT_EQ(status.Warnings(),
              (std::vector<std::wstring>{L"GroundOverlay:Lake:Invalid LatLonBox.",
                                         L"Invalid LatLonBox."}));
    ASSERT_EQ(GroundOverlays(L"some").size(), 1U);
    EXPECT_EQ(GroundOverlays(L"some")[0].Name().Value(), L"Good");

    // A file whose only overlay is left out still makes a record, with no ground overlays and an
    // empty box.
    const std::wstring none = mFolder.Write("none.kml", Kml(Overlay("<name>Lake</name>")));
    ASSERT_TRUE(Imagery(none).Id().IsKnown());
    EXPECT_TRUE(GroundOverlays(L"none").empty());
    EXPECT_TRUE(
        mDatabase.kovl_find(odb::KmlOverlayDataId_t(odb::Name_t(L"none")))->second.Box().IsEmpty());
}

// Unlike a file whose overlays are all incomplete, one that has none makes no record. The file
// link is not followed either, and adds no warning.
TEST_F(Import, MakesNothingOfAFileWithoutGroundOverlays)
{
    const std::wstring path = mFolder.Write(
        "links.kml",
        Kml("<NetworkLink><Link><href>file:///etc/passwd</href></Link></NetworkLink>"));
    const ImportFileSuccessStatus_t status = Imagery(path);
    EXPECT_FALSE(status.Id().IsKnown());
    EXPECT_TRUE(status.Warnings().empty());
    EXPECT_EQ(mDatabase.kovl_size(), 0U);
}

TEST_F(Import, FailsWithAMessage)
{
    // The only KML lies in a subfolder, where UnzipKmz does not look, so there is nothing to read.
    const std::wstring noKml =
        test::Kmz(mFolder, "nokml.kmz", {{"sub/doc.kml", Kml(Overlay(gcBox))}});
    EXPECT_EQ(Message([&] { Imagery(noKml); }), L"File could not be imported.");
    EXPECT_EQ(Message([&] { Imagery(L""); }), L"Failed to find the file.");
    const std::wstring invalid =
        mFolder.Write("invalid.kml", Kml(Overlay("<LatLonBox><north>100</north></LatLonBox>")));
    // Only the fact of a refusal is checked here, not the wording.
    EXPECT_NE(Message([&] { Imagery(invalid); }), L"nothing thrown");
}

// Nothing outside the unzip folder is moved or deleted, whatever the file names.
TEST_F(Import, KeepsEverythingOutsideTheUnzipFolder)
{
    // The base name of .kmz is empty, so its unzip folder would be the unzip root itself. The
    // sentinel would vanish if the import unpacked and tidied up there.
    mFolder.Write("unzip/sentinel", "s");
    const std::wstring dots = test::Kmz(mFolder, ".kmz", {{"doc.kml", Kml(Overlay(gcBox))}});
    EXPECT_EQ(Message([&] { Imagery(dots); }), L"File could not be imported.");
    EXPECT_TRUE(std::filesystem::exists(mFolder.Path("unzip/sentinel")));

    const std::wstring outside = mFolder.Write("outside.png", test::Png());
    // From in/a the href leads to the real outside.png in the scratch folder. That overlay is left
    // out without a warning, and the second one is still imported.
    mFolder.Write(
        "in/a/outside.kml",
        Kml(Overlay(gcBox + "<Icon><href>../../outside.png</href></Icon>") + Overlay(gcBox)));
    const std::wstring kmz =
        test::Kmz(mFolder, "kept.kmz", {{"doc.kml", Kml(Overlay(gcBox))}, {"x.txt", "x"}});
    // The keep set names one path outside the unzip folder and one inside. The first must stay
    // where it is; x.txt survives although no overlay uses it, while doc.kml, which is not in the
    // set, goes.
    Imagery(kmz, {outside, mFolder.W("unzip/kept/x.txt")});
    EXPECT_EQ(Imagery(mFolder.W("in/a/outside.kml")).Warnings().size(), 0U);
    EXPECT_EQ(GroundOverlays(L"outside").size(), 1U);
    EXPECT_TRUE(std::filesystem::exists(mFolder.Path("outside.png")));
    EXPECT_TRUE(std::filesystem::exists(mFolder.Path("unzip/kept/x.txt")));
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path("unzip/kept/doc.kml")));
}

TEST_F(Import, AReimportUnderAStoredNameIsRefusedAndLeavesTheStoredOverlayWhole)
{
    const std::string first = Kml(Overlay(gcBox + "<Icon><href>files/a.png</href></Icon>"));
    const std::wstring kmz =
        test::Kmz(mFolder, "map.kmz", {{"doc.kml", first}, {"files/a.png", test::Png()}});
    ASSERT_TRUE(Imagery(kmz).Id().IsKnown());
    const win::test::ScratchFolder_t elsewhere;
    // Same file name from another folder, but its a.png holds just x. Had the archive been
    // unpacked before the refusal, the stored image would no longer equal the PNG checked below.
    const std::wstring again =
        test::Kmz(elsewhere, "map.kmz", {{"doc.kml", Kml(Overlay(gcBox))}, {"files/a.png", "x"}});
    EXPECT_EQ(Message([&] { Imagery(again); }), L"File could not be imported.");
    EXPECT_EQ(
        Message(
            [&]
            { ImportImageryAndUserData(again, L"KmlOverlays", mDatabase, mFolder.W("unzip/")); }),
        L"File could not be imported.");
    EXPECT_EQ(mFolder.Read("unzip/map/files/a.png"), test::Png());
    EXPECT_EQ(GroundOverlays(L"map").size(), 1U);

    // Renamed, the stored overlay still keeps its files in the folder of the file's name.
    mDatabase.kovl_change_key(odb::KmlOverlayDataId_t(odb::Name_t(L"map")),
                              odb::KmlOverlayDataId_t(odb::Name_t(L"Renamed")));
    // No overlay is called map any more, so a search by name alone would let this import through
    // and overwrite the image that Renamed still uses.
    EXPECT_EQ(Message([&] { Imagery(again); }), L"File could not be imported.");
    EXPECT_EQ(
        Message(
            [&]
            { ImportImageryAndUserData(again, L"KmlOverlays", mDatabase, mFolder.W("unzip/")); }),
        L"File could not be imported.");
    EXPECT_EQ(mFolder.Read("unzip/map/files/a.png"), test::Png());
    EXPECT_EQ(GroundOverlays(L"Renamed").size(), 1U);
}

// Covers two ways to fail. A page that is not KML throws nothing and returns a status without an
// id, while too many entries throw; the unzip folder must be gone after both.
TEST_F(Import, AFailedImportLeavesNoUnzipFolder)
{
    const std::wstring notKml = test::Kmz(mFolder, "page.kmz", {{"doc.kml", "<html/>"}});
    EXPECT_FALSE(Imagery(notKml).Id().IsKnown());
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path("unzip/page")));

    std::vector<std::pair<std::string, std::string>> entries{{"doc.kml", Kml(Overlay(gcBox))}};
    // With doc.kml this makes 2049 entries, one above the limit of 2048. The added files are
    // empty, so it is the count and not the unpacked size that is exceeded.
    for (std::uint32_t i = 0; i < gcMaxKmzEntries; ++i)
        entries.emplace_back("files/" + std::to_string(i), "");
    const std::wstring crowded = test::Kmz(mFolder, "crowded.kmz", entries);
    EXPECT_EQ(Message([&] { Imagery(crowded); }), L"File could not be imported.");
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path("unzip/crowded")));
}

// KML coordinates run longitude, latitude, altitude, so Summit lies at 7.5 east, 46.25 north and
// 3000 high. The point becomes a waypoint, and the line string becomes a track of three points.
TEST_F(Import, ImportsPlacemarksAsUserData)
{
    const std::wstring path = mFolder.Write(
        "user.kml",
        Kml(Overlay(gcBox) +
            "<Placemark><name>Summit</name><description>top</description>"
            "<Point><coordinates>7.5,46.25,3000</coordinates></Point></Placemark>"
            "<Placemark><name>Path</name><LineString><coordinates>7,46 7.1,46.1 7.2,46.2"
            "</coordinates></LineString></Placemark>"));
    const ImportFileSuccessStatus_t status =
        ImportImageryAndUserData(path, L"KmlOverlays", mDatabase, mFolder.W("unzip/"));
    EXPECT_TRUE(status.Id().IsKnown());
    EXPECT_TRUE(status.Warnings().empty());
    ASSERT_EQ(mDatabase.wpt_size(), 1U);
    EXPECT_EQ(mDatabase.wpt_begin()->first.Name(), L"Summit");
    EXPECT_EQ(mDatabase.wpt_begin()->second.Altitude().Value(), 3000.0);
    ASSERT_EQ(mDatabase.trk_size(), 1U);
    EXPECT_EQ(mDatabase.trk_begin()->second.size(), 3U);

    // Placemarks GPX refuses are a warning; the ground overlays stay.
    const std::wstring bad = mFolder.Write(
        "bad.kml", Kml(Overlay(gcBox) + "<Placemark><Point><coordinates>east,north</coordinates>"
                                        "</Point></Placemark>"));
    // The coordinates are words instead of numbers. Reading the KML accepts them, and the failure
    // comes only in the placemark part, after the overlay has been stored.
    const ImportFileSuccessStatus_t partly =
        ImportImageryAndUserData(bad, L"KmlOverlays", mDatabase, mFolder.W("unzip/"));
    EXPECT_EQ(partly.Warnings(),
              std::vector<std::wstring>{
                  L"There were problems reading this file.  Some data may have been lost."});
    EXPECT_EQ(GroundOverlays(L"bad").size(), 1U);
}
} // namespace
} // namespace kml
