#pragma once
// The transfer driver of asynchronous requests: one CURL multi handle per thread, driven
// from that thread's run loop. A small watcher thread polls the transfers' sockets and posts
// each ready one to the loop; libcurl's timer is a run-loop timer. So every transfer event,
// and every callback of a request, happens on the thread that sent it.
#include "THR/thr_RunLoop.h"

#include <memory>

namespace net::detail
{
class AsyncTransferIntf_t
{
public:
    virtual ~AsyncTransferIntf_t() = default;
    // The transfer has ended with a CURLcode; called from the run loop, outside libcurl.
    virtual void TransferDone(int code) = 0;
};

class AsyncDriver_t
{
public:
    // The calling thread's driver, made on first use.
    static std::shared_ptr<AsyncDriver_t> ForThisThread();

    ~AsyncDriver_t();
    AsyncDriver_t(const AsyncDriver_t&) = delete;
    AsyncDriver_t& operator=(const AsyncDriver_t&) = delete;

    // Starts a CURL easy handle; its end goes to the transfer, which must stay until Remove.
    void Add(void* easy, AsyncTransferIntf_t& transfer);
    // Stops it; never from inside a libcurl callback.
    void Remove(void* easy);

    const std::shared_ptr<thr::RunLoop_t>& Loop() const { return mLoop; }

private:
    struct Impl_t;
    AsyncDriver_t();

    std::shared_ptr<thr::RunLoop_t> mLoop;
    std::shared_ptr<Impl_t> mImpl;
};
} // namespace net::detail
