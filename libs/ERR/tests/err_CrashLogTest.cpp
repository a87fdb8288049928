/*
 * Exercises the path of a crash log from the crash folder to the report file. Detection picks the
 * newest log of this application and names it in a marker file; conversion then reads the marker,
 * finds the log it names and writes its text into the XML report, so it needs a detection or a
 * hand-written marker first. The marker also keeps a crash from being offered twice. Later tests
 * cover the cleaning of log bytes into text, the list of installed products, and the modes of
 * report files and folders.
 */
#include "ERR/err_CrashLog.h"
#include "ERR/err_ReportFile.h"
#include "ERR/err_SchemaNamespace.h"
#include "ERR/tests/err_TestEnvironment.h"

#include "WIN/win_Encoding.h"
#include "WIN/win_FileException.h"

#include "GLO/glo_String.h"

#include "XML/xml_XercesString.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace
{
using err::test::Sandbox_t;

class CrashLog : public testing::Test
{
protected:
    // A crash log of the given name whose modification time is the given second.
    std::wstring Crash(const std::string& name, long seconds, const std::string& text = "log")
    {
        const std::wstring path = sandbox.Folder().Write(sandbox.CrashFolder() + name, text);
        // Set by hand because the newest log is chosen by this time, and files written in quick
        // succession could otherwise tie.
        const timespec times[2] = {{seconds, 0}, {seconds, 0}};
        EXPECT_EQ(utimensat(AT_FDCWD, sandbox.Folder().Path(sandbox.CrashFolder() + name).c_str(),
                            times, 0),
                  0);
        return path;
    }
    std::string Marker() const { return sandbox.Folder().Read(sandbox.Marker()); }
    bool HasMarker() const
    {
        return std::filesystem::exists(sandbox.Folder().Path(sandbox.Marker()));
    }

    Sandbox_t sandbox;
};

TEST_F(CrashLog, OffersEachNewCrashOnce)
{
    EXPECT_FALSE(err::DetectCrashLogAtStart());
    EXPECT_FALSE(HasMarker());

    // Both are newer than the logs written next, so the later choice of the log from second 2000
    // shows again that they are passed over.
    Crash("Other_1.crash", 3000);
    Crash("Kelvane_1.txt", 3000);
    EXPECT_FALSE(err::DetectCrashLogAtStart()) << "only this application's crash logs count";
    EXPECT_FALSE(HasMarker());

    Crash("kelvane_1.crash", 1000);
    Crash("KELVANE_2.Crash", 2000);
    EXPECT_TRUE(err::DetectCrashLogAtStart());
    EXPECT_EQ(Marker(), "KELVANE_2.Crash");
    // The marker now names the newest log, so nothing new is left to offer; the older log is not
    // offered either.
    EXPECT_FALSE(err::DetectCrashLogAtStart());

    Crash("Kelvane_3.crash", 5000);
    EXPECT_TRUE(err::DetectCrashLogAtStart());
    EXPECT_EQ(Marker(), "Kelvane_3.crash");

    // Report later forgets it, so the next start offers it again.
    err::DeleteExistingCrashLog(L"Kelvane");
    // Only the marker goes; the log must stay, as the next detection finds it again.
    EXPECT_FALSE(HasMarker());
    EXPECT_TRUE(err::DetectCrashLogAtStart());
    EXPECT_EQ(Marker(), "Kelvane_3.crash");
}

TEST_F(CrashLog, TakesOverTheMarkerOfItsEarlierPlace)
{
    Crash("Kelvane_1.crash", 1000);
    // Without the move, the log would count as new and the call below would return true.
    sandbox.Folder().Write("data/Orvelt/Kelvane/KelvaneCrash.log", "Kelvane_1.crash");
    EXPECT_FALSE(err::DetectCrashLogAtStart()) << "the moved marker names the crash already";
    EXPECT_EQ(Marker(), "Kelvane_1.crash");
    EXPECT_FALSE(
        std::filesystem::exists(sandbox.Folder().Path("data/Orvelt/Kelvane/KelvaneCrash.log")));

    // Both places now hold a marker. If this one won, its name would differ from the newest log
    // and the call would return true; it is dropped and its file removed all the same.
    sandbox.Folder().Write("data/Orvelt/Kelvane/KelvaneCrash.log", "Kelvane_0.crash");
    EXPECT_FALSE(err::DetectCrashLogAtStart()) << "the marker in place wins";
    EXPECT_EQ(Marker(), "Kelvane_1.crash");
    EXPECT_FALSE(
        std::filesystem::exists(sandbox.Folder().Path("data/Orvelt/Kelvane/KelvaneCrash.log")));
}

TEST_F(CrashLog, MarkerTextsNameOnlyCrashLogsInTheFolder)
{
    const std::wstring folder = sandbox.Folder().W(sandbox.CrashFolder());
    Crash("Kelvane_1.crash", 1000);
    Crash("Kelvane_2.CRASH", 1000);
    sandbox.Folder().Write("secret.crash", "outside");
    sandbox.Folder().Write(sandbox.CrashFolder() + "notes.txt", "not a crash log");
    // A folder and a link carry the right extension, so they are refused for what they are and not
    // for their names.
    std::filesystem::create_directories(sandbox.Folder().Path(sandbox.CrashFolder() + "d.crash"));
    std::filesystem::create_symlink(sandbox.Folder().Path("secret.crash"),
                                    sandbox.Folder().Path(sandbox.CrashFolder() + "link.crash"));

    EXPECT_EQ(err::CrashLogPath(folder, L"Kelvane_1.crash").Value(), folder + L"Kelvane_1.crash");
    EXPECT_TRUE(err::CrashLogPath(folder, L"Kelvane_2.CRASH").IsKnown());
    // The lengths 18 and 16 keep the null inside the string. Without them the first would end at
    // the null and become Kelvane_1.crash, a name that is accepted.
    for (const std::wstring& text : std::vector<std::wstring>{
             L"", L".", L"..", L".crash", L"../../secret.crash", L"../secret.crash", L"/etc/passwd",
             L"sub/Kelvane_1.crash", L"notes.txt", L"d.crash", L"link.crash", L"missing.crash",
             std::wstring(L"Kelvane_1.crash\0.x", 18), std::wstring(L"Kelvane_1\0.crash", 16)})
        EXPECT_FALSE(err::CrashLogPath(folder, text).IsKnown()) << testing::PrintToString(text);
    EXPECT_FALSE(err::CrashLogPath(L"", L"Kelvane_1.crash").IsKnown());
}

TEST_F(CrashLog, ConvertsTheNoticedCrashIntoTheReport)
{
    // Valid UTF-8 passes through, while the control byte 01 and the stray byte FF each become
    // U+FFFD, written as EF BF BD in the report.
    Crash("Kelvane_1.crash", 1000, "Signal: 11\n\xC3\xA9t\x01 /home/M\xC3\xBCller \xFF\n");
    ASSERT_TRUE(err::DetectCrashLogAtStart());
    ASSERT_TRUE(err::CrashLogToXmlConverter(L"006-B0001-00", L"Kelvane", L"2.3.4.5", L"", 0,
                                            L"me@example.org", L"it crashed"));
    const std::wstring uri = xml::XercesToWide(err::SchemaNamespace(L""));
    EXPECT_EQ(sandbox.Folder().Read(sandbox.Report()),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
              "<ErrorReport xmlns=\"" +
                  std::string(uri.begin(), uri.end()) +
                  "/xmlschemas/ApplicationErrors/v1\">\n"
                  "\n"
                  "  <Error>\n"
                  "    <Exception>\n"
                  "      <SourceCodeLocation>\n"
                  "        <SourceFileName></SourceFileName>\n"
                  "        <SourceFileLine>0</SourceFileLine>\n"
                  "      </SourceCodeLocation>\n"
                  "      <Extra>Signal: 11\n"
                  "\xC3\xA9t\xEF\xBF\xBD /home/M\xC3\xBCller \xEF\xBF\xBD\n"
                  "</Extra>\n"
                  "    </Exception>\n"
                  "    <Application>\n"
                  "      <Name>Kelvane</Name>\n"
                  "      <Build>\n"
                  "        <Version>\n"
                  "          <VersionMajor>2</VersionMajor>\n"
                  "          <VersionMinor>3</VersionMinor>\n"
                  "          <BuildMajor>4</BuildMajor>\n"
                  "          <BuildMinor>5</BuildMinor>\n"
                  "        </Version>\n"
                  "        <Type>Release</Type>\n"
                  "        <Time>Jan  2 2026, 10:11:12</Time>\n"
                  "        <Builder>builder</Builder>\n"
                  "      </Build>\n"
                  "      <LanguageID>1033</LanguageID>\n"
                  "      <PartNumber>006-B0001-00</PartNumber>\n"
                  "    </Application>\n"
                  "    <Computer>\n"
                  "      <OperatingSystem>Linux 6.1.0</OperatingSystem>\n"
                  "      <Processor>x86_64 CPU</Processor>\n"
                  "      <RamSize>16384</RamSize>\n"
                  "    </Computer>\n"
                  "    <Time>2026-01-02T03:04:05Z</Time>\n"
                  "    <UserEmail>me@example.org</UserEmail>\n"
                  "    <UserDescription>it crashed</UserDescription>\n"
                  "  </Error>\n"
                  "\n"
                  "</ErrorReport>\n");
}

TEST_F(CrashLog, WritesNothingWithoutAReadableCrashLog)
{
    // No marker; a marker naming a vanished log; a marker leading out of the folder.
    EXPECT_FALSE(err::CrashLogToXmlConverter(L"006-B0001-00", L"K", L"1.0.0.0", L"", 0, L"", L""));
    sandbox.Folder().Write(sandbox.Marker(), "Kelvane_9.crash");
    EXPECT_FALSE(err::CrashLogToXmlConverter(L"006-B0001-00", L"K", L"1.0.0.0", L"", 0, L"", L""));
    sandbox.Folder().Write("secret.crash", "outside");
    // This file exists and has the right extension; it is refused because the path leaves the
    // folder.
    sandbox.Folder().Write(sandbox.Marker(), "../../secret.crash");
    EXPECT_FALSE(err::CrashLogToXmlConverter(L"006-B0001-00", L"K", L"1.0.0.0", L"", 0, L"", L""));
    // A refused conversion must not leave a report, because the mere presence of one changes the
    // kind of the next.
    EXPECT_FALSE(std::filesystem::exists(sandbox.Folder().Path(sandbox.Report())));
}

TEST_F(CrashLog, AnExistingReportFileMeansAnExceptionReport)
{
    Crash("Kelvane_1.crash", 1000, "the crash log");
    ASSERT_TRUE(err::DetectCrashLogAtStart());
    sandbox.Folder().Write(sandbox.Report(), "old contents");

    // With no kind given, the source place is reported and the noticed log is left out, so there
    // is no Extra. The path src/Step.cpp becomes STEP.CPP, and the empty address and description
    // leave no elements.
    ASSERT_TRUE(err::CrashLogToXmlConverter(L"006-B0001-00", L"K", L"1.0.0.0", L"src/Step.cpp", 42,
                                            L"", L""));
    const std::wstring uri = xml::XercesToWide(err::SchemaNamespace(L""));
    std::string report = sandbox.Folder().Read(sandbox.Report());
    EXPECT_EQ(report, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
                      "<ErrorReport xmlns=\"" +
                          std::string(uri.begin(), uri.end()) +
                          "/xmlschemas/ApplicationErrors/v1\">\n"
                          "\n"
                          "  <Error>\n"
                          "    <Exception>\n"
                          "      <SourceCodeLocation>\n"
                          "        <SourceFileName>STEP.CPP</SourceFileName>\n"
                          "        <SourceFileLine>42</SourceFileLine>\n"
                          "      </SourceCodeLocation>\n"
                          "    </Exception>\n"
                          "    <Application>\n"
                          "      <Name>K</Name>\n"
                          "      <Build>\n"
                          "        <Version>\n"
                          "          <VersionMajor>1</VersionMajor>\n"
                          "          <VersionMinor>0</VersionMinor>\n"
                          "          <BuildMajor>0</BuildMajor>\n"
                          "          <BuildMinor>0</BuildMinor>\n"
                          "        </Version>\n"
                          "        <Type>Release</Type>\n"
                          "        <Time>Jan  2 2026, 10:11:12</Time>\n"
                          "        <Builder>builder</Builder>\n"
                          "      </Build>\n"
                          "      <LanguageID>1033</LanguageID>\n"
                          "      <PartNumber>006-B0001-00</PartNumber>\n"
                          "    </Application>\n"
                          "    <Computer>\n"
                          "      <OperatingSystem>Linux 6.1.0</OperatingSystem>\n"
                          "      <Processor>x86_64 CPU</Processor>\n"
                          "      <RamSize>16384</RamSize>\n"
                          "    </Computer>\n"
                          "    <Time>2026-01-02T03:04:05Z</Time>\n"
                          "  </Error>\n"
                          "\n"
                          "</ErrorReport>\n");

    // A report kind given outright wins over a report file left behind.
    ASSERT_TRUE(err::CrashLogToXmlConverter(L"006-B0001-00", L"K", L"1.0.0.0", L"", 0, L"", L"",
                                            err::eReportKindCrash));
    report = sandbox.Folder().Read(sandbox.Report());
    // The report from the step above still exists here, so only the explicit kind can bring the
    // log's text back.
    EXPECT_NE(report.find("<Extra>the crash log</Extra>"), std::string::npos) << report;

    EXPECT_THROW(
        err::CrashLogToXmlConverter(L"not a part number", L"K", L"1.0.0.0", L"a.cpp", 1, L"", L""),
        glo::OutOfRange_t);
}

TEST(CrashLogText, ShowsUtf8AsItIsAndReplacesWhatIsNotText)
{
    // Replacements count decoded characters where the bytes are well formed: the pair C2 85 is one
    // control character, so the five bytes of that row give four U+FFFD. Bytes that do not decode
    // give one each, so the three of ED A0 80 give three.
    const struct
    {
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {"M\xC3\xBCller \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80",
         L"M\u00fcller \u6771\u4eac \U0001F600"},
        {"a\tb\r\nc", L"a\tb\r\nc"},
        // Control characters, C0, DEL and C1.
        {std::string("\x00\x01\x7F\xC2\x85", 5) + "x", L"\uFFFD\uFFFD\uFFFD\uFFFDx"},
        // Latin-1, a character cut short, a surrogate, an overlong form: each byte.
        {"Caf\xE9", L"Caf\uFFFD"},
        {"\xC3 \xE6\x9D", L"\uFFFD \uFFFD\uFFFD"},
        {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
        {"\xC0\xAF", L"\uFFFD\uFFFD"},
        // The two that XML cannot carry.
        {"\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD", L"\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(err::CrashLogText(c.bytes), c.text) << c.bytes;
}

TEST(ProductsString, ListsProductsWithTheMakersNotices)
{
    // Holds only while no provider is set, and a provider outlives the test that sets it.
    EXPECT_EQ(err::ProductsString(), L"None");
    err::SetProductsProvider(
        []
        {
            return std::vector<err::InstalledProduct_t>{
                {L"City Maps",
                 {L"(c) orvelt Ltd", L"Other data", L"(c) 2020 Orvelt", L"(c) orvelt Ltd"}},
                {L"Topo", {}}};
        });
    // Notices naming the maker, in any case, are kept once each and sorted, so the one with 2020
    // comes before the one given first. A product without notices stands alone, with no dashes.
    EXPECT_EQ(err::ProductsString(), L"City Maps -- (c) 2020 Orvelt -- (c) orvelt Ltd\n\rTopo");
    // An exception from the provider does not reach the caller; a fixed text stands in for the
    // list.
    err::SetProductsProvider([]() -> std::vector<err::InstalledProduct_t>
                             { throw win::FileNotFound_t(__FILE__, __LINE__, L"/maps/x"); });
    EXPECT_EQ(err::ProductsString(), L"None specified by application");
    // Clears the provider so that later tests in this process see none.
    err::SetProductsProvider({});
    EXPECT_EQ(err::ProductsString(), L"None");
}
} // namespace

namespace
{
// lstat looks at a link itself and not at its target. The mask drops the file type and keeps the
// permission, set-id and sticky bits. A failed call leaves the zeroed status, so the mode reads as
// 0.
mode_t ModeOf(const std::string& path)
{
    struct stat status = {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// The usual umask while it lives.
class Umask_t
{
public:
    // umask sets the new value and hands back the old in one call. Under 022 a file asked for with
    // 0666 would come out as 0644, so a mode of 0600 must have been asked for.
    Umask_t() : mPrevious(umask(022)) {}
    // The umask belongs to the whole process, so it must be put back for later tests.
    ~Umask_t() { umask(mPrevious); }
    Umask_t(const Umask_t&) = delete;
    Umask_t& operator=(const Umask_t&) = delete;

private:
    mode_t mPrevious;
};

TEST_F(CrashLog, TheReportIsTheOwnersAloneAndALinkInItsPlaceIsNotFollowed)
{
    const Umask_t umask022;
    Crash("Kelvane_1.crash", 1000, "the crash log");
    ASSERT_TRUE(err::DetectCrashLogAtStart());
    ASSERT_TRUE(err::CrashLogToXmlConverter(L"006-B0001-00", L"K", L"1.0.0.0", L"", 0,
                                            L"me@example.org", L"", err::eReportKindCrash));
    const std::string report = sandbox.Folder().Path(sandbox.Report());
    EXPECT_EQ(ModeOf(report), 0600u);
    EXPECT_EQ(ModeOf(std::filesystem::path(report).parent_path()), 0700u);
    EXPECT_EQ(ModeOf(std::filesystem::path(report).parent_path().parent_path()), 0700u);

    // A link planted at the report's place is neither followed nor replaced.
    const std::string elsewhere = sandbox.Folder().Path("elsewhere.xml");
    sandbox.Folder().Write("elsewhere.xml", "untouched");
    std::filesystem::remove(report);
    std::filesystem::create_symlink(elsewhere, report);
    // The explicit kind keeps the outcome from depending on whether the link counts as an existing
    // report.
    EXPECT_THROW(err::CrashLogToXmlConverter(L"006-B0001-00", L"K", L"1.0.0.0", L"", 0, L"", L"",
                                             err::eReportKindCrash),
                 win::FileError_t);
    EXPECT_EQ(sandbox.Folder().Read("elsewhere.xml"), "untouched");
    EXPECT_TRUE(std::filesystem::is_symlink(report));
}

TEST(PrivateFolder, MissingFoldersAre0700AndALinkIsRefused)
{
    const Umask_t umask022;
    const tst::ScratchFolder_t folder;
    const std::string deep = folder.Path("a/b/c");
    err::MakePrivateFolder(glo::wstring(deep + "/", win::Utf8Encoding()));
    for (const char* part : {"a", "a/b", "a/b/c"})
        EXPECT_EQ(ModeOf(folder.Path(part)), 0700u) << part;
    err::MakePrivateFolder(glo::wstring(deep, win::Utf8Encoding()));

    // The target is a proper folder with mode 0700, so only the link itself can be the reason for
    // the refusal.
    std::filesystem::create_symlink(deep, folder.Path("link"));
    EXPECT_THROW(err::MakePrivateFolder(glo::wstring(folder.Path("link"), win::Utf8Encoding())),
                 win::FileError_t);
    // A plain file stands where a parent folder is needed, so nothing can be made below it.
    folder.Write("file", "x");
    EXPECT_THROW(err::MakePrivateFolder(glo::wstring(folder.Path("file/sub"), win::Utf8Encoding())),
                 win::FileError_t);
}
} // namespace
