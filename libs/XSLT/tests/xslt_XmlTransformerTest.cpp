/*
 * Tests the XSLT transforms from file to file, in place, strictly and in memory. The fixture
 * points the resource folder, through a process-wide environment variable, at a scratch folder
 * with four small stylesheets, and sets up a work folder with one input file. The tests run a
 * transform there and then look at the output, the exception, the debug log or the folder listing.
 * Listings are counted to show that no stray file stays behind.
 */
#include "XSLT/xslt_XmlTransformer.h"

#include "GLO/glo_String.h"
#include "TST/tst_ScratchFolder.h"
#include "WIN/tests/win_TestTree.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_FileException.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_Registry.h"
#include "XSLT/xslt_XsltException.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
namespace fs = std::filesystem;

// Puts the parameter p into an attribute and the input's v into the text, so one output shows
// both. The default none appears when the caller passes no p.
const char* const gcCopyParameter =
    R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:param name="p" select="'none'"/>
  <xsl:template match="/"><out p="{$p}"><xsl:value-of select="/in/@v"/></out></xsl:template>
</xsl:stylesheet>)";

// Tries to write a file next to itself.
const char* const gcWriter =
    R"(<xsl:stylesheet version="1.1" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><xsl:document href="written.xml"><x/></xsl:document><out/></xsl:template>
</xsl:stylesheet>)";

// An XPath expression that does not compile.
const char* const gcBroken =
    R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><out><xsl:value-of select="///["/></out></xsl:template>
</xsl:stylesheet>)";

// Fails while running, not while being parsed; its message is the error text that a test below
// expects.
const char* const gcTerminate =
    R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><xsl:message terminate="yes">stop here</xsl:message></xsl:template>
</xsl:stylesheet>)";

// The unnamed stream is closed at the end of the statement, so the text is in the file before the
// caller goes on.
void Write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened gives the empty string, so a missing output shows up as a failed
// search for its text.
std::string Read(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

class XmlTransformerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The debug log and the settings live in the sandbox, with the log on.
        win::test::TestTree();
        win::Registry().mShowDebug.Set(true);
        win::Registry().mShowDebug.Flush();
        fs::create_directories(mRoot / "resources");
        fs::create_directories(mRoot / "work");
        if (const char* old = std::getenv("KELVANE_RESOURCES"))
            mOldResources = old;
        ::setenv("KELVANE_RESOURCES", (mRoot / "resources").c_str(), 1);
        Write(mRoot / "resources" / "Copy.xsl", gcCopyParameter);
        Write(mRoot / "resources" / "Writer.xsl", gcWriter);
        Write(mRoot / "resources" / "Broken.xsl", gcBroken);
        Write(mRoot / "resources" / "Terminate.xsl", gcTerminate);
        // The tests that expect two entries in the work folder count this file as one of them.
        Write(Work("in.xml"), R"(<in v="value"/>)");
    }
    void TearDown() override { ::setenv("KELVANE_RESOURCES", mOldResources.c_str(), 1); }
    fs::path Work(const std::string& name) const { return mRoot / "work" / name; }
    std::wstring WorkW(const std::string& name) const { return win::WidePath(Work(name)); }
    std::wstring ResourceW(const std::string& name) const
    {
        return win::WidePath(mRoot / "resources" / name);
    }

    tst::ScratchFolder_t mScratch;
    // Initialised from mScratch, so it has to be declared after it.
    fs::path mRoot = mScratch.Path();
    std::string mOldResources;
};

TEST_F(XmlTransformerTest, ResourceStylesheetTransformsIntoTheOutputFile)
{
    glo::TransformXmlFile(WorkW("in.xml"), WorkW("out.xml"), win::ResourceId_t(L"Copy.xsl"));
    EXPECT_NE(Read(Work("out.xml")).find(R"(<out p="none">value</out>)"), std::string::npos);
}

TEST_F(XmlTransformerTest, ParameterWithBothQuotesArrivesAsOneString)
{
    // An XPath string literal cannot hold both kinds of quotes, so wrapping this value in either
    // kind would not do. Its tail would close a single-quoted literal and turn the rest into a
    // condition.
    const std::wstring value = L"it's \"quoted\" ') or ('1";
    glo::TransformXmlFile(WorkW("in.xml"), WorkW("out.xml"), L"file://" + ResourceW("Copy.xsl"),
                          {{L"p", value}});
    // The attribute is written in double quotes, so the inner double quotes come out as entities
    // and the apostrophes as they are.
    EXPECT_NE(Read(Work("out.xml")).find(R"(p="it's &quot;quoted&quot; ') or ('1")"),
              std::string::npos)
        << Read(Work("out.xml"));
}

TEST_F(XmlTransformerTest, PercentEscapedUrlInsideTheResourcesIsAccepted)
{
    // The file name now holds a space, which the URL spells %20; the transform works only if the
    // URL is decoded before the file is looked up.
    fs::rename(mRoot / "resources" / "Copy.xsl", mRoot / "resources" / "My Copy.xsl");
    glo::TransformXmlFile(WorkW("in.xml"), WorkW("out.xml"),
                          L"file://" + ResourceW("My%20Copy.xsl"), {});
    EXPECT_NE(Read(Work("out.xml")).find("value"), std::string::npos);
}

TEST_F(XmlTransformerTest, StylesheetsOutsideTheResourcesAreRefused)
{
    Write(Work("Copy.xsl"), gcCopyParameter);
    // The first three lead to a stylesheet that exists and would work, so only its place can be
    // the reason for the refusal; the third starts inside the resources and climbs out. The last
    // one lies inside but does not exist, and gives the same exception.
    for (const std::wstring& url :
         {WorkW("Copy.xsl"), L"file://" + WorkW("Copy.xsl"), ResourceW("../work/Copy.xsl"),
          std::wstring(L"http://orvelt.example/Copy.xsl"), ResourceW("Missing.xsl")})
    {
        try
        {
            glo::TransformXmlFile(WorkW("in.xml"), WorkW("out.xml"), url, {});
            ADD_FAILURE() << "accepted " << glo::Utf8(url);
        }
        catch (const win::FileNotFound_t& error)
        {
            // The exception carries the address exactly as the caller gave it, not a resolved
            // path.
            EXPECT_EQ(error.Path(), url);
        }
        EXPECT_FALSE(fs::exists(Work("out.xml")));
    }
}

TEST_F(XmlTransformerTest, StylesheetsMayNotWriteFiles)
{
    EXPECT_THROW(
        glo::TransformXmlFile(WorkW("in.xml"), WorkW("out.xml"), win::ResourceId_t(L"Writer.xsl")),
        glo::XsltException_t);
    // The stylesheet names its file relatively, which could mean beside the output or beside the
    // stylesheet, so both folders are checked.
    EXPECT_FALSE(fs::exists(Work("written.xml")));
    EXPECT_FALSE(fs::exists(mRoot / "resources" / "written.xml"));
}

TEST_F(XmlTransformerTest, InputThatIsNotWellFormedIsReadByTheRecoveringReader)
{
    // The element open is never closed, which breaks the text only after v has been read; the
    // value can therefore still reach the output.
    Write(Work("broken.xml"), R"(<in v="value"><open></in>)");
    glo::TransformXmlFile(WorkW("broken.xml"), WorkW("out.xml"), win::ResourceId_t(L"Copy.xsl"));
    EXPECT_NE(Read(Work("out.xml")).find("value"), std::string::npos);
}

TEST_F(XmlTransformerTest, StrictTransformRefusesBrokenInputAndDocumentTypes)
{
    Write(Work("broken.xml"), R"(<in v="value"><open></in>)");
    // This text is well-formed and its entity is declared, so the refusal is owed to the document
    // type alone.
    Write(Work("doctype.xml"), R"(<!DOCTYPE in [<!ENTITY e "x">]><in v="&e;"/>)");
    for (const std::string name : {"broken.xml", "doctype.xml"})
        EXPECT_THROW(glo::TransformXmlFileStrictly(WorkW(name), WorkW("out.xml"),
                                                   win::ResourceId_t(L"Copy.xsl")),
                     glo::XsltException_t)
            << name;
    // Both runs were given this output name, so one check covers them.
    EXPECT_FALSE(fs::exists(Work("out.xml")));
}

TEST_F(XmlTransformerTest, InMemoryGivesTheFileResultAndItsRootNamespace)
{
    // Copies each attribute and node as it is, so the result's root keeps the namespace of the
    // input's root.
    Write(mRoot / "resources" / "Identity.xsl",
          R"x(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="@*|node()"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy>
  </xsl:template></xsl:stylesheet>)x");
    const std::string input = R"(<a:in xmlns:a="urn:a" v="1"><a:x>t</a:x></a:in>)";
    Write(Work("ns.xml"), input);
    glo::TransformXmlFileStrictly(WorkW("ns.xml"), WorkW("out.xml"),
                                  win::ResourceId_t(L"Identity.xsl"));
    const glo::TransformedXml_t made =
        glo::TransformXmlStrictly(input, WorkW("ns.xml"), win::ResourceId_t(L"Identity.xsl"));
    // Compares all bytes, so the two ways must also agree on the declaration, the encoding and the
    // line ends.
    EXPECT_EQ(made.bytes, Read(Work("out.xml")));
    EXPECT_EQ(made.rootNamespace, "urn:a");
    // A root without a namespace gives no value at all, not an empty string.
    EXPECT_EQ(
        glo::TransformXmlStrictly("<in/>", L"x", win::ResourceId_t(L"Identity.xsl")).rootNamespace,
        std::nullopt);

    // Strict, naming the input by the name given.
    for (const std::string text :
         {R"(<in v="value"><open></in>)", R"(<!DOCTYPE in [<!ENTITY e "x">]><in v="&e;"/>)"})
    {
        try
        {
            glo::TransformXmlStrictly(text, WorkW("named.xml"), win::ResourceId_t(L"Copy.xsl"));
            ADD_FAILURE() << text;
        }
        catch (const glo::XsltException_t& error)
        {
            // No file named.xml is ever made, so the name can come only from the argument.
            EXPECT_EQ(error.Reason(), WorkW("named.xml"));
        }
    }
}

TEST_F(XmlTransformerTest, FailuresNameTheInputOrTheOutput)
{
    Write(Work("empty.xml"), "");
    struct Case_t
    {
        std::string input;
        std::string output;
        std::string named;
    };
    // The empty and the missing input fail on reading and name the input. In the third case the
    // input is good but the output's folder does not exist, so the output is named.
    for (const Case_t& c : {Case_t{"empty.xml", "out.xml", "empty.xml"},
                            Case_t{"missing.xml", "out.xml", "missing.xml"},
                            Case_t{"in.xml", "no-folder/out.xml", "no-folder/out.xml"}})
    {
        try
        {
            glo::TransformXmlFile(WorkW(c.input), WorkW(c.output), win::ResourceId_t(L"Copy.xsl"));
            ADD_FAILURE() << c.input << " transformed";
        }
        catch (const glo::XsltException_t& error)
        {
            EXPECT_EQ(error.Reason(), WorkW(c.named));
        }
    }
    // The two entries are in.xml and empty.xml; a third would be an output or a temporary file
    // left by a failed run.
    EXPECT_EQ(std::distance(fs::directory_iterator(mRoot / "work"), fs::directory_iterator()), 2);
}

TEST_F(XmlTransformerTest, InPlaceReplacesTheFileOrLeavesItAsItWas)
{
    // The overload without an output path puts the result in the place of the input.
    glo::TransformXmlFile(WorkW("in.xml"), win::ResourceId_t(L"Copy.xsl"));
    EXPECT_NE(Read(Work("in.xml")).find(R"(<out p="none">value</out>)"), std::string::npos);

    Write(Work("bad.xml"), "");
    EXPECT_THROW(glo::TransformXmlFile(WorkW("bad.xml"), win::ResourceId_t(L"Copy.xsl")),
                 glo::XsltException_t);
    EXPECT_EQ(Read(Work("bad.xml")), "");
    // Only in.xml and bad.xml may remain, after the run that succeeded as well as after the one
    // that failed.
    EXPECT_EQ(std::distance(fs::directory_iterator(mRoot / "work"), fs::directory_iterator()), 2);
}
TEST_F(XmlTransformerTest, TheFirstErrorReachesTheExceptionAndNothingReachesStandardError)
{
    Write(Work("empty.xml"), "");
    struct Case_t
    {
        std::string input;
        std::string stylesheet;
        std::wstring file;
        int line;
        std::wstring text;
    };
    for (const Case_t& c :
         {Case_t{"empty.xml", "Copy.xsl", WorkW("empty.xml"), 1, L"Document is empty"},
          Case_t{"in.xml", "Broken.xsl", ResourceW("Broken.xsl"), 2, L"Invalid expression"},
          Case_t{"in.xml", "Terminate.xsl", ResourceW("Terminate.xsl"), 0, L"stop here"}})
    {
        SCOPED_TRACE(c.input + " " + c.stylesheet);
        ::testing::internal::CaptureStderr();
        try
        {
            // The stylesheet names are plain ASCII, so widening them character by character is
            // exact.
            glo::TransformXmlFile(
                WorkW(c.input), WorkW("out.xml"),
                win::ResourceId_t(std::wstring(c.stylesheet.begin(), c.stylesheet.end())));
            ADD_FAILURE() << "transformed";
        }
        catch (const glo::XsltException_t& error)
        {
            // The reason names the input even when the stylesheet is at fault; the stylesheet is
            // named in the error's file.
            EXPECT_EQ(WorkW(c.input), error.Reason());
            EXPECT_EQ(c.text, error.Error().text);
            if (c.line > 0)
            {
                EXPECT_EQ(c.file, error.Error().file);
                EXPECT_EQ(c.line, error.Error().line);
            }
        }
        // libxml2 and libxslt print errors to standard error unless told otherwise. Fetching the
        // captured text also ends the capture, which has to happen in each round before the next
        // one begins.
        EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    }
}

TEST_F(XmlTransformerTest, EachStepLeavesANoteInTheDebugLog)
{
    // Three runs supply the notes: an input that is repaired while reading, one that cannot be
    // read at all, and a good one with a stylesheet that does not compile.
    Write(Work("broken.xml"), R"(<in v="value"><open></in>)");
    glo::TransformXmlFile(WorkW("broken.xml"), WorkW("out.xml"), win::ResourceId_t(L"Copy.xsl"));
    Write(Work("empty.xml"), "");
    EXPECT_THROW(
        glo::TransformXmlFile(WorkW("empty.xml"), WorkW("out.xml"), win::ResourceId_t(L"Copy.xsl")),
        glo::XsltException_t);
    EXPECT_THROW(
        glo::TransformXmlFile(WorkW("in.xml"), WorkW("out.xml"), win::ResourceId_t(L"Broken.xsl")),
        glo::XsltException_t);

    // A log made before SetUp switched the setting on stays off for the whole process, and then
    // there is nothing to compare.
    if (!win::DebugServer().Enabled())
        GTEST_SKIP() << "the application's log was made earlier in this process, switched off";
    const std::string log = Read(win::FsPath(win::DebugServer().Path()));
    const std::string broken = Work("broken.xml").string();
    const std::string empty = Work("empty.xml").string();
    const std::string out = Work("out.xml").string();
    // Each note is searched for on its own, so neither their order nor other lines between them
    // matter. The broken input has to leave the notes of a failed run as well as the note of a
    // written file. The tag mismatch is given without its line end, so whatever follows it may
    // differ.
    for (const std::string& note :
         {"GLO_XmlTransformer.transform launching libxslt for: " + broken + "\n",
          "GLO_XmlTransformer XSLT transform libxslt returned for: " + broken + "\n\t To: " + out +
              " With status code: 1\n",
          "GLO_XmlTransformer.transform libxslt failed for: " + broken + "\n\t and : " + out + "\n",
          "Error reading " + broken + ": " + broken + ":1: Opening and ending tag mismatch",
          "GLO_XmlTransformer.transform transformed XML written to: " + out + "\n",
          "Error2 reading " + empty + ": " + empty + ":1: Document is empty\n",
          "GLO_XmlTransformer.transform applying the stylesheet failed for: " +
              Work("in.xml").string() + ": "})
        EXPECT_NE(std::string::npos, log.find(note)) << note;
}

TEST_F(XmlTransformerTest, TheTransformedFileKeepsItsMode)
{
    // A newly made file would get its mode from the process's defaults; three different modes show
    // that the result takes it from the file it replaces.
    for (const mode_t mode : {0644, 0640, 0600})
    {
        SCOPED_TRACE(mode);
        // Written anew in each round, because the round before left its result here; that has no
        // in element, and transforming it again would give an empty text.
        Write(Work("in.xml"), R"(<in v="value"/>)");
        ::chmod(Work("in.xml").c_str(), mode);
        glo::TransformXmlFile(WorkW("in.xml"), win::ResourceId_t(L"Copy.xsl"));
        struct stat status = {};
        ASSERT_EQ(0, ::stat(Work("in.xml").c_str(), &status));
        // The mask drops the file type and keeps the permission bits along with setuid, setgid and
        // sticky.
        EXPECT_EQ(mode, status.st_mode & 07777);
        EXPECT_NE(Read(Work("in.xml")).find("value</out>"), std::string::npos);
    }
}
} // namespace

// Parsed stylesheets are kept by their place and text: a stylesheet whose text changed is
// parsed again, one that failed fails again with its error, and threads share a kept one.
TEST_F(XmlTransformerTest, KeptStylesheetsFollowTheirTextAndServeThreads)
{
    const win::ResourceId_t copy(L"Copy.xsl");
    glo::TransformXmlFile(WorkW("in.xml"), WorkW("a.xml"), copy);
    // The place stays the same and only the text changes: a stylesheet kept by its place alone
    // would give the old output for b.xml too.
    Write(mRoot / "resources" / "Copy.xsl",
          R"(<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:template match="/"><changed/></xsl:template></xsl:stylesheet>)");
    glo::TransformXmlFile(WorkW("in.xml"), WorkW("b.xml"), copy);
    EXPECT_NE(Read(Work("a.xml")).find("<out p=\"none\">value</out>"), std::string::npos);
    EXPECT_NE(Read(Work("b.xml")).find("<changed/>"), std::string::npos);

    // The second round meets a stylesheet that has already failed once and must still report an
    // error text, not just fail.
    for (int i = 0; i < 2; ++i)
        try
        {
            glo::TransformXmlFile(WorkW("in.xml"), WorkW("c.xml"),
                                  win::ResourceId_t(L"Broken.xsl"));
            ADD_FAILURE() << "a broken stylesheet ran";
        }
        catch (const glo::XsltException_t& error)
        {
            EXPECT_FALSE(error.Error().text.empty()) << i;
        }

    std::vector<std::thread> threads;
    // The threads only count wrong results, in an atomic; the one assertion runs after all of them
    // have been joined.
    std::atomic<int> wrong = 0;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back(
            [&, t]
            {
                // Each thread has an output file of its own, so the 80 runs share just the input
                // and the stylesheet.
                const std::string name = "t" + std::to_string(t) + ".xml";
                for (int i = 0; i < 20; ++i)
                {
                    glo::TransformXmlFile(WorkW("in.xml"), WorkW(name), copy);
                    if (Read(Work(name)).find("<changed/>") == std::string::npos)
                        ++wrong;
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
}
