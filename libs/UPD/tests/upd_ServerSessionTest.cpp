/*
 * Posts update requests through upd::ServerSession_t to a loopback HTTP server that gives back
 * prepared answers, then checks what the session returned or threw and what the server received.
 * The answers are used up in the order they are listed, so the order of the posts within a test
 * matters. The first test lets the session find its server in the registry settings; the others
 * pass host and port.
 */
#include "UPD/upd_ServerSession.h"
#include "UPD/upd_Exception.h"

#include "UPD/tests/upd_TestSupport.h"

#include "NET/net_Exception.h"
#include "NET/net_Registry.h"
#include "NET/net_Utilities.h"
#include "TST/tst_HttpServer.h"
#include "WIN/win_RegKey.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
using tst::HttpServer_t;

// The order of the part numbers is kept, because an error names the first of them. An empty list
// gives a document without a request.
updpc2::Requests_t PcRequests(const std::vector<std::wstring>& partNumbers)
{
    updpc2::Version_t version;
    version.VersionMajor = 2;
    version.VersionMinor = 5;
    version.BuildType = updpc2::BuildType_t(L"Release");
    xml::Vector_t<updpc2::Request_t> requests;
    for (const std::wstring& partNumber : partNumbers)
        requests.emplace_back(updpc2::PartNumber_t(partNumber), version, upd::UnsignedShort_t(0));
    return updpc2::Requests_t(requests, {}, {});
}

const updunit3::Requests_t& UnitRequests()
{
    static const updunit3::Requests_t requests({}, {}, {});
    return requests;
}

// The request document as the server received it.
std::string Posted(const tst::HttpRequest_t& request)
{
    // EXPECT rather than ASSERT: a fatal assertion returns without a value, which a function
    // returning a string cannot do.
    EXPECT_EQ(request.mMethod, "POST");
    EXPECT_EQ(request.Header("Content-Type"), "application/x-www-form-urlencoded");
    // Searching backwards from position 0 can match only at the very start, so this is a "starts
    // with" check.
    EXPECT_EQ(request.mBody.rfind("req=", 0), 0U);
    // Skips the four characters of "req=" before decoding: "req=%3Ca%3E" becomes "<a>".
    return net::UrlDecodeString(request.mBody.substr(4));
}

TEST(ServerSession, TheDefaultSessionPostsToTheServletsOfTheSettings)
{
    const std::string pcAnswer = upd::test::PcAnswer(upd::test::PcResponse("ABC-12345-00", ""));
    const std::string unitAnswer = upd::test::UnitAnswer("");
    HttpServer_t server({{200, {}, pcAnswer}, {200, {}, unitAnswer}});
    // On the tests' update server (see upd_TestSupport.cpp); the network settings are read
    // once per process.
    const std::uint16_t port = server.Port();
    // Written and refreshed before the session exists: an earlier test may already have caused the
    // settings to be read, and the port would then not be this server's.
    win::OrveltLocalMachineKey().SetBinaryValue(L"UpdateServerPort", &port, sizeof(port));
    net::Registry().ServerPort().Refresh();

    upd::ServerSession_t session;
    const auto pc =
        session.PostUpdateRequestsNoProgress(PcRequests({L"ABC-12345-00"}), upd::test::Never());
    ASSERT_EQ(pc.Response.size(), 1U);
    EXPECT_EQ(pc.Response[0].RequestedPartNumber.Value(), L"ABC-12345-00");
    EXPECT_TRUE(
        session.PostUpdateRequestsNoProgress(UnitRequests(), upd::test::Never()).Response.empty());

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2U);
    EXPECT_EQ(requests[0].mTarget, "/support/PCSoftwareUpdate.jsp");
    EXPECT_EQ(requests[1].mTarget, "/support/BKSoftwareUpdate.jsp");
    const std::string pcRequest = Posted(requests[0]);
    EXPECT_NE(pcRequest.find("<PartNumber>ABC-12345-00</PartNumber>"), std::string::npos);
    EXPECT_NE(pcRequest.find(upd::test::Narrow(updpc2::gXmlNamespace)), std::string::npos);
    EXPECT_NE(Posted(requests[1])
                  .find("<Requests xmlns=\"" + upd::test::Narrow(updunit3::gXmlNamespace) + "\"/>"),
              std::string::npos);
}

TEST(ServerSession, AnAnswerOfAnotherRootNamesTheFirstRequestedPartNumber)
{
    // The namespace is the right one and the XML is well formed; the root alone differs from the
    // expected "Responses".
    const std::string requestsAnswer = upd::test::Document(updpc2::gXmlNamespace, "Requests", "");
    HttpServer_t server({{200, {}, requestsAnswer},
                         {200, {}, requestsAnswer},
                         {200, {}, upd::test::Document(updunit3::gXmlNamespace, "Requests", "")}});
    upd::ServerSession_t session(L"127.0.0.1", server.Port());
    try
    {
        session.PostUpdateRequestsNoProgress(PcRequests({L"ABC-12345-06", L"ABC-12345-00"}),
                                             upd::test::Never());
        // Reached only when the post returned normally. An exception of another type passes the
        // handler and fails the test too.
        FAIL();
    }
    catch (const upd::InvalidResponse_t& e)
    {
        EXPECT_EQ(e.PartNumber(), L"ABC-12345-06");
        const std::string what = e.what();
        EXPECT_NE(what.find("Request=<?xml"), std::string::npos);
        EXPECT_NE(what.find("Response=<?xml"), std::string::npos);
    }
    try
    {
        // Without a requested part number there is none to name, so the exception carries an empty
        // one.
        session.PostUpdateRequestsNoProgress(PcRequests({}), upd::test::Never());
        FAIL();
    }
    catch (const upd::InvalidResponse_t& e)
    {
        EXPECT_EQ(e.PartNumber(), L"");
    }
    try
    {
        session.PostUpdateRequestsNoProgress(UnitRequests(), upd::test::Never());
        FAIL();
    }
    catch (const upd::InvalidResponse_t& e)
    {
        EXPECT_EQ(e.PartNumber(), L"");
        EXPECT_EQ(e.Reason(), L"");
    }
}

TEST(ServerSession, AnswersThatAreNoDocumentOfTheProtocolNeverYieldAnAnswer)
{
    tst::HttpAnswer_t large;
    // Twice the limit, so the answer is too large whatever the other bytes of the message add.
    large.mGeneratedBodySize = 2 * upd::gcMaxAnswerSize;
    HttpServer_t server(
        {{200, {}, "<html><body>Oops</body></html>"},
         {200, {}, "400 Bad Request"},
         // Valid against the unit schema, not against the PC schema asked for.
         {200, {}, upd::test::UnitAnswer("")},
         {200, {}, "<!DOCTYPE Responses [<!ENTITY e \"x\">]>" + upd::test::PcAnswer("")},
         large});
    upd::ServerSession_t session(L"127.0.0.1", server.Port());
    const auto post = [&]
    { session.PostUpdateRequestsNoProgress(PcRequests({L"ABC-12345-00"}), upd::test::Never()); };
    EXPECT_THROW(post(), net::InvalidResponse_t);
    // The status of this answer is 200, so it is the text of the body that makes it a rejected
    // request.
    EXPECT_THROW(post(), net::InvalidRequest_t);
    EXPECT_THROW(post(), net::InvalidResponse_t);
    EXPECT_THROW(post(), upd::InvalidResponse_t);
    EXPECT_THROW(post(), upd::InvalidResponse_t);
    // One request for each of the five calls: a bad answer is not followed by a second attempt.
    EXPECT_EQ(server.Requests().size(), 5U);
}
} // namespace
