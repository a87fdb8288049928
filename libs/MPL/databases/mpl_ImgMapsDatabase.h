#pragma once
// A maps database over an IMG disk image: the files of the root directory of its first
// partition, a map's subfiles named after it as in a bundle folder. Names are looked up in
// that directory only.

#include "MPL/host/mpl_MapsDatabase.h"

#include "DSK/dsk_Disk.h"
#include "DSK/dsk_File.h"

namespace mpl
{
class ImgMapsDatabase_t : public MapsDatabaseIntf_t
{
public:
    // The disk is shared and kept open while the database or any of its files lives. An
    // image without a partition: fil::BadFile_t naming the path; the disk layer's errors
    // (dsk::BadStream_t, dsk::BadImageHeader_t ...) pass.
    ImgMapsDatabase_t(const glo::SmartPtr_t<dsk::Disk_t>& disk, const std::wstring& path);
    // Opens the image kept in a host file, read-only.
    static glo::SmartPtr_t<const MapsDatabaseIntf_t> OpenImage(const std::wstring& path);

    void CopyFile(const std::wstring& name, const dsk::DirectoryPtr_t& directory) const override;
    void ExtractFile(const std::wstring& name, const std::wstring& destination) const override;
    bool FileExists(const std::wstring& name) const override;
    std::vector<std::wstring> FindAllFiles() const override { return mFiles; }
    std::vector<std::wstring> FindAllMaps() const override;
    std::vector<std::wstring> FindAllDirectories() const override;
    std::vector<std::wstring> FindAllSort() const override;
    std::wstring FindBestMap(unsigned int productId, const geo::Position_t& position,
                             unsigned char resolution) const override;
    // A file of the image served from memory (fil::ServeFromMemory over a read-mode
    // dsk::File_t, which it holds); fil::FileNotFound_t for a name the image does not hold.
    glo::SmartPtr_t<fil::FileIntf_t> OpenFile(const std::wstring& name) const override;
    const std::wstring& Path() const override { return mPath; }
    bool IsOpen() const override { return true; }
    bool CompressedMaps() const override { return mCompressed; }

private:
    // A read-mode file of the image; fil::FileNotFound_t for a name it does not hold.
    glo::SmartPtr_t<dsk::File_t> OpenImageFile(const std::wstring& name) const;

    glo::SmartPtr_t<dsk::Disk_t> mDisk;
    dsk::Directory_t mRoot;
    std::wstring mPath;
    std::vector<std::wstring> mFiles;
    bool mCompressed = false;
};
} // namespace mpl
