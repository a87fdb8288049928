#include "OCS/tests/ocs_TestSupport.h"

#include "WIN/tests/win_TestTree.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace ocs::test
{
namespace
{
// The debug log is on when the setting is on before the log is first used: every test of the
// program writes its protocol lines, so that the tests can look for what must not be there.
class DebugLogOn_t : public ::testing::Environment
{
public:
    void SetUp() override
    {
        win::test::TestTree();
        win::Registry().mShowDebug.Set(true);
        win::Registry().mShowDebug.Flush();
    }
};
const auto* const gcOcsDebugLogOn = ::testing::AddGlobalTestEnvironment(new DebugLogOn_t);
} // namespace

std::string DebugLog()
{
    std::ifstream file(std::filesystem::path(win::DebugServer().Path()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string Hex(const std::string& bytes)
{
    static constexpr char scDigits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (!text.empty())
            text += ' ';
        text += scDigits[byte >> 4];
        text += scDigits[byte & 15];
    }
    return text;
}
} // namespace ocs::test
