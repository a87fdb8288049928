#pragma once
// The settings the adventure tests read, fixed before the first test: the test tree's HOME
// and XDG folders (units, waypoint preferences, caches), the time zone UTC, the locale en_US
// and the application's debug log on. Dates are compared with the same formatter, not with
// literal month names.

#include "WIN/tests/win_TestTree.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_Registry.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace adv::test
{
class PinnedSettings_t : public ::testing::Environment
{
public:
    void SetUp() override
    {
        win::test::TestTree();
        setenv("TZ", "UTC", 1);
        setenv("LC_ALL", "en_US.UTF-8", 1);
        tzset();
        win::Registry().mShowDebug.Set(true);
        win::Registry().mShowDebug.Flush();
    }
};

inline const auto* const gcPinnedSettings =
    ::testing::AddGlobalTestEnvironment(new PinnedSettings_t);

// What the application's debug log received since the mark was made. A test reading it
// skips when the log was made before the setting was on.
class LogTail_t
{
public:
    LogTail_t() : mMark(Size()) {}
    std::string Text() const
    {
        std::ifstream file(win::FsPath(win::DebugServer().Path()), std::ios::binary);
        file.seekg(static_cast<std::streamoff>(mMark));
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // How often the text occurs in what was received.
    std::size_t Count(const std::string& part) const
    {
        const std::string text = Text();
        std::size_t count = 0;
        for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

private:
    static std::uintmax_t Size()
    {
        std::error_code error;
        const std::uintmax_t size =
            std::filesystem::file_size(win::FsPath(win::DebugServer().Path()), error);
        return error ? 0 : size;
    }
    std::uintmax_t mMark;
};
} // namespace adv::test
