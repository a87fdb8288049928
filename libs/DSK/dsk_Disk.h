#pragma once
// One IMG disk image on a medium: create a new image or open an existing one, partition it,
// and write it back. Writes reach the medium only through the partitions' block caches and
// the rewrite of the first image sector; Flush or Close makes them and raises the medium's
// errors, the destructor makes them silently (errors go to glo::ReportError).

#include "DSK/dsk_Geometry.h"
#include "DSK/dsk_Media.h"
#include "DSK/dsk_SizePlan.h"
#include "GLO/glo_NonCopyable.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dsk
{
class DiskImpl_t;
class Partition_t;

class Disk_t : private glo::NonCopyable_t, public glo::RefCounter_t
{
public:
    // A new image: version 0, flags 1, part number "000-00000-00", the current time, no
    // partitions, plain. Nothing is written until a partition is created.
    Disk_t(glo::SmartPtr_t<Media_t>& medium, std::size_t cacheBlocks, const Geometry_t& geometry,
           bool demo);
    // Opens an image: its first sector must parse (dsk::BadStream_t); the medium's errors
    // pass. Partitions are opened when first asked for.
    Disk_t(glo::SmartPtr_t<Media_t>& medium, std::size_t cacheBlocks);
    // The same image on another medium: header, table, key and cache capacity, and partition 0
    // with its allocation map when it is open (its cache empty).
    Disk_t(const Disk_t& other, glo::SmartPtr_t<Media_t>& medium);
    // Closes the disk when Close was not called; errors are reported, not thrown.
    ~Disk_t() override;

    std::size_t PartitionCount() const;
    // Appends a partition (not yet formatted) and sets the header's rewritable flag as asked.
    // A fifth partition or one of 0 sectors: glo::OutOfRange_t; more sectors than are
    // unpartitioned: dsk::DiskFull_t.
    Partition_t& CreatePartition(const std::wstring& label, const PartitionParams_t& params,
                                 bool rewritable);
    // The partition, opened on first use; the index must be below the partition count.
    Partition_t& GetPartition(std::size_t index);
    const Partition_t& GetPartition(std::size_t index) const;

    // Sectors of the geometry, and those no partition takes.
    std::uint64_t Size() const;
    std::uint64_t UnpartitionedSectors() const;

    // "6/15/8" (month/day/two-digit year), "9:5:30", "1.05": the header's UTC time and version.
    std::wstring Date() const;
    std::wstring Time() const;
    std::wstring Version() const;
    // At most 255.99 (25599); glo::OutOfRange_t above.
    void Version(std::uint16_t version);
    std::wstring PartNumber() const;
    // Up to 12 characters from 0x20 to 0x5F; glo::OutOfRange_t otherwise.
    void PartNumber(const std::wstring& partNumber);
    // A factory-programmed card image: bit 0 of the header flags is clear.
    bool IsPreprogrammed() const;
    bool IsDemo() const;
    std::wstring Pathname() const;
    // The label of partition 0 as the first image sector holds it.
    std::wstring Label() const;
    glo::SmartPtr_t<Media_t> Media() const;

    // Shrinks the last partition to one past its highest block in use, so that a further
    // partition fits after it, and rewrites the first sectors. dsk::DiskFull_t when no block
    // is free at its end.
    void PartitionMagic();

    // Writes back every modified block and, when anything was written or the header changed,
    // the first image sector; raises the first error of the medium, including a write-back
    // that failed when a block left a cache earlier.
    void Flush();
    // Flushes, then releases the partitions and the medium; nothing may be called afterwards
    // but the destructor. When the flush fails the disk stays open.
    void Close();

    // The library's own access to the partitions' block layer.
    DiskImpl_t& Impl() const;

private:
    std::unique_ptr<DiskImpl_t> mImpl;
};
} // namespace dsk
