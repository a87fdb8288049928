#pragma once
// The client of the POI file sender: the application implements it and receives every
// callback on the thread that owns the sender (the main thread), one at a time.

#include <string>

namespace poi
{
class OpfFileSenderBridge_t
{
public:
    virtual ~OpfFileSenderBridge_t() = default;

    // A send or a save is complete.
    virtual void SendOpfSucceeded() = 0;
    virtual void SendOpfFailed(const std::wstring& message) = 0;
    virtual void RemoveOpfSucceeded() = 0;
    virtual void RemoveOpfFailed(const std::wstring& message) = 0;
    virtual void ProgressPhaseChange(const std::wstring& phase) = 0;
    virtual void ProgressPercentChange(int percent, const std::wstring& message) = 0;
    virtual void Cancelled() = 0;
};
} // namespace poi
