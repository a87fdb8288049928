/*
 * Checks the waypoint record by writing waypoints into memory streams, reading them back and
 * comparing the results, at the current data version and at older ones. FullWaypoint supplies a
 * well-filled record that many tests change in one place, and SameRecord decides whether a record
 * came back whole. Without a document folder a thumbnail travels inside the record. The
 * WaypointFiles tests pass a scratch folder, so thumbnails become files of their own there, while
 * the PhotoWorkspace tests share one workspace on disk and must remove what they make in it.
 */
#include "ODB/waypoints/odb_Waypoint.h"

#include "BIN/bin_stringstream.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "ODB/core/odb_Stream.h"
#include "ODB/core/tests/odb_TestDocument.h"
#include "ODB/database/tests/odb_TestDatabase.h"
#include "ODB/database/tests/odb_TestOverlays.h"
#include "ODB/symbols/odb_Symbol.h"
#include "ODB/workspace/odb_GeotaggedPhotos.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_PathNames.h"

#include <QtGui/QImage>
#include <gtest/gtest.h>

#include <filesystem>

namespace odb
{
namespace
{
using test::At;
using test::Bytes_t;

// The image is drawn in memory and the source path is mere text kept with it, so no file has to
// exist at that path.
Thumbnail_t DrawnThumbnail(int width, int height)
{
    QImage pixels(width, height, QImage::Format_ARGB32);
    pixels.fill(Qt::red);
    glo::AutoPtr<gdi::CoreGraphicsImage_t> image(new gdi::CoreGraphicsImage_t());
    image->SetImage(pixels);
    return Thumbnail_t(image, L"/photos/source.png");
}

// Only the first byte of the feature id varies. OlderVersionsGateTheirFields relies on it: ids of
// kind 13 come back as shaping ids, ids of kind 1 as destination ids. The other numbers are
// arbitrary but fixed, so two calls with one kind give equal ids.
MapIds_t IdsOfKind(std::uint8_t kind)
{
    ExtFeatureId_t::Bytes_t bytes = {};
    bytes[0] = kind;
    return MapIds_t(3, 1, 77, 5, 9, ExtFeatureId_t(bytes));
}

// Other tests depend on these exact values: the altitude of 300 and the latitude of 1000 are the
// base for the tolerance cases in ExactAndFuzzyEquality. Setters such as City also stamp the
// modification time, so the record has one to compare after a round trip.
Waypoint_t FullWaypoint()
{
    Waypoint_t point(At(1000, -2000), L"Note", 25.0, 2, 18);
    point.Temperature(12.5);
    point.City(L"Olathe");
    point.State(L"KS");
    point.Altitude(300.0);
    point.Depth(4.0);
    point.StreetAddress(L"1200 E 151st St");
    point.Country(L"USA");
    point.PostalCode(L"66062");
    point.Links(Links_t({L"http://a", L"file:///b"}));
    point.Categories(0x0009);
    point.ContactInfos({ContactInfo_t(L"555", std::wstring(L"phone")), ContactInfo_t(L"x", {})});
    point.Samples(7);
    point.Expiration(glo::Time_t(2000000000));
    point.DestinationMapIds(IdsOfKind(1));
    point.ShapingMapIds(IdsOfKind(13));
    point.PhotoPath(L"/photos/a.jpg");
    point.VideoUrl(L"http://video");
    point.SourceName(std::wstring(L"POI 1"));
    point.AdventureMetadata(AdventureMetadata_t("id", L"Title", L"Text", L"Hike", 3));
    return point;
}

// Equals ignores the photo path and the source name, as the cases of ExactAndFuzzyEquality show,
// so a field lost in a round trip could slip past it. They are therefore compared here one by one,
// as are the times. Equals also lets an altitude differ by 1 m, so a true result does not mean
// identical bytes.
bool SameRecord(const Waypoint_t& a, const Waypoint_t& b)
{
    return a.Equals(b) && a.PhotoPath() == b.PhotoPath() && a.VideoUrl() == b.VideoUrl() &&
           a.SourceName().Equal(b.SourceName()) &&
           a.AdventureMetadata().Equal(b.AdventureMetadata()) &&
           a.CreationTime().Equal(b.CreationTime()) &&
           a.ModificationTime().Equal(b.ModificationTime());
}
} // namespace

TEST(Waypoint, DatabaseHeaderAndSymbols)
{
    const doc::Info_t info = DatabaseInfo();
    EXPECT_EQ(182, info.DataVersion().Version().Value());
    EXPECT_EQ(102, info.HeaderVersion().Value());
    // These are the edges of the two valid ranges, 0 to 253 and 500 to 563. The next loop takes
    // the neighbour just outside each edge.
    for (Symbol_t symbol : {0, 253, 500, 563})
        EXPECT_TRUE(IsValidSymbol(symbol)) << symbol;
    for (Symbol_t symbol : {-1, 254, 499, 564})
        EXPECT_FALSE(IsValidSymbol(symbol)) << symbol;
    EXPECT_EQ(141, Waypoint_t().Symbol());
}

TEST(Waypoint, DescriptionLosesTrailingSpacesOnly)
{
    // Only spaces at the end go: a leading space and a trailing tab stay, and a text of spaces
    // alone becomes empty.
    const std::pair<std::wstring, std::wstring> cases[] = {
        {L"Note   ", L"Note"}, {L" Note", L" Note"}, {L"Note\t", L"Note\t"}, {L"   ", L""}};
    for (const auto& [given, stored] : cases)
        EXPECT_EQ(stored, Waypoint_t(At(0, 0), given, {}, 1, 141).Description());
}

TEST(Waypoint, SettersStampAndStackRolesStayWithTheTarget)
{
    Waypoint_t point;
    EXPECT_FALSE(point.CreationTime().IsKnown());
    // Setting the photo path or the creation time does not count as a modification; setting the
    // city does. The stamp from City must then leave the creation time of 100 alone.
    point.PhotoPath(L"/x.jpg");
    point.CreationTime(glo::Time_t(100));
    EXPECT_FALSE(point.ModificationTime().IsKnown());
    point.City(L"A");
    ASSERT_TRUE(point.ModificationTime().IsKnown());
    EXPECT_EQ(100, point.CreationTime().Value().Get());

    // On a waypoint with neither time known, one stamp sets both to the same moment.
    Waypoint_t fresh;
    fresh.UpdateTimeStamp();
    EXPECT_TRUE(fresh.CreationTime().Equal(fresh.ModificationTime()));

    Waypoint_t top;
    top.MakeStackTop(4);
    Waypoint_t child(FullWaypoint());
    child.MakeStackChild(9);
    // Assignment and copy construction differ on purpose in this check. Assigning takes over the
    // data, here the city, but the target stays a stack top with id 4; a copy constructed from the
    // child takes its role and its id 9.
    top = child;
    EXPECT_TRUE(top.IsStackTop());
    EXPECT_EQ(4u, top.StackId().Value());
    EXPECT_EQ(L"Olathe", top.City());
    const Waypoint_t copy(child);
    EXPECT_TRUE(copy.IsStackChild());
    EXPECT_EQ(9u, copy.StackId().Value());
    top.ClearStackInfo();
    EXPECT_FALSE(top.IsStackTop() || top.StackId().IsKnown());
}

TEST(Waypoint, LinksAndContacts)
{
    Waypoint_t point;
    point.Links(Links_t({L"a", L"b", L"a"}));
    Waypoint_t removed(point);
    // RemoveLinks takes out every match, so a, b, a without a leaves just b.
    removed.RemoveLinks(Links_t({L"a"}));
    EXPECT_EQ(std::vector<std::wstring>({L"b"}), removed.Links().Vector());
    // ReplaceLink changes the first match only: a, b, a becomes c, b, a.
    point.ReplaceLink(L"a", L"c");
    EXPECT_EQ(std::vector<std::wstring>({L"c", L"b", L"a"}), point.Links().Vector());
    // AddLinks does not filter duplicates: c is in the list already and is still appended, which
    // makes four.
    point.AddLinks(Links_t({L"c"}));
    EXPECT_EQ(4u, point.Links().Vector().size());

    const ContactInfo_t phone(L"555", std::wstring(L"phone"));
    point.ContactInfos({phone, ContactInfo_t(L"1", {}), phone});
    // Unlike RemoveLinks, one given contact removes one stored contact. From phone, 1, phone the
    // first phone goes, so 1 moves to the front and the second phone stays.
    point.RemoveContactInfos({phone});
    ASSERT_EQ(2u, point.ContactInfos().size());
    EXPECT_EQ(L"1", point.ContactInfos()[0].Number());
}

TEST(Waypoint, ExactAndFuzzyEquality)
{
    // Each case makes one change to a copy of the base record and states what both comparisons
    // must then say. Neither comparison includes the other: a changed photo path passes Equals but
    // not FuzzyEquals, and an emptied city does the reverse.
    struct Case_t
    {
        const char* what;
        std::function<void(Waypoint_t&)> change;
        bool equal;
        bool fuzzy;
    };
    // The numbers sit on both sides of a limit. An altitude of 301.0 against 300.0 still matches
    // and 301.5 does not; latitudes 1000 and 1325 are 325 units apart and match fuzzily, while
    // 1326 is one too many. An empty city or link list matches a filled one fuzzily, but a
    // different spelling does not.
    const Case_t cases[] = {
        {"altitude 1 m off", [](Waypoint_t& w) { w.Altitude(301.0); }, true, true},
        {"altitude 1.5 m off", [](Waypoint_t& w) { w.Altitude(301.5); }, false, false},
        {"altitude unknown", [](Waypoint_t& w) { w.Altitude({}); }, false, false},
        {"photo path", [](Waypoint_t& w) { w.PhotoPath(L"/other.jpg"); }, true, false},
        {"latitude 325 apart", [](Waypoint_t& w) { w.Position(At(1325, -2000)); }, false, true},
        {"latitude 326 apart", [](Waypoint_t& w) { w.Position(At(1326, -2000)); }, false, false},
        {"CR before LF", [](Waypoint_t& w) { w.Description(L"a\r\nb"); }, false, true},
        {"city empty", [](Waypoint_t& w) { w.City(L""); }, false, true},
        {"city case", [](Waypoint_t& w) { w.City(L"OLATHE"); }, false, false},
        {"links empty", [](Waypoint_t& w) { w.Links(Links_t()); }, false, true},
        {"symbol", [](Waypoint_t& w) { w.Symbol(19); }, false, false},
        {"source name", [](Waypoint_t& w) { w.SourceName(std::wstring(L"other")); }, true, false},
        {"shaping ids", [](Waypoint_t& w) { w.ShapingMapIds(MapIds_t()); }, false, true},
    };
    Waypoint_t base = FullWaypoint();
    // The description needs a line feed so that the case with a carriage return before it has
    // something to match.
    base.Description(L"a\nb");
    for (const Case_t& c : cases)
    {
        Waypoint_t changed(base);
        c.change(changed);
        EXPECT_EQ(c.equal, base.Equals(changed)) << c.what;
        EXPECT_EQ(c.fuzzy, base.FuzzyEquals(changed)) << c.what;
        // The fuzzy match is asked in both directions, because a rule such as an empty field
        // matching a filled one must hold whichever side is empty.
        EXPECT_EQ(c.fuzzy, changed.FuzzyEquals(base)) << c.what;
    }
}

TEST(Waypoint, RecordRoundTripsInMemoryWithAnEmbeddedThumbnail)
{
    Waypoint_t point = FullWaypoint();
    point.Thumbnail(DrawnThumbnail(2, 2));
    Waypoint_t read;
    // The stack role is set before the read to show that reading a record leaves the target's role
    // alone.
    read.MakeStackTop(3);
    ASSERT_TRUE(test::RoundTrip(point, read, gcCurrentDataVersion));
    EXPECT_TRUE(SameRecord(point, read));
    EXPECT_TRUE(read.IsStackTop());
    // HasImage comes before the calls on Image, which would otherwise go through a null pointer if
    // the thumbnail were lost.
    ASSERT_TRUE(read.Thumbnail().HasImage());
    EXPECT_EQ(2u, read.Thumbnail().Image()->Width());
    EXPECT_TRUE(IsGuid(read.Thumbnail().FileKey()));
    EXPECT_EQ(L"/photos/source.png", read.Thumbnail().SourcePath());
    EXPECT_TRUE(read.DestinationMapIds().Equals(IdsOfKind(1)));
    EXPECT_TRUE(read.ShapingMapIds().Equals(IdsOfKind(13)));
}

TEST(Waypoint, OlderVersionsGateTheirFields)
{
    Waypoint_t point = FullWaypoint();
    // With the creation time cleared, the fallback to the modification time can be seen after the
    // read.
    point.CreationTime(glo::Optional_t<glo::Time_t>());
    Waypoint_t read;
    ASSERT_TRUE(test::RoundTrip(point, read, 157));
    // No creation time stored: it takes the modification time.
    EXPECT_TRUE(read.CreationTime().Equal(point.ModificationTime()));
    // These three fields are set in the source record, so finding them empty or unknown shows that
    // version 157 does not carry them.
    EXPECT_TRUE(read.PhotoPath().empty());
    EXPECT_FALSE(read.SourceName().IsKnown());
    EXPECT_FALSE(read.AdventureMetadata().IsKnown());

    // Below 1.54 one set of map ids: the valid destination ids, else the shaping ids, which
    // come back as shaping ids when they denote a shaping point.
    ASSERT_TRUE(test::RoundTrip(point, read, 153));
    EXPECT_TRUE(read.DestinationMapIds().Equals(IdsOfKind(1)));
    EXPECT_FALSE(read.ShapingMapIds().IsValid());
    point.DestinationMapIds(MapIds_t());
    // The same target is read into again. It held valid destination ids from the read before, so
    // finding them invalid below also shows that a read clears ids its record does not supply.
    ASSERT_TRUE(test::RoundTrip(point, read, 153));
    EXPECT_TRUE(read.ShapingMapIds().Equals(IdsOfKind(13)));
    EXPECT_FALSE(read.DestinationMapIds().IsValid());
    // The kind decides the slot, not the setter used: kind 1 ids stored as shaping ids come back
    // from a version 153 record as destination ids.
    point.ShapingMapIds(IdsOfKind(1));
    ASSERT_TRUE(test::RoundTrip(point, read, 153));
    EXPECT_TRUE(read.DestinationMapIds().Equals(IdsOfKind(1)));
}

TEST(Waypoint, HeadersBefore102FollowAbsentGeocacheDataWithAnEmptyRecord)
{
    Waypoint_t without = FullWaypoint();
    Waypoint_t with = without;
    with.GeocacheData(GeocacheData_t());
    // An empty record takes the same room whether it is the data or the placeholder.
    EXPECT_EQ(test::Written(with, gcCurrentDataVersion, 101).size(),
              test::Written(without, gcCurrentDataVersion, 101).size());
    // At the current header version absent data takes no placeholder, so the record without
    // geocache data is the shorter one.
    EXPECT_LT(test::Written(without, gcCurrentDataVersion).size(),
              test::Written(with, gcCurrentDataVersion).size());
    Waypoint_t read;
    ASSERT_TRUE(test::RoundTrip(without, read, gcCurrentDataVersion, 101));
    // The placeholder must not turn into geocache data on reading; it comes back as a null
    // pointer.
    EXPECT_EQ(nullptr, read.GeocacheData());
    EXPECT_TRUE(SameRecord(without, read));
}

TEST(Waypoint, BadSymbolsAndDisplayModesFailTheStream)
{
    // Each pair has a single fault, either the symbol or the display mode, so a failure can be
    // traced to that value. Mode 6 is one past the highest accepted mode, 5, which the second loop
    // uses.
    const std::pair<DisplayMode_t, Symbol_t> cases[] = {{1, 254}, {1, 499}, {1, 564},
                                                        {1, -1},  {6, 141}, {-1, 141}};
    for (const auto& [mode, symbol] : cases)
    {
        const Waypoint_t bad(At(0, 0), L"", {}, mode, symbol);
        // The target starts at latitude 5 and the bad record holds 0, so a target still at 5 shows
        // that the failed read stored no position.
        Waypoint_t read(At(5, 5));
        EXPECT_FALSE(test::RoundTrip(bad, read, gcCurrentDataVersion)) << mode << " " << symbol;
        EXPECT_EQ(5, read.Position().Lat().Value());
    }
    for (Symbol_t symbol : {253, 563, 500, 0})
    {
        Waypoint_t read;
        EXPECT_TRUE(test::RoundTrip(Waypoint_t(At(0, 0), L"", {}, 5, symbol), read, 182));
        EXPECT_EQ(symbol, read.Symbol());
    }
}

TEST(Waypoint, CutRecordsLeaveTheTargetUnchanged)
{
    Waypoint_t point = FullWaypoint();
    point.Thumbnail(DrawnThumbnail(2, 2));
    // The latitude stands for the whole target: it is 5 before the read and 1000 in the record, so
    // a partly read record that reached the target would show up as a value other than 5.
    test::ExpectCutBodiesFail<Waypoint_t>(point, Waypoint_t(At(5, 5)), gcCurrentDataVersion,
                                          [](const Waypoint_t& w)
                                          { return w.Position().Lat().Value() == 5; });
}

// Gives the stream contexts a scratch folder, which is what makes a waypoint keep its thumbnail in
// a separate file. The record bytes themselves stay in memory, so a test can keep, change and
// reread them.
class WaypointFiles : public ::testing::Test
{
protected:
    Bytes_t WriteToFile(const Waypoint_t& point) const
    {
        bin::stringstream stream;
        doc::Output_t out(stream, DatabaseInfo(), mFolder.W());
        point.Write(out);
        EXPECT_TRUE(stream.good());
        return stream.Buffer();
    }

    bool ReadFromFile(const Bytes_t& bytes, Waypoint_t& point) const
    {
        bin::stringstream stream(bytes);
        doc::Input_t in(stream, DatabaseInfo(), mFolder.W());
        point.Read(in);
        // Bytes left over count as a failure too, since the reader would then have stopped short
        // of the record's end.
        return !stream.fail() && stream.RemainingSize() == 0;
    }

    std::vector<std::filesystem::path> Thumbnails() const
    {
        // The folder is missing until a thumbnail is written, and a directory iterator throws on a
        // missing folder, hence the check. The order of the entries is unspecified, so a test may
        // rely on the first path only when there is just one.
        std::vector<std::filesystem::path> files;
        if (std::filesystem::exists(mFolder.Path("Thumbnails")))
            for (const auto& entry :
                 std::filesystem::directory_iterator(mFolder.Path("Thumbnails")))
                files.push_back(entry.path());
        return files;
    }

    tst::ScratchFolder_t mFolder;
};

TEST_F(WaypointFiles, ThumbnailLivesInItsOwnFileWrittenOnce)
{
    Waypoint_t point = FullWaypoint();
    point.Thumbnail(DrawnThumbnail(200, 100));
    const Bytes_t bytes = WriteToFile(point);
    const auto files = Thumbnails();
    ASSERT_EQ(1u, files.size());
    EXPECT_EQ(point.Thumbnail().FileKey(), files[0].filename().string());
    const auto written = std::filesystem::last_write_time(files[0]);
    // The file time is set back one hour, so that a second write of the same file would show as a
    // new time even on a file system with coarse time stamps.
    std::filesystem::last_write_time(files[0], written - std::chrono::hours(1));
    WriteToFile(point);
    EXPECT_EQ(written - std::chrono::hours(1), std::filesystem::last_write_time(files[0]));

    Waypoint_t read;
    ASSERT_TRUE(ReadFromFile(bytes, read));
    // The image is loaded on demand: right after the read only the path is known, and HasImage
    // brings the pixels in. This check must therefore come before HasImage.
    EXPECT_EQ(nullptr, read.Thumbnail().Image().Get());
    EXPECT_EQ(win::WidePath(files[0]), read.Thumbnail().ImagePath());
    ASSERT_TRUE(read.Thumbnail().HasImage());
    EXPECT_EQ(200u, read.Thumbnail().Image()->Width());

    // Duplicate: a second file, the first left alone.
    Waypoint_t copy(read);
    copy.Duplicate();
    WriteToFile(copy);
    EXPECT_EQ(2u, Thumbnails().size());
    EXPECT_TRUE(std::filesystem::exists(files[0]));

    // A missing file: no image, and the record is written without one.
    Waypoint_t again;
    ASSERT_TRUE(ReadFromFile(bytes, again));
    // The file goes after the record is read but before HasImage asks for the pixels, so the load
    // itself meets the missing file. After that failure the image path is empty as well.
    std::filesystem::remove(files[0]);
    EXPECT_FALSE(again.Thumbnail().HasImage());
    EXPECT_TRUE(again.Thumbnail().ImagePath().empty());
}

TEST_F(WaypointFiles, ThumbnailKeysThatAreNoGuidNameNoFile)
{
    // Seen from the Thumbnails folder, the changed key would lead to this file. Its text is
    // checked at the end to show that it was neither deleted nor overwritten.
    mFolder.Write("victim", "keep");
    mFolder.Write("Thumbnails/x", "x");
    Waypoint_t point;
    point.Thumbnail(DrawnThumbnail(2, 2));
    Bytes_t bytes = WriteToFile(point);
    // Swap the key for "../victim" of the same form.
    const std::string key = point.Thumbnail().FileKey();
    const auto at = std::search(bytes.begin(), bytes.end(), key.begin(), key.end());
    ASSERT_NE(bytes.end(), at);
    const std::string evil = "../victim";
    const auto keyEnd = at + static_cast<std::ptrdiff_t>(key.size());
    // The record is put together again from the bytes before the key, the new text and the bytes
    // after the key, so everything but the key stays as written.
    Bytes_t changed(bytes.begin(), at);
    changed.insert(changed.end(), evil.begin(), evil.end());
    changed.insert(changed.end(), keyEnd, bytes.end());
    Waypoint_t read;
    // The read itself succeeds; a key that is no GUID costs the waypoint only its thumbnail.
    ASSERT_TRUE(ReadFromFile(changed, read));
    EXPECT_TRUE(read.Thumbnail().ImagePath().empty());
    EXPECT_FALSE(read.Thumbnail().HasImage());
    // Cleanup and replacing the thumbnail are both tried, since each deals with the old
    // thumbnail's file and neither may reach outside the folder.
    read.CleanupFilesOnDisk();
    read.Thumbnail(Thumbnail_t());
    EXPECT_EQ("keep", mFolder.Read("victim"));
    // The long text has 36 characters, as many as a GUID with its dashes, but no dashes, so the
    // length alone must not be enough.
    for (const char* bad : {"", "../victim", "0123456789abcdef0123456789abcdef0123", "x"})
        EXPECT_FALSE(IsGuid(bad)) << bad;
    EXPECT_TRUE(IsGuid(point.Thumbnail().FileKey()));
}

TEST_F(WaypointFiles, ThumbnailsFromPhotos)
{
    QImage photo(400, 100, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    ASSERT_TRUE(photo.save(QString::fromStdString(mFolder.Path("photo.png").string())));
    // A matching extension is not enough: neither file holds image data, so both must give a
    // thumbnail without image and without key.
    mFolder.Write("text.png", "not an image");
    mFolder.Write("one.jpg", "x");
    EXPECT_FALSE(Thumbnail_t(L"").HasImage());
    EXPECT_TRUE(Thumbnail_t(L"").FileKey().empty());
    for (const char* bad : {"text.png", "one.jpg", "missing.png", ""})
    {
        const Thumbnail_t none(mFolder.W(bad));
        EXPECT_FALSE(none.HasImage()) << bad;
        EXPECT_TRUE(none.FileKey().empty()) << bad;
    }
    // This device never comes to an end, so a constructor that tried to read all of it would not
    // return.
    EXPECT_FALSE(Thumbnail_t(L"/dev/zero").HasImage());

    Waypoint_t point;
    // The photo is scaled to fit 128 pixels with its proportions kept: 400 by 100 becomes 128 by
    // 32, a factor of 0.32.
    point.ResetPhotoImage(mFolder.W("photo.png"));
    ASSERT_TRUE(point.Thumbnail().HasImage());
    EXPECT_EQ(128u, point.Thumbnail().Image()->Width());
    EXPECT_EQ(32u, point.Thumbnail().Image()->Height());
    EXPECT_TRUE(point.HasPhoto());

    // Without a photo the thumbnail is rebuilt from its own file under a new key.
    point.PhotoPath(L"");
    // The thumbnail needs its own file on disk first, because that file is the only source left
    // once the photo path is empty.
    WriteToFile(point);
    const std::string oldKey = point.Thumbnail().FileKey();
    ASSERT_EQ(1u, Thumbnails().size());
    Waypoint_t read;
    ASSERT_TRUE(ReadFromFile(WriteToFile(point), read));
    read.RefreshThumbnail();
    ASSERT_TRUE(read.Thumbnail().HasImage());
    EXPECT_NE(oldKey, read.Thumbnail().FileKey());
    // RefreshThumbnail removes the old file itself. Database_t::ReadWaypoint calls
    // RefreshThumbnailKeepingFile instead and leaves the deletion to a later save.
    EXPECT_FALSE(std::filesystem::exists(mFolder.Path("Thumbnails/" + oldKey)));

    // A photo outside the geotagged-photos folder is never deleted. The cleanup fixes the
    // workspace's folders at their first use: the tests' one workspace, whatever the order of
    // the tests.
    test::OverlayWorkspace();
    point.PhotoPath(mFolder.W("photo.png"));
    point.CleanupFilesOnDisk();
    EXPECT_TRUE(std::filesystem::exists(mFolder.Path("photo.png")));
}
// The tests' one workspace (the folders below it are kept from their first use), with the
// files each test makes there removed at its end.
class PhotoWorkspace : public ::testing::Test
{
protected:
    PhotoWorkspace() : mWorkspace(test::OverlayWorkspace())
    {
        std::filesystem::create_directories(Path("GeotaggedPhotos"));
    }
    // Only what the tests make is removed, never the workspace folder itself, which later tests
    // still use. Names a test did not create are no error for remove_all.
    ~PhotoWorkspace() override
    {
        for (const char* made : {"GeotaggedPhotos", "elsewhere", "outside.png"})
            std::filesystem::remove_all(Path(made));
    }

    std::filesystem::path Path(const std::string& relative) const { return mWorkspace / relative; }
    std::wstring W(const std::string& relative) const { return win::WidePath(Path(relative)); }

    // The parent folder must exist, as QImage does not create it; the constructor provides
    // GeotaggedPhotos. At 64 by 32 the photo is below the 128 pixel thumbnail limit and so keeps
    // its size.
    std::wstring SavePhoto(const std::string& relative) const
    {
        QImage photo(64, 32, QImage::Format_RGB32);
        photo.fill(Qt::green);
        EXPECT_TRUE(photo.save(QString::fromStdString(Path(relative).string())));
        return W(relative);
    }

    const std::filesystem::path mWorkspace;
};

TEST_F(PhotoWorkspace, FixPhotoPathFindsAPhotoMovedIntoTheGeotaggedFolder)
{
    const std::wstring moved = SavePhoto("GeotaggedPhotos/beach.png");
    Waypoint_t point;
    // Neither folder in this path exists, so only the file name beach.png can lead to the photo.
    point.PhotoPath(W("gone/../elsewhere/beach.png"));
    ASSERT_TRUE(point.FixPhotoPath());
    EXPECT_EQ(GeoTaggedPhotosFilePath() + L"beach.png", point.PhotoPath());
    // The two paths may be spelled differently, so they are normalized before the test that they
    // mean the same file.
    EXPECT_EQ(win::NormalizePath(moved), win::NormalizePath(point.PhotoPath()));
    ASSERT_TRUE(point.Thumbnail().HasImage());
    EXPECT_EQ(64u, point.Thumbnail().Image()->Width());
    // A working photo, a name missing from the folder and no photo at all stay as they are.
    EXPECT_FALSE(point.FixPhotoPath());
    for (const std::wstring& path : {W("elsewhere/lake.png"), std::wstring()})
    {
        Waypoint_t other;
        other.PhotoPath(path);
        EXPECT_FALSE(other.FixPhotoPath());
        EXPECT_EQ(path, other.PhotoPath());
        EXPECT_FALSE(other.Thumbnail().HasImage());
    }
}

TEST_F(PhotoWorkspace, CleanupDeletesOnlyPhotosInsideTheGeotaggedFolder)
{
    const std::wstring inside = SavePhoto("GeotaggedPhotos/inside.png");
    const std::wstring outside = SavePhoto("outside.png");
    Waypoint_t point;
    point.PhotoPath(inside);
    point.CleanupFilesOnDisk();
    EXPECT_FALSE(std::filesystem::exists(Path("GeotaggedPhotos/inside.png")));
    // The second path starts with the geotagged folder but leaves it again through the parent
    // step. It names the outside photo, so a comparison of the beginning of the path alone would
    // delete it.
    for (const std::wstring& path : {outside, W("GeotaggedPhotos/../outside.png")})
    {
        point.PhotoPath(path);
        point.CleanupFilesOnDisk();
        EXPECT_TRUE(std::filesystem::exists(Path("outside.png")));
    }
}
} // namespace odb
