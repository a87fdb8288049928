#pragma once
// A link for tests: Receive hands out a script of frames in order (an empty script is a
// time-out) and Send records every frame. A script entry may also be an exception to throw.

#include "GLO/glo_Exception.h"
#include "IOL/iol_Link.h"

#include <deque>
#include <functional>
#include <vector>

namespace iol::test
{
class FakeLink_t : public Link_t
{
public:
    FakeLink_t() : Link_t(mCancelFlag) {}

    // The frame the next unanswered Receive returns.
    void Script(const Frame_t& frame)
    {
        mScript.push_back([frame] { return frame; });
    }
    void Script(const Packet_t& record) { Script(record.ProduceFrame()); }
    void Script(std::function<Frame_t()> reply) { mScript.push_back(std::move(reply)); }
    // Cancellation is requested after that many more sends.
    void CancelAfterSends(int sends) { mCancelAfter = sends; }

    void Send(const Frame_t& frame) override
    {
        CheckCancel();
        mSent.push_back(frame);
        if (mCancelAfter > 0 && --mCancelAfter == 0)
            mCancelFlag.Set();
    }
    Frame_t Receive() override
    {
        CheckCancel();
        if (mScript.empty())
            throw glo::Timeout_t(__FILE__, __LINE__);
        const auto reply = std::move(mScript.front());
        mScript.pop_front();
        return reply();
    }

    const std::vector<Frame_t>& Sent() const { return mSent; }
    std::size_t Unanswered() const { return mScript.size(); }

private:
    thr::CancelRequestedFunctor_t mCancelFlag{nullptr};
    std::deque<std::function<Frame_t()>> mScript;
    std::vector<Frame_t> mSent;
    int mCancelAfter = 0;
};
} // namespace iol::test
