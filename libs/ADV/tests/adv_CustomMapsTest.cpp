// An adventure's custom maps: KMZ files of the package brought in, the warnings of the
// publishing limits, and the satellite imagery's details.
#include "ADV/adv_Adventure.h"
#include "ADV/adv_CustomMapLimits.h"
#include "ADV/tests/adv_CustomMapTestSupport.h"
#include "ADV/tests/adv_ItemTestSupport.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "KML/kml_Utilities.h"
#include "KML/tests/kml_TestSupport.h"
#include "ODB/overlays/odb_JnxOverlayData.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace
{
using namespace adv::test;
namespace fs = std::filesystem;

// Each test gets a fresh scratch folder and an adventure packaged in it. The tests put images,
// custom maps or KMZ files there, let the adventure check or import them, then look at its
// database, its notices and the log. The package folder is trip.adb, so images/ and whatever lies
// directly in the scratch folder are outside the package.
class CustomMaps : public ::testing::Test
{
protected:
    // The name may hold subfolders, as in "Map/files/map.jpg", since WriteImage creates missing
    // parents. The format is independent of the extension, which lets a test give JPEG content a
    // name without one.
    std::wstring Image(const std::string& name, int width, int height, const char* format = "JPG",
                       std::size_t bytes = 0)
    {
        return WriteImage(mFolder.Path("images/" + name), width, height, format, bytes);
    }

    // Must stay declared before mAdventure: members are initialised in this order and
    // PackagedAdventure needs the folder. In reverse, the adventure is destroyed while its folder
    // still exists.
    win::test::ScratchFolder_t mFolder;
    std::unique_ptr<adv::Adventure_t> mAdventure = PackagedAdventure(mFolder);
    odb::Database_t& Db() { return mAdventure->Database(); }
};

TEST_F(CustomMaps, EachLimitAndTheirCombinationsGiveTheirLine)
{
    // 1024 × 1024 pixels at the full permitted file size, and in the first case 100 such images:
    // values right at the limits still pass.
    const std::wstring good =
        Image("good.jpg", 1024, 1024, "JPG", adv::gcMaxCustomMapImageFileSize);
    // One column more: 1025 × 1024 = 1049600 pixels, against the 1048576 of the good image, is too
    // many.
    const std::wstring wide = Image("wide.jpg", 1025, 1024);
    // The case of the extension does not matter, and the long form "jpeg" is accepted as well.
    const std::wstring upper = Image("upper.JPEG", 8, 8);
    const std::wstring png = Image("map.png", 8, 8, "PNG");
    // JPEG content under a name without an extension is still reported as an incorrect type, so
    // the name decides and not the content.
    const std::wstring bare = Image("nodot", 8, 8);
    const std::wstring large =
        Image("large.jpg", 8, 8, "JPG", adv::gcMaxCustomMapImageFileSize + 1);
    const std::wstring garbage = mFolder.Write("images/garbage.jpg", "not an image");
    const std::wstring missing = mFolder.W("images/missing.jpg");
    // The case of png and wide has one fault in each of two images. Their map gets a single line,
    // in the fixed order of the faults (pixels before type) and not in the order of the images.
    const struct
    {
        std::vector<std::wstring> images;
        const wchar_t* expected; // null: no line
    } cases[] = {
        {std::vector<std::wstring>(100, good), nullptr},
        {std::vector<std::wstring>(101, good), L"Too many images"},
        {{wide}, L"Image has too many pixels"},
        {{upper}, nullptr},
        {{png}, L"Incorrect image type"},
        {{bare}, L"Incorrect image type"},
        {{large}, L"Image file is too large"},
        {{png, wide}, L"Image has too many pixels, Incorrect image type"},
        {{garbage}, L"Image cannot be read"},
        {{missing}, L"Image cannot be read"},
    };
    for (const auto& c : cases)
    {
        // The map has the same name in every case, so the database is emptied first and each case
        // is judged by its own images alone.
        Db().kovl_clear();
        InsertCustomMap(Db(), L"Lake", c.images);
        const std::list<std::wstring> lines = mAdventure->GetCustomMapWarnings();
        if (c.expected == nullptr)
            EXPECT_TRUE(lines.empty()) << c.images.size() << " " << glo::Utf8(c.images.front());
        else
            EXPECT_EQ(lines, std::list<std::wstring>{L"- Lake: " + std::wstring(c.expected)})
                << glo::Utf8(c.images.front());
    }
}

TEST_F(CustomMaps, AllFourLimitsInTheirOrderAndOneLinePerMapInKeyOrder)
{
    // The 101 small images alone exceed the limit of 100; the one appended next adds the other
    // three faults by itself: 2048 × 1024 pixels, a PNG, and one byte over the file size.
    std::vector<std::wstring> images(101, Image("ok.jpg", 8, 8));
    images.push_back(Image("big.png", 2048, 1024, "PNG", adv::gcMaxCustomMapImageFileSize + 1));
    InsertCustomMap(Db(), L"B", images);
    InsertCustomMap(Db(), L"A", {Image("a.png", 4, 4, "PNG")});
    InsertCustomMap(Db(), L"C", {Image("c.jpg", 4, 4)});
    // The maps went in as B, A, C but are reported in key order. C has no fault and therefore gets
    // no line.
    EXPECT_EQ(mAdventure->GetCustomMapWarnings(),
              (std::list<std::wstring>{L"- A: Incorrect image type",
                                       L"- B: Too many images, Image has too many pixels, "
                                       L"Incorrect image type, Image file is too large"}));
    Db().kovl_clear();
    EXPECT_TRUE(mAdventure->GetCustomMapWarnings().empty());
}

// 65536 × 65536 is 2^32: a product in 32 bits would wrap to 0 and pass.
TEST(CustomMapLimits, PixelsAreCountedWithoutWrapping)
{
    const win::test::ScratchFolder_t folder;
    // A PNG header claiming 65536 × 65536 pixels: the size is read from the header only.
    std::string png = kml::test::Png();
    // The width starts at byte 16 and the height at byte 20 of a PNG, each as four big-endian
    // bytes: 00 01 00 00 is 65536. The explicit length 8 is needed because the literal starts with
    // a zero byte and would otherwise give an empty string.
    png.replace(16, 8, std::string("\x00\x01\x00\x00\x00\x01\x00\x00", 8));
    // A PNG chunk's checksum covers its type and data but not its length: 4 + 13 = 17 bytes from
    // offset 12. It has to be recomputed, or a reader may reject the altered header and the test
    // would no longer reach the pixel count.
    const auto* chunk = reinterpret_cast<const Bytef*>(png.data() + 12);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), chunk, 17);
    // The checksum follows at bytes 29 to 32, highest byte first: the shifts are 24, 16, 8 and 0.
    for (int i = 0; i < 4; ++i)
        png[29 + i] = static_cast<char>((crc >> (24 - 8 * i)) & 0xff);
    const std::wstring path = folder.Write("huge.png", png);
    const odb::GroundOverlayMap_t images = {
        {odb::KmlGroundOverlayId_t("h"), GroundOverlayOf(path)}};
    const adv::CustomMapFaults_t faults = adv::CheckCustomMap(1, images, nullptr);
    EXPECT_TRUE(faults.mTooManyPixels);
    // Shows that the header was accepted, so the pixel fault comes from the counted size and not
    // from a failed read.
    EXPECT_FALSE(faults.mUnreadableImage);
}

TEST_F(CustomMaps, KmzFilesOfThePackageFolderComeIntoTheDatabase)
{
    NoticeRecorder_t notices;
    mAdventure->Attach(notices);
    // Below a folder of the map's name: the archive keeps "files/map.jpg" and the KML names it so.
    const std::wstring image = Image("Map/files/map.jpg", 16, 16);
    // The path ends with a separator, so file names are appended to it directly.
    const std::wstring root = mAdventure->RootFolderPath();
    fs::create_directories(mFolder.Path("trip.adb"));
    odb::KmlGroundOverlay_t overlay = GroundOverlayOf(image);
    overlay.Icon(odb::KmlGroundOverlay_t::Icon_t());
    // The upper-case extension is deliberate: the import has to find the file whatever the case of
    // ".kmz".
    kml::WriteKmzFile(L"Map", {{odb::KmlGroundOverlayId_t("g"), overlay}}, root + L"Map.KMZ");
    // A folder named like a KMZ file is not imported.
    fs::create_directories(mFolder.Path("trip.adb/x.kmz"));

    mAdventure->UpdateDatabaseFromKmzFiles();
    ASSERT_EQ(Db().kovl_size(), 1U);
    EXPECT_EQ(Db().kovl_begin()->first.Name(), L"Map");
    EXPECT_EQ(notices.mDatabaseUpdates, 2); // the merge's transaction, then the import's own
    const odb::GroundOverlayMap_t overlays = Db().GovlsFromKovl(Db().kovl_begin()->second);
    ASSERT_EQ(overlays.size(), 1U);
    // The imported overlay must point at the copy unpacked below KmlOverlays in the package, not
    // at the image it was made from.
    EXPECT_EQ(fs::path(glo::Utf8(overlays.begin()->second.ImagePath())),
              mFolder.Path("trip.adb/KmlOverlays/Map/Map/files/map.jpg"));
    // The recorder is a local of the test while the adventure lives on in the fixture, so it must
    // be detached before it goes out of scope.
    mAdventure->Detach(notices);
}

TEST_F(CustomMaps, AKmzFileNamedOnlyWithDotsIsSkippedAndTheOthersComeIn)
{
    const std::wstring root = mAdventure->RootFolderPath();
    fs::create_directories(mFolder.Path("trip.adb"));
    const auto write = [&](const std::wstring& name, const std::string& image)
    {
        kml::WriteKmzFile(name,
                          {{odb::KmlGroundOverlayId_t("g"), GroundOverlayOf(Image(image, 8, 8))}},
                          root + name + L".kmz");
    };
    // Written before and after the dotted ones, so that some come after them in any listing.
    write(L"A", "a.jpg");
    // The extension is added to these, so ".." becomes the file "...kmz". A KMZ file unpacks into
    // KmlOverlays/<name>: the name ".." would mean the package folder itself, "." and the empty
    // name KmlOverlays.
    for (const wchar_t* dots : {L"..", L".", L"", L"..."})
        write(dots, "dots.jpg");
    write(L"B", "b.jpg");

    // Set up before the import, whose log lines are counted below.
    const LogTail_t log;
    mAdventure->UpdateDatabaseFromKmzFiles();
    std::vector<std::wstring> names;
    for (auto overlay = Db().kovl_begin(); overlay != Db().kovl_end(); ++overlay)
        names.push_back(overlay->first.Name());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"A", L"B"}));
    // The slash before the name pins its start. Without it ".kmz" would also be found in the lines
    // of the other three files, and the count of one would fail.
    for (const char* dotted : {"...kmz", "..kmz", ".kmz", "....kmz"})
        EXPECT_EQ(log.Count(mFolder.Path("trip.adb").string() + "/" + dotted + " is not"), 1U)
            << dotted << log.Text();
    // A set, because a directory listing comes in no particular order.
    std::set<std::string> unpacked;
    for (const auto& entry : fs::directory_iterator(mFolder.Path("trip.adb/KmlOverlays")))
        unpacked.insert(entry.path().filename().string());
    // The dotted files must leave nothing behind in the unpack folder either.
    EXPECT_EQ(unpacked, (std::set<std::string>{"A", "B"}));
}

// Names are taken as they stand: a backslash is no separator, and nothing reaches a KMZ file
// beside the package, nor one inside it under another name.
TEST_F(CustomMaps, AKmzNameThatWouldLeadElsewhereIsSkippedWithALogLine)
{
    const std::wstring root = mAdventure->RootFolderPath();
    fs::create_directories(mFolder.Path("trip.adb/sub"));
    // Takes the map name and the path separately, so that a KMZ file can be placed outside the
    // package or in a subfolder of it.
    const auto write = [&](const std::wstring& name, const std::wstring& path)
    {
        kml::WriteKmzFile(
            name, {{odb::KmlGroundOverlayId_t("g"), GroundOverlayOf(Image("m.jpg", 8, 8))}}, path);
    };
    // A valid KMZ file beside the package. Two of the backslash names and the link below would
    // lead here, so an import of it would show up as the map "Outside".
    write(L"Outside", mFolder.W("x.kmz"));
    write(L"Inner", root + L"sub/in.kmz");
    write(L"Kärnten", root + L"Kärnten.kmz");
    // On this platform a backslash is an ordinary character of a file name. Read as a separator,
    // the first two names would lead to x.kmz beside the package, the third to sub/in.kmz and the
    // last to Kärnten.kmz in the package itself.
    const char* const skipped[] = {"..\\x.kmz", "a\\..\\..\\x.kmz", "sub\\in.kmz", "\\Kärnten.kmz"};
    for (const char* name : skipped)
        mFolder.Write("trip.adb/" + std::string(name), "not read");
    // A relative link target is resolved from the link's own folder, so this one leads from
    // trip.adb to x.kmz beside it.
    fs::create_symlink("../x.kmz", mFolder.Path("trip.adb/out.kmz"));

    const LogTail_t log;
    mAdventure->UpdateDatabaseFromKmzFiles();
    std::vector<std::wstring> names;
    for (auto overlay = Db().kovl_begin(); overlay != Db().kovl_end(); ++overlay)
        names.push_back(overlay->first.Name());
    // "Inner" is missing too: KMZ files in subfolders of the package are not searched for.
    EXPECT_EQ(names, std::vector<std::wstring>{L"Kärnten"});
    const std::string prefix = mFolder.Path("trip.adb").string() + "/";
    for (const char* name : skipped)
        EXPECT_EQ(log.Count(prefix + name + " is not imported: its name holds a backslash"), 1U)
            << name << log.Text();
    EXPECT_EQ(log.Count(prefix + "out.kmz is not imported: it is a link or not a regular file"), 1U)
        << log.Text();
    std::set<std::string> unpacked;
    for (const auto& entry : fs::directory_iterator(mFolder.Path("trip.adb/KmlOverlays")))
        unpacked.insert(entry.path().filename().string());
    EXPECT_EQ(unpacked, std::set<std::string>{"Kärnten"});
}

// The unpack folder of a copied package can hold any name: one holding a backslash is no path
// to a KML file elsewhere, neither to read nor to remove.
TEST_F(CustomMaps, AFileInTheUnpackFolderNamedWithBackslashesIsLeftAlone)
{
    const std::wstring root = mAdventure->RootFolderPath();
    fs::create_directories(mFolder.Path("trip.adb"));
    kml::WriteKmzFile(L"Map",
                      {{odb::KmlGroundOverlayId_t("g"), GroundOverlayOf(Image("m.jpg", 8, 8))}},
                      root + L"Map.kmz");
    const std::string victim = "<kml>beside the package</kml>";
    mFolder.Write("victim.kml", victim);
    // With backslashes as separators, four steps up from KmlOverlays/Map/Map would pass Map,
    // KmlOverlays and trip.adb and end at victim.kml in the scratch folder. As it stands, the
    // whole text is the name of one file.
    const std::string stale = "trip.adb/KmlOverlays/Map/Map/..\\..\\..\\..\\victim.kml";
    // Put there before the import, so that unpacking Map.kmz meets a folder that already holds
    // this file.
    mFolder.Write(stale, "stale");

    EXPECT_NO_THROW(mAdventure->UpdateDatabaseFromKmzFiles());
    // Neither removed nor changed, while the map itself still comes in.
    EXPECT_EQ(mFolder.Read("victim.kml"), victim);
    EXPECT_EQ(Db().kovl_size(), 1U);
}

TEST_F(CustomMaps, AnImportThatYieldsNothingChangesNothingAndAnnouncesNothing)
{
    NoticeRecorder_t notices;
    mAdventure->Attach(notices);
    // The KMZ file is built in a folder of its own and only the finished archive is copied into
    // the package.
    const win::test::ScratchFolder_t staging;
    const std::wstring kmz =
        kml::test::Kmz(staging, "empty.kmz", {{"doc.kml", kml::test::Kml("")}});
    fs::create_directories(mFolder.Path("trip.adb"));
    fs::copy_file(glo::Utf8(kmz), mFolder.Path("trip.adb/empty.kmz"));

    mAdventure->UpdateDatabaseFromKmzFiles();
    EXPECT_TRUE(Db().empty());
    // An import that brings a map in announces updates; one without overlays must not make
    // observers refresh for nothing.
    EXPECT_EQ(notices.mDatabaseUpdates, 0);
    mAdventure->Detach(notices);
}

TEST_F(CustomMaps, SatelliteImagesAreDescribedInKeyOrder)
{
    EXPECT_FALSE(mAdventure->HasCorvaineImage());
    EXPECT_TRUE(mAdventure->CorvaineImageDetails().empty());
    const auto imagery = [](const std::wstring& provider)
    {
        // Each overlay carries the same L"Name", yet the details show A and B: the displayed name
        // comes from the key.
        return odb::JnxOverlayData_t(L"/x.jnx", L"Name", provider, L"", L"", 0, geo::Box_t(), {}, 2,
                                     false, 0, 0, 0, 30);
    };
    // Inserted as B, then A, so that the order of the details cannot be the order of insertion.
    Db().jovl_insert(odb::test::J(L"B"), imagery(L"Q"));
    Db().jovl_insert(odb::test::J(L"A"), imagery(L"P"));
    EXPECT_TRUE(mAdventure->HasCorvaineImage());
    EXPECT_EQ(mAdventure->CorvaineImageDetails(),
              (std::vector<std::wstring>{L"Image Name: A\nProvider: P\n",
                                         L"Image Name: B\nProvider: Q\n"}));
}
} // namespace
