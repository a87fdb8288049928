/*
 * Checks the helpers around an update: where downloads are placed and how they are removed, when a
 * check is due, which settings and servlet names apply, and how long a download takes. Much of it
 * works on state outside the single test, namely one update folder under the application's
 * temporary path and the settings keys. Tests therefore remove or replace that folder before they
 * rely on it, and take back what would disturb others.
 */
#include "UPD/upd_Utilities.h"
#include "UPD/upd_Exception.h"
#include "UPD/upd_Registry.h"

#include "UPD/tests/upd_TestSupport.h"

#include "TST/tst_FreshProcess.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegistryUtils.h"
#include "WIN/win_SpecialFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
namespace fs = std::filesystem;

// Puts the expected path together without the functions under test, so a test can look at the
// folder or block it without having it made.
fs::path UpdateFolder()
{
    return fs::path(glo::Utf8(win::AppTempPath())) / "Orvelt Software Updates";
}

// The update folder is made once per process, on first use, which no earlier test may have
// made.
TEST(Utilities, TheSoftwareUpdateRemovalReportsAnUpdateFolderThatCannotBeMade)
{
    tst::InFreshProcess(
        []
        {
            fs::remove_all(UpdateFolder());
            // A regular file under the folder's name keeps the folder from being made.
            std::ofstream(UpdateFolder()) << "in the way";
            EXPECT_THROW(upd::RemoveOldSoftwareUpdate(), upd::UpdateFailure_t);
            EXPECT_THROW(upd::LocalSoftwareUpdatePath(L"x"), upd::UpdateFailure_t);
            // Unlike the software removal above, the firmware removal does not report the missing
            // folder.
            EXPECT_NO_THROW(upd::RemoveOldFirmwareUpdate());
            // The blocking file would outlast this process and make later tests fail.
            fs::remove(UpdateFolder());
        });
}

TEST(Utilities, AdjustPartNumberReplacesTheSuffix)
{
    // The last two characters give way to the two of the suffix. An empty suffix changes nothing,
    // and one longer than the part number is appended whole: AB and ABCD give ABABCD.
    EXPECT_EQ(upd::AdjustPartNumber(L"ABC-12345-00", L"04"), L"ABC-12345-04");
    EXPECT_EQ(upd::AdjustPartNumber(L"ABC-12345-00", L""), L"ABC-12345-00");
    EXPECT_EQ(upd::AdjustPartNumber(L"AB", L"ABCD"), L"ABABCD");
    EXPECT_EQ(upd::OSPartNumbers(L"ABC-12345-00"), std::vector<std::wstring>{L"ABC-12345-00"});
}

TEST(Utilities, AnUpdateCheckIsDueADayAfterTheLastOne)
{
    upd::Registry_t& registry = upd::Registry();
    const glo::Time_t now(1'700'000'000L);
    // With no earlier check on record a check is due, whether the time is passed in or taken from
    // the clock.
    registry.mLastCheckForUpdate.SetToDefault();
    EXPECT_TRUE(upd::IsTimeForSoftwareUpdate(now));
    EXPECT_TRUE(upd::IsTimeForSoftwareUpdate());

    // Seven days are set to show that this setting has no say: a check is due after 86,400
    // seconds, one day, all the same.
    registry.mDaysBetweenUpdateChecks.Set(7);
    const struct
    {
        // Seconds between the last check and now. The negative value is a check that lies in the
        // future, as after the clock was set back; it counts as not due.
        long mAgo;
        bool mDue;
    } cases[] = {{86'399, false}, {86'400, true}, {-10, false}, {0, false}};
    for (const auto& c : cases)
    {
        // The setting is an int; these times of about 1.7 billion stay below its limit of
        // 2,147,483,647.
        registry.mLastCheckForUpdate.Set(static_cast<int>(now.Get() - c.mAgo));
        EXPECT_EQ(upd::IsTimeForSoftwareUpdate(now), c.mDue) << c.mAgo;
    }
}

TEST(Utilities, SettingsHaveTheirDefaultsAndAnUnreadableTimeIsUnknown)
{
    const win::RegKey_t key(win::SettingsKey(), L"UpdTest");
    // The length is passed explicitly because the zero bytes would end the text early. A value
    // stored as raw bytes still reads as 7 below.
    key.SetBinaryValue(L"DaysBetweenUpdateChecks", "\x07\0\0\0", 4);
    // Text where a number is expected; building the Registry_t removes the entry, so the time
    // counts as unknown instead of causing an exception.
    win::RegistryUtils::SetRegistryValue(key.Hive(), key.Path(), L"LastCheckForUpdate",
                                         std::wstring(L"yesterday"));
    const upd::Registry_t registry(key);
    EXPECT_FALSE(registry.mLastCheckForUpdate.IsKnown());
    EXPECT_FALSE(registry.mHideBetaDialogVersion.IsKnown());
    EXPECT_FALSE(registry.mDBU.IsKnown());
    EXPECT_EQ(registry.mDaysBetweenUpdateChecks.Get(), 7U);
    EXPECT_EQ(registry.mDaysBetweenDeviceUpdateChecks.Get(), 1U);
    std::uint32_t stored = 0;
    // Reads the entry directly to show that the default was written to the key, not just returned.
    EXPECT_TRUE(win::RegistryUtils::GetRegistryValue(key.Hive(), key.Path(),
                                                     L"DaysBetweenDeviceUpdateChecks", stored));
    EXPECT_EQ(stored, 1U);
}

TEST(Utilities, ServletSettingsComeOnlyFromTheLocalMachineKey)
{
    // Asks for all four names again on each call and joins them, so one comparison shows which
    // changed and which did not.
    const auto servlets = []
    {
        return upd::FilePath() + L"|" + upd::PCUpdateServletName() + L"|" +
               upd::BrackwindServletName() + L"|" + upd::MarineUpdaterServletName();
    };
    const std::wstring defaults =
        L"support/|PCSoftwareUpdate.jsp|BKSoftwareUpdate.jsp|unitSoftwareUpdate.jsp";
    // A value under the user's key must have no effect, so the defaults are still expected.
    win::RegistryUtils::SetRegistryValue(win::SettingsKey().Hive(), win::SettingsKey().Path(),
                                         L"UpdateUrlPath", std::wstring(L"elsewhere/"));
    EXPECT_EQ(servlets(), defaults);

    const win::RegKey_t& machine = win::OrveltLocalMachineKey();
    win::RegistryUtils::SetRegistryValue(machine.Hive(), machine.Path(), L"UpdateUrlPath",
                                         std::wstring(L"updates/"));
    win::RegistryUtils::SetRegistryValue(machine.Hive(), machine.Path(), L"BrackwindServletName",
                                         std::wstring(L"Unit.jsp"));
    EXPECT_EQ(servlets(), L"updates/|PCSoftwareUpdate.jsp|Unit.jsp|unitSoftwareUpdate.jsp");
    // The defaults return at once, so the names are not remembered between calls. Removing the
    // entries also keeps them from later tests.
    machine.Delete(L"UpdateUrlPath");
    machine.Delete(L"BrackwindServletName");
    EXPECT_EQ(servlets(), defaults);
}

TEST(Utilities, LocalPathsLieInThePrivateUpdateFolder)
{
    const std::wstring folder = win::AppTempPath() + L"Orvelt Software Updates/";
    EXPECT_EQ(upd::LocalSoftwareUpdatePath(L"a.zip"), folder + L"a.zip");
    EXPECT_TRUE(fs::is_directory(UpdateFolder()));
    EXPECT_EQ(upd::LocalSoftwareUpdatePath(), folder + L"Kelvane.exe");
    EXPECT_EQ(upd::LocalSoftwareUpdateResponsePath(), folder + L"Kelvane.udr");
    EXPECT_EQ(upd::LocalFirmwareUpdatePath(), folder + L"Update.RGN");
    // With the folder gone, asking for a firmware path has to make both the update folder and the
    // subfolder in it.
    fs::remove_all(UpdateFolder());
    EXPECT_EQ(upd::LocalFirmwareUpdatePath(L"006-B1234-00"), folder + L"Kelvane/006-B1234-00");
    EXPECT_EQ(upd::LocalFirmwareUpdateResponsePath(L"006-B1234-00"),
              folder + L"Kelvane/006-B1234-00.udr");
    EXPECT_TRUE(fs::is_directory(UpdateFolder() / "Kelvane"));

    // Dots would name a folder, and a slash would lead into or out of one, so only a plain file
    // name is accepted.
    for (const wchar_t* name : {L"..", L".", L"../x", L"a/b"})
    {
        EXPECT_THROW(upd::LocalSoftwareUpdatePath(name), upd::UpdateFailure_t);
        EXPECT_THROW(upd::LocalFirmwareUpdatePath(name), upd::UpdateFailure_t);
    }
}

TEST(Utilities, ALinkInPlaceOfTheUpdateFolderIsRefused)
{
    const tst::ScratchFolder_t elsewhere;
    fs::remove_all(UpdateFolder());
    // The link leads to a real folder, so a test that follows links would find a directory and
    // accept it.
    fs::create_directory_symlink(elsewhere.Path(), UpdateFolder());
    EXPECT_THROW(upd::LocalSoftwareUpdatePath(L"a.zip"), upd::UpdateFailure_t);
    EXPECT_THROW(upd::LocalFirmwareFolder(), upd::UpdateFailure_t);
    // Removes the link itself, not the folder it points to, so that later tests can have the
    // update folder made again.
    fs::remove(UpdateFolder());
}

TEST(Utilities, LeftOverFilesAreRemovedAndMissingOnesIgnored)
{
    // Asking for the path also makes the folder; the streams below create files but no folders.
    const std::wstring file = upd::LocalSoftwareUpdatePath(L"old.zip");
    std::ofstream(glo::Utf8(file)) << "old";
    std::ofstream(glo::Utf8(upd::LocalFirmwareUpdatePath())) << "old";
    std::ofstream(glo::Utf8(upd::LocalSoftwareUpdateResponsePath())) << "old";
    upd::RemoveOldSoftwareUpdate(file);
    upd::RemoveOldFirmwareUpdate();
    upd::RemoveOldSoftwareUpdateResponse();
    EXPECT_FALSE(fs::exists(glo::Utf8(file)));
    EXPECT_FALSE(fs::exists(glo::Utf8(upd::LocalFirmwareUpdatePath())));
    EXPECT_FALSE(fs::exists(glo::Utf8(upd::LocalSoftwareUpdateResponsePath())));

    // The file is already gone, so this second call and those after it show that a missing file is
    // no error.
    EXPECT_NO_THROW(upd::RemoveOldSoftwareUpdate(file));
    EXPECT_NO_THROW(upd::RemoveOldFirmwareUpdateFile(L"/nonexistent/Update.RGN"));
    EXPECT_NO_THROW(upd::RemoveOldSoftwareUpdate());
    EXPECT_EQ(upd::StartInstaller(file), 0);
}

TEST(Utilities, DownloadTimesAreEstimatedInMinutesRoundedUp)
{
    // 4500 KiB take 1000 s on the slow line, or 16.7 minutes, shown as 17. The fast line is
    // reckoned at 32 KiB a second: 4500 / 32 gives 140 whole seconds, shown as 3 minutes. The last
    // case is 36 hours and 1472 s, which is 24.5 minutes and shown as 25.
    const struct
    {
        std::uint32_t mKiloBytes;
        bool mFast;
        const wchar_t* mText;
    } cases[] = {
        {4500, false, L"17 minutes"}, // 1000 s
        {4500, true, L"3 minutes"},   // 140 s
        {0, true, L"0 seconds"},
        {64, true, L"1 minutes"}, // 2 s
        // 4 GiB, which wrapped to 0 bytes in 32 bits: 131,072 s.
        {4'194'304, true, L"36 hour(s), 25 minutes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(upd::GetEstimatedDownloadTimeString(c.mKiloBytes, c.mFast), c.mText)
            << c.mKiloBytes;
}
} // namespace
