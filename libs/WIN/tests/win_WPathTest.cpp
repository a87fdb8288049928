/*
 * Checks that a path splits into folder, base and extension that join up again to the original
 * text.
 */
#include "WIN/win_WPath.h"

#include <gtest/gtest.h>

namespace
{
TEST(WPath, SplitsFolderBaseAndExtension)
{
    struct Case_t
    {
        std::wstring path;
        std::wstring folder;
        std::wstring base;
        std::wstring extension;
    };
    // Only the last dot after the last slash splits: "b.c.d" gives "b.c" and ".d", while the dot
    // in "/x.y/name" is ignored. A leading dot makes the whole name an extension, and a final dot
    // is an extension by itself.
    const Case_t cases[] = {
        {L"/a/b.c.d", L"/a/", L"b.c", L".d"},
        {L"/a/", L"/a/", L"", L""},
        {L".hidden", L"", L"", L".hidden"},
        {L"name", L"", L"name", L""},
        {L"/x.y/name", L"/x.y/", L"name", L""},
        {L"name.", L"", L"name", L"."},
        {L"/", L"/", L"", L""},
        {L"", L"", L"", L""},
        {L"/M\u00fcnchen/\U0001F600.gp\u00e9", L"/M\u00fcnchen/", L"\U0001F600", L".gp\u00e9"},
    };
    for (const Case_t& c : cases)
    {
        const win::WPath_t path(c.path);
        EXPECT_EQ(path.Folder(), c.folder) << c.path;
        EXPECT_EQ(path.Base(), c.base) << c.path;
        EXPECT_EQ(path.Extension(), c.extension) << c.path;
        EXPECT_EQ(path.BaseExtension(), c.base + c.extension) << c.path;
        EXPECT_EQ(path.Full(), c.path);
    }
}
} // namespace
