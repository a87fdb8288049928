/*
 * Exercises the updpc2 and updunit3 bindings from both ends. Value types are built from good and
 * bad literals; requests and responses are built as objects or text, written, searched for their
 * element order and read back. Each read needs the namespace table of the document's own schema,
 * Pc() or Unit(), which the tests share. Broken answers go straight through xml::Document_t and
 * must throw, while the last test gives its reader an empty table so that the binding code stands
 * alone.
 */
#include "UPD/UPDPC2/updpc2_Requests.h"
#include "UPD/UPDPC2/updpc2_Responses.h"
#include "UPD/UPDUNIT3/updunit3_Requests.h"
#include "UPD/UPDUNIT3/updunit3_Responses.h"

#include "UPD/tests/upd_TestSupport.h"

#include "XML/xml_Exception.h"
#include "XML/xml_Reader.h"

#include <gtest/gtest.h>
#include <xercesc/dom/DOMElement.hpp>

namespace
{
using upd::test::Read;
using upd::test::Write;

const xml::Namespaces_t& Pc()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid and the tests share one table.
    static const xml::Namespaces_t table =
        updpc2::Namespaces(win::ResourceId_t(L"PcSoftwareUpdatev2.xsd"));
    return table;
}

const xml::Namespaces_t& Unit()
{
    static const xml::Namespaces_t table =
        updunit3::Namespaces(win::ResourceId_t(L"UnitSoftwareUpdatev3.xsd"));
    return table;
}

// The positions of the texts in the document rise in the order given.
void ExpectInOrder(const std::string& document, const std::vector<std::string>& texts)
{
    // Each search starts where the previous match ended, so a text listed twice must occur twice.
    // The ASSERT leaves only this helper: the calling test goes on after a failure.
    std::size_t last = 0;
    for (const std::string& text : texts)
    {
        const std::size_t at = document.find(text, last);
        ASSERT_NE(at, std::string::npos) << text << " after " << last << " in " << document;
        last = at + text.size();
    }
}

updpc2::Version_t PcVersion(std::uint16_t major, const std::wstring& buildType)
{
    updpc2::Version_t version;
    // The fixed parts are 1, 2 and 3, all different, so that two swapped elements show up in the
    // written text.
    version.VersionMajor = major;
    version.VersionMinor = 1;
    version.BuildMajor = 2;
    version.BuildMinor = 3;
    version.BuildType = updpc2::BuildType_t(buildType);
    return version;
}

TEST(Bindings, ValueTypesRefuseWhatTheSchemaRefuses)
{
    EXPECT_NO_THROW(updpc2::PartNumber_t(L"ABC-12345-00"));
    EXPECT_NO_THROW(updunit3::PartNumber_t(L"006-B1234-00"));
    // One fault each: lower-case letters, a missing dash, three digits at the end, nothing at all,
    // four digits in the middle.
    for (const wchar_t* bad :
         {L"abc-12345-00", L"ABC12345-00", L"ABC-12345-000", L"", L"ABC-1234-00"})
    {
        // The braces matter: PartNumber_t(bad) as a statement would declare a new variable named
        // bad instead of converting the literal.
        EXPECT_THROW(updpc2::PartNumber_t{bad}, glo::OutOfRange_t) << bad;
        EXPECT_THROW(updunit3::PartNumber_t{bad}, glo::OutOfRange_t) << bad;
    }
    EXPECT_THROW(updpc2::BuildType_t(L"release"), glo::OutOfRange_t);
    EXPECT_THROW(updunit3::BuildType_t(L"SQA"), glo::OutOfRange_t);
    EXPECT_NO_THROW(updunit3::TransferType_t(L"USB"));
    EXPECT_THROW(updunit3::TransferType_t(L"usb"), glo::OutOfRange_t);
    EXPECT_THROW(updunit3::TransferType_t(L"SD"), glo::OutOfRange_t);
    EXPECT_THROW(updunit3::NonEmptyString_t(L""), glo::OutOfRange_t);
}

TEST(Bindings, PcRequestsAreWrittenInSchemaOrderAndValidate)
{
    EXPECT_NE(Write(updpc2::Requests_t({}, {}, {}))
                  .find("<Requests xmlns=\"" + upd::test::Narrow(updpc2::gXmlNamespace) + "\"/>"),
              std::string::npos);

    // 65535 is the largest unsigned short, and language 0 shows that a zero is written out rather
    // than left away.
    const updpc2::Requests_t requests(
        {updpc2::Request_t(updpc2::PartNumber_t(L"ABC-12345-06"), PcVersion(65535, L"Release"),
                           upd::UnsignedShort_t(0)),
         updpc2::Request_t(updpc2::PartNumber_t(L"ABC-12345-00"), PcVersion(2, L"Beta"),
                           upd::UnsignedShort_t(7))},
        {}, {});
    const std::string text = Write(requests);
    // The closing ABC-12345-00 belongs to the second request. It is found after the one ending in
    // 06, so requests keep the order given and are not sorted by part number.
    ExpectInOrder(text, {"<PartNumber>ABC-12345-06", "<Version>", "<VersionMajor>65535",
                         "<VersionMinor>1", "<BuildMajor>2", "<BuildMinor>3", "<BuildType>Release",
                         "</Version>", "<LanguageID>0", "ABC-12345-00"});
    EXPECT_EQ(text.find("schemaLocation"), std::string::npos);

    const auto read = Read<updpc2::Requests_t>(text, Pc());
    ASSERT_EQ(read.Request.size(), 2U);
    EXPECT_EQ(read.Request[0].Version.VersionMajor.Value(), 65535);
    EXPECT_EQ(read.Request[1].LanguageID.Value(), 7);
    EXPECT_EQ(read.Request[1].Version.BuildType.Value(), L"Beta");
}

TEST(Bindings, PcAnswersRoundTripWithTheirOptionalElements)
{
    // Only the first update carries its own AdditionalInfo. Its size, 4294967295, is 2^32 - 1 and
    // would not survive a signed 32-bit number.
    const std::string answer =
        upd::test::PcAnswer("<Response><RequestedPartNumber>ABC-12345-00</RequestedPartNumber>"
                            "<AdditionalInfo>news</AdditionalInfo>" +
                            upd::test::PcUpdate(3, 1, 0, 0, "Release", 4294967295U, "first") +
                            upd::test::PcUpdate(3, 2, 0, 0, "Beta", 0) +
                            upd::test::PcUpdate(3, 0, 5, 0, "Alpha", 12) + "</Response>");
    const auto responses = Read<updpc2::Responses_t>(answer, Pc());
    ASSERT_EQ(responses.Response.size(), 1U);
    const updpc2::Response_t& response = responses.Response[0];
    EXPECT_EQ(response.AdditionalInfo.Value().Value(), L"news");
    ASSERT_EQ(response.Update.size(), 3U);
    EXPECT_EQ(response.Update[0].UpdateFile.Size.Value(), 4294967295U);
    EXPECT_EQ(response.Update[1].Version.VersionMinor.Value(), 2);
    EXPECT_EQ(response.Update[2].Version.BuildType.Value(), L"Alpha");
    EXPECT_FALSE(response.Update[1].AdditionalInfo.IsKnown());

    const std::string written = Write(responses);
    ExpectInOrder(written,
                  {"<AdditionalInfo>first", "<Version>", "<ChangeDescriptionFile>", "<UpdateFile>",
                   "<Location>", "<Size>4294967295", "</Update>", "<Update>", "<Version>"});
    // The inner searches find the start of the second update; from there to the end no
    // AdditionalInfo may follow. An unknown optional element leaves no tag, not even an empty one.
    // The response's own "news" stands before the updates and does not disturb the search.
    EXPECT_EQ(written.find("<AdditionalInfo>", written.find("<Update>", written.find("</Update>"))),
              std::string::npos);
    // Comparing text covers every element at once: reading and writing again must change nothing.
    EXPECT_EQ(Write(Read<updpc2::Responses_t>(written, Pc())), written);
}

TEST(Bindings, UnitDocumentsAreWrittenInSchemaOrderAndValidate)
{
    updunit3::Region_t region;
    region.RegionId = updunit3::RegionId_t(-1);
    region.Version.VersionMajor = 2;
    region.Version.VersionMinor = 60;
    region.Version.BuildType = updunit3::BuildType_t(L"Release");
    updunit3::Region_t high = region;
    // Region ids are signed bytes: 200 becomes 200 - 256 = -56, which is the number expected in
    // the text and after reading.
    high.RegionId = updunit3::RegionId_t(static_cast<std::int8_t>(200));
    const updunit3::Requests_t requests(
        {updunit3::Request_t(updunit3::PartNumber_t(L"006-B1234-00"),
                             updunit3::TransferType_t(L"USB"), {region, high}),
         updunit3::Request_t(updunit3::PartNumber_t(L"006-B0042-00"),
                             updunit3::TransferType_t(L"Card"), {})},
        {}, {});
    const std::string text = Write(requests);
    ExpectInOrder(text,
                  {"<PartNumber>006-B1234-00", "<TransferType>USB", "<Region>", "<RegionId>-1",
                   "<VersionMajor>2", "<VersionMinor>60", "<BuildType>Release", "<RegionId>-56",
                   "<TransferType>Card", "</Request>"});
    const auto read = Read<updunit3::Requests_t>(text, Unit());
    ASSERT_EQ(read.Request.size(), 2U);
    EXPECT_EQ(read.Request[0].Region[1].RegionId.Value(), -56);
    EXPECT_TRUE(read.Request[1].Region.empty());

    // The two updates are the extremes of one type: this one has every optional element, the next
    // one none, with {} standing for an unknown value.
    const updunit3::Update_t full(
        updunit3::NonEmptyString_t(L"Map"), updunit3::RegionId_t(14), upd::String_t(L"info"),
        region.Version, updunit3::NonEmptyString_t(L"changes"),
        updunit3::NonEmptyString_t(L"notes"),
        updunit3::DownloadFile_t(upd::String_t(L"http://h/a.RGN"),
                                 updunit3::KiloBytes_t(4294967295U), upd::String_t(L"0123")));
    const updunit3::Update_t bare(
        updunit3::NonEmptyString_t(L"Map"), updunit3::RegionId_t(3), {}, region.Version, {}, {},
        updunit3::DownloadFile_t(upd::String_t(L"http://h/b.RGN"), updunit3::KiloBytes_t(0), {}));
    const updunit3::Responses_t responses(
        {updunit3::Response_t(updunit3::PartNumber_t(L"006-B1234-00"), upd::String_t(L"lic"), {},
                              {full, bare})},
        {}, {});
    const std::string answer = Write(responses);
    // The closing tag in <Size>0</Size> pins the whole value, and shows that a size of zero is
    // still written.
    ExpectInOrder(answer, {"<RequestedPartNumber>", "<LicenseLocation>lic", "<Description>Map",
                           "<RequestedRegionId>14", "<AdditionalInfo>info", "<Version>",
                           "<ChangeDescription>changes", "<Notes>notes", "<UpdateFile>",
                           "<Size>4294967295", "<MD5Sum>0123", "</Update>", "<RequestedRegionId>3",
                           "<Size>0</Size>", "</UpdateFile>"});
    // Cuts the text at the second update's region id, which the optional elements follow in schema
    // order. The first update's id is 14, so the search for 3 passes over it.
    const std::string second = answer.substr(answer.find("<RequestedRegionId>3"));
    for (const char* absent : {"<AdditionalInfo>", "<ChangeDescription>", "<Notes>", "<MD5Sum>"})
        EXPECT_EQ(second.find(absent), std::string::npos) << absent;
    EXPECT_EQ(Write(Read<updunit3::Responses_t>(answer, Unit())), answer);
}

TEST(Bindings, AnswersThatBreakTheSchemaAreRefused)
{
    const std::string valid = upd::test::PcResponse("ABC-12345-00", "");
    // Each document breaks one rule: a lower-case part number, an unlisted build type, two
    // children in the wrong order, 70000 where 65535 is the limit, and region 128 where a signed
    // byte ends at 127.
    for (const std::string& bad :
         {upd::test::PcAnswer(upd::test::PcResponse("abc-12345-00", "")),
          upd::test::PcAnswer(
              upd::test::PcResponse("ABC-12345-00", upd::test::PcUpdate(1, 0, 0, 0, "SQA", 1))),
          upd::test::PcAnswer("<Response><AdditionalInfo>x</AdditionalInfo>"
                              "<RequestedPartNumber>ABC-12345-00</RequestedPartNumber></Response>"),
          upd::test::PcAnswer(upd::test::PcResponse(
              "ABC-12345-00", upd::test::PcUpdate(70000, 0, 0, 0, "Release", 1))),
          upd::test::UnitAnswer(
              upd::test::UnitResponse("006-B1234-00", upd::test::UnitUpdate(128, 1, 0, 1)))})
    {
        // The table is chosen by the schema name in the text. With the other schema's table a
        // document could be refused for its namespace, and the intended fault would go untested.
        const xml::Namespaces_t& table =
            bad.find("UnitSoftwareUpdate") == std::string::npos ? Pc() : Unit();
        xml::IStringStream_t stream(bad, table);
        xml::Document_t document;
        // Only Read stands inside the check, so an exception from making the stream fails the test
        // instead of passing it.
        EXPECT_THROW(document.Read(stream), xml::Exception_t) << bad;
    }
    // The counterpart to the refusals: the same helpers with a well-formed part number give a
    // document that reads, so the wrapping is not what was refused.
    EXPECT_NO_THROW(Read<updpc2::Responses_t>(upd::test::PcAnswer(valid), Pc()));
}

// Bound without validation, as the readers would be given any document that validation
// let through: nothing of the checks is repeated, and a missing child is an exception.
TEST(Bindings, ReadersRepeatNoChecksAndRefuseMissingChildren)
{
    // The stream keeps the Unit() table for binding, while the reader gets an empty one. Both are
    // gone when the lambda returns, and the bound root is used after that.
    const auto bind = [](const std::string& text)
    {
        xml::IStringStream_t stream(text, Unit());
        xml::Reader_t reader(stream.InputSource(), xml::Namespaces_t());
        return stream.Wildcard(reader.Node().Get());
    };
    const auto root = bind(upd::test::UnitAnswer(
        upd::test::UnitResponse("006-B1234-00", upd::test::UnitUpdate(3, 1, 0, 1, ""))));
    const auto& responses = root.Make<updunit3::Responses_t>();
    // The empty description comes through although NonEmptyString_t(L"") throws when built
    // directly: reading leaves that check to validation.
    EXPECT_EQ(responses.Response.at(0).Update.at(0).Description.Value(), L"");

    // Both the default namespace and the prefix u name the same namespace. The part number written
    // with u: is still not taken for the required child, so binding throws.
    const std::string otherPrefix =
        "<Responses xmlns=\"" + upd::test::Narrow(updunit3::gXmlNamespace) + "\" xmlns:u=\"" +
        upd::test::Narrow(updunit3::gXmlNamespace) +
        "\"><Response><u:RequestedPartNumber>006-B1234-00</u:RequestedPartNumber>"
        "<LicenseLocation>l</LicenseLocation></Response></Responses>";
    EXPECT_THROW(bind(otherPrefix), xml::Exception_t);
}
} // namespace
