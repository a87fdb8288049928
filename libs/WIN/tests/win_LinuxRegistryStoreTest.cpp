#include "WIN/linux/win_LinuxRegistryStore.h"

#include "THR/thr_RunLoop.h"
#include "TST/tst_Refusals.h"
#include "WIN/tests/win_MainLoop.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_Error.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace
{
using namespace win;
using win::test::ScratchFolder_t;
using win::test::ServeMainLoopFor;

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

    void Set(const std::wstring& name, PlistValue_t value)
    {
        const SmartMutex_t lock(Mutex());
        Tree()[name] = std::move(value);
    }

    std::atomic<int> writes{0};
    bool fail = false;

protected:
    void WriteContents(int fd, const std::string& document) override
    {
        ++writes;
        if (!fail)
            return LinuxRegistryStore_t::WriteContents(fd, document);
        LinuxRegistryStore_t::WriteContents(fd, document.substr(0, document.size() / 2));
        throw Error_t(__FILE__, __LINE__, 28);
    }
};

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
    EXPECT_EQ(0600u, Mode(folder.Path("app.plist")));
    EXPECT_EQ("app.plist ", folder.Listing());

    LinuxRegistryStore_t second(path);
    const SmartMutex_t lock(second.Mutex());
    EXPECT_EQ((PlistDict_t{{L"Software", PlistDict_t{{L"Wide", std::wstring(L"\U0001F600")}}}}),
              second.Tree());
    EXPECT_TRUE(second.UserDefaultFlag("AppTestReleaseBuild"));
    EXPECT_NE(std::string::npos, folder.Read("app.plist").find("a@b"));
}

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
    EXPECT_TRUE(store.Synchronize());
    EXPECT_NE(std::string::npos, folder.Read("app.plist").find("lost?"));
}

// What a store told of its failed writes: the folder and the errno of each.
using Told_t = std::vector<std::pair<std::wstring, int>>;

void Record(LinuxRegistryStore_t& store, Told_t& told)
{
    store.OnWriteFailed([&told](const std::wstring& folder, int error)
                        { told.emplace_back(folder, error); });
}

TEST(LinuxRegistryStore, TheFirstFailedWriteIsToldWithTheFolderAndItsReasonAndOnlyOnce)
{
    const ScratchFolder_t scratch;
    std::filesystem::create_directories(scratch.Path("locked"));
    scratch.Write("damaged/app.plist", "<plist><dict><key>a</key>");
    const tst::Immutable_t locked(scratch.Path("locked"));
    const tst::Immutable_t damaged(scratch.Path("damaged"));
    if (!locked.Held() || !damaged.Held())
        GTEST_SKIP() << "the immutable flag cannot be set here: a settings folder that refuses "
                        "writing is not tried";
    const struct
    {
        const char* folder;
        bool writerFails;
        int error;
    } rows[] = {
        {"locked", false, EPERM},
        // The file there cannot be set aside, so it is never written over.
        {"damaged", false, EPERM},
        // The folder takes writes; the writer's own failure has no errno to tell.
        {"open", true, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.folder);
        TestStore_t store(scratch.W(std::string(row.folder) + "/app.plist"));
        Told_t told;
        Record(store, told);
        store.fail = row.writerFails;
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            store.Set(L"Key", std::wstring(L"value"));
            EXPECT_FALSE(store.Synchronize());
        }
        EXPECT_EQ(told, (Told_t{{scratch.W(row.folder), row.error}}));
    }
}

TEST(LinuxRegistryStore, AHomeTheUserMayNotWriteIsToldAsTheSettingsFoldersRefusal)
{
    // Outside the test tree, which is private to the user running the tests.
    const tst::ScratchFolder_t home("/tmp");
    std::filesystem::permissions(home.Path(), std::filesystem::perms::owner_all |
                                                  std::filesystem::perms::others_read |
                                                  std::filesystem::perms::others_exec);
    tst::AsOrdinaryUser(
        [&]
        {
            LinuxRegistryStore_t store(home.W(".config/Orvelt/app.plist"));
            Told_t told;
            Record(store, told);
            store.SetUserDefault(L"Key", std::wstring(L"value"));
            EXPECT_FALSE(store.Synchronize());
            EXPECT_EQ(told, (Told_t{{home.W(".config/Orvelt"), EACCES}}));
            // What it has stays for the run.
            EXPECT_EQ(store.UserDefaultString(L"Key").value_or(L""), L"value");
            store.OnWriteFailed({});
        });
}

TEST(LinuxRegistryStore, ADamagedFileIsKeptAsideAndTheTreeStartsEmpty)
{
    const ScratchFolder_t folder;
    for (const std::string damaged :
         {"<plist><dict><key>a</key>", "<plist><string>x</string></plist>",
          "<plist><dict><key>RegistryRoot</key><true/></dict></plist>"})
    {
        folder.Write("app.plist", damaged);
        {
            LinuxRegistryStore_t store(folder.W("app.plist"));
            const SmartMutex_t lock(store.Mutex());
            EXPECT_TRUE(store.Tree().empty());
        }
        EXPECT_EQ(damaged, folder.Read("app.plist.damaged"));
        EXPECT_EQ("app.plist.damaged ", folder.Listing());
    }
}

TEST(LinuxRegistryStore, WithoutAnAbsolutePathNothingIsWritten)
{
    const ScratchFolder_t folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    {
        TestStore_t store(L"app.plist");
        store.Set(L"Key", std::wstring(L"value"));
        store.Save();
        EXPECT_FALSE(store.Synchronize());
    }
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
    EXPECT_EQ(0, store.writes);
    const auto deadline = thr::RunLoop_t::Clock_t::now() + 5s;
    while (store.writes == 0 && thr::RunLoop_t::Clock_t::now() < deadline)
        thr::RunLoop_t::Main()->ServeOne(thr::RunLoop_t::Clock_t::now() + 50ms);
    ServeMainLoopFor(20ms);
    EXPECT_EQ(1, store.writes);
    EXPECT_NE(std::string::npos, folder.Read("app.plist").find("<integer>49</integer>"));
}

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
