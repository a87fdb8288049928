// Every test of this program sees its own cache folder, so crash files of death tests land in
// a temporary folder, and no core files are written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>

namespace
{
class TestCache_t : public testing::Environment
{
public:
    void SetUp() override
    {
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "glo_tests.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mFolder = pattern;
        setenv("XDG_CACHE_HOME", mFolder.c_str(), 1);
    }

    void TearDown() override { std::filesystem::remove_all(mFolder); }

private:
    std::filesystem::path mFolder;
};

[[maybe_unused]] testing::Environment* const gTestCache =
    testing::AddGlobalTestEnvironment(new TestCache_t);
} // namespace
