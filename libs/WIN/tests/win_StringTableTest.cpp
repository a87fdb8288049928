/*
 * Pins down the string table format, one entry per line with a tab between key and text, first on
 * wide text and then through real files, where unusable input gives an empty table instead of an
 * error.
 */
#include "WIN/win_StringTable.h"

#include "WIN/tests/win_TestResources.h"

#include <gtest/gtest.h>

TEST(StringTable, ParsesKeysTextsAndEscapes)
{
    // The real tab splits the line before escapes are resolved, so the escaped tab after "Umbruch"
    // stays in the text. An unknown escape such as \x keeps its backslash, and the later of two
    // equal keys wins.
    const win::StringTable_t table =
        win::ParseStringTable(L"\uFEFF# comment\n"
                              L"\n"
                              L"Turn right onto %1$@\tRechts abbiegen auf %1$@\r\n"
                              L"Line\\nbreak\tZeilen\\nUmbruch\\tmit Tab und \\\\ und \\x\n"
                              L"no tab here\n"
                              L"twice\tfirst\n"
                              L"twice\tsecond\n"
                              L"empty\t\n"
                              L"last\twithout line end");
    const win::StringTable_t expected{
        {L"Turn right onto %1$@", L"Rechts abbiegen auf %1$@"},
        {L"Line\nbreak", L"Zeilen\nUmbruch\tmit Tab und \\ und \\x"},
        {L"twice", L"second"},
        {L"empty", L""},
        {L"last", L"without line end"},
    };
    EXPECT_EQ(table, expected);
}

TEST(StringTable, ReadsUtf8FilesAndIgnoresBadOnes)
{
    const win::test::TestResources_t resources("C");
    // The literal is split because a hex escape takes every hex digit after it: "\x9fe" would be
    // read as one character.
    resources.Write("good.txt", "Stra\xc3\x9f"
                                "e\t\xe2\x86\x92\n");
    resources.Write("bad.txt", "key\t\xff\xfe\n");
    EXPECT_EQ(win::ReadStringTable(resources.Folder() / "good.txt"),
              (win::StringTable_t{{L"Stra\u00dfe", L"\u2192"}}));
    EXPECT_TRUE(win::ReadStringTable(resources.Folder() / "bad.txt").empty());
    EXPECT_TRUE(win::ReadStringTable(resources.Folder() / "missing.txt").empty());
    EXPECT_TRUE(win::ReadStringTable(resources.Folder()).empty());
}
