#pragma once
// What the device-layer tests share: a card folder in the test tree, a cancel test that
// fires after a number of questions, a progress that keeps its phases and a write-access
// check replaced for one scope.

#include "ODX/odx_Exception.h"
#include "ODX/odx_WriteAccess.h"
#include "THR/thr_CancelRequested.h"
#include "THR/thr_PhasedProgress.h"
#include "THR/thr_TransferPhase.h"
#include "WIN/tests/win_TestTree.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace odx::test
{
// Answers false the given number of times, then true.
class CancelAfter_t : public thr::CancelRequestedFunctor_t
{
public:
    explicit CancelAfter_t(int answers) : thr::CancelRequestedFunctor_t(nullptr), mLeft(answers) {}
    bool operator()() const override { return mLeft-- <= 0; }

private:
    mutable int mLeft;
};

class PhaseLog_t : public thr::PhasedProgress_t<thr::TransferPhase_t>
{
public:
    void Phase(const thr::TransferPhase_t& phase, std::uint32_t total) override
    {
        phases.emplace_back(phase, total);
        thr::PhasedProgress_t<thr::TransferPhase_t>::Phase(phase, total);
    }
    using thr::PhasedProgress_t<thr::TransferPhase_t>::Phase;

    std::vector<std::pair<thr::TransferPhase_t, std::uint32_t>> phases;
};

// The reason of the odx::CommunicationsError_t the call throws; "no exception" when it throws
// none.
inline std::wstring ReasonOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const CommunicationsError_t& error)
    {
        return error.Reason();
    }
    return L"no exception";
}

// Every volume reads as write-protected while it lives.
class ReadOnlyVolumes_t
{
public:
    ReadOnlyVolumes_t() : mOld(SetWriteAccessCheck([](const std::wstring&) { return false; })) {}
    ~ReadOnlyVolumes_t() { SetWriteAccessCheck(mOld); }
    ReadOnlyVolumes_t(const ReadOnlyVolumes_t&) = delete;
    ReadOnlyVolumes_t& operator=(const ReadOnlyVolumes_t&) = delete;

private:
    WriteAccessCheck_t mOld;
};
} // namespace odx::test
