/*
 * Hands each read to an implementation object made once per reader.
 */
#include "ADM/adm_FileReader.h"

#include "ADM/adm_FileReaderImpl.h"

namespace adm
{
FileReader_t::FileReader_t(odb::Database_t& database)
    : mImpl(std::make_unique<FileReaderImpl_t>(database))
{
}

// Defined here because unique_ptr needs the complete implementation type to delete it.
FileReader_t::~FileReader_t() = default;

void FileReader_t::Read(fil::FileIntf_t& file, thr::Progress_t& progress)
{
    mImpl->Read(file, progress);
}
} // namespace adm
