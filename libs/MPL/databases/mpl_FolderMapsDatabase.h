#pragma once
// A maps database over one folder of a map bundle (a product, base-map or map-directory
// folder): its files are the regular files directly in the folder, a map's subfiles named
// after it ("12345678.TRE", "12345678.RGN" ... or one combined "12345678.OMP"). Names are
// looked up in the folder only; links are not followed.

#include "MPL/host/mpl_MapsDatabase.h"

namespace mpl
{
class FolderMapsDatabase_t : public MapsDatabaseIntf_t
{
public:
    // The folder must exist (fil::FileNotFound_t naming it otherwise); its list of files is
    // read once here.
    explicit FolderMapsDatabase_t(const std::wstring& folder);

    void CopyFile(const std::wstring& name, const dsk::DirectoryPtr_t& directory) const override;
    void ExtractFile(const std::wstring& name, const std::wstring& destination) const override;
    bool FileExists(const std::wstring& name) const override;
    std::vector<std::wstring> FindAllFiles() const override { return mFiles; }
    std::vector<std::wstring> FindAllMaps() const override;
    std::vector<std::wstring> FindAllDirectories() const override;
    std::vector<std::wstring> FindAllSort() const override;
    std::wstring FindBestMap(unsigned int productId, const geo::Position_t& position,
                             unsigned char resolution) const override;
    // fil::FileNotFound_t for a name the folder does not hold.
    glo::SmartPtr_t<fil::FileIntf_t> OpenFile(const std::wstring& name) const override;
    const std::wstring& Path() const override { return mFolder; }
    bool IsOpen() const override { return true; }
    bool CompressedMaps() const override { return mCompressed; }

private:
    // The host path of a file the folder holds; fil::FileNotFound_t otherwise.
    std::wstring HostPath(const std::wstring& name) const;

    std::wstring mFolder;
    std::vector<std::wstring> mFiles;
    bool mCompressed = false;
};
} // namespace mpl
