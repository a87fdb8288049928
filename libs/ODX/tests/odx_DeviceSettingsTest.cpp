/*
 * Checks the settings kept under a registry key and the helpers that read device descriptions and
 * device records. The settings test writes through one Registry_t, synchronises the store, then
 * reads the values back twice: through a second Registry_t and through a store object built on the
 * same path. The helper tests work from a table of texts, a stub description and a hand-made
 * record, so they need no device.
 */
#include "ODX/odx_DeviceUtilities.h"
#include "ODX/odx_Registry.h"

#include "GLO/glo_String.h"
#include "ODX/tests/odx_StubDeviceFile.h"
#include "WIN/linux/win_LinuxRegistryStore.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_RegKey.h"

#include <gtest/gtest.h>

namespace
{
using namespace odx;

TEST(DeviceSettings, DefaultsAreWrittenAndChangesSurviveAReload)
{
    win::test::TestTree();
    // The process's settings may have been opened by an earlier test of this program, before
    // the test tree was made: the key starts empty all the same.
    win::RegKey_t(win::OrveltCurrentUserKey(), L"Test").DeleteSubKey(L"DeviceSettings");
    const win::RegKey_t key(win::OrveltCurrentUserKey(), L"Test\\DeviceSettings");
    {
        Registry_t settings(key);
        EXPECT_EQ(settings.mLastDevice.Get(), L"");
        EXPECT_EQ(settings.mSerialBaudRate.Get(), L"");
        EXPECT_TRUE(settings.mTurnOff.Get());
        // The defaults reach the key without any Set: TurnOff is stored before the test has
        // changed anything.
        EXPECT_TRUE(key.ValueExists(L"TurnOff"));
        // The letter outside ASCII shows that text also survives the way through the stored file.
        settings.mLastDevice.Set(L"Card ä");
        settings.mLastDevice.Flush();
        // TurnOff starts as true, so only false can prove on reload that the stored value wins
        // over the default.
        settings.mTurnOff.Set(false);
        settings.mTurnOff.Flush();
    }
    // An ASSERT, because the lookups further down presuppose that every level of the key has been
    // written.
    ASSERT_TRUE(win::LinuxRegistryStore().Synchronize());
    const Registry_t reloaded(key);
    EXPECT_EQ(reloaded.mLastDevice.Get(), L"Card ä");
    EXPECT_FALSE(reloaded.mTurnOff.Get());
    // The file the process writes holds them too.
    win::LinuxRegistryStore_t file(win::LinuxRegistryStore().Path());
    const win::PlistDict_t* test = file.Tree()
                                       .at(L"Software")
                                       .As<win::PlistDict_t>()
                                       ->at(L"Orvelt")
                                       .As<win::PlistDict_t>()
                                       ->at(L"Test")
                                       .As<win::PlistDict_t>()
                                       ->at(L"DeviceSettings")
                                       .As<win::PlistDict_t>();
    EXPECT_EQ(test->count(L"LastDevice"), 1U);
    // SerialBaudRate was never set here, so its entry in the file is the default that was written.
    EXPECT_EQ(test->count(L"SerialBaudRate"), 1U);
    EXPECT_EQ(&Registry(), &Registry());
}

TEST(DeviceUtilities, ModelDescriptionsAreCutBeforeTheSoftwareWord)
{
    // The text is cut at the first marker word and then trimmed: "Trekker Beta Software" ends
    // before "Beta", and "(beta" goes with its bracket. The match depends on case, as "SOFTWARE"
    // in capitals stays.
    const struct
    {
        std::wstring text;
        std::wstring clean;
    } cases[] = {
        {L"", L""},
        {L"Trekker 62 Software Version 2.80", L"Trekker 62"},
        {L"Trekker software 3", L"Trekker"},
        {L"  Trekker 62 (beta test)\n", L"Trekker 62"},
        {L"Trekker Beta Software", L"Trekker"},
        {L"Trekker beta 2", L"Trekker"},
        {L"\tTrekker SOFTWARE 2 ", L"Trekker SOFTWARE 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanupModelDescription(c.text), c.clean) << glo::Utf8(c.text);
}

TEST(DeviceUtilities, GpxExtensionModeFollowsUserDataSyncToTheDevice)
{
    test::StubDeviceFile_t description;
    EXPECT_EQ(GpxExtensionMode(description), 1);
    // The entry for the opposite direction comes first and leaves the mode at 1; only the entry
    // towards the device turns it into 2.
    description.identifiers[{gcUserDataSync, XferDirection_t::eFromDevice}] = {gcGPX};
    EXPECT_EQ(GpxExtensionMode(description), 1);
    description.identifiers[{gcUserDataSync, XferDirection_t::eToDevice}] = {gcGPX};
    EXPECT_EQ(GpxExtensionMode(description), 2);
}

// Answers the three queries from its constructor's values, so that the same text and unit id can
// be tried under different kinds.
class Record_t : public DeviceDb_t
{
public:
    Record_t(int kind, glo::Optional_t<std::wstring> text, std::uint32_t id)
        : mKind(kind), mText(std::move(text)), mId(id)
    {
    }
    int Kind() const override { return mKind; }
    glo::Optional_t<std::wstring> IdentifierText() const override { return mText; }
    std::uint32_t UnitId() const override { return mId; }

private:
    int mKind;
    glo::Optional_t<std::wstring> mText;
    std::uint32_t mId;
};

TEST(DeviceUtilities, ADeviceRecordIsKnownByItsTextOrByItsUnitId)
{
    // Both records hold a text and a unit id, and the kind alone decides: 1 takes the text "C" and
    // leaves the unit id unknown, 0 takes 7 and leaves the text unknown.
    const win::UniqueDeviceId_t card = UniqueIdForDeviceDb(Record_t(1, std::wstring(L"C"), 7));
    EXPECT_EQ(card.mIdentifier.Value(), L"C");
    EXPECT_FALSE(card.mUnitId.IsKnown());
    const win::UniqueDeviceId_t unit = UniqueIdForDeviceDb(Record_t(0, std::wstring(L"C"), 7));
    EXPECT_EQ(unit.mUnitId.Value(), 7U);
    EXPECT_FALSE(unit.mIdentifier.IsKnown());
    EXPECT_FALSE(unit.mSecond.IsKnown());
}
} // namespace
