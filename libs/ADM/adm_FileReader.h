#pragma once
// Reads one ADM file into a geographic database as one undoable transaction. Only the adm
// exception family leaves a read of damaged bytes; a failed read leaves the database as it
// was. The reader records every change of the database while it lives and hands them on to
// the database's previous journal when it is destroyed.

#include "FIL/fil_FileIntf.h"
#include "ODB/database/odb_Database.h"
#include "THR/thr_Progress.h"

#include <memory>

namespace adm
{
class FileReaderImpl_t;

class FileReader_t
{
public:
    // The database must outlive the reader.
    explicit FileReader_t(odb::Database_t& database);
    ~FileReader_t();
    FileReader_t(const FileReader_t&) = delete;
    FileReader_t& operator=(const FileReader_t&) = delete;

    // Reads the file from its start (the current position must be 0). Waypoints whose name
    // is taken are dropped; routes and tracks whose name is taken get a free one.
    // adm::InvalidFileFormat_t for damaged bytes, adm::VersionMismatch_t for version 200 on.
    void Read(fil::FileIntf_t& file, thr::Progress_t& progress);

private:
    std::unique_ptr<FileReaderImpl_t> mImpl;
};
} // namespace adm
