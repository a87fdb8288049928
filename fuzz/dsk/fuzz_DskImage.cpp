// Reads arbitrary bytes as an IMG disk image on a read-only memory medium: every partition's
// directory tree is walked, every file opened, read (up to a bound) and viewed through
// GetBuffer; then the image is opened as a maps database, listed, and every name it lists
// opened and read. Nothing may crash, hang or allocate beyond the format's bounds; the only
// exceptions that may leave are those of the disk-image layer, file errors and
// glo::OutOfRange_t.
#include "fuzz_Target.h"

#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Disk.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_File.h"
#include "DSK/dsk_MemoryMedia.h"
#include "DSK/dsk_Partition.h"
#include "FIL/fil_Exception.h"
#include "MPL/databases/mpl_ImgMapsDatabase.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
// Bytes read of each file: enough to cross several blocks of any size.
constexpr std::uint64_t gcFuzzReadBytes = 64 * 1024;

void FuzzFile(dsk::File_t file)
{
    if (file.IsDirectory())
        return;
    file.Open(dsk::File_t::eRead);
    std::vector<std::uint8_t> bytes(4096);
    for (std::uint64_t at = 0; at < std::min(file.Size(), gcFuzzReadBytes);)
    {
        const std::uint64_t n = std::min<std::uint64_t>(bytes.size(), file.Size() - at);
        file.Read(bytes.data(), n);
        at += n;
        const unsigned char* data = nullptr;
        std::uint32_t back = 0;
        (void)file.GetBuffer(&data, &back);
    }
    file.AbsoluteSeek(file.Size() / 2);
    const unsigned char* data = nullptr;
    (void)file.GetBuffer(&data, nullptr);
}

void FuzzDirectory(const dsk::Directory_t& directory)
{
    for (auto at = directory.begin(); at != directory.end(); ++at)
    {
        dsk::File_t file = *at;
        const std::wstring name = file.Name();
        try
        {
            FuzzFile(*at);
        }
        catch (const fil::FileError_t&)
        {
            // A file whose blocks do not hold its size: the others are still read.
        }
        if (!name.empty() && directory.SubDirectoryExists(name))
            FuzzDirectory(directory.SubDirectory(name));
    }
}

void FuzzDiskImage(const std::uint8_t* data, std::size_t size)
{
    glo::SmartPtr_t<dsk::Media_t> medium(
        new dsk::MemoryMedia_t(std::vector<std::uint8_t>(data, data + size), true));
    dsk::Disk_t disk(medium, 2);
    for (std::size_t index = 0; index < disk.PartitionCount(); ++index)
    {
        try
        {
            FuzzDirectory(disk.GetPartition(index).RootDirectory());
        }
        catch (const dsk::BadImageHeader_t&)
        {
            // A broken partition: the next one is read all the same.
        }
    }
}
void FuzzMapsDatabase(const std::uint8_t* data, std::size_t size)
{
    glo::SmartPtr_t<dsk::Media_t> medium(
        new dsk::MemoryMedia_t(std::vector<std::uint8_t>(data, data + size), true));
    glo::SmartPtr_t<dsk::Disk_t> disk(new dsk::Disk_t(medium, 2));
    const mpl::ImgMapsDatabase_t database(disk, L"fuzz.img");
    (void)database.FindAllMaps();
    (void)database.FindAllDirectories();
    (void)database.FindAllSort();
    std::vector<std::uint8_t> bytes(4096);
    for (const std::wstring& name : database.FindAllFiles())
    {
        try
        {
            glo::SmartPtr_t<fil::FileIntf_t> file = database.OpenFile(name);
            const std::uint64_t n = std::min<std::uint64_t>(bytes.size(), file->Size());
            file->Read(bytes.data(), n);
        }
        catch (const fil::FileError_t&)
        {
            // A file whose blocks do not hold its size: the others are still opened.
        }
    }
}

// Runs one reading, letting only the exceptions bad images may raise end it.
template <class Reading_t> void FuzzQuietly(Reading_t reading)
{
    try
    {
        reading();
    }
    catch (const dsk::BadStream_t&)
    {
    }
    catch (const dsk::BadImageHeader_t&)
    {
    }
    catch (const dsk::DiskFull_t&)
    {
    }
    catch (const fil::FileError_t&)
    {
    }
    catch (const glo::OutOfRange_t&)
    {
    }
}
} // namespace

KELVANE_FUZZ_TARGET(DskImage, data, size)
{
    FuzzQuietly([&] { FuzzDiskImage(data, size); });
    FuzzQuietly([&] { FuzzMapsDatabase(data, size); });
    return 0;
}
