#include "NET/net_AsyncDriver.h"

#include <cstdint>
#include <curl/curl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <set>
#include <stdexcept>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace net::detail
{
namespace
{
// The longest the watcher sleeps without being woken; only bounds a lost wake-up.
constexpr int gcWatchSlice = 1000;
} // namespace

struct AsyncDriver_t::Impl_t : std::enable_shared_from_this<Impl_t>
{
    explicit Impl_t(std::shared_ptr<thr::RunLoop_t> loop)
        : mLoop(std::move(loop)), mMulti(curl_multi_init()), mWake(eventfd(0, EFD_CLOEXEC))
    {
        if (mMulti == nullptr || mWake < 0)
            throw std::runtime_error("net: cannot make the transfer driver");
    }

    ~Impl_t()
    {
        {
            const std::lock_guard<std::mutex> lock(mLock);
            mStop = true;
        }
        Wake();
        if (mWatcher.joinable())
            mWatcher.join();
        if (mTimer != 0)
            mLoop->RemoveTimer(mTimer);
        mCleaning = true;
        curl_multi_cleanup(mMulti);
        close(mWake);
    }

    void Start()
    {
        curl_multi_setopt(mMulti, CURLMOPT_SOCKETFUNCTION, &Impl_t::SocketCallback);
        curl_multi_setopt(mMulti, CURLMOPT_SOCKETDATA, this);
        curl_multi_setopt(mMulti, CURLMOPT_TIMERFUNCTION, &Impl_t::TimerCallback);
        curl_multi_setopt(mMulti, CURLMOPT_TIMERDATA, this);
        mWatcher = std::thread([this, self = weak_from_this()] { Watch(self); });
    }

    void Wake() const
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(mWake, &one, sizeof one);
    }

    // The watcher thread: posts each ready socket to the loop once, and leaves it out of
    // the poll until the loop has served it.
    void Watch(const std::weak_ptr<Impl_t>& self)
    {
        while (true)
        {
            std::vector<pollfd> entries{{mWake, POLLIN, 0}};
            {
                const std::lock_guard<std::mutex> lock(mLock);
                if (mStop)
                    return;
                for (const auto& [fd, events] : mWatched)
                    if (mPosted.count(fd) == 0)
                        entries.push_back({fd, events, 0});
            }
            if (poll(entries.data(), entries.size(), gcWatchSlice) <= 0)
                continue;
            if (entries[0].revents != 0)
            {
                std::uint64_t count = 0;
                [[maybe_unused]] const auto read = ::read(mWake, &count, sizeof count);
            }
            for (std::size_t i = 1; i < entries.size(); ++i)
            {
                const pollfd& entry = entries[i];
                if (entry.revents == 0)
                    continue;
                {
                    const std::lock_guard<std::mutex> lock(mLock);
                    if (mWatched.count(entry.fd) == 0 || !mPosted.insert(entry.fd).second)
                        continue;
                }
                const int mask =
                    ((entry.revents & POLLIN) != 0 ? CURL_CSELECT_IN : 0) |
                    ((entry.revents & POLLOUT) != 0 ? CURL_CSELECT_OUT : 0) |
                    ((entry.revents & (POLLERR | POLLHUP)) != 0 ? CURL_CSELECT_ERR : 0);
                const int fd = entry.fd;
                mLoop->PostTask(
                    [self, fd, mask]
                    {
                        if (const auto impl = self.lock())
                            impl->SocketReady(fd, mask);
                    });
            }
        }
    }

    void SocketReady(int fd, int mask)
    {
        {
            const std::lock_guard<std::mutex> lock(mLock);
            mPosted.erase(fd);
        }
        Perform(fd, mask);
        Wake();
    }

    void Perform(curl_socket_t fd, int mask)
    {
        int running = 0;
        curl_multi_socket_action(mMulti, fd, mask, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(mMulti, &queued))
        {
            if (message->msg != CURLMSG_DONE)
                continue;
            CURL* easy = message->easy_handle;
            const int code = message->data.result;
            AsyncTransferIntf_t* transfer = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
            if (transfer != nullptr)
                transfer->TransferDone(code);
        }
    }

    static int SocketCallback(CURL*, curl_socket_t fd, int what, void* context, void*)
    {
        auto* impl = static_cast<Impl_t*>(context);
        {
            const std::lock_guard<std::mutex> lock(impl->mLock);
            if (what == CURL_POLL_REMOVE)
            {
                impl->mWatched.erase(fd);
                impl->mPosted.erase(fd);
            }
            else
            {
                impl->mWatched[fd] =
                    static_cast<short>(((what & CURL_POLL_IN) != 0 ? POLLIN : 0) |
                                       ((what & CURL_POLL_OUT) != 0 ? POLLOUT : 0));
            }
        }
        impl->Wake();
        return 0;
    }

    static int TimerCallback(CURLM*, long milliseconds, void* context)
    {
        auto* impl = static_cast<Impl_t*>(context);
        if (impl->mTimer != 0)
            impl->mLoop->RemoveTimer(impl->mTimer);
        impl->mTimer = 0;
        // Also while the multi handle is cleaned up: no timer outlives the driver.
        if (milliseconds < 0 || impl->mCleaning)
            return 0;
        impl->mTimer = impl->mLoop->AddTimer(thr::RunLoop_t::Clock_t::now() +
                                                 std::chrono::milliseconds(milliseconds),
                                             thr::RunLoop_t::Clock_t::duration::zero(),
                                             [self = impl->weak_from_this()]
                                             {
                                                 if (const auto owner = self.lock())
                                                 {
                                                     owner->mTimer = 0;
                                                     owner->Perform(CURL_SOCKET_TIMEOUT, 0);
                                                 }
                                             });
        return 0;
    }

    std::shared_ptr<thr::RunLoop_t> mLoop;
    CURLM* mMulti;
    int mWake;
    thr::RunLoop_t::TimerId_t mTimer = 0;
    std::mutex mLock;
    std::map<int, short> mWatched;
    std::set<int> mPosted;
    bool mStop = false;
    bool mCleaning = false;
    std::thread mWatcher;
};

AsyncDriver_t::AsyncDriver_t() : mLoop(thr::RunLoop_t::Current())
{
    mImpl = std::make_shared<Impl_t>(mLoop);
    mImpl->Start();
}

AsyncDriver_t::~AsyncDriver_t() = default;

std::shared_ptr<AsyncDriver_t> AsyncDriver_t::ForThisThread()
{
    thread_local std::weak_ptr<AsyncDriver_t> tDriver;
    std::shared_ptr<AsyncDriver_t> driver = tDriver.lock();
    if (driver == nullptr)
    {
        driver.reset(new AsyncDriver_t);
        tDriver = driver;
    }
    return driver;
}

void AsyncDriver_t::Add(void* easy, AsyncTransferIntf_t& transfer)
{
    curl_easy_setopt(static_cast<CURL*>(easy), CURLOPT_PRIVATE, &transfer);
    curl_multi_add_handle(mImpl->mMulti, static_cast<CURL*>(easy));
}

void AsyncDriver_t::Remove(void* easy)
{
    curl_multi_remove_handle(mImpl->mMulti, static_cast<CURL*>(easy));
}
} // namespace net::detail
