#pragma once
// Storing a track received with A301 or A302 in the geographic database.

#include "IOA/ioa_Protocols.h"
#include "ODB/database/odb_Database.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/tracks/odb_TrackId.h"

#include <list>
#include <string>

namespace iog
{
// A track whose saving failed on a platform error, kept for a later attempt: the header text
// (narrow), the key and the track, copied.
class BadTrack_t
{
public:
    BadTrack_t(const std::string& text, const odb::TrackId_t& id, const odb::Track_t& track)
        : mText(text), mId(id), mTrack(track)
    {
    }

    const std::string& Text() const { return mText; }
    const odb::TrackId_t& Id() const { return mId; }
    const odb::Track_t& Track() const { return mTrack; }

private:
    std::string mText;
    odb::TrackId_t mId;
    odb::Track_t mTrack;
};

using BadTracks_t = std::list<BadTrack_t>;

// A key not yet in the track table: with a counter of 0 the key itself (the counter becomes
// 1), else the name, a space and the counter with at least three digits ("Walk 001"), the
// counter counting on, until the name is free. The track type is id's.
odb::TrackId_t A301UniqueId(const odb::Database_t& db, const odb::TrackId_t& id,
                            unsigned int& counter);

// Inserts the track under A301UniqueId, for A302 as for A301: a taken name is numbered, so
// that a second track of a name never ends the download. Any other transfer throws
// ioa::Exception_t (empty reason); an entry that is no application protocol (tag 'A') halts
// (glo::Assert).
void SaveTrack3XX(const ioa::Protocol_t& transfer, const odb::TrackId_t& id, unsigned int& counter,
                  const odb::Track_t& track, odb::Database_t& db);

// Names the key from the header text (system encoding) and saves the track as above. A
// platform error (win::Error_t) of the database appends the text, the key so named and the
// track to badTracks instead; every other exception passes.
void SaveTrack3XX(const ioa::Protocol_t& transfer, const std::string& text, odb::TrackId_t& id,
                  unsigned int& counter, const odb::Track_t& track, odb::Database_t& db,
                  BadTracks_t& badTracks);
} // namespace iog
