#include "XSLT/xslt_XmlTransformer.h"

#include "TST/tst_ScratchFolder.h"
#include "WIN/win_FileException.h"
#include "XSLT/xslt_XsltException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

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

void Write(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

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
        fs::create_directories(mRoot / "resources");
        fs::create_directories(mRoot / "work");
        if (const char* old = std::getenv("KELVANE_RESOURCES"))
            mOldResources = old;
        ::setenv("KELVANE_RESOURCES", (mRoot / "resources").c_str(), 1);
        Write(mRoot / "resources" / "Copy.xsl", gcCopyParameter);
        Write(mRoot / "resources" / "Writer.xsl", gcWriter);
        Write(Work("in.xml"), R"(<in v="value"/>)");
    }
    void TearDown() override { ::setenv("KELVANE_RESOURCES", mOldResources.c_str(), 1); }
    fs::path Work(const std::string& name) const { return mRoot / "work" / name; }
    std::wstring WorkW(const std::string& name) const { return Work(name).wstring(); }
    std::wstring ResourceW(const std::string& name) const
    {
        return (mRoot / "resources" / name).wstring();
    }

    tst::ScratchFolder_t mScratch;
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
    const std::wstring value = L"it's \"quoted\" ') or ('1";
    glo::TransformXmlFile(WorkW("in.xml"), WorkW("out.xml"), L"file://" + ResourceW("Copy.xsl"),
                          {{L"p", value}});
    EXPECT_NE(Read(Work("out.xml")).find(R"(p="it's &quot;quoted&quot; ') or ('1")"),
              std::string::npos)
        << Read(Work("out.xml"));
}

TEST_F(XmlTransformerTest, PercentEscapedUrlInsideTheResourcesIsAccepted)
{
    fs::rename(mRoot / "resources" / "Copy.xsl", mRoot / "resources" / "My Copy.xsl");
    glo::TransformXmlFile(WorkW("in.xml"), WorkW("out.xml"),
                          L"file://" + ResourceW("My%20Copy.xsl"), {});
    EXPECT_NE(Read(Work("out.xml")).find("value"), std::string::npos);
}

TEST_F(XmlTransformerTest, StylesheetsOutsideTheResourcesAreRefused)
{
    Write(Work("Copy.xsl"), gcCopyParameter);
    for (const std::wstring& url :
         {WorkW("Copy.xsl"), L"file://" + WorkW("Copy.xsl"), ResourceW("../work/Copy.xsl"),
          std::wstring(L"http://orvelt.example/Copy.xsl"), ResourceW("Missing.xsl")})
    {
        try
        {
            glo::TransformXmlFile(WorkW("in.xml"), WorkW("out.xml"), url, {});
            ADD_FAILURE() << "accepted " << fs::path(url);
        }
        catch (const win::FileNotFound_t& error)
        {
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
    EXPECT_FALSE(fs::exists(Work("written.xml")));
    EXPECT_FALSE(fs::exists(mRoot / "resources" / "written.xml"));
}

TEST_F(XmlTransformerTest, InputThatIsNotWellFormedIsReadByTheRecoveringReader)
{
    Write(Work("broken.xml"), R"(<in v="value"><open></in>)");
    glo::TransformXmlFile(WorkW("broken.xml"), WorkW("out.xml"), win::ResourceId_t(L"Copy.xsl"));
    EXPECT_NE(Read(Work("out.xml")).find("value"), std::string::npos);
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
    EXPECT_EQ(std::distance(fs::directory_iterator(mRoot / "work"), fs::directory_iterator()), 2);
}

TEST_F(XmlTransformerTest, InPlaceReplacesTheFileOrLeavesItAsItWas)
{
    glo::TransformXmlFile(WorkW("in.xml"), win::ResourceId_t(L"Copy.xsl"));
    EXPECT_NE(Read(Work("in.xml")).find(R"(<out p="none">value</out>)"), std::string::npos);

    Write(Work("bad.xml"), "");
    EXPECT_THROW(glo::TransformXmlFile(WorkW("bad.xml"), win::ResourceId_t(L"Copy.xsl")),
                 glo::XsltException_t);
    EXPECT_EQ(Read(Work("bad.xml")), "");
    EXPECT_EQ(std::distance(fs::directory_iterator(mRoot / "work"), fs::directory_iterator()), 2);
}
} // namespace
