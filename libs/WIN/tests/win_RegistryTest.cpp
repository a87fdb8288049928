/*
 * The registry classes are run against the store that LinuxRegistryStore() returns, a tree of
 * property list values that can be synchronized with a file. The fixture gives a test its own key,
 * and tests reach it through the RegistryUtils functions, through RegKey_t and the typed
 * RegValue_t wrappers, or directly through the tree under the store's mutex. A later run is
 * imitated by synchronizing and then building a second store on the same path. The last two tests
 * put the store and a single shared value under several threads.
 */
#include "WIN/win_Registry.h"

#include "GLO/glo_String.h"
#include "WIN/linux/win_LinuxRegistryStore.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_RegistryUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace
{
using namespace win;
namespace ru = win::RegistryUtils;

// Metric has an explicit number so that the stored bytes, 7 0 0 0, cannot be mistaken for a zero
// default.
enum class Units_t
{
    Statute,
    Metric = 7
};

// A key of its own below "Software\Orvelt\Test" for each test; the store is the process's.
class Registry : public ::testing::Test
{
protected:
    // The comma operator runs TestTree() before the key is built, and the doubled parentheses make
    // both one initializer. The key takes the running test's name, so renaming a test moves its
    // key.
    Registry()
        : key((win::test::TestTree(),
               RegKey_t(OrveltCurrentUserKey(),
                        std::wstring(L"Test\\") +
                            glo::FromUtf8(
                                ::testing::UnitTest::GetInstance()->current_test_info()->name()))))
    {
    }

    // The stored bytes of a value; empty when it is not binary data.
    std::vector<std::uint8_t> Stored(const std::wstring& name) const
    {
        // Sizes of zero or below, as returned for a subkey (0) or an absent name (-1), shrink the
        // buffer to nothing. The buffer's 64 bytes are ample for the values compared here, the
        // longest being 8.
        std::vector<std::uint8_t> bytes(64);
        const long size = ru::GetRegistryValue(1, key.Path(), name, bytes.data(), bytes.size());
        bytes.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
        return bytes;
    }

    // Returns a reference into the shared tree, so hold the store's mutex for as long as it is
    // used. The key must already be in the tree: at() throws for a missing name, and the pointers
    // from As are followed without a check. The last step takes the part of the path after its
    // final backslash.
    PlistDict_t& KeyDict()
    {
        return *LinuxRegistryStore()
                    .Tree()
                    .at(L"Software")
                    .As<PlistDict_t>()
                    ->at(L"Orvelt")
                    .As<PlistDict_t>()
                    ->at(L"Test")
                    .As<PlistDict_t>()
                    ->at(key.Path().substr(key.Path().rfind(L'\\') + 1))
                    .As<PlistDict_t>();
    }

    RegKey_t key;
};

TEST_F(Registry, KeyPathsWalkWithEitherSeparator)
{
    // The trailing separator adds no further key: the value is found again under "/a", and with 2
    // instead of 1 as the first argument.
    ru::SetRegistryValue(1, key.Path() + L"\\a\\", L"v", std::uint32_t(5));
    std::int32_t value = 0;
    EXPECT_TRUE(ru::GetRegistryValue(2, key.Path() + L"/a", L"v", value));
    EXPECT_EQ(5, value);
    // A doubled separator is not collapsed. It names a different path from "\a", which exists by
    // now, so this one is absent until the next write makes it.
    EXPECT_FALSE(ru::PathExists(1, key.Path() + L"\\\\a"));
    ru::SetRegistryValue(1, key.Path() + L"\\\\a", L"w", std::uint32_t(6));
    EXPECT_TRUE(ru::PathExists(1, key.Path() + L"\\\\a"));
    EXPECT_TRUE(ru::KeyExists(1, key.Path(), L""));
    EXPECT_TRUE(ru::PathExists(1, L"/"));
    EXPECT_TRUE(ru::PathExists(1, L""));

    // A value is no key: nothing is made through it.
    ru::SetRegistryValue(1, key.Path() + L"\\a\\v\\b", L"x", std::uint32_t(1));
    // The refused write left v a value: it has not turned into a key, and the last line still
    // reads it.
    EXPECT_FALSE(ru::PathExists(1, key.Path() + L"\\a\\v"));
    EXPECT_TRUE(ru::GetRegistryValue(1, key.Path() + L"\\a", L"v", value));
}

TEST_F(Registry, IntegersReadFromNumbersOrFourBytesOnly)
{
    // Read back as a signed number, the same four bytes give -2. This write also puts the test's
    // key into the tree, which KeyDict() relies on below.
    ru::SetRegistryValue(1, key.Path(), L"four", std::uint32_t(0xFFFFFFFE));
    {
        // The entries go straight into the tree to get number and data forms other than the four
        // bytes written above. The block ends the lock before the reads begin.
        const SmartMutex_t lock(LinuxRegistryStore().Mutex());
        KeyDict()[L"number"] = std::int64_t(-12);
        KeyDict()[L"big"] = std::int64_t(1) << 40;
        KeyDict()[L"eight"] = PlistData_t(8, 1);
    }
    std::int32_t value = 99;
    EXPECT_TRUE(ru::GetRegistryValue(1, key.Path(), L"four", value));
    EXPECT_EQ(-2, value);
    EXPECT_TRUE(ru::GetRegistryValue(1, key.Path(), L"number", value));
    EXPECT_EQ(-12, value);
    value = 99;
    // 2^40 does not fit 32 bits, and eight bytes are not four. Both reads fail and leave the
    // output variable untouched, which the 99 shows.
    EXPECT_FALSE(ru::GetRegistryValue(1, key.Path(), L"big", value));
    EXPECT_FALSE(ru::GetRegistryValue(1, key.Path(), L"eight", value));
    EXPECT_EQ(99, value);
    bool flag = false;
    // A flag reads as true from a number other than 1, here -12.
    EXPECT_TRUE(ru::GetRegistryValue(1, key.Path(), L"number", flag));
    EXPECT_TRUE(flag);
}

TEST_F(Registry, SubKeysCountAndNameApartFromValues)
{
    ru::SetRegistryValue(1, key.Path() + L"\\sub", L"x", L"text");
    ru::SetRegistryValue(1, key.Path(), L"value", std::uint32_t(1));
    // ValueExists answers true for a subkey's name as well, yet ValueCount and ValueName below
    // leave subkeys out. Code that must tell them apart can use the size: 0 for a subkey, -1 for a
    // name that is absent.
    EXPECT_TRUE(key.ValueExists(L"sub"));
    EXPECT_TRUE(key.SubKeyExists(L"sub"));
    EXPECT_EQ(0, ru::GetRegistryValue(1, key.Path(), L"sub", nullptr, 0));
    EXPECT_EQ(-1, ru::GetRegistryValue(1, key.Path(), L"none", nullptr, 0));
    EXPECT_THROW(key.GetBinaryValue(L"sub", nullptr, 0), RegError_t);
    EXPECT_EQ(1u, key.SubKeyCount());
    EXPECT_EQ(1u, key.ValueCount());
    EXPECT_EQ(L"sub", key.SubKeyName(0));
    EXPECT_EQ(L"value", key.ValueName(0));
    // The unsigned argument selects the constructor that opens a subkey by its index.
    EXPECT_EQ(key.Path() + L"\\sub", RegKey_t(key, 0u).Path());
    try
    {
        // With one subkey, index 1 is the first one out of range. The exception's reason carries
        // the path of the key that was asked.
        key.SubKeyName(1);
        ADD_FAILURE();
    }
    catch (const RegException_t& e)
    {
        EXPECT_EQ(L"Reg name: '" + key.Path() + L"'; ", e.Reason());
    }
    EXPECT_THROW(key.ValueName(1), RegException_t);

    // Counting the values of a missing key gives 0 and does not create the key, as the next line
    // confirms.
    EXPECT_EQ(0u, ru::ValueCount(1, key.Path() + L"\\missing"));
    EXPECT_FALSE(ru::PathExists(1, key.Path() + L"\\missing"));
    // The function refuses to remove a top-level key; were "Software" removed, the keys of the
    // other tests would go with it.
    EXPECT_FALSE(ru::RemoveTerminlNodeOfPath(1, L"Software"));
    EXPECT_TRUE(ru::PathExists(1, L"Software"));
    key.DeleteSubKey(0u);
    EXPECT_FALSE(key.SubKeyExists(L"sub"));
    key.Delete(L"value");
    EXPECT_EQ(0u, key.ValueCount());
}

TEST_F(Registry, TextsKeepEveryCharacterAndNarrowTextIsUtf8)
{
    const std::wstring wide = L"caf\u00e9 \U0001F600 \U00010348";
    ru::SetRegistryValue(1, key.Path(), L"wide", wide);
    // Narrow text is taken as UTF-8 and can be read back in either width: C3 AF becomes the single
    // character U+00EF in the wide text.
    ru::SetRegistryValue(2, key.Path(), L"narrow", std::string("na\xC3\xAFve \xF0\x9F\x98\x80"));
    std::wstring readWide;
    EXPECT_TRUE(ru::GetRegistryValue(2, key.Path(), L"wide", readWide));
    EXPECT_EQ(wide, readWide);
    EXPECT_TRUE(ru::GetRegistryValue(1, key.Path(), L"narrow", readWide));
    EXPECT_EQ(L"na\u00efve \U0001F600", readWide);
    std::string narrow;
    EXPECT_TRUE(ru::GetRegistryValue(1, key.Path(), L"narrow", narrow));
    EXPECT_EQ("na\xC3\xAFve \xF0\x9F\x98\x80", narrow);

    ASSERT_TRUE(LinuxRegistryStore().Synchronize());
    // A second store on the same path stands in for the next run. It is local to this test, so the
    // lock below is needed just for the tree the process shares.
    LinuxRegistryStore_t nextRun(LinuxRegistryStore().Path());
    const SmartMutex_t lock(LinuxRegistryStore().Mutex());
    EXPECT_EQ(LinuxRegistryStore().Tree(), nextRun.Tree());
}

TEST_F(Registry, TypedValuesTakeTheirDefaultsAndComeBackInTheNextRun)
{
    {
        // The values live in a block so that they are gone before the stored bytes are checked.
        // Only intValue is changed and flushed by hand; the other defaults must reach the store
        // without that.
        RegValue_t<bool> flag(key, L"bool", true);
        RegValue_t<unsigned char> byte(key, L"uchar", static_cast<unsigned char>(200));
        RegValue_t<unsigned short> shortValue(key, L"ushort", static_cast<unsigned short>(0xBEEF));
        RegValue_t<int> intValue(key, L"int", -5);
        RegValue_t<unsigned int> uintValue(key, L"uint", 7u);
        RegValue_t<long> longValue(key, L"long", -70000L);
        RegValue_t<float> floatValue(key, L"float", 1.5f);
        RegValue_t<double> doubleValue(key, L"double", -0.25);
        RegValue_t<glo::TimeSpan_t> span(key, L"span", glo::TimeSpan_t(90.5));
        RegValue_t<Units_t> units(key, L"units", Units_t::Metric);
        RegValue_t<std::wstring> text(key, L"text", std::wstring(L"\U0001F600"));
        RegValue_t<std::wstring> none(key, L"none");
        // With neither a stored entry nor a default the value stays unknown, and nothing may be
        // written for it, as checked after the block.
        EXPECT_FALSE(none.IsKnown());
        intValue.Set(42);
        intValue.Flush();
    }
    // Numbers are stored with the low byte first. A long takes four bytes: -70000 is 0xFFFEEE90,
    // hence 90 EE FE FF. The float 1.5 is 0x3FC00000, and the time span is stored as the double
    // 90.5, 0x4056A00000000000.
    const std::pair<const wchar_t*, std::vector<std::uint8_t>> stored[] = {
        {L"bool", {1}},
        {L"uchar", {200}},
        {L"ushort", {0xEF, 0xBE}},
        {L"int", {42, 0, 0, 0}},
        {L"uint", {7, 0, 0, 0}},
        {L"long", {0x90, 0xEE, 0xFE, 0xFF}},
        {L"float", {0, 0, 0xC0, 0x3F}},
        {L"double", {0, 0, 0, 0, 0, 0, 0xD0, 0xBF}},
        {L"span", {0, 0, 0, 0, 0, 0xA0, 0x56, 0x40}},
        {L"units", {7, 0, 0, 0}},
    };
    for (const auto& [name, bytes] : stored)
        EXPECT_EQ(bytes, Stored(name)) << std::string(name, name + std::wcslen(name));
    EXPECT_FALSE(key.ValueExists(L"none"));

    // The next run reads the file back and finds the values, not the defaults.
    ASSERT_TRUE(LinuxRegistryStore().Synchronize());
    {
        const SmartMutex_t lock(LinuxRegistryStore().Mutex());
        // Replacing the live tree with the one read from the file makes the reads below depend on
        // what was saved. The defaults given there, 0 and "x", differ from the saved values, so
        // falling back to them would show.
        LinuxRegistryStore().Tree() = LinuxRegistryStore_t(LinuxRegistryStore().Path()).Tree();
    }
    EXPECT_EQ(42, RegValue_t<int>(key, L"int", 0).Get());
    EXPECT_EQ(90.5, ConstRegValue_t<glo::TimeSpan_t>(key, L"span").Get().Seconds());
    EXPECT_EQ(Units_t::Metric, ConstRegValue_t<Units_t>(key, L"units").Get());
    EXPECT_EQ(L"\U0001F600", RegValue_t<std::wstring>(key, L"text", std::wstring(L"x")).Get());
    EXPECT_EQ(-0.25, ConstRegValue_t<double>(key, L"double").Get());
}

TEST_F(Registry, UnreadableAndOddSizedEntries)
{
    ru::SetRegistryValue(1, key.Path(), L"short", "\x05\x01", 2);
    // An entry shorter than the type is filled up with zeros: 05 01 reads as 0x00000105. One that
    // is too long, like the eight bytes below, is left unknown.
    EXPECT_EQ(0x105, ConstRegValue_t<int>(key, L"short").Get());
    ru::SetRegistryValue(1, key.Path(), L"long", "12345678", 8);
    EXPECT_FALSE(ConstRegValue_t<int>(key, L"long").IsKnown());

    ru::SetRegistryValue(1, key.Path(), L"text", L"not a number");
    EXPECT_FALSE(ConstRegValue_t<int>(key, L"text").IsKnown());
    // Text under a number's name is merely unknown to ConstRegValue_t, but RegValue_t without a
    // default throws. Given a default, it takes that and overwrites the text, so the entry becomes
    // 3 0 0 0.
    EXPECT_THROW(RegValue_t<int>(key, L"text"), RegError_t);
    EXPECT_EQ(3, RegValue_t<int>(key, L"text", 3).Get());
    EXPECT_EQ((std::vector<std::uint8_t>{3, 0, 0, 0}), Stored(L"text"));

    RegValue_t<std::wstring> noDefault(key, L"name");
    // Flushing a value that was not set writes nothing.
    noDefault.Flush();
    EXPECT_FALSE(key.ValueExists(L"name"));
    noDefault.Set(L"x");
    noDefault.Flush();
    EXPECT_TRUE(key.ValueExists(L"name"));
    // Without a default to return to, SetToDefault removes the stored entry, and Get then throws.
    // The reason names just the value, with a leading backslash, and not the key's path.
    noDefault.SetToDefault();
    EXPECT_FALSE(key.ValueExists(L"name"));
    try
    {
        noDefault.Get();
        ADD_FAILURE();
    }
    catch (const RegException_t& e)
    {
        EXPECT_EQ(L"Reg name: '\\name'; ", e.Reason());
    }
}

TEST_F(Registry, ThePlatformSettingsWriteTwoDefaultsAndMendBadFlags)
{
    {
        // Building the settings on an empty key is enough to store two entries. The debug flag has
        // no default, so it stays unknown and Get throws.
        const Registry_t settings(key);
        EXPECT_THROW(settings.mShowDebug.Get(), RegException_t);
    }
    EXPECT_EQ(2u, key.ValueCount());
    EXPECT_EQ((std::vector<std::uint8_t>{1}), Stored(L"UseLocalTime"));
    EXPECT_EQ(std::vector<std::uint8_t>(8, 0), Stored(L"UserUtcOffset"));

    // A flag byte must be 0 or 1. With 2 stored, the next construction resets UseLocalTime to its
    // default 1 and deletes the two debug flags, which have none.
    const std::uint8_t two = 2;
    key.SetBinaryValue(L"UseLocalTime", &two, 1);
    key.SetBinaryValue(L"ShowDebug", &two, 1);
    key.SetBinaryValue(L"ShowUsbDebug", &two, 1);
    const Registry_t settings(key);
    EXPECT_EQ((std::vector<std::uint8_t>{1}), Stored(L"UseLocalTime"));
    EXPECT_FALSE(key.ValueExists(L"ShowDebug"));
    EXPECT_FALSE(settings.mShowUsbDebug.IsKnown());
    EXPECT_EQ(L"Software\\Orvelt\\Settings\\Products", RegKey_t(SettingsKey(), L"Products").Path());
    // An empty subkey name yields the parent's path with no separator added.
    EXPECT_EQ(L"Software\\Orvelt\\Settings", RegKey_t(SettingsKey(), L"").Path());
    EXPECT_EQ(L"HKEY_LOCAL_MACHINE\\Software\\Orvelt", OrveltLocalMachineKey().Path());
}

TEST_F(Registry, AFlagStoredAsTextIsRemovedInsteadOfFailingTheSettings)
{
    // A RegValue_t with no default throws on an entry of the wrong type, so one text entry could
    // keep the settings from being built. The constructor must delete such a flag and carry on.
    for (const wchar_t* name : {L"ShowDebug", L"ShowUsbDebug"})
    {
        RegValue_t<std::wstring> text(key, name);
        text.Set(L"yes");
        text.Flush();
    }
    const Registry_t settings(key);
    EXPECT_FALSE(settings.mShowDebug.IsKnown());
    EXPECT_FALSE(settings.mShowUsbDebug.IsKnown());
    EXPECT_FALSE(key.ValueExists(L"ShowDebug"));
    EXPECT_FALSE(key.ValueExists(L"ShowUsbDebug"));
}

TEST_F(Registry, ReadersAndWritersOnSeveralThreads)
{
    std::vector<std::thread> threads;
    for (std::uint32_t t = 0; t < 4; ++t)
    {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back(
            [this, t]
            {
                const RegKey_t mine(key, L"thread" + std::to_wstring(t));
                for (std::uint32_t i = 0; i < 300; ++i)
                {
                    RegValue_t<unsigned int> value(mine, L"count", 0u);
                    value.Set(i);
                    value.Flush();
                    // The threads all write this one name, with a text of one character from "0"
                    // to "3". Whichever write came last, the text read back must have length 1.
                    ru::SetRegistryValue(1, key.Path(), L"shared", std::to_wstring(t));
                    std::wstring shared;
                    ru::GetRegistryValue(1, key.Path(), L"shared", shared);
                    EXPECT_EQ(1u, shared.size());
                    key.SubKeyCount();
                }
            });
    }
    // Saving from the main thread overlaps the writes, so Synchronize must cope with a tree that
    // is changing.
    for (int i = 0; i < 20; ++i)
        LinuxRegistryStore().Synchronize();
    for (std::thread& thread : threads)
        thread.join();
    // Each thread wrote 0 to 299 under a key of its own, so the last number has to survive there.
    for (std::uint32_t t = 0; t < 4; ++t)
        EXPECT_EQ(299u, ConstRegValue_t<unsigned int>(RegKey_t(key, L"thread" + std::to_wstring(t)),
                                                      L"count")
                            .Get());
}
TEST_F(Registry, OneValueSharedBetweenThreadsIsReadWhole)
{
    // Long enough to live on the heap, where a torn read would show.
    const std::wstring first(100, L'a');
    // The two texts differ in both length and letter, so a mixture of them equals neither.
    const std::wstring second(300, L'b');
    RegValue_t<std::wstring> shared(key, L"shared", first);
    std::atomic<bool> done{false};
    std::thread writer(
        [&]
        {
            for (int i = 0; i < 100000; ++i)
                shared.Set(i % 2 ? first : second);
            // Flush and Refresh run before done is set, so the reader may still be calling Get
            // during both.
            shared.Flush();
            shared.Refresh();
            done = true;
        });
    while (!done)
    {
        const std::wstring read = shared.Get();
        if (read != first && read != second)
        {
            ADD_FAILURE() << "read " << read.size() << " characters";
            // Leaves the loop and not the test: the writer must still be joined, since destroying
            // a joinable std::thread ends the process.
            break;
        }
    }
    writer.join();
}
} // namespace
