/*
 * Checks how unit products become firmware requests and how the server's responses become region
 * updates. Response texts from the test support are read through the unit schema and handed to
 * upd::UnitFirmwareUpdate_t together with the known products, which it matches by part number. The
 * query tests run the whole path through upd::GetFirmwareUpdates and a loopback server, then read
 * the posted document back with the same schema.
 */
#include "UPD/upd_UnitFirmwareUpdate.h"
#include "UPD/upd_Exception.h"
#include "UPD/upd_ServerSession.h"

#include "UPD/tests/upd_TestSupport.h"

#include "NET/net_Utilities.h"
#include "TST/tst_HttpServer.h"
#include "WIN/win_DiskSpace.h"

#include <gtest/gtest.h>

namespace
{
using upd::test::UnitUpdate;

// Built once and shared by the tests. It serves for reading answers as well as posted requests, so
// both have to conform to this schema.
const xml::Namespaces_t& FirmwareUnit()
{
    static const xml::Namespaces_t table =
        updunit3::Namespaces(win::ResourceId_t(L"UnitSoftwareUpdatev3.xsd"));
    return table;
}

// Returns a copy, since the document it is taken from is a temporary. A text that does not fit the
// schema throws here, before the code under test sees it.
updunit3::Response_t FirmwareResponse(const std::string& updates,
                                      const std::string& partNumber = "006-B1234-00")
{
    return upd::test::Read<updunit3::Responses_t>(
               upd::test::UnitAnswer(upd::test::UnitResponse(partNumber, updates)), FirmwareUnit())
        .Response.at(0);
}

// The name and the part number both follow from the id: 1234 gives "Unit 1234" and 006-B1234-00.
// Regions keep the order given, which matters because the query asks for the first one.
upd::UnitProduct_t Product(unsigned short id, const std::wstring& transferType,
                           std::initializer_list<upd::UnitRegion_t> regions)
{
    upd::UnitProduct_t product(L"alias", L"Unit " + std::to_wstring(id), id, transferType);
    for (const upd::UnitRegion_t& region : regions)
        product.AddRegion(region);
    return product;
}

TEST(UnitProduct, PartNumbersAndVersionTexts)
{
    // The product's own number 1234 plays no part in CreatePartNumber. The id is padded to four
    // digits, and a longer one is not cut: 42 gives B0042, 10000 gives B10000.
    const upd::UnitProduct_t product(L"alias", L"name", L"006-B1234-00", L"Serial");
    EXPECT_EQ(product.CreatePartNumber(0), L"006-B0000-00");
    EXPECT_EQ(product.CreatePartNumber(42), L"006-B0042-00");
    EXPECT_EQ(product.CreatePartNumber(9999), L"006-B9999-00");
    EXPECT_EQ(product.CreatePartNumber(10000), L"006-B10000-00");
    EXPECT_EQ(Product(1234, L"USB", {}).PartNumber(), L"006-B1234-00");

    // The minor number is padded to two digits here, so 3 and 5 give "3.05", while 100 keeps its
    // three digits. The four-part text of Version() has no such padding.
    EXPECT_EQ(upd::UnitRegion_t(14, 2, 60).VersionString(), L"2.60");
    EXPECT_EQ(upd::UnitRegion_t(14, 3, 5).VersionString(), L"3.05");
    EXPECT_EQ(upd::UnitRegion_t(14, 4, 100).VersionString(), L"4.100");
    EXPECT_EQ(upd::UnitRegion_t(14, 4, 100).Version().Str(), L"4.100.0.0");

    // The product's version is that of the first region 14: 2.5 is shown as "2.05", although 2.60
    // follows and region 3 comes earlier. Without a region 14 the text is empty.
    EXPECT_EQ(Product(1, L"Card", {{3, 1, 10}, {14, 2, 5}, {14, 2, 60}}).ProductVersionString(),
              L"2.05");
    EXPECT_EQ(Product(1, L"Card", {{3, 1, 10}}).ProductVersionString(), L"");
}

TEST(UnitProduct, ARequestNamesEveryRegionAndTheTransferTypeCard)
{
    const upd::UnitProduct_t product = Product(1234, L"USB", {{3, 1, 10}, {200, 2, 5}});
    const updunit3::Request_t request = product.CreateRequest();
    EXPECT_EQ(request.PartNumber.Value(), L"006-B1234-00");
    // CreateRequest puts "Card" here although the product says "USB". The query further down sends
    // the product's own transfer type instead.
    EXPECT_EQ(request.TransferType.Value(), L"Card");
    ASSERT_EQ(request.Region.size(), 2U);
    // Region ids travel as signed bytes, so 200 arrives as 200 - 256 = -56.
    EXPECT_EQ(request.Region[1].RegionId.Value(), -56);
    EXPECT_EQ(request.Region[1].Version.VersionMinor.Value(), 5);
    EXPECT_EQ(request.Region[1].Version.BuildType.Value(), L"Release");
    // A product with id 10000 can be made; it is the request for it that throws.
    EXPECT_THROW(Product(10000, L"USB", {}).CreateRequest(), glo::OutOfRange_t);
}

TEST(UnitFirmwareUpdate, RegionUpdatesAreGatheredFromTheResponse)
{
    // The matching product is second on purpose, so that taking the first one would show up as
    // "Unit 99".
    const std::vector<upd::UnitProduct_t> products = {Product(99, L"USB", {}),
                                                      Product(1234, L"USB", {})};
    const upd::UnitFirmwareUpdate_t update(
        FirmwareResponse(UnitUpdate(14, 2, 60, 100, "Main (ocd only)") +
                         UnitUpdate(3, 1, 1, 2048, "Maps (for Brackwind) (region file only)",
                                    "http://h/r.RGN", "Beta",
                                    "<ChangeDescription>Fixed%20routing+now</ChangeDescription>"
                                    "<Notes>%FF%FE</Notes>") +
                         UnitUpdate(14, 2, 61, 0)),
        products);
    EXPECT_EQ(update.ProductName(), L"Unit 1234");
    EXPECT_EQ(update.PartNumber(), L"006-B1234-00");
    EXPECT_EQ(update.LicenseLocation(), L"http://h/licence");
    // Region 14 occurs twice, as 2.60 and then 2.61, and the later, higher one gives the version.
    EXPECT_EQ(update.VersionString(), L"2.61");
    // The sizes of the three updates are added up, 100 + 2048 + 0 = 2148. They count kilobytes,
    // hence the factor 1024 for the size text, which makes 2199552 bytes.
    EXPECT_EQ(update.ProductUpdatesSize(), 2148U);
    EXPECT_EQ(update.ProductUpdatesSizeString(), win::FileSizeString(2148ULL * 1024));
    const auto& regions = update.RegionUpdates();
    ASSERT_EQ(regions.size(), 3U);
    // The markers in parentheses are dropped from the description, but the space before them
    // stays.
    EXPECT_EQ(regions[0].Description(), L"Main ");
    EXPECT_EQ(regions[1].Description(), L"Maps ");
    // Both "%20" and "+" decode to a space. The notes decode to bytes that are not valid UTF-8, so
    // they are kept as received.
    EXPECT_EQ(regions[1].ChangeDescription().Value(), L"Fixed routing now");
    EXPECT_EQ(regions[1].Notes().Value(), L"%FF%FE");
    // The server said "Beta"; the region reports "Release", and the written document below holds
    // no trace of the other type.
    EXPECT_EQ(regions[1].Region().BuildType(), L"Release");
    EXPECT_EQ(regions[1].Region().Id(), 3);

    const std::string written = upd::test::Write(update);
    EXPECT_EQ(written.find("Beta"), std::string::npos);
    EXPECT_NE(written.find("<ChangeDescription>Fixed routing now"), std::string::npos);
    // What is written is a complete Responses document: it passes the schema again and gives the
    // same total size.
    const auto read = upd::test::Read<updunit3::Responses_t>(written, FirmwareUnit());
    EXPECT_EQ(upd::UnitFirmwareUpdate_t(read.Response.at(0), products).ProductUpdatesSize(), 2148U);

    // With no region 14 in the response the version falls back to "0.0".
    EXPECT_EQ(upd::UnitFirmwareUpdate_t(FirmwareResponse(UnitUpdate(3, 1, 0, 1)), products)
                  .VersionString(),
              L"0.0");
    // A response must belong to one of the given products. Neither an unknown part number nor an
    // empty product list is accepted.
    EXPECT_THROW(upd::UnitFirmwareUpdate_t(FirmwareResponse("", "006-B0042-00"), products),
                 upd::InvalidResponse_t);
    EXPECT_THROW(upd::UnitFirmwareUpdate_t(FirmwareResponse(""), {}), upd::InvalidResponse_t);

    // Here the description is nothing but a marker and ends up empty. Constructing the update
    // still succeeds; writing it is what throws.
    const upd::UnitFirmwareUpdate_t markerOnly(
        FirmwareResponse(UnitUpdate(3, 1, 0, 1, "(ocd only)")), products);
    EXPECT_THROW(upd::test::Write(markerOnly), glo::OutOfRange_t);

    // A text of several lines keeps its line breaks; one that does not decode is kept as
    // received, never cut at its malformed escape.
    const upd::UnitFirmwareUpdate_t lines(
        FirmwareResponse(UnitUpdate(3, 1, 0, 1, "Maps", "http://h/r.RGN", "Release",
                                    "<ChangeDescription>One%0ATwo</ChangeDescription>"
                                    "<Notes>Save 50% of the time</Notes>")),
        products);
    EXPECT_EQ(lines.RegionUpdates().at(0).ChangeDescription().Value(), L"One\nTwo");
    EXPECT_EQ(lines.RegionUpdates().at(0).Notes().Value(), L"Save 50% of the time");
}

TEST(UnitFirmwareUpdate, RegionPathsBecomeFilesOfThePartNumberInTheFolder)
{
    // Five locations for one rule: the name comes from the part number, and from the address at
    // most an extension is taken. The query "?x=1" is left out. An address without a file name,
    // one with encoded slashes after the dot, an overlong extension and a text that is no address
    // add no extension.
    upd::UnitFirmwareUpdate_t update(
        FirmwareResponse(UnitUpdate(14, 2, 60, 1, "a", "http://h/files/Main.OCD?x=1") +
                         UnitUpdate(3, 1, 0, 1, "b", "http://h/files/") +
                         UnitUpdate(4, 1, 0, 1, "c", "http://h/f/x.tar%2F..%2F..%2Fescape") +
                         UnitUpdate(5, 1, 0, 1, "d", "http://h/f/x.toolongext") +
                         UnitUpdate(6, 1, 0, 1, "e", "not an address.RGN")),
        {Product(1234, L"Card", {})});
    update.MakeRegionPathsRelative(L"/fw/");
    std::vector<std::wstring> locations;
    for (const upd::UnitRegionUpdate_t& region : update.RegionUpdates())
        locations.push_back(region.Location());
    EXPECT_EQ(locations, (std::vector<std::wstring>{L"/fw/006-B1234-00.OCD", L"/fw/006-B1234-00",
                                                    L"/fw/006-B1234-00", L"/fw/006-B1234-00",
                                                    L"/fw/006-B1234-00"}));
    // The call is not repeatable without loss: the location is now a file path and no longer an
    // address, so ".OCD" is gone the second time. The folder may be given with or without its
    // final slash.
    update.MakeRegionPathsRelative(L"/other");
    EXPECT_EQ(update.RegionUpdates()[0].Location(), L"/other/006-B1234-00");
}

TEST(UnitFirmwareUpdate, TheQueryAsksForTheFirstRegionOfEveryProduct)
{
    // The answer lists the products in reverse, and the updates follow the answer's order. A
    // response without updates still yields an entry.
    const std::string answer =
        upd::test::UnitAnswer(upd::test::UnitResponse("006-B0002-00", UnitUpdate(14, 3, 0, 10)) +
                              upd::test::UnitResponse("006-B0001-00", ""));
    tst::HttpServer_t server({{200, {}, answer}, {200, {}, upd::test::UnitAnswer("")}});
    upd::ServerSession_t session(L"127.0.0.1", server.Port());
    // The second product starts with region 3 and has region 14 after it, which shows that the
    // region asked for is chosen by position and not by id.
    const std::vector<upd::UnitProduct_t> products = {
        Product(1, L"USB", {{14, 2, 60}, {3, 1, 0}, {4, 1, 0}}),
        Product(2, L"Serial", {{3, 1, 5}, {14, 2, 0}, {5, 1, 0}})};
    const auto updates = upd::GetFirmwareUpdates(session, products, upd::test::Never());
    ASSERT_EQ(updates.size(), 2U);
    EXPECT_EQ(updates[0].ProductName(), L"Unit 2");
    EXPECT_EQ(updates[0].VersionString(), L"3.00");
    EXPECT_EQ(updates[1].ProductName(), L"Unit 1");

    // An empty product list is still posted, as a document without requests; that is the second
    // request counted below.
    EXPECT_TRUE(upd::GetFirmwareUpdates(session, {}, upd::test::Never()).empty());

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2U);
    const auto posted = upd::test::Read<updunit3::Requests_t>(
        net::UrlDecodeString(requests[0].mBody.substr(4)), FirmwareUnit());
    ASSERT_EQ(posted.Request.size(), 2U);
    const updunit3::Request_t& second = posted.Request[1];
    EXPECT_EQ(second.PartNumber.Value(), L"006-B0002-00");
    EXPECT_EQ(second.TransferType.Value(), L"Serial");
    ASSERT_EQ(second.Region.size(), 1U);
    EXPECT_EQ(second.Region[0].RegionId.Value(), 3);
    EXPECT_EQ(second.Region[0].Version.VersionMinor.Value(), 5);
    EXPECT_EQ(second.Region[0].Version.BuildType.Value(), L"Release");
    EXPECT_EQ(posted.Request[0].TransferType.Value(), L"USB");
    EXPECT_TRUE(upd::test::Read<updunit3::Requests_t>(
                    net::UrlDecodeString(requests[1].mBody.substr(4)), FirmwareUnit())
                    .Request.empty());
}

TEST(UnitFirmwareUpdate, TheQueryRefusesProductsItCannotAskForBeforePosting)
{
    // The server has no answers to give, since no request is expected to reach it.
    tst::HttpServer_t server(std::vector<tst::HttpAnswer_t>{});
    upd::ServerSession_t session(L"127.0.0.1", server.Port());
    // The first product has no region to ask for, the second an id beyond four digits.
    for (const auto& product : {Product(1, L"USB", {}), Product(10000, L"USB", {{14, 1, 0}})})
        EXPECT_THROW(upd::GetFirmwareUpdates(session, {product}, upd::test::Never()),
                     glo::OutOfRange_t);
    EXPECT_TRUE(server.Requests().empty());
}
} // namespace
