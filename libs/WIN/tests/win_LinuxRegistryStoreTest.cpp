/*
 * Runs a settings store against real property list files in scratch folders, and checks what it
 * reads, what it writes back and which troubles it tells. TestStore_t stands in for the store
 * where a test has to count writes or make them fail. Two parameterised tests take rows whose make
 * function first prepares a folder that refuses something; the store then runs as the ordinary
 * user, because root would pass the permission checks. Handlers given to OnTrouble capture a
 * test's locals by reference, so they are cleared before those locals end. The store may still
 * write when it is destroyed, so several tests end it in an inner block before looking at the
 * files.
 */
#include "WIN/linux/win_LinuxRegistryStore.h"

#include "THR/thr_RunLoop.h"
#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/tests/win_MainLoop.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_Error.h"
#include "WIN/win_FileException.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace
{
using namespace win;
using win::test::ScratchFolder_t;
using win::test::ServeMainLoopFor;
namespace fs = std::filesystem;

// Gives the permission bits with the set-id and sticky bits, but without the file type. When stat
// fails the zeroed structure gives 0, which does not pass for the 0600 a test expects.
mode_t Mode(const std::filesystem::path& path)
{
    struct stat status = {};
    stat(path.c_str(), &status);
    return status.st_mode & 07777;
}

// Counts the writes and fails them on request, after writing half of the document.
class TestStore_t : public LinuxRegistryStore_t
{
public:
    using LinuxRegistryStore_t::LinuxRegistryStore_t;

    // Changes the tree under the store's mutex but schedules nothing. A test calls Save for a
    // write later on, or Synchronize for one at once.
    void Set(const std::wstring& name, PlistValue_t value)
    {
        const SmartMutex_t lock(Mutex());
        Tree()[name] = std::move(value);
    }

    // Atomic because Synchronize, and so WriteContents, also runs on a second thread in one of the
    // tests.
    std::atomic<int> writes{0};
    // Set before the call that is to fail; clearing it lets the same store write normally again.
    bool fail = false;

protected:
    void WriteContents(int fd, const std::string& document) override
    {
        // Counted before the outcome is known, so failed attempts are in the count too.
        ++writes;
        if (!fail)
            return LinuxRegistryStore_t::WriteContents(fd, document);
        // Half the document really reaches the descriptor before the throw, so a store that wrote
        // straight into the settings file would leave it cut short, and the tests would see that.
        LinuxRegistryStore_t::WriteContents(fd, document.substr(0, document.size() / 2));
        throw Error_t(__FILE__, __LINE__, 28);
    }
};

// The file starts without a RegistryRoot and with two keys beside where it goes. The first store
// adds a tree, and the second must find that tree and the untouched keys.
TEST(LinuxRegistryStore, TheTreeAndOtherUserDefaultsComeBackInTheNextRun)
{
    const ScratchFolder_t folder;
    const std::wstring path = folder.W("app.plist");
    folder.Write("app.plist", "<plist><dict><key>AppTestReleaseBuild</key><true/>"
                              "<key>UserEmail</key><string>a@b</string></dict></plist>");
    {
        TestStore_t first(path);
        EXPECT_TRUE(first.UserDefaultFlag("AppTestReleaseBuild"));
        EXPECT_FALSE(first.UserDefaultFlag("Missing"));
        first.Set(L"Software", PlistDict_t{{L"Wide", std::wstring(L"\U0001F600")}});
        EXPECT_TRUE(first.Synchronize());
    }
    // The file was made by the scratch folder, so the mode checked here is the one it has after
    // the store's own write.
    EXPECT_EQ(0600u, Mode(folder.Path("app.plist")));
    // The listing gives names with a space after each, so this also shows that no temporary file
    // stayed behind.
    EXPECT_EQ("app.plist ", folder.Listing());

    LinuxRegistryStore_t second(path);
    const SmartMutex_t lock(second.Mutex());
    // The tree holds Software alone: the keys that stand beside it in the file are user defaults
    // and must not turn up in it.
    EXPECT_EQ((PlistDict_t{{L"Software", PlistDict_t{{L"Wide", std::wstring(L"\U0001F600")}}}}),
              second.Tree());
    EXPECT_TRUE(second.UserDefaultFlag("AppTestReleaseBuild"));
    // No call of the test touches UserEmail, so its value is here because the store carried it
    // through the rewrite.
    EXPECT_NE(std::string::npos, folder.Read("app.plist").find("a@b"));
}

// A first good write gives the file contents to lose. The next write fails halfway, and the last
// one must succeed without the change being made again.
TEST(LinuxRegistryStore, AFailedWriteLeavesTheOldFileWholeAndTheChangePending)
{
    const ScratchFolder_t folder;
    TestStore_t store(folder.W("app.plist"));
    store.Set(L"Old", std::wstring(L"kept"));
    ASSERT_TRUE(store.Synchronize());
    const std::string before = folder.Read("app.plist");

    store.fail = true;
    store.Set(L"New", std::wstring(L"lost?"));
    store.Save();
    EXPECT_FALSE(store.Synchronize());
    EXPECT_EQ(before, folder.Read("app.plist"));
    EXPECT_EQ("app.plist ", folder.Listing());

    store.fail = false;
    // New is not set a second time: the store has to write it from the tree it kept in memory
    // after the failure.
    EXPECT_TRUE(store.Synchronize());
    EXPECT_NE(std::string::npos, folder.Read("app.plist").find("lost?"));
}

// What a store told of its troubles: the kind, the path of the cause (the name a damaged file
// is kept as when it was set aside) and the cause's errno.
using Told_t = std::vector<std::tuple<SettingsTrouble_t::Kind_t, std::wstring, int>>;

// Appends to told what the store reports, including a trouble met while loading, which arrives as
// soon as the handler is set. The handler keeps a reference to told, so the caller must clear it
// before told ends.
void Record(LinuxRegistryStore_t& store, Told_t& told)
{
    store.OnTrouble(
        [&told](const SettingsTrouble_t& trouble)
        {
            // A trouble with a cause gives that cause's path and errno. One without, as for a file
            // set aside, gives the new name and 0.
            if (trouble.cause)
                told.emplace_back(trouble.kind, trouble.cause->Path(), trouble.cause->Errno());
            else
                told.emplace_back(trouble.kind, trouble.aside, 0);
        });
}

// A home in the tests' temporary folder, open to the ordinary user with a settings folder
// "Orvelt" of that user's own. A row's body runs there under tst::AsOrdinaryUser: the user
// running the tests when it is not root.
class OrdinaryHome_t
{
public:
    OrdinaryHome_t()
    {
        // Replaces the whole mode. Others may list and enter the home but not create anything in
        // it; the folder made next is where the ordinary user can write.
        fs::permissions(mHome.Path(),
                        fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        fs::create_directory(Path("Orvelt"));
        GiveToOrdinaryUser("Orvelt");
    }
    // What a row took away from its owner comes back, so that the home can go.
    ~OrdinaryHome_t()
    {
        // The overloads taking an error code are used because an exception leaving a destructor
        // would end the program.
        std::error_code ignored;
        fs::permissions(mHome.Path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        // The home is opened first, since its entries cannot be reached otherwise. Links are
        // passed over because fs::permissions follows them and would change the file they name.
        for (const auto& entry : fs::directory_iterator(mHome.Path(), ignored))
            if (!entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    OrdinaryHome_t(const OrdinaryHome_t&) = delete;
    OrdinaryHome_t& operator=(const OrdinaryHome_t&) = delete;

    fs::path Path(const std::string& relative) const { return mHome.Path(relative); }
    std::wstring W(const std::string& relative) const { return mHome.W(relative); }
    void Write(const std::string& relative, std::string_view bytes) const
    {
        mHome.Write(relative, bytes);
    }
    // As root, the item becomes the ordinary user's; else it is the running user's already.
    void GiveToOrdinaryUser(const std::string& relative) const
    {
        // Only root may give a file away. Without root the tests' own user plays the ordinary user
        // and already owns what it made. lchown changes a link itself, not its target.
        if (geteuid() == 0)
        {
            ASSERT_EQ(0,
                      lchown(Path(relative).c_str(), tst::gcOrdinaryUserId, tst::gcOrdinaryUserId));
        }
    }

    // Every item below the home with what lstat says of it and the bytes of the files the
    // running user may read: what a store that leaves everything as it is changes not.
    std::string Seen() const
    {
        // A directory is walked in no fixed order, so the lines are sorted by the set to make two
        // calls comparable.
        std::set<std::string> lines;
        for (const auto& entry : fs::recursive_directory_iterator(
                 mHome.Path(), fs::directory_options::skip_permission_denied))
        {
            struct stat status = {};
            lstat(entry.path().c_str(), &status);
            // The inode shows a file replaced by an equal one, and the time in nanoseconds shows
            // one rewritten with the same bytes; comparing contents alone would miss both.
            std::string line =
                entry.path().string() + " " + std::to_string(status.st_ino) + " " +
                std::to_string(status.st_mode) + " " + std::to_string(status.st_uid) + " " +
                std::to_string(status.st_size) + " " + std::to_string(status.st_mtim.tv_sec) + "." +
                std::to_string(status.st_mtim.tv_nsec) + " ";
            // Links are tested first because is_regular_file follows them. A pipe matches neither
            // branch and so is not opened, which could block.
            if (entry.is_symlink())
                line += fs::read_symlink(entry.path()).string();
            else if (entry.is_regular_file())
                line += mHome.Read(fs::relative(entry.path(), mHome.Path()).string());
            lines.insert(line);
        }
        std::string seen;
        for (const std::string& line : lines)
            seen += line + "\n";
        return seen;
    }

private:
    tst::ScratchFolder_t mHome;
};

// Cut off after the key: no value follows it, and dict and plist are left open.
constexpr char gcDamaged[] = "<plist><dict><key>a</key>";

// A way of having the settings folder refuse the store's writes, or of failing them.
struct WriteRow_t
{
    const char* name;
    // Makes the folder refuse; a reason when that cannot be done here.
    std::function<std::string(const OrdinaryHome_t& home, std::optional<tst::Immutable_t>&)> make;
    // Passed on to TestStore_t::fail, for a failure that comes from the writer and not from the
    // file system.
    bool writerFails;
    // The path of the cause, below the home.
    const char* cause;
    // The errno expected with the cause, 0 where it carries none.
    int error;
};

// GoogleTest finds this by its name and the argument's type and prints the row's name; without it
// a failure would show the raw bytes of the structure.
void PrintTo(const WriteRow_t& row, std::ostream* out)
{
    *out << row.name;
}

class FailedWrite : public ::testing::TestWithParam<WriteRow_t>
{
};

// The row spoils the folder, then the store tries twice to save. Both attempts must fail, one
// report must come of them, and the value must still be there to read.
TEST_P(FailedWrite, TheFirstIsToldWithWhatRefusedAndOnlyOnce)
{
    const WriteRow_t& row = GetParam();
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const OrdinaryHome_t home;
    // Declared after home and so destroyed before it: the hold on the folder ends before home
    // restores the permissions.
    std::optional<tst::Immutable_t> held;
    const std::string skip = row.make(home, held);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    tst::AsOrdinaryUser(
        [&]
        {
            TestStore_t store(home.W("Orvelt/app.plist"));
            Told_t told;
            Record(store, told);
            store.fail = row.writerFails;
            // The second round is there for the count: it fails like the first, yet told must
            // still hold a single entry.
            for (int attempt = 0; attempt < 2; ++attempt)
            {
                store.SetUserDefault(L"Key", std::wstring(L"value"));
                EXPECT_FALSE(store.Synchronize());
            }
            EXPECT_EQ(told, (Told_t{{SettingsTrouble_t::eNotSaved, home.W(row.cause), row.error}}));
            // What it has stays for the run.
            EXPECT_EQ(store.UserDefaultString(L"Key").value_or(L""), L"value");
            // told is declared after store and so ends first, while the store's destructor tries
            // the pending write once more. A handler still set could then write into a vector that
            // is gone.
            store.OnTrouble({});
        });
    // Nothing half-written stays; the writer at the store's end is the real one.
    std::error_code notFolder;
    // In the row where Orvelt is a plain file, opening it as a directory fails. With the error
    // code given, the iterator is then at its end and the loop does nothing instead of throwing.
    for (const auto& entry : fs::directory_iterator(home.Path("Orvelt"), notFolder))
        EXPECT_EQ(entry.path().filename(), "app.plist");
}

INSTANTIATE_TEST_SUITE_P(
    LinuxRegistryStore, FailedWrite,
    ::testing::Values(
        WriteRow_t{"AnImmutableFolder",
                   [](const OrdinaryHome_t& home, std::optional<tst::Immutable_t>& held)
                   {
                       // Making a folder immutable may not be possible here. The reason then comes
                       // back from the row and the test is skipped rather than failed.
                       held.emplace(home.Path("Orvelt"));
                       return held->WhyNotHeld();
                   },
                   false, "Orvelt/app.plist", EPERM},
        WriteRow_t{"AFolderWithoutWriteBits",
                   [](const OrdinaryHome_t& home, std::optional<tst::Immutable_t>&)
                   {
                       // Entering and reading stay allowed, so the load goes well and just the
                       // write is refused. Missing write bits give EACCES, whereas the immutable
                       // folder above gives EPERM.
                       fs::permissions(home.Path("Orvelt"),
                                       fs::perms::owner_read | fs::perms::owner_exec);
                       return "";
                   },
                   false, "Orvelt/app.plist", EACCES},
        // Nothing to read there: the write tells it.
        WriteRow_t{"AFileWhereTheFolderWouldBe",
                   [](const OrdinaryHome_t& home, std::optional<tst::Immutable_t>&)
                   {
                       // The folder is still empty, so remove can take it away. The cause is then
                       // Orvelt itself, since a path through a plain file fails with ENOTDIR
                       // before app.plist is looked at.
                       fs::remove(home.Path("Orvelt"));
                       home.Write("Orvelt", "");
                       return "";
                   },
                   false, "Orvelt", ENOTDIR},
        // The folder takes writes; the writer's own failure has no errno to tell.
        WriteRow_t{"TheWritersOwnFailure",
                   [](const OrdinaryHome_t&, std::optional<tst::Immutable_t>&) { return ""; }, true,
                   "Orvelt/app.plist", 0}),
    [](const ::testing::TestParamInfo<WriteRow_t>& info) { return info.param.name; });

// Neither .config nor Orvelt below it exists, so the store would have to make both. The report
// must name the home, the existing folder that refused, and not the settings file further down.
TEST(LinuxRegistryStore, AHomeTheUserMayNotWriteIsToldAsTheSettingsFoldersRefusal)
{
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const OrdinaryHome_t home;
    // Refusing its owner too, as it refuses the ordinary user.
    fs::permissions(home.Path(""), fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    tst::AsOrdinaryUser(
        [&]
        {
            LinuxRegistryStore_t store(home.W(".config/Orvelt/app.plist"));
            std::vector<std::wstring> told;
            // The cause is used without a check for null: this test expects a failed save, which
            // comes with one.
            store.OnTrouble([&told](const SettingsTrouble_t& trouble)
                            { told.push_back(FailureCause(*trouble.cause)); });
            store.SetUserDefault(L"Key", std::wstring(L"value"));
            // W of an empty name ends with a slash, which the message leaves out. For a home of
            // /tmp/x/ the text has to name /tmp/x.
            EXPECT_FALSE(store.Synchronize());
            // The folder that refused the first that could not be made.
            EXPECT_EQ(told, std::vector<std::wstring>{L"You may not write in the folder " +
                                                      home.W("").substr(0, home.W("").size() - 1) +
                                                      L" (Permission denied)."});
            EXPECT_EQ(store.UserDefaultString(L"Key").value_or(L""), L"value");
            store.OnTrouble({});
        });
    EXPECT_FALSE(fs::exists(home.Path(".config")));
}

// A settings file that cannot be read or set aside, and what the store tells of it.
struct LoadRow_t
{
    const char* name;
    // Makes Orvelt/app.plist; a reason when that cannot be done here.
    std::function<std::string(const OrdinaryHome_t& home, std::optional<tst::Immutable_t>&)> make;
    // Either eNotRead, when the file could not be read, or eNotSetAside, when it was read as
    // damaged but could not be renamed.
    SettingsTrouble_t::Kind_t kind;
    // The path of the cause, below the home.
    const char* cause;
    int error;
};

void PrintTo(const LoadRow_t& row, std::ostream* out)
{
    *out << row.name;
}

class KeptSettingsFile : public ::testing::TestWithParam<LoadRow_t>
{
};

// Whatever stands at the settings path must stay as it is. The store tells one trouble, works from
// memory for the run and refuses to save, even though the reason may be one that a write could get
// round.
TEST_P(KeptSettingsFile, IsToldAtOnceAndNeverWrittenOver)
{
    const LoadRow_t& row = GetParam();
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const OrdinaryHome_t home;
    // What a link names: settings that are not to be read through it.
    home.Write("Elsewhere/app.plist",
               "<plist><dict><key>Kept</key><string>there</string></dict></plist>");
    std::optional<tst::Immutable_t> held;
    const std::string skip = row.make(home, held);
    if (!skip.empty())
        GTEST_SKIP() << skip;
    // Taken after the row has made its file and before a store exists, so any difference found
    // later is the store's doing.
    const std::string before = home.Seen();
    tst::AsOrdinaryUser(
        [&]
        {
            LinuxRegistryStore_t store(home.W("Orvelt/app.plist"));
            Told_t told;
            Record(store, told);
            // No call comes between setting the handler and this check: the trouble met in the
            // constructor was kept until someone could be told.
            EXPECT_EQ(told, (Told_t{{row.kind, home.W(row.cause), row.error}}));
            // Kept stands in the file that the link row points to. Finding it here would mean the
            // store had followed the link.
            EXPECT_FALSE(store.UserDefaultString(L"Kept"));
            store.SetUserDefault(L"Key", std::wstring(L"value"));
            EXPECT_FALSE(store.Synchronize());
            // The failed Synchronize adds no second report, as the user already knows that this
            // file is not in use.
            EXPECT_EQ(told.size(), 1u);
            EXPECT_EQ(store.UserDefaultString(L"Key").value_or(L""), L"value");
            store.OnTrouble({});
        });
    // Compared after the store has been destroyed, so a write made at its end would be noticed as
    // well.
    EXPECT_EQ(before, home.Seen());
}

// Gives the damaged file to the ordinary user, so that reading it works and the refusal under test
// comes from setting it aside. The empty result means no reason to skip.
std::string Damaged(const OrdinaryHome_t& home)
{
    home.Write("Orvelt/app.plist", gcDamaged);
    home.GiveToOrdinaryUser("Orvelt/app.plist");
    return "";
}

INSTANTIATE_TEST_SUITE_P(
    LinuxRegistryStore, KeptSettingsFile,
    ::testing::Values(
        LoadRow_t{"AnotherUsersFile",
                  [](const OrdinaryHome_t& home, std::optional<tst::Immutable_t>&) -> std::string
                  {
                      // Owner-only bits, then another owner: the ordinary user is left without any
                      // right to read the file. The neighbouring user id serves just to be a
                      // different one.
                      home.Write("Orvelt/app.plist", "<plist><dict/></plist>");
                      fs::permissions(home.Path("Orvelt/app.plist"),
                                      fs::perms::owner_read | fs::perms::owner_write);
                      if (lchown(home.Path("Orvelt/app.plist").c_str(), tst::gcOrdinaryUserId - 1,
                                 tst::gcOrdinaryUserId - 1) != 0)
                          return "only root can give a file to another user (the file of mode 0 "
                                 "stands for it)";
                      return "";
                  },
                  SettingsTrouble_t::eNotRead, "Orvelt/app.plist", EACCES},
        LoadRow_t{"AFileOfModeZero",
                  [](const OrdinaryHome_t& home, std::optional<tst::Immutable_t>&)
                  {
                      home.Write("Orvelt/app.plist", "<plist><dict/></plist>");
                      home.GiveToOrdinaryUser("Orvelt/app.plist");
                      fs::permissions(home.Path("Orvelt/app.plist"), fs::perms::none);
                      return "";
                  },
                  SettingsTrouble_t::eNotRead, "Orvelt/app.plist", EACCES},
        LoadRow_t{"AFolder",
                  [](const OrdinaryHome_t& home, std::optional<tst::Immutable_t>&)
                  {
                      // Writing a file below app.plist makes app.plist itself a folder, which then
                      // fails to read with EISDIR.
                      home.Write("Orvelt/app.plist/inside", "x");
                      return "";
                  },
                  SettingsTrouble_t::eNotRead, "Orvelt/app.plist", EISDIR},
        LoadRow_t{"ALink",
                  [](const OrdinaryHome_t& home, std::optional<tst::Immutable_t>&)
                  {
                      // The target is relative to the folder holding the link, so from Orvelt it
                      // leads to the Elsewhere file the test wrote. ELOOP is what open gives for a
                      // link when told not to follow one.
                      fs::create_symlink("../Elsewhere/app.plist", home.Path("Orvelt/app.plist"));
                      return "";
                  },
                  SettingsTrouble_t::eNotRead, "Orvelt/app.plist", ELOOP},
        LoadRow_t{"ALinkToNothing",
                  [](const OrdinaryHome_t& home, std::optional<tst::Immutable_t>&)
                  {
                      // The target does not exist, yet the expected error is ELOOP and not ENOENT.
                      // Taken for a missing file, the link would look like a first start and could
                      // be replaced by a save.
                      fs::create_symlink("../Elsewhere/none.plist", home.Path("Orvelt/app.plist"));
                      return "";
                  },
                  SettingsTrouble_t::eNotRead, "Orvelt/app.plist", ELOOP},
        // Opened without waiting for a writer.
        LoadRow_t{"APipe",
                  [](const OrdinaryHome_t& home, std::optional<tst::Immutable_t>&)
                  {
                      // Nobody opens the other end, so a plain blocking open for reading would
                      // hang the test here.
                      EXPECT_EQ(0, mkfifo(home.Path("Orvelt/app.plist").c_str(), 0600));
                      home.GiveToOrdinaryUser("Orvelt/app.plist");
                      return "";
                  },
                  SettingsTrouble_t::eNotRead, "Orvelt/app.plist", 0},
        LoadRow_t{"ASettingsFolderThatCannotBeOpened",
                  [](const OrdinaryHome_t& home, std::optional<tst::Immutable_t>&)
                  {
                      // The file is written before the folder is closed to everyone. It is sound
                      // itself, but its path can no longer be entered, hence EACCES.
                      home.Write("Orvelt/app.plist", "<plist><dict/></plist>");
                      fs::permissions(home.Path("Orvelt"), fs::perms::none);
                      return "";
                  },
                  SettingsTrouble_t::eNotRead, "Orvelt/app.plist", EACCES},
        LoadRow_t{"ADamagedFileInAnImmutableFolder",
                  [](const OrdinaryHome_t& home, std::optional<tst::Immutable_t>& held)
                  {
                      // The damaged file must be in place first, since an immutable folder accepts
                      // no new entries.
                      Damaged(home);
                      held.emplace(home.Path("Orvelt"));
                      return held->WhyNotHeld();
                  },
                  SettingsTrouble_t::eNotSetAside, "Orvelt/app.plist", EPERM},
        LoadRow_t{"ADamagedFileInAFolderWithoutWriteBits",
                  [](const OrdinaryHome_t& home, std::optional<tst::Immutable_t>&)
                  {
                      Damaged(home);
                      fs::permissions(home.Path("Orvelt"),
                                      fs::perms::owner_read | fs::perms::owner_exec);
                      return "";
                  },
                  SettingsTrouble_t::eNotSetAside, "Orvelt/app.plist", EACCES},
        // Set-aside copies are never written over, and their names are counted.
        LoadRow_t{"ADamagedFileWhoseEveryAsideNameIsTaken",
                  [](const OrdinaryHome_t& home, std::optional<tst::Immutable_t>&)
                  {
                      Damaged(home);
                      // The first copy has no number and the others run from 2 to 100, which takes
                      // 100 names in all. The folder itself is writable, so the error is EEXIST
                      // for the last name tried.
                      home.Write("Orvelt/app.plist.damaged", "first");
                      for (int number = 2; number <= 100; ++number)
                          home.Write("Orvelt/app.plist.damaged-" + std::to_string(number),
                                     std::to_string(number));
                      return "";
                  },
                  SettingsTrouble_t::eNotSetAside, "Orvelt/app.plist.damaged-100", EEXIST}),
    [](const ::testing::TestParamInfo<LoadRow_t>& info) { return info.param.name; });

TEST(LinuxRegistryStore, ADamagedFileIsKeptAsideNeverOverAnEarlierCopyAndTheTreeStartsEmpty)
{
    const ScratchFolder_t folder;
    // Three kinds of damage: text cut short, a root that is no dictionary, and a RegistryRoot that
    // is no dictionary. The last two are well-formed XML, so the shape has to be checked as well.
    const std::string damaged[] = {gcDamaged, "<plist><string>x</string></plist>",
                                   "<plist><dict><key>RegistryRoot</key><true/></dict></plist>"};
    const std::string aside[] = {"app.plist.damaged", "app.plist.damaged-2", "app.plist.damaged-3"};
    for (int run = 0; run < 3; ++run)
    {
        folder.Write("app.plist", damaged[run]);
        {
            LinuxRegistryStore_t store(folder.W("app.plist"));
            Told_t told;
            Record(store, told);
            EXPECT_EQ(told, (Told_t{{SettingsTrouble_t::eSetAside, folder.W(aside[run]), 0}}));
            const SmartMutex_t lock(store.Mutex());
            EXPECT_TRUE(store.Tree().empty());
            store.OnTrouble({});
        }
        // Looks again at the copies of the earlier runs: run 2 has set aside app.plist.damaged-3
        // and must have left the first two alone.
        for (int kept = 0; kept <= run; ++kept)
            EXPECT_EQ(damaged[kept], folder.Read(aside[kept]));
    }
    // app.plist itself is missing: a store that starts empty and is not changed writes nothing at
    // its end.
    EXPECT_EQ("app.plist.damaged app.plist.damaged-2 app.plist.damaged-3 ", folder.Listing());
}

// A settings document of exactly `size` bytes, its tree numbered keys with texts of `fill`
// (the last one's longer to make up the size), with each element on a line of its own
// indented by tabs, as the store once wrote them, or nothing between the elements; `tree`
// gets the tree it holds.
std::string SettingsDocument(std::size_t size, bool indented, char fill, PlistDict_t& tree)
{
    const auto line = [indented](int depth, const std::string& element)
    { return indented ? std::string(depth, '\t') + element + "\n" : element; };
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" +
                           line(0, "<dict>") + line(1, "<key>RegistryRoot</key>") +
                           line(1, "<dict>");
    // Built ahead of the entries because its length has to be reserved while they are added.
    const std::string tail = line(1, "</dict>") + line(0, "</dict>") + "</plist>\n";
    // Returns the text of one entry and stores the same entry in the tree. A repeated call with
    // the same key replaces the earlier value, which the steps below rely on.
    const auto entry = [&](int key, std::size_t length)
    {
        const std::string name = "k" + std::to_string(key);
        tree[std::wstring(name.begin(), name.end())] = std::wstring(length, fill);
        return line(2, "<key>" + name + "</key>") +
               line(2, "<string>" + std::string(length, fill) + "</string>");
    };
    int key = 0;
    // Stops while there is still room for more than one entry, so the last text cannot get a
    // negative length. Without white space a one-digit entry takes 130 bytes: the loop ends with
    // 131 to 260 bytes left before the tail.
    for (std::string next = entry(key, 100); document.size() + next.size() * 2 + tail.size() < size;
         next = entry(++key, 100))
        document += next;
    // An entry with no text is what its elements cost, 30 bytes in that example, so the last text
    // gets 101 to 230. This call leaves an empty value in the tree, which the next line replaces.
    const std::size_t last = size - document.size() - tail.size() - entry(key, 0).size();
    document += entry(key, last) + tail;
    EXPECT_EQ(size, document.size());
    return document;
}

// What a store told of its troubles, whole.
std::vector<SettingsTrouble_t> Troubles(LinuxRegistryStore_t& store)
{
    std::vector<SettingsTrouble_t> told;
    // Collects what the store kept from loading, as it is handed over while the handler is being
    // set. The handler is cleared at once because told leaves with the return.
    store.OnTrouble([&told](const SettingsTrouble_t& trouble) { told.push_back(trouble); });
    store.OnTrouble({});
    return told;
}

TEST(LinuxRegistryStore, AFileJustUnderTheLimitIsWrittenBackNoLargerAndReadAgain)
{
    // Both layouts must fit: a store that accepted a compact file but wrote it back indented could
    // pass the limit with no change made.
    for (const bool indented : {false, true})
    {
        SCOPED_TRACE(indented ? "indented" : "without white space");
        const ScratchFolder_t folder;
        PlistDict_t tree;
        folder.Write("app.plist", SettingsDocument(gcSettingsFileLimit, indented, 'v', tree));
        {
            TestStore_t store(folder.W("app.plist"));
            EXPECT_TRUE(Troubles(store).empty());
            EXPECT_TRUE(store.Synchronize());
        }
        EXPECT_LE(fs::file_size(folder.Path("app.plist")), gcSettingsFileLimit);
        LinuxRegistryStore_t nextStart(folder.W("app.plist"));
        EXPECT_TRUE(Troubles(nextStart).empty());
        const SmartMutex_t lock(nextStart.Mutex());
        // Compared inside EXPECT_TRUE, so that a failure does not print a tree as large as the
        // limit.
        EXPECT_TRUE(nextStart.Tree() == tree);
        EXPECT_EQ("app.plist ", folder.Listing());
    }
}

// '>' is written as "&gt;": read as it stands, such a file cannot be written back under the
// limit.
TEST(LinuxRegistryStore, SettingsThatWouldPassTheLimitAreNotWrittenAndTheFileKeepsThem)
{
    const ScratchFolder_t folder;
    PlistDict_t tree;
    // The fill is one byte as read but four as written: a text of 100 takes 400. The file is
    // therefore accepted at the limit and yet cannot be saved again.
    const std::string document = SettingsDocument(gcSettingsFileLimit, false, '>', tree);
    folder.Write("app.plist", document);
    {
        TestStore_t store(folder.W("app.plist"));
        std::vector<SettingsTrouble_t> told;
        store.OnTrouble([&told](const SettingsTrouble_t& trouble) { told.push_back(trouble); });
        store.Set(L"New", std::wstring(L"not saved"));
        EXPECT_FALSE(store.Synchronize());
        store.OnTrouble({});
        ASSERT_EQ(1u, told.size());
        EXPECT_EQ(SettingsTrouble_t::eNotSaved, told[0].kind);
        EXPECT_TRUE(told[0].tooLarge);
        EXPECT_EQ(folder.W("app.plist"), told[0].file);
        // Zero, so the size is checked before WriteContents is reached and no file is begun.
        EXPECT_EQ(0, store.writes);
    }
    EXPECT_TRUE(document == folder.Read("app.plist"));
    EXPECT_EQ("app.plist ", folder.Listing());
    LinuxRegistryStore_t nextStart(folder.W("app.plist"));
    EXPECT_TRUE(Troubles(nextStart).empty());
    const SmartMutex_t lock(nextStart.Mutex());
    EXPECT_TRUE(nextStart.Tree() == tree);
}

TEST(LinuxRegistryStore, AFileOverTheLimitIsToldAsTooLargeAndKeptAside)
{
    const ScratchFolder_t folder;
    PlistDict_t tree;
    // One byte over; the test above shows that a file of exactly the limit is still accepted.
    const std::string document = SettingsDocument(gcSettingsFileLimit + 1, false, 'v', tree);
    folder.Write("app.plist", document);
    LinuxRegistryStore_t store(folder.W("app.plist"));
    const std::vector<SettingsTrouble_t> told = Troubles(store);
    ASSERT_EQ(1u, told.size());
    EXPECT_EQ(SettingsTrouble_t::eSetAside, told[0].kind);
    EXPECT_TRUE(told[0].tooLarge);
    EXPECT_EQ(folder.W("app.plist.damaged"), told[0].aside);
    EXPECT_TRUE(document == folder.Read("app.plist.damaged"));
    // A damaged file is not too large.
    folder.Write("app.plist", gcDamaged);
    LinuxRegistryStore_t damaged(folder.W("app.plist"));
    const std::vector<SettingsTrouble_t> damagedTold = Troubles(damaged);
    ASSERT_EQ(1u, damagedTold.size());
    EXPECT_FALSE(damagedTold[0].tooLarge);
}

// A handler holds references to its owner's locals, so its owner may let them go once OnTrouble
// has returned. That holds only if OnTrouble waits for a call already under way.
TEST(LinuxRegistryStore, ReplacingTheHandlerWaitsForACallStillRunningOnAnotherThread)
{
    const ScratchFolder_t folder;
    TestStore_t store(folder.W("app.plist"));
    store.fail = true;
    std::atomic<bool> called{false};
    std::atomic<bool> returned{false};
    store.OnTrouble(
        [&](const SettingsTrouble_t&)
        {
            called = true;
            // Keeps the handler busy long enough for the main thread to replace it meanwhile. An
            // OnTrouble that did not wait would find returned still false.
            std::this_thread::sleep_for(50ms);
            returned = true;
        });
    std::thread writer([&] { store.Synchronize(); });
    while (!called)
        std::this_thread::yield();
    store.OnTrouble({});
    EXPECT_TRUE(returned);
    // Joined before the locals it uses end; destroying a thread that is still joinable would
    // terminate the program.
    writer.join();
}

TEST(LinuxRegistryStore, WithoutAnAbsolutePathNothingIsWritten)
{
    const ScratchFolder_t folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    // A relative path would be resolved against the working directory, so that is moved to the
    // scratch folder, where a stray file would show up in the listing.
    std::filesystem::current_path(folder.Path());
    {
        TestStore_t store(L"app.plist");
        store.Set(L"Key", std::wstring(L"value"));
        store.Save();
        EXPECT_FALSE(store.Synchronize());
    }
    // Put back once the store has ended, so its last chance to write also fell inside the scratch
    // folder. The working directory belongs to the whole process and would affect later tests.
    std::filesystem::current_path(previous);
    EXPECT_EQ("", folder.Listing());
}

TEST(LinuxRegistryStore, ABurstOfChangesLeadsToOneWriteOnTheMainLoop)
{
    const ScratchFolder_t folder;
    TestStore_t store(folder.W("app.plist"));
    for (int i = 0; i < 50; ++i)
    {
        store.Set(L"Count", std::int64_t(i));
        store.Save();
    }
    // The 50 calls of Save have written nothing yet: the write waits for the main loop, which has
    // not been served.
    EXPECT_EQ(0, store.writes);
    const auto deadline = thr::RunLoop_t::Clock_t::now() + 5s;
    // Serves the loop in steps of at most 50 ms until the write comes, and gives up after 5
    // seconds so that a missing write fails the test instead of hanging it.
    while (store.writes == 0 && thr::RunLoop_t::Clock_t::now() < deadline)
        thr::RunLoop_t::Main()->ServeOne(thr::RunLoop_t::Clock_t::now() + 50ms);
    // Served a little longer, to let a second write show itself if the burst had scheduled more
    // than one.
    ServeMainLoopFor(20ms);
    EXPECT_EQ(1, store.writes);
    EXPECT_NE(std::string::npos, folder.Read("app.plist").find("<integer>49</integer>"));
}

// The main loop is not served here, so the write scheduled by Save cannot have run. The text can
// reach the file just through the store's destructor.
TEST(LinuxRegistryStore, AChangeStillPendingIsWrittenAtTheEnd)
{
    const ScratchFolder_t folder;
    {
        TestStore_t store(folder.W("app.plist"));
        store.Set(L"Last", std::wstring(L"word"));
        store.Save();
    }
    EXPECT_NE(std::string::npos, folder.Read("app.plist").find("word"));
}
} // namespace
