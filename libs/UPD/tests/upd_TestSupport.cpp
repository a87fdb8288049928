#include "UPD/tests/upd_TestSupport.h"

#include "WIN/tests/win_TestTree.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegistryUtils.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace upd::test
{
namespace
{
std::atomic<bool> gRelease{false};

bool ReadFlag(const std::string& key)
{
    return key == "AppTestReleaseBuild" && gRelease.load();
}

class Environment_t : public ::testing::Environment
{
public:
    void SetUp() override
    {
        win::test::TestTree();
        auto* application = new win::AppMetaDataContainer_t{};
        application->mProductName = L"Kelvane";
        application->mVersion = win::Version_t(L"2.5.0.0");
        application->mPartNumber = gcPartNumber;
        application->mBuildType = L"Beta";
        application->mBuildUserId = L"SQA";
        win::SetAppMetaDataContainer(application);
        // The tests' update server is on this machine. The network settings are read once, on
        // first use, which may come in any test.
        const win::RegKey_t& machine = win::OrveltLocalMachineKey();
        win::RegistryUtils::SetRegistryValue(machine.Hive(), machine.Path(), L"UpdateWebServer",
                                             std::wstring(L"127.0.0.1"));
    }
};

[[maybe_unused]] const ::testing::Environment* const gEnvironment =
    ::testing::AddGlobalTestEnvironment(new Environment_t);
} // namespace

void ReleaseBuild(bool release)
{
    // Again each time: the settings store installs its own reader when first used.
    win::SetUserDefaultFlagReader(&ReadFlag);
    gRelease = release;
}
} // namespace upd::test
