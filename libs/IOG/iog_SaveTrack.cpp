#include "IOG/iog_SaveTrack.h"

#include "GLO/glo_Assert.h"
#include "GLO/glo_String.h"
#include "IOA/ioa_Exception.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_Error.h"

namespace iog
{
namespace
{
constexpr std::size_t gcCounterDigits = 3;

std::wstring Numbered(const std::wstring& base, unsigned int counter)
{
    std::wstring digits = std::to_wstring(counter);
    if (digits.size() < gcCounterDigits)
        digits.insert(0, gcCounterDigits - digits.size(), L'0');
    return base + digits;
}
} // namespace

odb::TrackId_t A301UniqueId(const odb::Database_t& db, const odb::TrackId_t& id,
                            unsigned int& counter)
{
    const std::wstring base = id.Name() + L" ";
    odb::TrackId_t candidate(id);
    do
    {
        if (counter == 0)
        {
            counter = 1;
            candidate = id;
        }
        else
        {
            candidate = odb::TrackId_t(odb::Name_t(Numbered(base, counter)), id.Type().Value());
            ++counter;
        }
    } while (db.trk_find(candidate) != db.trk_end());
    return candidate;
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
