#pragma once
// The key of the track table: a record name and a track type. Identifiers compare and order
// by the name alone.
//
// Stream form: the name, then from data version 1.65 on the type; tracks of older documents
// are user tracks.

#include "ODB/core/odb_Key.h"
#include "ODB/core/odb_Name.h"
#include "ODB/tracks/odb_TrackType.h"

namespace odb
{
class TrackId_t : public Key_t
{
public:
    TrackId_t(const Name_t& name, const TrackType_t::Type_t& type) : mName(name), mType(type) {}

    std::wstring Name() const override { return mName.Str(); }
    // "Track: " and the name.
    std::wstring String() const override;
    const TrackType_t& Type() const { return mType; }
    void Type(const TrackType_t& type) { mType = type; }
    bool IsSonar() const { return mType.Value() == TrackType_t::SonarTrack; }

    bool Equals(const TrackId_t& other) const { return mName.Equals(other.mName); }
    bool LessThan(const TrackId_t& other) const { return mName.LessThan(other.mName); }
    bool operator==(const TrackId_t& other) const { return Equals(other); }
    bool operator!=(const TrackId_t& other) const { return !Equals(other); }
    bool operator<(const TrackId_t& other) const { return LessThan(other); }

    // Assigns name and type only when the stream has not failed at the end.
    void Read(doc::Input_t& in, NameTable_t* names = nullptr);
    void Write(doc::Output_t& out) const;

private:
    Name_t mName;
    TrackType_t mType;
};
} // namespace odb
