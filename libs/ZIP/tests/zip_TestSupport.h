#pragma once
// Archives written straight through minizip, for the reader's cases our writer never makes,
// and a progress monitor that records its calls.
#include "GLO/glo_String.h"
#include "TST/tst_ScratchFolder.h"
#include "ZIP/zip_ProgressMonitor.h"

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace zip::test
{
// The path below the folder as the libraries take it, whatever the test's locale.
inline std::wstring Wide(const tst::ScratchFolder_t& folder, const std::string& relative)
{
    return glo::FromUtf8(folder.Path(relative).string());
}

// Writes a file below the folder, making its folders; returns Wide().
inline std::wstring Put(const tst::ScratchFolder_t& folder, const std::string& relative,
                        const std::string& bytes)
{
    const std::filesystem::path path = folder.Path(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return Wide(folder, relative);
}

struct RawEntry_t
{
    std::string mName;
    std::string mData;
    // Local wall-clock date, month 0 to 11, full year.
    tm_zip mDate = {0, 0, 12, 1, 0, 2020};
    // Unix mode in the high half of the external attributes (then made on Unix).
    unsigned long mUnixMode = 0;
    bool mUtf8Flag = false;
};

inline void WriteRawArchive(const std::string& path, const std::vector<RawEntry_t>& entries,
                            const std::string& comment)
{
    zipFile handle = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!handle)
        throw std::runtime_error("zipOpen64 " + path);
    for (const RawEntry_t& entry : entries)
    {
        zip_fileinfo info = {};
        info.tmz_date = entry.mDate;
        info.external_fa = entry.mUnixMode << 16;
        const uLong madeBy = entry.mUnixMode ? (3UL << 8) : 0;
        const uLong flags = entry.mUtf8Flag ? (1UL << 11) : 0;
        if (zipOpenNewFileInZip4_64(handle, entry.mName.c_str(), &info, nullptr, 0, nullptr, 0,
                                    nullptr, Z_DEFLATED, 1, 0, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY,
                                    nullptr, 0, madeBy, flags, 0) != ZIP_OK ||
            zipWriteInFileInZip(handle, entry.mData.data(),
                                static_cast<unsigned>(entry.mData.size())) < 0 ||
            zipCloseFileInZip(handle) != ZIP_OK)
            throw std::runtime_error("entry " + entry.mName);
    }
    zipClose(handle, comment.empty() ? nullptr : comment.c_str());
}

struct ReadEntry_t
{
    std::string mName;
    int mMethod = 0;
    unsigned long mDosDate = 0;
    std::string mData;
};

struct ReadArchive_t
{
    std::vector<ReadEntry_t> mEntries;
    std::string mComment;
};

// Every entry of the archive with its data, read straight through minizip.
inline ReadArchive_t ReadRawArchive(const std::string& path)
{
    unzFile handle = unzOpen64(path.c_str());
    if (!handle)
        throw std::runtime_error("unzOpen64 " + path);
    ReadArchive_t archive;
    char comment[1024] = {};
    unzGetGlobalComment(handle, comment, sizeof comment - 1);
    archive.mComment = comment;
    for (int at = unzGoToFirstFile(handle); at == UNZ_OK; at = unzGoToNextFile(handle))
    {
        unz_file_info64 info = {};
        char name[1024] = {};
        unzGetCurrentFileInfo64(handle, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0);
        ReadEntry_t entry{name, static_cast<int>(info.compression_method), info.dosDate, {}};
        unzOpenCurrentFile(handle);
        char block[4096];
        for (int read = unzReadCurrentFile(handle, block, sizeof block); read > 0;
             read = unzReadCurrentFile(handle, block, sizeof block))
            entry.mData.append(block, static_cast<std::size_t>(read));
        unzCloseCurrentFile(handle);
        archive.mEntries.push_back(entry);
    }
    unzClose(handle);
    return archive;
}

// Records every call as a word; cancels from the start when asked.
class RecordingMonitor_t : public ProgressMonitorIntf_t
{
public:
    explicit RecordingMonitor_t(bool cancelled = false) : mCancelled(cancelled) {}

    void Cancel() override { mCancelled = true; }
    bool CancellationPending() override { return mCancelled; }
    void Checking() override { mCalls.push_back("Checking"); }
    void CheckingComplete(unsigned int fileCount, unsigned long long totalBytes) override
    {
        mCalls.push_back("CheckingComplete " + std::to_string(fileCount) + " " +
                         std::to_string(totalBytes));
    }
    void Processing() override { mCalls.push_back("Processing"); }
    void ProcessingComplete() override { mCalls.push_back("ProcessingComplete"); }
    void ProcessingFailed() override { mCalls.push_back("ProcessingFailed"); }
    void FileStarting(const std::wstring& /*name*/, unsigned long long size) override
    {
        mCalls.push_back("FileStarting " + std::to_string(size));
    }
    void FileBytesWritten(unsigned long count) override { mBytes += count; }
    void FileComplete() override { mCalls.push_back("FileComplete"); }

    std::vector<std::string> mCalls;
    unsigned long long mBytes = 0;

private:
    bool mCancelled;
};
} // namespace zip::test
