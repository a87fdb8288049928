#pragma once
// Helpers of the HTTP client's tests: cancel tests and a proxy-password store.
#include "NET/net_HttpConnection.h"
#include "THR/thr_CancelRequested.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace net::test
{
// Never cancels, or cancels once the time has passed.
class TimedCancel_t : public thr::CancelRequestedFunctor_t
{
public:
    explicit TimedCancel_t(std::chrono::milliseconds after = std::chrono::hours(1))
        : thr::CancelRequestedFunctor_t(nullptr),
          mDeadline(std::chrono::steady_clock::now() + after)
    {
    }
    bool operator()() const override { return std::chrono::steady_clock::now() >= mDeadline; }

private:
    std::chrono::steady_clock::time_point mDeadline;
};

class FakeStore_t : public ProxyCredentialStoreIntf_t
{
public:
    std::optional<ProxyCredentials_t> Find(const std::string& host, std::uint16_t port) override
    {
        mAsked.emplace_back(host, port);
        return ProxyCredentials_t{"proxyuser", "proxypass"};
    }
    std::vector<std::pair<std::string, std::uint16_t>> mAsked;
};
} // namespace net::test
