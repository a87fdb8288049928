#include "NET/net_ServerSession.h"
#include "NET/net_Exception.h"
#include "NET/net_Registry.h"
#include "NET/tests/net_TestSupport.h"
#include "TST/tst_HttpServer.h"
#include "TST/tst_ScratchFolder.h"
#include "XML/tests/xml_TestTrack.h"
#include "XML/xml_Document.h"
#include "XML/xml_OutputStream.h"
#include "XML/xml_Wildcard.h"

#include <gtest/gtest.h>
#include <xercesc/framework/XMLFormatter.hpp>

namespace
{
using tst::HttpServer_t;

// A request element that writes a fixed document.
class Request_t : public xml::Wildcard_t
{
public:
    Request_t() : xml::Wildcard_t({}, {}, {}) {}
    xml::XercesString_t LocalName() const override { return u"r"; }
    void AttachChildNodes(xml::DomElement_t&) const override {}
    void Write(xml::OStream_t& stream) const override
    {
        const std::string text = "<r a=\"1\"/>";
        stream.OutputTarget().writeChars(reinterpret_cast<const XMLByte*>(text.data()), text.size(),
                                         nullptr);
    }
};

TEST(ServerSession, PostsTheFormFieldAndReadsTheAnswer)
{
    HttpServer_t server({{200, {}, xml::test::Track("")},
                         {200, {}, "400 Bad Request"},
                         {200, {}, "<html><body>Oops</body></html>"}});
    net::ServerSession_t session(L"Kelvane", L"1.0", L"127.0.0.1", server.Port());
    const Request_t request;
    xml::Document_t response;
    session.PostXmlRequest(L"/servlet", request, xml::test::TrackNamespaces(), response);
    EXPECT_FALSE(response.Root().Empty());
    try
    {
        session.PostXmlRequest(L"/servlet", request, xml::test::TrackNamespaces(), response);
        FAIL();
    }
    catch (const net::InvalidRequest_t& e)
    {
        EXPECT_EQ(e.Request(), "<r a=\"1\"/>");
    }
    EXPECT_THROW(session.PostXmlRequest(L"/servlet", request, xml::test::TrackNamespaces(),
                                        response, net::test::TimedCancel_t()),
                 net::InvalidResponse_t);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_EQ(requests[0].mMethod, "POST");
    EXPECT_EQ(requests[0].mTarget, "/servlet");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].mBody, "req=%3cr%20a%3d%221%22%2f%3e");
}

TEST(ServerSession, DownloadsReplaceTheFileOnlyWithASuccessfulAnswer)
{
    HttpServer_t server({{200, {}, "image"}, {404, {}, "<html>missing</html>"}});
    net::ServerSession_t session(L"Kelvane", L"1.0", L"127.0.0.1", server.Port());
    const tst::ScratchFolder_t folder;
    const std::wstring local = folder.Write("x.jpg", "old");
    session.DownloadBinaryFile(L"/img/x.jpg", local);
    EXPECT_EQ(folder.Read("x.jpg"), "image");
    EXPECT_THROW(session.DownloadBinaryFile(L"/img/y.jpg", local), net::HttpCommError_t);
    EXPECT_EQ(folder.Read("x.jpg"), "image");
    EXPECT_EQ(server.Requests()[0].mTarget, "/img/x.jpg");

    const auto file = session.CreateBinaryHttpFile(L"/z");
    EXPECT_EQ(file->Url(), L"http://127.0.0.1:" + std::to_wstring(server.Port()) + L"/z");
}

TEST(ServerSession, TheDefaultSessionIsTheUpdateServerOverHttps)
{
    net::ServerSession_t session;
    if (net::Registry().ServerPort().IsKnown())
        GTEST_SKIP() << "the settings name a port";
    EXPECT_EQ(session.Connection().GetServerPort(), 443);
    EXPECT_EQ(net::Registry_t::DefaultTestUrl(), L"https://orvelt.example");
}
} // namespace
