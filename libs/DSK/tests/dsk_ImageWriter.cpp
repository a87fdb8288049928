#include "dsk_ImageWriter.h"

namespace dsk::test
{
namespace
{
// The three position bytes of a sector.
void WriterPutPosition(tst::LeBytes_t& bytes, std::uint32_t sector, const TestGeometry_t& geometry)
{
    const std::uint32_t perCylinder = std::uint32_t{geometry.sectorsPerTrack} * geometry.heads;
    const std::uint32_t cylinder = sector / perCylinder;
    const std::uint32_t head = sector % perCylinder / geometry.sectorsPerTrack;
    const std::uint32_t number = sector % geometry.sectorsPerTrack + 1;
    bytes.U8(static_cast<std::uint8_t>(head))
        .U8(static_cast<std::uint8_t>(number | ((cylinder >> 2) & 0xC0)))
        .U8(static_cast<std::uint8_t>(cylinder & 0xFF));
}

std::vector<std::uint8_t> WriterFirstSector(const TestGeometry_t& geometry,
                                            const std::string& signature, const std::string& label,
                                            std::uint8_t blockExponent, std::uint16_t blockCount,
                                            const std::vector<TestPartition_t>& slots)
{
    tst::LeBytes_t bytes = PutHeader(geometry, signature);
    bytes.Append(PutBootRecord(label, geometry, blockExponent, blockCount));
    bytes.Append(PutTable(geometry, slots));
    return bytes.Vector();
}
} // namespace

tst::LeBytes_t PutHeader(const TestGeometry_t& geometry, const std::string& signature,
                         std::uint8_t flags)
{
    tst::LeBytes_t bytes;
    bytes.Fill(8).U8(1).U8(5).U8(6).U8(108).Fill(2).U8(flags).Fill(1).Text(signature, 6);
    bytes.U16(512).U16(geometry.sectorsPerTrack).U16(geometry.heads).U16(geometry.cylinders);
    bytes.Fill(18);
    // "000-00000-00"
    for (std::uint8_t byte : {0x10, 0xD4, 0x40, 0x10, 0x04, 0x41, 0x0D, 0x04, 0x41})
        bytes.U8(byte);
    bytes.U16(2008).U8(6).U8(15).U8(9).U8(5).U8(30);
    return bytes;
}

tst::LeBytes_t PutBootRecord(const std::string& label, const TestGeometry_t& geometry,
                             std::uint8_t blockExponent, std::uint16_t blockCount)
{
    std::string padded = label;
    padded.resize(50, ' ');
    tst::LeBytes_t bytes;
    bytes.U8(8).Text("ORVELT").Fill(2).Text(padded.substr(0, 20));
    bytes.U16(geometry.heads).U16(geometry.sectorsPerTrack).U8(9).U8(blockExponent).U16(blockCount);
    bytes.Text(padded.substr(20));
    return bytes;
}

tst::LeBytes_t PutTable(const TestGeometry_t& geometry, const std::vector<TestPartition_t>& slots)
{
    tst::LeBytes_t bytes;
    bytes.Fill(315);
    for (std::size_t slot = 0; slot < 4; ++slot)
    {
        if (slot >= slots.size() || slots[slot].sectorCount == 0)
        {
            bytes.Fill(16);
            continue;
        }
        const TestPartition_t& partition = slots[slot];
        bytes.U8(0);
        WriterPutPosition(bytes, partition.firstSector, geometry);
        bytes.U8(0);
        WriterPutPosition(bytes, partition.firstSector + partition.sectorCount - 1, geometry);
        bytes.U32(partition.firstSector).U32(partition.sectorCount);
    }
    bytes.U8(0x55).U8(0xAA);
    return bytes;
}

tst::LeBytes_t PutRecord(const std::string& name, const std::string& extension, std::uint32_t size,
                         std::uint8_t flags, std::uint8_t part,
                         const std::vector<std::uint16_t>& blocks)
{
    std::string paddedName = name;
    paddedName.resize(8, ' ');
    std::string paddedExtension = extension;
    paddedExtension.resize(3, ' ');
    tst::LeBytes_t bytes;
    bytes.U8(1).Text(paddedName).Text(paddedExtension).U32(size).U8(flags).U8(part).Fill(14, 0xFF);
    for (std::size_t i = 0; i < 240; ++i)
        bytes.U16(i < blocks.size() ? blocks[i] : 0xFFFF);
    return bytes;
}

std::vector<std::uint8_t> Img32(const std::string& signature)
{
    const TestGeometry_t geometry{1, 1, 32};
    std::vector<std::uint8_t> image =
        WriterFirstSector(geometry, signature, "MAPS", 0, 32, {TestPartition_t{0, 32}});
    image.resize(8 * 512, 0);
    const tst::LeBytes_t root = PutRecord("", "", 10 * 512, 3, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    const tst::LeBytes_t file = PutRecord("A", "TXT", 600, 0, 0, {10, 11});
    for (const tst::LeBytes_t* record : {&root, &file})
    {
        const std::vector<std::uint8_t> bytes = record->Vector();
        image.insert(image.end(), bytes.begin(), bytes.end());
    }
    image.resize(12 * 512, 'a');
    image.resize(32 * 512, 0xFF);
    return image;
}

std::vector<std::uint8_t> Scrambled(std::vector<std::uint8_t> bytes, std::uint8_t key)
{
    for (std::uint8_t& byte : bytes)
        byte = static_cast<std::uint8_t>(byte ^ key);
    return bytes;
}

std::vector<std::uint8_t> TwoPartitionImage()
{
    const TestGeometry_t geometry{4, 16, 16};
    std::vector<std::uint8_t> image = WriterFirstSector(
        geometry, "DSKIMG", "FIRST", 0, 256,
        {TestPartition_t{0, 256}, TestPartition_t{0, 0}, TestPartition_t{256, 256}});
    image.resize(256 * 512, 0);
    tst::LeBytes_t second;
    second.Fill(64).Append(PutBootRecord("SECOND", geometry, 1, 128)).Fill(381);
    const std::vector<std::uint8_t> bytes = second.Vector();
    image.insert(image.end(), bytes.begin(), bytes.end());
    return image;
}
} // namespace dsk::test
