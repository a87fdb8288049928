#pragma once
// The way the rest of the system talks to one web server: it owns the connection and offers
// the XML request post, a plain file download and download requests on its connection.
#include "GLO/glo_SmartPtr.h"
#include "NET/net_BinaryHttpFile.h"
#include "NET/net_HttpConnection.h"
#include "WIN/win_Duration.h"
#include "XML/xml_Classes.h"

#include <memory>
#include <string>

namespace thr
{
class CancelRequested_t;
}

namespace xml
{
class Document_t;
class Wildcard_t;
} // namespace xml

namespace net
{
// The default port of the update web server: https.
constexpr int gcDefaultServerPort = 443;

class ServerSessionImpl_t;

class ServerSession_t
{
public:
    // On the update web server of the settings (net::Registry()), the application's product
    // name and version.
    ServerSession_t();
    ServerSession_t(const std::wstring& productName, const std::wstring& productVersion,
                    const std::wstring& server, int port);
    ~ServerSession_t();
    ServerSession_t(const ServerSession_t&) = delete;
    ServerSession_t& operator=(const ServerSession_t&) = delete;

    // Requests made on it must end before the session does.
    HttpConnection_t& Connection();
    const std::wstring& TestUrl() const;

    // Posts the element as the form field "req" and reads the answer against the namespace
    // table. Throws net::InvalidRequest_t when the answer's text begins with "400",
    // net::InvalidResponse_t for any other answer that is no valid document, and what the
    // exchange throws.
    void PostXmlRequest(const std::wstring& servletPath, const xml::Wildcard_t& request,
                        xml::Namespaces_t namespaces, xml::Document_t& response,
                        const thr::CancelRequested_t& cancel);
    void PostXmlRequest(const std::wstring& servletPath, const xml::Wildcard_t& request,
                        xml::Namespaces_t namespaces, xml::Document_t& response);
    // Fetches a path on the server into the file, which is replaced only by a complete
    // 2xx answer; otherwise net::HttpCommError_t naming the path.
    void DownloadBinaryFile(const std::wstring& path, const std::wstring& localPath) const;
    glo::SmartPtr_t<BinaryHttpFileIntf_t> CreateBinaryHttpFile(const std::wstring& urlOrPath);
    glo::SmartPtr_t<BinaryHttpFileIntf_t> CreateBinaryHttpFile();

    // The connection's limits: silence while the answer is awaited (net::ConnectionTimeout_t),
    // and the whole exchange.
    void ConnectionTimeout(const win::Duration_t& duration);
    void SendReceiveTimeout(const win::Duration_t& duration);
    // Accepted without effect: the attempts are the request's own.
    void MaximumRetryCount(unsigned count);
    void DownloadTextFile(const std::wstring& path, const std::wstring& localPath) const;

private:
    std::unique_ptr<ServerSessionImpl_t> mImpl;
};
} // namespace net
