// Every test of this program sees its own cache folder, so crash files of death tests land in
// a temporary folder, and no core files are written.
#include "TST/tst_ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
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
        mFolder.emplace();
        setenv("XDG_CACHE_HOME", mFolder->Path().c_str(), 1);
    }

    void TearDown() override { mFolder.reset(); }

private:
    std::optional<tst::ScratchFolder_t> mFolder;
};

[[maybe_unused]] testing::Environment* const gTestCache =
    testing::AddGlobalTestEnvironment(new TestCache_t);
} // namespace
