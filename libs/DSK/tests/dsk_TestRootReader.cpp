#include "dsk_TestRootReader.h"

#include "DSK/dsk_DirectoryRecord.h"
#include "DSK/dsk_Exception.h"

namespace dsk::test
{
namespace
{
void ReadTestRoot(PrivPartition_t& partition)
{
    Cache_t& cache = partition.Cache();
    const std::uint64_t blockSize = partition.BlockSize();
    std::uint64_t end = std::uint64_t{partition.BlockCount()} * blockSize;
    bool inRoot = true;
    std::size_t rootRecords = 0;
    for (std::uint64_t at = std::uint64_t{partition.BootRecord().mBootSectorCount} * 512;
         at + DirectoryRecord_t::mcSize <= end; at += DirectoryRecord_t::mcSize)
    {
        const Block_t& block = cache.GetBlock(static_cast<std::uint16_t>(at / blockSize));
        const DirectoryRecord_t record = DirectoryRecord_t::Parse(block.Data() + at % blockSize);
        if (inRoot && (!record.InUse() || !record.mName.empty()))
            inRoot = false;
        if (inRoot)
        {
            if (record.mPart != rootRecords++)
                throw BadStream_t(__FILE__, __LINE__);
            if (record.mPart == 0)
                end = std::min<std::uint64_t>(end, record.mSize);
        }
        for (std::uint16_t number : record.mBlocks)
            partition.AllocateBlock(number);
    }
}
} // namespace

ScopedRootReader_t::ScopedRootReader_t() : mPrevious(InstallRootDirectoryReader(&ReadTestRoot)) {}

ScopedRootReader_t::~ScopedRootReader_t()
{
    InstallRootDirectoryReader(mPrevious);
}
} // namespace dsk::test
