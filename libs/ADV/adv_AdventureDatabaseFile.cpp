// The package's database file "data.odb", a plain geographic database file, and the archive
// of the whole package folder.

#include "ADV/adv_Adventure.h"

#include "ADV/adv_Exception.h"
#include "ADV/adv_PackageArchive.h"
#include "DOC/doc_DocumentFile.h"
#include "DOC/doc_Input.h"
#include "ODB/geocaches/odb_GeocacheData.h"
#include "ODB/tracks/odb_Track.h"
#include "ODB/workspace/odb_Thumbnail.h"
#include "THR/thr_CancelRequested.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_PackageFolder.h"

#include <string>
#include <vector>

namespace adv
{
namespace
{
// The folders beside the database file whose files its records name (odb::Database_t::Save).
std::vector<std::wstring> SideFolders()
{
    return {odb::ThumbnailFolder(std::wstring()), odb::LogsFolder(std::wstring()),
            odb::SegmentsFolder(std::wstring())};
}
} // namespace

void Adventure_t::ReadDatabaseFile()
{
    const std::wstring& path = mDatabaseFilePath;
    if (!win::FileExists(path))
        throw FailedRead_t(__FILE__, __LINE__, path, std::wstring());
    try
    {
        // The records read their side files by path later: a link in a side folder's place
        // would lead them out of the package.
        for (const std::wstring& folder : SideFolders())
            win::PackageEntry(mRootFolderPath, folder);
        doc::ReadDocumentFile(path, [this](doc::Input_t& in) { mDatabase.read(in); });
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
        // The database writes its side files by path: their folders are reached without
        // following a link first.
        for (const std::wstring& folder : SideFolders())
            win::PackageFolder(mRootFolderPath, folder);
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
