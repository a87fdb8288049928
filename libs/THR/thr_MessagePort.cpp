/*
 * Carries stacks between threads through a process-wide registry of named ports. SendStack finds
 * the destination's entry, copies the stack's bytes into a task and posts it to that port's run
 * loop, where Deliver unpacks it and calls the handler. Entries are shared by the registry, the
 * port and the messages still queued, so a message can outlive its port; the open flag then makes
 * it do nothing.
 */
#include "THR/thr_MessagePort.h"

#include "GLO/glo_ReportError.h"
#include "THR/thr_RunLoop.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <unistd.h>

namespace thr
{
struct MessagePort_t::Entry_t
{
    // Weak, so an entry held by the registry or a queued message does not keep the loop of an
    // ended thread alive.
    std::weak_ptr<RunLoop_t> loop;
    MessageHandlerIntf_t* handler = nullptr;
    std::atomic<bool> open{true};
};

namespace
{
using Entry_t = MessagePort_t::Entry_t;

constexpr auto gcSendTimeout = std::chrono::milliseconds(100);

// The process-wide registry of local ports by name.
class Registry_t
{
public:
    static Registry_t& Instance()
    {
        // Never destroyed: threads may still send while the process ends.
        static Registry_t* const registry = new Registry_t;
        return *registry;
    }

    void Add(const std::wstring& name, const std::shared_ptr<Entry_t>& entry)
    {
        const std::lock_guard lock(mMutex);
        mPorts.emplace(name, entry);
    }

    void Remove(const std::wstring& name)
    {
        const std::lock_guard lock(mMutex);
        mPorts.erase(name);
    }

    std::shared_ptr<Entry_t> Find(const std::wstring& name) const
    {
        const std::lock_guard lock(mMutex);
        const auto found = mPorts.find(name);
        // The shared copy stays valid after the lock is gone, even if the port is removed
        // meanwhile.
        return found == mPorts.end() ? nullptr : found->second;
    }

private:
    mutable std::mutex mMutex;
    std::map<std::wstring, std::shared_ptr<Entry_t>> mPorts;
};

// The bundle id, the process id and a counter: every local port of the process has a name
// of its own.
std::wstring NewPortName()
{
    static std::atomic<std::uint64_t> counter{0};
    return L"" KELVANE_BUNDLE_ID L"." + std::to_wstring(getpid()) + L"." +
           std::to_wstring(++counter);
}

// Passing the locked loop back keeps it alive while the caller posts to it.
std::shared_ptr<Entry_t> Open(const std::wstring& name, std::shared_ptr<RunLoop_t>& loop)
{
    std::shared_ptr<Entry_t> entry = Registry_t::Instance().Find(name);
    if (entry)
        loop = entry->loop.lock();
    if (!entry || !loop)
        throw Exception_t(__FILE__, __LINE__);
    return entry;
}

void Deliver(const Entry_t& entry, std::uint32_t id, std::vector<std::uint8_t>& bytes)
{
    if (!entry.open.load())
        return;
    if (entry.handler == nullptr)
    {
        std::string message = "Error: No message handler at ";
        message.append(__FILE__).append(", ").append(std::to_string(__LINE__));
        glo::ReportError(message);
        return;
    }
    if (bytes.empty())
        return;
    Stack_t stack(std::move(bytes));
    std::wstring sender;
    stack >> sender;
    entry.handler->ProcessMessage(stack, id, sender);
}
} // namespace

MessagePort_t::MessagePort_t(MessageHandlerIntf_t* handler)
    : mEntry(std::make_shared<Entry_t>()), mName(NewPortName()), mLocal(true)
{
    // The entry is filled in before Add, because other threads can find it from then on.
    mEntry->loop = RunLoop_t::Current();
    mEntry->handler = handler;
    Registry_t::Instance().Add(mName, mEntry);
}

MessagePort_t::MessagePort_t(const std::wstring& name) : mName(name), mLocal(false)
{
    std::shared_ptr<RunLoop_t> loop;
    mEntry = Open(name, loop);
}

MessagePort_t::~MessagePort_t()
{
    if (mLocal)
    {
        // Removing the name alone would not stop messages already queued, since they hold the
        // entry themselves.
        mEntry->open.store(false);
        Registry_t::Instance().Remove(mName);
    }
}

void MessagePort_t::SendStack(std::uint32_t id, Stack_t& stack, const std::wstring& name) const
{
    // Pushed last, so Deliver can pop it first.
    stack << mName;
    std::shared_ptr<RunLoop_t> loop;
    std::shared_ptr<Entry_t> entry = Open(name, loop);
    RunLoop_t::Task_t message = [entry, id, bytes = stack.Bytes()]() mutable
    { Deliver(*entry, id, bytes); };
    for (;;)
    {
        switch (loop->Post(std::move(message), gcSendTimeout))
        {
        case RunLoop_t::PostResult_t::Queued:
            return;
        case RunLoop_t::PostResult_t::Closed:
            throw Exception_t(__FILE__, __LINE__);
        case RunLoop_t::PostResult_t::Full:
            // Two threads with full queues that send to each other would otherwise both wait for
            // ever. Handlers of this thread's own ports can therefore run inside this call.
            RunLoop_t::Current()->RunUntil(RunLoop_t::Clock_t::now() + gcSendTimeout);
            break;
        }
    }
}
} // namespace thr
