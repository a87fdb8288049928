#pragma once
// The first sectors of an IMG image: the image header, the boot record every partition
// starts with, the partition table, and the first sectors of the image (sector 0) and of
// partitions 1 to 3. Readers refuse every break of the format with dsk::BadStream_t.

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "DSK/dsk_Enigma.h"
#include "DSK/dsk_Geometry.h"
#include "GLO/glo_Time.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dsk
{
inline constexpr std::uint32_t gcSectorSize = 512;
// The byte of free space, and of bytes read beyond the end of a medium.
inline constexpr std::uint8_t gcNoData = 0xFF;
// Blocks are held in memory whole: a boot record with blocks above 2^(9+15) bytes (16 MiB) is
// refused.
inline constexpr std::uint8_t gcMaxBlockExponent = 15;
// The partition table's slots.
inline constexpr std::size_t gcMaxPartitions = 4;

using Sector_t = std::array<std::uint8_t, gcSectorSize>;

// A sector's cylinder, head and sector number (from 1) in three bytes: the head; the sector
// number OR ((cylinder >> 2) AND 0xC0); the cylinder AND 0xFF.
class Position_t
{
public:
    Position_t() = default;
    // The position of sector n (from 0) on the geometry. glo::OutOfRange_t when n is 2^23 or
    // more, or the position cannot be stored or lies beyond the geometry's cylinders.
    Position_t(std::uint32_t sector, const Geometry_t& geometry);

    // The sector number (from 0) the position names on the geometry; negative for sector 0.
    std::int64_t Sector(const Geometry_t& geometry) const;

    void Read(bin::istream& in);
    void Write(bin::ostream& out) const;

    std::uint8_t mHead = 0;
    std::uint8_t mSector = 1;
    std::uint16_t mCylinder = 0;
};

class ImageHeader_t
{
public:
    static constexpr std::size_t mcSize = 0x40;
    static constexpr std::uint8_t mcRewritable = 0x01;

    // The header of a new image: version 0, flags 1, part number "000-00000-00", the current
    // time, geometry (1, 1, 1).
    ImageHeader_t();

    void Read(bin::istream& in);
    void Write(bin::ostream& out) const;

    // 105 stands for 1.05.
    std::uint16_t mVersion = 0;
    std::uint8_t mFlags = mcRewritable;
    bool mDemo = false;
    std::wstring mPartNumber;
    // UTC.
    glo::Time_t mTime;
    Geometry_t mGeometry;
};

class BootRecord_t
{
public:
    static constexpr std::uint8_t mcBootRecordCount = 8;
    static constexpr char mcSignature[] = "ORVELT";
    static constexpr std::uint32_t mcMinBlockSize = 512;
    static constexpr std::size_t mcSize = 0x43;
    static constexpr std::size_t mcLabelBytes = 50;

    BootRecord_t() = default;
    BootRecord_t(const std::wstring& label, const Geometry_t& geometry, std::uint8_t blockExponent,
                 std::uint16_t blockCount);

    void Read(bin::istream& in);
    void Write(bin::ostream& out) const;

    std::uint32_t BlockSize() const { return mcMinBlockSize << mBlockExponent; }
    // 9 + the block exponent.
    std::uint8_t BlockSizeExponent() const { return static_cast<std::uint8_t>(9 + mBlockExponent); }
    std::uint32_t Sectors() const { return std::uint32_t{mBlockCount} << mBlockExponent; }

    std::uint8_t mBootSectorCount = mcBootRecordCount;
    std::wstring mLabel;
    std::uint16_t mHeads = 1;
    std::uint16_t mSectorsPerTrack = 1;
    std::uint8_t mBlockExponent = 0;
    std::uint16_t mBlockCount = 0;
};

class PartitionDescriptor_t
{
public:
    static constexpr std::size_t mcSize = 16;

    PartitionDescriptor_t() = default;
    PartitionDescriptor_t(std::uint32_t firstSector, std::uint32_t sectorCount,
                          const Geometry_t& geometry)
        : mFirstSector(firstSector), mSectorCount(sectorCount), mGeometry(geometry)
    {
    }

    // Status and type must be 0; a descriptor of count 0 is an empty slot and is not checked
    // further; otherwise both positions must name its sectors on the geometry.
    void Read(bin::istream& in, const Geometry_t& geometry);
    void Write(bin::ostream& out) const;

    std::uint64_t EndSector() const { return std::uint64_t{mFirstSector} + mSectorCount; }

    std::uint32_t mFirstSector = 0;
    std::uint32_t mSectorCount = 0;
    Geometry_t mGeometry;
};

// The partition table from 0x83: 315 zero bytes, four descriptors, 0xAA55.
class PartitionRecord_t
{
public:
    static constexpr std::uint32_t mcReservedSize = 315;
    static constexpr std::uint16_t mcSignature = 0xAA55;

    // The partitions in slot order, empty slots left out; each must start where the ones
    // before it end.
    static std::vector<PartitionDescriptor_t> Read(bin::istream& in, const Geometry_t& geometry);
    // One descriptor per partition, 16 zero bytes per missing one.
    static void Write(bin::ostream& out, const std::vector<PartitionDescriptor_t>& partitions);
};

// Sector 0 of an image.
class FirstImageSector_t
{
public:
    // A new image on the geometry: no partitions, key 0.
    FirstImageSector_t(const Geometry_t& geometry, bool demo);
    // Parses the sector as stored: the key comes from the signature bytes at 0x10.
    explicit FirstImageSector_t(const std::uint8_t* stored);

    // The sector as stored, encoded with the key.
    Sector_t Bytes() const;

    bool IsEncrypted() const { return mKey.Key() != 0; }

    ImageHeader_t mHeader;
    // The boot record of partition 0.
    BootRecord_t mBootRecord;
    std::vector<PartitionDescriptor_t> mPartitions;
    Enigma_t<std::uint8_t> mKey;
};

// Sector 0 of partitions 1 to 3: 64 zero bytes, the boot record, 381 zero bytes.
class FirstPartitionSector_t
{
public:
    explicit FirstPartitionSector_t(const BootRecord_t& bootRecord) : mBootRecord(bootRecord) {}
    // Parses the sector as stored, decoding it with the key.
    FirstPartitionSector_t(const std::uint8_t* stored, const Enigma_t<std::uint8_t>& key);

    // The sector decoded.
    Sector_t Bytes() const;

    BootRecord_t mBootRecord;
};
} // namespace dsk
