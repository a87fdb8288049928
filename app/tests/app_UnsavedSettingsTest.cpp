#include "app_UnsavedSettings.h"

#include "app_Fakes.h"

#include "GLO/glo_String.h"
#include "TST/tst_Refusals.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/linux/win_LinuxRegistryStore.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace app::test
{
namespace
{
namespace fs = std::filesystem;

// A home in the tests' temporary folder, open to the ordinary user, with a settings folder of
// that user's own: the bodies run there under tst::AsOrdinaryUser (as the user running the
// tests when it is not root).
class OrdinaryHome_t
{
public:
    OrdinaryHome_t()
    {
        fs::permissions(mHome.Path(),
                        fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        fs::create_directory(mHome.Path("Orvelt"));
        GiveToOrdinaryUser("Orvelt");
    }
    // What a row took away from its owner comes back, so that the home can go.
    ~OrdinaryHome_t()
    {
        std::error_code ignored;
        fs::permissions(mHome.Path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        for (const auto& entry : fs::directory_iterator(mHome.Path(), ignored))
            if (!entry.is_symlink())
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    OrdinaryHome_t(const OrdinaryHome_t&) = delete;
    OrdinaryHome_t& operator=(const OrdinaryHome_t&) = delete;

    const tst::ScratchFolder_t& operator*() const { return mHome; }
    const tst::ScratchFolder_t* operator->() const { return &mHome; }
    void GiveToOrdinaryUser(const std::string& relative) const
    {
        if (::geteuid() == 0)
        {
            ASSERT_EQ(0, ::lchown(mHome.Path(relative).c_str(), tst::gcOrdinaryUserId,
                                  tst::gcOrdinaryUserId));
        }
    }

private:
    tst::ScratchFolder_t mHome;
};

// What the box tells of the store as the program makes them, with the settings file at that
// path, once the first write of a change was tried.
std::vector<std::wstring> Told(const std::wstring& path)
{
    win::LinuxRegistryStore_t store(path);
    FakeDialogs_t dialogs;
    {
        const UnsavedSettingsBox_t box(store, dialogs);
        store.SetUserDefault(L"AskedAboutUsage", true);
        store.Synchronize();
        QCoreApplication::processEvents();
    }
    // The run goes on with what it has.
    EXPECT_TRUE(store.UserDefaultFlag("AskedAboutUsage"));
    return dialogs.mTold;
}

const std::wstring gcLeft = L"\n\nKelvane leaves it as it is and goes on without the settings in "
                            L"it: what you change now is lost when it quits. ";
const std::wstring gcNotReadable =
    gcLeft + L"Make it a file you may read, or move it away, then start Kelvane again.";

TEST(UnsavedSettings, ASettingsFileThatCannotBeReadOrSetAsideIsToldInABoxNamingItAndWhatToDo)
{
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const OrdinaryHome_t home;
    const std::wstring file = home->W("Orvelt/app.plist");
    home->Write("Elsewhere/app.plist", "<plist><dict/></plist>");
    home->Write("Orvelt/app.plist", "<plist><dict/></plist>");
    home.GiveToOrdinaryUser("Orvelt/app.plist");
    fs::permissions(home->Path("Orvelt/app.plist"), fs::perms::owner_read | fs::perms::owner_write);
    // As root the file is another user's; else its mode refuses its owner too.
    const bool theirs = ::lchown(home->Path("Orvelt/app.plist").c_str(), tst::gcOrdinaryUserId - 1,
                                 tst::gcOrdinaryUserId - 1) == 0;
    if (!theirs)
        fs::permissions(home->Path("Orvelt/app.plist"), fs::perms::none);
    home->Write("Folder/app.plist/inside", "x");
    home.GiveToOrdinaryUser("Folder");
    fs::create_directory(home->Path("Link"));
    fs::create_symlink("../Elsewhere/app.plist", home->Path("Link/app.plist"));
    home.GiveToOrdinaryUser("Link");
    home->Write("Stuck/app.plist", "<plist><dict><key>a</key>");
    home.GiveToOrdinaryUser("Stuck/app.plist");
    home.GiveToOrdinaryUser("Stuck");
    fs::permissions(home->Path("Stuck"), fs::perms::owner_read | fs::perms::owner_exec);
    home->Write("Full/app.plist", "<plist><dict><key>a</key>");
    home->Write("Full/app.plist.damaged", "");
    for (int number = 2; number <= 100; ++number)
        home->Write("Full/app.plist.damaged-" + std::to_string(number), "");
    home.GiveToOrdinaryUser("Full/app.plist");
    home.GiveToOrdinaryUser("Full");
    const struct
    {
        const char* folder;
        std::wstring told;
    } rows[] = {
        {"Orvelt", L"Your settings cannot be read. You may not read " + file +
                       (theirs ? L", which belongs to another user." : L" (Permission denied).") +
                       gcNotReadable},
        {"Folder", L"Your settings cannot be read. " + home->W("Folder/app.plist") +
                       L" is a folder, not a file." + gcNotReadable},
        {"Link", L"Your settings cannot be read. " + home->W("Link/app.plist") +
                     L" is a link, which is neither followed nor replaced." + gcLeft +
                     L"To use the settings it names, replace the link by that file, then start "
                     L"Kelvane again."},
        {"Stuck", L"Your settings file " + home->W("Stuck/app.plist") +
                      L" is damaged and cannot be moved aside. You may not write in the folder " +
                      home->W("Stuck") + L" (Permission denied)." + gcLeft +
                      L"Move it away, then start Kelvane again."},
        {"Full", L"Your settings file " + home->W("Full/app.plist") +
                     L" is damaged and cannot be moved aside: every name it could be kept as, up "
                     L"to " +
                     home->W("Full/app.plist.damaged-100") + L", is taken." + gcLeft +
                     L"Move it away, then start Kelvane again."},
    };
    tst::AsOrdinaryUser(
        [&]
        {
            for (const auto& row : rows)
            {
                SCOPED_TRACE(row.folder);
                EXPECT_EQ(Told(home->W(std::string(row.folder) + "/app.plist")),
                          std::vector<std::wstring>{row.told});
            }
        });
    EXPECT_EQ(home->Read("Elsewhere/app.plist"), "<plist><dict/></plist>");
    EXPECT_TRUE(fs::is_symlink(home->Path("Link/app.plist")));
    EXPECT_TRUE(fs::is_directory(home->Path("Folder/app.plist")));
    EXPECT_EQ(home->Read("Stuck/app.plist"), "<plist><dict><key>a</key>");
}

TEST(UnsavedSettings, EachDamagedFileIsToldWithTheNameItIsKeptAs)
{
    const tst::ScratchFolder_t scratch;
    const std::wstring file = scratch.W("app.plist");
    for (const std::string aside : {"app.plist.damaged", "app.plist.damaged-2"})
    {
        scratch.Write("app.plist", "<plist><dict><key>a</key>" + aside);
        EXPECT_EQ(Told(file), std::vector<std::wstring>{
                                  L"Your settings file " + file + L" is damaged: it is kept as " +
                                  scratch.W(aside) +
                                  L", and Kelvane starts with new settings.\n\nThe questions "
                                  L"you answered are asked again."});
    }
    EXPECT_EQ(scratch.Read("app.plist.damaged"), "<plist><dict><key>a</key>app.plist.damaged");
}

TEST(UnsavedSettings, AFileOverTheLimitOrSettingsThatWouldPassItAreToldAsTooLarge)
{
    const tst::ScratchFolder_t scratch;
    const std::wstring file = scratch.W("app.plist");
    // Just under the limit, the '>' of the text are written back as "&gt;".
    const auto document = [](std::size_t size)
    {
        const std::string head = "<plist><dict><key>Text</key><string>";
        const std::string tail = "</string></dict></plist>";
        return head + std::string(size - head.size() - tail.size(), '>') + tail;
    };
    const struct
    {
        std::size_t size;
        std::wstring told;
    } rows[] = {
        {win::gcSettingsFileLimit + 1,
         L"Your settings file " + file + L" is too large to be read (over 16 MiB): it is kept as " +
             scratch.W("app.plist.damaged") +
             L", and Kelvane starts with new settings.\n\nThe questions you answered are asked "
             L"again."},
        {win::gcSettingsFileLimit,
         L"Your settings cannot be saved: they would make " + file +
             L" larger than the 16 MiB Kelvane reads. The file keeps the settings it had.\n\n"
             L"Kelvane goes on with the settings it has, but what you change now is lost when it "
             L"quits."},
    };
    for (const auto& row : rows)
    {
        scratch.Write("app.plist", document(row.size));
        EXPECT_EQ(Told(file), std::vector<std::wstring>{row.told});
    }
    EXPECT_TRUE(scratch.Read("app.plist") == document(win::gcSettingsFileLimit));
}

TEST(UnsavedSettings, AFolderThatRefusesTheSettingsIsToldOnceInABoxNamingIt)
{
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const OrdinaryHome_t home;
    fs::permissions(home->Path("Orvelt"), fs::perms::owner_read | fs::perms::owner_exec);
    tst::AsOrdinaryUser(
        [&]
        {
            win::LinuxRegistryStore_t store(home->W("Orvelt/app.plist"));
            FakeDialogs_t dialogs;
            {
                const UnsavedSettingsBox_t box(store, dialogs);
                store.SetUserDefault(L"AskedAboutUsage", true);
                EXPECT_FALSE(store.Synchronize());
                store.SetUserDefault(L"Directory", std::wstring(L"/home/me/POI"));
                EXPECT_FALSE(store.Synchronize());
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(dialogs.mTold,
                      std::vector<std::wstring>{
                          L"Your settings cannot be saved. You may not write in the folder " +
                          home->W("Orvelt") +
                          L" (Permission denied).\n\nKelvane goes on with the settings it has, "
                          L"but what you change now is lost when it quits."});
        });
}

// The settings file stays as it was, with the answers it holds, for the next start.
TEST(UnsavedSettings, AWriteProtectedSettingsFileKeepsItsAnswersForTheNextStart)
{
    if (const std::string why = tst::WhyTheOrdinaryUserCannotReachTheTemporaryFolder();
        !why.empty())
        GTEST_SKIP() << why;
    const OrdinaryHome_t home;
    const std::wstring file = home->W("Orvelt/app.plist");
    tst::AsOrdinaryUser(
        [&]
        {
            win::LinuxRegistryStore_t store(file);
            store.SetUserDefault(L"AskedAboutUsage", true);
            EXPECT_TRUE(store.Synchronize());
        });
    // Its folder's mode refuses its owner too.
    fs::permissions(home->Path("Orvelt"), fs::perms::owner_read | fs::perms::owner_exec);
    tst::AsOrdinaryUser(
        [&]
        {
            {
                win::LinuxRegistryStore_t store(file);
                FakeDialogs_t dialogs;
                {
                    const UnsavedSettingsBox_t box(store, dialogs);
                    EXPECT_TRUE(store.UserDefaultFlag("AskedAboutUsage"));
                    store.SetUserDefault(L"Directory", std::wstring(L"/home/me/POI"));
                    EXPECT_FALSE(store.Synchronize());
                    QCoreApplication::processEvents();
                }
                ASSERT_EQ(1u, dialogs.mTold.size());
                EXPECT_TRUE(dialogs.mTold.front().ends_with(
                    L"\n\nKelvane goes on with the settings it has, but what you change now is "
                    L"lost when it quits."))
                    << glo::Utf8(dialogs.mTold.front());
            }
            win::LinuxRegistryStore_t nextStart(file);
            EXPECT_TRUE(nextStart.UserDefaultFlag("AskedAboutUsage"));
        });
}

TEST(UnsavedSettings, TheBoxMayGoWhileAWriteFailsOnAnotherThread)
{
    const tst::ScratchFolder_t scratch;
    // A file where the settings folder would be made refuses every user's write.
    scratch.Write("file", "");
    // The box goes a little later in each run, so that some runs meet the handler running.
    for (int run = 0; run < 400; ++run)
    {
        win::LinuxRegistryStore_t store(scratch.W("file/Orvelt/app.plist"));
        FakeDialogs_t dialogs;
        std::atomic<bool> started{false};
        std::thread writer;
        {
            const UnsavedSettingsBox_t box(store, dialogs);
            writer = std::thread(
                [&store, &started]
                {
                    started = true;
                    store.Synchronize();
                });
            while (!started)
                std::this_thread::yield();
            const auto until =
                std::chrono::steady_clock::now() + std::chrono::microseconds(run % 100);
            while (std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
        }
        writer.join();
        // A box queued for a box that is gone never shows.
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialogs.mTold.empty());
    }
}
} // namespace
} // namespace app::test
