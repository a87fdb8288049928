/*
 * Reads an open FIT file in two passes over one stream: CheckFitFile runs the decoder's integrity
 * check, then a MesgBroadcaster decodes the messages into a FitListener_t. Which message
 * interfaces are registered decides what is read from the file. Locations reach the database while
 * decoding runs, whereas a track is gathered in the listener and inserted only after Run has
 * returned.
 */
#include "ODX/fitex_ReadFitFiles.h"

#include "GLO/glo_String.h"
#include "ODB/database/odb_Database.h"
#include "ODX/fitex_FitListener.h"
#include "WIN/win_DebugServer.h"
#include "WIN/win_Descriptor.h"
#include "fit-decoder/fit_Decode.h"
#include "fit-decoder/fit_Exception.h"
#include "fit-decoder/fit_MesgBroadcaster.h"

#include <ext/stdio_filebuf.h>

#include <istream>
#include <memory>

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

// A stream reading the open descriptor itself, which it closes.
class DescriptorStream_t : public std::istream
{
public:
    // The base starts without a buffer, and a missing or unusable descriptor leaves it so;
    // CheckFitFile takes the null rdbuf() as the sign of a failed open. The file object keeps the
    // descriptor until the buffer has opened on it, and is released only then, because the buffer
    // closes it too and it must have one owner. Setting rdbuf last also clears the error state
    // that the null buffer caused.
    explicit DescriptorStream_t(win::Descriptor_t file) : std::istream(nullptr)
    {
        if (file.Get() < 0)
            return;
        mBuffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(file.Get(),
                                                                   std::ios::in | std::ios::binary);
        if (!mBuffer->is_open())
            return;
        file.Release();
        rdbuf(mBuffer.get());
    }

private:
    std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> mBuffer;
};
} // namespace

bool ReadFitFiles_t::CheckFitFile(std::istream& stream, const std::wstring& name)
{
    if (stream.rdbuf() == nullptr)
    {
        Log("Error opening FIT file: \n", glo::Utf8(name));
        return false;
    }
    fit::Decode decode;
    if (!decode.CheckIntegrity(stream))
    {
        Log("FIT file integrity failed: \n", glo::Utf8(name));
        return false;
    }
    return true;
}

bool ReadFitFiles_t::ReadLocationFitFile(win::Descriptor_t file, const std::wstring& name,
                                         odb::Database_t& database)
{
    DescriptorStream_t stream(std::move(file));
    if (!CheckFitFile(stream, name))
        return false;
    fit::MesgBroadcaster broadcaster;
    FitListener_t listener(database);
    // The listener implements three message interfaces, so the cast selects the one to register.
    // Record and course messages in a location file are thus ignored.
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

bool ReadFitFiles_t::ReadRecordFitFile(win::Descriptor_t file, const std::wstring& name,
                                       odb::Database_t& database)
{
    return ReadTrack(std::move(file), name, database, false);
}

bool ReadFitFiles_t::ReadCourseFitFile(win::Descriptor_t file, const std::wstring& name,
                                       odb::Database_t& database)
{
    return ReadTrack(std::move(file), name, database, true);
}

bool ReadFitFiles_t::ReadTrack(win::Descriptor_t file, const std::wstring& name,
                               odb::Database_t& database, bool course)
{
    DescriptorStream_t stream(std::move(file));
    if (!CheckFitFile(stream, name))
        return false;
    fit::MesgBroadcaster broadcaster;
    FitListener_t listener(database);
    // Without this registration CourseName() stays unknown, so a course message in a record file
    // cannot name the track.
    if (course)
        broadcaster.AddListener(static_cast<fit::CourseMesgListener&>(listener));
    broadcaster.AddListener(static_cast<fit::RecordMesgListener&>(listener));
    try
    {
        listener.TrackName(std::wstring());
        broadcaster.Run(stream);
        const odb::Track_t track = listener.Track();
        // A file that decodes but holds no positioned record inserts nothing and still answers
        // true.
        if (!track.empty())
        {
            // From here name is the track's and hides the parameter, which names the file. It is
            // empty when no course name is known and no positioned record had a time.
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
