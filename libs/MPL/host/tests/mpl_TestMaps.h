#pragma once
// Maps databases of the tests: writer-made map files in a scratch folder, read through the
// paged read cache; the files of one database may refuse to be cloned.

#include "MPL/host/mpl_MapsDatabase.h"

#include "FIL/fil_CachedReadFile.h"
#include "FIL/fil_Exception.h"
#include "TST/tst_ScratchFolder.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mplt
{
// A cached file whose clone cannot be made.
class UnclonableFile_t : public fil::CachedReadFile_t
{
public:
    using fil::CachedReadFile_t::CachedReadFile_t;
    glo::SmartPtr_t<fil::FileIntf_t> CloneForRead() const override
    {
        return glo::SmartPtr_t<fil::FileIntf_t>();
    }
};

class FolderDatabase_t : public mpl::MapsDatabaseIntf_t
{
public:
    explicit FolderDatabase_t(const tst::ScratchFolder_t& folder, bool omp = false,
                              bool clonable = true)
        : mFolder(folder.W()), mOmp(omp), mClonable(clonable)
    {
    }

    void CopyFile(const std::wstring&, const dsk::DirectoryPtr_t&) const override {}
    void ExtractFile(const std::wstring&, const std::wstring&) const override {}
    bool FileExists(const std::wstring&) const override { return true; }
    std::vector<std::wstring> FindAllFiles() const override { return {}; }
    std::vector<std::wstring> FindAllMaps() const override { return {}; }
    std::vector<std::wstring> FindAllDirectories() const override { return {}; }
    std::vector<std::wstring> FindAllSort() const override { return {}; }
    std::wstring FindBestMap(unsigned int, const geo::Position_t&, unsigned char) const override
    {
        return std::wstring();
    }
    const std::wstring& Path() const override { return mFolder; }
    bool IsOpen() const override { return true; }
    bool CompressedMaps() const override { return mOmp; }
    glo::SmartPtr_t<fil::FileIntf_t> OpenFile(const std::wstring& name) const override
    {
        const std::wstring path = mFolder + name;
        if (mClonable)
            return glo::SmartPtr_t<fil::FileIntf_t>(new fil::CachedReadFile_t(path, 16));
        return glo::SmartPtr_t<fil::FileIntf_t>(new UnclonableFile_t(path, 16));
    }

private:
    std::wstring mFolder;
    bool mOmp;
    bool mClonable;
};

// Writes the files into the folder.
inline void WriteFiles(const tst::ScratchFolder_t& folder,
                       const std::map<std::string, std::vector<std::uint8_t>>& files)
{
    for (const auto& [name, bytes] : files)
        folder.Write(name,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline mpl::MapsDatabase_t Database(const tst::ScratchFolder_t& folder, bool omp = false,
                                    bool clonable = true)
{
    return mpl::MapsDatabase_t(new FolderDatabase_t(folder, omp, clonable));
}
} // namespace mplt
