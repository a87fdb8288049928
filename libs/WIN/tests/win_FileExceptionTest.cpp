#include "WIN/win_FileException.h"

#include <gtest/gtest.h>

namespace
{
TEST(FileException, EachNamesWhatFailedWithItsPlace)
{
    const win::FileWriteProtectError_t protect("folder.cpp", 3, L"/Volumes/\u00c9/x");
    const win::FileNotFound_t missing("reader.cpp", 7, L"/a/\u00e9.gpx");
    const win::InsufficientDiskSpace_t full("copy.cpp", 9, 5'000'000'000ull);
    EXPECT_EQ(missing.Path(), L"/a/\u00e9.gpx");
    EXPECT_EQ(full.BytesNeeded(), 5'000'000'000ull);

    const struct
    {
        const glo::Exception_t& exception;
        const char* what;
        const char* file;
        std::uint16_t line;
    } cases[] = {
        {protect, "Path: /Volumes/\xc9/x", "folder.cpp", 3},
        {missing, "/a/\xe9.gpx", "reader.cpp", 7},
        {full, "Not enough disk space: 5000000000 bytes needed", "copy.cpp", 9},
    };
    for (const auto& c : cases)
    {
        EXPECT_STREQ(c.exception.what(), c.what);
        EXPECT_EQ(c.exception.File(), c.file) << c.what;
        EXPECT_EQ(c.exception.Line(), c.line) << c.what;
    }
}
} // namespace
