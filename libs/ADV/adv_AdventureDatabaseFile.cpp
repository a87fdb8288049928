// The package's database file "data.odb", a plain geographic database file, and the archive
// of the whole package folder.

#include "ADV/adv_Adventure.h"

#include "ADV/adv_Exception.h"
#include "ADV/adv_PackageArchive.h"
#include "DOC/doc_Input.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_RegularFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace adv
{
void Adventure_t::ReadDatabaseFile()
{
    const std::wstring& path = mDatabaseFilePath;
    if (!win::FileExists(path))
        throw FailedRead_t(__FILE__, __LINE__, path, std::wstring());
    try
    {
        // The reader opens the path itself: first make sure it is a regular file, not a link.
        std::uint64_t size = 0;
        const int fd = win::OpenRegularFile(path, size, O_NOFOLLOW);
        if (fd < 0)
            throw FailedRead_t(__FILE__, __LINE__, path, L"It is no regular file.");
        ::close(fd);
        doc::Input_t in(path);
        mDatabase.read(in);
    }
    catch (const FailedRead_t&)
    {
        throw;
    }
    catch (const glo::Exception_t& e)
    {
        throw FailedRead_t(__FILE__, __LINE__, path, e.Reason());
    }
    catch (...)
    {
        throw FailedRead_t(__FILE__, __LINE__, path, std::wstring());
    }
}

void Adventure_t::WriteDatabaseFile() const
{
    const std::wstring& path = mDatabaseFilePath;
    try
    {
        win::EnsureValidPath(path);
        // The whole document is built before it replaces the old file.
        const thr::CancelRequestedFunctor_t never(nullptr);
        mDatabase.Save(path, never);
    }
    catch (const glo::Exception_t& e)
    {
        throw FailedWrite_t(__FILE__, __LINE__, mId, path, e.Reason());
    }
    catch (...)
    {
        throw FailedWrite_t(__FILE__, __LINE__, mId, path, std::wstring());
    }
}

void Adventure_t::WriteArchive(const std::wstring& path) const
{
    Write();
    WritePackageArchive(path, PackageArchiveFiles(mRootFolderPath));
}
} // namespace adv
