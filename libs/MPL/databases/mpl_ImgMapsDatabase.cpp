/*
 * Serves the files in the root directory of a disk image as a maps database. OpenImage builds the
 * chain of file medium, disk and database; the constructor then reads the root of the first
 * partition once into a sorted list of names. Look-ups work from that list, and reading, copying
 * and extracting all pass through OpenImageFile, which opens a listed name from the same root. The
 * database keeps a pointer to the disk for as long as it exists, since files are opened from it on
 * demand.
 */
#include "MPL/databases/mpl_ImgMapsDatabase.h"

#include "MPL/databases/mpl_MapsDatabaseNames.h"
#include "MPL/media/mpl_FileMedia.h"

#include "DSK/dsk_File.h"
#include "DSK/dsk_Partition.h"
#include "FIL/fil_Exception.h"
#include "FIL/fil_MemoryReadFile.h"
#include "THR/thr_CancelRequested.h"

#include <algorithm>

namespace mpl
{
namespace
{
// Block-cache capacity of an image opened for reading maps.
constexpr std::size_t gcImgDatabaseCacheBlocks = 64;
} // namespace

ImgMapsDatabase_t::ImgMapsDatabase_t(const glo::SmartPtr_t<dsk::Disk_t>& disk,
                                     const std::wstring& path)
    : mDisk(disk), mPath(path)
{
    // Must come before partition 0 is asked for below; an image without partitions is reported as
    // a bad file under its path.
    if (mDisk->PartitionCount() == 0)
        throw fil::BadFile_t(__FILE__, __LINE__, path);
    const dsk::Disk_t& image = *mDisk;
    mRoot = image.GetPartition(0).RootDirectory();
    for (auto at = mRoot.begin(); at != mRoot.end(); ++at)
    {
        const dsk::File_t file = *at;
        // Directories and entries without a name are left out, so the list holds just names that
        // can be opened as files.
        if (!file.IsDirectory() && !file.Name().empty())
            mFiles.push_back(file.Name());
    }
    // The binary search in FileExists relies on this order.
    SortFileNames(mFiles);
    mCompressed = HasCombinedMaps(mFiles);
}

glo::SmartPtr_t<const MapsDatabaseIntf_t> ImgMapsDatabase_t::OpenImage(const std::wstring& path)
{
    thr::CancelRequestedFunctor_t never(nullptr);
    glo::SmartPtr_t<dsk::Media_t> medium(new FileMedia_t(path, true, never));
    glo::SmartPtr_t<dsk::Disk_t> disk(new dsk::Disk_t(medium, gcImgDatabaseCacheBlocks));
    return glo::SmartPtr_t<const MapsDatabaseIntf_t>(new ImgMapsDatabase_t(disk, path));
}

void ImgMapsDatabase_t::CopyFile(const std::wstring& name,
                                 const dsk::DirectoryPtr_t& directory) const
{
    // Opening the source first means an unknown name throws before a target is opened for writing.
    glo::SmartPtr_t<dsk::File_t> source = OpenImageFile(name);
    dsk::File_t target(name, directory, dsk::File_t::eWrite, glo::SmartPtr_t<dsk::Disk_t>());
    target.CopyFrom(*source);
}

void ImgMapsDatabase_t::ExtractFile(const std::wstring& name, const std::wstring& destination) const
{
    glo::SmartPtr_t<dsk::File_t> source = OpenImageFile(name);
    dsk::CopyDskFile(*source, destination);
}

bool ImgMapsDatabase_t::FileExists(const std::wstring& name) const
{
    return IsPlainFileName(name) && std::binary_search(mFiles.begin(), mFiles.end(), name);
}

std::vector<std::wstring> ImgMapsDatabase_t::FindAllMaps() const
{
    return MapNamesOf(mFiles);
}

std::vector<std::wstring> ImgMapsDatabase_t::FindAllDirectories() const
{
    return FileNamesWithExtension(mFiles, L"MDR");
}

std::vector<std::wstring> ImgMapsDatabase_t::FindAllSort() const
{
    return FileNamesWithExtension(mFiles, L"SRT");
}

std::wstring ImgMapsDatabase_t::FindBestMap(unsigned int productId, const geo::Position_t& position,
                                            unsigned char) const
{
    return FirstMapHolding(*this, productId, position);
}

glo::SmartPtr_t<dsk::File_t> ImgMapsDatabase_t::OpenImageFile(const std::wstring& name) const
{
    // The error names both the image and the file in it, as "path:name", because the name alone
    // would not tell which image was searched.
    if (!FileExists(name))
        throw fil::FileNotFound_t(__FILE__, __LINE__, mPath + L":" + name);
    return glo::SmartPtr_t<dsk::File_t>(new dsk::File_t(name, mRoot, dsk::File_t::eRead, mDisk));
}

glo::SmartPtr_t<fil::FileIntf_t> ImgMapsDatabase_t::OpenFile(const std::wstring& name) const
{
    // The file is passed on under the same "path:name" form that OpenImageFile uses in its error.
    return fil::ServeFromMemory(OpenImageFile(name), mPath + L":" + name);
}
} // namespace mpl
