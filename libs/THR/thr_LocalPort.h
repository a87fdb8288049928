#pragma once
// The message port of a thread that owns objects, with the references of those objects by
// id. Made on the thread's first registration and gone with its last object.

#include "THR/thr_LocalReference.h"
#include "THR/thr_MessagePort.h"

#include <map>
#include <memory>
#include <vector>

namespace thr
{
// The ids of the messages between ports.
enum MessageId_t : std::uint32_t
{
    gcAsyncCall = 100,
    gcSyncCall = 200,
    gcReply = 300,
    gcNotRegistered = 400,
    // The called operation failed; the reply carries its reason (wide text).
    gcFailed = 500
};

class LocalPort_t : public MessageHandlerIntf_t
{
public:
    // The calling thread's port, made on first use.
    static LocalPort_t& GetLocalPort();
    static void ReleaseLocalPort();
    static void AddReference(std::unique_ptr<LocalReference_t> reference);
    // The last reference gone releases the port.
    static void RemoveReference(const ObjectId_t& id);

    ~LocalPort_t() override;

    // Pops an object id; null when no object of that id lives on this thread.
    LocalReference_t* GetReference(Stack_t& stack) const;
    // Pushes the port's name.
    void Push(Stack_t& stack) const;

    // 100 calls without reply, 200 with one; other ids throw Exception_t.
    void ProcessMessage(Stack_t& stack, std::uint32_t id, const std::wstring& sender) override;

private:
    LocalPort_t();

    void InvokeAsync(Stack_t& stack) const;
    // Replies 300 with the results, 400 when the object is unknown, 500 with the reason when
    // the call fails (the failure is then thrown on to the port's log as well).
    void InvokeSync(Stack_t& stack, const std::wstring& replyName) const;

    MessagePort_t mPort;
    std::map<ObjectId_t, std::unique_ptr<LocalReference_t>> mReferences;
    // References and the port itself outlive the message being handled when their object
    // goes during it.
    std::vector<std::unique_ptr<LocalReference_t>> mRetired;
    int mDepth = 0;
    bool mReleased = false;
};
} // namespace thr
