#pragma once
// The builder's and the sender's clients: each callback is copied and queued to the
// controller's thread (the GUI thread), so that it runs after the call that caused it has
// returned, one at a time. Calls queued for a controller that is gone are dropped.

#include "POI/poi_OpfFileBuilderBridge.h"
#include "POI/poi_OpfFileSenderBridge.h"

namespace app
{
class AppController;

class OpfFileBuilderBridge_t : public poi::OpfFileBuilderBridge_t
{
public:
    explicit OpfFileBuilderBridge_t(AppController& controller) : mController(controller) {}

    void CreateOpfSucceeded(const std::vector<std::wstring>& texts) override;
    void CreateOpfFailed(const std::wstring& message) override;
    void ProgressPhaseChange(const std::wstring& phase) override;
    void ProgressPercentChange(int percent, const std::wstring& message) override;
    void Cancelled() override;

private:
    AppController& mController;
};

class OpfFileSenderBridge_t : public poi::OpfFileSenderBridge_t
{
public:
    explicit OpfFileSenderBridge_t(AppController& controller) : mController(controller) {}

    void SendOpfSucceeded() override;
    void SendOpfFailed(const std::wstring& message) override;
    void RemoveOpfSucceeded() override;
    void RemoveOpfFailed(const std::wstring& message) override;
    void ProgressPhaseChange(const std::wstring& phase) override;
    void ProgressPercentChange(int percent, const std::wstring& message) override;
    void Cancelled() override;

private:
    AppController& mController;
};
} // namespace app
