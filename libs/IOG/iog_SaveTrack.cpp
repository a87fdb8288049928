#include "IOG/iog_SaveTrack.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "IOA/ioa_Exception.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_Error.h"

namespace iog
{
odb::TrackId_t A301UniqueId(const odb::Database_t& db, const odb::TrackId_t& id,
                            unsigned int& counter)
{
    if (counter == 0)
    {
        counter = 1;
        if (db.trk_find(id) == db.trk_end())
            return id;
    }
    // The database's numbering of tracks is this one ("Walk 001"); its hint spares the
    // probe over names a download of one name already took.
    int number = static_cast<int>(counter);
    const odb::TrackId_t numbered = db.trk_numbered_key(id, number);
    counter = static_cast<unsigned int>(number) + 1;
    return numbered;
}

void SaveTrack3XX(const ioa::Protocol_t& transfer, const odb::TrackId_t& id, unsigned int& counter,
                  const odb::Track_t& track, odb::Database_t& db)
{
    glo::Assert(transfer.mTag == 'A', __FILE__, __LINE__);
    // A second track of a name is kept under a numbered one in both transfers: refusing it
    // would end the download and lose the tracks after it.
    if (transfer.mNumber != 301 && transfer.mNumber != 302)
        throw ioa::Exception_t(__FILE__, __LINE__, std::wstring());
    db.trk_insert(A301UniqueId(db, id, counter), track);
}

void SaveTrack3XX(const ioa::Protocol_t& transfer, const std::string& text, odb::TrackId_t& id,
                  unsigned int& counter, const odb::Track_t& track, odb::Database_t& db,
                  BadTracks_t& badTracks)
{
    id = odb::TrackId_t(odb::Name_t(glo::wstring(text, win::SystemEncoding())), id.Type().Value());
    try
    {
        SaveTrack3XX(transfer, id, counter, track, db);
    }
    catch (const win::Error_t&)
    {
        badTracks.emplace_back(text, id, track);
    }
}
} // namespace iog
