/*
 * Writes small files into a test folder and asks of each whether it is XML and which namespace its
 * root has, once through the path and once from the bytes. Both answers must match the table,
 * where the start tag decides: a mismatched tag further on or an external DTD changes nothing.
 */
#include "XML/xml_RootNamespace.h"

#include "WIN/tests/win_TestResources.h"
#include "WIN/win_FsPath.h"

#include <gtest/gtest.h>

TEST(RootNamespace, TellsXmlFilesAndTheirRootNamespaceFromTheStartTag)
{
    const win::test::TestResources_t folder("C");
    const struct
    {
        std::string name;
        // The explicit length 5 for binary.bin is needed because its content begins with a zero
        // byte, where a plain literal would end.
        std::string bytes;
        bool isXml;
        std::u16string rootNamespace; // empty: absent
    } cases[] = {
        {"track.gpx",
         "<?xml version=\"1.0\"?>\n<gpx xmlns=\"http://orvelt.example/gpx\"><trk/></gpx>", true,
         u"http://orvelt.example/gpx"},
        {"prefixed.xml", "<k:kml xmlns:k=\"urn:k\"/>", true, u"urn:k"},
        {"plain.xml", "<root><child/></root>", true, u""},
        {"broken-later.xml", "<root xmlns=\"urn:r\"><open></root>", true, u"urn:r"},
        {"empty.xml", "", false, u""},
        {"binary.bin", std::string("\x00\x01\xff\xfe\x10", 5), false, u""},
        {"text.txt", "just some words", false, u""},
        {"remote-dtd.xml", "<!DOCTYPE r SYSTEM \"http://127.0.0.1:9/r.dtd\"><r xmlns=\"urn:r\"/>",
         true, u"urn:r"},
    };
    for (const auto& c : cases)
    {
        folder.Write(c.name, c.bytes);
        const std::wstring path = win::WidePath(folder.Folder() / c.name);
        // Starts out known, so a call that left the argument untouched would show up for plain.xml
        // and for the files that are not XML.
        xml::OptXercesString_t rootNamespace(u"stale");
        EXPECT_EQ(xml::IsXmlFile(path, rootNamespace), c.isXml) << c.name;
        EXPECT_EQ(xml::IsXmlFile(path), c.isXml) << c.name;
        EXPECT_EQ(rootNamespace.IsKnown(), !c.rootNamespace.empty()) << c.name;
        EXPECT_EQ(xml::RootNamespace(path).IsKnown(), !c.rootNamespace.empty()) << c.name;
        // The same from the bytes.
        const xml::OptXercesString_t ofBytes = xml::RootNamespaceOfBytes(c.bytes);
        EXPECT_EQ(ofBytes.IsKnown(), !c.rootNamespace.empty()) << c.name;
        if (rootNamespace.IsKnown() && ofBytes.IsKnown())
        {
            EXPECT_EQ(rootNamespace.Value(), c.rootNamespace) << c.name;
            EXPECT_EQ(ofBytes.Value(), c.rootNamespace) << c.name;
        }
    }
    EXPECT_FALSE(xml::IsXmlFile(win::WidePath(folder.Folder() / "missing.xml")));
    // A folder exists but is not a file, unlike the missing path before it.
    EXPECT_FALSE(xml::IsXmlFile(win::WidePath(folder.Folder())));
}
