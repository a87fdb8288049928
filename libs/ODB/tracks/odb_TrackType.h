#pragma once
// The kind of a track: 0 a user track, 1 a sonar track (imported from a sonar recording).
// Stored as a signed 32-bit number.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"

#include <cstdint>
#include <string>

namespace odb
{
class TrackType_t
{
public:
    enum Type_t : std::int32_t
    {
        UserTrack = 0,
        SonarTrack = 1
    };

    TrackType_t() = default;
    TrackType_t(Type_t type) : mType(type) {}

    Type_t Value() const { return mType; }
    bool IsUser() const { return mType == UserTrack; }

    bool Equals(const TrackType_t& other) const { return mType == other.mType; }
    bool LessThan(const TrackType_t& other) const { return mType < other.mType; }
    bool operator==(const TrackType_t& other) const { return Equals(other); }

    // The localized display text (string table "ODB").
    std::wstring String() const;

    // A stored number other than 0 and 1 fails the stream and leaves the type unchanged.
    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    Type_t mType = UserTrack;
};
} // namespace odb
