#pragma once
// Images for the tests, written byte by byte after the layout in docs/img-disk-images.md.

#include "TST/tst_LeBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dsk::test
{
// Byte offsets of the first image sector's fields that the tests damage.
inline constexpr std::size_t gcAtVersion = 0x08;
inline constexpr std::size_t gcAtFlags = 0x0E;
inline constexpr std::size_t gcAtSignature = 0x10;
inline constexpr std::size_t gcAtSectorSize = 0x16;
inline constexpr std::size_t gcAtSectorsPerTrack = 0x18;
inline constexpr std::size_t gcAtHeads = 0x1A;
inline constexpr std::size_t gcAtCylinders = 0x1C;
inline constexpr std::size_t gcAtPartNumber = 0x30;
inline constexpr std::size_t gcAtBootSignature = 0x41;
inline constexpr std::size_t gcAtLabel = 0x49;
inline constexpr std::size_t gcAtBootHeads = 0x5D;
inline constexpr std::size_t gcAtBootSectorsPerTrack = 0x5F;
inline constexpr std::size_t gcAtSectorExponent = 0x61;
inline constexpr std::size_t gcAtBlockExponent = 0x62;
inline constexpr std::size_t gcAtBlockCount = 0x63;
inline constexpr std::size_t gcAtDescriptors = 0x1BE;
inline constexpr std::size_t gcAtTableEnd = 0x1FE;

struct TestGeometry_t
{
    std::uint16_t sectorsPerTrack;
    std::uint16_t heads;
    std::uint16_t cylinders;
};

struct TestPartition_t
{
    std::uint32_t firstSector;
    std::uint32_t sectorCount;
};

// The 64-byte header: version 105, flags as given, part number "000-00000-00", time
// 2008-06-15 09:05:30.
tst::LeBytes_t PutHeader(const TestGeometry_t& geometry, const std::string& signature = "DSKIMG",
                         std::uint8_t flags = 1);
// The 67-byte boot record.
tst::LeBytes_t PutBootRecord(const std::string& label, const TestGeometry_t& geometry,
                             std::uint8_t blockExponent, std::uint16_t blockCount);
// The partition table from 0x83: the slots as given (count 0: a zero slot) and 55 AA.
tst::LeBytes_t PutTable(const TestGeometry_t& geometry, const std::vector<TestPartition_t>& slots);
// A 512-byte directory record in use.
tst::LeBytes_t PutRecord(const std::string& name, const std::string& extension, std::uint32_t size,
                         std::uint8_t flags, std::uint8_t part,
                         const std::vector<std::uint16_t>& blocks);

// "img32": (1, 1, 32), one partition of 32 one-sector blocks labelled "MAPS"; the root in
// blocks 0-9 (own record at 4096), A.TXT of 600 bytes in blocks 10-11 (record at 4608, bytes
// 'a'), blocks 12-31 0xFF. Signature as given.
std::vector<std::uint8_t> Img32(const std::string& signature = "DSKIMG");
// Every byte XOR key.
std::vector<std::uint8_t> Scrambled(std::vector<std::uint8_t> bytes, std::uint8_t key);
// (4, 16, 16): partition 0 of 256 one-sector blocks ("FIRST"), an empty slot, partition 1 of
// 128 two-sector blocks ("SECOND") at sector 256; only the first sectors are written.
std::vector<std::uint8_t> TwoPartitionImage();
} // namespace dsk::test
