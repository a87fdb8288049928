/*
 * Collects the files to archive and writes them in one run: the sources are checked first, then
 * each is copied block by block through minizip into a replacement for the archive. The run works
 * on ZipFile_t's own list, so missing files dropped by the check are gone from the write loop and
 * from that object. A cancel leaves the write as an exception, so that win::SafeReplace does not
 * put a partial archive in place.
 */
#include "ZIP/zip_ZipFile.h"

#include "FIL/fil_File.h"
#include "NET/net_CommonUtilities.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_SafeReplace.h"
#include "ZIP/zip_Exception.h"
#include "ZIP/zip_ProgressMonitor.h"
#include "ZIP/zip_ZipLibProxy.h"

#include <zlib.h>

#include <vector>

namespace zip
{
namespace
{
constexpr std::size_t gcZipCopyBlock = 0x4000;
// Files of this size or more are announced as zip64, because the classic size fields have 32 bits
// and this value is reserved there.
constexpr std::uint64_t gcZip64Size = 0xFFFFFFFFULL;

// Ends a run that was cancelled: the replacement is dropped.
struct Cancelled_t
{
};

// Closes the archive with its comment when it goes.
class ZipFileHandlePtr_t
{
public:
    explicit ZipFileHandlePtr_t(zipFile handle) : mHandle(handle) {}
    ZipFileHandlePtr_t(const ZipFileHandlePtr_t&) = delete;
    ZipFileHandlePtr_t& operator=(const ZipFileHandlePtr_t&) = delete;
    // The comment tells UnzipFile_t to decode the file names that AddFileToZip encodes, so the two
    // have to change together.
    ~ZipFileHandlePtr_t() { ZipLibProxy::PzipClose(mHandle, cGlobalCommentDecodeUrls); }
    zipFile Get() const { return mHandle; }

private:
    zipFile mHandle;
};

std::wstring FileName(const std::wstring& path)
{
    // Without a slash npos + 1 wraps to 0 and the whole text is the name.
    return path.substr(path.find_last_of(L'/') + 1);
}

std::wstring FolderPart(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'/');
    // The slash is kept, so "/a.zip" gives "/" and differs from a bare "a.zip", which gives an
    // empty text.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

// One run of ZipFile_t::Zip.
class ZipFileImpl_t
{
public:
    ZipFileImpl_t(FileList_t& files, const std::wstring& archivePath,
                  ProgressMonitorIntf_t* monitor, std::uint32_t level, bool ignoreMissingFiles,
                  bool overwriteIfFound)
        : mFiles(files), mArchivePath(archivePath), mMonitor(monitor), mLevel(level),
          mIgnoreMissingFiles(ignoreMissingFiles), mOverwriteIfFound(overwriteIfFound),
          mBuffer(gcZipCopyBlock)
    {
    }

    void Zip()
    {
        CheckForProblems();
        ZipAllFiles();
    }

private:
    void CheckForProblems()
    {
        mMonitor.Checking();
        unsigned int count = 0;
        std::uint64_t total = 0;
        for (auto pair = mFiles.begin(); pair != mFiles.end();)
        {
            // A cancel only ends the check early and leaves later files unchecked; ZipAllFiles
            // asks again before it adds each file.
            if (mMonitor.CancellationPending())
                break;
            if (!win::FileExists(pair->first))
            {
                if (!mIgnoreMissingFiles)
                    throw InvalidFileException_t(__FILE__, __LINE__, pair->first);
                // erase answers the position after the removed pair, so the iterator must not be
                // advanced again.
                pair = mFiles.erase(pair);
                continue;
            }
            total += win::FileSize(pair->first);
            ++count;
            ++pair;
        }
        if (win::FileExists(mArchivePath))
        {
            if (!mOverwriteIfFound)
                throw FileAlreadyExistsException_t(__FILE__, __LINE__, mArchivePath);
        }
        else
        {
            const std::wstring folder = FolderPart(mArchivePath);
            // A bare name without a folder part is refused, so the archive path has to spell out
            // its folder.
            if (win::DirectoryExists(mArchivePath) || folder.empty() ||
                !win::DirectoryExists(folder))
                throw InvalidZipFileException_t(__FILE__, __LINE__, mArchivePath);
        }
        mMonitor.CheckingComplete(count, total);
    }

    void ZipAllFiles()
    {
        mMonitor.Processing();
        try
        {
            win::SafeReplace(mArchivePath,
                             [&](int fd)
                             {
                                 // Destroyed before the lambda returns, so the archive is closed,
                                 // comment included, before SafeReplace goes on.
                                 const ZipFileHandlePtr_t handle(ZipLibProxy::PzipOpen(fd));
                                 for (const auto& [source, folder] : mFiles)
                                 {
                                     // A plain return would look like success to SafeReplace and
                                     // install an archive with only the files added so far.
                                     if (mMonitor.CancellationPending())
                                         throw Cancelled_t();
                                     AddFileToZip(handle.Get(), source, folder);
                                 }
                             });
        }
        catch (const Cancelled_t&)
        {
            // A cancel is no failure: Zip returns normally and the caller has to ask the monitor.
            return;
        }
        catch (...)
        {
            mMonitor.ProcessingFailed();
            throw;
        }
        mMonitor.ProcessingComplete();
    }

    void AddFileToZip(zipFile handle, const std::wstring& source, const std::wstring& folder)
    {
        // A file that vanished after the check fails the run, even when missing files are to be
        // ignored.
        if (!win::FileExists(source))
            throw Exception_t(__FILE__, __LINE__, source);
        const std::uint64_t size = win::FileSize(source);
        mMonitor.FileStarting(source, size);

        zip_fileinfo info = {};
        GetFileTime(source, info.tmz_date, info.dosDate);

        fil::File_t file(source, fil::FileIntf_t::eRead, fil::FileIntf_t::eShareRead);
        // Only the file name is encoded, as the reader decodes nothing else; the folder goes in as
        // given.
        std::wstring name = net::UriEncodeParam(FileName(source));
        if (!folder.empty())
            name = RemoveTrailingSlash(folder) + L"/" + name;
        const int method = mLevel == 0 ? 0 : Z_DEFLATED;
        // Zip64 is settled from the size measured above, because the entry's header is written
        // before its data.
        ZipLibProxy::PzipOpenNewFileInZip3(handle, name, info, method, static_cast<int>(mLevel),
                                           size >= gcZip64Size);
        for (;;)
        {
            const auto length =
                static_cast<unsigned int>(file.Read(mBuffer.data(), mBuffer.size()));
            // An empty source ends here at once and still gets its entry.
            if (length == 0)
                break;
            ZipLibProxy::PzipWriteInFileInZip(handle, mBuffer.data(), length);
            mMonitor.FileBytesWritten(length);
        }
        ZipLibProxy::PzipCloseFileInZip(handle);
        mMonitor.FileComplete();
    }

    // This and the archive path refer to members of the ZipFile_t, which has to outlive the run.
    FileList_t& mFiles;
    const std::wstring& mArchivePath;
    ProgressMonitorManager_t mMonitor;
    std::uint32_t mLevel;
    bool mIgnoreMissingFiles;
    bool mOverwriteIfFound;
    std::vector<unsigned char> mBuffer;
};
} // namespace

ZipFile_t::ZipFile_t(const std::wstring& archivePath) : mArchivePath(archivePath) {}

void ZipFile_t::AddFile(const std::wstring& source, const std::wstring& folder)
{
    // Nothing is checked here; a missing file shows only in Zip.
    mFiles.emplace_back(source, folder);
}

void ZipFile_t::AddDirectory(const std::wstring& directory, const std::wstring& folder,
                             const std::wstring& pattern)
{
    // The folder is listed at once: files created later are not taken in, and a monitor can stop
    // the listing only if it was set before.
    GetAllFilesInDirectory(mMonitor, mFiles, directory, folder, pattern);
}

void ZipFile_t::Zip()
{
    ZipFileImpl_t(mFiles, mArchivePath, mMonitor, mCompressionLevel, mIgnoreMissingFiles,
                  mOverwriteIfFound)
        .Zip();
}
} // namespace zip
