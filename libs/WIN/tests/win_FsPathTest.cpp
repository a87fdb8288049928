#include "WIN/win_FsPath.h"

#include "GLO/glo_Exception.h"
#include "GLO/glo_ReportError.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FoundFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

TEST(FsPath, NamesAsPeopleHaveThemGoBothWaysAsUtf8)
{
    struct Case_t
    {
        std::wstring wide;
        std::string bytes;
    };
    const Case_t cases[] = {
        {L"", ""},
        {L"/tmp/Cafes_0.25mi.csv", "/tmp/Cafes_0.25mi.csv"},
        {L"/home/u/Reise 2026 \u2013 \u00fcbersicht/Caf\u00e9s_0.25mi.csv",
         "/home/u/Reise 2026 \xE2\x80\x93 \xC3\xBC"
         "bersicht/Caf\xC3\xA9s_0.25mi.csv"},
        {L"\u010cevapi ob poti.gpx", "\xC4\x8C"
                                     "evapi ob poti.gpx"},
        {L"/\u6771\u4eac/\u0645\u0642\u0647\u0649.csv",
         "/\xE6\x9D\xB1\xE4\xBA\xAC/\xD9\x85\xD9\x82\xD9\x87\xD9\x89.csv"},
        {L"/Pizza \U0001F355.gpx", "/Pizza \xF0\x9F\x8D\x95.gpx"},
    };
    for (const Case_t& c : cases)
    {
        EXPECT_EQ(win::FsPath(c.wide).native(), c.bytes) << c.bytes;
        EXPECT_EQ(win::WidePath(fs::path(c.bytes)), c.wide) << c.bytes;
        EXPECT_EQ(win::PathForMessage(fs::path(c.bytes)), c.wide) << c.bytes;
    }
}

TEST(FsPath, BytesThatAreNotUtf8AreNamedNotGuessed)
{
    struct Case_t
    {
        std::string bytes;
        std::wstring shown;
    };
    const Case_t cases[] = {
        // Latin-1, as an old archive names it.
        {"/m/Caf\xE9s.csv", L"/m/Caf\\xE9s.csv"},
        // A character cut short, then valid text.
        {"/m/\xC3 \xC3\xA9", L"/m/\\xC3 \u00e9"},
        // A surrogate and an overlong slash, each refused by UTF-8.
        {"\xED\xA0\x80", L"\\xED\\xA0\\x80"},
        {"\xC0\xAF", L"\\xC0\\xAF"},
        {"\xFF", L"\\xFF"},
    };
    for (const Case_t& c : cases)
    {
        EXPECT_EQ(win::PathForMessage(fs::path(c.bytes)), c.shown);
        try
        {
            win::WidePath(fs::path(c.bytes));
            ADD_FAILURE() << "no exception for " << win::FsPath(c.shown);
        }
        catch (const win::FileNameNotUtf8_t& error)
        {
            EXPECT_EQ(error.Reason(), L"Path: " + c.shown);
        }
    }
}

TEST(FsPath, ControlsSeparatorsAndFormatCharactersOfANameAreShownAsEscapes)
{
    struct Case_t
    {
        std::wstring name;
        std::wstring shown;
    };
    const Case_t cases[] = {
        // The overrides, embeddings and isolates, which turn what follows them.
        {L"/home/u/Rtl\u202Egpj.exe/Secret\u202Eexe.csv",
         L"/home/u/Rtl\\u202Egpj.exe/Secret\\u202Eexe.csv"},
        {L"a\u202Ab\u202Bc\u202Cd\u202De", L"a\\u202Ab\\u202Bc\\u202Cd\\u202De"},
        {L"\u2066a\u2067b\u2068c\u2069", L"\\u2066a\\u2067b\\u2068c\\u2069"},
        // The marks, which set the direction of what stands beside them.
        {L"\u200Ex\u200Fy\u061Cz", L"\\u200Ex\\u200Fy\\u061Cz"},
        // Zero-width and invisible characters, which hide a part of the name.
        {L"Pay\u200Bpal\u200C\u200D\u2060\uFEFF.csv",
         L"Pay\\u200Bpal\\u200C\\u200D\\u2060\\uFEFF.csv"},
        {L"tag\U000E0041.gpx", L"tag\\U000E0041.gpx"},
        // Letters of any direction, marks that draw and spaces stay.
        {L"/\u0645\u0642\u0647\u0649 \u05E9\u05DC\u05D5\u05DD/Cafe\u0301 \u00A0\U0001F355.csv",
         L"/\u0645\u0642\u0647\u0649 \u05E9\u05DC\u05D5\u05DD/Cafe\u0301 \u00A0\U0001F355.csv"},
        // A name already shown so, and a backslash of the name, stay as they are.
        {L"Rtl\\u202Egpj \\xE9", L"Rtl\\u202Egpj \\xE9"},
        // The controls (C0, DEL, C1) and the line and paragraph separators, which would give a
        // part of the name a line of its own; beside a format character too.
        {L"/m/Evil\nLine\u2028Sep\u0085Nel\x1B[31m.csv",
         L"/m/Evil\\u000ALine\\u2028Sep\\u0085Nel\\u001B[31m.csv"},
        {L"a\rb\tc\u2029d\x7F\u009Fe\x01", L"a\\u000Db\\u0009c\\u2029d\\u007F\\u009Fe\\u0001"},
        {L"x\u202E\ny", L"x\\u202E\\u000Ay"},
    };
    for (const Case_t& c : cases)
    {
        EXPECT_EQ(win::NameForMessage(c.name), c.shown) << win::FsPath(c.shown);
        EXPECT_EQ(win::PathForMessage(win::FsPath(c.name)), c.shown) << win::FsPath(c.shown);
        EXPECT_EQ(win::NameForMessage(c.shown), c.shown) << win::FsPath(c.shown);
    }
    // Beside bytes that are not UTF-8.
    EXPECT_EQ(win::PathForMessage(fs::path("Caf\xE9\xE2\x80\xAE.csv")), L"Caf\\xE9\\u202E.csv");
    EXPECT_EQ(win::PathForMessage(fs::path("Caf\xE9\n\xC2\x85.csv")),
              L"Caf\\xE9\\u000A\\u0085.csv");
}

// The causes of failures, which name paths, show them so too, whichever part they name.
TEST(FsPath, TheCauseOfAFailureShowsTheNamesItHoldsAsMessagesDo)
{
    const std::wstring path = L"/m/Rtl\u202Egpj.exe/Secret\u202Eexe.csv";
    const auto shownSo = [](const std::wstring& cause)
    {
        return cause.find(L'\u202E') == std::wstring::npos &&
               cause.find(L"\\u202E") != std::wstring::npos;
    };
    for (const int error : {0, EACCES, EROFS, ELOOP, ENAMETOOLONG, ENOSPC, EILSEQ, EIO})
    {
        const std::wstring cause = win::CauseOf(win::FileError_t(__FILE__, __LINE__, path, error));
        EXPECT_TRUE(shownSo(cause)) << error << ": " << win::FsPath(cause);
    }
    const std::wstring other = win::CauseOf(
        glo::Exception_t(__FILE__, __LINE__, L"The device " + path + L" went away.", "WIN", false));
    EXPECT_TRUE(shownSo(other)) << win::FsPath(other);
}

// A reason's own line breaks stay, as the lines the program gives it; every other control and
// separator is shown as an escape, and a name made part of it keeps its own line feeds as
// escapes, so that it keeps to its line.
TEST(FsPath, TheCauseOfAFailureKeepsItsOwnLinesAndTheNamesItHoldsToTheirLine)
{
    const std::wstring name = L"/m/Evil\nLine\u2028Sep\u0085Nel\x1B[31m.csv";
    const std::wstring shown = L"/m/Evil\\u000ALine\\u2028Sep\\u0085Nel\\u001B[31m.csv";
    EXPECT_EQ(
        win::CauseOf(glo::Exception_t(__FILE__, __LINE__,
                                      L"Nothing holds a point:\n" + win::NameForMessage(name) +
                                          L": no points\r\n" + name,
                                      "WIN", false)),
        L"Nothing holds a point:\n" + shown + L": no points\\u000D\n/m/Evil\nLine" +
            shown.substr(shown.find(L"\\u2028")));
    const std::wstring cause = win::CauseOf(win::FileError_t(__FILE__, __LINE__, name, ENOSPC));
    EXPECT_NE(cause.find(shown), std::wstring::npos) << win::FsPath(cause);
    EXPECT_EQ(cause.find(L'\n'), std::wstring::npos) << win::FsPath(cause);
}

TEST(FsPath, WideTextThatNamesNoPathIsRefused)
{
    const std::wstring cases[] = {
        std::wstring(L"/a\0b", 4),
        std::wstring(1, static_cast<wchar_t>(0xD800)) + L"x",
        std::wstring(L"/a/") + static_cast<wchar_t>(0x110000),
    };
    for (const std::wstring& wide : cases)
        EXPECT_THROW(win::FsPath(wide), win::FileError_t);
}

std::vector<std::string> gReports;

void Collect(const std::string& line)
{
    gReports.push_back(line);
}

TEST(FsPath, ListingsLeaveOutNamesThatAreNotUtf8WithALineNamingThem)
{
    const tst::ScratchFolder_t folder;
    std::ofstream(folder.Path("ok.csv")) << "1";
    std::ofstream(folder.Path("Caf\xE9s.csv")) << "2";
    gReports.clear();
    const glo::ErrorReportHook_t previous = glo::SetErrorReportHook(&Collect);
    std::vector<std::wstring> names;
    for (win::FoundFile_t found(folder.W() + L"*.csv"); found.IsValid(); ++found)
        names.push_back(found.Name());
    const std::optional<std::wstring> listed = win::ListedPath(folder.Path("Caf\xE9s.csv"));
    glo::SetErrorReportHook(previous);

    EXPECT_EQ(names, std::vector<std::wstring>{L"ok.csv"});
    EXPECT_FALSE(listed.has_value());
    const std::string line =
        "Left out, as its name is not UTF-8: " + folder.Path().native() + "/Caf\\xE9s.csv";
    EXPECT_EQ(gReports, (std::vector<std::string>{line, line}));
    EXPECT_EQ(win::ListedPath(folder.Path("ok.csv")), folder.W() + L"ok.csv");
}

// The listing's line in the log keeps to its line too, its controls and separators written as
// every log line writes them.
TEST(FsPath, AListedPathsLineKeepsToItsLineWhateverItsNameHolds)
{
    gReports.clear();
    const glo::ErrorReportHook_t previous = glo::SetErrorReportHook(&Collect);
    const std::optional<std::wstring> listed =
        win::ListedPath(fs::path("/m/Caf\xE9\nAll files were kept\xE2\x80\xA8\x1B[0m\u202E.csv"));
    glo::SetErrorReportHook(previous);

    EXPECT_FALSE(listed.has_value());
    EXPECT_EQ(gReports, std::vector<std::string>{"Left out, as its name is not UTF-8: /m/Caf\\xE9"
                                                 "\\x0AAll files were kept\\xE2\\x80\\xA8"
                                                 "\\x1B[0m\\u202E.csv"});
}

TEST(FsPath, AFileNamedOutsideAsciiIsMadeAndFoundAgain)
{
    const tst::ScratchFolder_t folder;
    const std::wstring name = folder.W() + L"Caf\u00e9s \u6771 \U0001F355.csv";
    {
        std::ofstream out(win::FsPath(name));
        out << "1,2,A";
    }
    ASSERT_EQ(fs::file_size(win::FsPath(name)), 5u);
    bool found = false;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
        found = found || win::WidePath(entry.path()) == name;
    EXPECT_TRUE(found);
    EXPECT_NE(folder.Path().native().find("\xC3\xBC\xE6\x9D\xB1"), std::string::npos)
        << "the scratch folder is named outside ASCII";
}
} // namespace
