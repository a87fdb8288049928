/*
 * Checks the error record by its two renderings, the XML report and the text shown to the user. A
 * record takes its facts from the process-wide report environment when it is built or set, so a
 * sandbox with fixed facts must stand before the record. The XML is compared as literal text with
 * the schema host filled in, and the user text is split into lines and checked by index.
 */
#include "ERR/err_ClientError.h"
#include "ERR/err_SchemaNamespace.h"
#include "ERR/tests/err_TestEnvironment.h"

#include "XML/xml_XercesString.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <vector>

namespace
{
using err::ClientError_t;
using err::test::Facts;
using err::test::FixedEnvironment;
using err::test::Sandbox_t;

// The text with "@HOST@" replaced by the schema host of the build.
std::string WithHost(std::string text)
{
    // An empty path leaves the bare host. The copy below narrows it character by character, which
    // holds only for an ASCII host.
    const std::wstring uri = xml::XercesToWide(err::SchemaNamespace(L""));
    const std::string host(uri.begin(), uri.end());
    // Each search starts again at the front, so this ends only because the host does not itself
    // contain the placeholder, whose length is the 6.
    for (std::size_t at = text.find("@HOST@"); at != std::string::npos; at = text.find("@HOST@"))
        text.replace(at, 6, host);
    return text;
}

// A closing newline adds no line and an empty text gives none, but a leading newline gives an
// empty first line: "\nA\n" becomes "" and "A".
std::vector<std::wstring> Lines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    std::wistringstream stream(text);
    for (std::wstring line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

TEST(ClientError, WritesTheWholeReportInSchemaOrder)
{
    Sandbox_t sandbox;
    const std::wstring attached = sandbox.Folder().Write("log.txt", "abc");
    // Each attachment is a description and a path. The second path does not exist, and neither
    // rendering mentions it.
    ClientError_t record("/src/app/AppController.mm", 176, L"extra <text>", "SUB",
                         {{L"the log", attached}, {L"gone", sandbox.Folder().W("missing.txt")}});
    record.UserEmail(glo::Optional_t<std::wstring>(L"user@example.org"));
    record.UserDescription(glo::Optional_t<std::wstring>(L"it broke"));

    // Capitals apply to the source file's name, not to the attachment's, and the angle brackets of
    // the extra text are escaped.
    EXPECT_EQ(record.Xml(), WithHost(R"(<?xml version="1.0" encoding="UTF-8" standalone="no" ?>
<ErrorReport xmlns="@HOST@/xmlschemas/ApplicationErrors/v1">

  <Error>
    <Exception>
      <SubId>SUB</SubId>
      <SourceCodeLocation>
        <SourceFileName>APPCONTROLLER.MM</SourceFileName>
        <SourceFileLine>176</SourceFileLine>
      </SourceCodeLocation>
      <Extra>extra &lt;text&gt;
        <BinaryFile xmlns="@HOST@/xmlschemas/BinaryFile/v1">
          <File>
            <Binary>YWJj</Binary>
            <FileName>log.txt</FileName>
            <Description>the log</Description>
          </File>
        </BinaryFile>
      </Extra>
    </Exception>
    <Application>
      <Name>Kelvane</Name>
      <Build>
        <Version>
          <VersionMajor>1</VersionMajor>
          <VersionMinor>2</VersionMinor>
          <BuildMajor>3</BuildMajor>
          <BuildMinor>4</BuildMinor>
        </Version>
        <Type>Release</Type>
        <Time>Jan  2 2026, 10:11:12</Time>
        <Builder>builder</Builder>
      </Build>
      <LanguageID>1033</LanguageID>
      <PartNumber>006-A0123-00</PartNumber>
    </Application>
    <Computer>
      <OperatingSystem>Linux 6.1.0</OperatingSystem>
      <Processor>x86_64 CPU</Processor>
      <RamSize>16384</RamSize>
    </Computer>
    <Time>2026-01-02T03:04:05Z</Time>
    <UserEmail>user@example.org</UserEmail>
    <UserDescription>it broke</UserDescription>
  </Error>

</ErrorReport>
)"));
    // Six fixed lines come first for a Release build, then the extra text and the one readable
    // attachment, which makes eight.
    const std::vector<std::wstring> lines = Lines(record.UserDisplayText());
    ASSERT_EQ(lines.size(), 8U);
    EXPECT_EQ(lines[6], L"extra <text>");
    EXPECT_EQ(lines[7], L"Attached File: log.txt");
}

TEST(ClientError, LeavesOutWhatWasNotGiven)
{
    Sandbox_t sandbox;
    const std::string bare = ClientError_t("a.cpp", 1, L"", "", {}).Xml();
    for (const char* element : {"<SubId>", "<Extra>", "<UserEmail>", "<UserDescription>",
                                "<ProgramAddress>", "<StackTrace>"})
        EXPECT_EQ(bare.find(element), std::string::npos) << element;

    // Files that cannot be read still leave their (empty) container.
    const std::string gone =
        ClientError_t("a.cpp", 1, L"", "", {{L"x", sandbox.Folder().W("missing")}}).Xml();
    EXPECT_NE(gone.find(WithHost(R"(<Extra>
        <BinaryFile xmlns="@HOST@/xmlschemas/BinaryFile/v1"/>
      </Extra>)")),
              std::string::npos)
        << gone;

    ClientError_t record("a.cpp", 1, L"", "", {});
    record.UserEmail(glo::Optional_t<std::wstring>(L"x@y"));
    // Setting an unknown value takes back the address set before it.
    record.UserEmail(glo::Optional_t<std::wstring>());
    EXPECT_FALSE(record.UserEmail().IsKnown());
    // A record never set renders as nothing, without even the XML declaration.
    EXPECT_EQ(ClientError_t().Xml(), "");
    EXPECT_EQ(ClientError_t().UserDisplayText(), L"");
}

TEST(ClientError, ShowsVersionAndBuildFactsByBuildType)
{
    struct Case_t
    {
        const wchar_t* type;
        const wchar_t* fifthLine;
        const wchar_t* formatted;
        // Null where the type shows no build line. Alpha shows the build time, and Internal adds
        // the builder.
        const wchar_t* buildLine;
    };
    const std::vector<Case_t> cases = {
        {L"Release", L"A.CPP-7-1.2.3.4", L"1.2.3", nullptr},
        {L"Beta", L"A.CPP-7-1.2.3", L"1.2.3.4 Beta", nullptr},
        {L"Alpha", L"A.CPP-7-1.2.3", L"1.2.3.4 Alpha", L"Jan  2 2026, 10:11:12"},
        {L"Internal", L"A.CPP-7-1.2.3", L"1.2.3.4 Internal", L"Jan  2 2026, 10:11:12(builder)"},
    };
    for (const Case_t& c : cases)
    {
        Sandbox_t sandbox(FixedEnvironment(Facts(c.type)));
        const ClientError_t record("a.cpp", 7, L"", "", {});
        const std::vector<std::wstring> lines = Lines(record.UserDisplayText());
        ASSERT_EQ(lines.size(), c.buildLine ? 7U : 6U) << c.type;
        EXPECT_EQ(lines[0], L"");
        EXPECT_EQ(lines[1], L"App: Kelvane");
        // Only the shape of time and offset is checked; the pattern takes UTC-5 and UTC5.5 but no
        // plus sign.
        EXPECT_TRUE(std::regex_match(lines[2], std::wregex(LR"(At: .+ \(UTC-?[0-9.]+\))")))
            << lines[2];
        EXPECT_EQ(lines[3], L"OS: Linux 6.1.0");
        EXPECT_EQ(lines[4], L"Processor: x86_64 CPU, RAM: 16384");
        EXPECT_EQ(lines[5], c.fifthLine) << c.type;
        if (c.buildLine)
        {
            EXPECT_EQ(lines[6], c.buildLine) << c.type;
        }
        EXPECT_EQ(record.FormattedVersion(), c.formatted) << c.type;
    }
}

TEST(ClientError, WritesSourceFileNamesInCapitals)
{
    // The name runs from the last slash to the end, so neither the dot in y.d nor the several in
    // archive.tar.gz matter.
    const std::vector<std::pair<std::string, std::wstring>> cases = {
        {"/x/y/AppController.mm", L"APPCONTROLLER.MM"},
        {"AppController.mm", L"APPCONTROLLER.MM"},
        {"/x/y.d/Makefile", L"MAKEFILE"},
        {"/x/archive.tar.gz", L"ARCHIVE.TAR.GZ"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(err::Filename(path), name) << path;

    Sandbox_t sandbox;
    // This constructor takes a ready name and keeps its case.
    EXPECT_EQ(ClientError_t(L"crash.Log", L"", {}).Filename(), L"crash.Log");
}

TEST(ClientError, KeepsToTheSchemasValueRules)
{
    {
        // SQA is not kept as a type of its own but reported as Internal.
        Sandbox_t sandbox(FixedEnvironment(Facts(L"SQA")));
        EXPECT_EQ(ClientError_t("a.cpp", 1, L"", "", {}).BuildType(), L"Internal");
    }
    // The build type must match in case and not be empty. The part number needs groups of three,
    // five and two with both dashes, and its letter must be a capital.
    for (const auto& [type, part] :
         std::vector<std::pair<std::wstring, std::wstring>>{{L"release", L"006-A0123-00"},
                                                            {L"", L"006-A0123-00"},
                                                            {L"Release", L"006-a0123-00"},
                                                            {L"Release", L"006-A0123-000"},
                                                            {L"Release", L"006A0123-00"},
                                                            {L"Release", L""}})
    {
        Sandbox_t sandbox(FixedEnvironment(Facts(type, part)));
        EXPECT_THROW(ClientError_t("a.cpp", 1, L"", "", {}), glo::OutOfRange_t)
            << testing::PrintToString(type + L" " + part);
    }
    {
        // A failed Set leaves the record empty, not holding the old error.
        Sandbox_t good;
        ClientError_t record("a.cpp", 1, L"", "", {});
        // The environment changes under a record that is already filled, so only Set meets the bad
        // part number.
        err::ReportEnvironment(FixedEnvironment(Facts(L"Release", L"bad")));
        EXPECT_THROW(record.Set("b.cpp", 2, L"", "", {}), glo::OutOfRange_t);
        EXPECT_TRUE(record.IsEmpty());
    }
    // Letters and digits beyond ASCII count too, here a capital A with diaeresis and the
    // Arabic-Indic digits one and two.
    EXPECT_TRUE(ae1::PartNumber_t::IsValid(L"\u00C4BC-12345-\u0661\u0662"));
}

TEST(ClientError, CopiesAreDeep)
{
    Sandbox_t sandbox;
    const ClientError_t original("a.cpp", 1, L"", "", {});
    ClientError_t copy = original;
    copy.UserEmail(glo::Optional_t<std::wstring>(L"x@y"));
    EXPECT_FALSE(original.UserEmail().IsKnown());
    EXPECT_EQ(ClientError_t(original.Get()).Xml(), original.Xml());
}
} // namespace
