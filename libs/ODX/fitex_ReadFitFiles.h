#pragma once
// Reading one FIT file of a device into a database: its integrity is checked first, then the
// decoder hands its messages to a FitListener_t. The file comes open, as its caller checked
// it (a regular file reached through no link); its name only names it in the log. A file
// that cannot be read, fails the check or fails to decode is passed over with a line in the
// debug log (the application's log, win::DebugServer); the read then answers false, so that
// the caller can name the files that gave nothing. Every other failure, of the database for
// one, passes on.

#include "WIN/win_Descriptor.h"

#include <istream>
#include <string>

namespace odb
{
class Database_t;
}

namespace fitex
{
class ReadFitFiles_t
{
public:
    // Checks the file on the stream from its start; true when the stream reads a file (it has
    // a buffer) that decodes whole with a valid CRC. The decoder goes back to the start when
    // it reads the stream again.
    bool CheckFitFile(std::istream& stream, const std::wstring& name);

    // Each takes over the descriptor (none, -1, gives nothing).
    // Each location message becomes a waypoint at once: those before a decoding failure stay.
    bool ReadLocationFitFile(win::Descriptor_t file, const std::wstring& name,
                             odb::Database_t& database);
    // The record messages become one track, named by the first record's time; nothing is
    // inserted when decoding fails or no record has a position.
    bool ReadRecordFitFile(win::Descriptor_t file, const std::wstring& name,
                           odb::Database_t& database);
    // The same, the track named after the course when the file names it.
    bool ReadCourseFitFile(win::Descriptor_t file, const std::wstring& name,
                           odb::Database_t& database);

private:
    bool ReadTrack(win::Descriptor_t file, const std::wstring& name, odb::Database_t& database,
                   bool course);
};
} // namespace fitex
