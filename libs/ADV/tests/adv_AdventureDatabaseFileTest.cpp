// The package's database file, a plain geographic database file, and the archive of the whole
// package folder, listed with the zip reader.
#include "ADV/adv_Adventure.h"
#include "ADV/adv_Exception.h"
#include "ADV/adv_PackageArchive.h"
#include "ADV/tests/adv_PackageTestSupport.h"
#include "DOC/doc_DocumentFile.h"
#include "DOC/doc_Input.h"
#include "ZIP/zip_Exception.h"
#include "ZIP/zip_UnzipFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace
{
using namespace adv::test;

// The files of the archive, by their paths in it, each with its size.
std::string ArchiveListing(const std::wstring& archive, const win::test::ScratchFolder_t& scratch)
{
    // Counts the calls, so that each one unpacks into a folder of its own and files of an earlier
    // archive cannot turn up in a later listing.
    static int run = 0;
    const std::filesystem::path out = scratch.Path("unzipped" + std::to_string(++run));
    std::filesystem::create_directories(out);
    zip::UnzipFile_t(archive).Unzip(glo::FromUtf8(out.string()));
    // Sorted, because the order of a directory walk is unspecified. The sort goes by byte value,
    // which puts capitals before small letters: "Photos/a.jpg:7" comes before "data.odb:" and its
    // size.
    std::set<std::string> files;
    // Folders are passed over, so an empty side folder in the archive would not show in the
    // listing.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out))
        if (entry.is_regular_file())
            files.insert(std::filesystem::relative(entry.path(), out).string() + ":" +
                         std::to_string(entry.file_size()));
    std::string listing;
    for (const std::string& file : files)
        listing += file + " ";
    return listing;
}

// Waypoints only, so that the side folders stay empty.
std::unique_ptr<odb::Database_t> WaypointDatabase(int count)
{
    auto database = EmptyDatabase();
    for (int i = 0; i < count; ++i)
        database->wpt_insert(WaypointKey(L"W" + std::to_wstring(i)), WaypointAt(At(0, 10.0 * i)));
    return database;
}

class AdventureDatabaseFile : public ::testing::Test
{
protected:
    // A package holding a metadata document and the database.
    std::wstring Package(const odb::Database_t& database) const
    {
        mPackage.Write("metadata.adv", MinimalDocument("g1", "Trip", "T"));
        WriteDatabaseFile(database, mPackage.Path("data.odb"));
        return mPackage.Root();
    }

    // GoogleTest builds a new fixture for each test, so the damage one test does to its package
    // does not reach the next.
    PackageFolder_t mPackage;
};

TEST_F(AdventureDatabaseFile, ThePlainDatabaseFileRoundTrips)
{
    // Into a package folder that does not exist yet.
    adv::Adventure_t adventure("g1", mPackage.Root());
    odb::Database_t& database = adventure.Database();
    database.trk_insert(TrackKey(L"T"), EquatorTrack(4, 50));
    database.wpt_insert(WaypointKey(L"Photo", odb::WaypointType_t::GeotaggedPhoto),
                        WaypointAt(At(0, 60), glo::Time_t(5000)));
    database.wpt_insert(WaypointKey(L"W"), WaypointAt(At(0, 90)));
    database.transaction_complete();
    adventure.WriteDatabaseFile();

    // Any reader of database files reads it.
    odb::Database_t plain(odb::Name_t(L"Plain"), 32);
    doc::Input_t in(mPackage.Path("data.odb"));
    plain.read(in);
    // Asserted before the entry is used: with no track read, trk_begin() would be the end and must
    // not be dereferenced.
    ASSERT_EQ(plain.trk_size(), 1u);
    EXPECT_TRUE(plain.trk_begin()->second.FuzzyEquals(database.trk_begin()->second));
    ASSERT_EQ(plain.wpt_size(), 2u);
    for (auto entry = database.wpt_begin(); entry != database.wpt_end(); ++entry)
    {
        const auto found = plain.wpt_find(entry->first);
        ASSERT_NE(found, plain.wpt_end());
        // Waypoint keys compare by name without regard to case, so the lookup succeeds even if the
        // type was lost on the way. The photo's type therefore needs its own check.
        EXPECT_EQ(found->first.Type(), entry->first.Type());
        EXPECT_TRUE(found->second.FuzzyEquals(entry->second));
    }

    // Written over, the file holds the new contents.
    adventure.Database().wpt_erase(WaypointKey(L"W"));
    adventure.Database().transaction_complete();
    // Needed for the rereading below: the constructor that takes just a folder reads the metadata
    // document too, and up to here the test has written the database file alone.
    adventure.WriteAdvFile();
    adventure.WriteDatabaseFile();
    const adv::Adventure_t reread(mPackage.Root());
    EXPECT_EQ(reread.Database().wpt_size(), 1u);
    // The track was not touched, so writing over the file must keep it while the erased waypoint
    // goes.
    EXPECT_EQ(reread.Database().trk_size(), 1u);
    // Nothing is left beside the files but the side folders.
    std::set<std::string> names;
    for (const auto& entry :
         std::filesystem::directory_iterator(mPackage.Scratch().Path("package.adb")))
        names.insert(entry.path().filename().string());
    // The exact set of names, so a temporary file or a second copy left behind by one of the
    // writes would fail here.
    EXPECT_EQ(names, (std::set<std::string>{"GeocacheLogs", "Thumbnails", "TrackSegments",
                                            "data.odb", "metadata.adv"}));
}

TEST_F(AdventureDatabaseFile, ReadFailuresNameTheDatabaseFile)
{
    const std::wstring root = Package(*WaypointDatabase(3));
    const std::wstring path = mPackage.Path("data.odb");
    // The intact bytes, from which the loop restores the file before each case.
    const std::string bytes = FileBytes(path);
    // Each case damages an intact file in one way. The last one makes it a single byte larger than
    // the limit, which is the smallest size that must be refused.
    const struct
    {
        const char* what;
        std::function<void()> damage;
        std::wstring reason; // after the path; "*": any reason, or none
    } cases[] = {
        {"missing", [&] { std::filesystem::remove(glo::Utf8(path)); }, L""},
        {"cut short", [&] { mPackage.Write("data.odb", bytes.substr(0, bytes.size() - 9)); }, L"*"},
        {"no database", [&] { mPackage.Write("data.odb", "VtRc"); }, L"*"},
        {"link",
         [&]
         {
             // The link's target holds the intact bytes, so the read can fail for no other reason
             // than the link itself.
             const std::wstring elsewhere = mPackage.Scratch().Write("elsewhere.odb", bytes);
             std::filesystem::remove(glo::Utf8(path));
             std::filesystem::create_symlink(glo::Utf8(elsewhere), glo::Utf8(path));
         },
         L"\n    Reason: It is no regular file."},
        {"larger than the store reads",
         [&]
         {
             // Sparse: the size costs no disk space.
             std::filesystem::resize_file(glo::Utf8(path), doc::gcMaxDocumentFileBytes + 1);
         },
         L"\n    Reason: It is larger than 1073741824 bytes."},
    };
    for (const auto& c : cases)
    {
        // Removed before it is written, because the link case leaves a symbolic link here: writing
        // through it would fill the file it points to and leave the link standing. After the
        // "missing" case there is nothing to remove, which std::filesystem::remove reports by its
        // result and not by an error.
        std::filesystem::remove(glo::Utf8(path));
        mPackage.Write("data.odb", bytes);
        c.damage();
        try
        {
            adv::Adventure_t adventure(root);
            ADD_FAILURE() << c.what;
        }
        catch (const adv::FailedRead_t& e)
        {
            // The message names the database file itself and not the package folder that was
            // handed to the constructor.
            const std::wstring prefix = L"Failed to read adventure from " + path;
            if (c.reason == L"*")
                EXPECT_EQ(e.Reason().rfind(prefix, 0), 0u) << c.what << ": " << e.what();
            else
                EXPECT_EQ(e.Reason(), prefix + c.reason) << c.what;
        }
    }
}

TEST_F(AdventureDatabaseFile, AFailedWriteKeepsTheFileThatWasThere)
{
    const std::wstring root = Package(*DatabaseOfTracks({L"T"}));
    adv::Adventure_t adventure(root);
    // The new track has points that are not on disk yet, so writing the database now needs the
    // side folder that is blocked below.
    adventure.AddTrack(TrackKey(L"New"), EquatorTrack(5, 10));
    const std::string before = FileBytes(mPackage.Path("data.odb"));
    // The side folder for the new track's points cannot be made.
    std::filesystem::remove_all(mPackage.Scratch().Path("package.adb/TrackSegments"));
    // A plain file under the folder's name keeps the folder from being created. The folder had to
    // be removed first to free the name.
    mPackage.Write("TrackSegments", "in the way");
    try
    {
        adventure.WriteDatabaseFile();
        ADD_FAILURE();
    }
    catch (const adv::FailedWrite_t& e)
    {
        // The text after "Reason: " is left open; the id, the path and the wording before it are
        // fixed.
        const std::wstring prefix =
            L"g1: failed to write to \"" + mPackage.Path("data.odb") + L"\"\n    Reason: ";
        EXPECT_EQ(e.Reason().rfind(prefix, 0), 0u) << e.what();
    }
    // Compared byte for byte: the write fails before the old file is replaced or shortened.
    EXPECT_EQ(FileBytes(mPackage.Path("data.odb")), before);
}

TEST_F(AdventureDatabaseFile, TheArchiveHoldsEveryRegularFileOfThePackageAndNoLink)
{
    const std::wstring root = Package(*WaypointDatabase(2));
    // The lengths of these small texts are the sizes expected in the listing: 7 bytes for "photo
    // a" and 6 for "<kml/>".
    mPackage.Write("Photos/a.jpg", "photo a");
    mPackage.Write("KmlOverlays/m/m/doc.kml", "<kml/>");
    // Links to a file and to a folder outside the package are not followed.
    const std::wstring outsideFile = mPackage.Scratch().Write("private/secret.txt", "secret");
    std::filesystem::create_symlink(glo::Utf8(outsideFile),
                                    mPackage.Scratch().Path("package.adb/Photos/secret.jpg"));
    // If this link were followed, the listing would gain the secret file a second time, under
    // Private.
    std::filesystem::create_directory_symlink(mPackage.Scratch().Path("private"),
                                              mPackage.Scratch().Path("package.adb/Private"));
    const adv::Adventure_t adventure(root);
    // Marked as changed so that the check after archiving can show that WriteArchive saves the
    // package, which clears the mark.
    adventure.Dirty(true);

    const std::wstring archive = mPackage.Scratch().W("out/trip.zip");
    adventure.WriteArchive(archive);
    EXPECT_FALSE(adventure.Dirty());
    // Both sizes are taken after archiving, since the save that is part of it writes these files
    // anew and may change their length.
    const std::string metadata = std::to_string(FileBytes(adventure.AdvFilePath()).size());
    const std::string database = std::to_string(FileBytes(adventure.DatabaseFilePath()).size());
    EXPECT_EQ(ArchiveListing(archive, mPackage.Scratch()),
              "KmlOverlays/m/m/doc.kml:6 Photos/a.jpg:7 data.odb:" + database +
                  " metadata.adv:" + metadata + " ");

    // Archived again to the same path, the archive is replaced.
    mPackage.Write("Photos/b.jpg", "photo bb");
    // One file is added and one removed between the two runs. An archive that was merely added to
    // would still list doc.kml; the new listing has to show the folder as it is now.
    std::filesystem::remove(mPackage.Scratch().Path("package.adb/KmlOverlays/m/m/doc.kml"));
    adventure.WriteArchive(archive);
    EXPECT_EQ(ArchiveListing(archive, mPackage.Scratch()),
              "Photos/a.jpg:7 Photos/b.jpg:8 data.odb:" + database + " metadata.adv:" + metadata +
                  " ");
}

TEST_F(AdventureDatabaseFile, AFileThatGoesBeforeItIsPackedIsLeftOut)
{
    const std::wstring root = Package(*WaypointDatabase(1));
    mPackage.Write("Photos/a.jpg", "photo a");
    mPackage.Write("Photos/b.jpg", "photo bb");
    // Listing and packing are separate steps, which lets the test remove a file in between. The
    // four are the two photos, data.odb and metadata.adv.
    const zip::FileList_t files = adv::PackageArchiveFiles(root);
    ASSERT_EQ(files.size(), 4u);
    std::filesystem::remove(mPackage.Scratch().Path("package.adb/Photos/a.jpg"));
    const std::wstring archive = mPackage.Scratch().W("trip.zip");
    adv::WritePackageArchive(archive, files);
    // The vanished file is skipped without an error, and the next check shows that packing went on
    // to the files after it.
    EXPECT_EQ(ArchiveListing(archive, mPackage.Scratch()).find("Photos/a.jpg"), std::string::npos);
    EXPECT_NE(ArchiveListing(archive, mPackage.Scratch()).find("Photos/b.jpg:8"),
              std::string::npos);
}

TEST_F(AdventureDatabaseFile, ArchiveFailures)
{
    // The package cannot be saved: no archive is made.
    const std::wstring root = Package(*DatabaseOfTracks({L"T"}));
    adv::Adventure_t adventure(root);
    // As in the test of the failed write, the new track makes the save need the blocked side
    // folder.
    adventure.AddTrack(TrackKey(L"New"), EquatorTrack(5, 10));
    std::filesystem::remove_all(mPackage.Scratch().Path("package.adb/TrackSegments"));
    mPackage.Write("TrackSegments", "in the way");
    const std::wstring archive = mPackage.Scratch().W("trip.zip");
    EXPECT_THROW(adventure.WriteArchive(archive), adv::FailedWrite_t);
    // The save comes before the archive is begun, so its failure leaves nothing at the archive's
    // path.
    EXPECT_FALSE(std::filesystem::exists(glo::Utf8(archive)));

    // An archive path that names a folder: the archive writer's error, the package saved.
    std::filesystem::remove(mPackage.Scratch().Path("package.adb/TrackSegments"));
    // With the plain file gone the side folder can be made again and the save succeeds. The mark
    // is set so that its clearing can be seen although the archive itself fails.
    adventure.Dirty(true);
    std::filesystem::create_directories(mPackage.Scratch().Path("folder.zip"));
    EXPECT_THROW(adventure.WriteArchive(mPackage.Scratch().W("folder.zip")),
                 zip::InvalidZipFileException_t);
    // The save was complete before the archive writer failed, and that failure does not set the
    // mark again.
    EXPECT_FALSE(adventure.Dirty());
}
} // namespace
