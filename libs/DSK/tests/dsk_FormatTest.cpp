// The byte format: part numbers, positions, labels, directory records, signatures and the
// first image sector with every refusal.
#include "BIN/bin_memstream.h"
#include "DSK/dsk_DirectoryRecord.h"
#include "DSK/dsk_Exception.h"
#include "DSK/dsk_ImageSector.h"
#include "DSK/dsk_PartNumber.h"
#include "DSK/dsk_Signature.h"
#include "dsk_ImageWriter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace dsk::test
{
namespace
{
using FormatBytes_t = std::vector<std::uint8_t>;

FormatBytes_t FormatFirstSector(FormatBytes_t image)
{
    image.resize(512);
    return image;
}

// The boot record written for the label, as bytes.
std::string LabelStored(const std::wstring& label)
{
    BootRecord_t record(label, Geometry_t(1, 1, 32), 0, 32);
    std::array<std::uint8_t, BootRecord_t::mcSize> bytes{};
    bin::omemstream out(bytes.data());
    record.Write(out);
    const std::string all(bytes.begin(), bytes.end());
    return all.substr(9, 20) + all.substr(0x25, 30);
}

std::wstring LabelReadBack(const std::wstring& label)
{
    BootRecord_t record(label, Geometry_t(1, 1, 32), 0, 32);
    std::array<std::uint8_t, BootRecord_t::mcSize + 1> bytes{};
    bin::omemstream out(bytes.data());
    record.Write(out);
    BootRecord_t back;
    bin::imemstream in(bytes.data());
    back.Read(in);
    return back.mLabel;
}
} // namespace

TEST(DskPartNumber, PacksAndUnpacksTwelveCharacters)
{
    std::array<std::uint8_t, 9> packed{};
    PackString(L"000-00000-00", packed.data());
    EXPECT_EQ(packed,
              (std::array<std::uint8_t, 9>{0x10, 0xD4, 0x40, 0x10, 0x04, 0x41, 0x0D, 0x04, 0x41}));
    EXPECT_EQ(UnpackString(packed.data()), L"000-00000-00");

    packed.fill(0xEE);
    PackString(L"AB", packed.data());
    EXPECT_EQ(UnpackString(packed.data()), L"AB          ");
}

TEST(DskPartNumber, RefusesWhatTheFieldCannotHoldAndLeavesTheBytes)
{
    const std::wstring texts[] = {L"0123456789ABC", L"abc", L"A\x7F", std::wstring(1, 0x1F)};
    for (const std::wstring& text : texts)
    {
        std::array<std::uint8_t, 9> packed{};
        packed.fill(0xEE);
        EXPECT_THROW(PackString(text, packed.data()), glo::OutOfRange_t);
        EXPECT_EQ(packed[0], 0xEE);
    }
}

TEST(DskPosition, EncodesCylinderHeadAndSector)
{
    struct Case_t
    {
        std::uint32_t sector;
        Geometry_t geometry;
        std::array<std::uint8_t, 3> bytes;
    };
    const Case_t cases[] = {
        {0, Geometry_t(4, 16, 16), {0x00, 0x01, 0x00}},
        {1023, Geometry_t(4, 16, 16), {0x0F, 0x04, 0x0F}},
        // Cylinder 1023: its high bits go into the sector byte.
        {1023, Geometry_t(1, 1, 1024), {0x00, 0xC1, 0xFF}},
        {31, Geometry_t(1, 1, 32), {0x00, 0x01, 0x1F}},
    };
    for (const Case_t& c : cases)
    {
        std::array<std::uint8_t, 3> bytes{};
        bin::omemstream out(bytes.data());
        Position_t(c.sector, c.geometry).Write(out);
        EXPECT_EQ(bytes, c.bytes) << c.sector;
        Position_t back;
        bin::imemstream in(bytes.data());
        back.Read(in);
        EXPECT_EQ(back.Sector(c.geometry), c.sector);
    }
}

TEST(DskPosition, RefusesSectorsWithoutAPosition)
{
    EXPECT_THROW(Position_t(1024, Geometry_t(4, 16, 16)), glo::OutOfRange_t);
    EXPECT_THROW(Position_t(1u << 23, Geometry_t(32, 256, 1024)), glo::OutOfRange_t);
    // Sector numbers have six bits.
    EXPECT_THROW(Position_t(64, Geometry_t(128, 1, 10)), glo::OutOfRange_t);
}

TEST(DskBootRecord, LabelKeepsFiftyBytesAtAWholeCharacter)
{
    const std::wstring sixty(60, L'L');
    EXPECT_EQ(LabelStored(sixty), std::string(50, 'L'));
    EXPECT_EQ(LabelReadBack(sixty), std::wstring(50, L'L'));
    EXPECT_EQ(LabelReadBack(L"MAPS"), L"MAPS");
    EXPECT_EQ(LabelStored(L"MAPS"), "MAPS" + std::string(46, ' '));
    // 49 bytes and a two-byte character: the character does not fit and is left out whole.
    const std::wstring split = std::wstring(49, L'x') + L"\u00e9";
    EXPECT_EQ(LabelStored(split), std::string(49, 'x') + " ");
    EXPECT_EQ(LabelReadBack(split), std::wstring(49, L'x'));
}

TEST(DskDirectoryRecord, RecordsNeededPerBlockCount)
{
    EXPECT_EQ(DirRecordsNeeded(0), 1u);
    EXPECT_EQ(DirRecordsNeeded(240), 1u);
    EXPECT_EQ(DirRecordsNeeded(241), 2u);
    EXPECT_EQ(DirRecordsNeeded(61200), 255u);
    EXPECT_THROW(DirRecordsNeeded(61201), glo::OutOfRange_t);
}

TEST(DskDirectoryRecord, WritesAndParsesItsBytes)
{
    DirectoryRecord_t record;
    record.mName = "A.TXT";
    record.mSize = 600;
    record.mFlags = DirectoryRecord_t::mcReadOnly;
    record.mPart = 0;
    record.mBlocks = {10, 11};
    std::array<std::uint8_t, 512> bytes{};
    record.Write(bytes.data());
    EXPECT_EQ(tst::LeBytes_t(std::string(bytes.begin(), bytes.end())).Str(),
              PutRecord("A", "TXT", 600, 2, 0, {10, 11}).Str());

    const DirectoryRecord_t back = DirectoryRecord_t::Parse(bytes.data());
    EXPECT_TRUE(back.InUse());
    EXPECT_EQ(back.mName, "A.TXT");
    EXPECT_EQ(back.mSize, 600u);
    EXPECT_EQ(back.mBlocks, (std::vector<std::uint16_t>{10, 11}));

    // 240 block numbers and no end mark; a name without extension.
    record.mName = "NOEXT";
    record.mBlocks.assign(240, 7);
    record.Write(bytes.data());
    const DirectoryRecord_t full = DirectoryRecord_t::Parse(bytes.data());
    EXPECT_EQ(full.mName, "NOEXT");
    EXPECT_EQ(full.mBlocks.size(), 240u);
}

TEST(DskDirectoryRecord, AnEmptyBlockListWritesAnEmptyRecord)
{
    DirectoryRecord_t record;
    record.mName = "EMPTY.DAT";
    std::array<std::uint8_t, 512> bytes{};
    record.Write(bytes.data());
    EXPECT_EQ(bytes[0], 0);
    EXPECT_TRUE(
        std::all_of(bytes.begin() + 1, bytes.end(), [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_FALSE(DirectoryRecord_t::Parse(bytes.data()).InUse());
}

TEST(DskDirectoryRecord, RefusesNamesTheRecordCannotHold)
{
    for (const char* name : {"LONGNAME1.IMG", "A.TEXT", "SP ACE.X", "\xC3\xA9.TXT"})
    {
        DirectoryRecord_t record;
        record.mName = name;
        record.mBlocks = {1};
        std::array<std::uint8_t, 512> bytes{};
        EXPECT_THROW(record.Write(bytes.data()), glo::OutOfRange_t) << name;
    }
}

TEST(DskSignature, TellsPlainScrambledAndRefused)
{
    const auto sig = [](std::string text)
    { return Signature_t(reinterpret_cast<const std::uint8_t*>(text.data())); };
    EXPECT_TRUE(sig("DSKIMG").IsValid());
    EXPECT_EQ(sig("DSKIMG").Key(), 0);
    EXPECT_TRUE(sig("DSDIMG").IsValid());
    std::string scrambled = "DSDIMG";
    for (char& c : scrambled)
        c = static_cast<char>(c ^ 0x5A);
    EXPECT_FALSE(sig(scrambled).IsValid());
    EXPECT_TRUE(sig(scrambled).IsEncrypted());
    EXPECT_EQ(sig(scrambled).Key(), 0x5A);
    // The first byte gives a key under which the rest does not decode.
    EXPECT_FALSE(sig("DSKIMH").IsEncrypted());
    EXPECT_FALSE(sig("XXXXXX").IsEncrypted());
}

TEST(DskFirstImageSector, ReadsTheHeaderBootRecordAndTable)
{
    const FirstImageSector_t sector(Img32().data());
    EXPECT_EQ(sector.mHeader.mGeometry, Geometry_t(1, 1, 32));
    EXPECT_EQ(sector.mHeader.mVersion, 105);
    EXPECT_EQ(sector.mHeader.mFlags, 1);
    EXPECT_FALSE(sector.mHeader.mDemo);
    EXPECT_EQ(sector.mHeader.mPartNumber, L"000-00000-00");
    EXPECT_EQ(sector.mHeader.mTime.Get(), glo::Time_t(2008, 6, 15, 9, 5, 30).Get());
    EXPECT_EQ(sector.mBootRecord.mLabel, L"MAPS");
    EXPECT_EQ(sector.mBootRecord.mBlockCount, 32);
    ASSERT_EQ(sector.mPartitions.size(), 1u);
    EXPECT_EQ(sector.mPartitions[0].mSectorCount, 32u);
    EXPECT_FALSE(sector.IsEncrypted());
    // Written again it gives the same bytes.
    const Sector_t written = sector.Bytes();
    EXPECT_EQ(FormatBytes_t(written.begin(), written.end()), FormatFirstSector(Img32()));

    EXPECT_TRUE(FirstImageSector_t(Img32("DSDIMG").data()).mHeader.mDemo);
}

TEST(DskFirstImageSector, AScrambledSectorTakesItsKeyFromTheSignature)
{
    const FormatBytes_t stored = Scrambled(Img32("DSDIMG"), 0x5A);
    EXPECT_EQ(stored[0x10] ^ 'D', 0x5A);
    const FirstImageSector_t sector(stored.data());
    EXPECT_TRUE(sector.IsEncrypted());
    EXPECT_EQ(sector.mKey.Key(), 0x5A);
    EXPECT_TRUE(sector.mHeader.mDemo);
    EXPECT_EQ(sector.mBootRecord.mLabel, L"MAPS");
    const Sector_t written = sector.Bytes();
    EXPECT_EQ(FormatBytes_t(written.begin(), written.end()), FormatFirstSector(stored));
}

TEST(DskFirstImageSector, AnEmptySlotBetweenPartitionsIsSkipped)
{
    const FirstImageSector_t sector(TwoPartitionImage().data());
    ASSERT_EQ(sector.mPartitions.size(), 2u);
    EXPECT_EQ(sector.mPartitions[1].mFirstSector, 256u);
    EXPECT_EQ(sector.mPartitions[1].mSectorCount, 256u);

    // The later partition must still start where the earlier ones end.
    const TestGeometry_t geometry{4, 16, 16};
    tst::LeBytes_t gap = PutHeader(geometry);
    gap.Append(PutBootRecord("", geometry, 0, 256));
    gap.Append(PutTable(geometry, {{0, 256}, {0, 0}, {300, 100}}));
    EXPECT_THROW(FirstImageSector_t(gap.Vector().data()), BadStream_t);
}

TEST(DskFirstImageSector, RefusesEachBrokenField)
{
    struct Case_t
    {
        const char* what;
        std::size_t at;
        std::uint64_t value;
        int width;
    };
    const Case_t cases[] = {
        {"signature", gcAtSignature, 0x585858585858, 6},
        {"sector size", gcAtSectorSize, 1024, 2},
        {"no sectors per track", gcAtSectorsPerTrack, 0, 2},
        {"256 sectors per track", gcAtSectorsPerTrack, 256, 2},
        {"no heads", gcAtHeads, 0, 2},
        {"no cylinders", gcAtCylinders, 0, 2},
        {"boot signature", gcAtBootSignature + 5, 'X', 1},
        {"sector exponent", gcAtSectorExponent, 10, 1},
        {"block exponent above 15", gcAtBlockExponent, 16, 1},
        {"boot heads differ", gcAtBootHeads, 2, 2},
        {"boot sectors per track differ", gcAtBootSectorsPerTrack, 2, 2},
        {"status", gcAtDescriptors, 0x80, 1},
        {"type", gcAtDescriptors + 4, 0x0B, 1},
        {"first position", gcAtDescriptors + 3, 1, 1},
        {"last position", gcAtDescriptors + 7, 30, 1},
        {"first sector not 0", gcAtDescriptors + 8, 1, 4},
        {"count disagrees with the last position", gcAtDescriptors + 12, 31, 4},
        {"table end", gcAtTableEnd, 0xAA56, 2},
        {"empty slot with a type", gcAtDescriptors + 16 + 4, 1, 1},
    };
    for (const Case_t& c : cases)
    {
        const FormatBytes_t image = FormatFirstSector(Img32());
        tst::LeBytes_t bytes(std::string(image.begin(), image.end()));
        bytes.Patch(c.at, c.value, c.width);
        EXPECT_THROW(FirstImageSector_t(bytes.Vector().data()), BadStream_t) << c.what;
        // The same damage in a scrambled image.
        const FormatBytes_t scrambled = Scrambled(bytes.Vector(), 0x5A);
        if (c.at != gcAtSignature)
        {
            EXPECT_THROW(FirstImageSector_t(scrambled.data()), BadStream_t) << c.what;
        }
    }
}

TEST(DskFirstPartitionSector, HoldsTheBootRecordAt0x40)
{
    const FormatBytes_t image = TwoPartitionImage();
    const FirstPartitionSector_t sector(image.data() + 256 * 512, Enigma_t<std::uint8_t>());
    EXPECT_EQ(sector.mBootRecord.mLabel, L"SECOND");
    EXPECT_EQ(sector.mBootRecord.mBlockExponent, 1);
    EXPECT_EQ(sector.mBootRecord.mBlockCount, 128);
    const Sector_t written = sector.Bytes();
    EXPECT_TRUE(std::equal(written.begin(), written.end(), image.begin() + 256 * 512));
}
} // namespace dsk::test
