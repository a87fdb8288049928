#pragma once
// Extracts a whole zip archive into a folder after checking it, and measures archives.
// Archives whose comment holds cGlobalCommentDecodeUrls have percent-encoded file names,
// which are decoded. Entry names are outside input (see zip_EntryPath.h): none leads out of
// the output folder, entries that are symbolic links become plain files, and an archive with
// a bad name, more entries than the entry cap, or that unpacks to more than the size cap (in
// all or in one entry) is refused before anything is written.
#include "ZIP/zip_Utilities.h"

#include <cstdint>
#include <string>

namespace zip
{
class ProgressMonitorIntf_t;

class UnzipFile_t
{
public:
    explicit UnzipFile_t(const std::wstring& archivePath, std::uint64_t sizeCap = gcDefaultSizeCap,
                         std::uint32_t entryCap = gcDefaultEntryCap);
    virtual ~UnzipFile_t() = default;

    // Not owned; none by default.
    void SetProgressMonitor(ProgressMonitorIntf_t* monitor) { mMonitor = monitor; }

    // Checks the archive (every entry's name and data once), the output folder (never
    // created) and its free space, extracts every entry, then dates the extracted files as
    // their entries. Existing files are replaced. Throws the zip::Exception_t family; a failed
    // write throws the file error. Files extracted before a failed write stay.
    void Unzip(const std::wstring& outputFolder);
    // The number of entries and the sum of their sizes as the archive records them, without
    // reading their data.
    void GetSizeInfo(unsigned int& count, unsigned long long& bytes) const;

protected:
    // The bytes free on the folder's volume.
    virtual std::uint64_t FreeSpace(const std::wstring& folder) const;

private:
    std::wstring mArchivePath;
    std::uint64_t mSizeCap;
    std::uint32_t mEntryCap;
    ProgressMonitorIntf_t* mMonitor = nullptr;
};
} // namespace zip
