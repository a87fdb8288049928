#pragma once
// The client of the POI file builder: the application implements it and receives every
// callback on the thread that owns the builder (the main thread), one at a time.

#include <string>
#include <vector>

namespace poi
{
class OpfFileBuilderBridge_t
{
public:
    virtual ~OpfFileBuilderBridge_t() = default;

    // The build is complete; the texts are the sound files that may not play on a device.
    virtual void CreateOpfSucceeded(const std::vector<std::wstring>& texts) = 0;
    // The build failed; the message is worded for the user.
    virtual void CreateOpfFailed(const std::wstring& message) = 0;
    virtual void ProgressPhaseChange(const std::wstring& phase) = 0;
    // Percent of the current phase, with a text saying what is being done.
    virtual void ProgressPercentChange(int percent, const std::wstring& message) = 0;
    virtual void Cancelled() = 0;
};
} // namespace poi
