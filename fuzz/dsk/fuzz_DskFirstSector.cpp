// Reads arbitrary bytes as an IMG disk image: the first image sector on its own, then a disk
// opened on a read-only memory medium with each of its partitions and their first block.
// Nothing may crash, hang or allocate beyond the format's bounds; the only exceptions that may
// leave are those of the disk-image layer, file errors and glo::OutOfRange_t.
#include "fuzz_Target.h"

#include "DSK/dsk_Disk.h"
#include "DSK/dsk_DiskImpl.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_MemoryMedia.h"
#include "FIL/fil_Exception.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
void FuzzFirstSector(const std::uint8_t* data, std::size_t size)
{
    if (size >= dsk::gcSectorSize)
        dsk::FirstImageSector_t sector(data);
    glo::SmartPtr_t<dsk::Media_t> medium(
        new dsk::MemoryMedia_t(std::vector<std::uint8_t>(data, data + size), true));
    dsk::Disk_t disk(medium, 1);
    (void)disk.Date();
    (void)disk.Version();
    (void)disk.UnpartitionedSectors();
    for (std::size_t index = 0; index < disk.PartitionCount(); ++index)
    {
        dsk::PrivPartition_t& partition = disk.Impl().GetPartition(index);
        std::vector<std::uint8_t> block(partition.BlockSize());
        if (partition.BlockCount() > 0)
            partition.Cache().ReadBlock(0, block.data());
        (void)partition.Label();
    }
}
} // namespace

KELVANE_FUZZ_TARGET(DskFirstSector, data, size)
{
    try
    {
        FuzzFirstSector(data, size);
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
