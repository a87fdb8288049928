/*
 * Checks that a named resource is read from the resource folder as UTF-8 text, and that a name
 * which cannot be opened throws and leaves a line in the black box. Each test fills a resource
 * folder of its own before loading from it.
 */
#include "WIN/win_CustomResource.h"
#include "WIN/win_FsPath.h"

#include "WIN/win_FileException.h"

#include "WIN/tests/win_TestResources.h"

#include "GLO/glo_Blackbox.h"

#include <gtest/gtest.h>

TEST(CustomResource, LoadsTheFileOfTheResourceFolderAsUtf8)
{
    const win::test::TestResources_t resources("C");
    // The literal is split after \x9f because the following "e" is a hexadecimal digit and would
    // otherwise be taken into the escape.
    const std::string schema("<?xml version=\"1.0\"?>\n<schema name=\"Stra\xc3\x9f"
                             "e\"/>\n");
    resources.Write("Unit.xsd", schema);
    resources.Write("Latin1.xsl", "caf\xe9");
    resources.Write("Empty.sql", "");
    EXPECT_EQ(win::LoadCustomResource(win::ResourceId_t(L"Unit.xsd")), schema);
    EXPECT_EQ(win::LoadCustomResource(win::ResourceId_t(L"Unit.xsd", L"ignored")), schema);
    // A lone 0xE9 is not valid UTF-8, so the whole text comes back empty, just as for an empty
    // file, and nothing is thrown.
    EXPECT_EQ(win::LoadCustomResource(win::ResourceId_t(L"Latin1.xsl")), "");
    EXPECT_EQ(win::LoadCustomResource(win::ResourceId_t(L"Empty.sql")), "");
}

TEST(CustomResource, AMissingResourceThrowsWithThePathAndLeavesANote)
{
    const win::test::TestResources_t resources("C");
    // These files make the names below exist on disk: Folder is refused as a directory, and
    // sub/Inner.xsd although the file is there.
    resources.Write("sub/Inner.xsd", "x");
    resources.Write("Folder/placeholder", "x");
    const struct
    {
        std::wstring name;
        std::filesystem::path tried;
    } cases[] = {
        {L"Missing.xsd", resources.Folder() / "Missing.xsd"},
        {L"Folder", resources.Folder() / "Folder"},
        {L"sub/Inner.xsd", resources.Folder() / "sub/Inner.xsd"},
        {L"../escape.xsd", resources.Folder() / "../escape.xsd"},
        {L"..", resources.Folder() / ".."},
        {L"", resources.Folder() / ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            win::LoadCustomResource(win::ResourceId_t(c.name));
            ADD_FAILURE() << "no exception for " << c.tried;
        }
        catch (const win::FileNotFound_t& error)
        {
            EXPECT_EQ(error.Path(), win::WidePath(c.tried));
            // The search stops at the colon, as the reason that follows may differ from case to
            // case.
            EXPECT_NE(glo::Blackbox().CurrentText().find("**** Error opening resource " +
                                                         c.tried.string() + ": "),
                      std::string::npos);
        }
    }
}
