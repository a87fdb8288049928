#pragma once
// Received user data that cannot be converted into the geographic records.

#include "IOA/ioa_Exception.h"

#include <cstdint>
#include <string>

namespace iog
{
class InvalidUserData_t : public ioa::Exception_t
{
public:
    enum DataType_t : std::int32_t
    {
        Waypoint = 0,
        Route = 1,
        Track = 2,
        TrackLog = 3
    };

    // The name is the record's narrow text in the system encoding.
    InvalidUserData_t(DataType_t kind, const std::string& name, const char* file,
                      std::uint16_t line);

    DataType_t Kind() const { return mKind; }
    const std::string& Name() const { return mName; }

private:
    DataType_t mKind;
    std::string mName;
};

// More records than one transfer can announce; the reason is a ready message.
class SendLimitExceeded_t : public ioa::Exception_t
{
public:
    SendLimitExceeded_t(std::size_t records, std::size_t limit, const char* file,
                        std::uint16_t line);
};

// A received track point whose position is out of range; the reason is empty. The flag is
// the point's new-segment flag as far as it was known.
class TrackPositionUnknown_t : public glo::Exception_t
{
public:
    TrackPositionUnknown_t(bool newSegment, const char* file, std::uint16_t line);

    bool NewSegment() const { return mNewSegment; }

private:
    bool mNewSegment;
};
} // namespace iog
