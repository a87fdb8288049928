#pragma once
// The archive of a package folder: which files go into it and the zip archive made of them.
// Adventure_t::WriteArchive joins the two; they are apart so that a file can go between the
// listing and the packing, as it may while a package is archived.

#include "ZIP/zip_Utilities.h"

#include <string>

namespace adv
{
// Every regular file below the folder, each with its folder below it ("" for the folder's
// own files, "Photos/" for its photos); a folder's files by name, then its sub-folders by
// name. Symbolic links, to files or folders, are neither listed nor followed, and nothing
// but regular files and folders is listed. Throws win::FileError_t naming a folder that
// cannot be listed.
zip::FileList_t PackageArchiveFiles(const std::wstring& folder);

// The zip archive at the path of the files, each named by its folder and its file name,
// replacing an archive that is there; missing folders on the way are made. A file that is
// gone by then is left out. Throws what zip::ZipFile_t throws.
void WritePackageArchive(const std::wstring& archivePath, const zip::FileList_t& files);
} // namespace adv
