/*
 * Unpacks an archive in passes that each open it anew: one reads the archive comment, one resolves
 * every name and reads all data without writing, one extracts and one dates the results.
 * ForEachEntry drives a walk while a visitor handles the entry the handle stands on; small owner
 * classes close the archive, the open entry and the output file on any exit. The checking passes
 * have to run first, since they set mDecodeNames for all later name resolution and turn a bad
 * archive away before the first write.
 */
#include "ZIP/zip_UnzipFile.h"

#include "GLO/glo_String.h"
#include "GLO/glo_Time.h"
#include "WIN/win_DiskSpace.h"
#include "WIN/win_Encoding.h"
#include "WIN/win_FileOperations.h"
#include "WIN/win_FileTimes.h"
#include "ZIP/linux/zip_OutputFile.h"
#include "ZIP/zip_EntryPath.h"
#include "ZIP/zip_Exception.h"
#include "ZIP/zip_ProgressMonitor.h"
#include "ZIP/zip_ZipLibProxy.h"

#include <iconv.h>

#include <functional>
#include <vector>

namespace zip
{
namespace
{
constexpr unsigned int gcCopyBlock = 0x2000;
constexpr unsigned int gcCommentBytes = 256;
// The entry count field of the format is full: there may be more entries.
constexpr ZPOS64_T gcFullEntryCount = 0xFFFF;

// Closes the archive when it goes.
class UnzipHandle_t
{
public:
    explicit UnzipHandle_t(const std::wstring& path) : mHandle(ZipLibProxy::PunzOpen(path)) {}
    UnzipHandle_t(const UnzipHandle_t&) = delete;
    UnzipHandle_t& operator=(const UnzipHandle_t&) = delete;
    ~UnzipHandle_t() { ZipLibProxy::PunzClose(mHandle); }
    unzFile Get() const { return mHandle; }

private:
    unzFile mHandle;
};

// Closes the open entry when it goes.
class CurrentEntry_t
{
public:
    explicit CurrentEntry_t(unzFile handle) : mHandle(handle)
    {
        // If opening throws, the object was never fully built and its destructor does not run, so
        // an entry that failed to open is not closed.
        ZipLibProxy::PunzOpenCurrentFile(handle);
    }
    CurrentEntry_t(const CurrentEntry_t&) = delete;
    CurrentEntry_t& operator=(const CurrentEntry_t&) = delete;
    ~CurrentEntry_t()
    {
        if (mHandle)
            ZipLibProxy::PunzCloseCurrentFile(mHandle);
    }
    // Closes the entry; false when all of it was read and its CRC does not match.
    bool Close()
    {
        const unzFile handle = mHandle;
        // Cleared before the call, so that the destructor does not close the entry a second time,
        // even if this close throws.
        mHandle = nullptr;
        return ZipLibProxy::PunzCloseCurrentFile(handle);
    }

private:
    unzFile mHandle;
};

// Closes the output file when it goes; Close() reports a failed final write.
class OutputFile_t
{
public:
    OutputFile_t(int fd, const std::wstring& path) : mFd(fd), mPath(path) {}
    OutputFile_t(const OutputFile_t&) = delete;
    OutputFile_t& operator=(const OutputFile_t&) = delete;
    ~OutputFile_t()
    {
        if (mFd >= 0)
            detail::CloseFile(mFd, mPath);
    }
    void Write(const void* data, std::size_t length) const
    {
        detail::WriteFile(mFd, data, length, mPath);
    }
    void Close()
    {
        const int fd = mFd;
        // The descriptor is given up before it is closed: a number closed twice could by then
        // belong to another open file.
        mFd = -1;
        detail::CloseFile(fd, mPath);
    }

private:
    int mFd;
    // A reference, so the path string has to outlive this object.
    const std::wstring& mPath;
};

// Visits every entry as the archive's count and its central directory allow; the visitor
// answers false to stop.
void ForEachEntry(unzFile handle, const std::function<bool()>& visit)
{
    if (!handle)
        return;
    unz_global_info64 info = {};
    ZipLibProxy::PunzGetGlobalInfo(handle, info);
    const ZPOS64_T count = info.number_entry;
    if (count == 0)
        return;
    // There is no step to a first entry: the walk starts where a freshly opened archive stands, so
    // a second walk needs a handle opened anew.
    for (ZPOS64_T index = 0;; ++index)
    {
        if (!visit())
            return;
        // With a count of 3 the walk ends after index 2 and never asks for a fourth entry. A count
        // of 65535 is no proof of the real number, so then the walk goes on until the directory
        // ends.
        if (count != gcFullEntryCount && index + 1 >= count)
            return;
        try
        {
            if (ZipLibProxy::PunzGoToNextFile(handle) == UNZ_END_OF_LIST_OF_FILE)
                return;
        }
        catch (const InvalidZipFileFormatException_t&)
        {
            // An error ends the walk quietly only when more entries than the full count have been
            // visited. With a smaller count it means that the directory is shorter than announced,
            // and the error is passed on.
            if (count == gcFullEntryCount && index + 1 > gcFullEntryCount)
                return;
            throw;
        }
    }
}

std::wstring Cp437(const std::string& bytes)
{
    const iconv_t converter = ::iconv_open("UTF-8", "CP437");
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::wstring();
    std::string in = bytes;
    // The code page has one byte per character and UTF-8 needs at most four, so the output cannot
    // run out of room: 10 bytes get room for 40.
    std::string out(bytes.size() * 4, '\0');
    char* from = in.data();
    char* to = out.data();
    std::size_t fromLeft = in.size();
    std::size_t toLeft = out.size();
    const std::size_t result = ::iconv(converter, &from, &fromLeft, &to, &toLeft);
    ::iconv_close(converter);
    if (result == static_cast<std::size_t>(-1))
        return std::wstring();
    // iconv lowers toLeft by what it wrote, so the difference is the length of the result: 40
    // bytes of room with 28 left make 12.
    out.resize(out.size() - toLeft);
    return glo::wstring(out, win::Utf8Encoding());
}

// Names that are UTF-8 (flagged so or not) as UTF-8, the system's encoding; other bytes as
// the format's original code page.
std::wstring EntryName(const std::string& raw)
{
    const std::wstring utf8 = glo::wstring(raw, win::SystemEncoding());
    // An empty result from bytes that are not empty is taken as a failed decoding, and only then
    // is the code page tried. An entry with an empty raw name stays empty.
    return utf8.empty() && !raw.empty() ? Cp437(raw) : utf8;
}

struct Entry_t
{
    unz_file_info64 mInfo = {};
    std::wstring mName;
};

Entry_t CurrentEntry(unzFile handle)
{
    Entry_t entry;
    std::string raw;
    ZipLibProxy::PunzGetCurrentFileInfo(handle, entry.mInfo, raw);
    entry.mName = EntryName(raw);
    return entry;
}

// The entry's local time as the archive dates it.
glo::Time_t EntryTime(const tm_unz& date)
{
    std::tm local = {};
    local.tm_sec = static_cast<int>(date.tm_sec);
    local.tm_min = static_cast<int>(date.tm_min);
    local.tm_hour = static_cast<int>(date.tm_hour);
    local.tm_mday = static_cast<int>(date.tm_mday);
    local.tm_mon = static_cast<int>(date.tm_mon);
    const int year = static_cast<int>(date.tm_year);
    // Takes the year as a full number or as already counted from 1900: 2024 becomes 124, and 124
    // stays 124.
    local.tm_year = year < 1901 ? year : year - 1900;
    // A negative value marks daylight saving time as unknown, since the entry's date fields do not
    // tell.
    local.tm_isdst = -1;
    return glo::Time_t::MakeLocalTime(local);
}

// One run of UnzipFile_t::Unzip.
class UnzipFileImpl_t
{
public:
    UnzipFileImpl_t(const std::wstring& archivePath, const std::wstring& outputFolder,
                    ProgressMonitorIntf_t* monitor, std::uint64_t sizeCap, std::uint32_t entryCap)
        : mArchivePath(archivePath), mOutputFolder(RemoveTrailingSlash(outputFolder)),
          mMonitor(monitor), mSizeCap(sizeCap), mEntryCap(entryCap), mBuffer(gcCopyBlock)
    {
    }

    void CheckForProblems(const std::function<std::uint64_t(const std::wstring&)>& freeSpace)
    {
        mMonitor.Checking();
        if (!win::FileExists(mArchivePath))
            throw InvalidZipFileException_t(__FILE__, __LINE__, mArchivePath);
        if (!win::DirectoryExists(mOutputFolder))
            throw InvalidOutputDirectoryException_t(__FILE__, __LINE__, mOutputFolder);
        // Has to come before the names are checked, because it settles whether they are decoded.
        ReadComment();
        unsigned int count = 0;
        std::uint64_t total = 0;
        CheckZipFileAndGatherInfo(count, total);
        // total is what the check really unpacked, not the sizes the archive claims, so the free
        // space is compared with the bytes that are about to be written.
        if (freeSpace(mOutputFolder) < total)
            throw NotEnoughSpaceException_t(__FILE__, __LINE__, mOutputFolder);
        mMonitor.CheckingComplete(count, total);
    }

    void ExtractAllFiles()
    {
        mMonitor.Processing();
        try
        {
            const detail::OutputFolder_t output(mOutputFolder);
            const UnzipHandle_t handle(mArchivePath);
            // Starts again at zero: Read applies the size cap during extraction too, which also
            // covers an archive that changed after the check.
            std::uint64_t total = 0;
            bool cancelled = false;
            ForEachEntry(handle.Get(),
                         [&]
                         {
                             // Asked once per entry, so an entry already begun is written to its
                             // end.
                             cancelled = mMonitor.CancellationPending();
                             if (!cancelled)
                                 ExtractCurrentFile(handle.Get(), output, total);
                             return !cancelled;
                         });
            // The entries extracted before the cancel stay in the folder.
            if (cancelled)
                return;
        }
        catch (...)
        {
            mMonitor.ProcessingFailed();
            throw;
        }
        mMonitor.ProcessingComplete();
    }

    bool CancellationPending() { return mMonitor.CancellationPending(); }

    void SetTimeStamps()
    {
        // Runs when all files are closed, since a write after the dating would move the write time
        // again. A zip exception ends the dating early but does not fail the unzip, as the
        // contents are already in place; exceptions of other families still pass through.
        try
        {
            const UnzipHandle_t handle(mArchivePath);
            ForEachEntry(handle.Get(),
                         [&]
                         {
                             if (mMonitor.CancellationPending())
                                 return false;
                             const Entry_t entry = CurrentEntry(handle.Get());
                             const std::wstring path = JoinEntryPath(
                                 mOutputFolder,
                                 ResolveEntryName(entry.mName, mOutputFolder, mDecodeNames));
                             const glo::Time_t time = EntryTime(entry.mInfo.tmu_date);
                             win::SetFileCreationTimeStamp(path, time);
                             win::SetFileWriteTimeStamp(path, time);
                             return true;
                         });
        }
        catch (const Exception_t&)
        {
        }
    }

private:
    void ReadComment()
    {
        const UnzipHandle_t handle(mArchivePath);
        // The marker may stand anywhere in the text that was read, so a comment with more words
        // around it turns decoding on as well.
        mDecodeNames =
            handle.Get() && ZipLibProxy::PunzGetGlobalComment(handle.Get(), gcCommentBytes)
                                    .find(cGlobalCommentDecodeUrls) != std::string::npos;
    }

    // Every name is resolved here, before the first write, so that a hostile archive writes
    // nothing at all.
    void CheckZipFileAndGatherInfo(unsigned int& count, std::uint64_t& total)
    {
        const UnzipHandle_t handle(mArchivePath);
        ForEachEntry(handle.Get(),
                     [&]
                     {
                         // count holds the entries already passed, so with a cap of 10000 the next
                         // entry after the ten-thousandth is refused before its name or data is
                         // read.
                         if (count >= mEntryCap)
                             throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
                         // Called for its exception alone; the resolved path is dropped and worked
                         // out again when the entry is extracted.
                         ResolveEntryName(CurrentEntry(handle.Get()).mName, mOutputFolder,
                                          mDecodeNames);
                         CurrentEntry_t entry(handle.Get());
                         std::uint64_t size = 0;
                         // The data is read to its end so that Read can count the real bytes, and
                         // because the CRC is judged only for an entry that was read in full.
                         while (Read(handle.Get(), size, total) > 0)
                         {
                         }
                         // Closed by hand because the destructor would lose the answer about the
                         // CRC.
                         if (!entry.Close())
                             throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
                         ++count;
                         return true;
                     });
    }

    // Reads the next block of the open entry, counting it against the cap.
    unsigned int Read(unzFile handle, std::uint64_t& entryBytes, std::uint64_t& totalBytes)
    {
        const unsigned int read =
            ZipLibProxy::PunzReadCurrentFile(handle, mBuffer.data(), gcCopyBlock);
        entryBytes += read;
        totalBytes += read;
        // Exactly the cap passes and one byte more throws, before the caller gets to use the
        // block. With a cap of 4 GiB, two entries of 3 GiB each stay below it alone, but the
        // second one fails on the total.
        if (entryBytes > mSizeCap || totalBytes > mSizeCap)
            throw InvalidZipFileFormatException_t(__FILE__, __LINE__);
        return read;
    }

    void ExtractCurrentFile(unzFile handle, const detail::OutputFolder_t& output,
                            std::uint64_t& total)
    {
        const Entry_t entry = CurrentEntry(handle);
        mMonitor.FileStarting(entry.mName, entry.mInfo.uncompressed_size);
        const EntryPath_t where = ResolveEntryName(entry.mName, mOutputFolder, mDecodeNames);
        // The joined text is not what opens the file: OpenFile works from the resolved parts, and
        // the text goes along with the descriptor into OutputFile_t.
        const std::wstring path = JoinEntryPath(mOutputFolder, where);
        const int fd = output.OpenFile(where);
        // A negative descriptor means there is nothing to write into. The entry's data is then
        // skipped, but the monitor still gets a FileComplete for its FileStarting.
        if (fd >= 0)
        {
            OutputFile_t file(fd, path);
            const CurrentEntry_t open(handle);
            std::uint64_t size = 0;
            for (unsigned int read = Read(handle, size, total); read > 0;
                 read = Read(handle, size, total))
            {
                file.Write(mBuffer.data(), read);
                mMonitor.FileBytesWritten(read);
            }
            // Closed before FileComplete, so that an entry whose final write fails is not reported
            // as complete.
            file.Close();
        }
        mMonitor.FileComplete();
    }

    // Refers to the string kept by UnzipFile_t, which has to outlive the run.
    const std::wstring& mArchivePath;
    const std::wstring mOutputFolder;
    ProgressMonitorManager_t mMonitor;
    std::uint64_t mSizeCap;
    std::uint32_t mEntryCap;
    // Shared by the check and the extraction; each Read overwrites it, so a block has to be used
    // before the next one is fetched.
    std::vector<unsigned char> mBuffer;
    bool mDecodeNames = false;
};
} // namespace

UnzipFile_t::UnzipFile_t(const std::wstring& archivePath, std::uint64_t sizeCap,
                         std::uint32_t entryCap)
    : mArchivePath(archivePath), mSizeCap(sizeCap), mEntryCap(entryCap)
{
}

void UnzipFile_t::Unzip(const std::wstring& outputFolder)
{
    UnzipFileImpl_t run(mArchivePath, outputFolder, mMonitor, mSizeCap, mEntryCap);
    // Goes through the virtual FreeSpace, so a derived class can decide how much room counts as
    // free.
    run.CheckForProblems([this](const std::wstring& folder) { return FreeSpace(folder); });
    run.ExtractAllFiles();
    // A cancel that comes in after the last entry was extracted also leaves the dating out.
    if (!run.CancellationPending())
        run.SetTimeStamps();
}

void UnzipFile_t::GetSizeInfo(unsigned int& count, unsigned long long& bytes) const
{
    count = 0;
    bytes = 0;
    const UnzipHandle_t handle(mArchivePath);
    // Neither cap is applied here: entries are counted and summed whatever limits the object was
    // made with.
    ForEachEntry(handle.Get(),
                 [&]
                 {
                     bytes += CurrentEntry(handle.Get()).mInfo.uncompressed_size;
                     ++count;
                     return true;
                 });
}

std::uint64_t UnzipFile_t::FreeSpace(const std::wstring& folder) const
{
    return win::GetFreeDiskSpacePath(folder);
}
} // namespace zip
