#pragma once
// Thin wrappers of minizip's calls: wide paths and names in, zip::InvalidZipFileFormatException_t
// out whenever a call fails.
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <string>

namespace zip
{
class ZipLibProxy
{
public:
    // A new archive written to the open descriptor (which stays open and is not moved).
    static zipFile PzipOpen(int fd);
    // Opens the next entry; zip64 records are written only for entries of 4 GiB and more.
    static void PzipOpenNewFileInZip3(zipFile handle, const std::wstring& name,
                                      const zip_fileinfo& info, int method, int level, bool zip64);
    static void PzipWriteInFileInZip(zipFile handle, const void* data, unsigned int length);
    static void PzipCloseFileInZip(zipFile handle);
    // Closes the archive with the comment; the result is not checked.
    static void PzipClose(zipFile handle, const std::string& comment);

    // No handle (and no error) for a well-formed archive without entries, which minizip
    // cannot open: callers take it as an archive with nothing in it. Only a regular file is
    // opened; anything else is a damaged archive.
    static unzFile PunzOpen(const std::wstring& path);
    static void PunzGetGlobalInfo(unzFile handle, unz_global_info64& info);
    // The comment's bytes, at most size of them.
    static std::string PunzGetGlobalComment(unzFile handle, unsigned int size);
    // The current entry's information and raw name; names longer than 1023 bytes are cut.
    static void PunzGetCurrentFileInfo(unzFile handle, unz_file_info64& info, std::string& name);
    static void PunzOpenCurrentFile(unzFile handle);
    // The bytes read, 0 at the end of the entry.
    static unsigned int PunzReadCurrentFile(unzFile handle, void* buffer, unsigned int length);
    // UNZ_OK, or UNZ_END_OF_LIST_OF_FILE after the last entry.
    static int PunzGoToNextFile(unzFile handle);
    // False when all of the entry was read and its CRC does not match.
    static bool PunzCloseCurrentFile(unzFile handle);
    static void PunzClose(unzFile handle);
};
} // namespace zip
