#include "ODX/fitex_ReadFitFiles.h"

#include "GLO/glo_String.h"
#include "ODB/odb_Database.h"
#include "ODX/fitex_FitListener.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Descriptor.h"
#include "WIN/win_RegularFile.h"
#include "fit-decoder/fit_Decode.h"
#include "fit-decoder/fit_Exception.h"
#include "fit-decoder/fit_MesgBroadcaster.h"

#include <fcntl.h>

#include <cstdint>

namespace fitex
{
namespace
{
void Log(const char* what, const std::string& detail)
{
    win::DebugServer().PrintStr(what);
    win::DebugServer().PrintStr(detail.c_str());
    win::DebugServer().PrintStr("\n");
}

// Opens the regular file at the path on the stream, through its descriptor, so that what is
// read is the file that was checked.
bool Open(const std::wstring& path, std::ifstream& stream)
{
    std::uint64_t size = 0;
    const win::Descriptor_t file(win::OpenRegularFile(path, size, O_NOFOLLOW));
    if (file.Get() < 0)
        return false;
    stream.open("/proc/self/fd/" + std::to_string(file.Get()), std::ios::in | std::ios::binary);
    return stream.is_open();
}
} // namespace

bool ReadFitFiles_t::CheckFitFile(const std::wstring& path, std::ifstream& stream)
{
    if (!Open(path, stream))
    {
        Log("Error opening FIT file: \n", glo::Utf8(path));
        return false;
    }
    fit::Decode decode;
    if (!decode.CheckIntegrity(stream))
    {
        Log("FIT file integrity failed: \n", glo::Utf8(path));
        return false;
    }
    return true;
}

bool ReadFitFiles_t::ReadLocationFitFile(const std::wstring& path, odb::Database_t& database)
{
    std::ifstream stream;
    if (!CheckFitFile(path, stream))
        return false;
    fit::MesgBroadcaster broadcaster;
    FitListener_t listener(database);
    broadcaster.AddListener(static_cast<fit::LocationMesgListener&>(listener));
    try
    {
        broadcaster.Run(stream);
    }
    catch (const fit::RuntimeException& error)
    {
        Log("Exception decoding Location FIT file: ", error.what());
        return false;
    }
    return true;
}

bool ReadFitFiles_t::ReadRecordFitFile(const std::wstring& path, odb::Database_t& database)
{
    return ReadTrack(path, database, false);
}

bool ReadFitFiles_t::ReadCourseFitFile(const std::wstring& path, odb::Database_t& database)
{
    return ReadTrack(path, database, true);
}

bool ReadFitFiles_t::ReadTrack(const std::wstring& path, odb::Database_t& database, bool course)
{
    std::ifstream stream;
    if (!CheckFitFile(path, stream))
        return false;
    fit::MesgBroadcaster broadcaster;
    FitListener_t listener(database);
    if (course)
        broadcaster.AddListener(static_cast<fit::CourseMesgListener&>(listener));
    broadcaster.AddListener(static_cast<fit::RecordMesgListener&>(listener));
    try
    {
        listener.TrackName(std::wstring());
        broadcaster.Run(stream);
        const odb::Track_t track = listener.Track();
        if (!track.empty())
        {
            const std::wstring& name = course && listener.CourseName().IsKnown()
                                           ? listener.CourseName().Value()
                                           : listener.TrackName();
            database.trk_insert(database.trk_unique_key(name), track);
        }
    }
    catch (const fit::RuntimeException& error)
    {
        Log("Exception decoding Activity FIT file: ", error.what());
        return false;
    }
    return true;
}
} // namespace fitex
