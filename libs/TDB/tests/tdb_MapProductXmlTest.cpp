/*
 * Feeds small "MapProduct" descriptions of schema versions 1 and 2 through the XML reader and
 * checks the typed values, the text written back and the refusals. A test builds its text with
 * DescriptionText, parses it with ReadDescriptionText and reaches the values through the Family_t
 * of that version. WrittenDescription turns a document into text again, which a test searches or
 * reads a second time to compare. The tests share nothing but constant text, so their order does
 * not matter.
 */
#include "TDB/tdb_MapProductv1.h"
#include "TDB/tdb_MapProductv2.h"

#include "XML/xml_Document.h"
#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_OutputStream.h"

#include "GLO/glo_String.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Any version other than 1 counts as version 2. The name comes from the same constants as the
// reader's types, so text and reader cannot drift apart.
std::string NamespaceOfVersion(int version)
{
    return glo::Utf8(xml::XercesToWide(version == 1 ? mp1::gXmlNamespace : mp2::gXmlNamespace));
}

// A description of the version with the given children of "MapProduct".
std::string DescriptionText(int version, const std::string& children)
{
    // The children are inserted as they are, without escaping, so callers pass finished markup in
    // the order the schema asks for.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MapProduct xmlns=\"" +
           NamespaceOfVersion(version) + "\">" + children + "</MapProduct>";
}

// The version selects the namespaces and schema for reading and is independent of the one inside
// the text, so a test can pair them wrongly on purpose. Text that breaks the schema leaves here as
// an xml::Exception_t.
xml::Document_t ReadDescriptionText(int version, const std::string& text)
{
    xml::IStringStream_t stream(
        text, version == 1 ? mp1::Namespaces(win::ResourceId_t(L"MapProductv1.xsd", L""))
                           : mp2::Namespaces(win::ResourceId_t(L"MapProductv2.xsd", L"")));
    xml::Document_t document;
    document.Read(stream);
    return document;
}

std::string WrittenDescription(const xml::Document_t& document)
{
    xml::OStringStream_t out;
    // Writing starts at the root element. The result must remain readable by ReadDescriptionText,
    // since the tests that make a copy feed it straight back.
    document.Root()->Write(out);
    return out.Str();
}

// A product that satisfies the version 2 schema. "Files" has to be there: a version 2 product
// without it is refused, as the invalid cases below check.
const std::string gcV2Product = "<SubProduct><Name>P</Name><ID>1</ID><BaseMap>B</BaseMap>"
                                "<Directory>D</Directory><Files><File id=\"TDB\">p.tdb</File>"
                                "</Files></SubProduct>";

TEST(MapProductXml, FilesPresentButEmptyIsAnEmptyListAndAbsentIsUnknown)
{
    const auto empty = ReadDescriptionText(
        2, DescriptionText(2, "<Name>F</Name><DataFormat>NT</DataFormat><Files/>"));
    const auto& withFiles = empty.Get<mp2::Family_t>();
    // The assertion ends the test here if "Files" is unknown, before the next line asks for its
    // value.
    ASSERT_TRUE(withFiles.Files.IsKnown());
    EXPECT_TRUE(withFiles.Files.Value().File.empty());
    EXPECT_NE(WrittenDescription(empty).find("Files"), std::string::npos);

    const auto absent =
        ReadDescriptionText(2, DescriptionText(2, "<Name>F</Name><DataFormat>NT</DataFormat>"));
    EXPECT_FALSE(absent.Get<mp2::Family_t>().Files.IsKnown());
    EXPECT_EQ(WrittenDescription(absent).find("Files"), std::string::npos);
}

// Logos keep their order through a read and a write, and the copy reads back equal.
TEST(MapProductXml, Version1ProductsKeepTheirLogosInOrder)
{
    // The logos are listed out of alphabetical order (s2, s1 and a9, a3, a5), so sorting them
    // anywhere on the way would show.
    const std::string text = DescriptionText(
        1, "<Name>F</Name><InstallationID>7</InstallationID><DataFormat>x</DataFormat><ID>3</ID>"
           "<MDR>mdr</MDR><SubProduct><Name>P</Name><ID>2</ID><BaseMap>B</BaseMap><TDB>t.tdb</TDB>"
           "<Directory>D</Directory><StartupLogo>s2</StartupLogo><StartupLogo>s1</StartupLogo>"
           "<AboutLogo>a9</AboutLogo><AboutLogo>a3</AboutLogo><AboutLogo>a5</AboutLogo>"
           "</SubProduct>");
    const auto original = ReadDescriptionText(1, text);
    const auto copy = ReadDescriptionText(1, WrittenDescription(original));
    // The same checks run on both documents: a failure on the first points to reading, one on the
    // copy alone to writing.
    for (const xml::Document_t* document : {&original, &copy})
    {
        const auto& family = document->Get<mp1::Family_t>();
        // The outer Value() takes the element out of the optional field, the inner one takes the
        // content out of the element. List entries such as StartupLogo[0] need only one.
        EXPECT_EQ(family.InstallationID.Value().Value(), 7u);
        EXPECT_FALSE(family.DataVersion.IsKnown());
        EXPECT_EQ(family.MDR.Value().Value(), L"mdr");
        ASSERT_EQ(family.SubProduct.size(), 1u);
        const auto& product = family.SubProduct[0];
        ASSERT_EQ(product.StartupLogo.size(), 2u);
        EXPECT_EQ(product.StartupLogo[0].Value(), L"s2");
        EXPECT_EQ(product.StartupLogo[1].Value(), L"s1");
        ASSERT_EQ(product.AboutLogo.size(), 3u);
        EXPECT_EQ(product.AboutLogo[0].Value(), L"a9");
        EXPECT_EQ(product.AboutLogo[2].Value(), L"a5");
        EXPECT_FALSE(product.Notice.IsKnown());
    }
}

TEST(MapProductXml, UnitIdIsKeptAndWrittenOnlyWhenGiven)
{
    const auto original =
        ReadDescriptionText(2, DescriptionText(2, "<Name>F</Name><DataFormat>NT</DataFormat><Files>"
                                                  "<File id=\"IDX\" unit_id=\"u-17\">f.idx</File>"
                                                  "<File id=\"TRF\">f.trf</File></Files>"));
    const std::string written = WrittenDescription(original);
    // First and last position agree when the attribute occurs once, but also when it is missing.
    // The check of files[0].unit_id on the copy rules out the second case.
    EXPECT_EQ(written.find("unit_id"), written.rfind("unit_id")) << written;
    const auto copy = ReadDescriptionText(2, written);
    const auto& files = copy.Get<mp2::Family_t>().Files.Value().File;
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].Value(), L"f.idx");
    EXPECT_EQ(files[0].id.Value(), L"IDX");
    EXPECT_EQ(files[0].unit_id.Value().Value(), L"u-17");
    EXPECT_FALSE(files[1].unit_id.IsKnown());
}

// No factory is registered for the extension's namespace: it reads as a placeholder, which
// leaves an empty "Extensions" behind.
TEST(MapProductXml, AnUnregisteredExtensionIsWrittenBackEmpty)
{
    const auto document = ReadDescriptionText(
        2, DescriptionText(2, "<Name>F</Name><DataFormat>NT</DataFormat>" + gcV2Product +
                                  "<Extensions><x:Extra xmlns:x=\"urn:other\">kept?</x:Extra>"
                                  "</Extensions>"));
    const auto& family = document.Get<mp2::Family_t>();
    ASSERT_TRUE(family.Extensions.IsKnown());
    // The placeholder still counts as one element after reading; its name and text are what the
    // written document lacks.
    EXPECT_EQ(family.Extensions.Value().Wildcards.Elements().size(), 1u);
    const std::string written = WrittenDescription(document);
    EXPECT_NE(written.find("Extensions"), std::string::npos);
    EXPECT_EQ(written.find("Extra"), std::string::npos) << written;
    EXPECT_EQ(written.find("kept?"), std::string::npos);
}

// Each of these breaks the schema: the document is refused while it is read.
TEST(MapProductXml, InvalidDescriptionsAreRefused)
{
    const struct
    {
        const char* what;
        // The version to read as. It differs from the version of the text only in the case
        // "version 2 text read as version 1", where the namespace does not match.
        int version;
        std::string text;
    } cases[] = {
        {"children out of order", 1,
         DescriptionText(1, "<DataFormat>NT</DataFormat><Name>F</Name>")},
        {"family id above 65535", 2,
         DescriptionText(2, "<Name>F</Name><DataFormat>NT</DataFormat><ID>70000</ID>")},
        {"product id 0", 1,
         DescriptionText(1, "<Name>F</Name><DataFormat>NT</DataFormat><SubProduct><Name>P</Name>"
                            "<ID>0</ID><BaseMap>B</BaseMap><TDB>t</TDB><Directory>D</Directory>"
                            "</SubProduct>")},
        {"file without id", 2,
         DescriptionText(2, "<Name>F</Name><DataFormat>NT</DataFormat><Files><File>f</File>"
                            "</Files>")},
        {"product without files", 2,
         DescriptionText(2, "<Name>F</Name><DataFormat>NT</DataFormat><SubProduct><Name>P</Name>"
                            "<ID>1</ID><BaseMap>B</BaseMap><Directory>D</Directory>"
                            "</SubProduct>")},
        {"version 2 text read as version 1", 1,
         DescriptionText(2, "<Name>F</Name><DataFormat>NT</DataFormat>")},
        // The entity would pull in a file of the computer: it is never loaded.
        {"external entity", 1,
         "<?xml version=\"1.0\"?>\n<!DOCTYPE MapProduct [<!ENTITY secret SYSTEM "
         "\"file:///etc/passwd\">]>\n<MapProduct xmlns=\"" +
             NamespaceOfVersion(1) +
             "\"><Name>&secret;</Name><DataFormat>NT</DataFormat></MapProduct>"},
    };
    // EXPECT_THROW lets the loop go on after a failure, so one run reports every case that was
    // wrongly accepted, by its "what" text.
    for (const auto& c : cases)
        EXPECT_THROW(ReadDescriptionText(c.version, c.text), xml::Exception_t) << c.what;
}
} // namespace
