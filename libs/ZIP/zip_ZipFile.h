#pragma once
// Writes a zip archive from single files and whole folder trees. Entry file names are
// percent-encoded (folder parts are not) and the archive carries the comment
// cGlobalCommentDecodeUrls, which tells the reader to decode them.
//
// The archive is written beside its path and renamed over it only when complete: a failed
// or cancelled run leaves an existing archive as it was and no half archive behind.
#include "ZIP/zip_Utilities.h"

#include <cstdint>
#include <string>

namespace zip
{
class ProgressMonitorIntf_t;

class ZipFile_t
{
public:
    explicit ZipFile_t(const std::wstring& archivePath);

    void OverwriteIfFound(bool overwrite) { mOverwriteIfFound = overwrite; }
    void IgnoreMissingFiles(bool ignore) { mIgnoreMissingFiles = ignore; }
    // 0 stores entries; the default is the library's default level.
    void SetCompressionLevel(std::uint32_t level) { mCompressionLevel = level; }
    // Not owned; none by default.
    void SetProgressMonitor(ProgressMonitorIntf_t* monitor) { mMonitor = monitor; }

    // Lists the file for the archive folder; nothing is checked yet.
    void AddFile(const std::wstring& source, const std::wstring& folder);
    // Lists the files of the tree whose names match the pattern (see GetAllFilesInDirectory).
    void AddDirectory(const std::wstring& directory, const std::wstring& folder,
                      const std::wstring& pattern);

    // Checks every listed file and the archive path, then writes the whole list. Missing
    // files that are ignored leave the list. Throws the zip::Exception_t family; a source
    // that cannot be read throws the file error.
    void Zip();

    const FileList_t& Files() const { return mFiles; }

private:
    std::wstring mArchivePath;
    std::uint32_t mCompressionLevel = 0xFFFFFFFF;
    bool mIgnoreMissingFiles = false;
    bool mOverwriteIfFound = false;
    FileList_t mFiles;
    ProgressMonitorIntf_t* mMonitor = nullptr;
};
} // namespace zip
