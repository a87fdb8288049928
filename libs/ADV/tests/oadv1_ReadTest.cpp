// The adventure metadata document as the package reads it: validated against the schema from
// the resources, bound member by member, every document the binding cannot take refused with
// a parse error.
#include "oadv1_TestSupport.h"

#include "ADV/OADV1/oadv1_Adventure.h"

#include "TST/tst_ScratchFolder.h"
#include "XML/xml_Exception.h"

#include <gtest/gtest.h>

#include <typeinfo>

namespace
{
using oadv1::test::Document;
using oadv1::test::Dump;
using oadv1::test::gcMinimal;
using oadv1::test::Prefixed;

// Every element of the schema, and an extension of another namespace.
const std::string gcFull =
    "<GlobalId>g1</GlobalId><ServerId>s9</ServerId><Name>Lake loop</Name>"
    "<Item><DataType>GpsData</DataType><Location>adventure.gpx</Location></Item>"
    "<Item><DataType> </DataType><Location>Photos/a.jpg</Location><Extensions/></Item>"
    "<Author>ANN</Author><AuthorDisplayName>Ann</AuthorDisplayName>"
    "<Description>Round &amp; round</Description>"
    "<StartPosition><Lat>45.5</Lat><Lon>-122.25</Lon></StartPosition><Activity>Hiking</Activity>"
    "<Distance>1234</Distance><Duration>3600.5</Duration><Ascent>12</Ascent>"
    "<Descent>13.25</Descent><Difficulty>3</Difficulty><Rating>4.5</Rating>"
    "<NumRatings>7</NumRatings><MainTrackId>Track 1</MainTrackId>"
    "<Tags><Tag>lake</Tag><Tag>easy</Tag></Tags><DeviceName>Unit</DeviceName>"
    "<WaypointOrder><Waypoints WptType=\"Photo\"><ID>P1</ID><DistanceFromOrigin>0"
    "</DistanceFromOrigin></Waypoints><Waypoints><ID>W2</ID><DistanceFromOrigin>4294967295"
    "</DistanceFromOrigin></Waypoints></WaypointOrder>"
    "<CoverPhoto><ID>P1</ID><FileName>a.jpg</FileName></CoverPhoto>"
    "<Comment><Reviewer>Bo</Reviewer><TimeStamp>2013-07-04T11:05:03+02:00</TimeStamp>"
    "<Title>Great</Title><Text>Lovely</Text><URL>http://example.invalid/c</URL></Comment>"
    "<Comment><Text/></Comment><DatePosted>2013-07-04T09:05:03.75Z</DatePosted>"
    "<Extensions><o:Other xmlns:o=\"urn:other\"><o:Deep/></o:Other></Extensions>";

const std::string gcFullDump =
    "GlobalId=g1;ServerId=s9;Name=Lake loop;Item.DataType=GpsData;Item.Location=adventure.gpx;"
    "Item.DataType= ;Item.Location=Photos/a.jpg;Extensions[]Author=ANN;AuthorDisplayName=Ann;"
    "Description=Round & round;Lat=45.5000000;Lon=-122.2500000;Activity=Hiking;Distance=1234;"
    "Duration=3600.5000000;Ascent=12.0000000;Descent=13.2500000;Difficulty=3;Rating=4.5000000;"
    "NumRatings=7;MainTrackId=Track 1;Tags:Tag=lake;Tag=easy;DeviceName=Unit;Order:ID=P1;"
    "DistanceFromOrigin=0;WptType=Photo;ID=W2;DistanceFromOrigin=4294967295;WptType unknown;"
    "Cover.ID=P1;Cover.FileName=a.jpg;Reviewer=Bo;TimeStamp=2013-07-04T09:05:03Z;Title=Great;"
    "Text=Lovely;URL=http://example.invalid/c;Reviewer unknown;TimeStamp unknown;Title unknown;"
    "Text=;URL unknown;DatePosted=2013-07-04T09:05:03Z;Extensions[;]";

// The minimal document with one text replaced.
std::string Minimal(const std::string& from, const std::string& to)
{
    std::string text = gcMinimal;
    return Document(text.replace(text.find(from), from.size(), to));
}

class AdventureRead : public ::testing::Test
{
protected:
    // The root read from the text, written as the package's file.
    std::string DumpOf(const std::string& text)
    {
        return Dump(
            oadv1::test::Read(mFolder.Write("metadata.adv", text)).Get<oadv1::Adventure_t>());
    }
    // The reason of the parse error that reading the text raises.
    std::string Refusal(const std::string& text)
    {
        try
        {
            DumpOf(text);
        }
        catch (const xml::ParseException_t& e)
        {
            return glo::Utf8(e.Reason());
        }
        return "<read>";
    }

    tst::ScratchFolder_t mFolder;
};

TEST_F(AdventureRead, EveryMemberOfTheFullDocument)
{
    EXPECT_EQ(DumpOf(Document(gcFull)), gcFullDump);
    EXPECT_EQ(DumpOf(Document(gcMinimal)),
              "GlobalId=g1;ServerId unknown;Name=N;Author unknown;AuthorDisplayName unknown;"
              "Description=D;Activity=Hiking;Distance unknown;Duration unknown;Ascent unknown;"
              "Descent unknown;Difficulty=2;Rating unknown;NumRatings unknown;MainTrackId=T;"
              "DeviceName unknown;DatePosted unknown;");
    EXPECT_EQ(DumpOf(Document("<GlobalId/><Name/><Description/><Activity/><Difficulty>1"
                              "</Difficulty><MainTrackId/><Tags/><WaypointOrder/>")),
              "GlobalId=;ServerId unknown;Name=;Author unknown;AuthorDisplayName unknown;"
              "Description=;Activity=;Distance unknown;Duration unknown;Ascent unknown;"
              "Descent unknown;Difficulty=1;Rating unknown;NumRatings unknown;MainTrackId=;"
              "Tags:DeviceName unknown;Order:DatePosted unknown;");
}

TEST_F(AdventureRead, PrefixesAndSchemaHintsChangeNothing)
{
    const std::string hint =
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" +
        oadv1::test::Ns() + " http://example.invalid/missing.xsd\"";
    for (const std::string& text : {Prefixed(Document(gcFull), "a"), Document(gcFull, hint),
                                    Prefixed(Document(gcFull, hint), "a")})
        EXPECT_EQ(DumpOf(text), gcFullDump) << text;
}

TEST_F(AdventureRead, TimesAreWholeSecondsInUtc)
{
    for (const char* time :
         {"2013-07-04T09:05:03Z", "2013-07-04T11:05:03+02:00", "2013-07-04T09:05:03.75Z",
          "2013-07-04T04:05:03-05:00", "2013-07-04T09:05:03"})
        EXPECT_NE(DumpOf(Document(gcMinimal + "<DatePosted>" + time + "</DatePosted>"))
                      .find("DatePosted=2013-07-04T09:05:03Z;"),
                  std::string::npos)
            << time;
}

TEST_F(AdventureRead, ForeignExtensionsAreDroppedOnRewriteAndAdventuresKept)
{
    const std::string nested =
        "<Extensions><o:Other xmlns:o=\"urn:other\">x</o:Other><Adventure><GlobalId>inner"
        "</GlobalId><Name/><Description/><Activity/><Difficulty>1</Difficulty><MainTrackId/>"
        "<Extensions><o:Other xmlns:o=\"urn:other\"/></Extensions></Adventure></Extensions>";
    const xml::Document_t document =
        oadv1::test::Read(mFolder.Write("metadata.adv", Document(gcMinimal + nested)));
    EXPECT_EQ(oadv1::test::ValidOutline(oadv1::test::Written(document.Get<oadv1::Adventure_t>())),
              "Adventure(xmlns=NS)[GlobalId=g1 Name=N Description=D Activity=Hiking "
              "Difficulty=2 MainTrackId=T Extensions[Adventure[GlobalId=inner Name Description "
              "Activity Difficulty=1 MainTrackId Extensions]]]");
}

TEST_F(AdventureRead, InvalidDocumentsAreRefusedWithTheirFirstError)
{
    const std::string swapped = "<Name>N</Name><GlobalId>g1</GlobalId><Description>D"
                                "</Description><Activity>A</Activity><Difficulty>2</Difficulty>"
                                "<MainTrackId>T</MainTrackId>";
    const struct
    {
        const char* what;
        std::string text;
        const char* fragment;
    } cases[] = {
        {"difficulty 0", Minimal(">2<", ">0<"), "value '0' must be greater"},
        {"difficulty beyond 32 bits", Minimal(">2<", ">4294967296<"), "4294967296"},
        {"letters in a number", Minimal(">2<", ">two<"), "two"},
        {"latitude 91",
         Minimal("</Description>", "</Description><StartPosition><Lat>91</Lat><Lon>0</Lon>"
                                   "</StartPosition>"),
         "91"},
        {"longitude 180",
         Minimal("</Description>", "</Description><StartPosition><Lat>0</Lat><Lon>180</Lon>"
                                   "</StartPosition>"),
         "180"},
        {"order swapped", Document(swapped), "Name"},
        {"unknown child", Document(gcMinimal + "<Colour>red</Colour>"), "Colour"},
        {"no name", Minimal("<Name>N</Name>", ""), "Description"},
        {"empty data type", Minimal("</Name>", "</Name><Item><DataType/><Location/></Item>"),
         "minLength"},
        {"not well formed", Document(gcMinimal + "<Tags>"), "Fatal Error: "},
    };
    for (const auto& c : cases)
    {
        const std::string reason = Refusal(c.text);
        EXPECT_NE(reason.find(c.fragment), std::string::npos) << c.what << ": " << reason;
        EXPECT_NE(reason.find("metadata.adv, line: "), std::string::npos)
            << c.what << ": " << reason;
    }
}
} // namespace

namespace
{
// Documents the schema lets through but the binding cannot take: each is refused naming the
// element, never read as absent, cut short or made up.
TEST_F(AdventureRead, WhatValidationLetsThroughAndTheBindingCannotTakeIsRefused)
{
    // The minimal document under the prefix "b", the text added at the end of its root.
    const auto underB = [](const std::string& text)
    {
        std::string document = Prefixed(Document(gcMinimal), "b");
        return document.insert(document.find("</b:Adventure>"), text);
    };
    const std::string ns = oadv1::test::Ns();
    std::string nested = gcMinimal;
    for (int i = 0; i < 60; ++i)
        nested = gcMinimal + "<Extensions><Adventure>" + nested + "</Adventure></Extensions>";
    const struct
    {
        const char* what;
        std::string text;
        const char* element;
    } cases[] = {
        {"required child under another prefix",
         Minimal("<Name>N</Name>", "<c:Name xmlns:c=\"" + ns + "\">N</c:Name>"), "\"Adventure\""},
        {"optional child in the default namespace",
         underB("<DeviceName xmlns=\"" + ns + "\">U</DeviceName>"), "\"b:Adventure\""},
        {"grandchild under another prefix",
         underB("<b:Tags><c:Tag xmlns:c=\"" + ns + "\">x</c:Tag></b:Tags>"), "\"b:Tags\""},
        {"instruction before a value's text", Minimal("<GlobalId>g1", "<GlobalId><?note x?>g1"),
         "\"GlobalId\""},
        {"text split by a CDATA section", Minimal("<GlobalId>g1", "<GlobalId>g<![CDATA[1]]>"),
         "\"GlobalId\""},
        {"negative year", Document(gcMinimal + "<DatePosted>-2013-07-04T09:05:03Z</DatePosted>"),
         "\"DatePosted\""},
        {"adventures nested without end", Document(nested), "\"Extensions\""},
    };
    for (const auto& c : cases)
    {
        const std::string reason = Refusal(c.text);
        EXPECT_EQ(reason.rfind("Error: \nMessage: The element ", 0), 0u)
            << c.what << ": " << reason;
        EXPECT_NE(reason.find(c.element), std::string::npos) << c.what << ": " << reason;
    }
}

TEST_F(AdventureRead, ACommentInsideAValueLeavesItsTextWhole)
{
    EXPECT_EQ(DumpOf(Minimal("<GlobalId>g1", "<GlobalId>g<!-- note -->1")).substr(0, 12),
              "GlobalId=g1;");
}

TEST_F(AdventureRead, NoEntityOrSchemaIsFetched)
{
    const std::wstring secret = mFolder.Write("secret.txt", "SECRET");
    const std::string text =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Adventure [<!ENTITY leak SYSTEM \"file://" +
        glo::Utf8(secret) + "\">]>\n<Adventure xmlns=\"" + oadv1::test::Ns() +
        "\"><GlobalId>&leak;</GlobalId>" + gcMinimal.substr(gcMinimal.find("<Name>")) +
        "</Adventure>";
    std::string dump;
    try
    {
        dump = DumpOf(text);
    }
    catch (const xml::Exception_t& e)
    {
        // The reader refuses a document type with declarations of its own.
        dump = glo::Utf8(e.Reason());
    }
    EXPECT_EQ(dump.find("SECRET"), std::string::npos) << dump;
}

TEST_F(AdventureRead, AValidRootOfAnotherClassIsATypeMismatch)
{
    // The trip metadata schema of the same host, read with the adventure table beside it.
    const std::string host = oadv1::test::Ns().substr(0, oadv1::test::Ns().find("/xmlschemas/"));
    const std::string trip = host + "/xmlschemas/TripMetaDataExtensions/v1";
    xml::Namespaces_t table = oadv1::test::Table();
    table[xml::WideToXerces(glo::FromUtf8(trip))].schema =
        win::ResourceId_t(L"TripMetaDataExtensionsv1.xsd");
    xml::IFileStream_t stream(mFolder.Write("trip.adv", "<TripMetaData xmlns=\"" + trip +
                                                            "\"><TripName>T</TripName>"
                                                            "</TripMetaData>"),
                              table);
    xml::Document_t document;
    document.Read(stream);
    EXPECT_THROW(document.Get<oadv1::Adventure_t>(), std::bad_cast);
}

TEST(AdventureNamespaces, OneNamespaceWithTheAdventureFactory)
{
    const win::ResourceId_t schema(L"OrveltAdventurev1.xsd");
    const xml::Namespaces_t table = oadv1::Namespaces(schema);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.begin()->first, oadv1::gXmlNamespace);
    EXPECT_EQ(oadv1::test::Ns(), "http://www.orvelt.example/xmlschemas/OrveltAdventure/v1");
    EXPECT_EQ(table.begin()->second.schema, schema);
    ASSERT_EQ(table.begin()->second.factories.size(), 1u);
    EXPECT_EQ(table.begin()->second.factories.begin()->first, u"Adventure");
    EXPECT_EQ(oadv1::Adventure_t::ClassNodeName(), u"Adventure");
    EXPECT_NE(oadv1::Namespaces(schema).begin()->second.factories.begin()->second.Get(),
              table.begin()->second.factories.begin()->second.Get())
        << "a new factory on each call";
}
} // namespace
