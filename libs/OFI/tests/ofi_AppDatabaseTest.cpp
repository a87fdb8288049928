// The application data store over a scratch workspace: paths, migration, loading with
// fallback to the backups and the texts it composes, saving with the rotation, restoring
// from the backups, side-file clean-ups and JNX recovery. The version, the workspace and the
// folders the geographic database keeps are taken once per process, so each test runs in a
// process of its own.
#include "OFI/ofi_AppDatabase.h"

#include "ADV/adv_VersionFolder.h"
#include "ADV/adv_VisitsDatabase.h"
#include "BIN/bin_stringstream.h"
#include "DOC/doc_Info.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_Exception.h"
#include "GLO/glo_String.h"
#include "GUI/gui_AlertPresenter.h"
#include "JNX/tests/jnx_TestSupport.h"
#include "ODB/core/odb_DatabaseInfo.h"
#include "OFI/ofi_ListCriteriaFactories.h"
#include "OFI/ofi_ListUnreadCriteria.h"
#include "OFI/ofi_TripDayList.h"
#include "OFI/ofi_UnreadableFiles.h"
#include "OFI/tests/ofi_TestLibrary.h"
#include "TST/tst_FreshProcess.h"
#include "TST/tst_Mount.h"
#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_AppWorkspace.h"
#include "WIN/win_FileOperations.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace
{
using namespace ofi;
using namespace ofi::test;
namespace fs = std::filesystem;

// Starts with a full stop because it is appended to an unfinished sentence, such as the one saying
// that a file is corrupted. The expected texts carry it where the main file failed and its backup
// was read.
const std::wstring gcNote = L".  Kelvane is loading a backup, but some data may be lost.";

// Why a file of the tests' scratch folder takes no immutable flag here, which the tests of
// files the store may not move need; empty where it does.
std::string WhyNoImmutableFlag()
{
    // Tried on a real file in a scratch folder, since the answer depends on the file system and on
    // the rights of the process, which are known only while running.
    const tst::ScratchFolder_t probe;
    probe.Write("f", "x");
    return tst::WhyNoImmutableFlag(probe.Path("f"));
}

// The command that mounts a small tmpfs, open to all, on the folder.
std::string SmallVolume(const fs::path& folder)
{
    // The small size lets a test fill the volume quickly, and the quotes keep a folder name with
    // blanks together as one word of the command.
    return "mount -t tmpfs -o size=64k,mode=0777 tmpfs '" + folder.string() + "'";
}

// The running version 4.2 of "Kelvane" over a scratch workspace.
class Workspace_t
{
public:
    // Sets the product, the version and the workspace for the whole process. A test therefore
    // makes this object before it asks the store for a path or loads anything; a path asked
    // earlier would belong to other settings.
    Workspace_t()
    {
        win::test::TestTree();
        auto meta = std::make_unique<win::AppMetaDataContainer_t>();
        meta->mProductName = L"Kelvane";
        meta->mVersion = win::Version_t(L"4.2.0.0");
        // Ownership passes on here: release() gives up the pointer, so this constructor no longer
        // frees the container.
        win::SetAppMetaDataContainer(meta.release());
        win::SetAppWorkspace(mScratch.W());
    }
    // Below the workspace.
    fs::path Path(const std::string& relative) const { return mScratch.Path(relative); }
    std::wstring W(const std::string& relative) const { return mScratch.W(relative); }
    void Write(const std::string& relative, const std::string& bytes) const
    {
        mScratch.Write(relative, bytes);
    }
    std::string Read(const std::string& relative) const { return mScratch.Read(relative); }
    bool Exists(const std::string& relative) const { return fs::exists(Path(relative)); }

private:
    tst::ScratchFolder_t mScratch;
};

// Copies the header description of the current format and replaces the data version alone. A file
// written with it differs from a current one by its version, so a test of an older or newer
// version meets no other oddity.
doc::Info_t OdbInfo(std::uint16_t version)
{
    const doc::Info_t& current = odb::DatabaseInfo();
    return doc::Info_t(current.DocumentType(),
                       doc::ApplicationDataVersion_t(doc::Version_t(version)), current.Build(),
                       current.AppName(), current.HeaderVersion());
}

// A geographic database file of the version holding the waypoints, written into its folder.
void WriteOdb(const Workspace_t& ws, const std::string& relative,
              const std::vector<std::wstring>& waypoints, std::uint16_t version = 182,
              const std::wstring& photo = std::wstring())
{
    // Builds the database in memory and writes it as a complete file. Every waypoint lies at the
    // same position, because the tests tell them apart by name. Version 182 is read as a current
    // file, 183 is what the tests use for a newer one, and 178 and 179 for older ones.
    odb::Database_t db(odb::Name_t(L"Data"), 32);
    for (const std::wstring& name : waypoints)
        db.wpt_insert(Key(name), odb::Waypoint_t(At(0, 0)));
    // Gives one record that names a photo file, so that the clean-up of side files has something
    // it must keep.
    if (!photo.empty())
    {
        odb::Waypoint_t picture(At(0, 0));
        picture.PhotoPath(photo);
        db.wpt_insert(Key(L"Photo", odb::WaypointType_t::GeotaggedPhoto), picture);
    }
    bin::stringstream bytes;
    {
        // The header is made before the second output on the same stream, and the inner scope ends
        // both before the buffer is read for the file.
        const doc::Info_t info = OdbInfo(version);
        doc::Output_t header(info, bytes);
        doc::Output_t out(bytes, info, L"");
        db.write(out);
    }
    ws.Write(relative, std::string(bytes.Buffer().begin(), bytes.Buffer().end()));
}

// A list data file with one plain list of the name.
void WriteOfi(const Workspace_t& ws, const std::string& relative, const std::wstring& list)
{
    // The library works on this database, so the database is declared first and is destroyed last.
    // It stays empty: the list file is about the lists, and the waypoints come from WriteOdb.
    odb::Database_t db(odb::Name_t(L"Data"), 32);
    Database_t library(db);
    AddNamedList(library, list);
    bin::stringstream bytes;
    {
        doc::Output_t header(GetListInfo(), bytes);
        doc::Output_t out(bytes, GetListInfo(), L"");
        library.WriteListTablesToStream(out);
    }
    ws.Write(relative, std::string(bytes.Buffer().begin(), bytes.Buffer().end()));
}

bool HasListNamed(const Database_t& library, const std::wstring& name)
{
    return library.ListNameExists(name);
}

// Records the alerts instead of showing them.
class Alerts_t : public gui::AlertPresenterIntf_t
{
public:
    // Registers itself as the presenter of the process, and the destructor takes it away again.
    // The tests declare it before the store, so that an alert raised at any time in the store's
    // life is recorded.
    Alerts_t() { gui::SetAlertPresenter(this); }
    ~Alerts_t() override { gui::SetAlertPresenter(nullptr); }
    int RunAlert(const gui::AlertContent_t& content) override
    {
        mShown.push_back(content);
        return 1;
    }
    // Timed alerts go into the same record as the others, so the size of mShown counts both kinds.
    int RunTimed(const gui::AlertContent_t& content, double) override
    {
        mShown.push_back(content);
        return 0;
    }
    std::vector<gui::AlertContent_t> mShown;
};

TEST(AppDatabasePaths, FollowTheRunningVersionBelowTheWorkspace)
{
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            EXPECT_EQ(AppDataPath(), ws.W(""));
            EXPECT_EQ(CurrentVersionPath(), ws.W("Database/4.2/"));
            EXPECT_EQ(OdbFilePath(), ws.W("Database/4.2/AllData.odb"));
            EXPECT_EQ(OfiFilePath(), ws.W("Database/4.2/FolderData.ofi"));
            EXPECT_EQ(BackupOdbFilePath(), ws.W("Database/4.2/AllData.odb.bak"));
            EXPECT_EQ(BackupOfiFilePath(), ws.W("Database/4.2/FolderData.ofi.bak"));
            EXPECT_EQ(OdbFileRelativePath(), L"Database/4.2/AllData.odb");
            EXPECT_EQ(OfiFileRelativePath(), L"Database/4.2/FolderData.ofi");
            EXPECT_EQ(VersionRelativePath(win::Version_t(L"10.0.3.4")), L"Database/10.0/");
        });
}

TEST(AppDatabasePaths, TheLastDataVersionIsTheHighestOlderFolder)
{
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            EXPECT_FALSE(GetLastDataVersion().IsKnown()) << "no Database folder";
            for (const char* folder : {"4.2", "5.0", "misc", "4.2.1", "x.1", "3.9", "4.1"})
                fs::create_directories(ws.Path(std::string("Database/") + folder));
            ws.Write("Database/4.1.9", "a file, not a folder");
            const glo::Optional_t<win::Version_t> last = GetLastDataVersion();
            ASSERT_TRUE(last.IsKnown());
            EXPECT_EQ(last.Value().Str(), L"4.1.0.0");
            EXPECT_EQ(LegacyDataVersion().Value().Str(), L"4.1.0.0");
        });
}

TEST(AppDatabasePaths, TheLegacyVersionOfTheOldestLayout)
{
    for (const bool rootFiles : {false, true})
        tst::InFreshProcess(
            [&]
            {
                // Each round has its own process, because the legacy version is kept once it is
                // found. A list file directly in the workspace is enough to be taken as version
                // 2.0; without it, and without version folders, the version is unknown.
                const Workspace_t ws;
                if (rootFiles)
                    WriteOfi(ws, "FolderData.ofi", L"Old");
                const glo::Optional_t<win::Version_t>& legacy = LegacyDataVersion();
                EXPECT_EQ(legacy.IsKnown(), rootFiles);
                if (rootFiles)
                {
                    EXPECT_EQ(legacy.Value().Str(), L"2.0.0.0");
                }
            });
}

// Puts one real raster file into JnxFiles among things that must not be taken: a link to another
// real file, a file of junk and a folder with the right ending. A single overlay must come in, and
// it must land in a list of its own so that the user can find it.
TEST(AppDatabaseLoad, AFirstStartFindsNothingAndRecoversJnxFiles)
{
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            fs::create_directories(ws.Path("JnxFiles"));
            // Building the file points the workspace at the JNX tests' own.
            const glo::SmartPtr_t<jnx::File_t> file = jnx::test::Built();
            win::SetAppWorkspace(ws.W(""));
            file->WriteDemo(ws.W("JnxFiles/Alps.jnx"));
            file->WriteDemo(ws.W("outside/Tatra.jnx"));
            fs::create_symlink(ws.Path("outside/Tatra.jnx"), ws.Path("JnxFiles/Tatra.jnx"));
            ws.Write("JnxFiles/junk.jnx", "not a raster file");
            fs::create_directories(ws.Path("JnxFiles/folder.jnx"));

            AppDatabase_t store;
            EXPECT_FALSE(store.GetErrorString().IsKnown());
            EXPECT_TRUE(store.IsValid());
            EXPECT_EQ(store.AllData().jovl_size(), 1u)
                << "not the junk file, the folder or the link";
            // The recovered overlay is reached by the list's name, and the list must hold
            // something. The count of two below is this list and the one for unlisted data.
            const Database_t::ListIds_t recovered = store.ListNameId(L"Recovered Corvaine Data");
            ASSERT_EQ(recovered.size(), 1u);
            EXPECT_FALSE(store.IsEmpty(*recovered.begin()));
            EXPECT_EQ(store.FindListsOfType(List_t::eUnlistedData).size(), 1u);
            EXPECT_EQ(store.ListCount(), 2u);
            EXPECT_EQ(store.FolderCount(), 1u);
            EXPECT_FALSE(ws.Exists("Database/4.2")) << "made by the first save";

            // The save is what creates the version folder. The second store then reads the saved
            // files while the raster file still lies in JnxFiles, and must not import it again.
            store.SaveData();
            EXPECT_TRUE(ws.Exists("Database/4.2/AllData.odb"));
            EXPECT_TRUE(ws.Exists("Database/4.2/FolderData.ofi"));
            const AppDatabase_t again;
            EXPECT_EQ(again.AllData().jovl_size(), 1u) << "known now, not imported twice";
            EXPECT_EQ(again.ListNameId(L"Recovered Corvaine Data").size(), 1u);
        });
}

TEST(AppDatabaseLoad, ANewVersionCopiesTheLastVersionFolder)
{
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            WriteOdb(ws, "Database/4.1/AllData.odb", {L"A"});
            WriteOfi(ws, "Database/4.1/FolderData.ofi", L"Alps");
            ws.Write("Database/4.1/Adventures/x.adb/metadata.adv", "adventure");
            // Two sources that must lose: a folder newer than the running version, and files of
            // the oldest layout in the workspace. The one waypoint found later is A, which proves
            // that 4.1 alone was copied.
            WriteOdb(ws, "Database/5.0/AllData.odb", {L"Newer"});
            WriteOdb(ws, "AllData.odb", {L"Root"});

            const AppDatabase_t store;
            EXPECT_FALSE(store.GetErrorString().IsKnown());
            // A migrated store starts out dirty though nobody has edited it, so the next SaveData
            // writes it in the current version.
            EXPECT_TRUE(store.IsDirty());
            EXPECT_TRUE(store.IsValid());
            EXPECT_NE(store.AllData().wpt_find(Key(L"A")), store.AllData().wpt_end());
            EXPECT_EQ(store.AllData().wpt_size(), 1u);
            EXPECT_TRUE(HasListNamed(store, L"Alps"));
            // The nested adventure file shows that the whole folder is copied, not just the two
            // store files.
            EXPECT_EQ(ws.Read("Database/4.2/Adventures/x.adb/metadata.adv"), "adventure");
            EXPECT_TRUE(ws.Exists("Database/4.1/AllData.odb")) << "the old folder stays";
        });
}

TEST(AppDatabaseLoad, TheOldestLayoutIsCopiedFromTheWorkspace)
{
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            // No version folder is made here, so the files lying directly in the workspace are the
            // sole source.
            WriteOdb(ws, "AllData.odb", {L"Root"});
            WriteOfi(ws, "FolderData.ofi", L"Alps");
            const AppDatabase_t store;
            EXPECT_FALSE(store.GetErrorString().IsKnown());
            EXPECT_TRUE(store.IsDirty());
            EXPECT_NE(store.AllData().wpt_find(Key(L"Root")), store.AllData().wpt_end());
            EXPECT_TRUE(HasListNamed(store, L"Alps"));
            // No save has run yet: the copy into the version folder is part of the load itself.
            EXPECT_TRUE(ws.Exists("Database/4.2/AllData.odb"));
        });
}

// Each file of the store: absent, intact, corrupt, of a newer version, or a link to an
// intact file outside the store.
enum class File_t
{
    eNone,
    eGood,
    eCorrupt,
    eNewer,
    eLink
};

// One row of the load table: the state of the four files before the load, and what the store must
// report and hold after it.
struct LoadCase_t
{
    const char* name;
    File_t odb, odbBackup, ofi, ofiBackup;
    // Up to the text of the files set aside, which follows.
    std::wstring error;
    // Not the same as having no error text: a good database without list files loads silently and
    // is still not valid, while a store without database files is valid.
    bool valid;
    bool nothingFound;
    // What the library then holds.
    bool waypointA, listAlps;
    // The store files found set aside.
    std::vector<std::string> aside;
};

// The main file and the backup of each kind. The load test keeps the bytes of those present and
// compares them after the load.
const std::vector<std::string> gcStoreFiles = {"AllData.odb", "AllData.odb.bak", "FolderData.ofi",
                                               "FolderData.ofi.bak"};

// The files in the version folder that the store file was set aside as, sorted.
std::vector<std::string> SetAside(const Workspace_t& ws, const std::string& name)
{
    std::vector<std::string> found;
    std::error_code error;
    // With the error code a missing folder gives an empty walk instead of an exception, so a store
    // that was never saved has nothing set aside.
    for (const auto& entry : fs::directory_iterator(ws.Path("Database/4.2"), error))
    {
        const std::string file = entry.path().filename().string();
        // The mark must follow the name at once. The search for AllData.odb therefore does not
        // pick up what was set aside for AllData.odb.bak.
        if (file.rfind(name + ".unreadable-", 0) == 0)
            found.push_back(file);
    }
    // The names carry year, month, day and time in that order, so for files of different seconds
    // the order by name is the order in time.
    std::sort(found.begin(), found.end());
    return found;
}

// Anything is at the path below the workspace, a link included.
bool Present(const Workspace_t& ws, const std::string& relative)
{
    // The error code makes a path that cannot be examined count as absent instead of throwing.
    std::error_code error;
    return fs::exists(fs::symlink_status(ws.Path(relative), error));
}

// The text that tells where the files lie, in the order the load met them.
std::wstring AsideText(const Workspace_t& ws, const std::vector<std::string>& names)
{
    // Quotes each path and joins them with a comma and a line break, none after the last: two
    // files read as "a", then on the next line "b". The names on disk hold a time stamp, so they
    // are looked up after the load and not composed.
    std::wstring paths;
    for (const std::string& name : names)
        for (const std::string& file : SetAside(ws, name))
            paths += (paths.empty() ? L"\"" : L",\n\"") + ws.W("Database/4.2/" + file) + L"\"";
    return L"Kelvane could not read these files and has kept them aside, so that nothing in "
           L"them is lost:\n" +
           paths;
}

// Puts one store file into the wanted state. Each state except absence starts from a good file,
// and the flag chooses which kind of good file that is, so the damage or the version is the one
// thing that differs.
void Place(const Workspace_t& ws, const std::string& path, File_t file, bool odb)
{
    const auto good = [&](const std::string& at)
    {
        if (odb)
            WriteOdb(ws, at, {L"A"});
        else
            WriteOfi(ws, at, L"Alps");
    };
    switch (file)
    {
    case File_t::eNone:
        break;
    case File_t::eGood:
        good(path);
        break;
    // Cutting three bytes off the end leaves a database that begins well and stops too early. A
    // list file is then replaced once more, by its first four bytes and a few letters.
    case File_t::eCorrupt:
        good(path);
        fs::resize_file(ws.Path(path), fs::file_size(ws.Path(path)) - 3);
        if (!odb)
            ws.Write(path, ws.Read(path).substr(0, 4) + "garbage");
        break;
    case File_t::eNewer:
        if (odb)
            WriteOdb(ws, path, {L"A"}, 183);
        else
        {
            good(path);
            // WriteOfi has no choice of version, so the finished file is patched: the first of the
            // two bytes looked for is raised by one, from 0xb6 to 0xb7. The search string is given
            // its length because its second byte is zero, where a plain C string would end.
            std::string bytes = ws.Read(path);
            // The data-version record follows the type and the header version.
            const std::size_t at = bytes.find(std::string("\xb6\x00", 2));
            // A fatal assertion leaves this function alone; the calling test runs on, with the
            // failure recorded.
            ASSERT_NE(at, std::string::npos);
            bytes[at] = '\xb7';
            ws.Write(path, bytes);
        }
        break;
    // The target is intact and lies outside the store, so a load that followed the link would
    // succeed. The table expects a link to be reported and set aside like a damaged file. The
    // folder is made first, since the good file was written elsewhere.
    case File_t::eLink:
        good("outside/" + path);
        fs::create_directories(ws.Path(path).parent_path());
        fs::create_symlink(ws.Path("outside/" + path), ws.Path(path));
        break;
    }
}

// The ordinary user's effective ids instead of root's while it lives, so that the kernel
// refuses what that user may not do, and root's again afterwards to clean up. Does nothing,
// and is held, when the process is not root.
class AsOrdinaryUserIds_t
{
public:
    // The group changes before the user, because a process that has given up root's user id may no
    // longer change its group. mHeld reads mRoot, which is declared and therefore set before it.
    // Just the effective ids change, so the way back to root stays open.
    AsOrdinaryUserIds_t()
        : mRoot(::geteuid() == 0), mHeld(!mRoot || (::setegid(tst::gcOrdinaryUserId) == 0 &&
                                                    ::seteuid(tst::gcOrdinaryUserId) == 0))
    {
    }
    ~AsOrdinaryUserIds_t()
    {
        // The reverse order of the constructor: the user id returns first, and with it the right
        // to set the group.
        if (mRoot && ::seteuid(0) == 0)
            ::setegid(0);
    }
    // A copy would give the ids back a second time, at a moment nobody chose.
    AsOrdinaryUserIds_t(const AsOrdinaryUserIds_t&) = delete;
    AsOrdinaryUserIds_t& operator=(const AsOrdinaryUserIds_t&) = delete;
    bool Held() const { return mHeld; }

private:
    bool mRoot;
    bool mHeld;
};

// Whether the ordinary user may pass through the folder, by its bits.
bool OrdinaryUserPasses(const struct stat& folder)
{
    // The first class that fits decides, as in the kernel: owner, then group, then others. A
    // folder of mode 0705 that belongs to the user's group is closed to that user, though others
    // may pass. One number serves as both the user id and the group id.
    if (folder.st_uid == tst::gcOrdinaryUserId)
        return (folder.st_mode & S_IXUSR) != 0;
    if (folder.st_gid == tst::gcOrdinaryUserId)
        return (folder.st_mode & S_IXGRP) != 0;
    return (folder.st_mode & S_IXOTH) != 0;
}

// When the tests run as root, the folders above the folder that the ordinary user may not pass
// through, up to the nearest one that user may (the tests' temporary folder or the test tree at
// the farthest, both open to that user's group), opened to be passed through while it lives and
// given back their modes at its end; nothing above that folder is changed. Each folder is
// changed through the descriptor it was checked by, never through a link.
class WayOpened_t
{
public:
    explicit WayOpened_t(const fs::path& folder)
    {
        // An ordinary process needs no way opened: nothing is changed, and WhyNot stays empty.
        if (::geteuid() != 0)
            return;
        // Links are resolved first, so that each step to the parent is a step through the real
        // folders. The given folder itself is not touched; the climb begins above it.
        const fs::path real = fs::canonical(folder);
        for (fs::path up = real.parent_path(); up != up.root_path(); up = up.parent_path())
        {
            const int fd = ::open(up.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            struct stat status = {};
            // The climb ends at the first folder that is already passable or cannot be examined.
            // Its descriptor is closed at once, while those of the opened folders are kept for the
            // destructor.
            if (fd < 0 || ::fstat(fd, &status) != 0 || OrdinaryUserPasses(status))
            {
                if (fd >= 0)
                    ::close(fd);
                break;
            }
            // The old mode is noted before it is changed. One bit is added, the right of others to
            // pass: 0700 becomes 0701, so the folder can be crossed but not listed.
            mOpened.push_back({fd, status.st_mode & 07777});
            ::fchmod(fd, (status.st_mode & 07777) | S_IXOTH);
        }
        // Asked after the climb, since a folder further up may still be closed. The text then
        // names the obstacle, and the callers can skip with it.
        mWhyNot = tst::WhyTheOrdinaryUserCannotReach(real.parent_path());
    }
    ~WayOpened_t()
    {
        // Works through the kept descriptors, so it reaches the same folders even if their names
        // have changed. It needs root's ids again, which is why an AsOrdinaryUserIds_t must end
        // before this object.
        for (const Opened_t& opened : mOpened)
        {
            ::fchmod(opened.fd, opened.mode);
            ::close(opened.fd);
        }
    }
    // Two owners would close the same descriptors twice.
    WayOpened_t(const WayOpened_t&) = delete;
    WayOpened_t& operator=(const WayOpened_t&) = delete;

    // Why the ordinary user may still not reach the folder's own folder; empty where that user
    // may.
    const std::string& WhyNot() const { return mWhyNot; }

private:
    // A folder that was opened: the descriptor it is reached by, and the mode it gets back.
    struct Opened_t
    {
        int fd;
        mode_t mode;
    };
    std::vector<Opened_t> mOpened;
    std::string mWhyNot;
};

// Why the ordinary user may not reach a workspace of this process, which the rows that take that
// user's ids as root need; empty where that user may.
std::string WhyTheOrdinaryUserCannotReachAWorkspace()
{
    // The probe lies where a workspace would lie, so both have the same folders above them. The
    // way is opened for this one statement: the text is copied into the result before the
    // temporary ends and restores the modes.
    const tst::ScratchFolder_t probe;
    return WayOpened_t(probe.Path()).WhyNot();
}

// The ways a store file is held where it lies, so that the load cannot set it aside:
// - the immutable flag, where the file system and the process's rights allow it;
// - the store's folder shut to writing by bits that refuse its owner too, which hold back
//   every file of it, whoever runs the tests;
// - as root, a folder with the sticky bit, open to all, where the file is root's: there a
//   user may move only files of its own.
// For the last two, as root, the workspace is given to the ordinary user, whose effective ids
// the process takes while the hold lasts.
enum class Hold_t
{
    eImmutableFlag,
    eFolderBits,
    eOtherOwner
};

// Why the hold cannot be had here; empty when it can.
std::string WhyNotHeld(Hold_t how)
{
    // The tests ask this before they start their own process, and skip with the text as the
    // reason. The third hold needs root and a reachable workspace, so it has two ways to be
    // refused.
    switch (how)
    {
    case Hold_t::eImmutableFlag:
        return WhyNoImmutableFlag();
    case Hold_t::eFolderBits:
        return WhyTheOrdinaryUserCannotReachAWorkspace();
    case Hold_t::eOtherOwner:
        return ::geteuid() == 0
                   ? WhyTheOrdinaryUserCannotReachAWorkspace()
                   : "only root may leave a file of another user in the store's folder";
    }
    return "";
}

// Holds the store file from its making to Release() or its end.
class HeldInPlace_t
{
public:
    // Any early return leaves mHeld false, and the tests assert Held() before they load. A
    // half-made hold therefore shows up as a failed setup, not as a wrong result of the store.
    HeldInPlace_t(const Workspace_t& ws, const std::string& stuck, Hold_t how)
        : mPath(ws.Path(stuck)), mHow(how)
    {
        if (how == Hold_t::eImmutableFlag)
        {
            mHeld = tst::SetImmutable(mPath, true);
            return;
        }
        // The workspace is looked up in the settings of the process's own user, once per
        // process: before the ids change.
        if (AppDataPath() != ws.W(""))
            return;
        // What follows changes owners and modes, which takes root's ids where the process has
        // them; the switch to the ordinary user comes last for that reason.
        const fs::path folder = mPath.parent_path();
        if (::geteuid() == 0)
        {
            // The way down to the workspace is opened while the process is still root. Without it
            // the ordinary user could not reach the files at all, and the load would fail for
            // another reason than the hold.
            mWay = std::make_unique<WayOpened_t>(ws.Path(""));
            for (const auto& entry : fs::recursive_directory_iterator(ws.Path("")))
            {
                // The owner of a sticky folder may move whatever it holds.
                if (how == Hold_t::eOtherOwner && (entry.path() == mPath || entry.path() == folder))
                    continue;
                fs::permissions(entry.path(),
                                entry.is_directory() ? fs::perms::all : fs::perms(0644));
                // Changes the owner of a link itself, not of the file it names.
                if (::lchown(entry.path().c_str(), tst::gcOrdinaryUserId, tst::gcOrdinaryUserId) !=
                    0)
                    return;
            }
            // The walk above visits what lies in the workspace but not the workspace folder, so
            // that one is opened separately.
            fs::permissions(ws.Path(""), fs::perms::all);
        }
        // Both branches leave the stuck file readable, so the load can find it damaged, and take
        // away the right to move it. Moving needs write permission on the folder; in a sticky
        // folder it also needs to own the file or the folder, and here both stay root's.
        if (how == Hold_t::eOtherOwner)
        {
            fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
            fs::permissions(mPath, fs::perms(0644));
        }
        else
            fs::permissions(folder, fs::perms(0555));
        // When the process is not root this changes nothing and counts as held: the folder bits
        // alone then refuse the move.
        mUser = std::make_unique<AsOrdinaryUserIds_t>();
        mHeld = mUser->Held();
    }
    // Harmless after an earlier Release(): the flag is then no longer held and both pointers are
    // empty.
    ~HeldInPlace_t() { Release(); }
    HeldInPlace_t(const HeldInPlace_t&) = delete;
    HeldInPlace_t& operator=(const HeldInPlace_t&) = delete;

    bool Held() const { return mHeld; }
    // The flag cleared, or the process's own ids again and its folder open: the file may be
    // moved and written again.
    void Release()
    {
        if (mHow == Hold_t::eImmutableFlag && mHeld)
            tst::SetImmutable(mPath, false);
        // Noted before the reset below, which empties mUser. It is false when the constructor gave
        // up before closing the folder to writing.
        const bool shut = mHow == Hold_t::eFolderBits && mUser;
        // Root's ids again first, which give the way back.
        mUser.reset();
        mWay.reset();
        if (shut)
            fs::permissions(mPath.parent_path(), fs::perms(0755));
        mHeld = false;
    }

private:
    fs::path mPath;
    Hold_t mHow;
    bool mHeld = false;
    // Declared before mUser, so it is destroyed after it. Should the constructor throw, the ids
    // come back first here too, and the modes can be restored.
    std::unique_ptr<WayOpened_t> mWay;
    std::unique_ptr<AsOrdinaryUserIds_t> mUser;
};

// Gives each instance a readable name in the test output. The test framework takes letters, digits
// and underscores there, so the names have no blanks.
std::string HoldName(const ::testing::TestParamInfo<Hold_t>& info)
{
    switch (info.param)
    {
    case Hold_t::eImmutableFlag:
        return "ImmutableFlag";
    case Hold_t::eFolderBits:
        return "FolderBits";
    case Hold_t::eOtherOwner:
        return "OtherOwner";
    }
    return "";
}

// Carries the kind of hold as the parameter; the hold itself is made inside each test's own
// process.
class StuckStoreFile : public ::testing::TestWithParam<Hold_t>
{
};

// Where another file of the folder is moved meanwhile, which the folder's bits would hold
// back too.
class StuckBesideAMovedFile : public StuckStoreFile
{
};

// Lays out the four files as each row says, loads the store, and compares the error text, the
// files on disk and the contents. The rows cover a main file that is missing, damaged, newer or a
// link, with its backup absent, good, damaged or newer.
TEST(AppDatabaseLoad, WhatFailsToLoadBecomesTheErrorText)
{
    const std::wstring n = gcNote;
    // A sentence about the database ends with two line breaks and one about the lists does not,
    // because the database is reported first. A main file that is missing while its backup is good
    // still gives a text; a kind of which both files are missing gives none.
    const LoadCase_t cases[] = {
        {"all intact",
         File_t::eGood,
         File_t::eNone,
         File_t::eGood,
         File_t::eNone,
         L"",
         true,
         false,
         true,
         true,
         {}},
        {"newer database, good backup",
         File_t::eNewer,
         File_t::eGood,
         File_t::eGood,
         File_t::eNone,
         L"Your user data file version is unsupported" + n + L"\n\n",
         false,
         false,
         true,
         true,
         {"AllData.odb"}},
        {"both databases corrupt",
         File_t::eCorrupt,
         File_t::eCorrupt,
         File_t::eGood,
         File_t::eNone,
         L"Your user data file is corrupted, and its backup file is corrupt.\n\n",
         false,
         false,
         false,
         true,
         {"AllData.odb", "AllData.odb.bak"}},
        {"corrupt database, no backup",
         File_t::eCorrupt,
         File_t::eNone,
         File_t::eGood,
         File_t::eNone,
         L"Your user data file is corrupted, and its backup file was not found.\n\n",
         false,
         false,
         false,
         true,
         {"AllData.odb"}},
        {"newer database backup",
         File_t::eNone,
         File_t::eNewer,
         File_t::eGood,
         File_t::eNone,
         L"Your user data file was not found, and its backup file version is unsupported.\n\n",
         false,
         false,
         false,
         true,
         {"AllData.odb.bak"}},
        {"database from its backup",
         File_t::eNone,
         File_t::eGood,
         File_t::eGood,
         File_t::eNone,
         L"Your user data file was not found" + n + L"\n\n",
         false,
         false,
         true,
         true,
         {}},
        {"no list files",
         File_t::eGood,
         File_t::eNone,
         File_t::eNone,
         File_t::eNone,
         L"",
         false,
         false,
         true,
         false,
         {}},
        {"corrupt list file, no backup",
         File_t::eGood,
         File_t::eNone,
         File_t::eCorrupt,
         File_t::eNone,
         L"Your list data file is corrupted, and its backup file was not found.",
         false,
         false,
         true,
         false,
         {"FolderData.ofi"}},
        {"newer list file, good backup",
         File_t::eGood,
         File_t::eNone,
         File_t::eNewer,
         File_t::eGood,
         L"Your list data file version is unsupported" + n,
         false,
         false,
         true,
         true,
         {"FolderData.ofi"}},
        {"list file missing, backup corrupt",
         File_t::eGood,
         File_t::eNone,
         File_t::eNone,
         File_t::eCorrupt,
         L"Your list data file was not found, and its backup file is corrupt.",
         false,
         false,
         true,
         false,
         {"FolderData.ofi.bak"}},
        {"no database files",
         File_t::eNone,
         File_t::eNone,
         File_t::eGood,
         File_t::eGood,
         L"",
         true,
         true,
         false,
         true,
         {}},
        {"database file is a link",
         File_t::eLink,
         File_t::eNone,
         File_t::eGood,
         File_t::eNone,
         L"Your user data file is corrupted, and its backup file was not found.\n\n",
         false,
         false,
         false,
         true,
         {"AllData.odb"}},
        {"list file is a link",
         File_t::eGood,
         File_t::eNone,
         File_t::eLink,
         File_t::eNone,
         L"Your list data file is corrupted, and its backup file was not found.",
         false,
         false,
         true,
         false,
         {"FolderData.ofi"}},
    };
    for (const LoadCase_t& c : cases)
        tst::InFreshProcess(
            [&]
            {
                SCOPED_TRACE(c.name);
                const Workspace_t ws;
                Place(ws, "Database/4.2/AllData.odb", c.odb, true);
                Place(ws, "Database/4.2/AllData.odb.bak", c.odbBackup, true);
                Place(ws, "Database/4.2/FolderData.ofi", c.ofi, false);
                Place(ws, "Database/4.2/FolderData.ofi.bak", c.ofiBackup, false);
                // Taken before the load, since the load may move the files. For a link these are
                // the bytes of its target, and the comparison later reads through the moved link
                // in the same way.
                std::map<std::string, std::string> bytes;
                for (const std::string& name : gcStoreFiles)
                    if (Present(ws, "Database/4.2/" + name))
                        bytes[name] = ws.Read("Database/4.2/" + name);
                const AppDatabase_t store;
                std::wstring error = c.error;
                // Composed after the load, when the stamped names exist. The break is added only
                // where the text so far does not end in one: a database row already has it, a list
                // row gets it, and an empty text needs none.
                if (!c.aside.empty())
                    error += (error.empty() || error.ends_with(L"\n\n") ? L"" : L"\n\n") +
                             AsideText(ws, c.aside);
                EXPECT_EQ(store.GetErrorString().IsKnown(), !error.empty());
                if (store.GetErrorString().IsKnown())
                {
                    EXPECT_EQ(store.GetErrorString().Value(), error);
                }
                // What could not be read lies beside the store as it was; the rest stays.
                for (const auto& [name, held] : bytes)
                {
                    SCOPED_TRACE(name);
                    const bool aside =
                        std::find(c.aside.begin(), c.aside.end(), name) != c.aside.end();
                    const std::vector<std::string> found = SetAside(ws, name);
                    // One file where the row names it, none otherwise. The assertion ends the row
                    // at a mismatch, so that found[0] below is read only when there is one.
                    ASSERT_EQ(found.size(), aside ? 1u : 0u);
                    EXPECT_EQ(Present(ws, "Database/4.2/" + name), !aside);
                    EXPECT_EQ(ws.Read("Database/4.2/" + (aside ? found[0] : name)), held);
                }
                EXPECT_EQ(store.IsValid(), c.valid);
                EXPECT_EQ(store.AllData().wpt_find(Key(L"A")) != store.AllData().wpt_end(),
                          c.waypointA);
                EXPECT_EQ(HasListNamed(store, L"Alps"), c.listAlps);
                EXPECT_EQ(store.FolderCount(), 1u);
                if (c.nothingFound)
                {
                    // A store without its database might be taken for a first start. The lists
                    // must be loaded all the same, or the next save would replace them with empty
                    // ones.
                    EXPECT_TRUE(HasListNamed(store, L"Alps"))
                        << "an intact list file is read, not left for a save to write over";
                }
            });
}

// One criterion the reader cannot take must not cost the user the whole list file. The file counts
// as read: no error text, nothing set aside, and the store is valid.
TEST(AppDatabaseLoad, AListFileWithACriterionTheReaderDoesNotTakeIsReadWithItUnread)
{
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            WriteOdb(ws, "Database/4.2/AllData.odb", {L"A"});
            {
                // The writing library lives in this scope alone, so what the store holds later can
                // only have come from the file.
                odb::Database_t db(odb::Name_t(L"Data"), 32);
                Database_t library(db);
                const std::int32_t smart =
                    library.AddList(List_t(odb::Name_t(L"Smart"), List_t::eUserSmartList));
                // A terrain of half a star, below what the reader takes.
                library.UpdateListCriterias(
                    smart,
                    {CreateListCriteriaForGeocache(eGeocacheTerrain, library, eFound, eIs,
                                                   odb::TypeWherigo, 0.5f, odb::SizeNotChosen, 0.5f,
                                                   0.5f),
                     CreateListCriteriaForUserDataType(eTrackData)},
                    true);
                bin::stringstream bytes;
                {
                    doc::Output_t header(GetListInfo(), bytes);
                    doc::Output_t out(bytes, GetListInfo(), L"");
                    library.WriteListTablesToStream(out);
                }
                ws.Write("Database/4.2/FolderData.ofi",
                         std::string(bytes.Buffer().begin(), bytes.Buffer().end()));
            }
            const AppDatabase_t store;
            EXPECT_FALSE(store.GetErrorString().IsKnown());
            EXPECT_TRUE(store.IsValid());
            EXPECT_TRUE(SetAside(ws, "FolderData.ofi").empty());
            const Database_t::ListIds_t smart = store.ListNameId(L"Smart");
            ASSERT_EQ(smart.size(), 1u);
            // The criterion stays in its place, unread and wanting nothing.
            const ListCriterias_t& criteria = store.GetListCriterias(*smart.begin());
            // Both places are checked: the unread criterion is still the first and the readable
            // one the second, so neither was dropped nor moved.
            ASSERT_EQ(criteria.size(), 2u);
            EXPECT_NE(dynamic_cast<const ListUnreadCriteria_t*>(criteria[0].Get()), nullptr);
            EXPECT_EQ(criteria[1]->CriteriaType(), eUserDataType);
        });
}

// Follows one session over several saves. The first save moves the files as loaded to the backups;
// later saves replace the main files alone. The backups therefore keep the state from the start of
// the session, however often it saves.
TEST(AppDatabaseSave, TheFirstSaveTurnsTheLoadedFilesIntoTheBackups)
{
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            WriteOdb(ws, "Database/4.2/AllData.odb", {L"A"});
            WriteOfi(ws, "Database/4.2/FolderData.ofi", L"Alps");
            const std::string odb = ws.Read("Database/4.2/AllData.odb");
            const std::string ofi = ws.Read("Database/4.2/FolderData.ofi");

            AppDatabase_t store;
            EXPECT_TRUE(store.IsValid());
            // The list becomes a saved change in two steps: it is added within a transaction, and
            // completing the transaction is followed by the check that the store is dirty.
            AddNamedList(store, L"Dolomites");
            store.TransactionComplete();
            ASSERT_TRUE(store.IsDirty());
            store.SaveData();
            EXPECT_FALSE(store.IsDirty());
            EXPECT_TRUE(store.IsValid()) << "saving keeps a good store valid";
            EXPECT_EQ(ws.Read("Database/4.2/AllData.odb.bak"), odb);
            EXPECT_EQ(ws.Read("Database/4.2/FolderData.ofi.bak"), ofi);

            const std::string first = ws.Read("Database/4.2/FolderData.ofi");
            AddNamedList(store, L"Tatra");
            store.TransactionComplete();
            store.SaveData();
            // Still the bytes from before the session, not those of the first save. The next line
            // makes sure that the second save did write something new.
            EXPECT_EQ(ws.Read("Database/4.2/FolderData.ofi.bak"), ofi) << "only once";
            EXPECT_NE(ws.Read("Database/4.2/FolderData.ofi"), first);

            // Both main files were good at the load, so there is nothing to restore and the store
            // must not become dirty by asking.
            store.LoadBackup();
            EXPECT_TRUE(ws.Exists("Database/4.2/FolderData.ofi")) << "nothing to restore";
            EXPECT_FALSE(store.IsDirty()) << "nothing restored";
            // With the file gone, its absence after the save proves that SaveData skipped a clean
            // store. Marking the store dirty then makes the next save write it again.
            fs::remove(ws.Path("Database/4.2/FolderData.ofi"));
            store.SaveData();
            EXPECT_FALSE(ws.Exists("Database/4.2/FolderData.ofi"))
                << "a clean store writes nothing";
            store.IsDirty(true);
            store.SaveData();

            // A second store over the same files shows that both lists and the waypoint survived
            // the saves.
            const AppDatabase_t reloaded;
            EXPECT_TRUE(reloaded.IsValid());
            EXPECT_FALSE(reloaded.GetErrorString().IsKnown());
            EXPECT_TRUE(HasListNamed(reloaded, L"Dolomites"));
            EXPECT_TRUE(HasListNamed(reloaded, L"Tatra"));
            EXPECT_NE(reloaded.AllData().wpt_find(Key(L"A")), reloaded.AllData().wpt_end());
        });
}

TEST(AppDatabaseSave, AutoSavingWritesEvenWhenNothingChanged)
{
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            AppDatabase_t store;
            // Clears any change left from the start, so that the files found below are owed to
            // AutoSaveData itself and not to a dirty store.
            store.IsDirty(false);
            store.AutoSaveData();
            EXPECT_TRUE(ws.Exists("Database/4.2/AllData.odb"));
            EXPECT_TRUE(ws.Exists("Database/4.2/FolderData.ofi"));
            EXPECT_FALSE(store.IsDirty());
        });
}

// Compares the two ways to save when writing fails: SaveData throws and shows nothing,
// AutoSaveData shows an alert and does not throw. In both cases the store stays dirty and the old
// files stay.
TEST(AppDatabaseSave, AFailedWriteLeavesTheOldFiles)
{
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            const Alerts_t alerts;
            WriteOdb(ws, "Database/4.2/AllData.odb", {L"A"});
            WriteOfi(ws, "Database/4.2/FolderData.ofi", L"Alps");
            const std::string ofi = ws.Read("Database/4.2/FolderData.ofi");
            AppDatabase_t store;
            AddNamedList(store, L"Dolomites");
            store.TransactionComplete();

            // Writes beyond 64 bytes fail from here on.
            std::signal(SIGXFSZ, SIG_IGN);
            // The limit is set after the files were made and loaded, since it holds for each later
            // write of the process. The signal is ignored first, because its default action would
            // end the process instead of letting the write fail.
            const rlimit limit{64, 64};
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
            EXPECT_ANY_THROW(store.SaveData());
            EXPECT_TRUE(store.IsDirty());
            EXPECT_TRUE(alerts.mShown.empty()) << "the caller is told by the exception";
            // Called twice on purpose: the second failure must not raise a second alert.
            store.AutoSaveData();
            store.AutoSaveData();
            EXPECT_TRUE(store.IsDirty());
            ASSERT_EQ(alerts.mShown.size(), 1u) << "told once while saving fails";
            EXPECT_EQ(alerts.mShown[0].text, L"Your data could not be saved.");
            EXPECT_EQ(ws.Read("Database/4.2/FolderData.ofi"), ofi);
            EXPECT_NE(ws.Read("Database/4.2/AllData.odb"), "");
        });
}

// A full disk is told as no room, naming the file that did not fit, not by the file's path
// alone.
TEST(AppDatabaseSave, AnAutosaveOnAFullDiskSaysThereIsNoRoom)
{
    tst::InFreshProcess(
        []
        {
            // The body runs where mounting may be allowed; where it is not, the test is skipped,
            // because nothing else here gives a full disk.
            tst::WhereItMayMount(
                []
                {
                    const Workspace_t ws;
                    const Alerts_t alerts;
                    // Declared after the workspace, so the volume is gone again before the scratch
                    // folder is removed.
                    const tst::Mount_t small(ws.Path("Database"), SmallVolume(ws.Path("Database")));
                    if (!small.Mounted())
                        GTEST_SKIP() << "no small volume can be mounted here, and no other way "
                                        "gives a full disk";
                    // The store is loaded and changed while there is still room, so the save is
                    // the first thing that meets the full volume.
                    AppDatabase_t store;
                    AddNamedList(store, L"Dolomites");
                    store.TransactionComplete();
                    // Filled up to the last byte the volume takes.
                    {
                        std::ofstream filler(ws.Path("Database/filler"), std::ios::binary);
                        const std::string block(4096, 'f');
                        // Each block is flushed, so that the full volume shows up as a failed
                        // stream and ends the loop. A volume of 64k takes at most sixteen blocks
                        // of 4096 bytes.
                        while (filler.write(block.data(), block.size()))
                            filler.flush();
                    }
                    store.AutoSaveData();
                    EXPECT_TRUE(store.IsDirty());
                    ASSERT_EQ(alerts.mShown.size(), 1u);
                    EXPECT_EQ(alerts.mShown[0].text, L"Your data could not be saved.");
                    // The detail names the database file, the first one that found no room.
                    EXPECT_EQ(alerts.mShown[0].detail,
                              L"There is not enough room on the disk for " +
                                  ws.W("Database/4.2/AllData.odb") + L".");
                });
        });
}

// Both main files are damaged and both backups are good. The load sets the damaged files aside,
// and LoadBackup copies the backups to the free places. The damaged bytes must survive under their
// new names, and the backups must stay where they are.
TEST(AppDatabaseBackup, ABackupReplacesTheBrokenMainFiles)
{
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            Place(ws, "Database/4.2/AllData.odb", File_t::eCorrupt, true);
            WriteOdb(ws, "Database/4.2/AllData.odb.bak", {L"A"});
            Place(ws, "Database/4.2/FolderData.ofi", File_t::eCorrupt, false);
            WriteOfi(ws, "Database/4.2/FolderData.ofi.bak", L"Alps");
            const std::string brokenOdb = ws.Read("Database/4.2/AllData.odb");
            const std::string brokenOfi = ws.Read("Database/4.2/FolderData.ofi");
            AppDatabase_t store;
            // Not valid even though both backups were read: this is the state in which LoadBackup
            // has work to do.
            ASSERT_FALSE(store.IsValid());
            store.LoadBackup();
            EXPECT_TRUE(store.IsDirty());
            ASSERT_EQ(SetAside(ws, "AllData.odb").size(), 1u) << "not copied over";
            EXPECT_EQ(ws.Read("Database/4.2/" + SetAside(ws, "AllData.odb")[0]), brokenOdb);
            ASSERT_EQ(SetAside(ws, "FolderData.ofi").size(), 1u);
            EXPECT_EQ(ws.Read("Database/4.2/" + SetAside(ws, "FolderData.ofi")[0]), brokenOfi);
            EXPECT_EQ(ws.Read("Database/4.2/AllData.odb"), ws.Read("Database/4.2/AllData.odb.bak"));
            EXPECT_EQ(ws.Read("Database/4.2/FolderData.ofi"),
                      ws.Read("Database/4.2/FolderData.ofi.bak"));
            // The restored files must load without help from the backups, which is what a valid
            // store says here.
            const AppDatabase_t reloaded;
            EXPECT_TRUE(reloaded.IsValid());
            EXPECT_TRUE(HasListNamed(reloaded, L"Alps"));
        });
}

TEST(AppDatabaseBackup, ABackupThatCannotBeCopiedStaysLoadedAndTheNextSaveWritesTheMainFile)
{
    // The main database broken, set aside at the load, while writes beyond 64 bytes fail: the
    // intact backup cannot be copied to its place.
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            const Alerts_t alerts;
            Place(ws, "Database/4.2/AllData.odb", File_t::eCorrupt, true);
            WriteOdb(ws, "Database/4.2/AllData.odb.bak", {L"A"});
            WriteOfi(ws, "Database/4.2/FolderData.ofi", L"Alps");
            const std::string backup = ws.Read("Database/4.2/AllData.odb.bak");
            const std::string lists = ws.Read("Database/4.2/FolderData.ofi");
            AppDatabase_t store;
            ASSERT_FALSE(store.IsValid());
            std::signal(SIGXFSZ, SIG_IGN);
            // Kept so that the limit can be lifted later. The hard limit is left as it was,
            // because an ordinary process may raise its soft limit up to the hard one but no
            // further.
            rlimit before{};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
            const rlimit limit{64, before.rlim_max};
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
            // The copy fails at the limit. The store keeps working with what it read from the
            // backup, and stays dirty, so that a later save can still make the missing main file.
            store.LoadBackup();
            EXPECT_EQ(ws.Read("Database/4.2/AllData.odb.bak"), backup) << "never deleted";
            EXPECT_EQ(ws.Read("Database/4.2/FolderData.ofi"), lists);
            EXPECT_NE(store.AllData().wpt_find(Key(L"A")), store.AllData().wpt_end());
            EXPECT_TRUE(HasListNamed(store, L"Alps"));
            EXPECT_TRUE(store.IsDirty());
            store.AutoSaveData();
            ASSERT_EQ(alerts.mShown.size(), 1u) << "the failed save is told";
            EXPECT_NE(alerts.mShown[0].detail.find(L"AllData.odb"), std::wstring::npos);
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
            // The limit is lifted, and the save writes the main file from memory. The backup must
            // keep its bytes: it is the one good file on disk until the save is done.
            store.SaveData();
            EXPECT_EQ(ws.Read("Database/4.2/AllData.odb.bak"), backup) << "not rotated";
            EXPECT_EQ(SetAside(ws, "AllData.odb").size(), 1u);
            const AppDatabase_t reloaded;
            EXPECT_TRUE(reloaded.IsValid());
            EXPECT_NE(reloaded.AllData().wpt_find(Key(L"A")), reloaded.AllData().wpt_end());
            EXPECT_TRUE(HasListNamed(reloaded, L"Alps"));
        });
}

// Neither database file can be read, but the lists can. LoadBackup must then go on with an empty
// database, keep the lists, and leave the other data of the version folder alone.
TEST(AppDatabaseBackup, BrokenDataIsSetAsideAndTheIntactListsStayInUse)
{
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            const Alerts_t alerts;
            Place(ws, "Database/4.2/AllData.odb", File_t::eCorrupt, true);
            Place(ws, "Database/4.2/AllData.odb.bak", File_t::eCorrupt, true);
            WriteOfi(ws, "Database/4.2/FolderData.ofi", L"Alps");
            // A track segment and an adventure that no record of the now empty database names.
            // They must not be cleaned away, since the database set aside may still refer to them.
            ws.Write("Database/4.2/TrackSegments/s", "segment");
            ws.Write("Database/4.2/Adventures/x.adb/metadata.adv", "adventure");
            const std::string main = ws.Read("Database/4.2/AllData.odb");
            const std::string backup = ws.Read("Database/4.2/AllData.odb.bak");
            const std::string lists = ws.Read("Database/4.2/FolderData.ofi");
            AppDatabase_t store;
            store.LoadBackup();
            EXPECT_TRUE(alerts.mShown.empty());
            // The empty database counts as good from here on, which allows the next save to write
            // it.
            EXPECT_TRUE(store.IsValid());
            EXPECT_TRUE(store.AllData().empty());
            EXPECT_TRUE(HasListNamed(store, L"Alps"));
            const std::vector<std::string> mainAside = SetAside(ws, "AllData.odb");
            const std::vector<std::string> backupAside = SetAside(ws, "AllData.odb.bak");
            ASSERT_EQ(mainAside.size(), 1u);
            ASSERT_EQ(backupAside.size(), 1u);
            const std::string mainFile = mainAside[0];
            EXPECT_EQ(ws.Read("Database/4.2/" + mainFile), main);
            EXPECT_EQ(ws.Read("Database/4.2/" + backupAside[0]), backup);
            EXPECT_EQ(ws.Read("Database/4.2/FolderData.ofi"), lists);
            EXPECT_EQ(ws.Read("Database/4.2/TrackSegments/s"), "segment");
            EXPECT_EQ(ws.Read("Database/4.2/Adventures/x.adb/metadata.adv"), "adventure");
            // The text from the load is still there after LoadBackup, and holds the full path of
            // the file that was set aside.
            EXPECT_NE(store.GetErrorString().Value().find(ws.W("Database/4.2/" + mainFile)),
                      std::wstring::npos)
                << "told where it lies";

            // The next start reads what the save wrote, and the lists with it.
            store.SaveData();
            const AppDatabase_t reloaded;
            EXPECT_TRUE(reloaded.IsValid());
            EXPECT_FALSE(reloaded.GetErrorString().IsKnown());
            EXPECT_TRUE(HasListNamed(reloaded, L"Alps"));
        });
}

// The counterpart of the case before: the lists are lost and the database is good. LoadBackup must
// not touch the database file, and the store becomes valid without list files on disk.
TEST(AppDatabaseBackup, BrokenListsAreSetAsideAndTheDatabaseStaysInUse)
{
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            WriteOdb(ws, "Database/4.2/AllData.odb", {L"A"});
            Place(ws, "Database/4.2/FolderData.ofi", File_t::eCorrupt, false);
            Place(ws, "Database/4.2/FolderData.ofi.bak", File_t::eCorrupt, false);
            const std::string database = ws.Read("Database/4.2/AllData.odb");
            const std::string main = ws.Read("Database/4.2/FolderData.ofi");
            const std::string backup = ws.Read("Database/4.2/FolderData.ofi.bak");
            AppDatabase_t store;
            EXPECT_TRUE(store.IsDirty()) << "the next save writes the store anew";
            store.LoadBackup();
            EXPECT_TRUE(store.IsValid());
            EXPECT_EQ(ws.Read("Database/4.2/AllData.odb"), database);
            EXPECT_NE(store.AllData().wpt_find(Key(L"A")), store.AllData().wpt_end());
            // Both places stay empty until a save, as the damaged files were moved away and
            // nothing was copied back.
            EXPECT_FALSE(Present(ws, "Database/4.2/FolderData.ofi"));
            EXPECT_FALSE(Present(ws, "Database/4.2/FolderData.ofi.bak"));
            const std::vector<std::string> mainAside = SetAside(ws, "FolderData.ofi");
            const std::vector<std::string> backupAside = SetAside(ws, "FolderData.ofi.bak");
            ASSERT_EQ(mainAside.size(), 1u);
            ASSERT_EQ(backupAside.size(), 1u);
            const std::string mainFile = mainAside[0];
            EXPECT_EQ(ws.Read("Database/4.2/" + mainFile), main);
            EXPECT_EQ(ws.Read("Database/4.2/" + backupAside[0]), backup);
        });
}

// With three files kept there are five loads, each finding a new broken file. The first three are
// all kept; the fourth load drops "broken 2" and the fifth drops "broken 3" before adding its own.
// What stays is 0, 1 and 4.
TEST(AppDatabaseBackup, OfTheFilesSetAsideTheOldestAndTheNewestStay)
{
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            WriteOdb(ws, "Database/4.2/AllData.odb", {L"A"});
            constexpr std::size_t loads = gcKeptUnreadable + 2;
            for (std::size_t load = 0; load < loads; ++load)
            {
                ws.Write("Database/4.2/FolderData.ofi", "broken " + std::to_string(load));
                // Making the store is enough to set the file aside; the object ends at once, and
                // the next round starts from the disk.
                const AppDatabase_t store;
            }
            std::vector<std::string> held;
            for (const std::string& file : SetAside(ws, "FolderData.ofi"))
                held.push_back(ws.Read("Database/4.2/" + file));
            std::vector<std::string> kept;
            // The oldest ones, one fewer than the number kept; the newest is added after the loop.
            for (std::size_t load = 0; load + 1 < gcKeptUnreadable; ++load)
                kept.push_back("broken " + std::to_string(load));
            kept.push_back("broken " + std::to_string(loads - 1));
            EXPECT_EQ(held, kept);
        });
}

TEST_P(StuckStoreFile, WhatCannotBeSetAsideIsToldAndLeftAsItIs)
{
    if (const std::string why = WhyNotHeld(GetParam()); !why.empty())
        GTEST_SKIP() << why;
    // The damaged database beside the stuck lists is moved, which the folder's bits would hold
    // back too.
    const std::vector<bool> rows = GetParam() == Hold_t::eFolderBits
                                       ? std::vector<bool>{false}
                                       : std::vector<bool>{true, false};
    for (const bool database : rows)
        tst::InFreshProcess(
            [&]
            {
                const Workspace_t ws;
                const Alerts_t alerts;
                // The lists are damaged in both rows. In the first the database is damaged and
                // stuck and the lists can be moved; in the second the database is good and the
                // lists are the stuck file.
                Place(ws, "Database/4.2/AllData.odb", database ? File_t::eCorrupt : File_t::eGood,
                      true);
                Place(ws, "Database/4.2/FolderData.ofi", File_t::eCorrupt, false);
                const std::string stuck =
                    database ? "Database/4.2/AllData.odb" : "Database/4.2/FolderData.ofi";
                const std::string bytes = ws.Read(stuck);
                // Held after the file was made and its bytes were read, and before the store is
                // loaded, as the move is tried during the load.
                HeldInPlace_t held(ws, stuck, GetParam());
                ASSERT_TRUE(held.Held());
                AppDatabase_t store;
                EXPECT_NO_THROW(store.LoadBackup());
                // Ended before the checks, so that they read the files with the process's own ids.
                held.Release();
                EXPECT_TRUE(alerts.mShown.empty());
                EXPECT_EQ(ws.Read(stuck), bytes);
                const std::wstring text = store.GetErrorString().Value();
                // This part closes the text, after the sentences on what failed and the files that
                // were moved. It names the stuck file alone.
                const std::wstring told = L"Kelvane could not read these files, nor move them "
                                          L"aside. Please move them elsewhere before Kelvane "
                                          L"saves your data:\n\"" +
                                          ws.W(stuck) + L"\"";
                EXPECT_TRUE(text.ends_with(told)) << glo::Utf8(text);
                // While the database is stuck the damaged lists are still moved, so one file is
                // found; when the lists themselves are stuck there is none.
                EXPECT_EQ(SetAside(ws, "FolderData.ofi").size(), database ? 1u : 0u)
                    << "what can be moved is";
            });
}

TEST_P(StuckStoreFile, AFileThatCouldNotBeSetAsideIsNeverWrittenOver)
{
    if (const std::string why = WhyNotHeld(GetParam()); !why.empty())
        GTEST_SKIP() << why;
    // Held only while the load tries to move it, as when every free name beside it is taken:
    // then the folder and the file may be written again.
    for (const bool database : {true, false})
        tst::InFreshProcess(
            [&]
            {
                SCOPED_TRACE(database ? "database" : "lists");
                const Workspace_t ws;
                const Alerts_t alerts;
                Place(ws, "Database/4.2/AllData.odb", database ? File_t::eCorrupt : File_t::eGood,
                      true);
                Place(ws, "Database/4.2/FolderData.ofi",
                      database ? File_t::eGood : File_t::eCorrupt, false);
                const std::string stuck =
                    database ? "Database/4.2/AllData.odb" : "Database/4.2/FolderData.ofi";
                const std::string other =
                    database ? "Database/4.2/FolderData.ofi" : "Database/4.2/AllData.odb";
                const std::string bytes = ws.Read(stuck);
                const std::string otherBytes = ws.Read(other);
                HeldInPlace_t held(ws, stuck, GetParam());
                ASSERT_TRUE(held.Held());
                AppDatabase_t store;
                // From here on the system would allow the write. What still holds back the save is
                // the store's own knowledge that the file could not be read.
                held.Release();
                AddNamedList(store, L"Dolomites");
                store.TransactionComplete();

                const std::wstring why = L"Kelvane could not read these files, nor move them "
                                         L"aside, and saves nothing while they are there. "
                                         L"Please move them elsewhere:\n\"" +
                                         ws.W(stuck) + L"\"";
                // Caught by hand so that the reason can be compared word for word; a save that
                // returns is recorded as a failure.
                try
                {
                    store.SaveData();
                    ADD_FAILURE() << "the save wrote over the file";
                }
                catch (const glo::Exception_t& e)
                {
                    EXPECT_EQ(e.Reason(), why);
                }
                EXPECT_TRUE(store.IsDirty());
                // Two failed autosaves and a single alert, with the same text that SaveData
                // throws.
                store.AutoSaveData();
                store.AutoSaveData();
                EXPECT_EQ(ws.Read(stuck), bytes);
                // The other file could be written, but a new file beside an unread one would leave
                // a store of two different states.
                EXPECT_EQ(ws.Read(other), otherBytes) << "nothing is saved while it is there";
                ASSERT_EQ(alerts.mShown.size(), 1u);
                EXPECT_EQ(alerts.mShown[0].text, L"Your data could not be saved.");
                EXPECT_EQ(alerts.mShown[0].detail, why);

                // Moved away by the user, the store is saved in its place.
                fs::rename(ws.Path(stuck), ws.Path("moved"));
                // The same store saves once the file is out of the way, without being loaded
                // again: the obstacle is looked for at the save, not just remembered from the
                // load.
                store.AutoSaveData();
                EXPECT_FALSE(store.IsDirty());
                EXPECT_EQ(ws.Read("moved"), bytes);
                const AppDatabase_t reloaded;
                EXPECT_TRUE(reloaded.IsValid());
                EXPECT_TRUE(HasListNamed(reloaded, L"Dolomites"));
            });
}

// The bits refuse the owner too, so that the save is refused whoever runs the tests; root,
// whom no bits stop, takes the ordinary user's ids for it.
TEST(AppDatabaseBackup, InAFolderTheUserMayNotWriteTheSaveSaysWhichFileToMove)
{
    // Checked outside the test's own process, so that the skip is reported for the test itself.
    if (const std::string why = WhyTheOrdinaryUserCannotReachAWorkspace(); !why.empty())
        GTEST_SKIP() << why;
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            const Alerts_t alerts;
            Place(ws, "Database/4.2/AllData.odb", File_t::eGood, true);
            Place(ws, "Database/4.2/FolderData.ofi", File_t::eCorrupt, false);
            const std::string bytes = ws.Read("Database/4.2/FolderData.ofi");
            // Sets one mode for the folders and one for the files, the workspace folder last.
            // Changing a mode takes ownership, not write permission, so the same function also
            // opens the closed tree again.
            const auto open = [&](fs::perms folder, fs::perms file)
            {
                for (const auto& entry : fs::recursive_directory_iterator(ws.Path("")))
                    fs::permissions(entry.path(), entry.is_directory() ? folder : file);
                fs::permissions(ws.Path(""), folder);
            };
            // Open to read, not to write.
            open(fs::perms(0555), fs::perms(0444));
            // The workspace is looked up in the settings of the process's user, once.
            ASSERT_EQ(AppDataPath(), ws.W(""));
            {
                // Declared before the user's ids, so it ends after them: root is back when the
                // modes of the folders above are restored.
                const WayOpened_t way(ws.Path(""));
                const AsOrdinaryUserIds_t user;
                ASSERT_TRUE(user.Held());
                AppDatabase_t store;
                // The load could not move the damaged lists, so the autosave must name that file
                // to the user and not merely report that the folder refuses the write.
                store.AutoSaveData();
            }
            // Opened again before the checks, and so that the scratch folder can be removed at the
            // end.
            open(fs::perms(0700), fs::perms(0600));
            ASSERT_EQ(alerts.mShown.size(), 1u);
            EXPECT_NE(alerts.mShown[0].detail.find(L"Please move them elsewhere:\n\"" +
                                                   ws.W("Database/4.2/FolderData.ofi")),
                      std::wstring::npos)
                << glo::Utf8(alerts.mShown[0].detail);
            EXPECT_EQ(ws.Read("Database/4.2/FolderData.ofi"), bytes);
        });
}

TEST(AppDatabaseFiles, OnlyTheFilesNoRecordNamesAreDeleted)
{
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            ws.Write("side/kept.log", "a");
            ws.Write("side/stray.log", "b");
            ws.Write("side/deeper/stray.log", "c");
            // The files to keep are given by their bare names and the folder by its path. The
            // stray file has no entry and goes; the one in the folder below is not looked at.
            AppDatabase_t::CleanUpUnusedDataFiles({L"kept.log"}, ws.W("side/"));
            EXPECT_TRUE(ws.Exists("side/kept.log"));
            EXPECT_FALSE(ws.Exists("side/stray.log"));
            EXPECT_TRUE(ws.Exists("side/deeper/stray.log")) << "one level only";
        });
}

// The two versions lie on either side of the limit: a database of version 178 has its stray side
// files removed, one of 179 does not. Both are older than the current version, so both stores are
// dirty after the load.
TEST(AppDatabaseFiles, OldDatabasesLoseTheSideFilesNoRecordNames)
{
    for (const std::uint16_t version : {178, 179})
        tst::InFreshProcess(
            [&]
            {
                const Workspace_t ws;
                // The database names this photo by its full path, so it must survive the clean-up
                // in both rounds.
                ws.Write("GeotaggedPhotos/kept.jpg", "p");
                WriteOdb(ws, "Database/4.2/AllData.odb", {L"A"}, version,
                         ws.W("GeotaggedPhotos/kept.jpg"));
                ws.Write("Database/4.2/TrackSegments/stray", "s");
                ws.Write("Database/4.2/GeocacheLogs/stray", "l");
                ws.Write("GeotaggedPhotos/stray.jpg", "p");
                const AppDatabase_t store;
                EXPECT_FALSE(store.GetErrorString().IsKnown());
                EXPECT_TRUE(store.IsDirty()) << "an older version";
                const bool kept = version == 179;
                EXPECT_EQ(ws.Exists("Database/4.2/TrackSegments/stray"), kept);
                EXPECT_EQ(ws.Exists("Database/4.2/GeocacheLogs/stray"), kept);
                EXPECT_EQ(ws.Exists("GeotaggedPhotos/stray.jpg"), kept);
                EXPECT_TRUE(ws.Exists("GeotaggedPhotos/kept.jpg")) << "a photo waypoint names it";
            });
}

TEST_P(StuckBesideAMovedFile, TheLoadTextTellsWhereTheFilesLieAndWhichToMove)
{
    if (const std::string why = WhyNotHeld(GetParam()); !why.empty())
        GTEST_SKIP() << why;
    tst::InFreshProcess(
        [&]
        {
            // The database damaged, set aside; the lists damaged and held where they are.
            const Workspace_t ws;
            const Alerts_t alerts;
            Place(ws, "Database/4.2/AllData.odb", File_t::eCorrupt, true);
            Place(ws, "Database/4.2/FolderData.ofi", File_t::eCorrupt, false);
            // Kept until the end of the process's work, so the store is read while the file is
            // still stuck.
            const HeldInPlace_t held(ws, "Database/4.2/FolderData.ofi", GetParam());
            ASSERT_TRUE(held.Held());

            // What a program that opens the store reads once it is open.
            const AppDatabase_t& store = AppDatabase();
            ASSERT_EQ(SetAside(ws, "AllData.odb").size(), 1u);
            const std::wstring aside = ws.W("Database/4.2/" + SetAside(ws, "AllData.odb")[0]);
            const std::wstring stuck = ws.W("Database/4.2/FolderData.ofi");
            // The order is fixed: what failed in the database, what failed in the lists, the files
            // moved aside, and last the files the user has to move.
            const std::wstring text =
                L"Your user data file is corrupted, and its backup file was not found.\n\n"
                L"Your list data file is corrupted, and its backup file was not found.\n\n"
                L"Kelvane could not read these files and has kept them aside, so that nothing in "
                L"them is lost:\n\"" +
                aside +
                L"\"\n\nKelvane could not read these files, nor move them aside. Please move "
                L"them elsewhere before Kelvane saves your data:\n\"" +
                stuck + L"\"";
            ASSERT_TRUE(store.GetErrorString().IsKnown());
            EXPECT_EQ(store.GetErrorString().Value(), text);
            EXPECT_TRUE(alerts.mShown.empty()) << "the store shows nothing itself";
            // Each path must occur once: the second search starts one character after the first
            // find and must come back empty.
            for (const std::wstring& path : {aside, stuck})
            {
                const std::wstring told = store.GetErrorString().Value();
                const std::size_t first = told.find(path);
                ASSERT_NE(first, std::wstring::npos);
                EXPECT_EQ(told.find(path, first + 1), std::wstring::npos) << "named once";
            }
        });
}

// A hold that cannot be had on the machine at hand is skipped by the test itself, so all three can
// be listed everywhere.
INSTANTIATE_TEST_SUITE_P(Holds, StuckStoreFile,
                         ::testing::Values(Hold_t::eImmutableFlag, Hold_t::eFolderBits,
                                           Hold_t::eOtherOwner),
                         HoldName);
// Without the folder bits: these would also stop the database from being set aside, and the test
// needs that move to succeed.
INSTANTIATE_TEST_SUITE_P(Holds, StuckBesideAMovedFile,
                         ::testing::Values(Hold_t::eImmutableFlag, Hold_t::eOtherOwner), HoldName);

// As root, a hold that takes the ordinary user's ids opens the way to the workspace only below
// the tests' temporary folder, and gives it back at its end: folders above it that are closed
// to others (as a runner's may be) stay as they were, and the rows that need that user then
// skip saying so.
TEST(StuckStoreFileHold, OpensTheWayOnlyBelowTheTestsFolderAndGivesItBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root's holds open a way to the ordinary user";
    tst::InFreshProcess(
        []
        {
            // Folders closed to others holding a temporary folder open to the ordinary user's
            // group, as the test program makes its own, and in it a folder private to root.
            const tst::ScratchFolder_t runner;
            const fs::path tests = runner.Path("priv/a/tests");
            fs::create_directories(tests / "tmp/closed");
            // From the outermost folder inward. They are closed to others, and the hold must leave
            // them so, although the ordinary user then cannot reach the workspace at all.
            const std::vector<fs::path> above = {runner.Path(), runner.Path("priv"),
                                                 runner.Path("priv/a")};
            for (const fs::path& folder : above)
                fs::permissions(folder, fs::perms::owner_all);
            fs::permissions(tests / "tmp/closed", fs::perms::owner_all);
            // Mode 0710 lets the group pass, and 01770 lets it write as well, with the sticky bit.
            // Both folders belong to the ordinary user's group, so the climb has to stop at tmp
            // and not go on to the closed folders above.
            for (const auto& [folder, mode] :
                 {std::pair{tests, fs::perms(0710)}, std::pair{tests / "tmp", fs::perms(01770)}})
            {
                ASSERT_EQ(::chown(folder.c_str(), 0, tst::gcOrdinaryUserId), 0);
                fs::permissions(folder, mode);
            }
            ::setenv("TMPDIR", (tests / "tmp/closed").c_str(), 1);
            // Read through descriptors taken as root, as the hold takes the ordinary user's ids.
            std::vector<fs::path> watched = above;
            // The private folder is put last on purpose: it is the one that may change, and it is
            // reached below as the last element.
            watched.insert(watched.end(), {tests, tests / "tmp", tests / "tmp/closed"});
            std::vector<int> fds;
            // Opened while the process is root. A descriptor stays usable after the ids change,
            // whereas a path through the closed folders would not be.
            for (const fs::path& folder : watched)
                fds.push_back(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
            // Reads the modes of the watched folders in their order; a folder that cannot be read
            // gives 0, which does not match the expected mode.
            const auto modes = [&]
            {
                std::vector<mode_t> each;
                for (const int fd : fds)
                {
                    struct stat status = {};
                    each.push_back(::fstat(fd, &status) == 0 ? status.st_mode & 07777 : 0);
                }
                return each;
            };
            const std::vector<mode_t> before = modes();
            // The state expected during the hold: as before, with the right of others to pass
            // added to the last folder alone.
            std::vector<mode_t> opened = before;
            opened.back() |= S_IXOTH;
            // The runner's folder, or one above it where that is closed too.
            const std::string why = WhyTheOrdinaryUserCannotReachAWorkspace();
            const std::string told = "may not pass through ";
            // The folder's name begins right after the phrase. The assertion that the phrase is
            // there comes before the value is used.
            const std::size_t named = why.find(told) + told.size();
            ASSERT_NE(why.find(told), std::string::npos) << why;
            // Cuts out the folder between the two phrases and expects it to be the runner's folder
            // or one above it, since a path begins with the paths of the folders above it.
            EXPECT_TRUE(
                fs::canonical(runner.Path())
                    .string()
                    .starts_with(why.substr(named, why.find(" on the way to", named) - named)))
                << why;
            {
                // A real hold in a scope of its own: the modes are read while it lasts, and once
                // more after the scope has ended it.
                const Workspace_t ws;
                Place(ws, "Database/4.2/FolderData.ofi", File_t::eCorrupt, false);
                const HeldInPlace_t held(ws, "Database/4.2/FolderData.ofi", Hold_t::eFolderBits);
                ASSERT_TRUE(held.Held());
                EXPECT_EQ(modes(), opened) << "only the folder below the tests' folder is opened";
            }
            EXPECT_EQ(modes(), before) << "given back";
            for (const int fd : fds)
                ::close(fd);
        });
}

// Shows that other parts of the program reach the same store: the adventures through the installed
// hooks, and a trip day that is given nothing but a route id.
TEST(AppDatabaseStore, TheProcessStoreServesTripsAndAdventures)
{
    tst::InFreshProcess(
        []
        {
            const Workspace_t ws;
            // Called before the paths and the database are asked for through adv, as those
            // questions are answered by the hooks.
            InstallAppDatabaseHooks();
            EXPECT_EQ(adv::CurrentVersionPath(), ws.W("Database/4.2/"));
            AppDatabase_t& store = AppDatabase();
            EXPECT_EQ(&AppDatabase(), &store);
            EXPECT_EQ(adv::VisitsDatabase(), &store.AllData());

            odb::Database_t& data = store.AllData();
            data.wpt_insert(Key(L"A"), odb::Waypoint_t(At(0, 0)));
            data.wpt_insert(Key(L"B"), odb::Waypoint_t(At(0, 10)));
            odb::RouteId_t route = Named(L"Alps - Day 1");
            // Inserted under exactly this name, made of the trip's and the day's, because the
            // rename at the end must find it by that name.
            data.rte_insert_noAutoname(route, odb::test::Through(data, {Key(L"A"), Key(L"B")}));
            const std::int32_t trip = AddNamedFolder(store, L"Alps", gcAllData, Folder_t::eTrip);
            const std::int32_t day = AddNamedList(store, L"Day 1", trip);
            store.AddRouteToList(route, day);
            store.TransactionComplete();

            // This trip day is not in the library and knows no database. That it finds its route
            // shows that it asks the store of the process. The two stops of the route come back as
            // the indices 0 and 1.
            TripDayList_t tripDay(odb::Name_t(L"Day 1"), odb::Name_t(L"Alps"), 1,
                                  glo::Optional_t<glo::Time_t>(), 0);
            tripDay.RouteId(route);
            const auto itinerary = tripDay.Itinerary();
            EXPECT_EQ(itinerary.first.Name(), route.Name());
            EXPECT_EQ(itinerary.second, (std::vector<unsigned>{0, 1}));

            // Renaming the trip must carry its day's route along: "Alps - Day 1" becomes
            // "Dolomites - Day 1". The old name must be gone, so the route was renamed and not
            // copied.
            store.RenameFolder(trip, L"Dolomites");
            store.TransactionComplete();
            EXPECT_NE(data.rte_find(Named(L"Dolomites - Day 1")), data.rte_end());
            EXPECT_EQ(data.rte_find(Named(L"Alps - Day 1")), data.rte_end());
        });
}
} // namespace
