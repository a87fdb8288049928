#include "ZIP/zip_EntryPath.h"

#include "GLO/glo_String.h"
#include "ZIP/zip_Exception.h"

#include <gtest/gtest.h>

namespace zip
{
namespace
{
TEST(EntryPathTest, NamesResolveBelowTheOutputFolder)
{
    const struct
    {
        const wchar_t* mName;
        bool mDecode;
        const wchar_t* mPath;
    } cases[] = {
        {L"images/x%20y.png", true, L"/out/images/x y.png"},
        {L"images/x%20y.png", false, L"/out/images/x%20y.png"},
        {L"a%20b/x+y.txt", true, L"/out/a%20b/x y.txt"},
        {L"dir\\file.txt", false, L"/out/dir/file.txt"},
        {L"dir/", true, L"/out/dir/"},
        {L"/out/inner/x.txt", false, L"/out/inner/x.txt"},
        {L"caf%C3%A9.txt", true, L"/out/café.txt"},
        // Names outside ASCII that the archive holds as they are decode to themselves.
        {L"caf\u00e9+1.txt", true, L"/out/caf\u00e9 1.txt"},
        {L"\u6771\u4eac/\u5730\u56f3%201.png", true, L"/out/\u6771\u4eac/\u5730\u56f3 1.png"},
        {L"Topo \u00d6sterreich.img", true, L"/out/Topo \u00d6sterreich.img"},
        {L"a%zzb.txt", false, L"/out/a%zzb.txt"},
    };
    for (const auto& c : cases)
        for (const wchar_t* folder : {L"/out", L"/out/", L"/out\\"})
            EXPECT_EQ(JoinEntryPath(folder, ResolveEntryName(c.mName, folder, c.mDecode)), c.mPath)
                << glo::Utf8(c.mName) << " in " << glo::Utf8(folder);
}

TEST(EntryPathTest, NamesLeadingOutAreRefused)
{
    const struct
    {
        const wchar_t* mName;
        bool mDecode;
    } cases[] = {
        {L"../x.txt", false},   {L"/etc/x", false}, {L"a/../../x", false}, {L"a\\..\\..\\x", false},
        {L"..%2F..%2Fx", true}, {L"a%00b", true},   {L"a%2fb", true},      {L"..", false},
        {L"a//b.txt", false},   {L"./x", false},    {L"/out2/x", false},   {L"%2E%2E", true},
        {L"bad%FF", true},      {L"", false},       {L"/", false},         {L"x%5C..%5Cy", true},
    };
    for (const auto& c : cases)
        EXPECT_THROW(ResolveEntryName(c.mName, L"/out", c.mDecode), InvalidZipFileFormatException_t)
            << glo::Utf8(c.mName);
}

TEST(EntryPathTest, NamesThatDoNotDecodeAreRefusedWhole)
{
    // Never cut: "a%zzb.txt" and "a%zzc.txt" would both land on "a".
    for (const wchar_t* name :
         {L"a%zzb.txt", L"a%0Gb.txt", L"a%Azb.txt", L"a.txt%", L"a.txt%4", L"a%0Ab.txt",
          L"a%0D.txt", L"a%09b.txt", L"a%7F.txt", L"a%C2%85.txt", L"caf%E9.txt", L"a%ED%A0%80b"})
        EXPECT_THROW(ResolveEntryName(name, L"/out", true), InvalidZipFileFormatException_t)
            << glo::Utf8(name);
}
// A control character in any part of the name, a folder's or the file's, is refused whether
// the file name is decoded or not, as a decoded control in the file name is.
TEST(EntryPathTest, AControlInAnyPartOfTheNameIsRefusedDecodedOrNot)
{
    for (const std::wstring& control :
         {std::wstring(1, L'\n'), std::wstring(1, L'\r'), std::wstring(1, L'\t'),
          std::wstring(1, L'\x01'), std::wstring(1, L'\x1B'), std::wstring(1, L'\x7F'),
          std::wstring(1, L'\u0085'), std::wstring(1, L'\u009F')})
        for (const std::wstring& name :
             {L"d" + control + L"ir/x.txt", L"a/b" + control + L"/x.txt", L"d" + control + L"ir/",
              L"x" + control + L".txt", L"dir\\" + control + L"\\x.txt"})
            for (const bool decode : {true, false})
                EXPECT_THROW(ResolveEntryName(name, L"/out", decode),
                             InvalidZipFileFormatException_t)
                    << glo::Utf8(name) << (decode ? " decoded" : "");
    // Next to them, letters past C1 and a folder part that holds a percent escape stay.
    EXPECT_EQ(JoinEntryPath(L"/out", ResolveEntryName(L"\u00A0\u00C0/%0A/x.txt", L"/out", true)),
              L"/out/\u00A0\u00C0/%0A/x.txt");
}
} // namespace
} // namespace zip
