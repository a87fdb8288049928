#include "NET/net_HttpConnection.h"

#include <curl/curl.h>

namespace net
{
HttpConnection_t::HttpConnection_t(const std::wstring& server, int port)
    : mServer(server), mPort(port), mStore(&SecretProxyCredentialStore())
{
}

HttpConnection_t::~HttpConnection_t()
{
    KeepAlive(nullptr);
}

void* HttpConnection_t::Multi()
{
    if (mMulti == nullptr)
        mMulti = curl_multi_init();
    return mMulti;
}

void HttpConnection_t::ProxyCredentials(const ProxyCredentials_t& credentials)
{
    mProxyCredentials = credentials;
}

void* HttpConnection_t::TakeHandle()
{
    void* handle = mKeptHandle;
    mKeptHandle = nullptr;
    return handle;
}

void HttpConnection_t::KeepAlive(void* handle)
{
    if (mKeptHandle != nullptr && mKeptHandle != handle)
        curl_easy_cleanup(mKeptHandle);
    mKeptHandle = handle;
    if (handle == nullptr && mMulti != nullptr)
    {
        curl_multi_cleanup(mMulti);
        mMulti = nullptr;
    }
}
} // namespace net
