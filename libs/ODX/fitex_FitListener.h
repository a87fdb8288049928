#pragma once
// The listener that turns decoded FIT messages into records: each location message with a
// position becomes a waypoint of the database at once; record messages with a position are
// gathered into one track, which the reader inserts when the file is done; a course message
// names that track.

#include "GLO/glo_Optional.h"
#include "ODB/symbols/odb_Symbol.h"
#include "ODB/tracks/odb_Track.h"
#include "fit-decoder/fit_MesgListeners.h"

#include <cstdint>
#include <string>

namespace odb
{
class Database_t;
}

namespace fitex
{
class FitListener_t : public fit::LocationMesgListener,
                      public fit::RecordMesgListener,
                      public fit::CourseMesgListener
{
public:
    // The database must outlive the listener.
    explicit FitListener_t(odb::Database_t& database);
    ~FitListener_t() override = default;

    // A location without a usable position is passed over. Its name is made unique in the
    // database; a failure of the database passes on.
    void OnMesg(fit::LocationMesg& mesg) override;
    // A record without a usable position is passed over. The first one with a time names the
    // track: that time as local short date and long time.
    void OnMesg(fit::RecordMesg& mesg) override;
    // A course name that is not empty replaces the one before.
    void OnMesg(fit::CourseMesg& mesg) override;

    const odb::Track_t& Track() const { return mTrack; }
    const std::wstring& TrackName() const { return mTrackName; }
    void TrackName(const std::wstring& name) { mTrackName = name; }
    const glo::Optional_t<std::wstring>& CourseName() const { return mCourseName; }

    // The built-in waypoint symbol of a location's symbol value; 141 ("Flag, Blue") above 136.
    static odb::Symbol_t Symbol(std::uint16_t fitSymbol);

private:
    odb::Database_t& mDatabase;
    odb::Track_t mTrack;
    std::wstring mTrackName;
    glo::Optional_t<std::wstring> mCourseName;
};
} // namespace fitex
