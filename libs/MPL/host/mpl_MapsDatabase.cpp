#include "MPL/host/mpl_MapsDatabase.h"

namespace mpl
{
void MapsDatabase_t::MediaUnavailableText(const std::wstring&) {}

void MapsDatabase_t::CopyFile(const std::wstring& name, const dsk::DirectoryPtr_t& directory) const
{
    mDatabase->CopyFile(name, directory);
}

void MapsDatabase_t::ExtractFile(const std::wstring& name, const std::wstring& destination) const
{
    mDatabase->ExtractFile(name, destination);
}

bool MapsDatabase_t::FileExists(const std::wstring& name) const
{
    return mDatabase->FileExists(name);
}

std::vector<std::wstring> MapsDatabase_t::FindAllFiles() const
{
    return mDatabase->FindAllFiles();
}

std::vector<std::wstring> MapsDatabase_t::FindAllMaps() const
{
    return mDatabase->FindAllMaps();
}

std::vector<std::wstring> MapsDatabase_t::FindAllDirectories() const
{
    return mDatabase->FindAllDirectories();
}

std::vector<std::wstring> MapsDatabase_t::FindAllSort() const
{
    return mDatabase->FindAllSort();
}

std::wstring MapsDatabase_t::FindBestMap(unsigned int productId, const geo::Position_t& position,
                                         unsigned char resolution) const
{
    return mDatabase->FindBestMap(productId, position, resolution);
}

glo::SmartPtr_t<fil::FileIntf_t> MapsDatabase_t::OpenFile(const std::wstring& name) const
{
    return mDatabase->OpenFile(name);
}

const std::wstring& MapsDatabase_t::Path() const
{
    return mDatabase->Path();
}

bool MapsDatabase_t::IsOpen() const
{
    return mDatabase.Get() != nullptr && mDatabase->IsOpen();
}

bool MapsDatabase_t::CompressedMaps() const
{
    return mDatabase->CompressedMaps();
}
} // namespace mpl
