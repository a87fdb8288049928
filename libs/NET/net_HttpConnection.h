#pragma once
// A web server's host and port with what is learnt about reaching it: proxy credentials found
// once go with every later request, and the last transfer handle stays for the next request
// to reuse its network connection. The owner keeps it alive longer than its requests.
#include "GLO/glo_NonCopyable.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace net
{
// The time limits of requests; tests shorten them.
struct Limits_t
{
    // An asynchronous request whose server has not begun to answer by then times out.
    std::chrono::milliseconds mOpenWait{std::chrono::seconds(10)};
    // No event at all while the answer is awaited, nor while its body flows:
    // net::ConnectionTimeout_t. An asynchronous request applies it from the answer's first
    // line on.
    std::chrono::milliseconds mSilence{std::chrono::seconds(60)};
    // An answer whose header has not come by then is taken as it stands.
    std::chrono::milliseconds mAnswerWait{std::chrono::seconds(120)};
    // The whole body; the request then stops waiting.
    std::chrono::milliseconds mWholeAnswer{std::chrono::hours(24)};
    // The most bytes a download written to a file (BinaryHttpFile_t::ReadFile) may bring;
    // none when absent.
    std::optional<std::uint64_t> mMaxDownload{};
};

struct ProxyCredentials_t
{
    std::string mUserName;
    std::string mPassword;
};

// Where proxy passwords are looked up, by exact proxy host and port. Nothing is written.
class ProxyCredentialStoreIntf_t
{
public:
    virtual ~ProxyCredentialStoreIntf_t() = default;
    virtual std::optional<ProxyCredentials_t> Find(const std::string& host, std::uint16_t port) = 0;
};

// The proxy passwords of the keychain (win::SecretStore()); no answer when it holds none.
ProxyCredentialStoreIntf_t& SecretProxyCredentialStore();

class HttpConnection_t : private glo::NonCopyable_t
{
public:
    HttpConnection_t(const std::wstring& server, int port);
    ~HttpConnection_t();

    // Host name without scheme or port.
    const std::wstring& Server() const { return mServer; }
    int GetServerPort() const { return mPort; }

    const std::optional<ProxyCredentials_t>& ProxyCredentials() const { return mProxyCredentials; }
    void ProxyCredentials(const ProxyCredentials_t& credentials);
    // The store asked on a proxy's 407; the secret service unless replaced (not owned).
    ProxyCredentialStoreIntf_t& ProxyCredentialStore() const { return *mStore; }
    void ProxyCredentialStore(ProxyCredentialStoreIntf_t& store) { mStore = &store; }

    const Limits_t& Limits() const { return mLimits; }
    void Limits(const Limits_t& limits) { mLimits = limits; }

    // A PEM file of the certificate authorities to trust instead of the system's.
    const std::string& CertificateAuthorities() const { return mCaFile; }
    void CertificateAuthorities(const std::string& pemFile) { mCaFile = pemFile; }

    // The kept transfer handle (a CURL easy handle), taken by the next request; null when
    // none is kept.
    void* TakeHandle();
    // Keeps the handle for reuse, or with null drops the kept one and the open network
    // connections.
    void KeepAlive(void* handle);
    // The transfer driver (a CURL multi handle) whose pool holds the network connections.
    void* Multi();

private:
    std::wstring mServer;
    int mPort;
    std::optional<ProxyCredentials_t> mProxyCredentials;
    ProxyCredentialStoreIntf_t* mStore;
    Limits_t mLimits;
    std::string mCaFile;
    void* mKeptHandle = nullptr;
    void* mMulti = nullptr;
};
} // namespace net
