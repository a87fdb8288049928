/*
 * Exercises the KML writer and reader through real files in a scratch folder. Written stores
 * records with WriteDocument and hands back the text, so output tests look for elements in it;
 * ReadFile runs ReadDocument and then has the document build records and the set of local images.
 * The round trip test joins both halves, and the tests after it feed hand-made KML to the reader
 * alone. The last two call ReadDocument for input that is converted, ignored or refused.
 */
#include "KML/kml_Document2x.h"
#include "KML/kml_Exception.h"
#include "KML/kml_Utilities.h"
#include "KML/tests/kml_TestSupport.h"
#include "XSLT/xslt_XsltException.h"

#include "ODB/overlays/odb_KmlGroundOverlay.h"
#include "WIN/win_FsPath.h"
#include "WIN/win_WPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kml
{
namespace
{
using test::gcBox;
using test::Kml;
using test::Overlay;
using Opt = glo::Optional_t<double>;
using Icon_t = odb::KmlGroundOverlay_t::Icon_t;

// Builds a record with a different value in nearly every field, so that two fields swapped by the
// writer or the reader show up. Visibility is false and open is true for the same reason.
odb::KmlGroundOverlay_t FullRecord(const std::wstring& imagePath)
{
    // The arguments go by position, with empty braces for fields left unknown. The box takes north
    // 2, south 1, east 2.5, west 1.5 and rotation 5, in that order.
    odb::KmlGroundOverlay_t record(
        std::wstring(L"Lake"), false, true, {}, {}, std::wstring(L"abc"), std::wstring(L"d"), {},
        {}, {}, 3, odb::DegreesBox_t(Opt(2.0), Opt(1.0), Opt(2.5), Opt(1.5), Opt(5.0)));
    record.Altitude(12.5);
    record.AltitudeMode(odb::KmlGroundOverlay_t::eAbsolute);
    // The icon set below carries no href, so the href in the written file can only come from this
    // path.
    record.ImagePath(imagePath, false, false);
    record.Icon(Icon_t({}, Icon_t::eOnInterval, 10.0F, {}, {}, {}));
    return record;
}

// Every call writes the same out.kml, so a later call in one test replaces the earlier result.
std::string Written(const win::test::ScratchFolder_t& folder, const std::wstring& baseFolder,
                    const odb::GroundOverlayMap_t& records)
{
    WriteDocument(folder.W("out.kml"), baseFolder, records);
    return folder.Read("out.kml");
}

// What one read gives. The document is an empty pointer when the file was not taken as KML, and
// then the records and local images stay empty too.
struct Read_t
{
    glo::AutoPtr<DocumentIntf_t> document;
    std::vector<odb::KmlGroundOverlay_t> records;
    std::set<std::wstring> localImages;
};

// Uses the file's own folder as the link folder. The last argument to BuildKmlGroundOverlay
// becomes the prefix of the stored path of images to download, as in KmlOverlays/doc/img.png.
Read_t ReadFile(const std::wstring& path)
{
    Read_t read;
    read.document.reset(ReadDocument(path, win::WPath_t(path).Folder()).Take());
    // ReadDocument answers a file that is no KML with an empty pointer instead of an exception,
    // and the tests for such files come through here, so the pointer must be checked before use.
    if (read.document.get())
        read.document->BuildKmlGroundOverlay(read.records, read.localImages, path,
                                             L"KmlOverlays/doc");
    return read;
}

TEST(Document2x, WritesNothingForAnEmptyDocument)
{
    const win::test::ScratchFolder_t folder;
    // An empty map must still leave a file behind, only without any bytes; hence the separate
    // check that the file exists.
    EXPECT_EQ(Written(folder, L"Overlay1", {}), "");
    EXPECT_TRUE(std::filesystem::exists(folder.Path("out.kml")));
}

// The second record is default-made, which shows what is written for unset fields: visibility
// appears as true, while the name, description, icon and box are left out altogether.
TEST(Document2x, WritesEachRecordWithItsOwnFieldsInSchemaOrder)
{
    const win::test::ScratchFolder_t folder;
    const std::string text =
        Written(folder, L"Overlay1",
                {{odb::KmlGroundOverlayId_t("a"), FullRecord(L"/a/b/Overlay1/files/map.png")},
                 {odb::KmlGroundOverlayId_t("b"), odb::KmlGroundOverlay_t()}});

    EXPECT_NE(text.find("<Document xmlns=\"http://www.opengis.net/kml/2.2\""), std::string::npos);
    EXPECT_NE(text.find("ogckml22.xsd"), std::string::npos);
    EXPECT_EQ(text.find("<kml"), std::string::npos);
    // Cuts the text where the second overlay starts, so that an element of one record cannot
    // satisfy a check meant for the other.
    const std::size_t second = text.find("<GroundOverlay>", text.find("<GroundOverlay>") + 1);
    ASSERT_NE(second, std::string::npos);
    const std::string first = text.substr(0, second);
    const std::string rest = text.substr(second);

    // Each element has to be found further on than the one before it. The KML schema fixes the
    // sequence of child elements, so a right value in the wrong place would still make an invalid
    // file.
    std::size_t last = 0;
    for (const char* element :
         {"<name>Lake</name>", "<visibility>false</visibility>", "<open>true</open>",
          "<Snippet maxLines=\"2\">abc</Snippet>", "<description>d</description>",
          "<drawOrder>3</drawOrder>", "<href>files/map.png</href>",
          "<refreshMode>onInterval</refreshMode>", "<refreshInterval>10</refreshInterval>",
          "<altitude>12.5</altitude>", "<altitudeMode>absolute</altitudeMode>", "<north>2</north>",
          "<south>1</south>", "<east>2.5</east>", "<west>1.5</west>", "<rotation>5</rotation>"})
    {
        const std::size_t at = first.find(element);
        ASSERT_NE(at, std::string::npos) << element;
        EXPECT_GT(at, last) << element;
        last = at;
    }
    EXPECT_NE(rest.find("<visibility>true</visibility>"), std::string::npos);
    for (const char* absent : {"description", "LatLonBox", "Icon", "name"})
        EXPECT_EQ(rest.find(absent), std::string::npos) << absent;
}

// The base folder is looked for inside the image path, not only at its start. With Overlay1,
// /a/b/Overlay1/files/map.png becomes files/map.png; Other does not occur in it, so the whole path
// is written.
TEST(Document2x, MakesTheHrefRelativeToTheBaseFolderWhereItOccurs)
{
    const win::test::ScratchFolder_t folder;
    const struct
    {
        const wchar_t* base;
        const char* href;
    } cases[] = {{L"Overlay1", "<href>files/map.png</href>"},
                 {L"Other", "<href>/a/b/Overlay1/files/map.png</href>"}};
    for (const auto& c : cases)
        EXPECT_NE(
            Written(folder, c.base,
                    {{odb::KmlGroundOverlayId_t("a"), FullRecord(L"/a/b/Overlay1/files/map.png")}})
                .find(c.href),
            std::string::npos)
            << c.href;
}

TEST(Document2x, ReadsBackWhatItWrites)
{
    const win::test::ScratchFolder_t folder;
    folder.Write("files/map.png", test::Png());
    // Here the base folder is the full scratch path, so the href comes out as files/map.png. It
    // resolves again on reading because out.kml lies in that same folder.
    Written(folder, win::WidePath(folder.Path()),
            {{odb::KmlGroundOverlayId_t("a"), FullRecord(folder.W("files/map.png"))}});
    const Read_t read = ReadFile(folder.W("out.kml"));
    ASSERT_EQ(read.records.size(), 1U);
    const odb::KmlGroundOverlay_t& record = read.records[0];
    EXPECT_EQ(record.Name().Value(), L"Lake");
    EXPECT_FALSE(record.Visibility());
    EXPECT_TRUE(record.Open().Value());
    EXPECT_EQ(record.Snippet().Value(), L"abc");
    EXPECT_EQ(record.Description().Value(), L"d");
    EXPECT_EQ(record.DrawOrder().Value(), 3);
    EXPECT_EQ(record.Altitude().Value(), 12.5);
    EXPECT_EQ(record.AltitudeMode().Value(), odb::KmlGroundOverlay_t::eAbsolute);
    EXPECT_EQ(record.LatLonBox().Value().East().Value(), 2.5);
    EXPECT_EQ(record.LatLonBox().Value().Rotation().Value(), 5.0);
    const Icon_t& icon = record.Icon().Value();
    EXPECT_EQ(icon.href.Value(), L"files/map.png");
    EXPECT_EQ(icon.refreshMode.Value(), Icon_t::eOnInterval);
    EXPECT_EQ(icon.refreshInterval.Value(), 10.0F);
    // The href stays relative in the record, but the set of local images holds full paths. The
    // stored path is empty because a local image needs no download.
    EXPECT_EQ(read.localImages, std::set<std::wstring>{folder.W("files/map.png")});
    EXPECT_TRUE(record.StoredImagePath().empty());
    EXPECT_EQ(record.FilePath(), folder.W("out.kml"));
}

TEST(Document2x, ReadsTheFieldsItDoesNotWrite)
{
    const win::test::ScratchFolder_t folder;
    // The box stands before the icon, the reverse of the order the writer keeps, and is still
    // read. East and west are missing on purpose, to leave the box incomplete.
    folder.Write("doc.kml",
                 Kml(Overlay("<styleUrl>#s</styleUrl><LatLonBox><north>2</north><south>1</south>"
                             "</LatLonBox><Icon><href>http://h/img.png</href>"
                             "<viewRefreshTime>7</viewRefreshTime></Icon>")));
    const Read_t read = ReadFile(folder.W("doc.kml"));
    ASSERT_EQ(read.records.size(), 1U);
    const odb::KmlGroundOverlay_t& record = read.records[0];
    EXPECT_EQ(record.StyleURL().Value(), L"#s");
    EXPECT_TRUE(record.Visibility());
    // The file has no refreshInterval; the 7 comes from viewRefreshTime, which is read into the
    // same field.
    EXPECT_EQ(record.Icon().Value().refreshInterval.Value(), 7.0F);
    const odb::DegreesBox_t& box = record.LatLonBox().Value();
    EXPECT_TRUE(box.North().IsKnown());
    EXPECT_FALSE(box.East().IsKnown());
    EXPECT_FALSE(box.West().IsKnown());
    EXPECT_FALSE(box.IsComplete());
}

// Icons inside the KML's folder are local images; http(s) URLs name an image to download;
// anything else leaves the ground overlay out.
TEST(Document2x, PlacesEachIconHrefOrLeavesTheOverlayOut)
{
    const win::test::ScratchFolder_t folder;
    folder.Write("in/files/a.png", test::Png());
    // This file really exists next to the KML's folder, so ../outside.png is refused for where it
    // lies and not because it is missing.
    folder.Write("outside.png", test::Png());
    // An empty stored path stands for a local image as well as for an overlay left out; kept tells
    // them apart. For a URL the last path segment is used without the query and with its escapes
    // untouched: a%20b.png?q=1 gives a%20b.png. A URL ending in a slash or in two dots has no
    // usable file name.
    const struct
    {
        const char* href;
        bool kept;
        const wchar_t* stored;
    } cases[] = {
        {"files/a.png", true, L""},
        {"http://h/x/img.png", true, L"KmlOverlays/doc/img.png"},
        {"https://h/x/a%20b.png?q=1", true, L"KmlOverlays/doc/a%20b.png"},
        {"http://h/x/", false, L""},
        {"http://h/x/..", false, L""},
        {"../outside.png", false, L""},
        {"/etc/passwd", false, L""},
        {"file:///etc/passwd", false, L""},
        {"ftp://h/img.png", false, L""},
    };
    for (const auto& c : cases)
    {
        folder.Write("in/doc.kml",
                     Kml(Overlay(gcBox + "<Icon><href>" + c.href + "</href></Icon>")));
        const Read_t read = ReadFile(folder.W("in/doc.kml"));
        ASSERT_EQ(read.records.size(), c.kept ? 1U : 0U) << c.href;
        if (!c.kept)
            continue;
        EXPECT_EQ(read.records[0].StoredImagePath(), c.stored) << c.href;
        EXPECT_EQ(read.records[0].ImageIsDownloadable(), std::wstring(c.stored) != L"") << c.href;
        // Only the local image is listed; one still to be downloaded is not.
        EXPECT_EQ(read.localImages.size(), std::wstring(c.stored).empty() ? 1U : 0U) << c.href;
    }
}

// The unnamed first document is passed over in favour of Trails. Without any name the file's base
// name serves, less the colon, so My:Map.kml gives MyMap; an empty base name gives Untitled.
TEST(Document2x, IsNamedAfterItsFirstNamedDocumentOrItsFile)
{
    const win::test::ScratchFolder_t folder;
    const struct
    {
        const char* file;
        std::string text;
        const wchar_t* name;
    } cases[] = {
        {"x.kml",
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document/><Document><name>Trails</name>"
         "</Document></kml>",
         L"Trails"},
        {"My:Map.kml", Kml(""), L"MyMap"},
        {".kml", Kml(""), L"Untitled"},
    };
    for (const auto& c : cases)
    {
        folder.Write(c.file, c.text);
        const Read_t read = ReadFile(folder.W(c.file));
        ASSERT_TRUE(read.document.get()) << c.file;
        EXPECT_EQ(read.document->Name(), c.name) << c.file;
    }
}

// The 2.1 file also shows that an overlay inside a folder is found. A GPX root, or a kml root
// without a namespace, gives an empty pointer and no exception.
TEST(ReadDocument, ConvertsOlderKmlAndIgnoresOtherDocuments)
{
    const win::test::ScratchFolder_t folder;
    folder.Write("old.kml",
                 "<kml xmlns=\"http://earth.google.com/kml/2.1\"><Folder><GroundOverlay>" + gcBox +
                     "</GroundOverlay></Folder></kml>");
    EXPECT_EQ(ReadFile(folder.W("old.kml")).document->GroundOverlays().size(), 1U);
    for (const char* other :
         {"<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\" creator=\"x\"/>",
          "<kml><Document/></kml>"})
    {
        folder.Write("other.kml", other);
        EXPECT_FALSE(ReadFile(folder.W("other.kml")).document.get()) << other;
    }
}

// The exception type tells which stage refused the file. A north of 100 is well-formed XML but
// beyond the 90 degrees of a latitude, so it fails as invalid KML; the external entity and the
// cut-off file already fail in the stylesheet run.
TEST(ReadDocument, RefusesInvalidAndHostileFiles)
{
    const win::test::ScratchFolder_t folder;
    folder.Write("north.kml",
                 Kml(Overlay("<LatLonBox><north>100</north><south>1</south></LatLonBox>")));
    EXPECT_THROW(ReadDocument(folder.W("north.kml"), folder.W("")), InvalidKmlFile_t);
    folder.Write("entity.kml", "<?xml version=\"1.0\"?><!DOCTYPE kml [<!ENTITY x SYSTEM "
                               "\"file:///etc/passwd\">]><kml xmlns=\"http://www.opengis.net/kml/"
                               "2.2\"><Document><name>&x;</name></Document></kml>");
    EXPECT_THROW(ReadDocument(folder.W("entity.kml"), folder.W("")), glo::XsltException_t);
    folder.Write("cut.kml", "<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>");
    EXPECT_THROW(ReadDocument(folder.W("cut.kml"), folder.W("")), glo::XsltException_t);
}
} // namespace
} // namespace kml
