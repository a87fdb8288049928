#pragma once
// The state of one disk image: medium, cache capacity, first image sector and the four
// partition slots.

#include "DSK/dsk_ImageSector.h"
#include "DSK/dsk_Media.h"
#include "DSK/dsk_Partition.h"
#include "DSK/dsk_SizePlan.h"
#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_SmartPtr.h"

#include <array>
#include <memory>

namespace dsk
{
class DiskImpl_t : private glo::NonCopyable_t
{
public:
    DiskImpl_t(const glo::SmartPtr_t<Media_t>& medium, std::size_t cacheBlocks,
               const Geometry_t& geometry, bool demo);
    DiskImpl_t(const glo::SmartPtr_t<Media_t>& medium, std::size_t cacheBlocks);
    DiskImpl_t(const DiskImpl_t& other, const glo::SmartPtr_t<Media_t>& medium);

    PrivPartition_t& CreatePartition(const std::wstring& label, const PartitionParams_t& params,
                                     bool rewritable);
    PrivPartition_t& GetPartition(std::size_t index);
    std::uint64_t UnpartitionedSectors() const;
    void PartitionMagic();
    void Flush();
    // Writes the first image sector at offset 0, and into a cached block 0 of partition 0.
    void RewriteFirstSector();
    // A header field changed: Flush rewrites the first sector.
    void HeaderChanged() { mHeaderChanged = true; }

    const glo::SmartPtr_t<Media_t>& Medium() const { return mMedium; }
    FirstImageSector_t& FirstSector() { return mFirstSector; }
    const FirstImageSector_t& FirstSector() const { return mFirstSector; }

private:
    // The decoded first image sector.
    Sector_t PlainFirstSector() const;

    glo::SmartPtr_t<Media_t> mMedium;
    std::size_t mCacheBlocks;
    FirstImageSector_t mFirstSector;
    bool mHeaderChanged = false;
    std::array<std::unique_ptr<PrivPartition_t>, gcMaxPartitions> mPartitions;
};
} // namespace dsk
