#pragma once
// Folders and files of extracted entries, made below the output folder through descriptors:
// no symbolic link is followed on the way, so an entry cannot be written through one that
// points out of the folder, and no entry is ever made a link.
#include "ZIP/zip_EntryPath.h"

#include <string>

namespace zip::detail
{
class OutputFolder_t
{
public:
    // Throws zip::InvalidOutputDirectoryException_t when the folder cannot be opened.
    explicit OutputFolder_t(const std::wstring& folder);
    OutputFolder_t(const OutputFolder_t&) = delete;
    OutputFolder_t& operator=(const OutputFolder_t&) = delete;
    ~OutputFolder_t();

    // Makes the entry's folders and opens its file for writing, replacing an existing file.
    // Answers -1 for a folder entry and for a name that already is a folder. Throws
    // zip::CreateDirectoryException_t when a folder cannot be made,
    // zip::InvalidZipFileFormatException_t when a symbolic link stands on the way, and
    // win::FileError_t when the file cannot be made.
    int OpenFile(const EntryPath_t& path) const;

private:
    std::wstring mFolder;
    int mFd;
};

// Writes all the bytes; throws win::FileError_t naming the path.
void WriteFile(int fd, const void* data, std::size_t length, const std::wstring& path);
// Closes; throws win::FileError_t naming the path when the last writes failed.
void CloseFile(int fd, const std::wstring& path);
} // namespace zip::detail
