#include "WIN/win_FileException.h"

#include <gtest/gtest.h>

namespace
{
TEST(FileException, FileErrorsNameThePathInTheirReason)
{
    try
    {
        throw win::FileWriteProtectError_t("folder.cpp", 3, L"/Volumes/\u00c9/x");
    }
    catch (const win::Error_t& e)
    {
        EXPECT_NE(dynamic_cast<const win::FileError_t*>(&e), nullptr);
        EXPECT_EQ(e.Reason(), L"Path: /Volumes/\u00c9/x");
        EXPECT_EQ(e.File(), "folder.cpp");
        EXPECT_EQ(e.Line(), 3);
    }
}

TEST(FileException, FileNotFoundHasThePathAsItsReason)
{
    const win::FileNotFound_t e("reader.cpp", 7, L"/a/\u00e9.gpx");
    EXPECT_EQ(e.Reason(), L"/a/\u00e9.gpx");
    EXPECT_EQ(e.Path(), L"/a/\u00e9.gpx");
    EXPECT_EQ(e.File(), "reader.cpp");
    EXPECT_EQ(e.Line(), 7);
}

TEST(FileException, InsufficientDiskSpaceCarriesTheBytesNeeded)
{
    const win::InsufficientDiskSpace_t e("copy.cpp", 9, 5'000'000'000ull);
    EXPECT_EQ(e.BytesNeeded(), 5'000'000'000ull);
    EXPECT_EQ(e.Reason(), L"");
}
} // namespace
