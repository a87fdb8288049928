/*
 * Checks how version text, an information dictionary and a resource file become the fields of
 * AppMetaData_t, and when a build counts as a release. Most tests fill a container with
 * CreateAppMetaData and read it back through AppMetaData_t. The flag reader, the shared instance
 * and the bundle identifier belong to the whole process, so a test that changes one affects those
 * after it unless it undoes the change or runs in a process of its own.
 */
#include "WIN/win_AppMetaData.h"

#include "TST/tst_FreshProcess.h"
#include "WIN/win_AppInfo.h"
#include "WIN/win_ResourceFolder.h"

#include "WIN/tests/win_TestResources.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <memory>

namespace
{
// The dictionary holds the version alone, so what a test reads beyond it comes from defaults or
// from the build.
win::AppMetaData_t Make(const std::wstring& version)
{
    return win::AppMetaData_t(win::CreateAppMetaData({{win::gcInfoVersion, version}}));
}

bool TestReleaseBuildSet(const std::string& key)
{
    return key == "AppTestReleaseBuild";
}

// Sets the user default "AppTestReleaseBuild" while it lives.
class TestReleaseBuild_t
{
public:
    // The reader is shared by the whole process; the destructor takes it out again, even when a
    // failed ASSERT leaves the test early.
    TestReleaseBuild_t() { win::SetUserDefaultFlagReader(&TestReleaseBuildSet); }
    ~TestReleaseBuild_t() { win::SetUserDefaultFlagReader(nullptr); }
};
} // namespace

TEST(AppMetaData, VersionTextGivesVersionBuildTypeAndTheFormattedForms)
{
    const struct
    {
        std::wstring text;
        std::wstring version;
        std::wstring type;
        std::wstring formatted;
        bool dateTime, userId, revision;
    } cases[] = {
        {L"2.3.0", L"2.3.0.0", L"Release", L"2.3.0", false, false, false},
        {L"2.3.0.12 Alpha", L"2.3.0.12", L"Alpha", L"2.3.0.12 Alpha", true, false, true},
        {L"2.3.0.7 Beta", L"2.3.0.7", L"Beta", L"2.3.0.7 Beta", false, false, true},
        {L"1.0.0.4 Internal", L"1.0.0.4", L"Internal", L"1.0.0.4 Internal", true, true, true},
        {L"", L"0.0.0.0", L"Release", L"0.0.0", false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const win::AppMetaData_t data = Make(c.text);
        EXPECT_EQ(data.Version().Str(), c.version);
        EXPECT_EQ(data.BuildType(), c.type);
        EXPECT_EQ(data.FormattedVersion(), c.formatted);
        EXPECT_EQ(data.IsBeta(), c.type == L"Beta");
        // ASSERT and not EXPECT, so that Value is not read when the value's presence is not as
        // expected.
        ASSERT_EQ(data.FormattedDateTime().IsKnown(), c.dateTime);
        if (c.dateTime)
        {
            EXPECT_EQ(data.FormattedDateTime().Value(), data.BuildDate() + L' ' + data.BuildTime());
        }
        ASSERT_EQ(data.FormattedUserId().IsKnown(), c.userId);
        if (c.userId)
        {
            EXPECT_EQ(data.FormattedUserId().Value(), L"(sqa)");
        }
        ASSERT_EQ(data.Revision().IsKnown(), c.revision);
        if (c.revision)
        {
            // Known but empty: for these types a revision is present, though without text.
            EXPECT_EQ(data.Revision().Value(), L"");
        }
    }
}

TEST(AppMetaData, FieldsComeFromTheInformationDictionary)
{
    const win::AppMetaData_t data(win::CreateAppMetaData({
        {win::gcInfoProductName, L"Kelvane"},
        {win::gcInfoInternalName, L"kelvane"},
        {win::gcInfoPartNumber, L"KLV-00000-00"},
        {win::gcInfoCopyright, L"\u00a9 Orvelt"},
    }));
    EXPECT_EQ(data.ProductName(), L"Kelvane");
    EXPECT_EQ(data.InternalName(), L"kelvane");
    EXPECT_EQ(data.PartNumber(), L"KLV-00000-00");
    EXPECT_EQ(data.Copyright(), L"\u00a9 Orvelt");
    EXPECT_EQ(data.BuildUserId(), L"sqa");
    // These are the lengths of the standard __DATE__ ("Mmm dd yyyy") and __TIME__ ("hh:mm:ss")
    // forms.
    EXPECT_EQ(data.BuildDate().size(), 11u);
    EXPECT_EQ(data.BuildTime().size(), 8u);
    EXPECT_TRUE(data.BetaEmail().empty());
    EXPECT_TRUE(data.ClassNameGuid().empty());
    EXPECT_FALSE(data.HasLocalModifications());

    const win::AppMetaData_t empty(win::CreateAppMetaData(win::StringTable_t()));
    EXPECT_TRUE(empty.ProductName().empty());
    EXPECT_TRUE(empty.PartNumber().empty());
}

TEST(AppMetaData, ReleaseBuildsAreThoseOfTheUserSqaOrAllUnderTestRelease)
{
    EXPECT_TRUE(Make(L"2.3.0").IsRelease());
    EXPECT_FALSE(Make(L"2.3.0.7 Beta").IsRelease());
    EXPECT_FALSE(win::AppMetaData_t::IsReleaseBuildType(L"Beta"));
    // The comparison is case-sensitive: only "Release" spelled exactly so can pass.
    EXPECT_FALSE(win::AppMetaData_t::IsReleaseBuildType(L"release"));

    // The version alone would make this a release; changing only the user shows that both are
    // needed.
    auto other = win::CreateAppMetaData({{win::gcInfoVersion, L"2.3.0"}});
    other->mBuildUserId = L"builder";
    EXPECT_FALSE(win::AppMetaData_t(std::move(other)).IsRelease());

    // Made before the metadata, so the flag is already set when Make runs. The user then reads
    // "SQA" in capitals, and a Beta counts as a release while it still remains a Beta.
    const TestReleaseBuild_t testRelease;
    const win::AppMetaData_t beta = Make(L"2.3.0.7 Beta");
    EXPECT_EQ(beta.BuildUserId(), L"SQA");
    EXPECT_TRUE(beta.IsRelease());
    EXPECT_TRUE(beta.IsBeta());
    EXPECT_TRUE(win::IsTestReleaseBuildType(L"anything"));
}

TEST(AppMetaDataDeathTest, AnUnknownBuildTypeHalts)
{
    const win::test::TestResources_t cache("C");
    // EXPECT_DEATH runs this in a child process, so the core limit and the environment variable do
    // not reach the other tests. The limit of 0 keeps the expected halt from leaving a core file.
    const auto halts = [&](const std::wstring& version)
    {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        setenv("XDG_CACHE_HOME", cache.Folder().c_str(), 1);
        Make(version);
    };
    // The pattern must appear in what the child writes to stderr, so a halt that names another
    // source file fails the test. The three texts cover an unknown type, a space with no type
    // after it, and a known type in the wrong case.
    EXPECT_DEATH(halts(L"2.3 RC"), "win_AppMetaData.cpp");
    EXPECT_DEATH(halts(L"2.3 "), "win_AppMetaData.cpp");
    EXPECT_DEATH(halts(L"2.3.0 release"), "win_AppMetaData.cpp");
}

TEST(AppInfo, JoinsTheBuildsFactsWithTheResourceFile)
{
    const win::test::TestResources_t resources("C");
    resources.Write("AppInfo.txt",
                    "InternalName\tkelvane\nPartNumber\tKLV-00000-00\nBuildType\tBeta\n");
    const win::StringTable_t info = win::AppInfo();
    EXPECT_EQ(info.at(win::gcInfoProductName), L"Kelvane");
    EXPECT_EQ(info.at(win::gcInfoIdentifier), L"com.orvelt.Kelvane");
    EXPECT_EQ(info.at(win::gcInfoInternalName), L"kelvane");
    EXPECT_EQ(info.at(win::gcInfoPartNumber), L"KLV-00000-00");
    // The build type does not stay an entry of its own: it becomes the suffix of the version, from
    // which AppMetaData_t reads it back below.
    EXPECT_FALSE(info.contains(win::gcInfoBuildType));
    const std::wstring& version = info.at(win::gcInfoVersion);
    // Only the part from the first space on is compared, so the test holds whatever the version
    // number is.
    EXPECT_EQ(version.substr(version.find(L' ')), L" Beta");

    const win::AppMetaData_t data(win::CreateAppMetaData());
    EXPECT_EQ(data.BuildType(), L"Beta");
    EXPECT_EQ(data.ProductName(), L"Kelvane");
}

TEST(AppInfo, TheShippedResourceFileIsARelease)
{
    // Without the variable there is no shipped file to look at, so the test is skipped and does
    // not fail.
    if (!std::getenv("KELVANE_RESOURCES"))
        GTEST_SKIP() << "KELVANE_RESOURCES names the shipped resources under CTest";
    const win::AppMetaData_t data(win::CreateAppMetaData());
    EXPECT_EQ(data.InternalName(), L"kelvane");
    EXPECT_FALSE(data.PartNumber().empty());
    EXPECT_FALSE(data.Copyright().empty());
    EXPECT_EQ(data.BuildType(), L"Release");
}

// The instance is made on its first use, which an earlier test of the program may have made.
TEST(AppMetaDataDeathTest, TheInstanceTakesAContainerHandedInBeforeItsFirstUse)
{
    tst::InFreshProcess(
        []
        {
            auto first = std::make_unique<win::AppMetaDataContainer_t>();
            first->mProductName = L"First";
            // Two containers are handed in before the first use, and the later one wins. release
            // gives up ownership with each call, so the test must not delete them.
            win::SetAppMetaDataContainer(new win::AppMetaDataContainer_t{});
            win::SetAppMetaDataContainer(first.release());
            EXPECT_EQ(win::AppMetaData().ProductName(), L"First");

            auto late = std::make_unique<win::AppMetaDataContainer_t>();
            late->mProductName = L"Late";
            // The instance exists by now, so this container changes nothing that AppMetaData
            // returns.
            win::SetAppMetaDataContainer(late.release());
            EXPECT_EQ(win::AppMetaData().ProductName(), L"First");
            EXPECT_EQ(&win::AppMetaData(), &win::AppMetaData());
        });
}

TEST(AppMetaData, MainBundleIdentifierIsTheApplicationsUntilReplaced)
{
    EXPECT_EQ(win::MainBundleIdentifier(), L"com.orvelt.Kelvane");
    // The replacement holds for the rest of the process, so the first expectation needs a process
    // in which nothing has replaced the identifier before.
    win::MainBundleIdentifier(L"com.orvelt.Other");
    EXPECT_EQ(win::MainBundleIdentifier(), L"com.orvelt.Other");
}
