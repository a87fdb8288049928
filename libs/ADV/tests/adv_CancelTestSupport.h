#pragma once
// A cancel request for the tests that answers true from its n-th poll on (0: from the first),
// and counts its polls, so that a test can cancel a long step at each of its polling points.

#include "GLO/glo_AutoPtr.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_Duration.h"

#include <cstddef>
#include <limits>
#include <vector>

namespace adv::test
{
class CancelAt_t : public thr::CancelRequested_t
{
public:
    explicit CancelAt_t(std::size_t poll = std::numeric_limits<std::size_t>::max()) : mAt(poll) {}

    void Clear() override { mAt = std::numeric_limits<std::size_t>::max(); }
    glo::AutoPtr<thr::CancelRequested_t> Clone() override
    {
        return glo::AutoPtr<thr::CancelRequested_t>(new CancelAt_t(mAt));
    }
    glo::AutoPtr<thr::CancelRequested_t> Clone() const override
    {
        return glo::AutoPtr<thr::CancelRequested_t>(new CancelAt_t(mAt));
    }
    void Set() override { mAt = 0; }
    int Wait(win::Duration_t) const override { return (*this)() ? 0 : 1; }
    int Wait(const std::vector<int>&, win::Duration_t) const override { return (*this)() ? 0 : 1; }
    bool operator()() const override { return mPolls++ >= mAt; }

    std::size_t Polls() const { return mPolls; }

private:
    std::size_t mAt;
    mutable std::size_t mPolls = 0;
};
} // namespace adv::test
