// Reads arbitrary bytes as an IMG disk image on a read-only memory medium: every partition's
// directory tree is walked, every file opened, read (up to a bound) and viewed through
// GetBuffer. Nothing may crash, hang or allocate beyond the format's bounds; the only
// exceptions that may leave are those of the disk-image layer, file errors and
// glo::OutOfRange_t.
#include "DSK/dsk_Directory.h"
#include "DSK/dsk_Disk.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_File.h"
#include "DSK/dsk_MemoryMedia.h"
#include "DSK/dsk_Partition.h"
#include "FIL/fil_Exception.h"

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try
    {
        FuzzDiskImage(data, size);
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
    return 0;
}
