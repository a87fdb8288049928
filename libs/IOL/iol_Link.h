#pragma once
// The link under the application protocol: it sends and receives whole packets (frames) and
// bounds every wait for a reply by its time-out. It holds the cancellation flag it was made
// with, which every wait tests.

#include "IOL/iol_Frame.h"
#include "IOL/iol_Packet.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_Duration.h"

namespace iol
{
// The reply time-out of a new link.
inline constexpr win::Duration_t gcDefaultTimeout = win::Duration_t::FromSeconds(3.0);

class Link_t
{
public:
    virtual ~Link_t() = default;
    Link_t(const Link_t&) = delete;
    Link_t& operator=(const Link_t&) = delete;

    virtual void Send(const Frame_t& frame) = 0;
    // The next frame. No frame within the time-out throws glo::Timeout_t; a cancellation
    // glo::Terminate_t; bytes that do not frame iol::BadFrame_t.
    virtual Frame_t Receive() = 0;

    // The record's frame.
    void Send(const Packet_t& record) { Send(record.ProduceFrame()); }
    // Fills the record from the next frame; a frame of another packet id throws
    // iol::BadFrame_t, as does a body the record refuses.
    void Receive(Packet_t& record);

    // May change while the link is open; applies from the next wait.
    win::Duration_t Timeout() const { return mTimeout; }
    void Timeout(win::Duration_t timeout) { mTimeout = timeout; }

    thr::CancelRequested_t& Cancel() const { return mCancel; }
    // Throws glo::Terminate_t when cancellation has been requested.
    void CheckCancel() const;

protected:
    explicit Link_t(thr::CancelRequested_t& cancel) : mCancel(cancel) {}

private:
    thr::CancelRequested_t& mCancel;
    win::Duration_t mTimeout = gcDefaultTimeout;
};
} // namespace iol
