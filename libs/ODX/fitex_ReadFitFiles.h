#pragma once
// Reading one FIT file of a device into a database: its integrity is checked first, then the
// decoder hands its messages to a FitListener_t. A file that cannot be opened, fails the
// check or fails to decode is passed over with a line in the debug log (the application's
// log, win::DebugServer); the read then answers false, so that the caller can name the files
// that gave nothing. Every other failure, of the database for one, passes on.

#include <fstream>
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
    // Opens the file on the stream for reading, when it is a regular file reached through no
    // link at its end, and checks it; true when it is open and decodes whole with a valid
    // CRC. The stream stays open; the decoder goes back to its start when it reads it again.
    bool CheckFitFile(const std::wstring& path, std::ifstream& stream);

    // Each location message becomes a waypoint at once: those before a decoding failure stay.
    bool ReadLocationFitFile(const std::wstring& path, odb::Database_t& database);
    // The record messages become one track, named by the first record's time; nothing is
    // inserted when decoding fails or no record has a position.
    bool ReadRecordFitFile(const std::wstring& path, odb::Database_t& database);
    // The same, the track named after the course when the file names it.
    bool ReadCourseFitFile(const std::wstring& path, odb::Database_t& database);

private:
    bool ReadTrack(const std::wstring& path, odb::Database_t& database, bool course);
};
} // namespace fitex
