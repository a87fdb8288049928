#include "NET/net_ServerSession.h"

#include "GLO/glo_ReportError.h"
#include "GLO/glo_String.h"
#include "NET/net_Exception.h"
#include "NET/net_HttpFile.h"
#include "NET/net_Registry.h"
#include "NET/net_Utilities.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_SafeReplace.h"
#include "WIN/win_SmartTempFile.h"
#include "XML/xml_Document.h"
#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_OutputStream.h"
#include "XML/xml_Wildcard.h"

#include <fstream>

namespace net
{
class ServerSessionImpl_t
{
public:
    ServerSessionImpl_t(const std::wstring& productName, const std::wstring& productVersion,
                        const std::wstring& server, int port)
        : mProductName(productName), mProductVersion(productVersion), mConnection(server, port),
          mTestUrl(Registry().TestUrl())
    {
    }

    std::wstring mProductName;
    std::wstring mProductVersion;
    HttpConnection_t mConnection;
    std::wstring mTestUrl;
};

namespace
{
int DefaultPort()
{
    const auto& port = Registry().ServerPort();
    return port.IsKnown() ? port.Get() : gcDefaultServerPort;
}

void LogExchange(const std::string& request, const std::string& response)
{
    try
    {
        win::DebugServer().PrintStr(request.c_str());
        win::DebugServer().PrintStr(response.c_str());
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        // The log is no reason to fail the exchange.
    }
}
} // namespace

ServerSession_t::ServerSession_t()
    : mImpl(std::make_unique<ServerSessionImpl_t>(win::AppMetaData().ProductName(),
                                                  win::AppMetaData().FormattedVersion(),
                                                  Registry().WebServer(), DefaultPort()))
{
}

ServerSession_t::ServerSession_t(const std::wstring& productName,
                                 const std::wstring& productVersion, const std::wstring& server,
                                 int port)
    : mImpl(std::make_unique<ServerSessionImpl_t>(productName, productVersion, server, port))
{
}

ServerSession_t::~ServerSession_t() = default;

HttpConnection_t& ServerSession_t::Connection()
{
    return mImpl->mConnection;
}

const std::wstring& ServerSession_t::TestUrl() const
{
    return mImpl->mTestUrl;
}

void ServerSession_t::PostXmlRequest(const std::wstring& servletPath,
                                     const xml::Wildcard_t& request, xml::Namespaces_t namespaces,
                                     xml::Document_t& response,
                                     const thr::CancelRequested_t& cancel)
{
    xml::OStringStream_t output;
    request.Write(output);
    const std::string requestText = output.Str();
    const std::string body = "req=" + UrlEncodeString(requestText);

    HttpFile_t file(mImpl->mConnection);
    file.SetVerb(ePost);
    file.OpenURL(servletPath);
    file.SetBodyData(L"application/x-www-form-urlencoded", body.data(),
                     static_cast<int>(body.size()), {});
    file.SendRequest(cancel, glo::Optional_t<std::uint64_t>());
    const std::string answer = file.Response();
    xml::IStringStream_t input(answer, namespaces);
    LogExchange(requestText, answer);

    response = xml::Document_t();
    try
    {
        response.Read(input);
    }
    catch (const xml::Exception_t&)
    {
        if (answer.rfind("400", 0) == 0)
            throw InvalidRequest_t(__FILE__, __LINE__, requestText);
        throw InvalidResponse_t(__FILE__, __LINE__, std::string(), std::string());
    }
}

void ServerSession_t::PostXmlRequest(const std::wstring& servletPath,
                                     const xml::Wildcard_t& request, xml::Namespaces_t namespaces,
                                     xml::Document_t& response)
{
    const thr::CancelRequestedFunctor_t never(nullptr);
    PostXmlRequest(servletPath, request, std::move(namespaces), response, never);
}

void ServerSession_t::DownloadBinaryFile(const std::wstring& path,
                                         const std::wstring& localPath) const
{
    const thr::CancelRequestedFunctor_t never(nullptr);
    const win::SmartTempFile_t temp(L"netdownload", 0);
    BinaryHttpFile_t file(mImpl->mConnection, path);
    file.SendRequest(never, glo::Optional_t<std::uint64_t>());
    file.ReadFile(temp.Path(), nullptr, never, glo::Optional_t<unsigned char>());
    unsigned long status = 0;
    if (!file.QueryInfoStatusCode(status) || status < 200 || status > 299)
    {
        win::Log(L"Error downloading file: status " + std::to_wstring(status));
        throw HttpCommError_t(__FILE__, __LINE__, path);
    }
    win::SafeReplaceStream(localPath,
                           [&](std::ostream& stream)
                           {
                               std::ifstream input(glo::Utf8(temp.Path()), std::ios::binary);
                               if (input.peek() != std::ifstream::traits_type::eof())
                                   stream << input.rdbuf();
                           });
}

glo::SmartPtr_t<BinaryHttpFileIntf_t>
ServerSession_t::CreateBinaryHttpFile(const std::wstring& urlOrPath)
{
    return glo::SmartPtr_t<BinaryHttpFileIntf_t>(
        new BinaryHttpFile_t(mImpl->mConnection, urlOrPath));
}

glo::SmartPtr_t<BinaryHttpFileIntf_t> ServerSession_t::CreateBinaryHttpFile()
{
    return glo::SmartPtr_t<BinaryHttpFileIntf_t>(new BinaryHttpFile_t(mImpl->mConnection));
}

void ServerSession_t::ConnectionTimeout(const win::Duration_t& duration)
{
    Limits_t limits = mImpl->mConnection.Limits();
    limits.mSilence = std::chrono::duration_cast<std::chrono::milliseconds>(duration.Steady());
    mImpl->mConnection.Limits(limits);
}

void ServerSession_t::SendReceiveTimeout(const win::Duration_t& duration)
{
    Limits_t limits = mImpl->mConnection.Limits();
    limits.mWholeAnswer = std::chrono::duration_cast<std::chrono::milliseconds>(duration.Steady());
    mImpl->mConnection.Limits(limits);
}

void ServerSession_t::MaximumRetryCount(unsigned) {}

void ServerSession_t::DownloadTextFile(const std::wstring&, const std::wstring&) const {}
} // namespace net
