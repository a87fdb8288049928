#pragma once
// A serial-protocol unit for the device tests: a script of frames that every link to it
// answers with in turn, a log of what happened (frames sent, pauses, links opened), and a
// cancellation flag whose pauses return at once and are logged.

#include "GLO/glo_Exception.h"
#include "IOA/ioa_Channel.h"
#include "IOL/iol_Link.h"
#include "ODX/odx_Gps.h"
#include "THR/thr_CancelRequested.h"

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace odx::test
{
struct FakeUnit_t
{
    static iol::Frame_t::Bytes_t Text(const std::string& text)
    {
        iol::Frame_t::Bytes_t bytes(text.begin(), text.end());
        bytes.push_back(0);
        return bytes;
    }

    // The answers of one start-up exchange.
    void StartUp()
    {
        iol::Frame_t::Bytes_t product = {static_cast<std::uint8_t>(productId),
                                         static_cast<std::uint8_t>(productId >> 8), 30, 2};
        const auto text = Text(description);
        product.insert(product.end(), text.begin(), text.end());
        iol::Frame_t::Bytes_t list;
        for (const auto& p : protocols)
            list.insert(list.end(),
                        {static_cast<std::uint8_t>(p.mTag), static_cast<std::uint8_t>(p.mNumber),
                         static_cast<std::uint8_t>(p.mNumber >> 8)});
        script.emplace_back(ioa::gcProductData, product);
        script.emplace_back(ioa::gcProtocolList, list);
    }
    void Script(const iol::Frame_t& frame) { script.push_back(frame); }

    std::uint16_t productId = 501;
    std::string description = "Trailmark 20 Software";
    std::vector<ioa::Protocol_t> protocols;
    std::deque<iol::Frame_t> script;
    std::vector<iol::Frame_t> sent;
    // "send <id> <first body byte>", "pause <ms>", "link", "close".
    std::vector<std::string> log;
    // The link's time-out at every send and receive.
    std::vector<double> timeouts;
    bool unplugged = false;
};

class UnitLink_t : public iol::Link_t
{
public:
    UnitLink_t(thr::CancelRequested_t& cancel, FakeUnit_t& unit) : Link_t(cancel), mUnit(unit)
    {
        mUnit.log.push_back("link");
    }
    ~UnitLink_t() override { mUnit.log.push_back("close"); }

    void Send(const iol::Frame_t& frame) override
    {
        CheckCancel();
        mUnit.sent.push_back(frame);
        mUnit.timeouts.push_back(Timeout().Seconds());
        mUnit.log.push_back("send " + std::to_string(frame.Id()) +
                            (frame.Data().empty() ? "" : " " + std::to_string(frame.Data()[0])));
    }
    iol::Frame_t Receive() override
    {
        CheckCancel();
        mUnit.timeouts.push_back(Timeout().Seconds());
        if (mUnit.script.empty())
            throw glo::Timeout_t(__FILE__, __LINE__);
        const iol::Frame_t frame = mUnit.script.front();
        mUnit.script.pop_front();
        return frame;
    }
    using Link_t::Receive;
    using Link_t::Send;

private:
    FakeUnit_t& mUnit;
};

// Pauses return at once and are logged; Set cancels, and so does a pause when cancelAtPause
// is set.
class PauseLog_t : public thr::CancelRequestedFunctor_t
{
public:
    explicit PauseLog_t(FakeUnit_t& unit) : thr::CancelRequestedFunctor_t(nullptr), mUnit(unit) {}
    using thr::CancelRequestedFunctor_t::Wait;
    int Wait(win::Duration_t duration) const override
    {
        mUnit.log.push_back("pause " + std::to_string(std::lround(duration.Seconds() * 1000)));
        if (cancelAtPause)
            const_cast<PauseLog_t*>(this)->Set();
        return (*this)() ? 0 : 1;
    }

    bool cancelAtPause = false;

private:
    FakeUnit_t& mUnit;
};

// A Gps_t whose links go to the fake unit.
class FakeGps_t : public Gps_t
{
public:
    explicit FakeGps_t(FakeUnit_t& unit) : mUnit(unit) {}

    std::wstring DisplayName() const override { return L"Trailmark"; }
    std::unique_ptr<iol::Link_t> GetLink(Cancel_t& cancel) override
    {
        if (mUnit.unplugged)
            throw glo::CommunicationsError_t(__FILE__, __LINE__, L"");
        return std::make_unique<UnitLink_t>(cancel, mUnit);
    }

private:
    FakeUnit_t& mUnit;
};
} // namespace odx::test
