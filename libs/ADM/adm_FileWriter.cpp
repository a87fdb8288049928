/*
 * Passes each call on to a FileWriterImpl_t, which does the writing and keeps a reference to the
 * database.
 */
#include "ADM/adm_FileWriter.h"

#include "ADM/adm_FileWriterImpl.h"

namespace adm
{
FileWriter_t::FileWriter_t(const odb::Database_t& database)
    : mImpl(std::make_unique<FileWriterImpl_t>(database))
{
}

// Defined here because the header only declares FileWriterImpl_t, and unique_ptr needs the
// complete type to delete it.
FileWriter_t::~FileWriter_t() = default;

void FileWriter_t::WriteUserWaypoints(fil::FileIntf_t& file, thr::Progress_t& progress)
{
    mImpl->WriteUserWaypoints(file, progress);
}

void FileWriter_t::WriteProxWaypoints(fil::FileIntf_t& file, thr::Progress_t& progress)
{
    mImpl->WriteProxWaypoints(file, progress);
}

void FileWriter_t::WriteRoutes(fil::FileIntf_t& file, thr::Progress_t& progress)
{
    mImpl->WriteRoutes(file, progress);
}

void FileWriter_t::WriteTracks(fil::FileIntf_t& file, thr::Progress_t& progress)
{
    mImpl->WriteTracks(file, progress);
}
} // namespace adm
