/*
 * Posts update requests as XML in a form field and returns the answer as a typed object. Each
 * public overload turns its requests into text and picks the servlet and schema; the shared Post
 * sends them, caps and reads the answer and hands back its root, which the overload then casts to
 * the type it expects. An answer that is too large, carries a document type, cannot be read or has
 * another root ends in an exception, never in an empty result.
 */
#include "UPD/upd_ServerSession.h"

#include "UPD/upd_Exception.h"
#include "UPD/upd_Utilities.h"

#include "GLO/glo_ReportError.h"
#include "NET/net_HttpFile.h"
#include "NET/net_Utilities.h"
#include "WIN/win_AppMetaData.h"
#include "WIN/win_DebugServer.h"
#include "XML/xml_Document.h"
#include "XML/xml_Exception.h"
#include "XML/xml_IStream.h"
#include "XML/xml_OutputStream.h"

namespace upd
{
namespace
{
// Refuses the body beyond gcMaxAnswerSize, which ends the exchange with
// net::HttpCommError_t.
class CappedHttpFile_t : public net::HttpFile_t
{
public:
    using net::HttpFile_t::HttpFile_t;
    // Tells the refusal made here from other communication errors, since both reach the caller as
    // the same exception type.
    bool TooLarge() const { return mTooLarge; }

protected:
    // Adds each piece before comparing, so an answer of exactly gcMaxAnswerSize passes and one
    // byte more is refused. The piece that crosses the limit is not stored.
    BytesAnswer_t ConnectionHasBytesAvailable(const char* data, std::size_t size) override
    {
        mReceived += size;
        if (mReceived > gcMaxAnswerSize)
        {
            mTooLarge = true;
            return eBytesRefused;
        }
        return net::HttpFile_t::ConnectionHasBytesAvailable(data, size);
    }

private:
    // Counts over the life of the object and is not reset, so one object serves one exchange.
    std::size_t mReceived = 0;
    bool mTooLarge = false;
};

std::string Text(const xml::Wildcard_t& element)
{
    xml::OStringStream_t output;
    element.Write(output);
    return output.Str();
}

void LogExchange(const std::string& request, const std::string& answer)
{
    try
    {
        win::DebugServer().PrintStr(request.c_str());
        win::DebugServer().PrintStr(answer.c_str());
    }
    catch (...)
    {
        glo::ReportCaughtException(__FILE__, __LINE__);
        // The log is no reason to fail the exchange.
    }
}

// Posts the request document as the form field "req" and reads the answer against the
// table, as net::ServerSession_t::PostXmlRequest does, with the answer capped. The answer's
// root object, empty when the answer has none. An answer refused unread throws
// upd::InvalidResponse_t with the part number, and with the request's text when asked.
xml::WildcardPtr_t Post(net::ServerSession_t& session, const std::wstring& path,
                        const std::string& request, const xml::Namespaces_t& namespaces,
                        const thr::CancelRequested_t& cancel, const std::wstring& partNumber,
                        bool withTexts)
{
    // Does not return. The answer's text is left out in every case, the request's unless withTexts
    // is set.
    const auto refuse = [&]()
    {
        throw InvalidResponse_t(__FILE__, __LINE__, partNumber, withTexts ? request : std::string(),
                                std::string());
    };
    // Without the encoding, an ampersand in the XML would end the field and a plus sign would
    // arrive as a blank.
    const std::string body = "req=" + net::UrlEncodeString(request);
    CappedHttpFile_t file(session.Connection());
    file.SetVerb(net::ePost);
    file.OpenURL(path);
    file.SetBodyData(L"application/x-www-form-urlencoded", body.data(),
                     static_cast<int>(body.size()), {});
    try
    {
        file.SendRequest(cancel, glo::Optional_t<std::uint64_t>());
    }
    catch (const net::HttpCommError_t&)
    {
        // Only the refusal for size becomes an InvalidResponse_t; a lost connection and the like
        // go on unchanged.
        if (file.TooLarge())
            refuse();
        throw;
    }
    const std::string answer = file.Response();
    // Logged before the checks below, so an answer they refuse can still be looked up.
    LogExchange(request, answer);
    // Has to come before the parser: a document type can declare entities that expand far beyond
    // the size the cap allows.
    if (answer.find("<!DOCTYPE") != std::string::npos)
        refuse();

    xml::IStringStream_t input(answer, namespaces);
    xml::Document_t document;
    try
    {
        document.Read(input);
    }
    catch (const xml::Exception_t&)
    {
        // A body that begins with 400, such as "400 Bad Request", is no XML but the server turning
        // down the request, so it is reported as a bad request. Other unreadable text throws the
        // base class net::InvalidResponse_t, without a part number; a handler for
        // upd::InvalidResponse_t alone does not see it.
        if (answer.rfind("400", 0) == 0)
            throw net::InvalidRequest_t(__FILE__, __LINE__, request);
        throw net::InvalidResponse_t(__FILE__, __LINE__, std::string(), std::string());
    }
    return document.Root();
}
} // namespace

ServerSession_t::ServerSession_t() = default;

ServerSession_t::ServerSession_t(const std::wstring& server, int port)
    : mSession(win::AppMetaData().ProductName(), win::AppMetaData().FormattedVersion(), server,
               port)
{
}

updpc2::Responses_t
ServerSession_t::PostUpdateRequestsNoProgress(const updpc2::Requests_t& requests,
                                              const thr::CancelRequested_t& cancel)
{
    const std::string request = Text(requests);
    // The first request's part number stands for the whole list in exceptions. The test for an
    // empty list is needed because front() must not be called on one.
    const std::wstring partNumber =
        requests.Request.empty() ? std::wstring() : requests.Request.front().PartNumber.Value();
    const xml::WildcardPtr_t root = Post(
        mSession, FilePath() + PCUpdateServletName(), request,
        updpc2::Namespaces(win::ResourceId_t(L"PcSoftwareUpdatev2.xsd")), cancel, partNumber, true);
    // Casting a null pointer gives null, so an answer without a root and one with a foreign root
    // both end in the check below.
    const auto* responses = dynamic_cast<const updpc2::Responses_t*>(root.Get());
    if (responses == nullptr)
        throw InvalidResponse_t(__FILE__, __LINE__, partNumber, request,
                                root.Empty() ? std::string() : Text(*root));
    // Returns a copy, as the document's root is held only by the local pointer.
    return *responses;
}

updunit3::Responses_t
ServerSession_t::PostUpdateRequestsNoProgress(const updunit3::Requests_t& requests,
                                              const thr::CancelRequested_t& cancel)
{
    // Passes no part number and asks for no texts, so an InvalidResponse_t from this overload
    // carries neither, unlike one from the overload above.
    const xml::WildcardPtr_t root =
        Post(mSession, FilePath() + BrackwindServletName(), Text(requests),
             updunit3::Namespaces(win::ResourceId_t(L"UnitSoftwareUpdatev3.xsd")), cancel,
             std::wstring(), false);
    const auto* responses = dynamic_cast<const updunit3::Responses_t*>(root.Get());
    if (responses == nullptr)
        throw InvalidResponse_t(__FILE__, __LINE__, std::wstring(), std::string(), std::string());
    return *responses;
}
} // namespace upd
